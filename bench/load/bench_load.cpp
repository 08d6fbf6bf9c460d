// Many users at once: N processes each run the synthetic and the analytic
// batch report with their own login and company selection, over and over for
// a fixed time, on one SQLite file and on one PostgreSQL database. Every
// output must equal that user's solo run byte for byte, no run may fail, and
// afterwards no selection or session row may be left in the database.
//
//   bench_load                                # 60 s per engine, 8 on SQLite, 32 on PostgreSQL
//   bench_load --seconds 5 --sqlite 4 --postgres 8    # the bounded run CTest does
//   bench_load --sqlite 0 --postgres 8 --planning     # and the server's planning share
//
// Prints per engine the reports per minute and the p50/p95 latency of one
// report (a veska-host process from start to exit). Exits non-zero on any
// difference, failure or leftover row.
//
// --planning loads pg_stat_statements (with track_planning) into the
// throwaway cluster and prints, for the load after the solo runs, the
// server's CPU time (its processes' user and system time, those that ended
// included), the time its statements spent planning and executing, and the
// share of the server's CPU that planning took; and the statements that
// planned longest.
#include "erp/demo/demo.h"
#include "erp/demo/pgloader.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kCompanies = 6; // the demo's

// One simulated user. The first company is the one logged in to, and the whole list is the
// selection for the report.
struct User {
    QString login;
    QList<int> companies;
};

// Builds LOAD01, LOAD02 and so on, each with two neighbouring companies that wrap round after the
// last. User 1 gets 1 and 2, user 6 gets 6 and 1, and user 7 starts again with 1 and 2. Adjacent
// users therefore never have the same pair.
std::vector<User> users(int count) {
    std::vector<User> list;
    for (int k = 1; k <= count; ++k)
        list.push_back({QStringLiteral("LOAD%1").arg(k, 2, 10, QLatin1Char('0')),
                        {(k - 1) % kCompanies + 1, k % kCompanies + 1}});
    return list;
}

QString host() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/veska-host");
}

// The command line for one report. Solo and load runs both build it here, so they differ only in
// the CSV path, and their outputs can be compared.
QStringList reportArgs(const QString& database, const User& user, bool analytic,
                       const QString& csv) {
    QStringList codes;
    for (int c : user.companies)
        codes << QString::number(c);
    return {"--db",        database,
            "--user",      user.login,
            "--company",   QString::number(user.companies.first()),
            "--companies", codes.join(u','),
            "--report",    analytic ? "analytic" : "synthetic",
            "--csv",       csv};
}

// A file that cannot be opened reads as empty, so a load run that wrote nothing differs from a
// solo output that has content.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The tally for one engine. runConcurrently fills everything except leftovers, which main counts
// once the load is over, and report() turns it into a line and a verdict. The reports and
// latencies cover the load only, and include runs that failed.
struct Outcome {
    QString engine;
    int reports = 0, mismatches = 0, failures = 0;
    qint64 leftovers = 0;
    double seconds = 0;
    std::vector<qint64> latencies; // ms
    QString firstProblem;
};

// N slots, each a user, each running its two reports in turn until the time
// is up; every output compared with the user's solo run.
// loadStarts runs once the solo runs are done, just before the load.
Outcome runConcurrently(const QString& engine, const QString& database,
                        const std::vector<User>& people, int seconds, const QString& scratch,
                        const std::function<void()>& loadStarts = {}) {
    Outcome outcome;
    outcome.engine = engine;
    // Solo runs first: what each user's reports must be.
    std::map<std::pair<int, bool>, QByteArray> expected;
    for (size_t u = 0; u < people.size(); ++u)
        for (bool analytic : {false, true}) {
            // The user's index and the report kind, as 0 or 1, keep the names apart: solo-3-1.csv
            // is the analytic report of the fourth user.
            const QString csv =
                QStringLiteral("%1/solo-%2-%3.csv").arg(scratch).arg(u).arg(analytic);
            QProcess p;
            p.start(host(), reportArgs(database, people[u], analytic, csv));
            p.waitForFinished(120000);
            // Without a reference there is nothing to compare with, so the first failing solo run
            // ends the test for this engine. The outcome then has no reports and one failure,
            // which report() rejects.
            if (p.exitCode() != 0) {
                ++outcome.failures;
                outcome.firstProblem = QString::fromUtf8(p.readAllStandardError()).trimmed();
                return outcome;
            }
            expected[{int(u), analytic}] = readAll(csv);
        }

    if (loadStarts)
        loadStarts();
    // The processes are driven by signals in this one thread, so the handlers below change the
    // outcome and the counters without locks.
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    const qint64 deadline = qint64(seconds) * 1000;
    int running = 0;
    // Starts one report for slot u and returns at once. When the process ends, its handler calls
    // this again with the other report kind, which keeps exactly one process per slot going. The
    // locals are captured by reference, which works because loop.exec() holds this function open
    // until the last slot has stopped.
    std::function<void(int, bool, int)> start = [&](int u, bool analytic, int round) {
        // The deadline only prevents new starts; a report already running is finished and counted.
        // The last slot to notice it ends the loop.
        if (clock.elapsed() >= deadline) {
            if (--running == 0)
                loop.quit();
            return;
        }
        // Kind and round flip together, so a slot uses just two files. Slot 0 writes run-0-0-0,
        // then run-0-1-1, then run-0-0-0 again. Reuse is possible because the handler reads a file
        // before it starts the next run.
        const QString csv =
            QStringLiteral("%1/run-%2-%3-%4.csv").arg(scratch).arg(u).arg(analytic).arg(round % 2);
        // Both objects must outlive this call, so they live on the heap and the handler disposes
        // of them.
        auto* p = new QProcess;
        auto* began = new QElapsedTimer;
        began->start();
        // The arguments of this round are copied into the handler, since the call that started the
        // process has long returned when it runs.
        QObject::connect(p, &QProcess::finished, [&, p, began, u, analytic, round, csv](int code) {
            // Taken first, before the output is read and compared, so the latency covers the
            // process from start to exit and not the checking.
            outcome.latencies.push_back(began->elapsed());
            delete began;
            ++outcome.reports;
            // A failed run is not compared as well, so one report never counts as both a failure
            // and a difference. Only the first problem is kept as text.
            if (code != 0) {
                ++outcome.failures;
                if (outcome.firstProblem.isEmpty())
                    outcome.firstProblem = QString::fromUtf8(p->readAllStandardError()).trimmed();
            } else if (readAll(csv) != expected[{u, analytic}]) {
                ++outcome.mismatches;
                if (outcome.firstProblem.isEmpty())
                    outcome.firstProblem =
                        QStringLiteral("%1's %2 report differs from the solo run")
                            .arg(people[size_t(u)].login, analytic ? "analytic" : "synthetic");
            }
            // The process object is still emitting its signal here, so it is deleted later, from
            // the event loop.
            p->deleteLater();
            // This does not nest deeper with each round, because the next handler is called from
            // the event loop after this one has returned.
            start(u, !analytic, round + 1);
        });
        p->start(host(), reportArgs(database, people[size_t(u)], analytic, csv));
    };
    // Counts slots, not processes. Odd slots begin with the analytic report, so with two or more
    // users both kinds run side by side from the beginning.
    for (size_t u = 0; u < people.size(); ++u) {
        ++running;
        start(int(u), u % 2 == 1, 0);
    }
    loop.exec();
    // Measured after the last process has ended, so it can exceed the requested time. Reports that
    // finish past the deadline are thus matched by the seconds they took, and the rate stays
    // consistent.
    outcome.seconds = clock.elapsed() / 1000.0;
    return outcome;
}

// Runs a query that yields a single number, on a read-only connection. A result of -1 tells a
// failed query from a count of zero.
qint64 sqliteCount(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    qint64 n = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return n;
}

// Gives each user one row per company. The table name contains a dot, so it must stay inside
// double quotes to be read as one name.
void addUsersToSqlite(const QString& path, const std::vector<User>& people) {
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    for (const User& u : people)
        for (int c : u.companies) {
            const QByteArray sql = QStringLiteral("insert into \"veska.usuario_empresa\" values "
                                                  "('%1', %2)")
                                       .arg(u.login)
                                       .arg(c)
                                       .toUtf8();
            sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        }
    sqlite3_close(db);
}

// The CPU seconds a PostgreSQL server has used so far: the postmaster's own
// and its ended children's (which it has waited for), and its live children's.
double serverCpuSeconds(const QString& dataDir) {
    // The first line of postmaster.pid is the process number of the server's main process. If it
    // cannot be read, the result is -1.
    std::ifstream pidFile((dataDir + QStringLiteral("/postmaster.pid")).toStdString());
    long postmaster = 0;
    if (!(pidFile >> postmaster))
        return -1;
    // The times in /proc are in clock ticks: at 100 ticks a second, 250 ticks are 2.5 s.
    const double tick = double(sysconf(_SC_CLK_TCK));
    double seconds = 0;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const long pid = entry.toLong(&number);
        if (!number)
            continue;
        // A process can end between the listing and this read. Its text is then empty and the
        // search below skips it.
        std::ifstream statFile("/proc/" + entry.toStdString() + "/stat");
        std::string stat((std::istreambuf_iterator<char>(statFile)), {});
        // The name stands in parentheses and may itself contain blanks or parentheses, so the
        // fields are counted from the last closing one.
        const size_t name = stat.rfind(')');
        if (name == std::string::npos)
            continue;
        // After the name: state, ppid, ... utime (14th field), stime, cutime, cstime.
        std::istringstream fields(stat.substr(name + 2));
        // Element 0 is the 3rd field of the line, so field n is f[n - 3]: utime, the 14th, is
        // f[11]. Fifteen elements are needed to reach cutime and cstime in f[13] and f[14].
        std::vector<std::string> f{std::istream_iterator<std::string>(fields), {}};
        if (f.size() < 15)
            continue;
        const long parent = std::stol(f[1]);
        const double own = (std::stod(f[11]) + std::stod(f[12])) / tick;
        // The kernel adds a child's time to its parent's cutime and cstime once the parent has
        // waited for it. A server process that ends between two readings thus moves from the
        // second branch into the first, and its time is not lost from the total.
        if (pid == postmaster)
            seconds += own + (std::stod(f[13]) + std::stod(f[14])) / tick;
        else if (parent == postmaster)
            seconds += own;
    }
    return seconds;
}

// Takes a copy because it has to sort, while the caller's list stays in order of completion.
QString percentile(std::vector<qint64> ms, double p) {
    if (ms.empty())
        return QStringLiteral("-");
    std::sort(ms.begin(), ms.end());
    // The index is the share times the count, rounded down. Of 10 values, p50 takes index 5, the
    // sixth smallest, and p95 takes index 9, the largest. The limit keeps a share of 1 inside the
    // list.
    return QString::number(ms[std::min(ms.size() - 1, size_t(p * double(ms.size())))]);
}

bool report(const Outcome& o) {
    std::printf("%-10s %5d reports in %5.1f s  %7.1f reports/min  p50 %5s ms  p95 %5s ms  "
                "differences %d  failures %d  rows left %lld\n",
                qPrintable(o.engine), o.reports, o.seconds,
                o.seconds > 0 ? o.reports * 60.0 / o.seconds : 0.0,
                qPrintable(percentile(o.latencies, 0.5)), qPrintable(percentile(o.latencies, 0.95)),
                o.mismatches, o.failures, static_cast<long long>(o.leftovers));
    if (!o.firstProblem.isEmpty())
        std::printf("           first problem: %s\n", qPrintable(o.firstProblem));
    // Requiring at least one report keeps a run that produced nothing from passing on its zero
    // counts.
    return o.mismatches == 0 && o.failures == 0 && o.leftovers == 0 && o.reports > 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Many users at once, on both engines."));
    parser.addHelpOption();
    const QCommandLineOption seconds("seconds", "Seconds of load per engine.", "S", "60");
    const QCommandLineOption onSqlite("sqlite", "Processes on SQLite (0: none).", "N", "8");
    const QCommandLineOption onPostgres("postgres", "Processes on PostgreSQL (0: none).", "N",
                                        "32");
    const QCommandLineOption planning(
        "planning", "On PostgreSQL, measure the share of the server's CPU spent planning.");
    parser.addOptions({seconds, onSqlite, onPostgres, planning});
    parser.process(app);
    const int duration = parser.value(seconds).toInt();
    // For either engine, a value that is not a number reads as 0 and so leaves that engine out.
    const int sqliteProcesses = parser.value(onSqlite).toInt();
    const int postgresProcesses = parser.value(onPostgres).toInt();

    QTemporaryDir scratch;
    const QString demo = scratch.filePath(QStringLiteral("demo.db"));
    erp::demo::generate(demo, erp::demo::Options{});
    // Both engines draw from the front of one list, so it is made for the larger of the two. With
    // 8 and 32 there are 32 users, and SQLite uses LOAD01 to LOAD08.
    const std::vector<User> people = users(std::max(sqliteProcesses, postgresProcesses));
    // Must come before both loads: the PostgreSQL database is filled from this file later and gets
    // its users that way.
    addUsersToSqlite(demo, people);
    bool ok = true;

    if (sqliteProcesses > 0) {
        Outcome o = runConcurrently(QStringLiteral("SQLite"), demo,
                                    {people.begin(), people.begin() + sqliteProcesses}, duration,
                                    scratch.path());
        // Counted only after all report processes have ended, when none of them can still be
        // holding a selection or session row.
        o.leftovers = sqliteCount(demo, "select count(*) from \"veska.clausula_in\"") +
                      sqliteCount(demo, "select count(*) from \"veska.veska_session\"");
        // report() stands first so that its line is printed even if an earlier check has failed.
        ok = report(o) && ok;
    }
    if (postgresProcesses > 0) {
        const QString script = QStringLiteral(VESKA_SOURCE_DIR "/scripts/pgcluster");
        // The same directory is passed to the script for start and for stop, and is where its
        // cluster.env is read from. It lies inside the scratch directory.
        const QString state = scratch.filePath(QStringLiteral("pg"));
        // The cluster's schema comes from the veska-demo-db built beside this bench.
        if (qEnvironmentVariableIsEmpty("VESKA_DEMO_DB"))
            qputenv("VESKA_DEMO_DB",
                    QFile::encodeName(QCoreApplication::applicationDirPath() + "/veska-demo-db"));
        // The settings go into the environment before the script runs, because its process
        // inherits them and PostgreSQL loads shared_preload_libraries only when the server starts.
        const bool measurePlanning = parser.isSet(planning);
        if (measurePlanning)
            qputenv("VESKA_PG_SETTINGS", "shared_preload_libraries = 'pg_stat_statements'\n"
                                         "pg_stat_statements.track_planning = on\n"
                                         "pg_stat_statements.max = 10000");
        if (QProcess::execute(script, {"start", state}) != 0) {
            std::fprintf(stderr, "bench_load: no PostgreSQL cluster\n");
            return 1;
        }
        // The port and the data directory are taken from the file in the state directory rather
        // than fixed here.
        QSettings env(state + QStringLiteral("/cluster.env"), QSettings::IniFormat);
        const QString port = env.value(QStringLiteral("VESKA_PG_PORT")).toString();
        // Runs one command as the administrator in the "load" database. The options leave out
        // headings, alignment and the user's psqlrc, so a single value comes back as bare text
        // that can be split or converted. Anything on the error stream is passed on to ours.
        const auto psql = [&](const QString& sql) {
            QProcess p;
            p.start(QStringLiteral("/usr/lib/postgresql/15/bin/psql"),
                    {"-X", "-q", "-t", "-A", "-h", "127.0.0.1", "-p", port, "-U", "postgres", "-d",
                     "load", "-c", sql});
            p.waitForFinished(60000);
            const QString error = QString::fromUtf8(p.readAllStandardError()).trimmed();
            if (!error.isEmpty())
                std::fprintf(stderr, "bench_load: %s\n", qPrintable(error));
            return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        };
        // Not done through the helper above, which connects to "load", a database that does not
        // exist until this command has run.
        QProcess::execute(QStringLiteral("/usr/lib/postgresql/15/bin/psql"),
                          {"-X", "-q", "-h", "127.0.0.1", "-p", port, "-U", "postgres", "-d",
                           "postgres", "-c", "create database load"});
        // Loading uses the administrator's login, whereas the reports connect as veska.
        const QString admin = QStringLiteral("postgresql://postgres@127.0.0.1:%1/load").arg(port);
        erp::demo::loadIntoPostgres(demo, admin);
        const QString dataDir = env.value(QStringLiteral("VESKA_PG_DATA")).toString();
        double cpuAtStart = 0;
        // Passed to runConcurrently, which calls it between the solo runs and the load, so the
        // solo runs' planning and CPU time stay out of the figures. The CPU is read last, which
        // leaves the cost of the reset before the starting point.
        const auto loadStarts = [&] {
            if (!measurePlanning)
                return;
            psql(QStringLiteral("create extension if not exists pg_stat_statements; "
                                "select pg_stat_statements_reset()"));
            cpuAtStart = serverCpuSeconds(dataDir);
        };
        Outcome o =
            runConcurrently(QStringLiteral("PostgreSQL"),
                            QStringLiteral("postgresql://veska@127.0.0.1:%1/load").arg(port),
                            {people.begin(), people.begin() + postgresProcesses}, duration,
                            scratch.path(), loadStarts);
        if (measurePlanning) {
            // Read before the statistics query below, so that this query's own CPU time is not
            // counted.
            const double cpu = serverCpuSeconds(dataDir) - cpuAtStart;
            // The statements of the ERP's database, the measuring ones left out.
            const QStringList times =
                psql(QStringLiteral(
                         "select round(sum(total_plan_time)::numeric / 1000, 2) || '|' || "
                         "round(sum(total_exec_time)::numeric / 1000, 2) || '|' || sum(plans) "
                         "|| '|' || sum(calls) from pg_stat_statements s join pg_database d on "
                         "d.oid = s.dbid where d.datname = 'load' and s.query not like "
                         "'%pg_stat_statements%'"))
                    .split(u'|');
            // The answer is one text of four parts, seconds planning, seconds executing, plans and
            // calls. Joining with || gives null if any part is null, so when no statement was
            // recorded the text is empty, splits into a single part, and the other branch reports
            // it.
            if (times.size() == 4 && cpu > 0) {
                // Planning is set against two totals. With 50 s of CPU, 10 s planning and 30 s
                // executing it is 20 % of the server's CPU and 25 % of the statements' time.
                const double plan = times[0].toDouble(), exec = times[1].toDouble();
                std::printf("PostgreSQL server CPU %.1f s; planning %.1f s (%.1f %% of the "
                            "server's CPU, %.1f %% of its statements' time), execution %.1f s; "
                            "%s plans, %s calls\n",
                            cpu, plan, 100 * plan / cpu, 100 * plan / (plan + exec), exec,
                            qPrintable(times[2]), qPrintable(times[3]));
                // The statements by their text (each user has entries of its own).
                std::printf(
                    "%s\n",
                    qPrintable(psql(QStringLiteral(
                        "select string_agg(format('  %5s %% of the planning, %6s plans, %5s ms "
                        "planning, %5s ms executing: %s', share, plans, plan, exec, query), "
                        "E'\\n' order by share desc) from (select round((100 * "
                        "sum(total_plan_time) / "
                        "nullif(sum(sum(total_plan_time)) over (), 0))::numeric, 1) share, "
                        "sum(plans) plans, "
                        "round((sum(total_plan_time) / nullif(sum(plans), 0))::numeric, 1) plan, "
                        "round((sum(total_exec_time) / nullif(sum(calls), 0))::numeric, 1) exec, "
                        "left(regexp_replace(regexp_replace(query, 'qpsqlpstmt_[0-9a-f]+', 'q'), "
                        "'\\s+', ' ', 'g'), 60) query from pg_stat_statements s join pg_database d "
                        "on d.oid = s.dbid where d.datname = 'load' group by 5 order by 1 desc "
                        "limit 8) s"))));
            } else {
                // Shows whatever the query returned, so that a partial answer can be seen.
                std::printf("PostgreSQL planning: not measured (%s)\n",
                            qPrintable(times.join(u'|')));
            }
        }
        // Adds both counts on the server into a single number. It has to run before the cluster is
        // stopped.
        o.leftovers =
            psql(QStringLiteral("select (select count(*) from veska.clausula_in_sessao) + "
                                "(select count(*) from veska.veska_session)"))
                .toLongLong();
        QProcess::execute(script, {"stop", state});
        ok = report(o) && ok;
    }
    // Zero only if every engine that was run passed; an engine set to 0 processes does not affect
    // it.
    return ok ? 0 : 1;
}
