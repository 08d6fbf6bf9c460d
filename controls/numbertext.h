#pragma once
// The text rules of the numeric edit, apart from any widget: how an edit text
// reads as a number and how a number is written back. They take the separators
// as arguments so that callers decide when the locale is read.
//
//   valueFromText(u"1.234,56", u',')                       == 1234.56
//   valueFromText(u"-0", u',')                             == 0.0
//   formatFixed(3.14159, 2, u",")                          == "3,14"
//   formatNumber(1234567.891, 2, u",", u".")               == "1.234.567,89"
#include <QString>
#include <QStringView>

namespace veska::controls {

// Reads a text as the numeric edit does: keeps the digits 0-9 and the first
// decimal separator, ignores every other character (group separators, blanks,
// letters, minus signs anywhere but first), and negates when the text starts
// with "-" and some digit or separator followed. The empty text reads as 0.
// A text with more digits than a double can hold reads as the largest double.
double valueFromText(QStringView text, QChar decimalSeparator);

// Fixed notation: an optional "-", the integer digits, and `decimals` digits
// after the separator (none, and no separator, when `decimals` is 0). Rounds
// half away from zero on the shortest decimal form of the value, so 2.675 with
// two decimals is 2.68 even though the nearest double lies just below it. A
// value that rounds to zero is written without a sign.
QString formatFixed(double value, int decimals, QStringView decimalSeparator);

// As formatFixed, with `groupSeparator` between every three integer digits.
QString formatNumber(double value, int decimals, QStringView decimalSeparator,
                     QStringView groupSeparator);

// The most digits after the separator that the edit writes: a double carries
// no more than 17 significant digits, so further places would only show noise.
inline constexpr int kMaxDecimals = 18;

} // namespace veska::controls
