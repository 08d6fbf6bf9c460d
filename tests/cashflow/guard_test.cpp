// The minimum-balance guard and the weekly and monthly views of the synthetic
// report, through the report service on the hand-made ERP and on each
// engine: what the header says of a minimum crossed, never crossed or
// negative, in each language, the mark on the lines below it, the closing
// balance of a week or month against the daily report, a week's line opening
// its documents, and the chart's title by day, week or month.
#include "cashflow/cashflowreport.h"
#include "cashflow/layouts.h"
#include "platform/report/reportengine.h"
#include "tests/cashflow/cashflowfixture.h"
#include "tests/support/pdftext.h"

#include <QLocale>

#include <QScopeGuard>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace veska::cashflow;
using namespace veska::test;
using veska::i18n::Language;

namespace {

// Formats with the default QLocale, two decimals and its group separators, so expected amounts
// follow the workstation and not the report's language: 1200 is "1.200,00" under a Brazilian
// locale and "1,200.00" under an American one.
QString amount(double v) {
    return QLocale().toString(v, 'f', 2);
}

// Opening balance 1000: 1500 after the 6th, 0 after the 7th (two payments),
// -400 after the 12th, 1600 after the 20th, until the 31st.
class GuardedReport : public EngineTest {
protected:
    // The smaller payment of the 7th, P-7B, is written before the larger P-7A, so a header that
    // names P-7A first cannot be following the order of insertion or of id. P-7N awaits approval
    // and is larger than both: were it counted, the 7th would close on -5000 instead of 0.
    void SetUpOnEngine() override {
        erp.exec({insert(Receivable{.id = 1, .vencimento = march(6), .valor = 500}),
                  insert(Payable{.id = 1, .vencimento = march(7), .valor = 300, .numero = "P-7B"}),
                  insert(Payable{.id = 2, .vencimento = march(7), .valor = 1200, .numero = "P-7A"}),
                  insert(Payable{.id = 3,
                                 .vencimento = march(7),
                                 .valor = 5000,
                                 .aprovacao = "N",
                                 .numero = "P-7N"}),
                  insert(Payable{.id = 4, .vencimento = march(12), .valor = 400, .numero = "P-12"}),
                  insert(Receivable{
                      .id = 2, .vencimento = march(20), .valor = 2000, .numero = "R-20"})});
    }
    // An empty `minimum` asks for no guard at all, which is not the same as a minimum of 0. The
    // period starts on the base date, so the opening balance of 1000 is the balance before the
    // first line.
    static CashFlowRequest request(std::optional<double> minimum,
                                   Periodicity periodicity = Periodicity::Daily) {
        CashFlowRequest r{
            .from = march(4), .to = march(31), .baseDate = march(4), .openingBalance = 1000};
        r.minimumBalance = minimum;
        r.periodicity = periodicity;
        return r;
    }
    // Writes the prepared report to `name` in the temporary directory and reads the text back from
    // the PDF, so the checks see what is printed and not the report's own data. A PDF without
    // pages gives an empty string, because first() must not be called on an empty list.
    QString firstPage(CashFlowReport& report, const QString& name) {
        const QString path = dir.filePath(name);
        report.writePdf(path);
        const QStringList pages = pdfPages(path);
        return pages.isEmpty() ? QString() : pages.first();
    }
    CashFlowFixture erp;
    QTemporaryDir dir;
};

TEST_P(GuardedReport, TheHeaderSaysWhenAndHowFarTheBalanceGoesBelowTheMinimum) {
    struct Case {
        const char* name;
        double minimum;
        std::optional<QDate> firstBelow;
        double lowest;
        int daysBelow;
        QStringList header; // what the first page must say
        QStringList marked; // the lines that carry the mark
    };
    const QString above = QStringLiteral("o saldo fica acima dele em todo o período");
    // With a minimum of 100 the balance is below it from the 7th to the 19th: five days at 0 and
    // eight at -400, 13 in all. With -100 the days at 0 do not count, which leaves the eight from
    // the 12th. With -1000 no day is below, yet the lowest balance is still reported as -400.
    const std::vector<Case> cases{
        {"crossed on the day of two payments",
         100,
         march(7),
         -400,
         13,
         {"(*) Saldo abaixo do mínimo de " + amount(100) + " a partir de 07/03/2024:",
          "menor saldo " + amount(-400) + " em 12/03/2024, 13 dia(s) abaixo;",
          "maiores pagamentos do dia:", "P-7A " + amount(1200) + "; P-7B " + amount(300)},
         {"07/03/2024", "12/03/2024", "19/03/2024"}},
        {"never crossed", -1000, std::nullopt, -400, 0, {amount(-1000) + ": " + above}, {}},
        {"negative and crossed",
         -100,
         march(12),
         -400,
         8,
         {"(*) Saldo abaixo do mínimo de " + amount(-100) + " a partir de 12/03/2024:"},
         {"12/03/2024"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CashFlowReport report;
        report.prepare(request(c.minimum));
        const BalanceGuard guard = report.balanceGuard();
        EXPECT_EQ(guard.firstDayBelow, c.firstBelow);
        EXPECT_DOUBLE_EQ(guard.lowest, c.lowest);
        // The same day in each case, because the minimum does not move the balance. The -400 lasts
        // until the 19th, and the day reported is the first one that reaches it.
        EXPECT_EQ(guard.lowestDay, march(12));
        EXPECT_EQ(guard.daysBelow, c.daysBelow);
        const QString page = firstPage(report, QStringLiteral("guard.pdf"));
        for (const QString& text : c.header)
            EXPECT_TRUE(page.contains(text)) << text.toStdString() << "\n" << page.toStdString();
        // A payment awaiting approval does not move the balance and is not named.
        EXPECT_FALSE(page.contains(QStringLiteral("P-7N")));
        const QStringList lines = page.split(u'\n');
        for (const QString& line : lines) {
            // A day's line has its date as the second word once the spaces are collapsed. The
            // header line that starts with "(*) Saldo" also holds an asterisk and a date, but its
            // second word is no date, so it is not taken for a day's line.
            const QString day = line.simplified().section(u' ', 1, 1);
            if (QDate::fromString(day, QStringLiteral("dd/MM/yyyy")).isValid()) {
                // Compared both ways: a day below the minimum must carry the mark, and a printed
                // day that is not listed must not.
                EXPECT_EQ(line.contains(u'*'), c.marked.contains(day)) << line.toStdString();
            }
        }
        report.close();
    }
}

TEST_P(GuardedReport, WithoutAMinimumTheHeaderSaysNothingOfIt) {
    CashFlowReport report;
    report.prepare(request(std::nullopt));
    const QString page = firstPage(report, QStringLiteral("plain.pdf"));
    EXPECT_FALSE(page.contains(QStringLiteral("mínimo")));
    EXPECT_FALSE(page.contains(u'*'));
}

// The guard's header lines are in the report's language (the session's,
// when the request leaves it to the session, as the window's does), the
// amounts and days as the workstation writes them.
TEST_P(GuardedReport, TheHeaderSaysItInTheReportsLanguage) {
    struct Case {
        const char* name;
        Language language;
        double minimum;
        QStringList header;
        // When true, the request's own language is emptied and `language` is given to the session
        // instead.
        bool fromTheSession = false;
    };
    const std::vector<Case> cases{
        {"Spanish, crossed",
         Language::Spanish,
         100,
         {"(*) Saldo por debajo del mínimo de " + amount(100) + " desde 07/03/2024:",
          "menor saldo " + amount(-400) + " el 12/03/2024, 13 día(s) por debajo;",
          "mayores pagos del día:", "P-7A " + amount(1200) + "; P-7B " + amount(300)}},
        {"English, crossed",
         Language::English,
         100,
         {"(*) Balance below the minimum of " + amount(100) + " from 07/03/2024:",
          "lowest balance " + amount(-400) + " on 12/03/2024, 13 day(s) below;",
          "largest payments of the day:", "P-7A " + amount(1200) + "; P-7B " + amount(300)}},
        {"Portuguese, never crossed",
         Language::Portuguese,
         -1000,
         {"Saldo mínimo de " + amount(-1000) + ": o saldo fica acima dele em todo o período."}},
        {"Spanish, never crossed",
         Language::Spanish,
         -1000,
         {"Saldo mínimo de " + amount(-1000) +
          ": el saldo queda por encima de él en todo el período."}},
        {"English, never crossed",
         Language::English,
         -1000,
         {"Minimum balance of " + amount(-1000) +
          ": the balance stays above it over the whole period."}},
        {"an English session, the request leaving the language to it",
         Language::English,
         100,
         {"(*) Balance below the minimum of " + amount(100) + " from 07/03/2024:",
          "lowest balance " + amount(-400) + " on 12/03/2024, 13 day(s) below;"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CashFlowRequest r = request(c.minimum);
        r.language = c.language;
        // The session's language outlives the report, so it is put back to Portuguese at the end
        // of each pass, even if the pass throws. Being declared before `report`, the guard runs
        // after the report is destroyed.
        const auto session = qScopeGuard(
            [] { veska::report::setActiveLanguage(veska::report::Language::Portuguese); });
        if (c.fromTheSession) {
            // With the request's language empty, the English text can only come from the session.
            r.language.reset();
            veska::report::setActiveLanguage(c.language);
        }
        CashFlowReport report;
        report.prepare(r);
        // The header's sentences may wrap in the PDF. simplified() turns line breaks and runs of
        // spaces into single spaces, so a text that spans two printed lines is still found.
        const QString page = firstPage(report, QStringLiteral("guard.pdf")).simplified();
        for (const QString& text : c.header)
            EXPECT_TRUE(page.contains(text)) << text.toStdString() << "\n" << page.toStdString();
        report.close();
    }
}

// The chart's page is titled by what one of its bars stands for, a day, a
// week or a month, and its axis of bars names it.
TEST_P(GuardedReport, TheChartsTitleNamesThePeriodicity) {
    struct Case {
        Periodicity periodicity;
        Language language;
        const char* title;
        const char* axis;
    };
    const Case cases[] = {
        {Periodicity::Daily, Language::Portuguese, "Saldo por dia", "Dia"},
        {Periodicity::Weekly, Language::Portuguese, "Saldo por semana", "Semana"},
        {Periodicity::Monthly, Language::Portuguese, "Saldo por mês", "Mês"},
        {Periodicity::Weekly, Language::Spanish, "Saldo por semana", "Semana"},
        {Periodicity::Monthly, Language::Spanish, "Saldo por mes", "Mes"},
        {Periodicity::Daily, Language::English, "Balance per day", "Day"},
        {Periodicity::Weekly, Language::English, "Balance per week", "Week"},
        {Periodicity::Monthly, Language::English, "Balance per month", "Month"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        CashFlowRequest r = request(std::nullopt, c.periodicity);
        r.chart = true;
        r.language = c.language;
        CashFlowReport report;
        report.prepare(r);
        const QString path = dir.filePath(QStringLiteral("chart.pdf"));
        report.writePdf(path);
        const QStringList pages = pdfPages(path);
        // The chart is taken from the last page. With a single page, back() would return the
        // report's own lines, so the test stops here.
        ASSERT_GE(pages.size(), 2);
        const QString chart = pages.back();
        EXPECT_TRUE(chart.contains(QString::fromUtf8(c.title))) << chart.toStdString();
        const QStringList lines = chart.split(u'\n');
        // The axis name must stand alone on its line; a plain contains() would also accept the
        // word inside a longer text.
        EXPECT_TRUE(std::any_of(
            lines.begin(), lines.end(),
            [&c](const QString& line) { return line.trimmed() == QString::fromUtf8(c.axis); }))
            << "the axis of bars names it: " << c.axis << "\n"
            << chart.toStdString();
        // A weekly or monthly chart must not keep a daily title in any of the three languages,
        // whatever language the case asks for.
        if (c.periodicity != Periodicity::Daily) {
            for (const char* daily : {"Saldo por dia", "Saldo por día", "Balance per day"})
                EXPECT_FALSE(chart.contains(QString::fromUtf8(daily))) << daily;
        }
        report.close();
    }
}

// The daily report is prepared first and its lines are copied before it closes, as the reference
// for both groupings.
TEST_P(GuardedReport, WeeksAndMonthsCloseOnTheDailyBalanceAndOpenTheirDocuments) {
    CashFlowReport daily;
    daily.prepare(request(std::nullopt));
    const std::vector<FlowLine> days = daily.dayLines();
    ASSERT_FALSE(days.empty());
    daily.close();
    struct Case {
        Periodicity periodicity;
        QStringList labels;
    };
    // Weeks run from Sunday to Saturday and the first is cut at the start of the period: the 4th
    // is a Monday, so it covers 04/03 to 09/03 and the next starts on Sunday the 10th. The month
    // is labelled by its name, although the period starts on the 4th.
    for (const Case& c :
         std::vector<Case>{{Periodicity::Weekly,
                            {"04/03 a 09/03/2024", "10/03 a 16/03/2024", "17/03 a 23/03/2024"}},
                           {Periodicity::Monthly, {QStringLiteral("Março/2024")}}}) {
        SCOPED_TRACE(c.labels.first().toStdString());
        CashFlowReport report;
        report.prepare(request(100, c.periodicity));
        const QString page = firstPage(report, QStringLiteral("periods.pdf"));
        for (const QString& label : c.labels)
            EXPECT_TRUE(page.contains(label)) << page.toStdString();
        // The 6th has a receivable but is neither the end of a week's label nor the day the
        // balance crosses the minimum or is lowest, so its date would only show up in a day's
        // line.
        EXPECT_FALSE(page.contains(QStringLiteral("06/03/2024"))) << "no day lines";
        // The last line ends on the daily report's closing balance.
        const std::vector<FlowLine> lines = report.syntheticLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_DOUBLE_EQ(lines.back().saldoFinal, days.back().saldoFinal);
        // 1000 + 500 - 1500 - 400 + 2000 = 1600. The fixed figure catches an error that the daily
        // and the grouped report would share.
        EXPECT_DOUBLE_EQ(lines.back().saldoFinal, 1600);
        // The line holding the 7th, as its page links it, opens the
        // documents of all its days.
        veska::report::PageCollector pages;
        ASSERT_EQ(veska::report::ReportEngine(report.layout()).generate(pages),
                  veska::report::ReportEngine::Outcome::Completed);
        std::optional<QString> holding;
        for (const veska::report::DisplayItem* link : pages.pages().front().links()) {
            QDate first, last;
            double before = 0;
            // Keeps the first link whose last day is the 7th or later, which relies on links
            // coming in date order: the week ending on the 9th, or the month ending on the 31st.
            // The dates are read only after readDaysLink succeeds, so links of other kinds are
            // passed over.
            if (!holding && readDaysLink(link->text, &first, &last, &before) && last >= march(7))
                holding = link->text;
        }
        ASSERT_TRUE(holding);
        const std::optional<CashFlowRequest> opened = report.linkRequest(*holding);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->layout, Layout::Documents);
        EXPECT_EQ(opened->firstDay, march(4));
        // The opened documents cover the whole line and not just the 7th.
        EXPECT_EQ(opened->lastDay, c.periodicity == Periodicity::Weekly ? march(9) : march(31));
        // Both lines start on the first day of the period, so the balance before them is the
        // opening 1000, not the 1500 held just before the 7th.
        EXPECT_DOUBLE_EQ(*opened->balanceBefore, 1000);
        report.close();
    }
}

// Runs each TEST_P above once per engine that allEngines() returns, with engineName supplying the
// suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, GuardedReport, ::testing::ValuesIn(allEngines()), engineName);

} // namespace
