#pragma once
// Display formats of fields, in the notation the forms and reports use.
//
// Numbers: up to three sections "positive;negative;zero". '0' is a digit that
// always shows, '#' one that shows when significant, the first '.' places the
// decimal mark, a ',' in the integer part turns on thousands grouping, text in
// quotes and other characters are copied. With a negative section the number
// is formatted without its sign (the section writes its own); with one section
// a negative number gets a leading minus. Marks come from the locale given.
//   formatNumber("#,0.00;-#,0.00", 1234.5, pt_BR)   == "1.234,50"
//   formatNumber("-#,0.00;-#,0.00", 80, pt_BR)      == "-80,00"
//   formatNumber("#,0.00;-#,0.00;0", 0, pt_BR)      == "0"
//   formatNumber("###,###,##0.00", -7, pt_BR)       == "-7,00"
//
// Dates: d dd m mm yy yyyy h hh n nn s ss (mm right after an hour means
// minutes), '/' and ':' as written, text in quotes copied.
//   formatDateTime("dd/mm/yyyy", QDateTime(QDate(2024, 3, 5), {})) == "05/03/2024"
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace veska::data {

QString formatNumber(const QString& format, double value, const QLocale& locale = QLocale());
QString formatDateTime(const QString& format, const QDateTime& value);

} // namespace veska::data
