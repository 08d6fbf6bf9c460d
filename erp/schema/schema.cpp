#include "erp/schema/schema.h"

#include <QFile>
#include <QRegularExpression>

#include <sqlite3.h>

#include <stdexcept>

namespace erp {

namespace {

void exec(sqlite3* db, const char* sql, const QString& where) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw std::runtime_error("erp::createSqliteSchema (" + where.toStdString() + "): " + text);
    }
}

std::string journalMode(sqlite3* db) {
    sqlite3_stmt* s = nullptr;
    std::string mode;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        mode = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    return mode;
}

} // namespace

QStringList sqliteSchemaNames() {
    return {"veska_fis", "veska_ger", "veska_ven", "veska_mat", "veska_fin", "veska_pec", "veska"};
}

QString sqliteSchemaText(const QString& schemaName) {
    QFile file(QStringLiteral(":/erp/schema/sqlite/%1.sql").arg(schemaName));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("erp: no DDL compiled in for schema " + schemaName.toStdString());
    return QString::fromUtf8(file.readAll());
}

QString seedRowsText(const QString& fileName) {
    QFile file(QStringLiteral(":/erp/schema/seed/%1").arg(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("erp: no seed rows compiled in: " + fileName.toStdString());
    return QString::fromUtf8(file.readAll());
}

QString sqliteSeedRowsText(const QString& fileName) {
    // The shared file names the Oracle table (veska.mensagem_erro); on SQLite
    // the whole name, dot inside, is the table's name.
    static const QRegularExpression table(QStringLiteral(R"(^INSERT INTO ([a-z_]+)\.([a-z_]+))"),
                                          QRegularExpression::MultilineOption);
    return seedRowsText(fileName).replace(table, QStringLiteral(R"(INSERT INTO "\1.\2")"));
}

QStringList seedRowsFiles() {
    return {QStringLiteral("75_veska_rows.sql")};
}

void createSqliteSchema(sqlite3* db) {
    // An ERP database keeps a write-ahead log, so that readers never wait for
    // a writer (the mode stays with the file). A connection that chose another
    // journal on purpose (a generator that needs none) keeps it.
    if (journalMode(db) == "delete")
        exec(db, "PRAGMA journal_mode = WAL", QStringLiteral("journal"));
    exec(db, "SAVEPOINT erp_create_schema", QStringLiteral("savepoint"));
    try {
        for (const QString& name : sqliteSchemaNames())
            exec(db, sqliteSchemaText(name).toUtf8().constData(), name + QStringLiteral(".sql"));
        for (const QString& seed : seedRowsFiles())
            exec(db, sqliteSeedRowsText(seed).toUtf8().constData(), seed);
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK TO erp_create_schema; RELEASE erp_create_schema", nullptr,
                     nullptr, nullptr);
        throw;
    }
    exec(db, "RELEASE erp_create_schema", QStringLiteral("release"));
}

} // namespace erp
