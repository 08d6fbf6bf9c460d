// The analytic report as its user waits for it: in the preview (the first
// page on screen and all of them, counted from the moment the statement's
// rows are there) and in batch mode (the PDF and the workbook of one run,
// end to end, with the peak memory of the process that writes them).
#include "bench/cashflow/statementbench.h"
#include "cashflow/layouts.h"
#include "cashflow/statements.h"
#include "platform/report/querypipeline.h"
#include "platform/report/widgets/reportviewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace statementbench {

namespace {

// Day first with two-digit day and month, as veska-host is given its dates: 15 December 2026
// becomes 15/12/2026.
QString dayText(const QDate& day) {
    return day.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// The benchmark's first argument is the scale, its second the engine. Google Benchmark times the
// whole loop body, query and layout included, so the narrower waits are measured by hand and
// published as counters.
void previewAnalytic(benchmark::State& state) {
    const QString database =
        databaseName(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // Declared outside the loop but overwritten on each pass, so the counters show the last
    // iteration, not a mean or a best.
    double statementMs = 0, firstPageMs = 0, allPagesMs = 0;
    int pages = 0;
    for (auto _ : state) {
        veska::data::Query q;
        q.setDatabaseName(database);
        q.setSql(veska::cashflow::relatorioAnaliticoSql());
        for (const auto& [name, type] : veska::cashflow::relatorioAnaliticoFieldTypes())
            q.setFieldType(name, type);
        bind(q);
        QElapsedTimer timer;
        timer.start();
        q.open();
        statementMs = timer.nsecsElapsed() / 1e6;

        veska::report::QueryPipeline pipeline(q);
        const veska::cashflow::StatementParameters parameters =
            veska::cashflow::statementParameters(benchAsk().request, 0.0, 0);
        auto report = veska::cashflow::buildAnalyticLayout(pipeline, parameters);
        veska::report::ReportViewer viewer;
        viewer.resize(900, 1100);
        // The viewer gets a bare pointer while report keeps the ownership. Declared after report,
        // the viewer is destroyed before it, and the query and pipeline go last.
        viewer.setReport(report.get());
        // Zero means no first page yet. Without this reset a second iteration would keep the first
        // one's time, since the handler below writes only over zero.
        firstPageMs = 0;
        QObject::connect(&viewer, &veska::report::ReportViewer::pageChanged, [&](int page) {
            if (page == 1 && firstPageMs == 0)
                firstPageMs = timer.nsecsElapsed() / 1e6;
        });
        // Starts again from zero, leaving the statement and the building of the layout out of both
        // page times.
        timer.restart();
        viewer.generate();
        allPagesMs = timer.nsecsElapsed() / 1e6;
        pages = viewer.pageCount();
    }
    state.counters["statement_ms"] = statementMs;
    state.counters["first_page_ms"] = firstPageMs;
    state.counters["all_pages_ms"] = allPagesMs;
    state.counters["pages"] = pages;
}

void batchAnalytic(benchmark::State& state, const QString& database) {
    const QString host = QCoreApplication::applicationDirPath() + QStringLiteral("/veska-host");
    const QString pdf = QDir::temp().filePath(QStringLiteral("bench-analitico.pdf"));
    const QString xlsx = QDir::temp().filePath(QStringLiteral("bench-analitico.xlsx"));
    const Ask ask = benchAsk();
    // The peak of the child as GNU time sees it: a child forked from this
    // process would count this process's own pages in its peak.
    const QString peakFile = QDir::temp().filePath(QStringLiteral("bench-analitico.peak"));
    const QStringList arguments = {QStringLiteral("/usr/bin/time"),
                                   QStringLiteral("-f"),
                                   QStringLiteral("%M"),
                                   QStringLiteral("-o"),
                                   peakFile,
                                   host,
                                   QStringLiteral("--db"),
                                   database,
                                   QStringLiteral("--report"),
                                   QStringLiteral("analytic"),
                                   QStringLiteral("--from"),
                                   dayText(ask.request.from),
                                   QStringLiteral("--to"),
                                   dayText(ask.request.to),
                                   QStringLiteral("--base-date"),
                                   dayText(ask.request.baseDate),
                                   QStringLiteral("--local-company"),
                                   QStringLiteral("0"),
                                   QStringLiteral("--opening-balance"),
                                   QStringLiteral("0"),
                                   QStringLiteral("--supply-forecast"),
                                   QStringLiteral("--cattle-forecast"),
                                   QStringLiteral("--pdf"),
                                   pdf,
                                   QStringLiteral("--xlsx"),
                                   xlsx};
    // Owns the bytes that argv points into, so it must outlive every execv. The pointers are taken
    // only once the vector is full: growing it moves the strings, and a short one keeps its
    // characters inside the object.
    std::vector<std::string> owned;
    for (const QString& a : arguments)
        owned.push_back(a.toStdString());
    std::vector<char*> argv;
    for (std::string& a : owned)
        argv.push_back(a.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    double peakMb = 0;
    double bestMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const pid_t child = fork();
        if (child == 0) {
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit ends the child without running the exit
            // handlers or flushing the output buffers it copied from the parent; 127 then fails
            // the status check below.
            _exit(127);
        }
        int status = 0;
        // The order matters: after a failed fork child is -1, which waitpid would take as any
        // child, and WEXITSTATUS means something only after a normal exit. GNU time passes on the
        // exit status of the command it ran, so a failure of veska-host shows here too.
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            // SkipWithError does not leave the loop by itself, hence the break; the counters and
            // the removal of the files still follow.
            state.SkipWithError("veska-host, run through /usr/bin/time, failed");
            break;
        }
        QFile peak(peakFile);
        peak.open(QIODevice::ReadOnly);
        // GNU time's %M is in kilobytes, so 204800 gives 200 MB. The highest peak of the runs is
        // kept.
        peakMb = std::max(peakMb, peak.readAll().trimmed().toDouble() / 1024.0);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        // Zero stands for no run yet; taken into the minimum, it would always win. Runs of 900 and
        // 850 ms leave 850.
        bestMs = bestMs == 0 ? ms : std::min(bestMs, ms);
    }
    state.counters["peak_mb"] = peakMb;
    state.counters["best_ms"] = bestMs;
    QFile::remove(peakFile);
    QFile::remove(pdf);
    QFile::remove(xlsx);
}

} // namespace statementbench
