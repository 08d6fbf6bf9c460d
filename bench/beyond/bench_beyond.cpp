// What the preview's find, the drill-down from a day and the balance chart
// cost, on the demo databases:
//
//   BM_Find*         the analytic report of the scale-100 demo (about 1,200
//                    pages, generated once into the viewer): how long the
//                    find bar takes from a typed text to the first hit shown
//                    (the whole count is made by the same call), and the
//                    search of every page alone;
//   BM_DrillDown     the scale-10 demo: from opening a day of the synthetic
//                    report to its analytic report's first page on screen;
//   BM_SyntheticPdf  the scale-10 synthetic report written as PDF without and
//                    with the chart page (the statement's rows read once).
//
//   build/bin/bench_beyond --benchmark_counters_tabular=true
//
// The demos are generated into the working folder (bench-demo-100.db,
// bench-demo-10.db, reference date 15/12/2026) and reused; VESKA_BENCH_DEMO100
// and VESKA_BENCH_DEMO10 may name existing ones instead.
#include "bench/usage.h"
#include "cashflow/cashflowreport.h"
#include "erp/demo/demo.h"
#include "erp/routines/routines.h"
#include "output/preview.h"
#include "platform/data/database.h"
#include "platform/report/reportengine.h"
#include "platform/report/textsearch.h"
#include "platform/report/widgets/reportviewer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

using veska::cashflow::CashFlowReport;
using veska::cashflow::CashFlowRequest;
using veska::report::ReportViewer;

namespace {

constexpr const char* kUsage =
    "usage: bench_beyond [benchmark options]\n"
    "What the preview's find, the drill-down from a day and the balance chart cost\n"
    "on the demo databases (scales 100 and 10, built on first use; VESKA_BENCH_DEMO100\n"
    "and VESKA_BENCH_DEMO10 name files already built).\n";

const QDate kToday(2026, 12, 15);

QString demo(int scale, const char* variable) {
    QString path = qEnvironmentVariable(variable);
    if (path.isEmpty())
        path = QStringLiteral("bench-demo-%1.db").arg(scale);
    if (!QFileInfo::exists(path)) {
        std::fprintf(stderr, "bench: generating the scale-%d demo into %s\n", scale,
                     qPrintable(path));
        erp::demo::Options options;
        options.scale = scale;
        options.referenceDate = kToday;
        erp::demo::generate(path, options);
    }
    return path;
}

CashFlowRequest demoRequest(veska::cashflow::Layout layout) {
    CashFlowRequest r;
    r.layout = layout;
    r.from = kToday;
    r.to = kToday.addDays(30);
    r.baseDate = kToday;
    r.localCompany = 0;
    r.openingBalance = 250000;
    r.supplyForecast = true;
    r.cattleForecast = true;
    return r;
}

// ---------------------------------------------------------------- find

// The scale-100 analytic report, generated once into a viewer.
struct AnalyticPages {
    CashFlowReport report{QStringLiteral("Data_Base_100")};
    ReportViewer viewer;

    AnalyticPages() {
        report.prepare(demoRequest(veska::cashflow::Layout::Analytic));
        viewer.resize(1000, 800);
        viewer.setReport(&report.layout());
        QElapsedTimer t;
        t.start();
        viewer.generate();
        std::fprintf(stderr, "bench: %d analytic pages generated in %.1f s\n",
                     int(viewer.pages().size()), t.elapsed() / 1000.0);
    }
    static AnalyticPages& instance() {
        static AnalyticPages pages;
        return pages;
    }
};

// What the benchmark types: a word on many pages, a name with its accents
// left out, an amount as printed, and a text found only on the last page.
QString pattern(int which, const ReportViewer& viewer) {
    switch (which) {
    case 0:
        return QStringLiteral("ltda");
    case 1:
        return QStringLiteral("comercio");
    case 2: {
        // The first amount of the middle page as printed there (in the
        // workstation's format), cut after its thousands: "12.345," or
        // "12,345." finds every amount that starts so.
        const veska::report::Page& middle = viewer.pages()[viewer.pages().size() / 2];
        for (const veska::report::DisplayItem* amount : middle.itemsOf(u"ppValor"))
            if (amount->text.size() > 6)
                return amount->text.left(amount->text.size() - 2);
        return QStringLiteral("1.234,");
    }
    default: {
        // The document number of the last line of the last page.
        const veska::report::Page& last = viewer.pages().back();
        for (auto it = last.items.rbegin(); it != last.items.rend(); ++it)
            if (it->component == QLatin1String("ppNumeroDocumento") && !it->text.isEmpty())
                return it->text;
        return QStringLiteral("zzz");
    }
    }
}

const char* patternName(int which) {
    static const char* names[] = {"common word", "name without accents", "amount as printed",
                                  "only on the last page"};
    return names[which];
}

// From the typed text to the first hit shown: the viewer searches every page
// (the count) and shows the first hit from page 1.
void BM_FindFirstHitShown(benchmark::State& state) {
    ReportViewer& viewer = AnalyticPages::instance().viewer;
    const QString text = pattern(int(state.range(0)), viewer);
    state.SetLabel(patternName(int(state.range(0))));
    int hits = 0;
    for (auto _ : state) {
        viewer.firstPage();
        hits = viewer.find(text);
        benchmark::DoNotOptimize(viewer.currentHit());
        state.PauseTiming();
        viewer.clearFind();
        state.ResumeTiming();
    }
    state.counters["hits"] = hits;
    state.counters["pages"] = double(viewer.pages().size());
}

// The search of every page alone, counting the hits.
void BM_FindCountAllHits(benchmark::State& state) {
    ReportViewer& viewer = AnalyticPages::instance().viewer;
    const QString text = pattern(int(state.range(0)), viewer);
    state.SetLabel(patternName(int(state.range(0))));
    std::size_t hits = 0;
    for (auto _ : state) {
        const veska::report::TextFinder finder(text);
        hits = 0;
        for (int p = 0; p < int(viewer.pages().size()); ++p)
            hits += finder.find(viewer.pages()[p], p).size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = double(hits);
}

// ---------------------------------------------------------------- drill-down

// From opening a day's line in the synthetic preview to the first page of the
// day's analytic report in its own preview window.
void BM_DrillDown(benchmark::State& state) {
    CashFlowReport report(QStringLiteral("Data_Base_10"));
    report.prepare(demoRequest(veska::cashflow::Layout::Synthetic));
    QString link;
    QElapsedTimer clock;
    qint64 shownAfter = -1;
    bool synthetic = true;
    report.preview([&](veska::report::Report& shown) {
        if (synthetic) {
            // The synthetic preview: its pages, for a day's link, then the
            // days opened one after another.
            synthetic = false;
            veska::report::PageCollector pages;
            veska::report::ReportEngine(shown).generate(pages);
            const auto links = pages.pages().front().links();
            link = links.at(std::min<std::size_t>(4, links.size() - 1))->text;
            for (auto _ : state) {
                shownAfter = -1;
                clock.start();
                shown.onLink(link);
                state.SetIterationTime(shownAfter / 1e9);
            }
            return;
        }
        // The day's preview, closed as soon as its first page is up.
        TF_Preview window;
        QObject::connect(window.ppViewer1, &ReportViewer::pageChanged, &window, [&] {
            if (shownAfter < 0) {
                shownAfter = clock.nsecsElapsed();
                window.close();
            }
        });
        window.Execute(shown);
    });
    state.SetLabel(link.toStdString());
}

// ---------------------------------------------------------------- chart

void BM_SyntheticPdf(benchmark::State& state) {
    CashFlowRequest r = demoRequest(veska::cashflow::Layout::Synthetic);
    r.chart = state.range(0) == 1;
    CashFlowReport report(QStringLiteral("Data_Base_10"));
    report.prepare(r);
    const QString path = QDir::temp().filePath(QStringLiteral("bench-beyond-sintetico.pdf"));
    report.writePdf(path); // the statement runs once, outside the measure
    for (auto _ : state)
        report.writePdf(path);
    state.counters["pages"] = report.layout().pageCount();
    report.close();
}

} // namespace

int main(int argc, char** argv) {
    if (!veska::bench::begin(argc, argv, kUsage, veska::bench::Display::Offscreen))
        return 0; // --help answered
    QApplication app(argc, argv);
    const QString demo100 = demo(100, "VESKA_BENCH_DEMO100");
    const QString demo10 = demo(10, "VESKA_BENCH_DEMO10");
    veska::data::Database::registerConnectionHook("erp-routines", [](veska::data::DbHandle& h) {
        if (sqlite3* db = h.sqliteHandle())
            erp::installSqliteRoutines(db);
    });
    veska::data::Database d100;
    d100.setDatabaseName("Data_Base_100");
    d100.setParams({"SERVER NAME=" + demo100, "USER NAME=VESKA"});
    veska::data::Database d10;
    d10.setDatabaseName("Data_Base_10");
    d10.setParams({"SERVER NAME=" + demo10, "USER NAME=VESKA"});
    // The company selection and the company's flag go through Data_Base, as
    // in the library; the runs here choose no companies, and both demos are
    // made from one seed, so the scale-10 demo answers for both.
    veska::data::Database session;
    session.setDatabaseName("Data_Base");
    session.setParams({"SERVER NAME=" + demo10, "USER NAME=VESKA"});

    benchmark::Initialize(&argc, argv);
    for (int which = 0; which < 4; ++which) {
        benchmark::RegisterBenchmark("BM_FindFirstHitShown", BM_FindFirstHitShown)
            ->Arg(which)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark("BM_FindCountAllHits", BM_FindCountAllHits)
            ->Arg(which)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    benchmark::RegisterBenchmark("BM_DrillDown", BM_DrillDown)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("BM_SyntheticPdf", BM_SyntheticPdf)
        ->ArgName("chart")
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
