// Both layouts printed to PDF over the report statements, through the report
// service, and read back with pdftotext. The whole text of each is kept as a
// golden file (tests/cashflow/golden/*.txt; VESKA_UPDATE_GOLDEN=1 writes them
// anew after a deliberate change).
#include "cashflow/cashflowreport.h"
#include "platform/report/reportengine.h"
#include "tests/cashflow/cashflowfixture.h"
#include "tests/support/golden.h"
#include "tests/support/pdfcompare.h"
#include "tests/support/pdftext.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace veska::test;
using veska::cashflow::CashFlowReport;
using veska::cashflow::CashFlowRequest;
using veska::cashflow::Layout;

namespace {

// Each test gets its own instance from GoogleTest, hence its own ERP data and an empty temporary
// folder; no PDF written by one test can be read by another.
class LayoutsTest : public ::testing::Test {
protected:
    // The reports cover 04/03 to 31/03/2024, so the receivable of 01/03 is the overdue one and its
    // 25,00 stays out of the closing balances. Rows without a valor take the fixture's default,
    // 100 for a receivable and 80 for a payable, as the totals below show. The payable of 30
    // awaits approval: the synthetic balance leaves it out, the analytic one counts it.
    void SetUp() override {
        // Two weeks of movement and an overdue receivable.
        erp.exec(
            {insert(Receivable{.id = 1, .vencimento = march(6), .numero = "R-1"}),
             insert(Receivable{.id = 2,
                               .vencimento = march(13),
                               .valor = 1234.5,
                               .numero = "R-2",
                               .cliente = 11}),
             insert(Receivable{.id = 3, .vencimento = march(1), .valor = 25}),
             insert(Payable{.id = 1,
                            .vencimento = march(7),
                            .numero = "P-1",
                            .observacao = "Frete das cargas de bovinos entregues na unidade de "
                                          "abate, conforme conhecimentos anexos ao processo."}),
             insert(Payable{.id = 2,
                            .vencimento = march(12),
                            .valor = 30,
                            .aprovacao = "N",
                            .numero = "P-2"})});
    }
    // The request's report through the report service, as PDF, read back.
    QStringList print(const CashFlowRequest& request, const ReportParams& params = {}) {
        // A report made for this one call carries nothing over from an earlier request, which
        // makes its text the yardstick for a report that is used again.
        CashFlowReport report;
        return print(report, request, params);
    }
    // Takes the caller's report, so that one object can go through several requests. The request
    // is set first, then the layout's print time, then the file is written. The fixed 04/03/2024
    // 09:30 keeps the footer, and with it the golden text, the same on every run.
    QStringList print(CashFlowReport& report, const CashFlowRequest& request,
                      const ReportParams& params) {
        report.use(request, parameters(params));
        const bool analytic = request.layout == Layout::Analytic;
        // The name depends on the layout alone, so a second print of the same layout goes to the
        // same path. Comparing two prints still works because the text is read back before this
        // method returns.
        const QString path = dir.filePath(analytic ? "analitico.pdf" : "sintetico.pdf");
        // The page footer prints the moment of printing.
        report.layout().setPrintDateTime(QDateTime(QDate(2024, 3, 4), QTime(9, 30)));
        report.writePdf(path);
        // When the variable names a folder, the PDF is kept there for a look by eye. QFile::copy
        // does not replace an existing file, so the first PDF of each name stays until it is
        // deleted.
        const QString keep = qEnvironmentVariable("VESKA_KEEP_PDF");
        if (!keep.isEmpty())
            QFile::copy(path, QDir(keep).filePath(QFileInfo(path).fileName()));
        return pdfPages(path);
    }
    // These flags go into the request only. A test that drops one side sets the matching parameter
    // too, so analytic(true, false) goes with .pagar = 0.
    static CashFlowRequest analytic(bool receivables = true, bool payables = true) {
        return {.layout = Layout::Analytic, .receivables = receivables, .payables = payables};
    }
    CashFlowFixture erp;
    QTemporaryDir dir;
};

// One report serves requests that read different sources in turn, each as a
// report of its own prints it.
TEST_F(LayoutsTest, OneReportServesRequestsOfOtherSourcesInTurn) {
    struct Ask {
        const char* name;
        CashFlowRequest request;
        ReportParams params;
    };
    // Neighbouring requests differ in the sections or sources they need, and the receivables come
    // back after the payables and the synthetic report have run. Anything left over from those
    // would show in the second receivables print.
    const Ask asks[] = {
        {"analytic, receivables", analytic(true, false), {.pagar = 0}},
        {"analytic, both", analytic(), {}},
        {"analytic, payables", analytic(false, true), {.receber = 0}},
        {"synthetic, supplies", {.supplyForecast = true}, {.previsaoCompras = "S"}},
        {"analytic, receivables again", analytic(true, false), {.pagar = 0}},
        {"synthetic", {}, {}},
    };
    // Declared outside the loop on purpose: a report made for each request would leave nothing to
    // test.
    CashFlowReport shared;
    for (const Ask& ask : asks) {
        SCOPED_TRACE(ask.name);
        const QStringList alone = print(ask.request, ask.params);
        // Two empty lists would compare equal and prove nothing.
        ASSERT_FALSE(alone.isEmpty());
        EXPECT_EQ(print(shared, ask.request, ask.params), alone);
    }
}

TEST_F(LayoutsTest, SyntheticReport) {
    const QStringList pages = print({.supplyForecast = true}, ReportParams{.saldoInicial = 5000});
    ASSERT_EQ(pages.size(), 1);
    const QString& text = pages[0];
    for (const char* expected : {"Fluxo de Caixa",  "Empresa Local:",
                                 "< Todas >",       "Período:",
                                 "04/03/2024",      "31/03/2024",
                                 "Data Base:",      "Saldo Disponível:",
                                 "5.000,00",        "Recebimento",
                                 "Total a Receber", "Pagamento",
                                 "Saldo Atual",     "QUA",
                                 "06/03/2024",      "-80,00",
                                 "1.234,50",        "Atrasados",
                                 "25,00",           "VESKA - Sistemas Coporativos",
                                 "Usuário:",        "VESKA",
                                 "Emissão:",        "Página 1 de 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    // The count is case-sensitive, so "Total a Receber" does not add to it and one row of totals
    // is expected.
    EXPECT_EQ(text.count("TOTAL"), 1);
    // 5000 + 100 - 80 (pending 30 left out) + 1234.50
    EXPECT_TRUE(text.contains("6.254,50")) << text.toStdString();
}

// Receipts fill the first page; payments and the closing summary share the second. The approval
// and remarks columns belong to payments alone, so their absence from the first page is checked as
// well. The 110 paid is 80 plus the 30 still awaiting approval.
TEST_F(LayoutsTest, AnalyticReportSectionsOnTheirOwnPages) {
    const QStringList pages = print(analytic(), ReportParams{.saldoInicial = 5000});
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("Fluxo de Caixa Analítico"));
    EXPECT_TRUE(pages[0].contains("Recebimentos"));
    EXPECT_FALSE(pages[0].contains("Ag.Aprovação"));
    EXPECT_FALSE(pages[0].contains("Observação"));
    EXPECT_TRUE(pages[1].contains("Pagamentos"));
    EXPECT_TRUE(pages[1].contains("Ag.Aprovação"));
    EXPECT_TRUE(pages[1].contains("Observação"));
    EXPECT_TRUE(pages[1].contains("Frete das cargas"));
    EXPECT_TRUE(pages[1].contains("Saldo Inicial"));
    EXPECT_TRUE(pages[1].contains("Saldo Atual"));
    // 5000 + 1334.50 - 110
    EXPECT_TRUE(pages[1].contains("6.224,50")) << pages[1].toStdString();
}

TEST_F(LayoutsTest, AnalyticTitlesByReceberAndPagar) {
    struct Case {
        bool receber, pagar;
        const char* title;
        bool summary;
    };
    const Case cases[] = {{true, false, "Fluxo de Caixa Analítico - Receber", false},
                          {false, true, "Fluxo de Caixa Analítico - Pagar", false},
                          {true, true, "Fluxo de Caixa Analítico", true}};
    // The one-sided titles begin with the same words as the two-sided one, so the summary and the
    // section heading are what tell the three apart. Both are expected only when receipts and
    // payments are printed together.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const QStringList pages =
            print(analytic(c.receber, c.pagar),
                  ReportParams{.pagar = c.pagar ? 1 : 0, .receber = c.receber ? 1 : 0});
        const QString all = pages.join("\n");
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(c.title)));
        EXPECT_EQ(all.contains("Saldo Inicial"), c.summary);
        EXPECT_EQ(all.contains("Recebimentos"), c.receber && c.pagar);
    }
}

TEST_F(LayoutsTest, GoldenTextOfBothLayouts) {
    struct Case {
        const char* golden;
        CashFlowRequest request;
        ReportParams params;
    };
    const Case cases[] = {
        {"synthetic.txt", {.cattleForecast = true}, {.saldoInicial = 5000}},
        {"analytic.txt", analytic(), {.saldoInicial = 5000}},
        {"analytic-receivables.txt", analytic(true, false), {.saldoInicial = 5000, .pagar = 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        // The form feed between pages makes the page breaks part of the golden text: a line that
        // moves to the next page changes the file even if no word does.
        const QString text = print(c.request, c.params).join(u'\f');
        veska::test::expectGolden(QStringLiteral(VESKA_SOURCE_DIR "/tests/cashflow/golden/") +
                                      QLatin1String(c.golden),
                                  text.toUtf8());
    }
}

// The synthetic report with its chart, written by the PDF device and by
// QPainter on QPdfWriter: the same words and, within anti-aliasing, the same
// pixels, the chart's page included.
TEST_F(LayoutsTest, ChartPageDrawsAsQtsOwnPdf) {
    // Opening at -50 takes the running balance to both sides of zero: 50 on 06/03, -30 on 07/03
    // and 1204.50 on 13/03.
    CashFlowReport report;
    report.use({.chart = true}, parameters({.saldoInicial = -50}));
    veska::report::PageCollector pages;
    // The pages are generated once and given to both writers, so a difference between the two
    // files comes from the writing and not from the layout.
    ASSERT_EQ(veska::report::ReportEngine(report.layout()).generate(pages),
              veska::report::ReportEngine::Outcome::Completed);
    ASSERT_GE(pages.pages().size(), 2u);
    const QString ours = dir.filePath("grafico.pdf");
    const QString qt = dir.filePath("grafico-qt.pdf");
    {
        veska::report::PdfFileDevice device(ours);
        device.beginDocument(pages.info());
        // The loop variable is a copy because addPage takes it by move, while the collected pages
        // are needed again for Qt's writer.
        for (veska::report::Page page : pages.pages())
            device.addPage(std::move(page));
        device.endDocument();
    }
    ASSERT_TRUE(writeThroughQPdfWriter(pages.pages(), qt));
    EXPECT_EQ(pdfPages(ours), pdfPages(qt));
    // Pages are numbered from 1 here, so the last page's number equals the count. The check for at
    // least two pages above keeps the pair from naming the same page twice.
    const int last = int(pages.pages().size());
    for (int page : {1, last}) {
        SCOPED_TRACE(page);
        const auto c =
            comparePages(ours, qt, page, 110, dir.filePath(QString("grafico-%1").arg(page)));
        ASSERT_TRUE(c.rendered);
        // The limit is two pixels in a thousand: of 1,000,000 pixels, fewer than 2,000 may differ.
        EXPECT_LT(c.differingShare(), 0.002) << c.differing << " of " << c.pixels << " pixels";
    }
    // This runs after the comparisons, so a failed EXPECT still leaves its files in the folder,
    // while a failed ASSERT returns before the copy.
    const QString keep = qEnvironmentVariable("VESKA_KEEP_PDF");
    if (!keep.isEmpty())
        for (const QString& name : QDir(dir.path()).entryList({"grafico*"}))
            QFile::copy(dir.filePath(name), QDir(keep).filePath(name));
}

// What a documents report says it lists (its header's subject), from its
// first page.
QString subjectOf(veska::report::Report& report) {
    veska::report::PageCollector pages;
    veska::report::ReportEngine(report).generate(pages);
    // The first item of that component wins, and a first page without one gives an empty string.
    // At least one page must have been generated for front() to be valid.
    for (const veska::report::DisplayItem& item : pages.pages().front().items)
        if (item.component == QLatin1String("ppAssunto"))
            return item.text;
    return {};
}

TEST_F(LayoutsTest, ALinkOpensItsReportThroughThePresenterOfThePreview) {
    struct Case {
        const char* name;
        QString link;
        QStringList opened; // the subjects of what the presenter shows next
    };
    const Case cases[] = {
        {"a day's line",
         veska::cashflow::dayLink(march(6), 1000),
         {QStringLiteral("Documentos do dia 06/03/2024")}},
        {"the overdue box",
         veska::cashflow::kOverdueLink,
         {QStringLiteral("Recebimentos atrasados (vencidos antes de 04/03/2024)")}},
        {"another text", QStringLiteral("dia:ontem"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CashFlowReport report;
        report.use({.from = march(4), .to = march(31), .baseDate = march(4)},
                   parameters({.saldoInicial = 1000}));
        veska::report::Report* synthetic = nullptr;
        QStringList opened;
        // The presenter is entered again from within itself. Its first call gets the synthetic
        // report and follows the link; onLink then calls the same presenter with the documents
        // report, whose subject is recorded. The pointer must be set before onLink is called, or
        // the nested call would take the documents report for the synthetic one. A text that is no
        // known link brings no nested call, so the list stays empty.
        report.preview([&](veska::report::Report& shown) {
            if (synthetic) {
                opened << subjectOf(shown);
                return;
            }
            synthetic = &shown;
            ASSERT_TRUE(shown.onLink) << "the synthetic preview's lines are links";
            shown.onLink(c.link);
        });
        EXPECT_EQ(opened, c.opened);
        ASSERT_TRUE(synthetic);
        // The pointer is read after preview() has returned, so the shown report has to outlive
        // that call.
        EXPECT_FALSE(synthetic->onLink) << "a link opens nothing once its preview is closed";
    }
}

} // namespace
