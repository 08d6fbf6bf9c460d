#include "erp/schema/schema.h"

#include <QFile>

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
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK TO erp_create_schema; RELEASE erp_create_schema", nullptr,
                     nullptr, nullptr);
        throw;
    }
    exec(db, "RELEASE erp_create_schema", QStringLiteral("release"));
}

} // namespace erp
