#include "database.h"

#include "enginebinding.h"
#include "faults.h"
#include "platform/sql/sqlitefunctions.h"
#include "platform/sql/sqlitesession.h"
#include "query.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <algorithm>
#include <dlfcn.h>
#include <map>
#include <set>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>

namespace veska::data {

namespace {

std::map<QString, Database::ConnectionHook>& connectionHooks() {
    static std::map<QString, Database::ConnectionHook> hooks;
    return hooks;
}

QString nextConnectionName() {
    static int counter = 0;
    return QStringLiteral("veska-connection-%1").arg(++counter);
}

// A report reads most pages of the ERP's file, many through an index in no
// particular page order (titles by company and due date). SQLite's default
// page cache (2 MB) would read such pages again and again (the synthetic
// statement took a quarter longer); a cache of 4 MB holds what one statement
// goes back to, and the system's file cache the
// rest. The file is not mapped into memory: mapped and cached, every page
// read stayed in the process, whose memory then grew with the ERP's file
// (a report of 33 lines took 100 MB of a 70 MB file).
// The sorts of a report (a hundred thousand rows and more) spill into
// temporary files once they pass the cache's size: kept in memory, they made
// the process grow with the ERP's data (38 MB of sorting for the analytic
// report of a demo of 200,000 titles). The system's file cache keeps what
// spills, and the statements ran as fast with 4 MB as with 8 or 16 MB held
// in memory, while the analytic PDF and XLSX of a demo twice as large took
// 6 % more memory rather than 12 %.
void tuneSqliteConnection(const QSqlDatabase& db) {
    QSqlQuery(db).exec(QStringLiteral("PRAGMA mmap_size = 0"));
    QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size = -4096"));
    QSqlQuery(db).exec(QStringLiteral("PRAGMA temp_store = FILE"));
}

// The server's JIT compiles a statement whose estimated cost passes its
// threshold; the ERP's statements call routines per row, which the estimate
// counts as costly, and compiling them takes longer than it saves. A report's
// groupings and sorts get memory enough to stay in memory: a grouping that
// spills to disk reads its rows again and works their routines out again.
// The report statements join a dozen tables and subqueries each, written in
// the order they are best read (the documents first, then what each one looks
// up by key): searching every order of them took more of the server than
// running them (half its CPU with eight users at once, about twice the time of
// a plan in the written order, which runs as fast), so the joins are planned
// as written.
void tunePostgresConnection(const QSqlDatabase& db) {
    QSqlQuery(db).exec(QStringLiteral("SET jit = off"));
    QSqlQuery(db).exec(QStringLiteral("SET work_mem = '64MB'"));
    QSqlQuery(db).exec(QStringLiteral("SET join_collapse_limit = 1"));
    QSqlQuery(db).exec(QStringLiteral("SET from_collapse_limit = 1"));
}

// Why a path cannot be a database file, or an empty text. Told by what the
// path is, without opening it: a FIFO would block the first read.
QString notADatabaseFile(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("Database file not found: %1").arg(path);
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("Database file is a folder: %1").arg(path);
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("Database file is a FIFO (pipe): %1").arg(path);
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("Database file is a device: %1").arg(path);
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("Database file is not a regular file: %1").arg(path);
    if (!QFileInfo(path).isReadable())
        return QStringLiteral("Database file cannot be read: %1").arg(path);
    return {};
}

// libpq's options (QPSQL hands them on): a bounded wait for the connection,
// and TCP keepalives, so that a server that has gone from the network is
// noticed in about a minute instead of when the system gives up (hours).
// CONNECT TIMEOUT (seconds) replaces the default wait of 10 s.
QString postgresConnectOptions(const Database& database) {
    bool ok = false;
    const int given = database.paramValue(QStringLiteral("CONNECT TIMEOUT")).trimmed().toInt(&ok);
    const int seconds = ok && given > 0 ? given : 10;
    return QStringLiteral("connect_timeout=%1;keepalives=1;keepalives_idle=30;"
                          "keepalives_interval=10;keepalives_count=3")
        .arg(seconds);
}

// The handles alive, by address: what a host hands over is a word, which
// may outlive the handle it named.
std::set<const DbHandle*>& liveHandles() {
    static std::set<const DbHandle*> handles;
    return handles;
}

} // namespace

// --- DbHandle ---------------------------------------------------------------

DbHandle::DbHandle() {
    liveHandles().insert(this);
}

bool DbHandle::isAlive(const DbHandle* handle) {
    return handle && liveHandles().count(handle) != 0;
}

DbHandle::~DbHandle() {
    liveHandles().erase(this);
    if (connectionName_.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

QSqlDatabase DbHandle::connection() const {
    return QSqlDatabase::database(connectionName_, false);
}

sqlite3* DbHandle::sqliteHandle() const {
    if (engine_ != sql::Engine::Sqlite)
        return nullptr;
    const QVariant v = connection().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.data());
}

std::function<void()> DbHandle::interrupter() const {
    if (sqlite3* native = sqliteHandle())
        return [native] { sqlite3_interrupt(native); };
    // libpq comes from Qt's driver, which has loaded it; the data layer does
    // not link it.
    using SocketOf = int (*)(const void*);
    static const SocketOf socketOf = [] {
        void* library = dlopen("libpq.so.5", RTLD_LAZY | RTLD_NOLOAD);
        return library ? reinterpret_cast<SocketOf>(dlsym(library, "PQsocket")) : nullptr;
    }();
    const QVariant v = connection().driver()->handle();
    if (!socketOf || !v.isValid() ||
        (qstrcmp(v.typeName(), "pg_conn*") != 0 && qstrcmp(v.typeName(), "PGconn*") != 0))
        return [] {};
    const int socket = socketOf(*static_cast<void* const*>(v.data()));
    if (socket < 0)
        return [] {};
    return [socket] { ::shutdown(socket, SHUT_RDWR); };
}

bool DbHandle::inTransaction() const {
    if (sqlite3* native = sqliteHandle())
        return sqlite3_get_autocommit(native) == 0;
    using TransactionStatusOf = int (*)(const void*);
    static const TransactionStatusOf statusOf = [] {
        void* library = dlopen("libpq.so.5", RTLD_LAZY | RTLD_NOLOAD);
        return library
                   ? reinterpret_cast<TransactionStatusOf>(dlsym(library, "PQtransactionStatus"))
                   : nullptr;
    }();
    const QVariant v = connection().driver()->handle();
    if (!statusOf || !v.isValid() ||
        (qstrcmp(v.typeName(), "pg_conn*") != 0 && qstrcmp(v.typeName(), "PGconn*") != 0))
        return true;
    // libpq's PQTRANS_IDLE: connected, no transaction open.
    return statusOf(*static_cast<void* const*>(v.data())) != 0;
}

// --- Session ----------------------------------------------------------------

Session::Session(QString name) : name_(std::move(name)) {}

Session::~Session() = default;

Session& Session::defaultSession() {
    static Session session(QStringLiteral("Default"));
    return session;
}

Database* Session::findDatabase(const QString& databaseName) const {
    for (Database* db : databases_)
        if (db->databaseName().compare(databaseName, Qt::CaseInsensitive) == 0)
            return db;
    return nullptr;
}

// --- Database ---------------------------------------------------------------

Database::Database(QObject* parent, Session& session) : QObject(parent), session_(session) {
    session_.databases_.push_back(this);
}

Database::~Database() {
    close();
    auto& list = session_.databases_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Database::setDatabaseName(const QString& name) {
    databaseName_ = name;
}

void Database::setParams(const QStringList& lines) {
    if (handle_)
        throw DatabaseError(QStringLiteral("Cannot perform this operation on an open database"));
    params_ = lines;
}

void Database::setParamsText(const QString& text) {
    QStringList lines = text.split(u'\n');
    for (QString& l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    setParams(lines);
}

QString Database::paramValue(const QString& name) const {
    for (const QString& line : params_) {
        const qsizetype eq = line.indexOf(u'=');
        const QString key = eq < 0 ? line : line.left(eq);
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return eq < 0 ? QString(u""_qs) : line.mid(eq + 1);
    }
    return {};
}

sql::Engine Database::engine() const {
    return handle_ ? handle_->engine() : sql::Engine::Sqlite;
}

void Database::registerConnectionHook(const QString& key, ConnectionHook hook) {
    connectionHooks()[key] = std::move(hook);
}

void Database::unregisterConnectionHook(const QString& key) {
    connectionHooks().erase(key);
}

void Database::open() {
    if (handle_)
        return;
    // After the owner closed the adopted connection this component does not
    // connect by itself: it would run as another login, outside the owner's
    // session and transaction.
    if (handleLost_)
        throw DatabaseError(
            QStringLiteral("The database connection that '%1' adopted has been closed by its "
                           "owner; hand it an open one again")
                .arg(databaseName_));
    if (beforeConnect)
        beforeConnect(*this);
    if (faultHookInstalled())
        checkFault({FaultSite::Connect, databaseName_, 0});
    const QString server = paramValue(QStringLiteral("SERVER NAME"));
    if (server.trimmed().isEmpty())
        throw DatabaseError(
            QStringLiteral("No database to connect to: the parameter SERVER NAME of '%1' is empty")
                .arg(databaseName_));
    auto handle = std::make_unique<DbHandle>();
    handle->session_ = &session_;
    const QString user = paramValue(QStringLiteral("USER NAME"));
    const bool readOnly = paramValue(QStringLiteral("OPEN MODE"))
                              .trimmed()
                              .compare(u"READ ONLY"_qs, Qt::CaseInsensitive) == 0;
    QSqlDatabase db;
    if (server.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
        server.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive)) {
        const QUrl url(server);
        handle->engine_ = sql::Engine::Postgres;
        handle->connectionName_ = nextConnectionName();
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), handle->connectionName_);
        db.setHostName(url.host().isEmpty() ? QStringLiteral("127.0.0.1") : url.host());
        db.setPort(url.port(5432));
        db.setDatabaseName(url.path().mid(1));
        // Oracle's user names ignore case; PostgreSQL's roles created without
        // quotes are lower case.
        db.setUserName((user.isEmpty() ? url.userName() : user).toLower());
        db.setPassword(paramValue(QStringLiteral("PASSWORD")));
        db.setConnectOptions(postgresConnectOptions(*this));
    } else {
        if (const QString refusal = notADatabaseFile(server); !refusal.isEmpty())
            throw DatabaseError(refusal);
        handle->engine_ = sql::Engine::Sqlite;
        handle->connectionName_ = nextConnectionName();
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), handle->connectionName_);
        db.setDatabaseName(server);
        db.setConnectOptions(readOnly
                                 ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_READONLY")
                                 : QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    }
    if (!db.open())
        throw engineError(db.lastError(), db.driver());
    if (handle->engine_ == sql::Engine::Sqlite) {
        // SQLite opens any file lazily; the first read tells whether it is a
        // database. Read-only, it is also the first read of the write-ahead
        // log, which needs its index file (-shm) beside the database.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("select count(*) from sqlite_master"))) {
            const DatabaseError engine = engineError(probe.lastError(), probe.driver());
            const int code = sqlite3_errcode(handle->sqliteHandle()) & 0xff;
            if (readOnly && (code == SQLITE_READONLY || code == SQLITE_CANTOPEN))
                throw DatabaseError(
                    QStringLiteral("%1: cannot be read with the file opened read-only: %2")
                        .arg(server, engine.message()),
                    engine.code());
            throw DatabaseError(QStringLiteral("%1: %2").arg(server, engine.message()),
                                engine.code());
        }
        probe.finish();
        sqlite3* native = handle->sqliteHandle();
        sql::installSqliteFunctions(native);
        sql::SqliteSession::of(native).user = user.toUpper();
        QSqlQuery(db).exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        tuneSqliteConnection(db);
        // With the write-ahead log of an ERP file a commit need not wait for
        // the disk (the log is synced at checkpoints); a crash loses at most
        // the last commits, never the file.
        QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    } else {
        // The session speaks Brazilian Portuguese, as an Oracle session of the
        // installation does: text read as a date is dd/mm/yyyy, and day and
        // month names are Portuguese (when the server has that locale).
        QSqlQuery(db).exec(QStringLiteral("SET DateStyle = 'ISO, DMY'"));
        QSqlQuery(db).exec(QStringLiteral("SET lc_time = 'pt_BR.UTF-8'"));
        tunePostgresConnection(db);
    }
    for (auto& [key, hook] : connectionHooks())
        hook(*handle);
    if (prepareConnection)
        prepareConnection(*handle);
    owned_ = std::move(handle);
    handle_ = owned_.get();
    if (afterConnect)
        afterConnect(*this);
}

void Database::closeDataSets() {
    // Closing a query detaches it, so walk a copy.
    const std::vector<Query*> open = openQueries_;
    for (Query* q : open)
        q->close();
}

void Database::close() {
    closeDataSets();
    handle_ = nullptr;
    if (!owned_)
        return;
    // Whoever rides on this connection loses it now, and knows it: a query
    // there would otherwise run on a freed connection.
    for (Database* other : session_.databases_)
        if (other != this && other->handle_ == owned_.get()) {
            other->closeDataSets();
            other->handle_ = nullptr;
            other->handleLost_ = true;
        }
    owned_.reset();
}

void Database::setHandle(DbHandle* handle) {
    if (handle && !DbHandle::isAlive(handle))
        throw DatabaseError(QStringLiteral("Database handle is not open: the connection it "
                                           "named has been closed"));
    if (handle && handle->session() != &session_)
        throw DatabaseError(QStringLiteral("Database handle owned by a different session"));
    handleLost_ = false;
    if (handle == handle_)
        return;
    close();
    handle_ = handle;
}

void Database::attach(Query* q) {
    if (std::find(openQueries_.begin(), openQueries_.end(), q) == openQueries_.end())
        openQueries_.push_back(q);
}

void Database::detach(Query* q) {
    openQueries_.erase(std::remove(openQueries_.begin(), openQueries_.end(), q),
                       openQueries_.end());
}

} // namespace veska::data
