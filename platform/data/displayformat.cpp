/*
 * Turns numbers, dates and variant values into display text under a format string and a locale.
 * Numbers pass through stages: the format is split at semicolons, the section that applies is
 * parsed into tokens, the magnitude is rounded to the digits that section prints, and a renderer
 * lays the digits over the tokens. The sign stays outside these stages and is settled by the
 * choice of section or by a prepended minus. Dates take a separate path that reads the format once
 * from left to right. Value and currency formatting build on these two paths, and nothing is kept
 * between calls.
 */
#include "platform/data/displayformat.h"

#include "platform/sql/decimal.h"

#include <QList>

#include <cmath>
#include <vector>

namespace veska::data {

NumberSymbols NumberSymbols::fromLocale(const QLocale& locale) {
    NumberSymbols symbols;
    symbols.decimalPoint = locale.decimalPoint();
    symbols.groupSeparator = locale.groupSeparator();
    symbols.minusSign = locale.negativeSign();
    return symbols;
}

namespace {

// ---------------------------------------------------------------- numbers

// Splits at ';' outside quotes. Always returns at least one section.
QList<QStringView> splitSections(QStringView format) {
    QList<QStringView> sections;
    qsizetype start = 0;
    QChar quote;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections.append(format.mid(start, i - start));
            start = i + 1;
        }
    }
    // The tail after the last semicolon, or the whole format when there is none; this is why the
    // list has at least one entry even for an empty format.
    sections.append(format.mid(start));
    return sections;
}

// One printable piece of a section, in format order. Commas leave no token, since they act on the
// section as a whole.
struct Token {
    enum Kind { Literal, Digit, Point, Exponent } kind;
    QString text; // Literal: the text; Digit: "0" or "#"
    bool inFraction = false;
    bool exponentPlus = false; // Exponent: E+ prints the sign of positive exponents
    int exponentDigits = 0;
};

// A parsed section. The placeholder counts say how many positions exist, the minimums how many
// must print: "#,##0.0#" has four integer placeholders with a minimum of one, and two fraction
// placeholders with a minimum of one.
struct Section {
    std::vector<Token> tokens;
    bool thousands = false;
    int integerPlaceholders = 0;
    int minInteger = 0;
    int fractionPlaceholders = 0;
    int minFraction = 0;
    bool scientific = false;
};

Section parseSection(QStringView text) {
    Section section;
    bool seenPoint = false;
    // Index of the leftmost '0' among the integer placeholders, or -1. Each placeholder from there
    // to the point must print, even one written '#'.
    int firstZero = -1;
    auto addLiteral = [&](const QString& literal) {
        if (!section.tokens.empty() && section.tokens.back().kind == Token::Literal)
            section.tokens.back().text += literal;
        else
            section.tokens.push_back({Token::Literal, literal});
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A quote without a partner takes the rest of the section as literal text. Otherwise i
        // lands on the closing quote and the loop steps past it.
        if (c == u'"' || c == u'\'') {
            const qsizetype end = text.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? text.size() : end;
            addLiteral(text.mid(i + 1, stop - i - 1).toString());
            i = stop;
        } else if (c == u'0' || c == u'#') {
            Token digit{Token::Digit, QString(c)};
            digit.inFraction = seenPoint;
            if (seenPoint) {
                ++section.fractionPlaceholders;
                // The last '0' sets the minimum, so a '#' to its left must print as well: "0.#0"
                // needs two fraction digits.
                if (c == u'0')
                    section.minFraction = section.fractionPlaceholders;
            } else {
                if (c == u'0' && firstZero < 0)
                    firstZero = section.integerPlaceholders;
                ++section.integerPlaceholders;
            }
            section.tokens.push_back(digit);
        } else if (c == u'.' && !seenPoint && !section.scientific) {
            // Later placeholders count as fraction digits. A second point fails the condition
            // above and becomes literal text.
            seenPoint = true;
            section.tokens.push_back({Token::Point, {}});
        } else if (c == u',') {
            // Where the comma stands does not matter; one anywhere in the section turns on
            // grouping by three.
            section.thousands = true;
        } else if ((c == u'E' || c == u'e') && i + 1 < text.size() &&
                   (text[i + 1] == u'+' || text[i + 1] == u'-') && !section.scientific) {
            // An E counts as an exponent when a sign follows it, so an E in ordinary text stays
            // literal. The zeros after the sign give the least number of exponent digits, capped
            // at four.
            Token exponent{Token::Exponent, QString(c)};
            exponent.exponentPlus = text[i + 1] == u'+';
            i += 1;
            while (i + 1 < text.size() && text[i + 1] == u'0') {
                ++exponent.exponentDigits;
                ++i;
            }
            exponent.exponentDigits = std::min(exponent.exponentDigits, 4);
            section.scientific = true;
            section.tokens.push_back(exponent);
        } else {
            addLiteral(QString(c));
        }
    }
    // Counts from the first '0' to the end of the integer placeholders: in "#,##0" it is at index
    // 3 of 4, which gives 1.
    if (firstZero >= 0)
        section.minInteger = section.integerPlaceholders - firstZero;
    return section;
}

// A non-negative decimal number as digits: value = 0.d1d2d3... x 10^integerDigits.
struct Decimal {
    // Most significant digit first. With integerDigits, 123.45 is "12345" and 3, while 0.005 is
    // "5" and -2.
    QString digits;
    int integerDigits = 0;
};

// The digits of a decimal's magnitude. Rounding on the decimal a double
// stands for rounds the number the user sees (2.675 becomes 2.68, not 2.67),
// and the noise of binary sums (119947189.80499999) is not taken for the
// number (119947189.805, which rounds to .81 as the database does).
Decimal toDecimal(const sql::Decimal& value) {
    Decimal decimal;
    __int128 digits = value.digits;
    // The body runs once even for zero, so the digit string is not empty and later steps can index
    // it.
    do {
        decimal.digits.prepend(QChar(u'0' + int(digits % 10)));
        digits /= 10;
    } while (digits != 0);
    decimal.integerDigits = int(decimal.digits.size()) + value.exponent;
    // Zero is given one integer digit whatever its exponent, so it has a single form.
    if (value.digits == 0)
        decimal.integerDigits = 1;
    return decimal;
}

// Rounds half away from zero to `fraction` digits after the point.
Decimal roundDecimal(Decimal decimal, int fraction) {
    // The number of leading digits that survive. For 2.675 at two places it is 1 + 2 = 3, the
    // dropped '5' rounds up, and "267" becomes "268".
    const qsizetype keep = qsizetype(decimal.integerDigits) + fraction;
    // The first digit lies more than one place beyond the last one kept, so the value cannot round
    // up: 0.004 at one place gives -1 and becomes zero. This also keeps the index below from going
    // negative.
    if (keep < 0)
        return {QStringLiteral("0"), 1};
    // There is nothing to cut. Missing zeros are not added here; splitParts pads them.
    if (keep >= decimal.digits.size())
        return decimal;
    const bool up = decimal.digits[keep] >= u'5';
    decimal.digits.truncate(keep);
    if (up) {
        // Carries leftward through nines. When keep is 0 the string is empty and the loop is
        // skipped: 0.07 at one place then gets its '1' below and becomes 0.1.
        qsizetype i = keep - 1;
        while (i >= 0 && decimal.digits[i] == u'9') {
            decimal.digits[i] = u'0';
            --i;
        }
        if (i >= 0) {
            decimal.digits[i] = QChar(decimal.digits[i].unicode() + 1);
        } else {
            // The carry ran off the left end, so the number gains a place: 9.99 at one place goes
            // from "99" to "00" to "100" with two integer digits.
            decimal.digits.prepend(u'1');
            ++decimal.integerDigits;
        }
    }
    // All digits were dropped without rounding up, as for 0.04 at one place.
    if (decimal.digits.isEmpty())
        return {QStringLiteral("0"), 1};
    return decimal;
}

// Looks at the digits alone, because the position of the point cannot make zeros count.
bool isZero(const Decimal& decimal) {
    for (QChar c : decimal.digits)
        if (c != u'0')
            return false;
    return true;
}

// The pieces of a rounded number as the renderer needs them, before literals, grouping and the
// decimal point are added.
struct Parts {
    QString integer;  // without grouping
    QString fraction; // already trimmed to what prints
    QString exponent; // empty unless scientific
};

Parts splitParts(const Decimal& rounded, const Section& section) {
    Parts parts;
    const QString& d = rounded.digits;
    if (rounded.integerDigits > 0) {
        parts.integer = d.left(rounded.integerDigits);
        // Fills places that the digits do not reach: "12" with four integer digits is 1200.
        parts.integer += QString(std::max<qsizetype>(0, rounded.integerDigits - d.size()), u'0');
        parts.fraction = d.mid(rounded.integerDigits);
    } else {
        // A negative count stands for zeros straight after the point: "5" with -2 gives the
        // fraction "005".
        parts.fraction = QString(-rounded.integerDigits, u'0') + d;
    }
    // Leading zeros of the integer part go; the format puts back what it wants.
    qsizetype firstNonZero = 0;
    while (firstNonZero < parts.integer.size() && parts.integer[firstNonZero] == u'0')
        ++firstNonZero;
    parts.integer.remove(0, firstNonZero);
    // The integer part of zero is empty by now, so "0" brings back one zero and "#" prints
    // nothing.
    if (parts.integer.size() < section.minInteger)
        parts.integer.prepend(QString(section.minInteger - parts.integer.size(), u'0'));
    // Needed after a scientific carry: 9.99 under "0.0E+00" arrives as "100" with one integer
    // digit, and its fraction "00" must shrink to one digit.
    parts.fraction.truncate(section.fractionPlaceholders);
    // Trailing zeros go as far as the format allows: 1.50 prints as 1.5 under "0.0#" but stays
    // 1.50 under "0.00".
    while (parts.fraction.size() > section.minFraction && parts.fraction.endsWith(u'0'))
        parts.fraction.chop(1);
    if (parts.fraction.size() < section.minFraction)
        parts.fraction += QString(section.minFraction - parts.fraction.size(), u'0');
    return parts;
}

// The digits of the value for this section, rounded as the section prints them.
Decimal roundedFor(const sql::Decimal& magnitude, const Section& section, int* exponent) {
    Decimal decimal = toDecimal(magnitude);
    if (!section.scientific)
        return roundDecimal(decimal, section.fractionPlaceholders);
    // Scientific: one integer digit, the rest goes to the exponent.
    if (isZero(decimal)) {
        *exponent = 0;
        return roundDecimal({QStringLiteral("0"), 1}, section.fractionPlaceholders);
    }
    *exponent = decimal.integerDigits - 1;
    decimal.integerDigits = 1;
    decimal = roundDecimal(decimal, section.fractionPlaceholders);
    // Dividing by ten again needs no change to the digits; moving the point back and raising the
    // exponent is enough.
    if (decimal.integerDigits > 1) { // 9.99 became 10.0
        *exponent += decimal.integerDigits - 1;
        decimal.integerDigits = 1;
    }
    return decimal;
}

// Walks the tokens once and consumes the integer digits from left to right. For 1234567 under
// "#,##0" the first placeholder prints "1,234" and the other three take one digit each.
QString renderSection(const Section& section, const Parts& parts, const NumberSymbols& symbols) {
    QString out;
    // Integer digits go to the integer placeholders from the right; the
    // leftmost placeholder takes whatever digits are left over.
    const int placeholders = section.integerPlaceholders;
    const qsizetype digitCount = parts.integer.size();
    qsizetype nextDigit = 0; // index into parts.integer of the next digit to print
    int placeholderIndex = 0;
    auto emitDigits = [&](qsizetype count) {
        for (qsizetype k = 0; k < count && nextDigit < digitCount; ++k, ++nextDigit) {
            // Grouping counts the digits still to come, not those printed, so the separators fall
            // correctly even when the first placeholder prints several digits.
            if (section.thousands && nextDigit > 0 && (digitCount - nextDigit) % 3 == 0)
                out += symbols.groupSeparator;
            out += parts.integer[nextDigit];
        }
    };
    bool pointDone = false;
    auto emitIntegerRest = [&]() {
        // A section without integer placeholders still prints a non-zero integer part.
        if (placeholders == 0)
            emitDigits(digitCount);
    };
    int fractionIndex = 0;
    for (const Token& token : section.tokens) {
        switch (token.kind) {
        case Token::Literal: {
            // Literals between integer placeholders print only once a digit stands left of them.
            const bool insideInteger = placeholderIndex > 0 && placeholderIndex < placeholders;
            // Drops separators in the unused left part of a pattern: 123 under "000-###" has
            // leading zeros and keeps the dash, while under "###-###" the dash is left out.
            if (!insideInteger || nextDigit > 0)
                out += token.text;
            break;
        }
        case Token::Digit:
            if (!token.inFraction) {
                const qsizetype remainingPlaceholders = placeholders - placeholderIndex;
                const qsizetype remainingDigits = digitCount - nextDigit;
                // Only the surplus over the remaining placeholders prints here. With fewer digits
                // than placeholders this is nothing, and later placeholders wait until the digits
                // left match the places left.
                if (placeholderIndex == 0)
                    emitDigits(
                        std::max<qsizetype>(0, remainingDigits - (remainingPlaceholders - 1)));
                else if (remainingDigits >= remainingPlaceholders)
                    emitDigits(1);
                ++placeholderIndex;
            } else {
                if (!pointDone) {
                    emitIntegerRest();
                    pointDone = true;
                }
                // The index moves on even when no digit is left, so unused '#' places print
                // nothing.
                if (fractionIndex < parts.fraction.size())
                    out += parts.fraction[fractionIndex];
                ++fractionIndex;
            }
            break;
        case Token::Point:
            if (!pointDone) {
                emitIntegerRest();
                pointDone = true;
            }
            // The point depends on the fraction that is left: 5 under "0.##" prints "5", with no
            // trailing point.
            if (!parts.fraction.isEmpty())
                out += symbols.decimalPoint;
            break;
        case Token::Exponent:
            if (!pointDone) {
                emitIntegerRest();
                pointDone = true;
            }
            out += token.text + parts.exponent;
            break;
        }
    }
    // A section without any placeholder (a zero section reading "Zero") is
    // literal text only, and nothing above printed a digit.
    return out;
}

// Gives the sign and padded digits that follow the E: an exponent of 4 is "+04" under "E+00" and
// "04" under "E-00". A negative exponent shows its sign under both.
QString exponentText(int exponent, const Token& token, const NumberSymbols& symbols) {
    QString digits = QString::number(std::abs(exponent));
    if (digits.size() < token.exponentDigits)
        digits.prepend(QString(token.exponentDigits - digits.size(), u'0'));
    if (exponent < 0)
        return symbols.minusSign + digits;
    return token.exponentPlus ? QStringLiteral("+") + digits : digits;
}

// Expects a magnitude; a sign in the value would be ignored, so the caller has to add it.
QString formatWithSection(const sql::Decimal& magnitude, const Section& section,
                          const NumberSymbols& symbols) {
    int exponent = 0;
    const Decimal rounded = roundedFor(magnitude, section, &exponent);
    Parts parts = splitParts(rounded, section);
    if (section.scientific) {
        for (const Token& token : section.tokens)
            if (token.kind == Token::Exponent)
                parts.exponent = exponentText(exponent, token, symbols);
    }
    return renderSection(section, parts, symbols);
}

// Tests the value as it will print, not as it is stored: 0.004 is zero under "0.00" but not under
// "0.000".
bool roundsToZero(const sql::Decimal& magnitude, const Section& section) {
    int exponent = 0;
    return isZero(roundedFor(magnitude, section, &exponent));
}

// ---------------------------------------------------------------- dates

QString padded(int value, int width) {
    return QString::number(value).rightJustified(width, u'0');
}

// Near the end of the text the slice is shorter than the word and compares unequal, so callers
// need no length check.
bool startsWithNoCase(QStringView text, qsizetype at, QStringView word) {
    return text.mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// Counts equal letters without regard to case, so "Mm" is one run of two. The position must lie
// inside the text.
int runLength(QStringView text, qsizetype at) {
    const QChar c = text[at].toLower();
    int n = 0;
    while (at + n < text.size() && text[at + n].toLower() == c)
        ++n;
    return n;
}

// Asked once for the whole format, because the hour usually stands before the marker that switches
// it to twelve hours.
bool hasAmPm(QStringView format) {
    return format.contains(u"am/pm", Qt::CaseInsensitive) ||
           format.contains(u"a/p", Qt::CaseInsensitive);
}

// The general form of a number: the decimal it stands for, no grouping.
QString plainNumber(const sql::Decimal& value, const NumberSymbols& symbols) {
    QString text = sql::decimalText(value);
    return text.replace(u'.', symbols.decimalPoint).replace(u'-', symbols.minusSign);
}

} // namespace

QString formatNumber(double value, QStringView format, const NumberSymbols& symbols) {
    // These values have no decimal digits, so they are answered before the conversion and the
    // format is ignored.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : symbols.minusSign + QStringLiteral("INF");
    return formatDecimal(sql::decimalOf(value), format, symbols);
}

QString formatDecimal(const sql::Decimal& value, QStringView format, const NumberSymbols& symbols) {
    if (format.isEmpty())
        return plainNumber(value, symbols);
    const QList<QStringView> sections = splitSections(format);
    const Section positive = parseSection(sections[0]);
    // A zero that carries a sign is not treated as negative.
    const bool negative = value.negative && value.digits != 0;
    sql::Decimal magnitude = value;
    magnitude.negative = false;

    // An empty section counts as absent, so "0.00;;" prints negative values with the first section
    // and a minus.
    const bool hasNegative = sections.size() >= 2 && !sections[1].isEmpty();
    const bool hasZero = sections.size() >= 3 && !sections[2].isEmpty();
    const Section chosen = negative && hasNegative ? parseSection(sections[1]) : positive;

    // Decided after rounding and before any minus is added, so -0.004 under "0.00" prints "0.00"
    // and not "-0.00".
    if (roundsToZero(magnitude, chosen)) {
        if (hasZero)
            return formatWithSection({}, parseSection(sections[2]), symbols);
        return formatWithSection({}, chosen, symbols);
    }
    QString text = formatWithSection(magnitude, chosen, symbols);
    // A negative section brings its own marking: -5 under "0.00;(0.00)" is "(5.00)", while under
    // "0.00" alone it is "-5.00".
    if (negative && !hasNegative)
        text.prepend(symbols.minusSign);
    return text;
}

QString formatDateTime(const QDateTime& value, QStringView format, const QLocale& locale) {
    return formatDateAndTime(value.date(), value.time(), format, locale);
}

QString formatDateAndTime(const QDate& date, const QTime& timeOfDay, QStringView format,
                          const QLocale& locale) {
    // A missing time is read as midnight, so hour and minute tokens still print digits.
    const QTime time = timeOfDay.isValid() ? timeOfDay : QTime(0, 0);
    const bool twelveHour = hasAmPm(format);
    QString out;
    // Tells whether "m" means minutes. In "dd/mm/yyyy hh:mm" the first "mm" is the month and the
    // second the minutes.
    bool afterHour = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        const QChar lower = c.toLower();
        if (c == u'"' || c == u'\'') {
            const qsizetype end = format.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? format.size() : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // Both markers are tested before the letter runs; otherwise the "m" inside "am/pm" would
        // be read as a month or minute token.
        if (startsWithNoCase(format, i, u"am/pm")) {
            out += time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        if (startsWithNoCase(format, i, u"a/p")) {
            out += time.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
            i += 3;
            continue;
        }
        // Letters are taken as whole runs whose length selects the form; other characters are
        // copied one at a time.
        const int n = lower.isLetter() ? runLength(format, i) : 1;
        bool hourToken = false;
        if (lower == u'd') {
            if (n == 1 || n == 2)
                out += padded(date.day(), n);
            else if (n == 3)
                out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else if (n == 4)
                out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            else if (n == 5)
                out += date.toString(u"dd/MM/yyyy");
            else
                out += locale.toString(date, QLocale::LongFormat);
        } else if (lower == u'm') {
            // A run of three or more is a month name even directly after an hour.
            if (afterHour && n <= 2)
                out += padded(time.minute(), n);
            else if (n <= 2)
                out += padded(date.month(), n);
            else if (n == 3)
                out += locale.monthName(date.month(), QLocale::ShortFormat);
            else
                out += locale.monthName(date.month(), QLocale::LongFormat);
        } else if (lower == u'y') {
            out += n <= 2 ? padded(date.year() % 100, 2) : padded(date.year(), 4);
        } else if (lower == u'h') {
            int hour = time.hour();
            if (twelveHour) {
                // Midnight and noon both leave 0 and show as 12; 13 shows as 1.
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += padded(hour, std::min(n, 2));
            hourToken = true;
        } else if (lower == u'n') {
            out += padded(time.minute(), std::min(n, 2));
        } else if (lower == u's') {
            out += padded(time.second(), std::min(n, 2));
        } else if (lower == u'z') {
            out += padded(time.msec(), n >= 3 ? 3 : 1);
        } else if (lower == u't') {
            out += n == 1 ? time.toString(u"hh:mm") : time.toString(u"hh:mm:ss");
        } else if (lower == u'c' && n == 1) {
            out += date.toString(u"dd/MM/yyyy");
            // Midnight prints the date alone.
            if (time != QTime(0, 0))
                out += u' ' + time.toString(u"hh:mm:ss");
        } else {
            out += format.mid(i, n);
        }
        // "m" right after an hour (spaces and separators between are allowed) means minutes.
        if (hourToken)
            afterHour = true;
        else if (lower.isLetter())
            afterHour = false;
        i += n;
    }
    return out;
}

// The date that stands for "no date": isZeroValue treats it as empty, and formatValue lends it to
// bare times, which have no date of their own.
QDate zeroDate() {
    return QDate(1899, 12, 30);
}

// Null values, invalid dates and numeric zero count as zero. A date with time is judged by its
// date alone, so a time on the zero date still counts. Types not listed, such as strings, do not.
bool isZeroValue(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return true;
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate() == zeroDate() || !value.toDate().isValid();
    case QMetaType::QDateTime:
        return value.toDateTime().date() == zeroDate() || !value.toDateTime().isValid();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble() == 0.0;
    default:
        return false;
    }
}

QString formatCurrency(double value, const QLocale& locale) {
    // The locale's currency form around the amount's own digits: the cents
    // are those of the decimal the value stands for, rounded as every other
    // number here (Qt's own form rounds the binary 2.675 down to 2,67).
    const NumberSymbols symbols = NumberSymbols::fromLocale(locale);
    // The number as it is expected to appear inside the locale's form of 1.00; it marks the spot
    // where the real amount goes.
    const QString one = QStringLiteral("1") + symbols.decimalPoint + QStringLiteral("00");
    if (!std::isfinite(value))
        return locale.toCurrencyString(value, locale.currencySymbol(), 2);
    const QString amount = formatNumber(std::fabs(value), u"#,0.00", symbols);
    // The sign is decided on the rounded amount: -0.004 gives "0.00" and is shown without a minus.
    const bool negative = amount != formatNumber(0.0, u"#,0.00", symbols) && value < 0;
    // Formatting plus or minus one lets the locale place its symbol and negative marking; the
    // amount itself carries no sign.
    QString form = locale.toCurrencyString(negative ? -1.0 : 1.0, locale.currencySymbol(), 2);
    const qsizetype at = form.indexOf(one);
    // Some locales write the number differently, for example with other digits. The marker is then
    // not found and Qt's own form is used.
    if (at < 0)
        return locale.toCurrencyString(value, locale.currencySymbol(), 2);
    return form.replace(at, one.size(), amount);
}

// Picks the path by the stored type. An empty format means a default per type, and null gives
// empty text. Types without a case print as their plain string, whatever the format.
QString formatValue(const QVariant& value, const QString& format, const QLocale& locale) {
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        // Dates format without a detour through local time, which would read
        // the time zone for every value.
        return formatDateAndTime(value.toDate(), QTime(0, 0),
                                 format.isEmpty() ? u"dd/mm/yyyy" : QStringView(format), locale);
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!format.isEmpty())
            return formatDateTime(dt, format, locale);
        // Without a format, midnight is taken as no time and only the date shows.
        const bool hasTime = dt.time().isValid() && dt.time() != QTime(0, 0);
        return formatDateTime(dt, hasTime ? u"dd/mm/yyyy hh:nn:ss" : u"dd/mm/yyyy", locale);
    }
    case QMetaType::QTime:
        return formatDateAndTime(zeroDate(), value.toTime(),
                                 format.isEmpty() ? u"hh:nn:ss" : QStringView(format), locale);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // Prints plain digits without the locale's symbols; a given format brings them in.
        if (format.isEmpty())
            return QString::number(value.toLongLong());
        return formatNumber(value.toDouble(), format, NumberSymbols::fromLocale(locale));
    case QMetaType::Double:
    case QMetaType::Float: {
        return formatNumber(value.toDouble(), format, NumberSymbols::fromLocale(locale));
    }
    default:
        return value.toString();
    }
}

} // namespace veska::data
