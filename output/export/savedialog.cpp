/*
 * Asks for a file name to save under and completes it with the default extension. Execute packs
 * its fields into a request, gives it to the replaceable chooser or else to Qt's file dialog, and
 * stores the answer.
 */
#include "output/export/savedialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>

namespace veska::exporting {

namespace {

std::optional<QString> runFileDialog(const FileChooserRequest& request) {
    QFileDialog dialog(request.parent, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultExt);
    if (!request.filter.isEmpty())
        dialog.setNameFilter(request.filter);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

FileChooser& fileChooser() {
    // Starts empty, which makes Execute use the real dialog; the reference lets a caller replace
    // it for the whole program.
    static FileChooser chooser;
    return chooser;
}

SaveDialog::SaveDialog(QWidget* parent) : QObject(parent) {}

bool SaveDialog::Execute() {
    const FileChooserRequest request{qobject_cast<QWidget*>(parent()), Title, DefaultExt, FileName,
                                     Filter};
    const std::optional<QString> chosen =
        fileChooser() ? fileChooser()(request) : runFileDialog(request);
    if (!chosen || chosen->isEmpty())
        return false;
    FileName = *chosen;
    // With "xlsx" as the default, "rel." becomes "rel.xlsx" without a second dot, while "rel.v2"
    // already has a suffix and stays.
    if (!DefaultExt.isEmpty() && QFileInfo(FileName).suffix().isEmpty())
        FileName += (FileName.endsWith(u'.') ? QString() : QStringLiteral(".")) + DefaultExt;
    return true;
}

} // namespace veska::exporting
