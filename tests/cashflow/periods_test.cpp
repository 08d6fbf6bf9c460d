// The synthetic report by week and by month, and the minimum-balance guard:
// small hand-made day lines whose sums are worked out in the cases, then
// the statement's own days on the March 2024 ERP, where every week and
// month must add up to its days and end on the daily report's balance.
#include "cashflow/periods.h"
#include "cashflow/statements.h"
#include "tests/cashflow/cashflowfixture.h"

#include <gtest/gtest.h>

using namespace veska::cashflow;
using veska::i18n::Language;
using veska::test::march;

namespace {

// Builds a line of a single day in March 2024. The day's balance is worked out from the amounts,
// but the closing balance is taken as given, so the caller must keep it in step with the lines
// before. The pending amount enters neither.
FlowLine day(int d, double receita, double despesa, double saldo, double pendente = 0) {
    FlowLine line;
    line.first = line.last = march(d);
    line.recebimento = receita;
    line.receita = receita;
    line.despesa = despesa;
    line.pendente = pendente;
    line.saldoDia = receita - despesa;
    line.saldoFinal = saldo;
    return line;
}

// Opening balance 1000. 01/03/2024 is a Friday: the first week of the month
// is Friday and Saturday; 03/03 opens the next one.
const std::vector<FlowLine> kDays = {
    day(1, 100.10, 0, 1100.10), day(2, 0, 50.05, 1050.05, 7), day(4, 0.20, 0.10, 1050.15),
    day(9, 10, 1000, 60.15),    day(10, 0, 100, -39.85, 3),   day(31, 39.85, 0, 0),
};

TEST(Periods, AWeekSumsItsDaysAndEndsOnTheBalanceOfItsLastDay) {
    const auto weeks = periodLines(kDays, Periodicity::Weekly, march(1), march(31));
    // A week without day lines gives no line: 17/03 to 23/03 and 24/03 to 30/03 are missing, which
    // leaves four of the six calendar weeks.
    ASSERT_EQ(weeks.size(), 4u);
    struct Expected {
        QDate first, last;
        double receita, despesa, pendente, saldoDia, saldoFinal;
    };
    // The second week, for example, joins the 4th and the 9th: 0.20 + 10 received, 0.10 + 1000
    // paid, a difference of -989.90. Its closing balance is not summed but taken from the 9th,
    // 60.15.
    const Expected expected[] = {
        {march(1), march(2), 100.10, 50.05, 7, 50.05, 1050.05},
        {march(3), march(9), 10.20, 1000.10, 0, -989.90, 60.15},
        {march(10), march(16), 0, 100, 3, -100, -39.85},
        {march(31), march(31), 39.85, 0, 0, 39.85, 0}, // the week is cut to the period
    };
    for (std::size_t i = 0; i < weeks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(weeks[i].first, expected[i].first);
        EXPECT_EQ(weeks[i].last, expected[i].last);
        EXPECT_DOUBLE_EQ(weeks[i].receita, expected[i].receita);
        EXPECT_DOUBLE_EQ(weeks[i].despesa, expected[i].despesa);
        EXPECT_DOUBLE_EQ(weeks[i].pendente, expected[i].pendente);
        EXPECT_DOUBLE_EQ(weeks[i].saldoDia, expected[i].saldoDia);
        EXPECT_DOUBLE_EQ(weeks[i].saldoFinal, expected[i].saldoFinal);
    }
    // Decimal sums: 0.20 + 10 is 10.2 exactly as the statement would sum it.
    EXPECT_EQ(weeks[1].receita, 10.2);
}

TEST(Periods, AMonthIsTheCalendarMonthCutToThePeriod) {
    std::vector<FlowLine> days = kDays;
    // The helper only makes days of March, so the line is built first and then moved to 1 April.
    FlowLine april = day(1, 5, 0, 5);
    april.first = april.last = QDate(2024, 4, 1);
    days.push_back(april);
    const auto months = periodLines(days, Periodicity::Monthly, march(2), QDate(2024, 4, 10));
    ASSERT_EQ(months.size(), 2u);
    EXPECT_EQ(months[0].first, march(2));
    EXPECT_EQ(months[0].last, march(31));
    EXPECT_EQ(months[1].first, QDate(2024, 4, 1));
    EXPECT_EQ(months[1].last, QDate(2024, 4, 10));
    // The sum is 100.10 + 0.20 + 10 + 39.85, so it includes 1 March although the period starts on
    // the 2nd. The period's limits cut the dates a line shows, not the days it adds up; the caller
    // passes only the days it wants counted.
    EXPECT_DOUBLE_EQ(months[0].receita, 150.15);
    EXPECT_DOUBLE_EQ(months[0].pendente, 10);
    EXPECT_DOUBLE_EQ(months[0].saldoFinal, 0);
    EXPECT_DOUBLE_EQ(months[1].saldoFinal, 5);
    // By day, every line comes back, even the April one that lies after the end date given here.
    EXPECT_EQ(periodLines(days, Periodicity::Daily, march(1), march(31)).size(), days.size());
    EXPECT_TRUE(periodLines({}, Periodicity::Monthly, march(1), march(31)).empty());
}

TEST(Periods, LinesAreNamedInTheSessionsLanguage) {
    FlowLine week;
    week.first = march(3);
    week.last = march(9);
    // A week from Sunday to Saturday across the new year, for the label that has to write the year
    // on both dates.
    FlowLine yearEnd;
    yearEnd.first = QDate(2023, 12, 31);
    yearEnd.last = QDate(2024, 1, 6);
    // The line is held by reference, so the lines must outlive the table. A week within one year
    // writes the year once, at its end; by month, the same week is named after its month alone.
    struct Case {
        const FlowLine& line;
        Periodicity periodicity;
        Language language;
        const char* label;
    };
    const Case cases[] = {
        {kDays[0], Periodicity::Daily, Language::Portuguese, "01/03/2024"},
        {week, Periodicity::Weekly, Language::Portuguese, "03/03 a 09/03/2024"},
        {week, Periodicity::Weekly, Language::Spanish, "03/03 al 09/03/2024"},
        {week, Periodicity::Weekly, Language::English, "03/03 to 09/03/2024"},
        {yearEnd, Periodicity::Weekly, Language::Portuguese, "31/12/2023 a 06/01/2024"},
        {week, Periodicity::Monthly, Language::Portuguese, "Março/2024"},
        {week, Periodicity::Monthly, Language::Spanish, "Marzo/2024"},
        {week, Periodicity::Monthly, Language::English, "March/2024"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lineLabel(c.line, c.periodicity, c.language), QString::fromUtf8(c.label));
}

TEST(BalanceGuardTest, FindsTheFirstDayBelowTheLowestAndTheDaysBelow) {
    // Every calendar day counts, not just those with a line: a day without movement keeps the
    // balance of the line before. With a minimum of 100, the 9th to the 31st are below, 23 days.
    // Below means strictly less, so with a minimum of 0 the 31st, which closes on 0, is left out
    // and 21 remain. The days need not be in one run: 1050.10 catches the 2nd and 3rd, skips the
    // 4th to the 8th, and catches the 23 from the 9th on, 25 in all.
    struct Case {
        const char* name;
        double minimum;
        std::optional<QDate> firstBelow;
        int daysBelow;
    };
    // End-of-day balances: 01 1100.10, 02–03 1050.05, 04–08 1050.15,
    // 09 60.15, 10–30 -39.85, 31 0.
    const Case cases[] = {
        {"NeverCrossed", -100, std::nullopt, 0},
        {"CrossedOnTheNinth", 100, march(9), 23},
        {"OnlyBelowZero", 0, march(10), 21},
        {"TheWholePeriod", 2000, march(1), 31},
        {"JustUnderTheSecondDay", 1050.10, march(2), 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BalanceGuard g = guardBalance(kDays, 1000, c.minimum, march(1), march(31));
        EXPECT_EQ(g.firstDayBelow, c.firstBelow);
        EXPECT_EQ(g.daysBelow, c.daysBelow);
        EXPECT_EQ(g.breached(), c.firstBelow.has_value());
        // The lowest balance does not depend on the minimum, so it is the same in every case. It
        // lasts from the 10th to the 30th, and the first of those days is the one reported.
        EXPECT_DOUBLE_EQ(g.lowest, -39.85);
        EXPECT_EQ(g.lowestDay, march(10));
    }
}

TEST(BalanceGuardTest, DaysBeforeTheFirstLineKeepTheOpeningBalance) {
    const std::vector<FlowLine> late = {day(20, 0, 600, -100)};
    const BalanceGuard g = guardBalance(late, 500, 0, march(1), march(31));
    EXPECT_EQ(g.firstDayBelow, march(20));
    // The balance is 500 up to the 19th and 500 - 600 = -100 from the 20th to the 31st, which
    // makes 12 days.
    EXPECT_EQ(g.daysBelow, 12);
    EXPECT_DOUBLE_EQ(g.lowest, -100);
    // With no lines at all the opening balance holds for the whole period, so a negative one is
    // below zero from the first day to the last.
    const BalanceGuard empty = guardBalance({}, -5, 0, march(1), march(31));
    EXPECT_EQ(empty.firstDayBelow, march(1));
    EXPECT_EQ(empty.daysBelow, 31);
    EXPECT_DOUBLE_EQ(empty.lowest, -5);
    EXPECT_EQ(empty.lowestDay, march(1));
}

// The statement's own days, on the hand-made ERP with titles over March and
// April, on each engine: a week and a month hold exactly the days of their
// calendar week or month, and the last one ends on the daily balance.
class PeriodsOnTheStatement : public veska::test::EngineTest {
protected:
    void SetUpOnEngine() override {
        using namespace veska::test;
        QStringList rows = {scenario::marchErp(), scenario::counterCheque(),
                            scenario::issuedCheque(), scenario::pendingPayablesAtCompanyTwo()};
        // Titles on about a third of the days, some on a weekend, some due
        // on the same day.
        for (int i = 0; i < 24; ++i) {
            // Integer division makes the steps alternate between two and three days: 0, 2, 5, 7,
            // 10 and so on up to 57, which is 27 April.
            const QDate due = march(1).addDays(i * 5 / 2);
            rows << insert(
                Receivable{.id = 100 + i, .vencimento = due, .valor = 1234.56 + i * 10.01});
            // One title in three gets a payable due the day after, eight in all. Their ids run
            // from 200 to 221, clear of the receivables' 100 to 123.
            if (i % 3 == 0)
                rows << insert(
                    Payable{.id = 200 + i, .vencimento = due.addDays(1), .valor = 4000.05 + i});
        }
        for (const QString& sql : rows)
            erp.exec(sql);
    }
    // The database is declared before the component made from it, because members are built in
    // this order and destroyed in reverse.
    veska::test::ErpDatabase erp;
    std::unique_ptr<veska::data::Database> component = erp.component(QStringLiteral("Data_Base"));
};

TEST_P(PeriodsOnTheStatement, AddUpToTheDailyReportAndCloseOnItsBalance) {
    const veska::test::ReportParams p{
        .saldoInicial = 1000.5, .dataInicial = march(1), .dataFinal = QDate(2024, 4, 30)};
    const std::vector<FlowLine> days = veska::test::syntheticDayLines(p);
    // Guards the loops below, which would pass without checking anything if the statement returned
    // no days.
    ASSERT_GT(days.size(), 20u);
    for (Periodicity periodicity : {Periodicity::Weekly, Periodicity::Monthly}) {
        SCOPED_TRACE(periodicity == Periodicity::Weekly ? "weekly" : "monthly");
        const auto lines = periodLines(days, periodicity, p.dataInicial, p.dataFinal);
        ASSERT_FALSE(lines.empty());
        // March and April 2024 touch ten weeks, from the cut one of 1 and 2 March to the cut one
        // of 28 to 30 April. As empty weeks give no line, each of the ten must hold some movement.
        EXPECT_EQ(lines.size(), periodicity == Periodicity::Monthly ? 2u : 10u);
        EXPECT_DOUBLE_EQ(lines.back().saldoFinal, days.back().saldoFinal);
        for (const FlowLine& line : lines) {
            // The first line may start on another weekday, since the period opens on a Friday and
            // cuts its week.
            const bool startsItsWeek =
                line.first.dayOfWeek() == Qt::Sunday || line.first == p.dataInicial;
            if (periodicity == Periodicity::Weekly) {
                EXPECT_TRUE(startsItsWeek) << line.first.toString().toStdString();
            }
            // The expected figures are added up again here, independently of periodLines. The
            // closing balance is overwritten at each day, so it ends as that of the last day in
            // the range; this relies on the days coming in date order.
            double receita = 0, despesa = 0, pendente = 0, saldoFinal = 0;
            for (const FlowLine& d : days) {
                if (d.first < line.first || d.first > line.last)
                    continue;
                receita += d.receita;
                despesa += d.despesa;
                pendente += d.pendente;
                saldoFinal = d.saldoFinal;
            }
            // These are plain binary sums, so they may differ from the decimal ones by their
            // noise; half a cent is allowed. The closing balance is copied and not summed, so it
            // must match exactly.
            EXPECT_NEAR(line.receita, receita, 0.005) << line.first.toString().toStdString();
            EXPECT_NEAR(line.despesa, despesa, 0.005);
            EXPECT_NEAR(line.pendente, pendente, 0.005);
            EXPECT_EQ(line.saldoFinal, saldoFinal);
        }
    }
}

// Runs the test once for each engine the fixture lists, with the engine's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, PeriodsOnTheStatement,
                         ::testing::ValuesIn(veska::test::allEngines()), veska::test::engineName);

} // namespace
