#pragma once
// The file-save dialog of the export form: asks for a file name and adds the
// default extension to a name chosen without one.
//
//   SaveDialog dialog(form);
//   dialog.DefaultExt = "xlsx";
//   if (dialog.Execute())
//       caminho->setText(dialog.FileName);     // "rel" became "rel.xlsx"
//
// The question goes through a replaceable chooser, so a test answers it
// without a person and sees what was asked:
//
//   veska::exporting::fileChooser() = [](const FileChooserRequest& r) {
//       return std::optional<QString>("/tmp/rel");    // std::nullopt: cancelled
//   };
//   ...
//   veska::exporting::fileChooser() = nullptr;          // the real dialog again
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace veska::exporting {

struct FileChooserRequest {
    QWidget* parent = nullptr;
    QString title;
    QString defaultExt;
    QString fileName; // proposed
    QString filter;   // "Planilhas (*.xlsx);;Todos os arquivos (*)", or empty
};

// Returns the chosen name, or nothing when the user cancelled.
using FileChooser = std::function<std::optional<QString>(const FileChooserRequest&)>;
FileChooser& fileChooser();

class SaveDialog : public QObject {
    Q_OBJECT
public:
    explicit SaveDialog(QWidget* parent = nullptr);

    QString Title;
    QString DefaultExt;
    QString FileName;
    QString Filter;

    // True when the user chose a name, now in FileName.
    bool Execute();
};

} // namespace veska::exporting
