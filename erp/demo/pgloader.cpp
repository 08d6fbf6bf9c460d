/*
 * Puts the demo database into PostgreSQL. loadIntoPostgres has createPostgresSchema run the schema
 * scripts in file-name order, then opens a second connection and streams the veska tables from the
 * SQLite file through COPY. Rows, sequence and logins are set up between one BEGIN and COMMIT, and
 * a vacuum follows. Calls to libpq go through the function table of pq(), and scope guards close
 * the connections when an exception passes.
 */
#include "erp/demo/pgloader.h"

#include "erp/schema/schema.h"
#include "platform/sql/dateserial.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>

#include <dlfcn.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace erp::demo {

namespace {

// PostgreSQL's client library, loaded the first time the demo goes to a
// server: every program that links the stand-in (the host among them) would
// otherwise load it and the score of libraries it needs (Kerberos, LDAP,
// TLS) at start, for a SQLite file as well.
struct ClientLibrary {
    // decltype takes just the type from the header, so these members create no link dependency on
    // libpq. A new member also needs a bind line in pq().
    decltype(&PQerrorMessage) errorMessage = nullptr;
    decltype(&PQconnectdb) connectdb = nullptr;
    decltype(&PQstatus) status = nullptr;
    decltype(&PQfinish) finish = nullptr;
    decltype(&PQexec) exec = nullptr;
    decltype(&PQresultStatus) resultStatus = nullptr;
    decltype(&PQclear) clear = nullptr;
    decltype(&PQputCopyData) putCopyData = nullptr;
    decltype(&PQputCopyEnd) putCopyEnd = nullptr;
    decltype(&PQgetResult) getResult = nullptr;
    decltype(&PQhost) host = nullptr;
};

const ClientLibrary& pq() {
    // Initialised once, even with several threads calling; if the lambda throws, the next call
    // tries again. The handle is not closed, because the pointers lead into the loaded library.
    static const ClientLibrary library = [] {
        void* handle = dlopen("libpq.so.5", RTLD_LAZY | RTLD_LOCAL);
        if (!handle)
            throw std::runtime_error(
                std::string("demo (PostgreSQL): the client library libpq.so.5 cannot be loaded: ") +
                dlerror());
        ClientLibrary l;
        const auto bind = [&](auto& fn, const char* name) {
            // The cast accepts whatever symbol is found, so the name must belong to the member
            // passed in. A missing symbol is reported here instead of crashing later in a call
            // through a null pointer.
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
            if (!fn)
                throw std::runtime_error(std::string("demo (PostgreSQL): libpq.so.5 has no ") +
                                         name);
        };
        bind(l.errorMessage, "PQerrorMessage");
        bind(l.connectdb, "PQconnectdb");
        bind(l.status, "PQstatus");
        bind(l.finish, "PQfinish");
        bind(l.exec, "PQexec");
        bind(l.resultStatus, "PQresultStatus");
        bind(l.clear, "PQclear");
        bind(l.putCopyData, "PQputCopyData");
        bind(l.putCopyEnd, "PQputCopyEnd");
        bind(l.getResult, "PQgetResult");
        bind(l.host, "PQhost");
        return l;
    }();
    return library;
}

// The server's text is copied before the throw, because unwinding runs the guards that finish the
// connection.
[[noreturn]] void fail(const QString& what, PGconn* conn) {
    QString message = conn ? QString::fromUtf8(pq().errorMessage(conn)).trimmed() : QString();
    throw std::runtime_error(("demo (PostgreSQL): " + what +
                              (message.isEmpty() ? QString() : QStringLiteral(": ") + message))
                                 .toStdString());
}

PGconn* connect(const QString& uri) {
    PGconn* conn = pq().connectdb(uri.toUtf8().constData());
    if (pq().status(conn) != CONNECTION_OK) {
        // The message names the server and the user, never a password.
        const QString message = QString::fromUtf8(pq().errorMessage(conn)).trimmed();
        // A failed attempt still leaves an object to free, and its error text goes with it, hence
        // the copy above.
        pq().finish(conn);
        throw std::runtime_error(("demo (PostgreSQL): cannot connect: " + message).toStdString());
    }
    return conn;
}

// Runs sql, which may hold several statements; an error stops the rest. PGRES_COPY_IN counts as
// success because copyTable opens its COPY through here. The result can be freed before fail,
// which reads the message from conn.
void exec(PGconn* conn, const QString& sql, const QString& what) {
    PGresult* r = pq().exec(conn, sql.toUtf8().constData());
    const ExecStatusType status = pq().resultStatus(r);
    pq().clear(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_COPY_IN)
        fail(what, conn);
}

// A value in COPY's text format.
void appendText(QByteArray& out, const char* text, int size) {
    for (int i = 0; i < size; ++i) {
        const char c = text[i];
        // Tab separates columns and newline ends a row, so inside a value they must be escaped, as
        // must the escape character itself. A text made of a backslash and N thus goes out with
        // two backslashes and is not taken for the NULL mark.
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

struct Column {
    QString name;
    bool date = false;
};

// table_info gives the name in field 1 and the declared type in field 2. The table name is quoted
// because it contains a dot.
std::vector<Column> columnsOf(sqlite3* db, const QString& table) {
    std::vector<Column> columns;
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql = QStringLiteral("PRAGMA table_info(\"%1\")").arg(table).toUtf8();
    sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        Column c;
        c.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        const QString type =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)))
                .toUpper();
        c.date = type == QLatin1String("DATE");
        columns.push_back(c);
    }
    sqlite3_finalize(stmt);
    return columns;
}

// Streams one table and returns the number of rows sent. COPY and SELECT get the same column list,
// so the column order of the two databases need not agree. Until the last getResult the connection
// takes no other statement; after an exception the caller's guard closes it, which discards the
// transaction.
qint64 copyTable(sqlite3* db, PGconn* conn, const QString& table) {
    const std::vector<Column> columns = columnsOf(db, table);
    QStringList names;
    for (const Column& c : columns)
        names << c.name;
    const QString target = table; // "schema.table" is schema.table on PostgreSQL
    exec(conn,
         QStringLiteral("COPY %1 (%2) FROM STDIN").arg(target, names.join(QStringLiteral(", "))),
         QStringLiteral("COPY into ") + target);
    sqlite3_stmt* stmt = nullptr;
    const QByteArray select = QStringLiteral("SELECT %1 FROM \"%2\"")
                                  .arg(names.join(QStringLiteral(", ")), table)
                                  .toUtf8();
    if (sqlite3_prepare_v2(db, select.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error("demo: " + table.toStdString() + ": " + sqlite3_errmsg(db));
    const auto finalize = qScopeGuard([&] { sqlite3_finalize(stmt); });
    QByteArray buffer;
    qint64 rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
            if (c > 0)
                buffer += '\t';
            // SQLite types values rather than columns, so the branch is chosen per value. The type
            // is read before sqlite3_column_text, which may convert the value.
            const int type = sqlite3_column_type(stmt, c);
            if (type == SQLITE_NULL) {
                buffer += "\\N";
            } else if (columns[c].date && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
                // A serial may be stored as an integer or a float, and column_double reads both.
                // Text in a DATE column takes the last branch and is sent as text.
                buffer += veska::sql::dateTimeFromSerial(sqlite3_column_double(stmt, c))
                              .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                              .toLatin1();
            } else if (type == SQLITE_INTEGER) {
                buffer += QByteArray::number(sqlite3_column_int64(stmt, c));
            } else if (type == SQLITE_FLOAT) {
                // Gives the shortest digits that read back as the same double: 0.1 goes out as
                // 0.1, not 0.10000000000000001.
                buffer += QString::number(sqlite3_column_double(stmt, c), 'g',
                                          QLocale::FloatingPointShortest)
                              .toLatin1();
            } else {
                appendText(buffer, reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                           sqlite3_column_bytes(stmt, c));
            }
        }
        buffer += '\n';
        ++rows;
        // Sends whole rows once more than 1 MiB (1,048,576 bytes) has gathered, which bounds
        // memory and keeps the size within the int that PQputCopyData takes.
        if (buffer.size() > (1 << 20)) {
            if (pq().putCopyData(conn, buffer.constData(), static_cast<int>(buffer.size())) != 1)
                fail(QStringLiteral("COPY into ") + target, conn);
            buffer.clear();
        }
    }
    if (!buffer.isEmpty() &&
        pq().putCopyData(conn, buffer.constData(), static_cast<int>(buffer.size())) != 1)
        fail(QStringLiteral("COPY into ") + target, conn);
    if (pq().putCopyEnd(conn, nullptr) != 1)
        fail(QStringLiteral("COPY into ") + target, conn);
    // Rows the server rejects show up in this result, not in putCopyData.
    PGresult* r = pq().getResult(conn);
    const bool ok = pq().resultStatus(r) == PGRES_COMMAND_OK;
    pq().clear(r);
    // libpq takes the next command after getResult has returned null, so the rest is drained even
    // when the COPY failed.
    while ((r = pq().getResult(conn)) != nullptr)
        pq().clear(r);
    if (!ok)
        fail(QStringLiteral("COPY into ") + target, conn);
    return rows;
}

} // namespace

namespace {

// The files made from the SQLite DDL (erp/schema/schema.h), under the names
// they run by; the empty schema name stands for the foreign keys.
struct DerivedFile {
    const char* fileName;
    const char* schemaName;
};
// The prefixes place these texts among the files from the resource folders. The foreign keys have
// the highest one here, so they run after the tables listed above them.
constexpr DerivedFile kDerivedFiles[] = {
    {"10_veska_fis.sql", "veska_fis"}, {"20_veska_ger.sql", "veska_ger"},
    {"30_veska_ven.sql", "veska_ven"}, {"40_veska_mat.sql", "veska_mat"},
    {"50_veska_fin.sql", "veska_fin"}, {"60_veska_pec.sql", "veska_pec"},
    {"90_foreign_keys.sql", ""},
};
const QString kDerivedFolder = QStringLiteral(":/erp/schema/postgres/");

} // namespace

QStringList postgresSchemaFiles() {
    QStringList files;
    for (const DerivedFile& f : kDerivedFiles)
        files << kDerivedFolder + QLatin1String(f.fileName);
    // entryList does not descend into subfolders, so native/install.sql stays out of the list;
    // installNativeRoutines runs it separately.
    for (const char* dir :
         {":/erp/schema/postgres", ":/erp/schema/seed", ":/erp/routines/postgres"})
        for (const QString& f : QDir(QString::fromLatin1(dir)).entryList({"*.sql"}, QDir::Files))
            files << QString::fromLatin1(dir) + u'/' + f;
    // Compares the file name alone, so prefixes order files across folders. The comparison is
    // textual: 100_ would come before 20_, so prefixes need equal width.
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        return a.section(u'/', -1) < b.section(u'/', -1);
    });
    return files;
}

QString postgresSchemaText(const QString& fileName) {
    for (const DerivedFile& f : kDerivedFiles)
        if (fileName == kDerivedFolder + QLatin1String(f.fileName))
            return *f.schemaName ? erp::postgresTablesText(QLatin1String(f.schemaName))
                                 : erp::postgresForeignKeysText();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("erp: no DDL compiled in: " + fileName.toStdString());
    return QString::fromUtf8(file.readAll());
}

QString nativeRoutinesModule() {
    const QByteArray env = qgetenv("VESKA_PG_NATIVE_MODULE");
    // A variable that is set decides alone: if its file does not exist, the result is empty and
    // the folder below is not searched.
    if (!env.isEmpty())
        return QFileInfo::exists(QString::fromLocal8Bit(env)) ? QString::fromLocal8Bit(env)
                                                              : QString();
    Dl_info info{};
    // dladdr tells which binary, executable or shared library, contains this function; the module
    // is expected in the same folder.
    if (!dladdr(reinterpret_cast<void*>(&nativeRoutinesModule), &info) || !info.dli_fname)
        return {};
    const QFileInfo module(QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir(),
                           QStringLiteral("veska_pg_routines.so"));
    return module.exists() ? module.absoluteFilePath() : QString();
}

namespace {

// A module path on this machine means something only to a server on it.
bool serverIsLocal(PGconn* conn) {
    // An empty host or one starting with a slash means a Unix socket. Another name of this same
    // machine counts as remote, which costs just the native routines.
    const QString host = QString::fromUtf8(pq().host(conn));
    return host.isEmpty() || host.startsWith(u'/') || host == QLatin1String("localhost") ||
           host == QLatin1String("127.0.0.1") || host == QLatin1String("::1");
}

// The routines a report calls per document from the server module, when
// there is one and the server can load it; otherwise the SQL versions stay.
void installNativeRoutines(PGconn* conn) {
    const QString module = nativeRoutinesModule();
    if (module.isEmpty() || !serverIsLocal(conn))
        return;
    QString sql = postgresSchemaText(QStringLiteral(":/erp/routines/postgres/native/install.sql"));
    // Doubled quotes keep a path such as /opt/d'or/m.so whole inside a SQL string literal.
    sql.replace(QStringLiteral("@MODULE@"), QString(module).replace(u'\'', QLatin1String("''")));
    // The result is freed unread, since a server that cannot load the module is no reason to stop.
    // No transaction is open that the error could abort.
    pq().clear(pq().exec(conn, sql.toUtf8().constData()));
}

} // namespace

// The scripts share no transaction, so when one fails, those before it stay applied. The native
// routines come last because they replace SQL versions created by the scripts.
void createPostgresSchema(const QString& uri) {
    PGconn* conn = connect(uri);
    const auto finish = qScopeGuard([&] { pq().finish(conn); });
    exec(conn, QStringLiteral("SET client_min_messages = warning"), QStringLiteral("settings"));
    for (const QString& f : postgresSchemaFiles())
        exec(conn, postgresSchemaText(f), f.section(u'/', -1));
    installNativeRoutines(conn);
}

qint64 loadIntoPostgres(const QString& sqlitePath, const QString& uri) {
    createPostgresSchema(uri);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(sqlitePath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("demo: cannot open " + sqlitePath.toStdString());
    }
    const auto close = qScopeGuard([&] { sqlite3_close(db); });
    QStringList tables;
    {
        sqlite3_stmt* stmt = nullptr;
        // Takes names that begin with veska and have a dot further on. The order is alphabetical,
        // not by dependency, which the deferred constraints below make up for.
        sqlite3_prepare_v2(db,
                           "SELECT name FROM sqlite_master WHERE type = 'table' "
                           "AND name LIKE 'veska%.%' ORDER BY name",
                           -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            tables << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    // The selection keys are per connection on the server and stay empty.
    // Rows of one connection each: views on the server, nothing to copy.
    tables.removeAll(QStringLiteral("veska.clausula_in"));
    tables.removeAll(QStringLiteral("veska.veska_session"));

    PGconn* conn = connect(uri);
    const auto finish = qScopeGuard([&] { pq().finish(conn); });
    exec(conn, QStringLiteral("SET client_min_messages = warning"), QStringLiteral("settings"));
    // Emptying and refilling share one transaction, so after an exception the server goes back to
    // the previous rows.
    exec(conn, QStringLiteral("BEGIN"), QStringLiteral("begin"));
    // Has effect inside a transaction and on constraints declared deferrable. Their checks wait
    // for COMMIT, so a table may be filled before the one it refers to.
    exec(conn, QStringLiteral("SET CONSTRAINTS ALL DEFERRED"), QStringLiteral("constraints"));
    // One statement names all the tables, because PostgreSQL refuses to truncate a table that
    // another one outside the statement references.
    exec(conn, QStringLiteral("TRUNCATE %1").arg(tables.join(QStringLiteral(", "))),
         QStringLiteral("emptying the ERP tables"));
    qint64 rows = 0;
    for (const QString& table : tables)
        rows += copyTable(db, conn, table);
    // COPY brings its own key values and does not advance the sequence. With false, the value set
    // is the next one handed out: a highest key of 41 gives 42, an empty table 1.
    exec(conn,
         QStringLiteral("SELECT setval(pg_get_serial_sequence('veska_fis.inconsistencia_pendente', "
                        "'sequencial'), coalesce(max(sequencial), 0) + 1, false) "
                        "FROM veska_fis.inconsistencia_pendente"),
         QStringLiteral("sequences"));
    // A login for every user the ERP knows, in the group role VESKA_USER.
    // Logins belong to the whole cluster: a load into another database at the
    // same moment may create the same one, and this load then waits for it
    // and finds the name taken (unique_violation, not duplicate_object).
    exec(conn, QStringLiteral(R"SQL(
DO $$
DECLARE
    nome text;
BEGIN
    FOR nome IN SELECT DISTINCT lower(usuario) FROM veska.usuario_empresa LOOP
        BEGIN
            EXECUTE format('CREATE ROLE %I LOGIN', nome);
        EXCEPTION WHEN duplicate_object OR unique_violation THEN
            NULL;
        END;
        BEGIN
            EXECUTE format('GRANT veska_user TO %I', nome);
        EXCEPTION WHEN unique_violation THEN
            NULL;
        END;
    END LOOP;
END
$$)SQL"),
         QStringLiteral("logins"));
    // Deferred checks run now, so a row without its parent makes this statement fail. VACUUM
    // cannot run inside a transaction block and has to follow it.
    exec(conn, QStringLiteral("COMMIT"), QStringLiteral("commit"));
    // Statistics for the planner, and the visibility map and hint bits set
    // as on a database in use: otherwise the first statements after a load
    // read every page of the heap behind an index and write it back.
    exec(conn, QStringLiteral("VACUUM (ANALYZE)"), QStringLiteral("vacuum"));
    return rows;
}

} // namespace erp::demo
