/*
 * Connects to the ERP database, then loads the report library and hands it the open connection.
 * open() does all the preparation, openReport() calls into the library, and close(), which the
 * destructor also runs, lets the library go. Queries find the connection by its component name,
 * not through a pointer, so the name given on connecting and the name set on each query must
 * agree. The session owns the database, and close() releases only the library.
 */
#include "hostsession.h"

#include "erp/routines/routines.h"
#include "platform/data/query.h"
#include "platform/error.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <sys/stat.h>

namespace veska::host {

// Any text without one of these two prefixes is taken as a file path, and open() then applies its
// file checks to it.
bool isServerAddress(const QString& database) {
    return database.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           database.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

HostSession::HostSession(HostOptions options) : options_(std::move(options)) {}

// close() runs before the members are destroyed, so the database still exists while LibExit does
// its work.
HostSession::~HostSession() {
    close();
}

// If setting the company throws, the local pointer destroys the database on the way out, and the
// caller gets no half-prepared connection.
std::unique_ptr<data::Database> openErpDatabase(const HostOptions& options,
                                                const QString& componentName) {
    std::unique_ptr<data::Database> database = connectErpDatabase(options, componentName);
    setCurrentCompany(componentName, options.company);
    return database;
}

std::unique_ptr<data::Database> connectErpDatabase(const HostOptions& options,
                                                   const QString& componentName) {
    // The ERP's routines live in its database; on SQLite they come with every
    // connection.
    data::Database::registerConnectionHook(QStringLiteral("erp-routines"), [](data::DbHandle& h) {
        // A connection that gives no SQLite handle is left as it is.
        if (sqlite3* db = h.sqliteHandle())
            erp::installSqliteRoutines(db);
    });
    auto database = std::make_unique<data::Database>();
    database->setDatabaseName(componentName);
    QStringList params{QStringLiteral("SERVER NAME=") + options.databasePath,
                       QStringLiteral("USER NAME=") + options.user};
    // An empty password adds no parameter at all, rather than one with an empty value.
    if (!options.password.isEmpty())
        params << QStringLiteral("PASSWORD=") + options.password;
    if (options.readOnly)
        params << QStringLiteral("OPEN MODE=READ ONLY");
    params << QStringLiteral("CONNECT TIMEOUT=%1").arg(options.connectTimeout);
    database->setParams(params);
    database->open();
    return database;
}

// Acts on the database that bears componentName, so that one must already be connected;
// openErpDatabase() keeps this order.
void setCurrentCompany(const QString& componentName, int company) {
    data::Query q;
    q.setDatabaseName(componentName);
    q.setSql(QStringLiteral("BEGIN VESKA.PKG_VESKA.SET_EMPRESA(:empresa); END;"));
    q.paramByName(QStringLiteral("empresa")).setAsFloat(company);
    q.execSQL();
}

void HostSession::open() {
    struct stat st {};
    const QString& database = options_.databasePath;
    // stat follows links, so a link to a database file passes. A server address names no file and
    // skips both tests; st is then never filled, which is why the second test asks about the
    // address again.
    if (!isServerAddress(database) && ::stat(QFile::encodeName(database).constData(), &st) != 0)
        throw Error(QStringLiteral("Banco de dados do ERP não encontrado: %1\n"
                                   "Crie o banco de demonstração com scripts/demo ou informe "
                                   "outro com --db.")
                        .arg(database));
    if (!isServerAddress(database) && !S_ISREG(st.st_mode))
        throw Error(QStringLiteral("O banco de dados do ERP %1 não é um arquivo: é %2; informe "
                                   "o arquivo do banco com --db.")
                        .arg(database, S_ISDIR(st.st_mode)    ? QStringLiteral("uma pasta")
                                       : S_ISFIFO(st.st_mode) ? QStringLiteral("um FIFO (pipe)")
                                       : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)
                                           ? QStringLiteral("um dispositivo")
                                           : QStringLiteral("um socket ou afim")));
    // writeSessionRows() uses this same component name. If a later step throws, database_ stays
    // set while library_ is null, so isOpen() tells only about the library.
    database_ = openErpDatabase(options_, QStringLiteral("VESKA_ERP"));
    writeSessionRows();

    // The default path is derived from the running program, so a QCoreApplication must exist by
    // now.
    const QString path = options_.libraryPath.isEmpty() ? QCoreApplication::applicationDirPath() +
                                                              QStringLiteral("/libfluxocaixa.so")
                                                        : options_.libraryPath;
    // Bound lazily: a run calls a small part of the library, and binding
    // every call of it and of what it loads first was a good part of a batch
    // report's start. The library is linked with no undefined symbol against
    // the same platform libraries, so nothing is left to fail on a call.
    library_ = dlopen(path.toUtf8().constData(), RTLD_LAZY | RTLD_LOCAL);
    // dlerror() describes the latest failure of the dl functions, so it is read here before
    // another such call can replace its text.
    if (!library_)
        throw Error(QStringLiteral("Não foi possível carregar a biblioteca do relatório %1:\n%2")
                        .arg(path, QString::fromLocal8Bit(dlerror())));
    // The names are looked up as plain, unmangled symbols, and a name the library lacks gives
    // null. The casts take their types from the members, so those declarations must match the
    // library's real signatures.
    dbSync_ = reinterpret_cast<decltype(dbSync_)>(dlsym(library_, "DBSync"));
    openReport_ =
        reinterpret_cast<decltype(openReport_)>(dlsym(library_, "Ex_F_RFluxoCaixaDorvel"));
    libExit_ = reinterpret_cast<decltype(libExit_)>(dlsym(library_, "LibExit"));
    // All three are required before any is called. Setting library_ to null makes a later close()
    // return early instead of calling LibExit.
    if (!dbSync_ || !openReport_ || !libExit_) {
        dlclose(library_);
        library_ = nullptr;
        throw Error(QStringLiteral("A biblioteca %1 não exporta DBSync, Ex_F_RFluxoCaixaDorvel e "
                                   "LibExit.")
                        .arg(path));
    }
    // The handle travels as an integer and ownership does not move: database_ must stay alive as
    // long as the library may use it.
    dbSync_(0, reinterpret_cast<uintptr_t>(database_->handle()), 0);
}

// Clears the rows whose names start with *BDE* before writing new ones, so repeated runs do not
// pile them up. In the pattern only % is a wildcard; the asterisks are literal.
void HostSession::writeSessionRows() {
    data::Query q;
    q.setDatabaseName(QStringLiteral("VESKA_ERP"));
    q.setSql(QStringLiteral("delete veska.veska_session where name like '*BDE*%'"));
    q.execSQL();
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("LANGUAGE"), QString::number(i18n::languageCode(options_.language))},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(options_.company)},
        {QStringLiteral("USER NAME"), options_.user},
        {QStringLiteral("SERVER NAME"), options_.databasePath},
    };
    q.setSql(QStringLiteral(
        "insert into veska.veska_session(name, c_value, n_value) values (:name, :valor, :ordem)"));
    // Rows are numbered from 1 in the order of the table above: for English the first is
    // "*BDE*LANGUAGE" with c_value "3" and n_value 1, and the last, "*BDE*SERVER NAME", gets 4.
    int order = 0;
    for (const auto& [name, value] : rows) {
        q.paramByName(QStringLiteral("name")).setAsString(QStringLiteral("*BDE*") + name);
        q.paramByName(QStringLiteral("valor")).setAsString(value);
        q.paramByName(QStringLiteral("ordem")).setAsInteger(++order);
        q.execSQL();
    }
}

void HostSession::openReport(bool modal) {
    // The pointer is null until open() has looked it up, and the call then does nothing.
    if (openReport_)
        openReport_(0, modal ? 1 : 0);
}

void HostSession::close() {
    // Makes a second call harmless, such as the destructor's after an explicit close().
    if (!library_)
        return;
    // LibExit is code inside the library, so it has to run before dlclose may unmap it. The
    // pointers are cleared afterwards because they would lead into released memory.
    libExit_();
    dlclose(library_);
    library_ = nullptr;
    dbSync_ = nullptr;
    openReport_ = nullptr;
    libExit_ = nullptr;
}

} // namespace veska::host
