// veska-host's batch mode when the world around it fails: a signal in the
// middle of a run, a database another process keeps locked, journals beside
// the ERP file, a server stopped mid-run or never answering; and the command
// line's paths that are no file, --help and --version without a display.
#include "tests/cashflow/batchfixture.h"

using namespace veska::test;
using namespace veska::test::batch;

namespace {

// Outputs appear together: a run stopped by a signal while it writes leaves
// every earlier output as it was and nothing beside it.
TEST_P(BatchTest, ASignalLeavesTheOldOutputsAndNoStrayFile) {
    if (!sqlite())
        GTEST_SKIP() << "the engine does not matter here";
    writeFile(out("r.pdf"), "antigo pdf");
    writeFile(out("r.csv"), "antigo csv");
    const auto old = snapshot(out());
    int caught = 0;
    for (int attempt = 0; attempt < 40 && caught < 3; ++attempt) {
        QProcess p;
        p.start(kHost,
                QStringList{"--db", erp.serverName()} + march2024() +
                    QStringList{"--report", "analytic", "--local-company", "0", "--csv",
                                out("r.csv"), "--xlsx", out("r.xlsx"), "--pdf", out("r.pdf")});
        ASSERT_TRUE(p.waitForStarted());
        // Stopped as soon as its private folder appears, then told to end.
        bool staged = false;
        QElapsedTimer waited;
        waited.start();
        while (!staged && !p.waitForFinished(0) && waited.elapsed() < 60000) {
            staged = !QDir(out()).entryList({".veska-host-*"}, QDir::Dirs | QDir::Hidden).isEmpty();
            if (!staged)
                usleep(200);
        }
        if (staged) {
            ::kill(static_cast<pid_t>(p.processId()), SIGSTOP);
            ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
            ::kill(static_cast<pid_t>(p.processId()), SIGCONT);
        }
        p.waitForFinished(60000);
        const auto now = snapshot(out());
        if (p.exitStatus() == QProcess::CrashExit) {
            ++caught;
            EXPECT_EQ(now, old) << "a target changed or a stray file was left";
        } else {
            // Not caught in time: then all three are new and nothing else is there.
            ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
            EXPECT_EQ(now.keys(), (QStringList{"r.csv", "r.pdf", "r.xlsx"}));
            QFile::remove(out("r.xlsx"));
            writeFile(out("r.pdf"), "antigo pdf");
            writeFile(out("r.csv"), "antigo csv");
        }
    }
    EXPECT_GT(caught, 0) << "no run was caught while it wrote";
}

// A run that meets a database another process keeps locked waits (SQLite's
// busy timeout), then says so in the user's words; nothing is written.
TEST_P(BatchTest, ALockedDatabaseIsReportedAfterWaiting) {
    if (!sqlite())
        GTEST_SKIP() << "a server has no lock on the whole database";
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(erp.path().toUtf8().constData(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr,
                           nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(holder);
    const HostRun r =
        run(march2024() + QStringList{"--report", "synthetic", "--pdf", out("travado.pdf")});
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(r.exitCode, 1);
    // The user's words, then the engine's own as the technical detail.
    EXPECT_EQ(r.err.count('\n'), 2) << r.err.toStdString();
    EXPECT_TRUE(r.err.section('\n', 0, 0).contains("em uso por outro processo"))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.section('\n', 1, 1).contains("database is locked")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(out("travado.pdf")));
}

// A report only reads: a journal left beside the ERP file (a write-ahead log
// not yet checkpointed, a rollback journal of an interrupted write) is never
// rolled into it. A run that cannot read without writing says so.
TEST_P(BatchTest, JournalsBesideTheFileAreLeftAsTheyWere) {
    if (!sqlite())
        GTEST_SKIP() << "a server keeps its own files";
    const auto sha1 = [](const QString& path) {
        return QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha1).toHex();
    };
    // A copy taken while a writer's log still held a change: the log is stale.
    QTemporaryDir copies;
    const QString wal = copies.filePath("wal.db");
    {
        sqlite3* writer = nullptr;
        ASSERT_EQ(sqlite3_open(erp.path().toUtf8().constData(), &writer), SQLITE_OK);
        sqlite3_exec(writer,
                     "PRAGMA wal_autocheckpoint = 0; update \"veska_fin.conta_corrente\" set "
                     "saldo_abertura = saldo_abertura + 1",
                     nullptr, nullptr, nullptr);
        ASSERT_TRUE(QFile::copy(erp.path(), wal));
        ASSERT_TRUE(QFile::copy(erp.path() + "-wal", wal + "-wal"));
        sqlite3_close(writer);
    }
    ASSERT_GT(QFileInfo(wal + "-wal").size(), 0);
    // A copy taken in the middle of a write in rollback-journal mode.
    const QString hot = copies.filePath("hot.db");
    {
        const QString base = copies.filePath("base.db");
        ASSERT_TRUE(QFile::copy(wal, base));
        sqlite3* writer = nullptr;
        ASSERT_EQ(sqlite3_open(base.toUtf8().constData(), &writer), SQLITE_OK);
        // Pages enough that the change spills into the file before it commits.
        ASSERT_EQ(sqlite3_exec(writer,
                               "PRAGMA journal_mode = DELETE; create table enchimento(x); with "
                               "recursive n(i) as (select 1 union all select i + 1 from n where "
                               "i < 500) insert into enchimento select randomblob(2000) from n; "
                               "PRAGMA cache_size = 1; BEGIN; update enchimento set x = "
                               "randomblob(2000)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(writer);
        ASSERT_TRUE(QFile::copy(base, hot));
        ASSERT_TRUE(QFile::copy(base + "-journal", hot + "-journal"));
        sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(writer);
    }
    struct Case {
        const char* name;
        QString database;
        QString journal;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"a stale write-ahead log", wal, wal + "-wal", 0, ""},
        {"a rollback journal only a writer can roll back", hot, hot + "-journal", 1,
         "cannot be opened read-only, as the report opens it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray database = sha1(c.database), journal = sha1(c.journal);
        const HostRun r = runHost(QStringList{"--db", c.database, "--language", "3"} + march2024() +
                                  QStringList{"--report", "synthetic", "--csv", out("j.csv")});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), c.exitCode) << r.err.toStdString();
        EXPECT_EQ(sha1(c.database), database) << "the database file changed";
        EXPECT_TRUE(QFile::exists(c.journal));
        EXPECT_EQ(sha1(c.journal), journal) << "the journal changed";
    }
}

// A server process stopped in the middle of a run (SIGSTOP) keeps the run's
// statement waiting for ever; the run bound (RunTimeout) ends it with one
// line and the outputs as they were. The server process is held at a lock
// the test takes, so that it is surely stopped mid-run.
TEST_P(BatchTest, AServerStoppedMidRunEndsAtTheRunBound) {
    if (sqlite())
        GTEST_SKIP() << "SQLite has no server";
    writeFile(out("p.csv"), "antigo csv");
    const auto old = snapshot(out());
    const veska::test::PgTestDatabase& pg = *erp.erp().pg();
    QSqlDatabase holder = pg.openAsAdmin("stopped-holder");
    QSqlDatabase watcher = pg.openAsAdmin("stopped-watcher");
    const auto removeConnections = qScopeGuard([&] {
        holder.close();
        watcher.close();
        holder = watcher = QSqlDatabase();
        QSqlDatabase::removeDatabase("stopped-holder");
        QSqlDatabase::removeDatabase("stopped-watcher");
    });
    QSqlQuery lock(holder);
    ASSERT_TRUE(lock.exec("begin"));
    ASSERT_TRUE(lock.exec("lock table veska_fis.empresa in access exclusive mode"));

    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VESKA_RUN_TIMEOUT", "5");
    host.setProcessEnvironment(env);
    QElapsedTimer took;
    took.start();
    host.start(kHost, QStringList{"--db", erp.serverName(), "--language", "3"} + march2024() +
                          QStringList{"--report", "synthetic", "--csv", out("p.csv")});
    ASSERT_TRUE(host.waitForStarted());
    // The run's server process, waiting for the lock, seen from another connection.
    qint64 backend = 0;
    QSqlQuery find(watcher);
    for (int i = 0; i < 800 && backend == 0; ++i) {
        ASSERT_TRUE(find.exec("select pid from pg_stat_activity where datname = "
                              "current_database() and wait_event_type = 'Lock'"));
        if (find.next())
            backend = find.value(0).toLongLong();
        else
            usleep(25000);
    }
    ASSERT_NE(backend, 0) << "the run never reached the lock";
    ASSERT_EQ(::kill(static_cast<pid_t>(backend), SIGSTOP), 0);
    const auto resume = qScopeGuard([&] { ::kill(static_cast<pid_t>(backend), SIGCONT); });
    ASSERT_TRUE(lock.exec("rollback")); // the lock is the stopped process's now

    ASSERT_TRUE(host.waitForFinished(60000)) << "the run did not end at its bound";
    const QString err = QString::fromUtf8(host.readAllStandardError());
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 1);
    EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
    EXPECT_TRUE(err.startsWith("veska-host: the report did not finish within 5 s (RunTimeout)"))
        << err.toStdString();
    EXPECT_LT(took.elapsed(), 30000);
    EXPECT_EQ(snapshot(out()), old) << "an output changed or a stray file was left";
}

// --db naming something that is not a database file says what it is, and a
// settings file that is not a regular file is refused without a read (a
// FIFO would block it for ever).
TEST(HostCommandLine, PathsThatAreNoFileSayWhatTheyAre) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fila");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QStringList report{"--report", "synthetic", "--language",
                             "3",        "--csv",     dir.filePath("x.csv")};
    struct Case {
        const char* name;
        QStringList args;
        QList<std::pair<QString, QString>> environment;
        QString message;
    };
    const Case cases[] = {
        {"a folder as --db",
         QStringList{"--db", dir.path()} + report,
         {},
         "--db: '" + dir.path() + "' is a folder, not a database file"},
        {"a FIFO as --db",
         QStringList{"--db", fifo} + report,
         {},
         "--db: '" + fifo + "' is a FIFO (pipe), not a database file"},
        {"/dev/null as --db",
         QStringList{"--db", "/dev/null"} + report,
         {},
         "--db: '/dev/null' is a device, not a database file"},
        {"a FIFO as the settings file",
         QStringList{"--db", fifo} + report,
         {{"VESKA_SETTINGS", fifo}},
         "não é um arquivo comum (é um FIFO)"},
        {"a folder as the settings file",
         QStringList{"--db", fifo} + report,
         {{"VESKA_SETTINGS", dir.path()}},
         "não é um arquivo comum (é uma pasta)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer took;
        took.start();
        const HostRun r = runHost(c.args, c.environment);
        EXPECT_LT(took.elapsed(), 30000);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_FALSE(r.crashed);
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("x.csv")));
    }
}

// A "server" that accepts the connection and never says a word: the run
// gives up after the connection's bound (ConnectTimeout) with one line.
TEST(HostOnPostgres, AServerThatNeverAnswersIsGivenUpOnInTime) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    const auto closeListener = qScopeGuard([&] { ::close(listener); });
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 8), 0); // the kernel accepts; nobody answers
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const QString url =
        QStringLiteral("postgresql://veska@127.0.0.1:%1/erp").arg(ntohs(address.sin_port));

    QTemporaryDir dir;
    QElapsedTimer took;
    took.start();
    const HostRun r = runHost(
        {"--db", url, "--report", "synthetic", "--language", "3", "--csv", dir.filePath("x.csv")},
        {{"VESKA_CONNECT_TIMEOUT", "2"}});
    EXPECT_LT(took.elapsed(), 20000);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith(
        "veska-host: the database server did not answer the connection within 2 s"))
        << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("x.csv")));
}

// Help, version and a window without a display.
TEST(HostCommandLine, HelpAndVersionNeedNoDisplay) {
    const QList<std::pair<QString, QString>> noDisplay{
        {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}};
    const HostRun help = runHost({"--help"}, noDisplay);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_FALSE(help.crashed);
    EXPECT_TRUE(help.out.contains("--report")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("--xlsx"));
    for (const char* option : {"--minimum-balance", "--periodicity", "--workbook", "status 3"})
        EXPECT_TRUE(help.out.contains(option)) << option;
    const HostRun version = runHost({"--version"}, noDisplay);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith("veska-host ")) << version.out.toStdString();
    const HostRun window = runHost({}, noDisplay);
    EXPECT_EQ(window.exitCode, 1);
    EXPECT_FALSE(window.crashed);
    EXPECT_EQ(window.err.count('\n'), 1) << window.err.toStdString();
    EXPECT_TRUE(window.err.contains("--report")) << window.err.toStdString();
}

} // namespace
