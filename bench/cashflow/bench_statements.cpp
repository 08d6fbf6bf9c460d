// The report statements on the scale-100 demo database (about 100,000 open
// titles), with every source and both forecasts on, on SQLite and on
// PostgreSQL in the same run (the /Sqlite and /Postgres variants). The SQLite
// database is generated once into the working folder (bench-demo-100.db) and
// reused; the same demo is loaded into a PostgreSQL database each run.
//
//   build/bin/bench_cashflow_statements
//
// PostgreSQL: VESKA_BENCH_PG names a database to load into (a libpq address
// of a user who owns it, e.g. postgresql://postgres@127.0.0.1:5432/bench);
// without it the benchmark starts a throwaway cluster with scripts/pgcluster
// and stops it at the end. VESKA_BENCH_PG=none leaves PostgreSQL out.
#include "cashflow/layouts.h"
#include "cashflow/statements.h"
#include "erp/demo/demo.h"
#include "erp/demo/pgloader.h"
#include "erp/routines/routines.h"
#include "platform/data/query.h"
#include "platform/report/querypipeline.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

namespace {

const QDate kToday(2026, 12, 15);

void bind(veska::data::Query& q) {
    auto set = [&](const char* name, const QVariant& v) {
        if (auto* p = q.findParam(QString::fromLatin1(name)))
            p->setValue(v);
    };
    set("filtrarEmpresa", 0);
    set("empresa_local", 0);
    set("codigo_empresa_local", 0);
    set("saldo_inicial", 0.0);
    set("data_inicial", kToday);
    set("data_final", kToday.addDays(30));
    set("data_base", kToday);
    set("incluir_titulo_pendente_fluxo", 0);
    set("previsao_compras", QStringLiteral("S"));
    set("previsao_gado", QStringLiteral("S"));
    set("p_pagar", 1);
    set("p_receber", 1);
}

// The component of each engine, chosen by the benchmark's argument.
QString databaseOf(const benchmark::State& state) {
    return state.range(0) == 1 ? QStringLiteral("Data_Base_Postgres")
                               : QStringLiteral("Data_Base_Sqlite");
}

void run(benchmark::State& state, const QStringList& sql) {
    int rows = 0;
    for (auto _ : state) {
        veska::data::Query q;
        q.setDatabaseName(databaseOf(state));
        q.setSql(sql);
        bind(q);
        q.open();
        rows = q.recordCount();
    }
    state.counters["rows"] = rows;
}

void BM_Relatorio(benchmark::State& s) {
    run(s, veska::cashflow::relatorioSql());
}
void BM_RelatorioAnalitico(benchmark::State& s) {
    run(s, veska::cashflow::relatorioAnaliticoSql());
}
void BM_SaldoInicial(benchmark::State& s) {
    run(s, veska::cashflow::saldoInicialSql());
}

// The whole report to PDF: statement, layout and engine, two passes.
struct Host : veska::cashflow::LayoutHost {
    bool comprasSuprimentos() const override { return true; }
    bool comprasGado() const override { return true; }
    bool receber() const override { return true; }
    bool pagar() const override { return true; }
    double saldoInicial() const override { return 0; }
};

void render(benchmark::State& state, bool analytic) {
    int pages = 0;
    for (auto _ : state) {
        veska::data::Query q;
        q.setDatabaseName(databaseOf(state));
        q.setSql(analytic ? veska::cashflow::relatorioAnaliticoSql()
                          : veska::cashflow::relatorioSql());
        for (const auto& [name, type] : analytic ? veska::cashflow::relatorioAnaliticoFieldTypes()
                                                 : veska::cashflow::relatorioFieldTypes())
            q.setFieldType(name, type);
        bind(q);
        veska::report::QueryPipeline pipeline(q);
        Host host;
        auto report = analytic ? veska::cashflow::buildAnalyticLayout(pipeline, host)
                               : veska::cashflow::buildSyntheticLayout(pipeline, host);
        report->setDeviceType(QStringLiteral("PDFFile"));
        report->setTextFileName(QDir::temp().filePath(QStringLiteral("bench-fluxo.pdf")));
        report->setShowPrintDialog(false);
        report->print();
        pages = report->pageCount();
    }
    state.counters["pages"] = pages;
}
void BM_RenderSynthetic(benchmark::State& s) {
    render(s, false);
}
void BM_RenderAnalytic(benchmark::State& s) {
    render(s, true);
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString path = QStringLiteral("bench-demo-100.db");
    if (!QFileInfo::exists(path)) {
        erp::demo::Options options;
        options.scale = 100;
        options.referenceDate = kToday;
        erp::demo::generate(path, options);
    }
    veska::data::Database::registerConnectionHook("erp-routines", [](veska::data::DbHandle& h) {
        if (sqlite3* db = h.sqliteHandle())
            erp::installSqliteRoutines(db);
    });
    veska::data::Database sqlite;
    sqlite.setDatabaseName("Data_Base_Sqlite");
    sqlite.setParams({"SERVER NAME=" + path, "USER NAME=VESKA"});

    // PostgreSQL: the given database, or one of a throwaway cluster.
    QString pgAddress = qEnvironmentVariable("VESKA_BENCH_PG");
    QTemporaryDir clusterState;
    bool ownCluster = false;
    // The throwaway cluster stops however the run ends (short of a kill).
    const auto stopCluster = qScopeGuard([&] {
        if (ownCluster)
            QProcess::execute(QStringLiteral(VESKA_SOURCE_DIR "/scripts/pgcluster"),
                              {"stop", clusterState.path()});
    });
    if (pgAddress.isEmpty()) {
        const QString script = QStringLiteral(VESKA_SOURCE_DIR "/scripts/pgcluster");
        if (QProcess::execute(script, {"start", clusterState.path()}) == 0) {
            ownCluster = true;
            QSettings env(clusterState.filePath("cluster.env"), QSettings::IniFormat);
            const QString port = env.value("VESKA_PG_PORT").toString();
            QProcess::execute("/usr/lib/postgresql/15/bin/psql",
                              {"-X", "-q", "-h", "127.0.0.1", "-p", port, "-U", "postgres", "-d",
                               "postgres", "-c", "create database veska_bench"});
            pgAddress = "postgresql://postgres@127.0.0.1:" + port + "/veska_bench";
        } else {
            std::fprintf(stderr, "bench: no PostgreSQL cluster; PostgreSQL figures left out\n");
        }
    }
    veska::data::Database postgres;
    postgres.setDatabaseName("Data_Base_Postgres");
    bool withPostgres = !pgAddress.isEmpty() && pgAddress != QLatin1String("none");
    if (withPostgres) {
        QElapsedTimer timer;
        timer.start();
        try {
            const qint64 rows = erp::demo::loadIntoPostgres(path, pgAddress);
            std::fprintf(stderr,
                         "bench: scale-100 demo loaded into PostgreSQL: %lld rows, %.1f s\n",
                         static_cast<long long>(rows), timer.elapsed() / 1000.0);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bench: %s; PostgreSQL figures left out\n", e.what());
            withPostgres = false;
        }
    }
    if (withPostgres) {
        QUrl url(pgAddress);
        url.setUserName(QStringLiteral("veska"));
        postgres.setParams({"SERVER NAME=" + url.toString(), "USER NAME=VESKA"});
    }
    const auto add = [&](const char* name, void (*fn)(benchmark::State&), int iterations) {
        auto* b = benchmark::RegisterBenchmark(name, fn)
                      ->Unit(benchmark::kMillisecond)
                      ->Iterations(iterations)
                      ->ArgName("postgres")
                      ->Arg(0);
        if (withPostgres)
            b->Arg(1);
    };
    add("BM_RenderSynthetic", BM_RenderSynthetic, 2);
    add("BM_RenderAnalytic", BM_RenderAnalytic, 2);
    add("BM_Relatorio", BM_Relatorio, 3);
    add("BM_RelatorioAnalitico", BM_RelatorioAnalitico, 3);
    add("BM_SaldoInicial", BM_SaldoInicial, 5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    sqlite.close();
    postgres.close();
    return 0;
}
