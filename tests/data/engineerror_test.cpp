// The engine's code travels with its error: SQLite's result code, the
// server's SQLSTATE, read from real failures, so that the table of failures
// can tell them apart without reading the engine's words.
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "tests/support/erpdatabase.h"
#include "tests/support/pgcluster.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using veska::ErrorCode;
using veska::data::Database;
using veska::data::DatabaseError;
using veska::data::Query;

namespace {

// The error `work` fails with; an empty error when it does not fail.
DatabaseError failureOf(const std::function<void()>& work) {
    // Only a DatabaseError is caught here; an exception of another type goes on to the test and
    // fails it there.
    try {
        work();
    } catch (const DatabaseError& e) {
        return e;
    }
    return DatabaseError(QString());
}

// Gives back a component that is set up but not opened, so a test can wrap open() itself in
// failureOf. The name given here is the one scalar() asks for, and the caller must keep the
// pointer alive while its queries run.
std::unique_ptr<Database> component(const QString& server) {
    auto db = std::make_unique<Database>();
    db->setDatabaseName(QStringLiteral("Engine_Error_Test"));
    db->setParams({QStringLiteral("SERVER NAME=") + server, QStringLiteral("USER NAME=VESKA")});
    return db;
}

// Reaches the database through the component's name alone, so a component with that name has to be
// open first. Returns the first field of the first row.
QVariant scalar(const QString& sql) {
    Query q;
    q.setDatabaseName(QStringLiteral("Engine_Error_Test"));
    q.setSql(sql);
    q.open();
    return q.field(0).value();
}

TEST(EngineError, SqliteFailuresCarryTheirResultCode) {
    QTemporaryDir dir;
    const QString junk = dir.filePath("junk.db");
    {
        // The inner scope closes the file before SQLite opens it, so all 8192 bytes are on disk.
        // None of them forms SQLite's header, which gives result code 26, SQLITE_NOTADB.
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    const DatabaseError notADatabase = failureOf([&] { component(junk)->open(); });
    EXPECT_EQ(notADatabase.code().source, ErrorCode::Source::Sqlite);
    EXPECT_EQ(notADatabase.code().value, "26") << notADatabase.message().toStdString();

    // A statement the engine refuses: SQLITE_ERROR.
    veska::test::ErpDatabase erp(veska::sql::Engine::Sqlite);
    auto db = component(erp.path());
    db->open();
    const DatabaseError refused = failureOf([] { scalar("select nada from tabela_nenhuma"); });
    EXPECT_EQ(refused.code().source, ErrorCode::Source::Sqlite);
    // The low byte of an extended result code is its primary code: 769 & 0xff is 1, just as a
    // plain 1 is. The check holds whichever of the two is reported.
    EXPECT_EQ(refused.code().value.toInt() & 0xff, 1) << refused.message().toStdString();
}

TEST(EngineError, ServerFailuresCarryTheirSqlstate) {
    if (!veska::test::pgCluster())
        GTEST_SKIP() << "no PostgreSQL cluster: run through CTest";
    veska::test::PgTestDatabase pg;
    auto db = component(pg.url(QStringLiteral("veska")));
    db->open();
    struct Case {
        const char* name;
        const char* sql;
        const char* sqlstate;
    };
    pg.exec("revoke select on veska_fis.empresa from veska, veska_user");
    const Case cases[] = {
        {"permission denied", "select count(*) from veska_fis.empresa", "42501"},
        {"division by zero", "select 1/0 from dual", "22012"},
        {"statement timeout", "select veska_test_sleep() from dual", "57014"},
    };
    // Two seconds of sleep against a limit of 100 ms leave no doubt that the timeout comes first.
    pg.exec("create function veska_test_sleep() returns int language sql as "
            "$$ select 1 from pg_sleep(2) $$");
    pg.exec("grant execute on function veska_test_sleep() to veska");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit belongs to the session, so it is set on the component's own connection. It
        // stays in force afterwards, which is why this case is the last one: a case added after it
        // would run under the 100 ms too.
        if (QLatin1String(c.sqlstate) == QLatin1String("57014"))
            QSqlQuery(db->handle()->connection()).exec("set statement_timeout = '100ms'");
        const DatabaseError e = failureOf([&] { scalar(QString::fromLatin1(c.sql)); });
        EXPECT_EQ(e.code().source, ErrorCode::Source::Postgres) << e.message().toStdString();
        EXPECT_EQ(e.code().value, c.sqlstate) << e.message().toStdString();
    }
}

} // namespace
