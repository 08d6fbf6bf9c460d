// The report statements on the scale-100 demo database (about 100,000 open
// titles), with every source and both forecasts on. The database is generated
// once into the working folder (bench-demo-100.db) and reused.
//
//   build/bin/bench_cashflow_statements
#include "cashflow/layouts.h"
#include "cashflow/statements.h"
#include "erp/demo/demo.h"
#include "erp/routines/routines.h"
#include "platform/data/query.h"
#include "platform/report/querypipeline.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>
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

void run(benchmark::State& state, const QStringList& sql) {
    int rows = 0;
    for (auto _ : state) {
        veska::data::Query q;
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
BENCHMARK(BM_RenderSynthetic)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RenderAnalytic)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK(BM_Relatorio)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RelatorioAnalitico)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaldoInicial)->Unit(benchmark::kMillisecond)->Iterations(5);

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
    veska::data::Database db;
    db.setDatabaseName("Data_Base");
    db.setParams({"SERVER NAME=" + path, "USER NAME=VESKA"});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
