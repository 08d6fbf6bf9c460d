// The tables whose rows belong to one connection: the selection keys
// ("veska.clausula_in") and the host's session parameters
// ("veska.veska_session"). On a server each connection sees only its own rows
// of them; on SQLite every connection gets its own temporary copy of both,
// made from the schema's own definitions (table, index, triggers) when the
// routines are installed. A temporary table comes before the file's table of
// the same name, so every statement of the connection uses its copy, two
// processes on one file never see each other's selection, nothing of it
// reaches the file (no write to wait for) and nothing is left behind when the
// connection ends.
#include "erp/routines/registration.h"

#include <QRegularExpression>
#include <QString>
#include <sqlite3.h>

#include <stdexcept>

namespace erp::routines {

namespace {

constexpr const char* kPerConnection[] = {"veska.clausula_in", "veska.veska_session"};

bool hasTemporary(sqlite3* db, const char* table) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "select 1 from sqlite_temp_master where type = 'table' and name = ?1",
                       -1, &s, nullptr);
    sqlite3_bind_text(s, 1, table, -1, SQLITE_STATIC);
    const bool found = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_finalize(s);
    return found;
}

// The schema's definitions of the table and what hangs on it, table first.
QStringList definitions(sqlite3* db, const char* table) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       "select sql from sqlite_master where tbl_name = ?1 and sql is not null "
                       "order by case type when 'table' then 0 when 'index' then 1 else 2 end",
                       -1, &s, nullptr);
    sqlite3_bind_text(s, 1, table, -1, SQLITE_STATIC);
    QStringList sql;
    while (sqlite3_step(s) == SQLITE_ROW)
        sql << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return sql;
}

} // namespace

void createConnectionTables(sqlite3* db) {
    // The connection's rows are a few pages of its temporary database, which
    // stay in that database's page cache between statements. Where the
    // temporary database lives is the connection's own choice (its sorts
    // spill there too), not changed here.
    // CREATE TABLE / CREATE TRIGGER become their temporary forms; an index on
    // a temporary table is temporary by itself.
    static const QRegularExpression temporary(QStringLiteral("^\\s*CREATE\\s+(TABLE|TRIGGER)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    for (const char* table : kPerConnection) {
        if (hasTemporary(db, table))
            continue;
        // A database without the table (not an ERP database) gets no copy:
        // its statements fail as they would.
        for (QString sql : definitions(db, table)) {
            sql.replace(temporary, QStringLiteral("CREATE TEMP \\1"));
            char* error = nullptr;
            if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
                const std::string message = error ? error : "";
                sqlite3_free(error);
                throw std::runtime_error("erp::installSqliteRoutines: " + std::string(table) +
                                         ": " + message);
            }
        }
    }
}

} // namespace erp::routines
