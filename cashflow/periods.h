#pragma once
// The synthetic report's lines by day, week or month, and the minimum-balance
// guard over them. Both work on the daily statement's rows alone: a week or a
// month is the sum of the days it covers, never a statement of its own.
//
//   std::vector<FlowLine> days = dayLines(relatorio);   // one per day with movement
//   auto weeks = periodLines(days, Periodicity::Weekly, from, to);
//   // 03/03–09/03 sums the days of that week and ends on the balance of its last day
//
//   BalanceGuard guard = guardBalance(days, openingBalance, minimum, from, to);
//   if (guard.breached()) ... guard.firstDayBelow, guard.lowest, guard.daysBelow
//
// Weeks run Sunday to Saturday, as the statement's DOMINGO groups them; a
// month is a calendar month. Both are cut to the period: the first week of a
// period that starts on a Wednesday covers Wednesday to Saturday. A week or
// month without movement has no line, as a day without movement has none.
#include "platform/i18n/language.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace veska::data {
class Query;
}

namespace veska::cashflow {

enum class Periodicity { Daily, Weekly, Monthly };

// One line of the synthetic report: the days it covers and what they add up
// to, with the running balance at the end of its last day.
struct FlowLine {
    QDate first, last;      // a day's line: the same day
    double recebimento = 0; // VALOR_RECEBIMENTO
    double cheque = 0;      // VALOR_CHEQUE
    double receita = 0;     // VALOR_RECEITA
    double despesa = 0;     // VALOR_DESPESA (approved payments)
    double pendente = 0;    // VALOR_DESPESA_PENDENTE (awaiting approval)
    double saldoDia = 0;    // SALDO_DIA: receita − despesa
    double saldoFinal = 0;  // SALDO_FINAL at the end of `last`
};

// The rows of the synthetic statement, open and positioned anywhere, as day
// lines in their order; the query is left on its first row.
std::vector<FlowLine> dayLines(data::Query& relatorio);

// The day lines summed by `periodicity` over the period from `from` to `to`
// (daily: the lines as they are). Sums are exact decimal sums.
std::vector<FlowLine> periodLines(const std::vector<FlowLine>& days, Periodicity periodicity,
                                  const QDate& from, const QDate& to);

// How a line is named in the report and the workbook: "05/03/2024" for a day,
// "03/03 a 09/03/2024" for a week (Spanish "al", English "to"), "Março/2024"
// for a month, in the language 1 Portuguese, 2 Spanish, 3 English.
QString lineLabel(const FlowLine& line, Periodicity periodicity, i18n::Language language);

// The balance against the minimum the company must keep. The balance of a day
// without movement is the one the day before ended on; before the first line,
// the opening balance.
struct BalanceGuard {
    double minimum = 0;
    std::optional<QDate> firstDayBelow; // empty: never below over the period
    double lowest = 0;                  // the lowest end-of-day balance of the period
    QDate lowestDay;                    // its first day
    int daysBelow = 0;                  // calendar days that end below the minimum

    bool breached() const { return firstDayBelow.has_value(); }
};

BalanceGuard guardBalance(const std::vector<FlowLine>& days, double openingBalance, double minimum,
                          const QDate& from, const QDate& to);

// Whether a line ends below the minimum (the mark the report prints on it).
inline bool endsBelow(const FlowLine& line, double minimum) {
    return line.saldoFinal < minimum;
}

} // namespace veska::cashflow
