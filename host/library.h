#pragma once
// The library's lifecycle behind the exports: start-up at load, the host
// session adoption, the report window, release and unload.
#include <QDateTime>
#include <QString>

namespace veska::host {

enum class LibraryState { NotStarted, Loaded, Synchronised, Released };

LibraryState state();
// Runs the start-up once, when a QApplication exists.
void ensureStarted();
// The server clock check of the modal report: the clocks may differ by at
// most three hours (0.125 day) either way; exactly three hours passes.
bool clocksAgree(const QDateTime& server, const QDateTime& local);

void dbSync(void* databaseHandle);
QString LeParametrosSessao();
void openCashFlowReport(bool modal);
void libExit();
void unload();

} // namespace veska::host
