// Database components: parameters, connecting by itself, adopting a handle.
#include "tests/support/errorof.h"
#include "tests/support/pgcluster.h"
#include "tests/support/tempdatabase.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <sys/stat.h>

using veska::data::Database;
using veska::data::DatabaseError;
using veska::data::DbHandle;
using veska::data::Query;
using veska::data::Session;
using veska::test::TempDatabase;

using veska::test::errorOf;
namespace {

TEST(DatabaseParams, LookupIgnoresCaseAndTheFirstLineWins) {
    Database db;
    // The second "language" line repeats the first key in another case. Nothing is merged on the
    // way in: the list keeps all five lines, and the lookup settles the duplicate by returning
    // "3", the earlier value.
    db.setParamsText("LANGUAGE=3\r\nUSER NAME=ana\r\nlanguage=2\r\nURL=a=b=c\r\nEMPTY=\r\n");
    EXPECT_EQ(db.params().size(), 5);
    EXPECT_EQ(db.paramValue("language"), "3");
    EXPECT_EQ(db.paramValue("User Name"), "ana");
    // Only the first '=' separates name from value, so a value may itself contain '='; here
    // everything after "URL=" comes back whole.
    EXPECT_EQ(db.paramValue("URL"), "a=b=c");
    EXPECT_TRUE(db.paramValue("EMPTY").isEmpty());
    // A key written with nothing after '=' gives an empty string that is not null, while an absent
    // key gives a null one. Callers can therefore tell "set to nothing" from "not set" through
    // isNull().
    EXPECT_FALSE(db.paramValue("EMPTY").isNull());
    EXPECT_TRUE(db.paramValue("MISSING").isNull());
}

TEST(DatabaseSession, FindsComponentsByNameWithoutRegardToCase) {
    TempDatabase db("Data_Base");
    // The search returns the address of the registered component itself, not a copy, so the
    // pointers are compared.
    EXPECT_EQ(Session::defaultSession().findDatabase("data_base"), &db.database());
    EXPECT_EQ(Session::defaultSession().findDatabase("DATA_BASE"), &db.database());
    EXPECT_EQ(Session::defaultSession().findDatabase("Outro"), nullptr);
}

TEST(DatabaseConnect, AfterConnectRunsOnlyWhenConnectingByItself) {
    TempDatabase host("HostDb");
    int afterConnectRuns = 0;
    // Both callbacks count into the same variable, which must outlive them. After the host opens
    // it holds 1, and it has to stay 1 once the library takes the handle.
    host.database().afterConnect = [&](Database&) { ++afterConnectRuns; };
    host.database().open();
    EXPECT_EQ(afterConnectRuns, 1);

    Database library;
    library.setDatabaseName("Data_Base");
    library.afterConnect = [&](Database&) { ++afterConnectRuns; };
    library.setHandle(host.database().handle());
    EXPECT_TRUE(library.connected());
    EXPECT_FALSE(library.ownsHandle());
    EXPECT_EQ(afterConnectRuns, 1);

    // Statements of the library run in the host's connection.
    host.exec("create temp table sessao(x)");
    host.exec("insert into sessao values (42)");
    // A temporary table is visible only to the connection that created it, so reading 42 back
    // shows that both components work on one connection and not on two connections to one file.
    EXPECT_EQ(veska::test::scalar("select x from sessao").toInt(), 42);

    // Releasing drops the handle; the host's connection stays open.
    library.setHandle(nullptr);
    EXPECT_FALSE(library.connected());
    EXPECT_TRUE(host.database().connected());
    // A connection opened anew would have lost the temporary table, so this select needs the
    // host's original connection to be still there.
    host.exec("select x from sessao");
}

TEST(DatabaseConnect, ParameterListIsRefusedWhileAHandleIsHeld) {
    TempDatabase host("HostDb");
    host.database().open();
    Database library;
    library.setDatabaseName("Data_Base");
    library.setHandle(host.database().handle());
    // The refusal covers both ways of holding a handle: the library has adopted one, the host
    // below owns the one it opened.
    EXPECT_EQ(errorOf([&] { library.setParams({"LANGUAGE=1"}); }),
              "Cannot perform this operation on an open database");
    EXPECT_EQ(errorOf([&] { host.database().setParams({"X=1"}); }),
              "Cannot perform this operation on an open database");
    // Releasing comes first; the same call that was refused above is then accepted and its value
    // can be looked up.
    library.setHandle(nullptr);
    library.setParams({"LANGUAGE=1"});
    EXPECT_EQ(library.paramValue("LANGUAGE"), "1");
}

TEST(DatabaseConnect, HandleOfAnotherSessionIsRefused) {
    // Declared before the database that is given it, so that it is destroyed after that database.
    Session other("Other");
    TempDatabase foreign("Foreign", "VESKA", other);
    foreign.database().open();
    Database library;
    library.setDatabaseName("Data_Base");
    // The refusal leaves the component as it was: no handle is half adopted, which the connected()
    // check below confirms.
    EXPECT_EQ(errorOf([&] { library.setHandle(foreign.database().handle()); }),
              "Database handle owned by a different session");
    EXPECT_FALSE(library.connected());
}

// The owner closes the connection another component rode on: that component
// knows, closes its queries and refuses to run (never on the freed connection,
// never by connecting alone as another login) until it is handed one again.
TEST(DatabaseConnect, AHandleClosedByItsOwnerIsLostToWhoAdoptedIt) {
    TempDatabase host("HostDb");
    host.database().open();
    // The raw pointer is kept beyond the close. From then on the test only passes it to isAlive()
    // and setHandle() and does not dereference it.
    DbHandle* word = host.database().handle();
    Database library;
    library.setDatabaseName("Data_Base");
    // With a server of its own in the parameters, the library would have what it needs to connect
    // alone. That makes the failing open() further down a refusal and not a mere lack of settings.
    library.setParams({"SERVER NAME=" + host.path()});
    library.setHandle(word);
    Query q;
    q.setSql("select 1 um from dual");
    q.open();
    // The close has to travel from the host through the library to q, which names no database
    // itself and runs on 'Data_Base'.
    host.database().close();
    EXPECT_FALSE(q.active());
    EXPECT_TRUE(library.handleLost());
    EXPECT_FALSE(DbHandle::isAlive(word));
    // The statement changes from 1 to 2 so that the value read at the end can only come from a run
    // after the new handle was adopted.
    q.setSql("select 2 dois from dual");
    EXPECT_EQ(errorOf([&] { q.open(); }),
              "The database connection that 'Data_Base' adopted has been closed by its owner; "
              "hand it an open one again");
    EXPECT_FALSE(library.connected()) << "it did not connect by itself";
    EXPECT_EQ(errorOf([&] { library.setHandle(word); }),
              "Database handle is not open: the connection it named has been closed");

    host.database().open();
    // The handle is asked for again after reopening, since the old pointer stays refused even
    // though the host is open. Adopting the new one clears handleLost(), and q opens with the text
    // it was given while the connection was lost.
    library.setHandle(host.database().handle());
    EXPECT_FALSE(library.handleLost());
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 2);
}

// OPEN MODE=READ ONLY: the file and its journals are never written, while a
// connection's temporary tables (the selection keys live there) still work.
TEST(DatabaseConnect, ReadOnlyModeWritesNothingOfTheFile) {
    TempDatabase setup;
    setup.exec("create table t(x)");
    // The table is created and the writing connection closed before the read-only one opens, so
    // the insert below fails because of the mode and not because the table is missing or locked.
    setup.database().close();
    Database db;
    db.setDatabaseName("Data_Base");
    db.setParams({"SERVER NAME=" + setup.path(), "OPEN MODE=read only"});
    db.open();
    // The statements go straight to Qt on the raw connection, so lastError() holds the engine's
    // own message. Being declared after db, the query is also destroyed before it.
    QSqlQuery q(db.handle()->connection());
    EXPECT_FALSE(q.exec("insert into t values (1)"));
    EXPECT_TRUE(q.lastError().text().contains("readonly")) << q.lastError().text().toStdString();
    EXPECT_TRUE(q.exec("create temp table k(x)")) << q.lastError().text().toStdString();
    EXPECT_TRUE(q.exec("insert into k values (1)")) << q.lastError().text().toStdString();
}

TEST(DatabaseConnect, ClosingClosesEveryOpenQueryFirst) {
    TempDatabase db;
    // Two queries are opened at once, so a close that stopped after the first one would be
    // noticed.
    Query a, b;
    a.setSql("select 1 from dual");
    b.setSql("select 2 from dual");
    a.open();
    b.open();
    db.database().close();
    EXPECT_FALSE(a.active());
    EXPECT_FALSE(b.active());
    // The next query connects again by itself.
    EXPECT_EQ(veska::test::scalar("select 3 from dual").toInt(), 3);
}

TEST(DatabaseConnect, BadFilesGiveAClearError) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("nao-existe.db");
    const QString garbage = dir.filePath("lixo.db");
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists and is a regular one, so it gets past the checks on the path; the error has
    // to come from the engine when it finds no valid header.
    f.write(QByteArray(4096, 'x'));
    f.close();
    // Told by what it is, without a read that would wait for a writer.
    const QString fifo = dir.filePath("fila.db");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        QString server;
        QString expected;
    };
    const Case cases[] = {
        {missing, "Database file not found: " + missing},
        {garbage, "file is not a database"},
        {dir.path(), "Database file is a folder: " + dir.path()},
        {fifo, "Database file is a FIFO (pipe): " + fifo},
        {"/dev/null", "Database file is a device: /dev/null"},
        {"", "SERVER NAME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server.toStdString());
        Database db;
        db.setDatabaseName("Data_Base");
        db.setParams({"SERVER NAME=" + c.server});
        const QString message = errorOf([&] { db.open(); });
        // Only a fragment is compared, because the engine's reason may come with other text around
        // it.
        EXPECT_TRUE(message.contains(c.expected)) << message.toStdString();
        EXPECT_FALSE(db.connected());
    }
    EXPECT_FALSE(QFile::exists(missing)); // nothing created on the way
}

// A server that refuses the connection: the engine's reason reaches the
// caller, the password never does.
TEST(DatabaseConnect, ServerErrorsNameTheProblemAndNeverThePassword) {
    const std::optional<veska::test::PgCluster> cluster = veska::test::pgCluster();
    // GTEST_SKIP returns from the test, so the optional is dereferenced below only when it holds a
    // cluster.
    if (!cluster)
        GTEST_SKIP() << "no PostgreSQL cluster: run through CTest";
    struct Case {
        const char* name;
        QString server;
        QString expected;
    };
    // The first case pairs an existing login with an unknown database, the second an unknown login
    // with an existing database, so each message can be tied to one cause.
    const Case cases[] = {
        {"unknown database", cluster->url("veska", "nao_existe"),
         "database \"nao_existe\" does not exist"},
        {"unknown login", cluster->url("ninguem", "postgres"), "\"ninguem\" does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Database db;
        db.setDatabaseName("Data_Base");
        db.setParams({"SERVER NAME=" + c.server, "PASSWORD=s3gr3d0-n40-m0str4r"});
        const QString message = errorOf([&] { db.open(); });
        EXPECT_TRUE(message.contains(c.expected)) << message.toStdString();
        // Only the first part of the password is searched for, so a message that cut it short
        // would still fail here.
        EXPECT_FALSE(message.contains("s3gr3d0")) << message.toStdString();
        EXPECT_FALSE(db.connected());
    }
}

TEST(DatabaseConnect, AfterConnectErrorReachesTheCallerAndTheConnectionStays) {
    TempDatabase db;
    db.database().afterConnect = [](Database&) {
        throw DatabaseError("ORA-01979: senha ausente ou inválida");
    };
    Query q;
    q.setSql("select 1 from dual");
    // q.open() makes the database connect first, which runs the callback; its exception passes
    // through the query to the caller with the text unchanged.
    EXPECT_EQ(errorOf([&] { q.open(); }), "ORA-01979: senha ausente ou inválida");
    EXPECT_TRUE(db.database().connected());
    // The callback would still throw if it ran. The second open() succeeds because the connection
    // already exists, so afterConnect is not called again.
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 1);
}

} // namespace
