// How fast the engine lays out and writes a long report: a detail report of
// about 500 pages (one line per document, a group per day with sums in its
// footer, "Página n de m" on every page), from a SQLite query to a PDF file.
// The PDF part alone runs twice on the same pages laid out beforehand: drawn
// by QPainter on QPdfWriter (what Qt's own PDF path costs) and written by
// the PDF device's own writer (PdfDocument).
//
//   build/bin/report_bench --benchmark_counters_tabular=true
#include "bench/usage.h"
#include "platform/report/devices.h"
#include "platform/report/pagepainter.h"
#include "platform/report/pdfdocument.h"
#include "platform/report/report.h"
#include "platform/report/reportengine.h"
#include "tests/support/sqlquerypipeline.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace veska::report;
using veska::test::SqlQueryPipeline;

namespace {

constexpr const char* kUsage =
    "usage: report_bench [benchmark options]\n"
    "The report engine laying out and writing a report of about 500 pages to PDF,\n"
    "and the PDF part alone: QPdfWriter against the PDF device's own writer.\n";

constexpr int rowsPerDay = 20;
constexpr int days = 1390; // 27 800 lines: a little over 500 pages

// The rows of the report, written once into an in-memory SQLite database.
QSqlDatabase movements() {
    static const QSqlDatabase db = [] {
        QSqlDatabase d =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("report-bench"));
        d.setDatabaseName(QStringLiteral(":memory:"));
        d.open();
        QSqlQuery q(d);
        q.exec("create table movimento (data real, documento text, descricao text, valor real)");
        d.transaction();
        q.prepare("insert into movimento values (?, ?, ?, ?)");
        const double firstDay = 45355; // 04/03/2024
        for (int day = 0; day < days; ++day)
            for (int i = 0; i < rowsPerDay; ++i) {
                q.bindValue(0, firstDay + day);
                q.bindValue(1, QString("NF %1/%2").arg(1000 + day).arg(i + 1));
                q.bindValue(2, QString("CLIENTE %1 COMÉRCIO DE ALIMENTOS LTDA").arg(i * 7 % 53));
                q.bindValue(3, (i % 2 ? -1 : 1) * (150.25 + 37.5 * ((day * 31 + i * 17) % 400)));
                q.exec();
            }
        d.commit();
        return d;
    }();
    return db;
}

// The layout: page header with column headings, a line per document, a day
// group with its sums, the page count in the footer.
struct DetailReport {
    SqlQueryPipeline rows{movements(), "select * from movimento order by data, documento"};
    Report report;

    DetailReport() {
        rows.setFieldType("DATA", FieldType::Date);
        report.setUnits(Units::Millimetres);
        report.setMargins(10, 10, 10, 10);
        report.setTwoPasses(true);
        report.setPipeline(&rows);
        Band& header = report.pageHeader();
        header.setHeight(16);
        const TextStyle text8 = TextStyle::arial(8);
        header.addLabel("titulo", "Movimento Diário", {90, 0, 100, 7},
                        TextStyle::arial(14).bold().aligned(Qt::AlignRight));
        const char* headings[] = {"Data", "Documento", "Descrição", "Valor"};
        const qreal lefts[] = {0, 22, 50, 150};
        for (int i = 0; i < 4; ++i)
            header.addLabel(QString("col%1").arg(i), headings[i], {lefts[i], 10, 40, 4},
                            text8.bold());
        header.addRule("regra", {0, 15, 190, 1});

        Group& day = report.addGroup("dia", "DATA");
        day.header().setHeight(5);
        day.header().addField("diaData", "DATA", {0, 0.5, 30, 4}, text8.bold());
        day.footer().setHeight(6);
        day.footer().addRule("diaRegra", {120, 0, 70, 1});
        for (const char* name : {"somaDia", "mediaDia"}) {
            DBCalc* sum =
                day.footer().addSum(name, "VALOR", {name[0] == 's' ? 150.0 : 100.0, 1, 40, 4},
                                    text8.bold().aligned(Qt::AlignRight), "#,0.00;-#,0.00", &day);
            if (name[0] == 'm')
                sum->setCalcType(CalcType::Average);
        }

        Band& detail = report.detail();
        detail.setHeight(4);
        detail.addField("data", "DATA", {0, 0.3, 20, 3.5}, text8, "dd/mm/yyyy");
        detail.addField("documento", "DOCUMENTO", {22, 0.3, 26, 3.5}, text8);
        detail.addField("descricao", "DESCRICAO", {50, 0.3, 95, 3.5}, text8);
        detail.addField("valor", "VALOR", {150, 0.3, 40, 3.5}, text8.aligned(Qt::AlignRight),
                        "#,0.00;-#,0.00");

        Band& footer = report.pageFooter();
        footer.setHeight(6);
        footer.addRule("rodapeRegra", {0, 0, 190, 1});
        footer.addSystemVariable("emissao", SystemVariableKind::PrintDateTime, {0, 1.5, 60, 4})
            ->setStyle(text8);
        footer.addSystemVariable("pagina", SystemVariableKind::PageSetDesc, {140, 1.5, 50, 4})
            ->setStyle(text8.aligned(Qt::AlignRight));
    }
};

// Counts pages and throws them away: the cost of laying out alone.
class CountingSink final : public PageSink {
public:
    void beginDocument(const DocumentInfo&) override {
        pages = 0;
        items = 0;
    }
    void addPage(Page&& page) override {
        items += page.items.size();
        ++pages;
    }
    void endDocument() override {}
    int pages = 0;
    std::size_t items = 0;
};

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void BM_DetailReportToPdf(benchmark::State& state) {
    DetailReport layout;
    QTemporaryDir dir;
    const QString path = dir.filePath("movimento.pdf");
    int pages = 0;
    for (auto _ : state) {
        PdfFileDevice pdf(path);
        layout.report.print(pdf);
        pages = pdf.pagesWritten();
    }
    state.counters["pages"] = pages;
    state.counters["pdf_MB"] = QFileInfo(path).size() / 1e6;
    state.counters["peak_RSS_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_DetailReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DetailReportLayoutOnly(benchmark::State& state) {
    DetailReport layout;
    CountingSink sink;
    for (auto _ : state)
        ReportEngine(layout.report).generate(sink);
    state.counters["pages"] = sink.pages;
    state.counters["items_per_page"] = double(sink.items) / std::max(1, sink.pages);
}
BENCHMARK(BM_DetailReportLayoutOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

// The pages as the screen viewer keeps them: what its page cache costs
// (items and their texts; fonts and component names are shared, not counted).
void BM_DetailReportCachedPages(benchmark::State& state) {
    DetailReport layout;
    double bytes = 0;
    int pages = 0;
    for (auto _ : state) {
        PageCollector cache;
        ReportEngine(layout.report).generate(cache);
        bytes = 0;
        for (const Page& page : cache.pages()) {
            bytes += page.items.capacity() * sizeof(DisplayItem);
            for (const DisplayItem& item : page.items)
                bytes += item.text.capacity() * sizeof(QChar);
        }
        pages = int(cache.pages().size());
    }
    state.counters["pages"] = pages;
    state.counters["cache_MB"] = bytes / 1e6;
    state.counters["cache_KB_per_page"] = bytes / 1e3 / std::max(1, pages);
}
BENCHMARK(BM_DetailReportCachedPages)->Unit(benchmark::kMillisecond)->Iterations(1);

// The pages of the detail report, laid out once for the PDF benchmarks.
const std::vector<Page>& detailPages() {
    static const std::vector<Page> pages = [] {
        DetailReport layout;
        PageCollector collector;
        ReportEngine(layout.report).generate(collector);
        return collector.pages();
    }();
    return pages;
}

std::size_t textItems(const std::vector<Page>& pages) {
    std::size_t texts = 0;
    for (const Page& page : pages)
        for (const DisplayItem& item : page.items)
            texts += item.kind == DisplayItem::Kind::Text;
    return texts;
}

// Writes the laid-out pages into one file per iteration with write(file,
// pages), then counts what the last run wrote: its pages, their texts and the
// file's size.
template <class Write>
void writePdfRuns(benchmark::State& state, const QString& fileName, Write write) {
    const std::vector<Page>& pages = detailPages();
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        write(file, pages);
    }
    state.counters["pages"] = double(pages.size());
    state.counters["texts"] = double(textItems(pages));
    state.counters["pdf_MB"] = QFileInfo(path).size() / 1e6;
}

// The pages painted by QPainter on QPdfWriter at the 1200 dpi the PDF device
// used before it wrote its own PDF: Qt's PDF path, text shaping included.
void BM_PagesThroughQPdfWriter(benchmark::State& state) {
    writePdfRuns(state, "qpdfwriter.pdf", [](QFile& file, const std::vector<Page>& pages) {
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setPageLayout(pageLayoutFor(pages.front().size));
        QPainter painter(&writer);
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(pageLayoutFor(pages[i].size));
                writer.newPage();
            }
            paintPage(painter, pages[i], 1200 / 72.0);
        }
        painter.end();
    });
}
BENCHMARK(BM_PagesThroughQPdfWriter)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same pages through the PDF device's writer: content streams built on
// this thread, compressed in worker threads, fonts embedded once as subsets.
void BM_PagesThroughPdfDocument(benchmark::State& state) {
    writePdfRuns(state, "pdfdocument.pdf", [](QFile& file, const std::vector<Page>& pages) {
        PdfDocument pdf(&file, QStringLiteral("Movimento"));
        for (const Page& page : pages)
            pdf.addPage(page);
        pdf.finish();
    });
}
BENCHMARK(BM_PagesThroughPdfDocument)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (!veska::bench::begin(argc, argv, kUsage, veska::bench::Display::Offscreen))
        return 0; // --help answered
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
