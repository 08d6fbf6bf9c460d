#pragma once
// The balance chart that closes the synthetic report when it is asked for:
// the running balance per day as a line that starts at the opening balance,
// the day's receipts (up) and payments (down) as bars, a zero line, the days
// whose balance is below zero shaded red (with a minimum balance: the
// minimum as a dashed line, and the days below it shaded), and the overdue
// receipts (which
// the balance leaves out) noted at the top. Titles, axes and numbers follow
// the report's language and locale.
//
// It is drawn with Qt Charts into the page's painter, so it stays vector in
// a PDF (its labels are text) and looks the same on screen and paper; in the
// preview, resting the mouse on a day shows that day's values.
//
//   BalanceChartData data;
//   data.openingBalance = 1000;
//   data.days.push_back({QDate(2024, 3, 4), 250.0, 100.0, 1150.0});
//   auto picture = balanceChart(data);      // a report::PagePicture
#include "cashflow/periods.h"
#include "platform/report/displaylist.h"
#include "platform/report/language.h"

#include <QDate>
#include <QLocale>

#include <memory>
#include <optional>
#include <vector>

namespace veska::cashflow {

struct BalanceDay {
    QDate day;
    double receipts = 0; // receivable titles and cheques
    double payments = 0; // approved payments: those that move the balance
    double balance = 0;  // at the end of the day
};

struct BalanceChartData {
    double openingBalance = 0;
    std::vector<BalanceDay> days;                 // in date order
    double overdue = 0;                           // receipts overdue before the period
    std::optional<double> minimum;                // the balance the company must keep, when guarded
    Periodicity periodicity = Periodicity::Daily; // what one bar stands for: the title says it
    report::Language language = report::Language::Portuguese;
    QLocale locale;
};

std::shared_ptr<const report::PagePicture> balanceChart(BalanceChartData data);

// The chart's words ("Saldo por dia", the axes, the legend, the note); the
// title and the axis of the bars name the periodicity ("Saldo por semana",
// "Semana"; "Saldo por mês", "Mês").
enum class ChartText {
    Title,
    Balance,
    Receipts,
    Payments,
    BelowZero,
    Day,
    Amount,
    Opening,
    Overdue,
    BelowMinimum,
    Minimum,
    TitleWeekly,
    TitleMonthly,
    Week,
    Month,
};
QString chartText(report::Language language, ChartText id);
ChartText chartTitle(Periodicity periodicity);
ChartText chartAxis(Periodicity periodicity);

} // namespace veska::cashflow
