/*
 * Each request tries its handler in one shared table first and turns to Qt only when that handler
 * is empty.
 */
#include "platform/sheet/desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace veska::sheet {

DesktopHandlers& desktopHandlers() {
    static DesktopHandlers handlers;
    return handlers;
}

bool openWithDefaultApplication(const QString& path) {
    if (desktopHandlers().openFile)
        return desktopHandlers().openFile(path);
    // The path is made absolute because a file URL carries no working directory to resolve a
    // relative one against.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool startProgram(const QString& program, const QStringList& arguments) {
    if (desktopHandlers().startProgram)
        return desktopHandlers().startProgram(program, arguments);
    // An empty result means no such executable, so the answer is false without a launch.
    const QString found = QStandardPaths::findExecutable(program);
    return !found.isEmpty() && QProcess::startDetached(found, arguments);
}

} // namespace veska::sheet
