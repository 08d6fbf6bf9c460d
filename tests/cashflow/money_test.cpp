// Money prints the same on both engines and in every place it appears.
// Amounts are decimal in Oracle and PostgreSQL and doubles on SQLite: the
// statements round each document to the cent half away from zero (a tie such
// as 119947189.805 becomes .81 on every engine), and the day's lines, the
// engine's footer sums, the statement's own totals and the CSV all show the
// same cents, without the noise of binary sums.
#include "cashflow/cashflowreport.h"
#include "tests/cashflow/cashflowfixture.h"
#include "tests/support/golden.h"
#include "tests/support/pdftext.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace veska::test;
using veska::cashflow::CashFlowReport;
using veska::cashflow::CashFlowRequest;
using veska::cashflow::Layout;

namespace {

class Money : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        // On 07/03: ten receivables of 10.10 and one of 0.005 (what is left
        // open of a title), which rounds to 0.01; on 12/03 one of
        // 119947189.805, which rounds to 119947189.81.
        QStringList rows;
        for (int id = 1; id <= 10; ++id)
            rows << insert(Receivable{.id = id, .vencimento = march(7), .valor = 10.10});
        rows << insert(Receivable{.id = 11, .vencimento = march(7), .valor = 0.005});
        rows << insert(Receivable{.id = 12, .vencimento = march(12), .valor = 119947189.805});
        erp.exec(rows);
    }
    QStringList pdf(CashFlowReport& report, const QString& name) {
        report.writePdf(dir.filePath(name));
        return pdfPages(dir.filePath(name));
    }
    CashFlowFixture erp;
    QTemporaryDir dir;
};

TEST_P(Money, TiesRoundHalfAwayFromZeroAndTotalsAgreeEverywhere) {
    CashFlowReport report;
    report.use({}, parameters(ReportParams{}));
    report.writeCsv(dir.filePath("s.csv"));
    const QString csv = QString::fromUtf8(fileBytes(dir.filePath("s.csv")));
    for (const char* day :
         {",101.01,0,101.01,", ",119947189.81,0,119947189.81,", ",119947290.82,119947189.81,"})
        EXPECT_TRUE(csv.contains(QLatin1String(day))) << day << "\n" << csv.toStdString();

    const QString synthetic = pdf(report, "s.pdf").join('\n');
    EXPECT_TRUE(synthetic.contains("119.947.189,81")) << synthetic.toStdString();
    // The day's running balance and the footer's total.
    EXPECT_EQ(synthetic.count("119.947.290,82"), 3) << synthetic.toStdString();

    report.use({.layout = Layout::Analytic}, parameters(ReportParams{}));
    const QString analytic = pdf(report, "a.pdf").join('\n');
    EXPECT_TRUE(analytic.contains("101,01")) << analytic.toStdString();
    // The section's footer sums its lines in the engine; the summary's
    // receipts, day and current balance are the statement's own totals.
    EXPECT_EQ(analytic.count("119.947.290,82"), 4) << analytic.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, Money, ::testing::ValuesIn(allEngines()), engineName);

} // namespace
