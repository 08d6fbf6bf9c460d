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

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <utility>
#include <vector>

using namespace veska::test;
using veska::cashflow::CashFlowReport;
using veska::cashflow::Layout;

namespace {

class Money : public EngineTest {
protected:
    void SetUpOnEngine() override {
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

// Large amounts, halves and the noise of SQLite's arithmetic, through every
// output of the report: the synthetic PDF, the CSV, the worksheet, and the
// analytic PDF with the engine's footer sums. The figures are what
// PostgreSQL's exact numeric gives; SQLite must give the same.
struct MoneyCase {
    const char* name;
    double opening;
    std::vector<std::pair<int, double>> receipts; // day of March, amount
    std::vector<std::pair<int, double>> payments;
    QStringList csv;      // lines of the synthetic CSV hold these
    QStringList pdf;      // the synthetic PDF shows these
    QStringList analytic; // and the analytic PDF these
    // SALDO_FINAL and SALDO_DIA of the first day, as the CSV writes them
    // and as the worksheet's number cells hold them.
    const char* saldoFinal;
    const char* saldoDia;
};

void PrintTo(const MoneyCase& c, std::ostream* os) {
    *os << c.name;
}

const MoneyCase moneyCases[] = {
    {"around 1e13",
     12345678901234.56,
     {{7, 1234.57}},
     {{7, 0.01}},
     {",0.01,12345678902469.12,1234.56,", ",12345678901234.56\r\n"},
     {"12.345.678.901.234,56", "12.345.678.902.469,12"},
     {"12.345.678.901.234,56", "12.345.678.902.469,12", "1.234,56"},
     "12345678902469.12",
     "1234.56"},
    {"around 1e14",
     123456789012345.67,
     {{7, 100}},
     {},
     {",0,123456789012445.67,100,", ",123456789012345.67\r\n"},
     {"123.456.789.012.345,67", "123.456.789.012.445,67"},
     {"123.456.789.012.445,67"},
     "123456789012445.67",
     "100"},
    {"just under -1e15",
     -999999999999999.88,
     {{7, 0.5}},
     {},
     {",0,-999999999999999.38,0.5,", ",-999999999999999.88\r\n"},
     {"-999.999.999.999.999,88", "-999.999.999.999.999,38"},
     {"-999.999.999.999.999,38"},
     "-999999999999999.38",
     "0.5"},
    {"halves that round away from zero",
     1234567890123.565,
     {{7, 0.005}, {7, 0.005}},
     {{8, 0.125}},
     {",0,1234567890123.585,0.02,", ",0.13,1234567890123.455,-0.13,", ",1234567890123.565\r\n"},
     {"1.234.567.890.123,57", "1.234.567.890.123,59", "1.234.567.890.123,46", "-0,13"},
     {"1.234.567.890.123,57", "1.234.567.890.123,46", "-0,11"},
     "1234567890123.585",
     "0.02"},
    {"differences of SQLite's sums",
     0,
     {{7, 10000000}, {8, 1234.56}},
     {{7, 9996585.01}, {8, 8294885.578}},
     {",9996585.01,3414.99,3414.99,", ",8294885.58,-8290236.03,-8293651.02,"},
     {"3.414,99", "-9.996.585,01", "-8.290.236,03"},
     {"-8.290.236,03", "18.291.470,59", "10.001.234,56"},
     "3414.99",
     "3414.99"},
};

class MoneyOutputs : public ::testing::TestWithParam<std::tuple<veska::sql::Engine, MoneyCase>> {
protected:
    MoneyOutputs() { engineUnderTest() = engine(); }
    void SetUp() override {
        if (engine() == veska::sql::Engine::Postgres && !pgCluster())
            GTEST_SKIP() << "no PostgreSQL cluster: run through CTest";
        engineUnderTest() = engine();
        erp = std::make_unique<CashFlowFixture>();
        const MoneyCase& c = std::get<1>(GetParam());
        QStringList rows;
        int id = 1;
        for (const auto& [day, amount] : c.receipts)
            rows << insert(Receivable{.id = id++, .vencimento = march(day), .valor = amount});
        for (const auto& [day, amount] : c.payments)
            rows << insert(Payable{.id = id++, .vencimento = march(day), .valor = amount});
        erp->exec(rows);
    }
    void TearDown() override {
        erp.reset();
        engineUnderTest() = veska::sql::Engine::Sqlite;
    }
    veska::sql::Engine engine() const { return std::get<0>(GetParam()); }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    std::unique_ptr<CashFlowFixture> erp;
    QTemporaryDir dir;
};

// The worksheet's numbers by openpyxl, a reader we did not write: the cells
// of a column at the first row, in Python's shortest form.
QStringList worksheetNumbers(const QString& path, const QStringList& columns) {
    QProcess python;
    python.start(
        "/usr/bin/python3",
        QStringList{"-c",
                    "import openpyxl, sys\n"
                    "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                    "head = [c.value for c in ws[1]]\n"
                    "row = [c.value for c in ws[2]]\n"
                    "for name in sys.argv[2:]:\n"
                    "    v = row[head.index(name)]\n"
                    "    print(repr(v) if isinstance(v, (int, float)) else 'text ' + str(v))\n",
                    path} +
            columns);
    python.waitForFinished(60000);
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed().split('\n');
}

TEST_P(MoneyOutputs, EveryOutputCarriesTheExactCents) {
    const MoneyCase& c = std::get<1>(GetParam());
    ReportParams params;
    params.saldoInicial = c.opening;
    CashFlowReport report;
    report.use({}, parameters(params));
    report.writeCsv(file("s.csv"));
    report.writePdf(file("s.pdf"));
    report.writeXlsx(file("s.xlsx"));

    const QString csv = QString::fromUtf8(fileBytes(file("s.csv")));
    for (const QString& expected : c.csv)
        EXPECT_TRUE(csv.contains(expected)) << expected.toStdString() << "\n" << csv.toStdString();
    const QStringList lines = csv.split("\r\n");
    ASSERT_GE(lines.size(), 2);
    const QStringList head = lines[0].split(',');
    const QStringList first = lines[1].split(',');
    ASSERT_EQ(head.size(), first.size()) << lines[1].toStdString();
    EXPECT_EQ(first[head.indexOf("SALDO_FINAL")], c.saldoFinal);
    EXPECT_EQ(first[head.indexOf("SALDO_DIA")], c.saldoDia);

    const QString synthetic = pdfPages(file("s.pdf")).join('\n');
    for (const QString& expected : c.pdf)
        EXPECT_TRUE(synthetic.contains(expected)) << expected.toStdString() << "\n"
                                                  << synthetic.toStdString();

    // The cells hold the doubles nearest the CSV's decimals, not the
    // noise of the engine's arithmetic.
    const QStringList cells = worksheetNumbers(file("s.xlsx"), {"SALDO_FINAL", "SALDO_DIA"});
    ASSERT_EQ(cells.size(), 2) << cells.join('|').toStdString();
    for (int i = 0; i < 2; ++i) {
        const char* expected = i == 0 ? c.saldoFinal : c.saldoDia;
        bool number = false;
        EXPECT_EQ(cells[i].toDouble(&number), QByteArray(expected).toDouble())
            << cells[i].toStdString() << " for " << expected;
        EXPECT_TRUE(number) << cells[i].toStdString();
    }

    report.use({.layout = Layout::Analytic}, parameters(params));
    report.writePdf(file("a.pdf"));
    const QString analytic = pdfPages(file("a.pdf")).join('\n');
    for (const QString& expected : c.analytic)
        EXPECT_TRUE(analytic.contains(expected)) << expected.toStdString() << "\n"
                                                 << analytic.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoneyOutputs,
    ::testing::Combine(::testing::ValuesIn(allEngines()), ::testing::ValuesIn(moneyCases)),
    [](const auto& info) {
        QString name = QString::fromLatin1(std::get<1>(info.param).name);
        name.replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
        return (name + '_' +
                QString::fromStdString(engineName(::testing::TestParamInfo<veska::sql::Engine>(
                    std::get<0>(info.param), info.index))))
            .toStdString();
    });

} // namespace
