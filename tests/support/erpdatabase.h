#pragma once
// A throwaway ERP database with the whole schema, for tests that need the
// ERP's tables and routines, and, optionally, a Database component over it.
// On SQLite (the default) it is a file in a temporary folder, and the routines
// are installed on every connection the data layer opens. On PostgreSQL
// (engineUnderTest() in an engine-parameterised case, tests/support/pgcluster.h)
// it is a fresh database of the test cluster copied from the ERP template.
// exec() takes the set-up SQL in SQLite's form on both engines.
//
//   ErpDatabase erp;                       // schema created, no rows
//   erp.exec("insert into \"veska_fis.empresa\"(codigo_empresa, razao_social) values (1, 'A')");
//   auto db = erp.component("HostDb");     // a Database named HostDb over the file
#include "erp/routines/routines.h"
#include "erp/schema/schema.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "tests/support/pgcluster.h"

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

// Makes `company` the session's current company on the default database, as
// the host does when the user picks one.
inline void setCurrentCompany(int company) {
    data::Query q;
    q.setSql(QStringLiteral("BEGIN VESKA.PKG_VESKA.SET_EMPRESA(:e); END;"));
    q.paramByName(QStringLiteral("e")).setAsInteger(company);
    q.execSQL();
}

class ErpDatabase {
public:
    explicit ErpDatabase(sql::Engine engine = engineUnderTest())
        : path_(dir_.filePath(QStringLiteral("erp.db"))) {
        if (engine == sql::Engine::Postgres) {
            pg_ = std::make_unique<PgTestDatabase>();
            return;
        }
        installErpRoutinesOnEveryConnection();
        sqlite3* db = nullptr;
        if (sqlite3_open(path_.toUtf8().constData(), &db) != SQLITE_OK)
            throw std::runtime_error("cannot create the test ERP database");
        erp::createSqliteSchema(db);
        sqlite3_close(db);
    }

    QString path() const { return path_; }
    sql::Engine engine() const { return pg_ ? sql::Engine::Postgres : sql::Engine::Sqlite; }
    // The server's test database, for what only its administrator may do;
    // nullptr on SQLite.
    const PgTestDatabase* pg() const { return pg_.get(); }
    // What SERVER NAME gives to connect to this database as the user.
    QString serverName(const QString& user = QStringLiteral("VESKA")) const {
        return pg_ ? pg_->url(user) : path_;
    }

    // Runs SQLite SQL on a connection of its own, with the routines installed.
    void exec(const QString& sqliteSql) const {
        if (pg_) {
            pg_->exec(sqliteSql);
            return;
        }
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
        db->setParams({QStringLiteral("SERVER NAME=") + serverName(user),
                       QStringLiteral("USER NAME=") + user});
        return db;
    }

private:
    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<PgTestDatabase> pg_;
};

} // namespace veska::test
