// A report without movement, printed to PDF and read back with pdftotext, on
// both engines: every kind (synthetic, analytic, a day's and the overdue
// receipts' analytic report) still prints its title, what was asked for and
// the opening balance, and says on the page that there is no movement, in
// the report's language. The synthetic report's chart page of such a period
// says so too, and the overdue receipts, which a period without movement can
// still have, stay in their box.
#include "cashflow/cashflowreport.h"
#include "tests/cashflow/cashflowfixture.h"
#include "tests/support/pdftext.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace veska::test;
using veska::cashflow::CashFlowReport;
using veska::cashflow::CashFlowRequest;
using veska::cashflow::Layout;

namespace {

enum class Kind { Synthetic, SyntheticWithChart, Analytic, Receipts, Day, Overdue };

struct Case {
    const char* name;
    Kind kind;
    int language;
    // What the first page must show besides the header's values.
    QStringList shows;
    // What it must not show (an opening balance the layout never prints).
    QStringList hides;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const QStringList kNoMovement = {"Nenhum movimento no período", "Sin movimientos en el período",
                                 "No movements in the period"};

// The opening balance every case asks for.
constexpr double kOpening = 1234.56;

// March 2024 with no document due from 04/03 on: only a receivable overdue
// since 01/03 (25,00), before the period.
class EmptyReport : public ::testing::WithParamInterface<std::tuple<veska::sql::Engine, Case>>,
                    public ::testing::Test {
protected:
    void SetUp() override {
        if (engine() == veska::sql::Engine::Postgres && !pgCluster())
            GTEST_SKIP() << "no PostgreSQL cluster: run through CTest";
        engineUnderTest() = engine();
        erp = std::make_unique<CashFlowFixture>(engine());
        erp->exec(insert(Receivable{.id = 1, .vencimento = march(1), .valor = 25}));
    }
    void TearDown() override {
        erp.reset();
        engineUnderTest() = veska::sql::Engine::Sqlite;
    }
    veska::sql::Engine engine() const { return std::get<0>(GetParam()); }
    const Case& which() const { return std::get<1>(GetParam()); }

    // The request of a case: the synthetic report of 04/03 to 31/03, or one of
    // the analytic reports its preview opens.
    static CashFlowRequest request(const Case& c) {
        CashFlowRequest synthetic{.from = march(4),
                                  .to = march(31),
                                  .baseDate = march(4),
                                  .openingBalance = kOpening,
                                  .chart = c.kind == Kind::SyntheticWithChart,
                                  .language = veska::i18n::languageOf(c.language)};
        switch (c.kind) {
        case Kind::Synthetic:
        case Kind::SyntheticWithChart:
            return synthetic;
        case Kind::Analytic:
            synthetic.layout = Layout::Analytic;
            return synthetic;
        case Kind::Receipts:
            synthetic.layout = Layout::Analytic;
            synthetic.payables = false;
            return synthetic;
        case Kind::Day:
            return veska::cashflow::dayRequest(synthetic, march(20), kOpening);
        case Kind::Overdue: {
            // The receipts overdue before 01/03: there are none.
            synthetic.from = march(1);
            return veska::cashflow::overdueRequest(synthetic, kOpening);
        }
        }
        return synthetic;
    }

    QStringList print(const CashFlowRequest& r) {
        CashFlowReport report;
        report.prepare(r);
        report.layout().setPrintDateTime(QDateTime(QDate(2024, 3, 4), QTime(9, 30)));
        const QString path = dir.filePath("relatorio.pdf");
        report.writePdf(path);
        const QString keep = qEnvironmentVariable("VESKA_KEEP_PDF");
        if (!keep.isEmpty()) {
            const QString name = QString::fromLatin1(which().name) + ".pdf";
            QFile::remove(QDir(keep).filePath(name));
            QFile::copy(path, QDir(keep).filePath(name));
        }
        return pdfPages(path);
    }

    std::unique_ptr<CashFlowFixture> erp;
    QTemporaryDir dir;
};

TEST_P(EmptyReport, PrintsItsHeaderTheOpeningBalanceAndSaysThereIsNoMovement) {
    const Case& c = which();
    const CashFlowRequest r = request(c);
    const QStringList pages = print(r);
    ASSERT_EQ(pages.size(), c.kind == Kind::SyntheticWithChart ? 2 : 1);
    const QString& page = pages[0];
    const auto day = [](const QDate& d) { return d.toString("dd/MM/yyyy"); };
    QStringList shows = c.shows;
    shows << kNoMovement[c.language - 1] << "< Todas >" << day(r.from) << day(r.to)
          << day(r.baseDate) << "VESKA"
          << "Emissão: 04/03/2024 09:30";
    for (const QString& text : shows)
        EXPECT_TRUE(page.contains(text)) << "missing " << text.toStdString() << " in\n"
                                         << page.toStdString();
    for (const QString& text : c.hides)
        EXPECT_FALSE(page.contains(text)) << text.toStdString() << " in\n" << page.toStdString();
    // One language on the page.
    for (int other = 1; other <= 3; ++other) {
        if (other != c.language) {
            EXPECT_FALSE(page.contains(kNoMovement[other - 1]));
        }
    }
    if (c.kind == Kind::SyntheticWithChart) {
        EXPECT_TRUE(pages[1].contains(kNoMovement[c.language - 1])) << pages[1].toStdString();
        EXPECT_TRUE(pages[1].contains("Saldo Disponível:")) << pages[1].toStdString();
    }
}

const Case kCases[] = {
    {"Synthetic",
     Kind::Synthetic,
     1,
     {"Fluxo de Caixa", "Saldo Disponível:", "1.234,56", "Atrasados", "25,00", "Página 1 de 1"},
     {}},
    {"SyntheticInSpanish",
     Kind::Synthetic,
     2,
     {"Fluxo de Caixa", "1.234,56", "25,00", "Página 1 de 1"},
     {}},
    {"SyntheticInEnglish", Kind::Synthetic, 3, {"Fluxo de Caixa", "1.234,56", "Page 1 of 1"}, {}},
    {"SyntheticWithItsChart",
     Kind::SyntheticWithChart,
     1,
     {"Fluxo de Caixa", "1.234,56", "25,00", "Página 1 de 2"},
     {}},
    {"SyntheticWithItsChartInEnglish",
     Kind::SyntheticWithChart,
     3,
     {"1.234,56", "Page 1 of 2"},
     {}},
    // The summary: the opening balance, nothing received or paid.
    {"Analytic",
     Kind::Analytic,
     1,
     {"Fluxo de Caixa Analítico", "Saldo Inicial", "1.234,56", "Saldo Atual", "Pag.:"},
     {}},
    {"AnalyticInSpanish", Kind::Analytic, 2, {"Fluxo de Caixa Analítico", "1.234,56"}, {}},
    {"AnalyticInEnglish", Kind::Analytic, 3, {"Fluxo de Caixa Analítico", "1.234,56"}, {}},
    // Receipts alone have no summary, so no balance either.
    {"AnalyticReceipts",
     Kind::Receipts,
     1,
     {"Fluxo de Caixa Analítico - Receber"},
     {"Saldo Inicial", "1.234,56"}},
    // A day and the overdue box open the documents behind them; with none,
    // the balance carried into the day is still there.
    {"DayOpenedFromTheSynthetic",
     Kind::Day,
     1,
     {"Fluxo de Caixa - Documentos", "Documentos do dia 20/03/2024", "Saldo Anterior", "1.234,56"},
     {}},
    {"DayInEnglish", Kind::Day, 3, {"Documentos do dia 20/03/2024", "1.234,56"}, {}},
    {"OverdueOpenedFromTheSynthetic",
     Kind::Overdue,
     1,
     {"Fluxo de Caixa - Documentos", "Recebimentos atrasados (vencidos antes de 01/03/2024)"},
     {"Saldo Anterior"}},
    {"OverdueInSpanish", Kind::Overdue, 2, {"Recebimentos atrasados"}, {}},
};

std::string caseName(const ::testing::TestParamInfo<EmptyReport::ParamType>& info) {
    return std::string(std::get<1>(info.param).name) +
           (std::get<0>(info.param) == veska::sql::Engine::Sqlite ? "_Sqlite" : "_Postgres");
}

INSTANTIATE_TEST_SUITE_P(Kinds, EmptyReport,
                         ::testing::Combine(::testing::ValuesIn(allEngines()),
                                            ::testing::ValuesIn(kCases)),
                         caseName);

} // namespace
