// Writing a company selection: key 2 of the selection-key table cleared, then
// one row per code, one autocommit statement each, as the report window and
// the batch mode write it. The goal: 5,000 codes in under half a second on a
// SQLite ERP file (each connection's selection is a temporary table there, so
// no commit waits for the disk).
#include "bench/usage.h"
#include "cashflow/cashflowreport.h"
#include "erp/demo/demo.h"
#include "erp/routines/routines.h"
#include "platform/data/database.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr const char* kUsage =
    "usage: bench_selection [benchmark options]\n"
    "Writing a company selection of 37, 1,000 and 5,000 codes on a SQLite ERP file,\n"
    "as the report window and the batch mode write it. Goal: 5,000 in under 0.5 s.\n";

void BM_StoreSelection(benchmark::State& state) {
    QList<int> codes;
    for (int c = 1; c <= state.range(0); ++c)
        codes << c;
    for (auto _ : state)
        veska::cashflow::CashFlowReport::storeCompanySelection(codes);
    state.counters["codes"] = double(codes.size());
}

} // namespace

int main(int argc, char** argv) {
    if (!veska::bench::begin(argc, argv, kUsage))
        return 0; // --help answered
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.db"));
    erp::demo::generate(path, erp::demo::Options{});
    veska::data::Database::registerConnectionHook("erp-routines", [](veska::data::DbHandle& h) {
        if (sqlite3* db = h.sqliteHandle())
            erp::installSqliteRoutines(db);
    });
    veska::data::Database database;
    database.setDatabaseName(QStringLiteral("Data_Base"));
    database.setParams({QStringLiteral("SERVER NAME=") + path, QStringLiteral("USER NAME=VESKA")});
    database.open();
    benchmark::RegisterBenchmark("BM_StoreSelection", BM_StoreSelection)
        ->Arg(37)
        ->Arg(1000)
        ->Arg(5000)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
