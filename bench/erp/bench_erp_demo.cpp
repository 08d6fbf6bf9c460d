// bench_erp_demo: the time to generate the demo database at scales 1, 10 and
// 100 (file size as a counter), and the per-call cost of the routines that
// the cash-flow statements call once per title, over the scale-100 file.
//
//   build/bin/bench_erp_demo --benchmark_filter=Generate/100
#include "erp/demo/demo.h"
#include "erp/routines/routines.h"
#include "platform/sql/dateserial.h"
#include "platform/sql/sqlitesession.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

const QDate kReference(2024, 3, 15);

erp::demo::Options options(int scale) {
    erp::demo::Options o;
    o.scale = scale;
    o.referenceDate = kReference;
    return o;
}

void Generate(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.db"));
    for (auto _ : state)
        erp::demo::generate(path, options(static_cast<int>(state.range(0))));
    state.counters["file_MB"] = QFileInfo(path).size() / 1048576.0;
}
BENCHMARK(Generate)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

// One scale-100 database shared by the routine benchmarks.
class Scale100 {
public:
    static Scale100& instance() {
        static Scale100 s;
        return s;
    }
    sqlite3* db() const { return db_; }

private:
    Scale100() {
        path_ = dir_.filePath(QStringLiteral("demo100.db"));
        erp::demo::generate(path_, options(100));
        sqlite3_open(path_.toUtf8().constData(), &db_);
        veska::sql::SqliteSession::of(db_).user = QStringLiteral("VESKA");
        erp::installSqliteRoutines(db_);
    }
    QTemporaryDir dir_;
    QString path_;
    sqlite3* db_ = nullptr;
};

// Runs sql (one row, the count of calls in column 0) and reports the time per call.
void runPerCall(benchmark::State& state, const char* sql) {
    sqlite3* db = Scale100::instance().db();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    const double r = veska::sql::toSerial(kReference);
    double calls = 0;
    for (auto _ : state) {
        sqlite3_bind_double(stmt, 1, r);
        if (sqlite3_step(stmt) != SQLITE_ROW) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        calls = sqlite3_column_double(stmt, 0);
        benchmark::DoNotOptimize(sqlite3_column_double(stmt, 1));
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    state.counters["calls"] = calls;
    state.counters["per_call"] = benchmark::Counter(
        calls, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Each routine over every title the statements call it for.
struct PerCall {
    const char* name;
    const char* sql;
};
const PerCall kPerCall[] = {
    {"ReceivableOpenAmount",
     R"(SELECT count(*), sum("veska_fin.pkg_titulo_receber.valor_aberto"(sequencial_titulo_receber, ?1))
                           FROM "veska_fin.titulo_receber")"},
    {"PayableUpdatedAmount",
     R"(SELECT count(*), sum("veska_fin.pkg_titulo_pagar.valor_atualizado"(sequencial_titulo_pagar, ?1))
                           FROM "veska_fin.titulo_pagar")"},
    {"EffectiveDueDate",
     R"(SELECT count(*), sum("veska_fin.pkg_financeiro.vencimento_prorrogado"(codigo_empresa_local, data_vencimento + ?1 - ?1))
                           FROM "veska_fin.titulo_receber")"},
};
const bool kPerCallRegistered = [] {
    for (const PerCall& routine : kPerCall)
        benchmark::RegisterBenchmark(routine.name, [sql = routine.sql](benchmark::State& state) {
            runPerCall(state, sql);
        })->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace

BENCHMARK_MAIN();
