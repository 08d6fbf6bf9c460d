#include "cashflow/periods.h"

#include "platform/data/query.h"
#include "platform/sql/decimal.h"

#include <QLocale>

#include <algorithm>

namespace veska::cashflow {

namespace {

// The first day of the period (week or month) that holds `day`, before the
// period's own start cuts it.
QDate periodStart(const QDate& day, Periodicity periodicity) {
    switch (periodicity) {
    case Periodicity::Weekly:
        return day.addDays(-(day.dayOfWeek() % 7)); // Qt counts Monday 1 ... Sunday 7
    case Periodicity::Monthly:
        return QDate(day.year(), day.month(), 1);
    case Periodicity::Daily:
        break;
    }
    return day;
}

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

struct LineSums {
    sql::DecimalSum recebimento, cheque, receita, despesa, pendente, saldoDia;

    void add(const FlowLine& day) {
        recebimento.add(day.recebimento);
        cheque.add(day.cheque);
        receita.add(day.receita);
        despesa.add(day.despesa);
        pendente.add(day.pendente);
        saldoDia.add(day.saldoDia);
    }
    void into(FlowLine& line) const {
        line.recebimento = recebimento.value();
        line.cheque = cheque.value();
        line.receita = receita.value();
        line.despesa = despesa.value();
        line.pendente = pendente.value();
        line.saldoDia = saldoDia.value();
    }
};

QLocale localeOf(int language) {
    switch (language) {
    case 2:
        return QLocale(QLocale::Spanish, QLocale::Spain);
    case 3:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    default:
        return QLocale(QLocale::Portuguese, QLocale::Brazil);
    }
}

} // namespace

std::vector<FlowLine> dayLines(data::Query& relatorio) {
    std::vector<FlowLine> lines;
    for (relatorio.first(); !relatorio.eof(); relatorio.next()) {
        FlowLine line;
        line.first = line.last = QDate::fromString(
            relatorio.fieldByName(QStringLiteral("DATA")).asString(), QStringLiteral("dd/MM/yyyy"));
        line.recebimento = relatorio.fieldByName(QStringLiteral("VALOR_RECEBIMENTO")).asFloat();
        line.cheque = relatorio.fieldByName(QStringLiteral("VALOR_CHEQUE")).asFloat();
        line.receita = relatorio.fieldByName(QStringLiteral("VALOR_RECEITA")).asFloat();
        line.despesa = relatorio.fieldByName(QStringLiteral("VALOR_DESPESA")).asFloat();
        line.pendente = relatorio.fieldByName(QStringLiteral("VALOR_DESPESA_PENDENTE")).asFloat();
        line.saldoDia = relatorio.fieldByName(QStringLiteral("SALDO_DIA")).asFloat();
        line.saldoFinal = relatorio.fieldByName(QStringLiteral("SALDO_FINAL")).asFloat();
        lines.push_back(line);
    }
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
        if (lines.empty() || lines.back().first != std::max(start, from)) {
            if (!lines.empty())
                sums.into(lines.back());
            sums = LineSums{};
            FlowLine line;
            line.first = std::max(start, from);
            line.last = std::min(periodEnd(start, periodicity), to);
            lines.push_back(line);
        }
        sums.add(day);
        lines.back().saldoFinal = day.saldoFinal;
    }
    if (!lines.empty())
        sums.into(lines.back());
    return lines;
}

QString lineLabel(const FlowLine& line, Periodicity periodicity, int language) {
    const QString dayMonth = QStringLiteral("dd/MM");
    const QString full = QStringLiteral("dd/MM/yyyy");
    switch (periodicity) {
    case Periodicity::Daily:
        break;
    case Periodicity::Weekly: {
        const QString to = language == 2   ? QStringLiteral("al")
                           : language == 3 ? QStringLiteral("to")
                                           : QStringLiteral("a");
        return QStringLiteral("%1 %2 %3")
            .arg(line.first.toString(line.first.year() == line.last.year() ? dayMonth : full), to,
                 line.last.toString(full));
    }
    case Periodicity::Monthly: {
        QString month = localeOf(language).standaloneMonthName(line.first.month());
        if (!month.isEmpty())
            month[0] = month[0].toUpper();
        return QStringLiteral("%1/%2").arg(month).arg(line.first.year());
    }
    }
    return line.first.toString(full);
}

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
    while (next < days.size() && days[next].last < from)
        balance = days[next++].saldoFinal;
    bool first = true;
    while (day <= to) {
        if (next < days.size() && days[next].last == day)
            balance = days[next++].saldoFinal;
        const QDate stretchEnd =
            next < days.size() && days[next].last <= to ? days[next].last.addDays(-1) : to;
        const qint64 length = day.daysTo(std::max(stretchEnd, day)) + 1;
        if (first || balance < guard.lowest) {
            guard.lowest = balance;
            guard.lowestDay = day;
            first = false;
        }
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
