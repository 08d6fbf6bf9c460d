#pragma once
// Display formats of fields, as a report layout or a grid column writes them:
// one module, so a value reads the same on the screen, in a grid and in print.
//
// Numbers: up to three sections "positive;negative;zero". In a section
//   0   a digit, always printed        #   a digit, printed when significant
//   .   the decimal separator          ,   group the integer digits by thousands
//   E+0 / E-0   scientific exponent    'x' or "x"   literal text
// any other character prints as itself. With one section a negative value gets
// a leading minus sign; with two or three the negative section prints the
// absolute value and carries its own signs. A value that rounds to zero uses
// the zero section when there is one. Separators come from the caller's
// symbols (the workstation's locale):
//
//   formatNumber(1234.5,  u"#,0.00;-#,0.00", ptBR)    == "1.234,50"
//   formatNumber(1234.5,  u"-#,0.00;-#,0.00", ptBR)   == "-1.234,50"
//   formatNumber(0,       u"#,0.00;-#,0.00;0", ptBR)  == "0"
//   formatNumber(12,      u"###,###,##0.00", ptBR)    == "12,00"
//
// Dates and times: d dd ddd dddd (day, names), m mm mmm mmmm (month, names;
// minutes right after an hour), yy yyyy, h hh, n nn (minutes), s ss, z zzz,
// am/pm, / and : (separators), quoted literals:
//
//   formatDateTime(QDateTime(QDate(2024, 3, 5), {}), u"dd/mm/yyyy", ptBR) == "05/03/2024"
//
// All functions are pure: the same arguments always give the same text, and
// any format string (however malformed) gives some text rather than an error.
#include "platform/sql/decimal.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QVariant>

namespace veska::data {

struct NumberSymbols {
    QString decimalPoint = QStringLiteral(".");
    QString groupSeparator = QStringLiteral(",");
    QString minusSign = QStringLiteral("-");

    static NumberSymbols fromLocale(const QLocale& locale);
};

// A double formats as the decimal it stands for (platform/sql/decimal.h);
// formatDecimal formats a decimal as it is, such as an exact sum:
//
//   formatNumber(12345678901234.56, u"#,0.00", ptBR)   == "12.345.678.901.234,56"
//   formatNumber(10000000.0 - 9996585.01, u"", ptBR)  == "3414,99"
QString formatNumber(double value, QStringView format, const NumberSymbols& symbols);
QString formatDecimal(const sql::Decimal& value, QStringView format, const NumberSymbols& symbols);

QString formatDateTime(const QDateTime& value, QStringView format, const QLocale& locale);
QString formatDateAndTime(const QDate& date, const QTime& time, QStringView format,
                          const QLocale& locale);

// A value as a report prints it: numbers through formatNumber, dates through
// formatDateTime, everything else as text. An empty format gives the plain
// form: numbers with the locale's decimal separator and no grouping, dates as
// dd/mm/yyyy, date-times with hh:nn:ss when they carry a time.
QString formatValue(const QVariant& value, const QString& format, const QLocale& locale);

// A currency amount in the locale's own currency form ("R$ 1.234,56").
QString formatCurrency(double value, const QLocale& locale);

// The day a zero date serial stands for (30/12/1899): "blank when zero"
// treats it as zero.
QDate zeroDate();

// True for 0, 0.0, the zero date and null; "blank when zero" prints nothing then.
bool isZeroValue(const QVariant& value);

} // namespace veska::data
