#pragma once
// A throwaway ERP database with the whole schema, for tests that need the
// ERP's tables and routines: a file in a temporary folder and, optionally, a
// Database component over it (the routines are installed on every connection
// the data layer opens).
//
//   ErpDatabase erp;                       // schema created, no rows
//   erp.exec("insert into \"veska_fis.empresa\"(codigo_empresa, razao_social) values (1, 'A')");
//   auto db = erp.component("HostDb");     // a Database named HostDb over the file
#include "erp/routines/routines.h"
#include "erp/schema/schema.h"
#include "platform/data/database.h"

#include <QTemporaryDir>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>

namespace veska::test {

inline void installErpRoutinesOnEveryConnection() {
    data::Database::registerConnectionHook(QStringLiteral("erp-routines"), [](data::DbHandle& h) {
        if (sqlite3* db = h.sqliteHandle())
            erp::installSqliteRoutines(db);
    });
}

class ErpDatabase {
public:
    ErpDatabase() : path_(dir_.filePath(QStringLiteral("erp.db"))) {
        installErpRoutinesOnEveryConnection();
        sqlite3* db = nullptr;
        if (sqlite3_open(path_.toUtf8().constData(), &db) != SQLITE_OK)
            throw std::runtime_error("cannot create the test ERP database");
        erp::createSqliteSchema(db);
        sqlite3_close(db);
    }

    QString path() const { return path_; }

    // Runs SQLite SQL on a connection of its own, with the routines installed.
    void exec(const QString& sqliteSql) const {
        sqlite3* db = nullptr;
        sqlite3_open(path_.toUtf8().constData(), &db);
        erp::installSqliteRoutines(db);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sqliteSql.toUtf8().constData(), nullptr, nullptr, &error);
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        if (rc != SQLITE_OK)
            throw std::runtime_error(message + " in: " + sqliteSql.toStdString());
    }

    std::unique_ptr<data::Database> component(const QString& databaseName,
                                              const QString& user = QStringLiteral("VESKA")) const {
        auto db = std::make_unique<data::Database>();
        db->setDatabaseName(databaseName);
        db->setParams(
            {QStringLiteral("SERVER NAME=") + path_, QStringLiteral("USER NAME=") + user});
        return db;
    }

private:
    QTemporaryDir dir_;
    QString path_;
};

} // namespace veska::test
