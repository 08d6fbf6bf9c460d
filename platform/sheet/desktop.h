#pragma once
// What the spreadsheet and office-suite stand-ins ask of the desktop: open a
// file in the application the desktop associates with its type, and start
// a program. Both go through replaceable handlers, so a test sees what was
// asked and nothing is started:
//
//   auto& desktop = veska::sheet::desktopHandlers();
//   desktop.openFile = [&](const QString& path) { opened << path; return true; };
//   desktop.startProgram = [&](const QString& program, const QStringList& args) {
//       started << program + ' ' + args.join(' ');
//       return false;                      // "not installed"
//   };
//   ...
//   desktop = {};                          // back to the real desktop
//
// Without a handler, openFile asks the desktop (xdg-open and friends) to open
// the file, and startProgram starts the program found on the PATH, detached,
// with the arguments handed over as they are (no shell reads them).
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace veska::sheet {

struct DesktopHandlers {
    // True when the desktop took the file.
    std::function<bool(const QString& path)> openFile;
    // True when the program was started.
    std::function<bool(const QString& program, const QStringList& arguments)> startProgram;
};

DesktopHandlers& desktopHandlers();

// Through the handlers, or the real desktop when a handler is not set.
bool openWithDefaultApplication(const QString& path);
bool startProgram(const QString& program, const QStringList& arguments);

// The running object of a kind (the spreadsheet application, the office
// suite's service manager, its desktop), as the desktop's table of running
// servers keeps it: the last one started, while a caller still holds it.
//
//   auto app = startRunning(new SpreadsheetApplication);
//   runningObject<SpreadsheetApplication>().lock() == app
template <class T> std::weak_ptr<T>& runningObject() {
    static std::weak_ptr<T> running;
    return running;
}

template <class T> std::shared_ptr<T> startRunning(T* object) {
    std::shared_ptr<T> started(object);
    runningObject<T>() = started;
    return started;
}

} // namespace veska::sheet
