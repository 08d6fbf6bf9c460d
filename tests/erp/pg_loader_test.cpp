// Loading the demo into PostgreSQL. Logins belong to the whole cluster, so a
// load into one database must get on with a load into another that creates
// the same login at the same moment (as CTest's parallel cases do).
#include "erp/demo/demo.h"
#include "erp/demo/pgloader.h"
#include "tests/support/pgcluster.h"

#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

using veska::test::PgTestDatabase;

// An administrator's connection of its own to one database of the cluster.
class AdminConnection {
public:
    AdminConnection(const PgTestDatabase& database, const QString& name) : name_(name) {
        database.openAsAdmin(name_);
    }
    ~AdminConnection() {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    QSqlQuery exec(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        if (!q.exec(sql))
            ADD_FAILURE() << q.lastError().text().toStdString() << " in: " << sql.toStdString();
        return q;
    }

private:
    QString name_;
};

TEST(PgLoader, ALoginMadeAtTheSameMomentByAnotherLoadIsNoError) {
    if (!veska::test::pgCluster())
        GTEST_SKIP() << "no PostgreSQL cluster: run through CTest";
    PgTestDatabase target;
    PgTestDatabase elsewhere;
    // A user of this case's own, so that no other case of the run makes it.
    const QString login = QStringLiteral("carga_") + target.name().toLower();

    QTemporaryDir dir;
    const QString demo = dir.filePath(QStringLiteral("demo.db"));
    erp::demo::Options options;
    options.referenceDate = QDate(2024, 3, 15);
    erp::demo::generate(demo, options);
    {
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "demo-file");
        file.setDatabaseName(demo);
        ASSERT_TRUE(file.open());
        QSqlQuery q(file);
        ASSERT_TRUE(q.exec(QStringLiteral("insert into \"veska.usuario_empresa\" (usuario, "
                                          "codigo_empresa) values ('%1', 1)")
                               .arg(login.toUpper())))
            << q.lastError().text().toStdString();
        file.close();
    }
    QSqlDatabase::removeDatabase("demo-file");

    AdminConnection other(elsewhere, QStringLiteral("other-load"));
    AdminConnection watcher(target, QStringLiteral("watcher"));
    const auto dropLogin =
        qScopeGuard([&] { watcher.exec(QStringLiteral("drop role if exists %1").arg(login)); });
    // The other load has made the login and not yet committed.
    other.exec(QStringLiteral("begin"));
    other.exec(QStringLiteral("create role %1 login").arg(login));
    other.exec(QStringLiteral("grant veska_user to %1").arg(login));

    std::string failure;
    std::atomic<bool> done = false;
    std::thread load([&] {
        try {
            erp::demo::loadIntoPostgres(demo, target.url(QStringLiteral("postgres")));
        } catch (const std::exception& e) {
            failure = e.what();
        }
        done = true;
    });
    // Until this load waits for the other's login, then let the other commit.
    bool waiting = false;
    for (int i = 0; i < 1200 && !waiting && !done; ++i) {
        QSqlQuery q = watcher.exec(QStringLiteral("select count(*) from pg_stat_activity where "
                                                  "datname = current_database() and "
                                                  "wait_event_type = 'Lock'"));
        waiting = q.next() && q.value(0).toInt() > 0;
        if (!waiting)
            QThread::msleep(50);
    }
    other.exec(QStringLiteral("commit"));
    load.join();
    EXPECT_TRUE(waiting) << "the load never waited for the other's login";
    EXPECT_EQ(failure, std::string());
    QSqlQuery q = watcher.exec(QStringLiteral("select pg_has_role('%1', 'veska_user', 'member'), "
                                              "(select count(*) from veska_fin.titulo_receber)")
                                   .arg(login));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).toBool()) << "the login is not in VESKA_USER";
    EXPECT_GT(q.value(1).toInt(), 0) << "the titles were not loaded";
}

} // namespace
