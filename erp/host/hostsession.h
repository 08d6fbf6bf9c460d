#pragma once
// The ERP application's side of the library contract, as the host stand-in
// plays it: open the ERP database with the host's own login, leave the
// session parameters in veska.veska_session, load libfluxocaixa.so, hand it
// the database handle, open the report, release the library.
//
//   HostSession host({.databasePath = "demo.db", .language = Language::Portuguese, .company = 1});
//   host.open();                 // database, session rows, dlopen, DBSync
//   host.openReport(true);       // Ex_F_RFluxoCaixaDorvel, modal
//   host.close();                // LibExit, dlclose
#include "platform/data/database.h"
#include "platform/i18n/language.h"

#include <QString>
#include <memory>

namespace veska::host {

// Whether the ERP database is a server address rather than a file.
bool isServerAddress(const QString& database);

struct HostOptions {
    // A SQLite file, or a postgresql://user@server:port/database address
    // (without a password).
    QString databasePath;
    // The login's password for a server; from the installation's settings,
    // never from the command line, never logged.
    QString password;
    i18n::Language language = i18n::Language::Portuguese;
    int company = 1;
    QString user = QStringLiteral("VESKA");
    QString libraryPath; // empty: libfluxocaixa.so beside the executable
    // A SQLite file opened read-only (a report run only reads; its selection
    // tables live in memory). A server connection is opened as usual.
    bool readOnly = false;
    // Seconds a server connection may take to answer (libpq's connect_timeout).
    int connectTimeout = 10;
};

// Opens the ERP database as the host does, on a database component of that
// name: the host's login, the ERP's routines on SQLite, the current company
// set. Throws veska::Error with a message for the user.
std::unique_ptr<data::Database> openErpDatabase(const HostOptions& options,
                                                const QString& componentName);
// Its two steps: the connection alone, then the current company set on it.
std::unique_ptr<data::Database> connectErpDatabase(const HostOptions& options,
                                                   const QString& componentName);
void setCurrentCompany(const QString& componentName, int company);

class HostSession {
public:
    explicit HostSession(HostOptions options);
    ~HostSession();

    // Throws veska::Error with a message for the user when the database or
    // the library cannot be opened.
    void open();
    void openReport(bool modal);
    void close();
    bool isOpen() const { return library_ != nullptr; }
    data::Database& database() { return *database_; }

private:
    void writeSessionRows();
    HostOptions options_;
    std::unique_ptr<data::Database> database_;
    void* library_ = nullptr;
    void (*dbSync_)(uintptr_t, uintptr_t, uintptr_t) = nullptr;
    void (*openReport_)(uintptr_t, uint8_t) = nullptr;
    void (*libExit_)() = nullptr;
};

} // namespace veska::host
