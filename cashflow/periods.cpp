/*
 * Reads the daily statement into lines, folds them into weeks or months, names them and checks
 * their balances against a minimum. dayLines comes first, and its result feeds both periodLines
 * and guardBalance, which walk it once from front to back and so need it in date order. One table
 * of amounts drives the reading and the summing alike. The closing balance stays out of that
 * table, since a period ends on its last day's balance and not on a sum.
 */
#include "cashflow/periods.h"

#include "platform/data/query.h"
#include "platform/sql/decimal.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <iterator>

namespace veska::cashflow {

namespace {

// The first day of the period (week or month) that holds `day`, before the
// period's own start cuts it.
QDate periodStart(const QDate& day, Periodicity periodicity) {
    switch (periodicity) {
    case Periodicity::Weekly:
        // The remainder turns Sunday's 7 into 0, so a Sunday stays put, while Wednesday 6 March
        // 2024 goes back three days to Sunday 3 March.
        return day.addDays(-(day.dayOfWeek() % 7)); // Qt counts Monday 1 ... Sunday 7
    case Periodicity::Monthly:
        return QDate(day.year(), day.month(), 1);
    case Periodicity::Daily:
        break;
    }
    return day;
}

// Expects the uncut start from periodStart: six days on from a start cut to a Wednesday would run
// past Saturday. For a month it steps to the next first and back a day, so 1 February 2024 gives
// 29 February.
QDate periodEnd(const QDate& start, Periodicity periodicity) {
    switch (periodicity) {
    case Periodicity::Weekly:
        return start.addDays(6);
    case Periodicity::Monthly:
        return start.addMonths(1).addDays(-1);
    case Periodicity::Daily:
        break;
    }
    return start;
}

// The amounts of a line that sum over a period, with the statement's column
// each is read from; the closing balance is the last day's.
struct Amount {
    double FlowLine::*member;
    const char* column;
};
// An amount added to FlowLine needs a row here too, or it is neither read by dayLines nor summed
// by periodLines.
constexpr Amount kSummed[] = {
    {&FlowLine::recebimento, "VALOR_RECEBIMENTO"},   {&FlowLine::cheque, "VALOR_CHEQUE"},
    {&FlowLine::receita, "VALOR_RECEITA"},           {&FlowLine::despesa, "VALOR_DESPESA"},
    {&FlowLine::pendente, "VALOR_DESPESA_PENDENTE"}, {&FlowLine::saldoDia, "SALDO_DIA"},
};

// Running totals for one line, where sums[i] belongs to kSummed[i]; the array takes its size from
// the table, so the two stay in step.
struct LineSums {
    std::array<sql::DecimalSum, std::size(kSummed)> sums;

    void add(const FlowLine& day) {
        for (std::size_t i = 0; i < sums.size(); ++i)
            sums[i].add(day.*kSummed[i].member);
    }
    void into(FlowLine& line) const {
        for (std::size_t i = 0; i < sums.size(); ++i)
            line.*kSummed[i].member = sums[i].value();
    }
};

QLocale localeOf(i18n::Language language) {
    switch (language) {
    case i18n::Language::Spanish:
        return QLocale(QLocale::Spanish, QLocale::Spain);
    case i18n::Language::English:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    case i18n::Language::Portuguese:
        break;
    }
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

} // namespace

std::vector<FlowLine> dayLines(data::Query& relatorio) {
    std::vector<FlowLine> lines;
    for (relatorio.first(); !relatorio.eof(); relatorio.next()) {
        FlowLine line;
        line.first = line.last = QDate::fromString(
            relatorio.fieldByName(QStringLiteral("DATA")).asString(), QStringLiteral("dd/MM/yyyy"));
        for (const Amount& amount : kSummed)
            line.*amount.member =
                relatorio.fieldByName(QString::fromLatin1(amount.column)).asFloat();
        line.saldoFinal = relatorio.fieldByName(QStringLiteral("SALDO_FINAL")).asFloat();
        lines.push_back(line);
    }
    // The loop leaves the query past its last row, so it is rewound for whoever reads it next.
    relatorio.first();
    return lines;
}

std::vector<FlowLine> periodLines(const std::vector<FlowLine>& days, Periodicity periodicity,
                                  const QDate& from, const QDate& to) {
    if (periodicity == Periodicity::Daily)
        return days;
    std::vector<FlowLine> lines;
    LineSums sums;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const FlowLine& day = days[i];
        const QDate start = periodStart(day.first, periodicity);
        // A line's first day is already cut to the period, so the day's start must be cut the same
        // way before comparing. With a period from Wednesday 6 March, Thursday's week starts on
        // the 3rd, is cut to the 6th and matches the open line; uncut, each day of that first week
        // would open a line of its own.
        if (lines.empty() || lines.back().first != std::max(start, from)) {
            if (!lines.empty())
                sums.into(lines.back());
            // The finished line has just received its totals, so the sums start again from zero
            // for the new one.
            sums = LineSums{};
            FlowLine line;
            line.first = std::max(start, from);
            line.last = std::min(periodEnd(start, periodicity), to);
            lines.push_back(line);
        }
        sums.add(day);
        // Overwritten by each day, so the line ends up with the balance of its last day with
        // movement.
        lines.back().saldoFinal = day.saldoFinal;
    }
    // The loop stores totals only when a new line opens, so the last line gets its own here.
    if (!lines.empty())
        sums.into(lines.back());
    return lines;
}

QString lineLabel(const FlowLine& line, Periodicity periodicity, i18n::Language language) {
    const QString dayMonth = QStringLiteral("dd/MM");
    const QString full = QStringLiteral("dd/MM/yyyy");
    switch (periodicity) {
    case Periodicity::Daily:
        break;
    case Periodicity::Weekly: {
        const QString to = language == i18n::Language::Spanish   ? QStringLiteral("al")
                           : language == i18n::Language::English ? QStringLiteral("to")
                                                                 : QStringLiteral("a");
        // The first date shows its year only when the week crosses into another: "29/12/2024 a
        // 04/01/2025".
        return QStringLiteral("%1 %2 %3")
            .arg(line.first.toString(line.first.year() == line.last.year() ? dayMonth : full), to,
                 line.last.toString(full));
    }
    case Periodicity::Monthly: {
        QString month = localeOf(language).standaloneMonthName(line.first.month());
        // Portuguese and Spanish write month names in lower case, so the first letter is raised;
        // the check keeps an empty name from being indexed.
        if (!month.isEmpty())
            month[0] = month[0].toUpper();
        return QStringLiteral("%1/%2").arg(month).arg(line.first.year());
    }
    }
    return line.first.toString(full);
}

// Walks the period in stretches of equal balance instead of day by day, with one line per date
// expected. Take days 1 to 10, opening 500, minimum 100, and lines closing at 80 on day 4 and 300
// on day 7: the stretches are 1–3 at 500, 4–6 at 80 and 7–10 at 300. That gives a lowest of 80 on
// day 4, the first day below, and three days below.
BalanceGuard guardBalance(const std::vector<FlowLine>& days, double openingBalance, double minimum,
                          const QDate& from, const QDate& to) {
    BalanceGuard guard;
    guard.minimum = minimum;
    guard.lowest = openingBalance;
    guard.lowestDay = from;
    if (!from.isValid() || !to.isValid() || from > to)
        return guard;
    // Each stretch of days ends on one balance: from a line's day to the day
    // before the next line (or the period's end).
    double balance = openingBalance;
    QDate day = from;
    std::size_t next = 0;
    // Lines before the period count only for the balance they carry into its first day.
    while (next < days.size() && days[next].last < from)
        balance = days[next++].saldoFinal;
    // Makes the first end-of-day balance replace the opening one set above: opening at 100 with a
    // first day closing at 500 must not report 100 as the lowest.
    bool first = true;
    while (day <= to) {
        if (next < days.size() && days[next].last == day)
            balance = days[next++].saldoFinal;
        const QDate stretchEnd =
            next < days.size() && days[next].last <= to ? days[next].last.addDays(-1) : to;
        // A stretch is at least one day long, so the loop always moves forward.
        const qint64 length = day.daysTo(std::max(stretchEnd, day)) + 1;
        // Strictly lower, so on a tie the earliest day stays.
        if (first || balance < guard.lowest) {
            guard.lowest = balance;
            guard.lowestDay = day;
            first = false;
        }
        // A balance equal to the minimum is not below it, the same rule as endsBelow.
        if (balance < minimum) {
            if (!guard.firstDayBelow)
                guard.firstDayBelow = day;
            guard.daysBelow += static_cast<int>(length);
        }
        day = day.addDays(length);
    }
    return guard;
}

} // namespace veska::cashflow
