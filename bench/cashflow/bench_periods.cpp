// The synthetic report by day, week and month, and its workbook, through the
// report service on the demo database (SQLite) at scale 100: the weekly and
// monthly views are the daily statement's rows summed, so they must cost
// little more than the daily report (goal: under 5 %), and the workbook of
// the period with its documents sheet is to be written in under 1.5 s.
//
//   build/bin/bench_cashflow_periods [--scale 100] [--data DIR] [benchmark options]
//
// --scale  the demo scale (default 100); its file, bench-demo-<scale>.db in
//          --data (default: the working folder), is generated once and reused.
//
// Each benchmark reports best_ms, the fastest of its iterations.
#include "bench/cashflow/statementbench.h"
#include "bench/demoarguments.h"
#include "bench/usage.h"
#include "cashflow/cashflowreport.h"
#include "erp/demo/demo.h"
#include "erp/host/hostsession.h"
#include "platform/data/database.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

const char* const kUsage =
    "bench_cashflow_periods: the synthetic report by day, week and month written as PDF, and\n"
    "its workbook, on the demo database at a scale (SQLite).\n"
    "  --scale N   the demo scale (default 100)\n"
    "  --data DIR  where bench-demo-<N>.db is kept (generated once; default: here)\n";

using veska::cashflow::CashFlowReport;
using veska::cashflow::CashFlowRequest;
using veska::cashflow::Periodicity;

CashFlowRequest request(Periodicity periodicity) {
    CashFlowRequest r;
    r.from = statementbench::kToday;
    r.to = statementbench::kToday.addDays(90);
    r.baseDate = statementbench::kToday;
    r.localCompany = 0;
    r.supplyForecast = r.cattleForecast = true;
    r.periodicity = periodicity;
    r.minimumBalance = 0;
    return r;
}

QTemporaryDir& outputs() {
    static QTemporaryDir dir;
    return dir;
}

void report(benchmark::State& state) {
    const auto periodicity = static_cast<Periodicity>(state.range(0));
    const QString path = outputs().filePath(QStringLiteral("fluxo-%1.pdf").arg(state.range(0)));
    double best = std::numeric_limits<double>::max();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        CashFlowReport r;
        r.prepare(request(periodicity));
        r.writePdf(path);
        r.close();
        best = std::min(best, clock.nsecsElapsed() / 1e6);
    }
    state.counters["best_ms"] = best;
}

void workbook(benchmark::State& state) {
    const QString path = outputs().filePath(QStringLiteral("fluxo.xlsx"));
    double best = std::numeric_limits<double>::max();
    for (auto _ : state) {
        CashFlowReport r;
        r.prepare(request(Periodicity::Daily));
        r.dayLines(); // the statement, which the report's other outputs share
        QElapsedTimer clock;
        clock.start();
        r.writeWorkbook(path);
        best = std::min(best, clock.nsecsElapsed() / 1e6);
        r.close();
    }
    state.counters["best_ms"] = best;
}

} // namespace

int main(int argc, char** argv) {
    if (!veska::bench::begin(argc, argv, kUsage, veska::bench::Display::Offscreen))
        return 0; // --help answered
    veska::bench::DemoArguments demo(argc, argv);
    QApplication app(argc, argv);
    const QString path = demo.file(statementbench::kToday);
    veska::host::HostOptions host;
    host.databasePath = path;
    host.readOnly = false;
    const auto database = veska::host::connectErpDatabase(host, QStringLiteral("Data_Base"));
    veska::host::setCurrentCompany(QStringLiteral("Data_Base"), 1);

    benchmark::RegisterBenchmark("SyntheticPdf/periodicity", report)
        ->Arg(0)
        ->Arg(1)
        ->Arg(2)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("Workbook", workbook)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::Initialize(&demo.restCount, demo.rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
