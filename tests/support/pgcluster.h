#pragma once
// The throwaway PostgreSQL cluster of the test run, and the table of engines
// the engine-parameterised suites run over.
//
// CTest starts the cluster once for the run (scripts/pgcluster, the fixture
// veska_pg in tests/CMakeLists.txt) and writes <build>/pgcluster/cluster.env;
// VESKA_PG_CLUSTER_ENV names another file. Under CTest a PostgreSQL case
// therefore always has its cluster, and a failed start fails every case that
// needs it. A test binary run by hand without a cluster skips its PostgreSQL
// cases with a message saying how to get one.
//
//   class MySuite : public EngineTest {};
//   TEST_P(MySuite, Case) { ErpDatabase erp; ... }    // runs on SQLite and PostgreSQL
//   INSTANTIATE_TEST_SUITE_P(Engines, MySuite, allEngines(), engineName);
#include "platform/sql/dialect.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QUuid>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

namespace veska::test {

struct PgCluster {
    QString host;
    int port = 0;
    QString admin;
    QString templateName;
    QString url(const QString& user, const QString& database) const {
        return QStringLiteral("postgresql://%1@%2:%3/%4")
            .arg(user.toLower(), host, QString::number(port), database);
    }
};

inline QString pgClusterEnvFile() {
    const QByteArray env = qgetenv("VESKA_PG_CLUSTER_ENV");
    return env.isEmpty() ? QStringLiteral(VESKA_BINARY_DIR "/pgcluster/cluster.env")
                         : QString::fromLocal8Bit(env);
}

inline std::optional<PgCluster> pgCluster() {
    QFile file(pgClusterEnvFile());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    PgCluster c;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QString key = QString::fromUtf8(line.left(eq));
        const QString value = QString::fromUtf8(line.mid(eq + 1)).trimmed();
        if (key == QLatin1String("VESKA_PG_HOST"))
            c.host = value;
        else if (key == QLatin1String("VESKA_PG_PORT"))
            c.port = value.toInt();
        else if (key == QLatin1String("VESKA_PG_ADMIN"))
            c.admin = value;
        else if (key == QLatin1String("VESKA_PG_TEMPLATE"))
            c.templateName = value;
    }
    if (c.port == 0)
        return std::nullopt;
    return c;
}

// The engine the current engine-parameterised case runs on.
inline sql::Engine& engineUnderTest() {
    static sql::Engine engine = sql::Engine::Sqlite;
    return engine;
}

inline std::vector<sql::Engine> allEngines() {
    return {sql::Engine::Sqlite, sql::Engine::Postgres};
}

inline std::string engineName(const ::testing::TestParamInfo<sql::Engine>& info) {
    return info.param == sql::Engine::Postgres ? "Postgres" : "Sqlite";
}

class EngineTest : public ::testing::TestWithParam<sql::Engine> {
protected:
    // The engine is chosen before the fixture's members are built, so that an
    // ErpDatabase member is created on it. Without a cluster the members are
    // built on SQLite and SetUp skips the case.
    EngineTest() {
        engineUnderTest() =
            GetParam() == sql::Engine::Postgres && !pgCluster() ? sql::Engine::Sqlite : GetParam();
    }
    void SetUp() override {
        engineUnderTest() = GetParam();
        if (GetParam() == sql::Engine::Postgres && !pgCluster())
            GTEST_SKIP() << "no PostgreSQL cluster (" << pgClusterEnvFile().toStdString()
                         << " missing): run through CTest, or start one with "
                            "scripts/pgcluster start <build>/pgcluster";
        SetUpOnEngine();
    }
    // The fixture's own set-up (its rows, its handlers), run only when the
    // case's engine is there: a skipped case writes nothing to the stand-in.
    virtual void SetUpOnEngine() {}
    void TearDown() override { engineUnderTest() = sql::Engine::Sqlite; }
};

// A fresh database copied from the cluster's ERP template (schema, routines,
// the logins veska, ana and bruno), dropped again at the end.
class PgTestDatabase {
public:
    PgTestDatabase() {
        const std::optional<PgCluster> c = pgCluster();
        if (!c)
            throw std::runtime_error("no PostgreSQL cluster for this test: " +
                                     pgClusterEnvFile().toStdString() + " is missing");
        cluster_ = *c;
        name_ = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(20);
        admin(QStringLiteral("postgres"), [&](QSqlQuery& q) {
            if (!q.exec(QStringLiteral("create database %1 template %2")
                            .arg(name_, cluster_.templateName)))
                throw std::runtime_error(q.lastError().text().toStdString());
        });
    }
    ~PgTestDatabase() {
        try {
            admin(QStringLiteral("postgres"), [&](QSqlQuery& q) {
                q.exec(QStringLiteral("drop database if exists %1 with (force)").arg(name_));
            });
        } catch (...) {
        }
    }
    PgTestDatabase(const PgTestDatabase&) = delete;
    PgTestDatabase& operator=(const PgTestDatabase&) = delete;

    QString name() const { return name_; }
    const PgCluster& cluster() const { return cluster_; }
    QString url(const QString& user) const { return cluster_.url(user, name_); }

    // Runs set-up SQL as the administrator. The text may be the fixtures'
    // SQLite form: "veska_fin.titulo_receber" names the table veska_fin.titulo_receber
    // and a day serial goes into a date column (tests/support/pg_test_support.sql).
    // As on the SQLite fixture's own connection, foreign keys are not checked
    // while the rows go in (a fixture may write a row before the one it names).
    void exec(const QString& sqliteSql) const {
        QString text = sqliteSql;
        static const QRegularExpression quotedErpName(
            QStringLiteral("\"(veska(?:_[a-z]+)?)\\.([a-z0-9_]+)\""));
        text.replace(quotedErpName, QStringLiteral("\\1.\\2"));
        admin(name_, [&](QSqlQuery& q) {
            q.exec(QStringLiteral("set session_replication_role = replica"));
            if (!q.exec(text))
                throw std::runtime_error(
                    (q.lastError().text() + QStringLiteral(" in: ") + text).toStdString());
        });
    }

    // Opens the named Qt connection as the administrator, to this database or
    // to another of the cluster, with the server's notices below warnings
    // left out. The caller closes and removes it; when it cannot be opened
    // it is removed here and the reason thrown.
    QSqlDatabase openAsAdmin(const QString& connection, const QString& database = {}) const {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setHostName(cluster_.host);
        db.setPort(cluster_.port);
        db.setUserName(cluster_.admin);
        db.setDatabaseName(database.isEmpty() ? name_ : database);
        if (db.open()) {
            QSqlQuery(db).exec(QStringLiteral("set client_min_messages = warning"));
            return db;
        }
        const std::string message = db.lastError().text().toStdString();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
        throw std::runtime_error("cannot reach the test cluster: " + message);
    }

private:
    template <typename F> void admin(const QString& database, F&& work) const {
        const QString connection = QStringLiteral("veska-test-admin-") + name_ + database;
        const auto remove = qScopeGuard([&] { QSqlDatabase::removeDatabase(connection); });
        {
            QSqlDatabase db = openAsAdmin(connection, database);
            {
                QSqlQuery q(db);
                work(q);
            }
            db.close();
        }
    }

    PgCluster cluster_;
    QString name_;
};

} // namespace veska::test
