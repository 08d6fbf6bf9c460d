#pragma once
// A throwaway SQLite database for a test: a file in a temporary folder, a
// Database component over it (by default "Data_Base" in the default session),
// and a way to run set-up SQL in SQLite's own dialect.
//
//   TempDatabase db;
//   db.exec("create table \"veska.clausula_in\"(chave integer, numero number)");
//   veska::data::Query q;                 // runs on Data_Base
//   q.setSql("select count(*) n from veska.clausula_in");
//   q.open();
#include "platform/data/database.h"
#include "platform/data/query.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>

namespace veska::test {

inline QString createEmptySqliteFile(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot create test database");
    sqlite3_exec(db, "create table if not exists test_marker(x)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

class TempDatabase {
public:
    explicit TempDatabase(const QString& databaseName = QStringLiteral("Data_Base"),
                          const QString& user = QStringLiteral("VESKA"),
                          data::Session& session = data::Session::defaultSession())
        : path_(createEmptySqliteFile(dir_.filePath(QStringLiteral("erp.db")))),
          database_(std::make_unique<data::Database>(nullptr, session)) {
        database_->setDatabaseName(databaseName);
        database_->setParams(
            {QStringLiteral("SERVER NAME=") + path_, QStringLiteral("USER NAME=") + user});
    }

    QString path() const { return path_; }
    data::Database& database() { return *database_; }

    // Runs SQLite SQL (not translated) on the component's connection.
    void exec(const QString& sqliteSql) {
        database_->open();
        QSqlQuery q(database_->handle()->connection());
        if (!q.exec(sqliteSql))
            throw std::runtime_error((q.lastError().text() + " in: " + sqliteSql).toStdString());
    }
    sqlite3* native() {
        database_->open();
        return database_->handle()->sqliteHandle();
    }

private:
    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<data::Database> database_;
};

// Opens an Oracle-form statement on Data_Base and returns the first column of
// the first row (an invalid QVariant when there is no row).
inline QVariant scalar(const QString& oracleSql,
                       const std::vector<std::pair<QString, QVariant>>& params = {}) {
    data::Query q;
    q.setSql(oracleSql);
    for (const auto& [name, value] : params)
        q.paramByName(name).setValue(value);
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

} // namespace veska::test
