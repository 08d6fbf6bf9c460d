// Snapshots of the synthetic report on the demo database at scale 100
// (SQLite): what keeping one adds to a run, and how long comparing two takes.
//
//   build/bin/bench_snapshots [--scale 100] [--data DIR] [benchmark options]
//
// Goals: keeping a snapshot (the documents of the period read, on a
// connection of their own while the run's statement and PDF go on; the store
// written in one transaction) adds under 10 % to a synthetic run that writes
// its PDF, in wall time (cpu_ms tells the CPU time too); comparing two snapshots of that run (both
// read from the store, compared, written as CSV) takes under 1 s. Each benchmark reports best_ms,
// the fastest of its iterations, and the run ends with the ratio.
//
// --scale  the demo scale (default 100); --data where the demo file,
//          bench-demo-<scale>.db, is generated once and reused (default: the
//          working folder).
#include "bench/demoarguments.h"
#include "bench/usage.h"
#include "cashflow/cashflowreport.h"
#include "cashflow/runsnapshot.h"
#include "erp/demo/demo.h"
#include "erp/routines/routines.h"
#include "platform/data/database.h"
#include "platform/data/query.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <optional>
#include <sqlite3.h>

namespace {

const char* const kUsage =
    "usage: bench_snapshots [--scale N] [--data DIR] [benchmark options]\n"
    "Keeping a snapshot of the synthetic run on the demo database (goal: under 10 % of the\n"
    "run) and comparing two snapshots of it (goal: under 1 s). --scale: the demo scale\n"
    "(default 100); --data: where bench-demo-<scale>.db is generated once and reused.\n";

const QDate kToday(2026, 12, 15);
QTemporaryDir* scratch = nullptr;
double bestRun = 0, bestKeep = 0;

veska::cashflow::CashFlowRequest benchRequest() {
    veska::cashflow::CashFlowRequest r;
    r.from = kToday;
    r.to = kToday.addDays(30);
    r.baseDate = kToday;
    r.supplyForecast = true;
    r.cattleForecast = true;
    return r;
}

double bestMs(benchmark::State& state, double best) {
    state.counters["best_ms"] = best;
    return best;
}

// The process's CPU time, every thread's, in milliseconds.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The synthetic run: statement and PDF, and with `keep` its snapshot kept as
// the batch keeps it (the documents read beside the run and written into the
// store meanwhile, the lines added and committed once the PDF is there). best_ms is wall time,
// cpu_ms the CPU time of that same iteration.
void syntheticRun(benchmark::State& state, bool keep) {
    veska::cashflow::CashFlowReport report;
    veska::cashflow::SnapshotStore store(scratch->filePath(keep ? "keep.db" : "none.db"));
    double best = 1e100, bestCpu = 0;
    bool aside = true;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const double cpu = cpuMs();
        report.prepare(benchRequest());
        std::optional<veska::cashflow::SnapshotReader> documents;
        if (keep)
            documents.emplace(report, veska::cashflow::scopeOf(benchRequest(), "bench", "VESKA"),
                              &store);
        report.writePdf(scratch->filePath("fluxo.pdf"));
        if (keep) {
            store.finishKeeping(documents->take());
            aside = aside && documents->readAside();
            documents.reset();
        }
        report.close();
        const double ms = t.nsecsElapsed() / 1e6;
        if (ms < best) {
            best = ms;
            bestCpu = cpuMs() - cpu;
        }
    }
    state.counters["cpu_ms"] = bestCpu;
    if (!aside)
        state.SetLabel("documents read on the report's own connection");
    (keep ? bestKeep : bestRun) = bestMs(state, best);
}

void BM_SyntheticRun(benchmark::State& state) {
    syntheticRun(state, false);
}
void BM_SyntheticRunKeepingASnapshot(benchmark::State& state) {
    syntheticRun(state, true);
}

// The two parts of keeping, one after the other once the run's statement
// has run: the run's documents read (on their own connection, as a run reads
// them), then written to the store.
void BM_SnapshotParts(benchmark::State& state) {
    veska::cashflow::CashFlowReport report;
    veska::cashflow::SnapshotStore store(scratch->filePath("parts.db"));
    double bestRead = 1e100, bestWrite = 1e100;
    for (auto _ : state) {
        report.prepare(benchRequest());
        report.statement();
        QElapsedTimer t;
        t.start();
        const veska::cashflow::Snapshot s = veska::cashflow::snapshotOfRun(
            report, veska::cashflow::scopeOf(benchRequest(), "bench", "VESKA"));
        bestRead = std::min(bestRead, t.nsecsElapsed() / 1e6);
        t.restart();
        store.keep(s);
        bestWrite = std::min(bestWrite, t.nsecsElapsed() / 1e6);
        report.close();
    }
    state.counters["read_ms"] = bestRead;
    state.counters["write_ms"] = bestWrite;
}

// Two snapshots of the run, the second with every document a cent less:
// every document changed, the most work a comparison can have.
void BM_CompareTwoSnapshots(benchmark::State& state) {
    veska::cashflow::SnapshotStore store(scratch->filePath("compare.db"));
    veska::cashflow::CashFlowReport report;
    report.prepare(benchRequest());
    veska::cashflow::Snapshot s = veska::cashflow::snapshotOfRun(
        report, veska::cashflow::scopeOf(benchRequest(), "bench", "VESKA"));
    report.close();
    const qint64 first = store.keep(s);
    for (auto& d : s.documents)
        d.valor -= 0.01;
    const qint64 second = store.keep(s);
    state.counters["documents"] = double(s.documents.size());
    double best = 1e100;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const veska::cashflow::Comparison c =
            veska::cashflow::compareSnapshots(store.load(first), store.load(second));
        QBuffer csv;
        csv.open(QIODevice::WriteOnly);
        veska::cashflow::writeComparisonCsv(c, csv);
        benchmark::DoNotOptimize(c.changes.size());
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    bestMs(state, best);
}

} // namespace

BENCHMARK(BM_SyntheticRun)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SyntheticRunKeepingASnapshot)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SnapshotParts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CompareTwoSnapshots)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    if (!veska::bench::begin(argc, argv, kUsage, veska::bench::Display::Offscreen))
        return 0; // --help answered
    veska::bench::DemoArguments demo(argc, argv);
    QApplication app(argc, argv);
    veska::data::Database::registerConnectionHook("erp-routines", [](veska::data::DbHandle& h) {
        if (sqlite3* db = h.sqliteHandle())
            erp::installSqliteRoutines(db);
    });
    QString path;
    try {
        path = demo.file(kToday);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_snapshots: %s\n", e.what());
        return 1;
    }
    veska::data::Database db;
    db.setDatabaseName(QStringLiteral("Data_Base"));
    db.setParams({"SERVER NAME=" + path, "USER NAME=VESKA"});
    db.open();
    veska::data::Query company;
    company.setSql("BEGIN VESKA.PKG_VESKA.SET_EMPRESA(1); END;");
    company.execSQL();
    QTemporaryDir dir;
    scratch = &dir;
    benchmark::Initialize(&demo.restCount, demo.rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (bestRun > 0 && bestKeep > 0)
        std::printf("\nkeeping a snapshot adds %.1f %% to the synthetic run (goal: under 10 %%)\n",
                    100.0 * (bestKeep - bestRun) / bestRun);
    return 0;
}
