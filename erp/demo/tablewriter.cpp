/*
 * Prepares one INSERT for a table and replays it for each row: the constructor builds and compiles
 * the statement, row() binds, steps and resets it, and the destructor finalizes it. A failure to
 * prepare or to insert becomes an exception that carries SQLite's own message.
 */
#include "erp/demo/tablewriter.h"

#include <QStringList>

#include <sqlite3.h>

#include <stdexcept>

namespace erp::demo {

TableWriter::TableWriter(sqlite3* db, const char* table, std::initializer_list<const char*> columns)
    : db_(db), table_(QString::fromUtf8(table)), columns_(static_cast<int>(columns.size())) {
    QStringList names;
    QStringList marks;
    for (const char* c : columns) {
        names << QString::fromUtf8(c);
        marks << QStringLiteral("?");
    }
    // The whole table name sits in one pair of double quotes, so "veska_fin.cliente" is one
    // identifier with a dot in it, not a schema and a table.
    const QByteArray sql =
        QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
            .arg(table_, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))
            .toUtf8();
    if (sqlite3_prepare_v2(db_, sql.constData(), -1, &stmt_, nullptr) != SQLITE_OK)
        throw std::runtime_error("demo: " + table_.toStdString() + ": " + sqlite3_errmsg(db_));
}

TableWriter::~TableWriter() {
    sqlite3_finalize(stmt_);
}

void TableWriter::row(std::initializer_list<Value> values) {
    row(std::vector<Value>(values));
}

void TableWriter::row(const std::vector<Value>& values) {
    // Bindings survive sqlite3_reset, so a short row would silently repeat the last values of the
    // row before it.
    if (static_cast<int>(values.size()) != columns_)
        throw std::logic_error("demo: " + table_.toStdString() + ": wrong number of values");
    int index = 1;
    for (const Value& v : values) {
        switch (v.kind()) {
        case Value::Kind::Null:
            sqlite3_bind_null(stmt_, index);
            break;
        case Value::Kind::Integer:
            sqlite3_bind_int64(stmt_, index, v.integer());
            break;
        case Value::Kind::Real:
            sqlite3_bind_double(stmt_, index, v.real());
            break;
        case Value::Kind::Text: {
            const QByteArray utf8 = v.text().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes: utf8 is gone before the step.
            sqlite3_bind_text(stmt_, index, utf8.constData(), static_cast<int>(utf8.size()),
                              SQLITE_TRANSIENT);
            break;
        }
        }
        ++index;
    }
    const int rc = sqlite3_step(stmt_);
    // Reset before rc is judged, so a failed row leaves the statement ready for the next.
    sqlite3_reset(stmt_);
    if (rc != SQLITE_DONE)
        throw std::runtime_error("demo: insert into " + table_.toStdString() + ": " +
                                 sqlite3_errmsg(db_));
    ++rows_;
}

void execSql(sqlite3* db, const QString& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        // Copied before the free below, which takes null as well.
        const std::string text = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw std::runtime_error("demo: " + text);
    }
}

} // namespace erp::demo
