// The report statements on the demo database at scale 100 (about 100,000 open
// titles), with every source and both forecasts on, on SQLite and on
// PostgreSQL in the same run (the engine:0 and engine:1 variants), and the
// routine calls each statement makes on each engine. BM_PreviewAnalytic
// times the analytic report in the preview once its statement's rows are
// there (first page on screen, all pages); BM_BatchAnalyticPdfXlsx runs
// veska-host writing its PDF and XLSX from the SQLite file and from the
// PostgreSQL database, with that process's peak memory (peak_mb, the highest
// of its runs) and its best time (best_ms).
//
//   build/bin/bench_cashflow_statements [--scales 100,200] [--data DIR]
//                                       [--no-counts] [--explain] [benchmark options]
//
// --scales   the demo scales to measure (default 100); figures of a larger
//            scale show whether the statements grow with the data and no faster.
// --data     where the demo files are kept (default: the working folder); each
//            scale's SQLite file, bench-demo-<scale>.db, is generated once and
//            reused; the same demo is loaded into PostgreSQL each run.
// --no-counts  leaves out the count of routine calls (one extra run of each
//            statement per engine; counted by the SQLite functions themselves
//            and, on PostgreSQL, by the server's function statistics).
// --explain  prints each statement's plan on each engine instead of measuring.
// --print    prints the statements' text (Oracle SQL) instead of measuring.
// --sql FILE measures the statement in FILE (Oracle SQL, the parameters of the
//            report statements) instead of the report's own: its best of three
//            runs and its routine calls on each engine, and on SQLite the
//            virtual-machine steps of the statement and of the routines'
//            statements (a count of the rows and searches each one makes).
// --reuse-pg keeps a PostgreSQL database veska_bench_<scale> that is already
//            there (on the server of VESKA_BENCH_PG) instead of loading the demo
//            again; its schema and routines are brought up to date.
// --dump DIR writes every row of each statement, under a few sets of
//            parameters, on each engine and scale into DIR instead of
//            measuring: two builds' dumps must be the same file for file.
//
// Each benchmark reports best_ms, the fastest of its iterations: on a machine
// shared with other work the best run is the one to compare.
//
// PostgreSQL: VESKA_BENCH_PG names a server to load into (a libpq address of a
// superuser, e.g. postgresql://postgres@127.0.0.1:5432/postgres; one database
// per scale is created there, veska_bench_<scale>); without it the benchmark
// starts a throwaway cluster with scripts/pgcluster and stops it at the end.
// VESKA_BENCH_PG=none leaves PostgreSQL out.
#include "bench/cashflow/statementbench.h"
#include "bench/usage.h"
#include "cashflow/documents.h"
#include "cashflow/layouts.h"
#include "cashflow/request.h"
#include "cashflow/statements.h"
#include "erp/demo/demo.h"
#include "erp/demo/pgloader.h"
#include "erp/routines/routines.h"
#include "platform/data/displayformat.h"
#include "platform/data/query.h"
#include "platform/report/devices.h"
#include "platform/report/querypipeline.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace statementbench {

Ask benchAsk() {
    Ask ask;
    ask.request.from = kToday;
    ask.request.to = kToday.addDays(30);
    ask.request.baseDate = kToday;
    ask.request.supplyForecast = true;
    ask.request.cattleForecast = true;
    return ask;
}

void bind(veska::data::Query& q, Ask ask) {
    using namespace veska::cashflow;
    if (q.findParam(QStringLiteral("codigo_empresa_local"))) {
        bindOpeningBalanceParameters(q, ask.request);
        return;
    }
    if (q.findParam(QStringLiteral("p_pagar")) || q.findParam(QStringLiteral("p_receber")))
        ask.request.layout = Layout::Analytic;
    // The documents of a day of the report, opened from its line: a weekday
    // in the middle of the period, with the balance the line carries in.
    if (q.findParam(QStringLiteral("dia_inicial"))) {
        ask.request.layout = Layout::Documents;
        ask.request.firstDay = ask.request.lastDay = kDocumentsDay;
        ask.request.balanceBefore = 0;
    }
    bindStatementParameters(q, statementParameters(ask.request, 0.0, ask.pendingTitles));
}

QString databaseName(int scale, int engine) {
    return QStringLiteral("Data_Base_%1_%2")
        .arg(engine == kPostgres ? QStringLiteral("Postgres") : QStringLiteral("Sqlite"))
        .arg(scale);
}

QString countingDatabaseName(int scale) {
    return databaseName(scale, kPostgres) + QStringLiteral("_Contagem");
}

const Statement kStatements[4] = {
    {"Relatorio", &veska::cashflow::relatorioSql},
    {"RelatorioAnalitico", &veska::cashflow::relatorioAnaliticoSql},
    {"SaldoInicial", &veska::cashflow::saldoInicialSql},
    {"Documentos", &veska::cashflow::documentosSql},
};

int openStatement(const QString& database, const QStringList& sql) {
    veska::data::Query q;
    q.setDatabaseName(database);
    q.setSql(sql);
    bind(q);
    q.open();
    return q.recordCount();
}

} // namespace statementbench

namespace {

constexpr const char* kUsage =
    "usage: bench_cashflow_statements [--scales 100,200] [--data DIR] [--no-counts]\n"
    "                                 [--explain | --print | --sql FILE | --dump DIR]\n"
    "                                 [--reuse-pg] [benchmark options]\n"
    "The report statements on the demo database (scale 100: about 100,000 open\n"
    "titles) on SQLite and PostgreSQL in one run, with the routine calls each makes.\n"
    "Also the analytic report in the preview (first page, all pages) and in batch\n"
    "mode (PDF and XLSX, with the peak memory of veska-host).\n"
    "  --scales     demo scales to measure (default 100)\n"
    "  --data       where the demo files bench-demo-<scale>.db are kept (default: here)\n"
    "  --no-counts  leave out the count of routine calls\n"
    "  --explain    print each statement's plan on each engine instead of measuring\n"
    "  --print      print the statements' text (Oracle SQL)\n"
    "  --sql FILE   measure the statement in FILE instead of the report's own\n"
    "  --dump DIR   write every row of each statement under a few parameter sets\n"
    "  --reuse-pg   keep a PostgreSQL database veska_bench_<scale> already loaded\n"
    "PostgreSQL: VESKA_BENCH_PG names a server (libpq address of a superuser);\n"
    "without it a throwaway cluster is started; VESKA_BENCH_PG=none leaves it out.\n"
    "On a machine whose speed drifts, --benchmark_repetitions=4\n"
    "--benchmark_enable_random_interleaving=true runs the scales and engines in turns;\n"
    "the summary gives the best run of all repetitions.\n";

using namespace statementbench;

// A new connection for a timed run, opened before the clock starts: what a
// connection keeps between statements (the ERP routines' caches on SQLite,
// the server's plans and caches of a session) must not flatter the figures.
void reconnect(const QString& database) {
    auto* db = veska::data::Session::defaultSession().findDatabase(database);
    db->close();
    db->open();
}

// --- Figures gathered for the summary -----------------------------------------

struct Figures {
    double bestMs = 0;
    int rows = 0;
    std::map<QString, long long> calls; // empty when not counted
    bool counted = false;
};
// (statement, scale, engine) -> figures
std::map<std::tuple<QString, int, int>, Figures>& figures() {
    static std::map<std::tuple<QString, int, int>, Figures> f;
    return f;
}

long long totalCalls(const std::map<QString, long long>& calls) {
    long long n = 0;
    for (const auto& [name, count] : calls)
        n += count;
    return n;
}

// --- Counting routine calls -------------------------------------------------------

std::map<QString, long long> countSqlite(const QString& database, const QStringList& sql) {
    auto* db = veska::data::Session::defaultSession().findDatabase(database);
    db->open();
    sqlite3* native = db->handle()->sqliteHandle();
    erp::countSqliteRoutineCalls(native, true);
    openStatement(database, sql);
    auto calls = erp::sqliteRoutineCalls(native);
    erp::countSqliteRoutineCalls(native, false);
    return calls;
}

// The virtual-machine steps SQLite took for the statement, in the statement
// itself and in the statements the ERP routines ran for it: each row a
// statement reads, each index or table it searches, is a few steps, so the
// figure counts the look-ups two forms of a statement make. Taken as each
// statement finishes a run.
std::pair<long long, long long> sqliteVmSteps(const QString& database, const QStringList& sql) {
    reconnect(database);
    auto* db = veska::data::Session::defaultSession().findDatabase(database);
    sqlite3* native = db->handle()->sqliteHandle();
    std::map<std::string, long long> steps; // by statement text
    const auto finished = [](unsigned, void* context, void* statement, void*) -> int {
        auto* s = static_cast<sqlite3_stmt*>(statement);
        (*static_cast<std::map<std::string, long long>*>(context))[sqlite3_sql(s)] +=
            sqlite3_stmt_status(s, SQLITE_STMTSTATUS_VM_STEP, 1);
        return 0;
    };
    sqlite3_trace_v2(native, SQLITE_TRACE_PROFILE, finished, &steps);
    const auto untrace = qScopeGuard([&] { sqlite3_trace_v2(native, 0, nullptr, nullptr); });
    openStatement(database, sql);
    // The report's statement is the longest text; the routines' are a few lines.
    const auto own = std::max_element(steps.begin(), steps.end(), [](const auto& a, const auto& b) {
        return a.first.size() < b.first.size();
    });
    long long all = 0;
    for (const auto& [text, n] : steps)
        all += n;
    return own == steps.end() ? std::pair{0LL, 0LL} : std::pair{own->second, all - own->second};
}

// The calls of the statement's own transaction, before the server's statistics
// are flushed (pg_stat_xact_user_functions); the transaction is rolled back.
std::map<QString, long long> countPostgres(int scale, const QStringList& sql) {
    const QString name = countingDatabaseName(scale);
    auto* db = veska::data::Session::defaultSession().findDatabase(name);
    std::map<QString, long long> calls;
    QSqlDatabase c = db->handle()->connection();
    if (!c.transaction())
        throw std::runtime_error("bench: no transaction for counting");
    const auto rollback = qScopeGuard([&] { c.rollback(); });
    openStatement(name, sql);
    QSqlQuery q(c);
    if (!q.exec(QStringLiteral("select schemaname || '.' || funcname, calls "
                               "from pg_stat_xact_user_functions")))
        throw std::runtime_error(q.lastError().text().toStdString());
    while (q.next())
        calls[q.value(0).toString()] += q.value(1).toLongLong();
    return calls;
}

// --- Benchmarks -----------------------------------------------------------------

void runStatement(benchmark::State& state, const Statement& statement) {
    const int scale = static_cast<int>(state.range(0));
    const int engine = static_cast<int>(state.range(1));
    const QString database = databaseName(scale, engine);
    const QStringList sql = statement.sql();
    Figures& f = figures()[{QString::fromLatin1(statement.name), scale, engine}];
    double best = 0;
    for (auto _ : state) {
        state.PauseTiming();
        reconnect(database);
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        f.rows = openStatement(database, sql);
        const double ms = timer.nsecsElapsed() / 1e6;
        best = best == 0 ? ms : std::min(best, ms);
    }
    // With --benchmark_repetitions the best of every repetition.
    f.bestMs = f.bestMs > 0 ? std::min(f.bestMs, best) : best;
    state.counters["rows"] = f.rows;
    state.counters["best_ms"] = best;
    if (f.counted)
        state.counters["calls"] = static_cast<double>(totalCalls(f.calls));
}

// The whole report to PDF: statement, layout and engine, two passes.

void render(benchmark::State& state, bool analytic) {
    const QString database =
        databaseName(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int pages = 0;
    for (auto _ : state) {
        veska::data::Query q;
        q.setDatabaseName(database);
        q.setSql(analytic ? veska::cashflow::relatorioAnaliticoSql()
                          : veska::cashflow::relatorioSql());
        for (const auto& [name, type] : analytic ? veska::cashflow::relatorioAnaliticoFieldTypes()
                                                 : veska::cashflow::relatorioFieldTypes())
            q.setFieldType(name, type);
        bind(q);
        veska::report::QueryPipeline pipeline(q);
        const veska::cashflow::StatementParameters parameters =
            veska::cashflow::statementParameters(benchAsk().request, 0.0, 0);
        const veska::cashflow::SyntheticPage page;
        auto report = analytic ? veska::cashflow::buildAnalyticLayout(pipeline, parameters)
                               : veska::cashflow::buildSyntheticLayout(pipeline, parameters, page);
        veska::report::PdfFileDevice pdf(QDir::temp().filePath(QStringLiteral("bench-fluxo.pdf")));
        report->print(pdf);
        pages = report->pageCount();
    }
    state.counters["pages"] = pages;
}

// --- Explaining -------------------------------------------------------------------

// SQLite's plan comes back as rows. PostgreSQL does not prepare EXPLAIN: the
// statement runs on the counting connection with auto_explain, which writes
// the plan with its timings into the server's log.
// --- Options, data and engines ----------------------------------------------------

struct Options {
    QList<int> scales{100};
    QString dataDir = QDir::currentPath();
    bool counts = true;
    bool explain = false;
    QString dumpDir; // empty: no dump
    bool reusePg = false;
    bool print = false;
    QString sqlFile; // empty: the report's statements
};

// Takes the benchmark's own options out of argv, leaving Google Benchmark's.
Options parseOptions(int& argc, char** argv) {
    Options o;
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const auto value = [&](const QString& option) -> QString {
            if (arg.startsWith(option + u'='))
                return arg.mid(option.size() + 1);
            if (i + 1 >= argc) {
                std::fprintf(stderr, "bench: %s needs a value\n", qPrintable(option));
                std::exit(2);
            }
            return QString::fromLocal8Bit(argv[++i]);
        };
        if (arg == QLatin1String("--scales") || arg.startsWith(QLatin1String("--scales="))) {
            o.scales.clear();
            for (const QString& s : value(QStringLiteral("--scales")).split(u',')) {
                bool ok = false;
                const int n = s.toInt(&ok);
                if (!ok || n < 1 || n > 10000) {
                    std::fprintf(stderr, "bench: --scales takes numbers from 1 to 10000\n");
                    std::exit(2);
                }
                o.scales << n;
            }
        } else if (arg == QLatin1String("--data") || arg.startsWith(QLatin1String("--data="))) {
            o.dataDir = value(QStringLiteral("--data"));
        } else if (arg == QLatin1String("--no-counts")) {
            o.counts = false;
        } else if (arg == QLatin1String("--dump") || arg.startsWith(QLatin1String("--dump="))) {
            o.dumpDir = value(QStringLiteral("--dump"));
        } else if (arg == QLatin1String("--print")) {
            o.print = true;
        } else if (arg == QLatin1String("--sql") || arg.startsWith(QLatin1String("--sql="))) {
            o.sqlFile = value(QStringLiteral("--sql"));
        } else if (arg == QLatin1String("--reuse-pg")) {
            o.reusePg = true;
        } else if (arg == QLatin1String("--explain")) {
            o.explain = true;
        } else {
            argv[out++] = argv[i];
        }
    }
    argc = out;
    return o;
}

QString demoFile(const Options& o, int scale) {
    const QString path = QDir(o.dataDir).filePath(QStringLiteral("bench-demo-%1.db").arg(scale));
    if (!QFileInfo::exists(path)) {
        QElapsedTimer timer;
        timer.start();
        erp::demo::Options options;
        options.scale = scale;
        options.referenceDate = kToday;
        erp::demo::generate(path, options);
        std::fprintf(stderr, "bench: %s generated, %.1f s\n", qPrintable(path),
                     timer.elapsed() / 1000.0);
    } else {
        // A file made by an older build gets this build's indexes.
        erp::demo::upgradeIndexes(path);
    }
    return path;
}

void printSummary(const Options& o, bool withPostgres) {
    std::printf("\nBest times (ms) and routine calls per statement\n");
    std::printf("%-20s %6s %12s %12s %12s %12s\n", "statement", "scale", "SQLite ms",
                "PostgreSQL ms", "SQLite calls", "PG calls");
    for (const Statement& s : kStatements)
        for (int scale : o.scales) {
            const auto get = [&](int engine) -> const Figures* {
                const auto found = figures().find({QString::fromLatin1(s.name), scale, engine});
                return found == figures().end() ? nullptr : &found->second;
            };
            const Figures* lite = get(kSqlite);
            const Figures* pg = withPostgres ? get(kPostgres) : nullptr;
            const auto ms = [](const Figures* f) {
                return f && f->bestMs > 0 ? QString::number(f->bestMs, 'f', 1)
                                          : QStringLiteral("-");
            };
            const auto calls = [](const Figures* f) {
                return f && f->counted ? QString::number(totalCalls(f->calls))
                                       : QStringLiteral("-");
            };
            std::printf("%-20s %6d %12s %12s %12s %12s\n", s.name, scale, qPrintable(ms(lite)),
                        qPrintable(ms(pg)), qPrintable(calls(lite)), qPrintable(calls(pg)));
        }
    // How each statement grows with the data: the time at every scale over
    // the time at the first one.
    if (o.scales.size() > 1) {
        std::printf("\nGrowth over scale %d (time ratio)\n", o.scales.first());
        for (const Statement& s : kStatements)
            for (int engine : {kSqlite, kPostgres}) {
                const auto base =
                    figures().find({QString::fromLatin1(s.name), o.scales.first(), engine});
                if (base == figures().end() || base->second.bestMs <= 0)
                    continue;
                std::printf("%-20s %-10s", s.name, engine == kSqlite ? "SQLite" : "PostgreSQL");
                for (int scale : o.scales.mid(1)) {
                    const auto f = figures().find({QString::fromLatin1(s.name), scale, engine});
                    if (f != figures().end() && f->second.bestMs > 0)
                        std::printf("  scale %d: %.2fx", scale,
                                    f->second.bestMs / base->second.bestMs);
                }
                std::printf("\n");
            }
    }
    if (!o.counts)
        return;
    std::printf("\nRoutine calls by routine\n");
    for (const Statement& s : kStatements)
        for (int scale : o.scales) {
            std::map<QString, std::pair<long long, long long>> byName;
            for (int engine : {kSqlite, kPostgres}) {
                const auto found = figures().find({QString::fromLatin1(s.name), scale, engine});
                if (found == figures().end())
                    continue;
                for (const auto& [name, count] : found->second.calls)
                    (engine == kSqlite ? byName[name].first : byName[name].second) = count;
            }
            std::printf("%s, scale %d\n", s.name, scale);
            for (const auto& [name, counts] : byName)
                std::printf("  %-55s %10lld %10lld\n", qPrintable(name), counts.first,
                            counts.second);
        }
}

} // namespace

int main(int argc, char** argv) {
    if (!veska::bench::begin(argc, argv, kUsage, veska::bench::Display::Offscreen))
        return 0; // --help answered
    const Options options = parseOptions(argc, argv);
    if (options.print) {
        for (const Statement& s : kStatements)
            std::printf("-- %s\n%s\n\n", s.name, qPrintable(s.sql().join(u'\n')));
        return 0;
    }
    QApplication app(argc, argv);
    veska::data::Database::registerConnectionHook("erp-routines", [](veska::data::DbHandle& h) {
        if (sqlite3* db = h.sqliteHandle())
            erp::installSqliteRoutines(db);
    });
    std::map<int, QString> files;
    std::map<int, QString> servers; // the PostgreSQL database of each scale, as veska-host names it
    std::vector<std::unique_ptr<veska::data::Database>> databases;
    const auto component = [&](const QString& name, const QStringList& params) {
        auto db = std::make_unique<veska::data::Database>();
        db->setDatabaseName(name);
        db->setParams(params);
        databases.push_back(std::move(db));
        return databases.back().get();
    };
    try {
        for (int scale : options.scales) {
            files[scale] = demoFile(options, scale);
            component(databaseName(scale, kSqlite),
                      {"SERVER NAME=" + files[scale], "USER NAME=VESKA"});
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        return 1;
    }

    // PostgreSQL: the given server, or a throwaway cluster.
    QString pgAddress = qEnvironmentVariable("VESKA_BENCH_PG");
    QTemporaryDir clusterState;
    bool ownCluster = false;
    // The throwaway cluster stops however the run ends (short of a kill).
    const auto stopCluster = qScopeGuard([&] {
        databases.clear();
        if (ownCluster)
            QProcess::execute(QStringLiteral(VESKA_SOURCE_DIR "/scripts/pgcluster"),
                              {"stop", clusterState.path()});
    });
    if (pgAddress.isEmpty()) {
        const QString script = QStringLiteral(VESKA_SOURCE_DIR "/scripts/pgcluster");
        if (QProcess::execute(script, {"start", clusterState.path()}) == 0) {
            ownCluster = true;
            QSettings env(clusterState.filePath("cluster.env"), QSettings::IniFormat);
            pgAddress = "postgresql://postgres@127.0.0.1:" + env.value("VESKA_PG_PORT").toString() +
                        "/postgres";
        } else {
            std::fprintf(stderr, "bench: no PostgreSQL cluster; PostgreSQL figures left out\n");
        }
    }
    bool withPostgres = !pgAddress.isEmpty() && pgAddress != QLatin1String("none");
    for (int scale : options.scales) {
        if (!withPostgres)
            break;
        QUrl url(pgAddress);
        const QString name = QStringLiteral("veska_bench_%1").arg(scale);
        QElapsedTimer timer;
        timer.start();
        try {
            bool exists = false;
            {
                auto* admin = component(QStringLiteral("Data_Base_Admin_%1").arg(scale),
                                        {"SERVER NAME=" + url.toString()});
                admin->open();
                QSqlQuery q(admin->handle()->connection());
                q.exec("select 1 from pg_database where datname = '" + name + "'");
                exists = q.next();
                if (!(exists && options.reusePg)) {
                    q.exec("drop database if exists " + name);
                    if (!q.exec("create database " + name))
                        throw std::runtime_error(q.lastError().text().toStdString());
                }
                admin->close();
            }
            url.setPath(u'/' + name);
            if (exists && options.reusePg) {
                erp::demo::createPostgresSchema(url.toString());
                std::fprintf(stderr, "bench: scale-%d demo kept in PostgreSQL (%s)\n", scale,
                             qPrintable(name));
            } else {
                const qint64 rows = erp::demo::loadIntoPostgres(files[scale], url.toString());
                std::fprintf(stderr,
                             "bench: scale-%d demo loaded into PostgreSQL: %lld rows, %.1f s\n",
                             scale, static_cast<long long>(rows), timer.elapsed() / 1000.0);
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bench: %s; PostgreSQL figures left out\n", e.what());
            withPostgres = false;
            break;
        }
        const QString admin = url.toString();
        url.setUserName(QStringLiteral("veska"));
        servers[scale] = url.toString();
        component(databaseName(scale, kPostgres),
                  {"SERVER NAME=" + url.toString(), "USER NAME=VESKA"});
        auto* counting = component(countingDatabaseName(scale), {"SERVER NAME=" + admin});
        try {
            counting->open();
            QSqlQuery q(counting->handle()->connection());
            QStringList settings{QStringLiteral("set track_functions = 'all'")};
            // With --explain, every statement of this connection writes its plan.
            if (options.explain)
                settings << QStringLiteral("load 'auto_explain'")
                         << QStringLiteral("set auto_explain.log_min_duration = 0")
                         << QStringLiteral("set auto_explain.log_analyze = on")
                         << QStringLiteral("set auto_explain.log_buffers = on");
            settings << QStringLiteral("set session authorization veska");
            for (const QString& setting : settings)
                if (!q.exec(setting))
                    throw std::runtime_error(q.lastError().text().toStdString());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bench: PostgreSQL calls not counted: %s\n", e.what());
            counting->close();
        }
    }

    if (options.explain) {
        for (int scale : options.scales)
            for (int engine : {kSqlite, kPostgres})
                if (engine == kSqlite || withPostgres)
                    explain(scale, engine, options.sqlFile);
        return 0;
    }

    if (!options.sqlFile.isEmpty()) {
        QFile file(options.sqlFile);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "bench: cannot read %s\n", qPrintable(options.sqlFile));
            return 1;
        }
        const QStringList sql = QString::fromUtf8(file.readAll()).split(u'\n');
        try {
            for (int scale : options.scales)
                for (int engine : {kSqlite, kPostgres}) {
                    if (engine == kPostgres && !withPostgres)
                        continue;
                    auto* counting = veska::data::Session::defaultSession().findDatabase(
                        countingDatabaseName(scale));
                    const auto calls =
                        engine == kSqlite ? countSqlite(databaseName(scale, kSqlite), sql)
                        : counting && counting->connected() ? countPostgres(scale, sql)
                                                            : std::map<QString, long long>{};
                    double best = 0;
                    double bestCpu = 0;
                    int rows = 0;
                    for (int i = 0; i < 3; ++i) {
                        reconnect(databaseName(scale, engine));
                        QElapsedTimer timer;
                        timer.start();
                        const std::clock_t cpu = std::clock();
                        rows = openStatement(databaseName(scale, engine), sql);
                        const double ms = timer.nsecsElapsed() / 1e6;
                        const double cpuMs = (std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC;
                        best = i == 0 ? ms : std::min(best, ms);
                        bestCpu = i == 0 ? cpuMs : std::min(bestCpu, cpuMs);
                    }
                    // This process's processor time: the SQLite figure that a
                    // busy machine disturbs least (PostgreSQL works elsewhere).
                    std::printf("scale %d, %s: %d rows, best %.1f ms (here %.1f ms of processor), "
                                "%lld calls\n",
                                scale, engine == kPostgres ? "PostgreSQL" : "SQLite", rows, best,
                                bestCpu, totalCalls(calls));
                    for (const auto& [name, count] : calls)
                        std::printf("  %-55s %10lld\n", qPrintable(name), count);
                    if (engine == kSqlite) {
                        const auto [own, routines] =
                            sqliteVmSteps(databaseName(scale, kSqlite), sql);
                        std::printf("  SQLite steps: %lld in the statement, %lld in the "
                                    "routines' statements\n",
                                    own, routines);
                    }
                }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bench: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    if (!options.dumpDir.isEmpty()) {
        QDir().mkpath(options.dumpDir);
        try {
            for (int scale : options.scales)
                for (int engine : {kSqlite, kPostgres})
                    if (engine == kSqlite || withPostgres)
                        dump(options.dumpDir, scale, engine);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bench: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    // One counted run of each statement per engine, apart from the timed runs.
    if (options.counts) {
        for (const Statement& s : kStatements)
            for (int scale : options.scales) {
                try {
                    Figures& lite = figures()[{QString::fromLatin1(s.name), scale, kSqlite}];
                    lite.calls = countSqlite(databaseName(scale, kSqlite), s.sql());
                    lite.counted = true;
                    auto* counting = veska::data::Session::defaultSession().findDatabase(
                        countingDatabaseName(scale));
                    if (withPostgres && counting && counting->connected()) {
                        Figures& pg = figures()[{QString::fromLatin1(s.name), scale, kPostgres}];
                        pg.calls = countPostgres(scale, s.sql());
                        pg.counted = true;
                    }
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "bench: counting %s: %s\n", s.name, e.what());
                }
            }
    }

    const auto add = [&](const char* name, void (*fn)(benchmark::State&), int iterations,
                         bool firstScaleOnly) {
        auto* b = benchmark::RegisterBenchmark(name, fn)
                      ->Unit(benchmark::kMillisecond)
                      ->Iterations(iterations)
                      ->ArgNames({"scale", "postgres"});
        for (int scale : options.scales) {
            b->Args({scale, kSqlite});
            if (withPostgres)
                b->Args({scale, kPostgres});
            if (firstScaleOnly)
                break;
        }
    };
    add(
        "BM_RenderSynthetic", [](benchmark::State& s) { render(s, false); }, 2, true);
    add(
        "BM_RenderAnalytic", [](benchmark::State& s) { render(s, true); }, 2, true);
    add("BM_PreviewAnalytic", previewAnalytic, 2, false);
    for (int scale : options.scales) {
        for (int engine : {kSqlite, kPostgres}) {
            if (engine == kPostgres && !withPostgres)
                continue;
            const QString database = engine == kSqlite ? files[scale] : servers[scale];
            benchmark::RegisterBenchmark(
                QStringLiteral("BM_BatchAnalyticPdfXlsx/scale:%1/postgres:%2")
                    .arg(scale)
                    .arg(engine)
                    .toStdString()
                    .c_str(),
                [database](benchmark::State& s) { batchAnalytic(s, database); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        }
    }
    add(
        "BM_Relatorio", [](benchmark::State& s) { runStatement(s, kStatements[0]); }, 3, false);
    add(
        "BM_RelatorioAnalitico", [](benchmark::State& s) { runStatement(s, kStatements[1]); }, 3,
        false);
    add(
        "BM_SaldoInicial", [](benchmark::State& s) { runStatement(s, kStatements[2]); }, 5, false);
    add(
        "BM_Documentos", [](benchmark::State& s) { runStatement(s, kStatements[3]); }, 5, false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printSummary(options, withPostgres);
    return 0;
}
