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
