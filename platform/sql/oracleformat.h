#pragma once
// Oracle's TO_CHAR and TO_DATE format models, for engines that lack them.
//
// Number models: digits '9' (blank when a leading zero) and '0' (a digit
// always), 'D' or '.' for the decimal mark, 'G' or ',' for the group mark, an
// 'FM' prefix that trims the blanks. Without FM the result has one position more
// than the model for the sign, a blank for a positive number:
//   formatNumber(1, "09")                == " 01"
//   formatNumber(123, "999999999")       == "       123"
//   formatNumber(-5.5, "FM990D00", ',')  == "-5,50"
//   formatNumber(1000, "99")             == "###"        (does not fit)
//
// Date models: YYYY, YY, MM, MON, MONTH, DD, D (Sunday = 1), DY, DAY, HH24, HH,
// HH12, MI, SS, AM/PM, quoted text and the punctuation / - : , . ; and blanks.
// MON, MONTH, DY and DAY follow the case of the model ('DY' SEG, 'Dy' Seg):
//   formatDate(QDateTime(QDate(2024, 3, 5), {}), "DD/MM/YYYY") == "05/03/2024"
//   formatDate(QDateTime(QDate(2024, 3, 5), {}), "DY")         == "TER"
#include "sqlitesession.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace veska::sql {

bool isDateFormatModel(const QString& model);

// nullopt when the model is not a number model this adapter knows.
std::optional<QString> formatNumber(double value, const QString& model, QChar decimalMark = u'.',
                                    QChar groupMark = u',');

// nullopt when the model holds an element this adapter does not know.
std::optional<QString> formatDate(const QDateTime& value, const QString& model,
                                  DateLanguage language = DateLanguage::Portuguese);

// Parses text by a date model; nullopt when the text does not match.
std::optional<QDateTime> parseDate(const QString& text, const QString& model);

// Oracle's TO_CHAR of a number without a model: integers as digits, fractions
// with as many digits as needed (no exponent for everyday amounts).
QString numberToText(double value, QChar decimalMark = u'.');

// Rounds half away from zero on the decimal value the double stands for, as
// Oracle's NUMBER does: round(2.675, 2) is 2.68, not the binary 2.67.
double roundDecimal(double value, int digits);
// The digits of a number with a fixed count of decimals and a full stop as the
// decimal mark, whatever the process locale.
QString fixedDigits(double value, int decimals);
double truncDecimal(double value, int digits);

} // namespace veska::sql
