/*
 * Writes numbers and dates as text by Oracle format models, reads dates back, and rounds on
 * decimal digits instead of binary ones. Number formatting scans the model once to count its
 * positions, rounds the value to them, then walks the model again to lay out the digits. Date
 * formatting and parsing both walk the model through one element lookup, though parsing accepts
 * fewer elements. A model or text that cannot be used gives nullopt, and the caller decides on the
 * error. Nothing is kept between calls.
 */
#include "oracleformat.h"
#include "platform/sql/decimal.h"

#include <QLocale>
#include <charconv>
#include <cmath>

namespace veska::sql {

namespace {

// The first index comes from languageIndex, the second from oracleWeekday less one, so rows and
// columns must keep this order. The texts are UTF-8 and upper case; applyCase only ever lowers
// letters.
const char* const kDayNames[3][7] = {
    {"DOMINGO", "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA", "QUINTA-FEIRA", "SEXTA-FEIRA",
     "SÁBADO"},
    {"DOMINGO", "LUNES", "MARTES", "MIÉRCOLES", "JUEVES", "VIERNES", "SÁBADO"},
    {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"}};
const char* const kDayAbbrev[3][7] = {{"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"},
                                      {"DOM", "LUN", "MAR", "MIÉ", "JUE", "VIE", "SÁB"},
                                      {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"}};
const char* const kMonthNames[3][12] = {
    {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO", "JULHO", "AGOSTO", "SETEMBRO",
     "OUTUBRO", "NOVEMBRO", "DEZEMBRO"},
    {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO", "AGOSTO", "SEPTIEMBRE",
     "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"},
    {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST", "SEPTEMBER",
     "OCTOBER", "NOVEMBER", "DECEMBER"}};
const char* const kMonthAbbrev[3][12] = {
    {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"},
    {"ENE", "FEB", "MAR", "ABR", "MAY", "JUN", "JUL", "AGO", "SEP", "OCT", "NOV", "DIC"},
    {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"}};

// Gives the row of the name tables above. A value outside the enumeration falls back to row 0.
int languageIndex(DateLanguage l) {
    switch (l) {
    case DateLanguage::Portuguese:
        return 0;
    case DateLanguage::Spanish:
        return 1;
    case DateLanguage::English:
        return 2;
    }
    return 0;
}

// 'DY' → all upper, 'Dy' → capitalised, 'dy' → lower, as Oracle does.
QString applyCase(const QString& word, const QString& modelText) {
    // Only the first two letters of the model decide. 'Day' turns TERÇA-FEIRA into Terça-feira:
    // the letter after the hyphen is lowered too.
    if (modelText.size() >= 2 && modelText[0].isUpper() && modelText[1].isLower())
        return word.left(1) + word.mid(1).toLower();
    if (modelText[0].isLower())
        return word.toLower();
    return word;
}

// Oracle day of week with Sunday = 1.
int oracleWeekday(const QDate& d) {
    // Qt counts Monday as 1 and Sunday as 7: Sunday gives 7 % 7 + 1 = 1, Saturday 6 % 7 + 1 = 7.
    return d.dayOfWeek() % 7 + 1;
}

struct DateElement {
    const char* name;
};
// Longest first so that MONTH wins over MON and MM, HH24 over HH.
const char* const kDateElements[] = {"MONTH", "HH24", "HH12", "YYYY", "DAY", "MON",
                                     "RRRR",  "YY",   "MM",   "DD",   "DY",  "HH",
                                     "MI",    "SS",   "AM",   "PM",   "RR",  "D"};

// The date element the model spells at position i (longest first, any case),
// upper case; empty when none does.
QString dateElementAt(const QString& model, int i) {
    for (const char* e : kDateElements) {
        const QString name = QString::fromLatin1(e);
        // Near the end of the model mid() returns fewer characters, so a longer name simply fails
        // to match.
        if (model.mid(i, name.size()).compare(name, Qt::CaseInsensitive) == 0)
            return name;
    }
    return {};
}

// FM is recognised only at the very start of the model, and applies to the whole of it.
QString stripFm(const QString& model, bool* fm) {
    *fm = model.startsWith(QLatin1String("FM"), Qt::CaseInsensitive);
    return *fm ? model.mid(2) : model;
}

} // namespace

// Tells date models from number models, since toChar gets a plain number for both. A lone D counts
// as a date only when it is the whole model, because in 999D99 it is the decimal mark.
bool isDateFormatModel(const QString& model) {
    const QString u = model.toUpper();
    for (const char* e : {"YY", "MM", "DD", "MON", "DY", "DAY", "HH", "MI", "SS", "RR"})
        if (u.contains(QLatin1String(e)))
            return true;
    return u == QLatin1String("D");
}

std::optional<QString> formatNumber(double value, const QString& modelIn, QChar decimalMark,
                                    QChar groupMark) {
    bool fm = false;
    const QString model = stripFm(modelIn.trimmed(), &fm);
    if (model.isEmpty())
        return std::nullopt;
    // firstZero is the count of integer positions before the first '0', or -1 without one. The
    // model 990D00 gives intDigits 3, firstZero 2 and fracDigits 2.
    int intDigits = 0, fracDigits = 0, firstZero = -1;
    bool seenDecimal = false;
    for (QChar c : model) {
        const QChar u = c.toUpper();
        if (u == u'9' || u == u'0') {
            if (seenDecimal) {
                ++fracDigits;
            } else {
                if (u == u'0' && firstZero < 0)
                    firstZero = intDigits;
                ++intDigits;
            }
        } else if (u == u'D' || u == u'.') {
            if (seenDecimal)
                return std::nullopt;
            seenDecimal = true;
        } else if (u == u'G' || u == u',') {
            // Group marks belong to the integer part, so one after the decimal mark makes the
            // model invalid.
            if (seenDecimal)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    // The sign is taken after rounding, so -0.001 with two decimals is written as zero without a
    // minus.
    const double rounded = roundDecimal(value, fracDigits);
    const bool negative = rounded < 0;
    QString digits = fixedDigits(std::fabs(rounded), fracDigits);
    QString intPart = digits.section(u'.', 0, 0);
    const QString fracPart = fracDigits > 0 ? digits.section(u'.', 1, 1) : QString();
    if (intPart == QLatin1String("0") && (intDigits == 0 || firstZero < 0) && fracDigits > 0)
        intPart.clear(); // Oracle prints .50 for 0.5 under 999D99
    // An integer part too wide for the model gives one # for each model character and one for the
    // sign position, never a cut number.
    if (intPart.size() > intDigits)
        return QString(model.size() + 1, u'#');
    // Place the integer digits right-aligned in the model's integer positions.
    const int minDigits = firstZero < 0 ? 0 : intDigits - firstZero;
    while (intPart.size() < minDigits)
        intPart.prepend(u'0');
    // The body without the sign; Oracle then writes the sign (a blank when
    // positive) just left of the first significant character.
    QString body;
    int digitPos = 0;
    // The first integer position that holds a digit. 12 under 9G999 has four positions and start
    // 2, so the leading 9, the group mark and the next 9 all become blanks.
    const int start = intDigits - static_cast<int>(intPart.size());
    bool started = false;
    int fracPos = 0;
    int firstSignificant = -1;
    seenDecimal = false;
    for (QChar c : model) {
        const QChar u = c.toUpper();
        if (u == u'9' || u == u'0') {
            if (seenDecimal) {
                // fracPart holds exactly fracDigits characters, as fixedDigits writes that many
                // decimals, so the index stays in range.
                body += fracPart[fracPos++];
            } else if (digitPos >= start) {
                if (!started)
                    firstSignificant = static_cast<int>(body.size());
                started = true;
                body += intPart[digitPos - start];
            } else {
                body += u' ';
            }
            if (!seenDecimal)
                ++digitPos;
        } else if (u == u'D' || u == u'.') {
            // With the integer part cleared, the decimal mark is the first significant character,
            // and the minus goes right before it: -0.5 under 999D99 ends in -.50.
            if (!started)
                firstSignificant = static_cast<int>(body.size());
            started = true;
            seenDecimal = true;
            body += u == u'D' ? decimalMark : QChar(u'.');
        } else { // group mark, shown only between significant digits
            body += started ? (u == u'G' ? groupMark : QChar(u',')) : QChar(u' ');
        }
    }
    if (firstSignificant < 0)
        firstSignificant = static_cast<int>(body.size());
    // The added blank shifts the body by one, so the index firstSignificant now points just left
    // of that character. For -5 under 999 the body is two blanks and 5, the index is 2, and the
    // result is two blanks and -5.
    QString out = u' ' + body;
    if (negative)
        out[firstSignificant] = u'-'; // the blank just before the first significant char
    if (fm)
        out = out.trimmed();
    return out;
}

std::optional<QString> formatDate(const QDateTime& value, const QString& modelIn,
                                  DateLanguage language) {
    bool fm = false;
    const QString model = stripFm(modelIn, &fm);
    const int lang = languageIndex(language);
    const QDate d = value.date();
    // A value without a valid time is written as midnight.
    const QTime t = value.time().isValid() ? value.time() : QTime(0, 0);
    QString out;
    int i = 0;
    while (i < model.size()) {
        const QChar c = model[i];
        if (c == u'"') {
            const int end = static_cast<int>(model.indexOf(u'"', i + 1));
            // A quoted text without its closing quote makes the whole model invalid.
            if (end < 0)
                return std::nullopt;
            out += model.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (QStringLiteral("/-:,.; ").contains(c)) {
            out += c;
            ++i;
            continue;
        }
        const QString element = dateElementAt(model, i);
        if (element.isEmpty())
            return std::nullopt;
        // The spelling as written in the model, kept because applyCase reads its letter case;
        // element itself is always upper case.
        const QString modelText = model.mid(i, element.size());
        i += static_cast<int>(element.size());
        // FM drops leading zeros, so 5 March under FMDD/MM gives 5/3. YY and RR below do not use
        // pad and keep two digits even then: 2005 gives 05.
        auto pad = [&](int v, int width) {
            return fm ? QString::number(v) : QStringLiteral("%1").arg(v, width, 10, QChar(u'0'));
        };
        if (element == "YYYY" || element == "RRRR")
            out += pad(d.year(), 4);
        else if (element == "YY" || element == "RR")
            out += QStringLiteral("%1").arg(d.year() % 100, 2, 10, QChar(u'0'));
        else if (element == "MM")
            out += pad(d.month(), 2);
        else if (element == "DD")
            out += pad(d.day(), 2);
        else if (element == "D")
            out += QString::number(oracleWeekday(d));
        else if (element == "HH24")
            out += pad(t.hour(), 2);
        else if (element == "HH" || element == "HH12")
            out += pad(t.hour() % 12 == 0 ? 12 : t.hour() % 12, 2);
        else if (element == "MI")
            out += pad(t.minute(), 2);
        else if (element == "SS")
            out += pad(t.second(), 2);
        else if (element == "AM" || element == "PM")
            out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
        else if (element == "DY")
            out += applyCase(QString::fromUtf8(kDayAbbrev[lang][oracleWeekday(d) - 1]), modelText);
        else if (element == "MON")
            out += applyCase(QString::fromUtf8(kMonthAbbrev[lang][d.month() - 1]), modelText);
        else if (element == "DAY" || element == "MONTH") {
            const bool day = element == "DAY";
            QString name = QString::fromUtf8(day ? kDayNames[lang][oracleWeekday(d) - 1]
                                                 : kMonthNames[lang][d.month() - 1]);
            if (!fm) { // Oracle pads names to the longest name of the language
                // Lengths are counted in characters after decoding, as Ç takes two bytes in UTF-8.
                // The longest Portuguese month is FEVEREIRO with 9, so MAIO gets five blanks.
                int longest = 0;
                for (int k = 0; k < (day ? 7 : 12); ++k)
                    longest = std::max(
                        longest, static_cast<int>(QString::fromUtf8(day ? kDayNames[lang][k]
                                                                        : kMonthNames[lang][k])
                                                      .size()));
                name = name.leftJustified(longest);
            }
            out += applyCase(name, modelText);
        }
    }
    return out;
}

std::optional<QDateTime> parseDate(const QString& textIn, const QString& model) {
    const QString text = textIn.trimmed();
    // Elements that the model leaves out keep these values: HH24:MI alone gives a time on 1
    // January of year 1.
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool pm = false, hasAmPm = false;
    int i = 0, p = 0;
    // Reads from one digit up to maxDigits and moves p past them. Without a digit it returns false
    // and leaves *out alone.
    auto readInt = [&](int maxDigits, int* out) {
        int start = p;
        while (p < text.size() && p - start < maxDigits && text[p].isDigit())
            ++p;
        if (p == start)
            return false;
        *out = text.mid(start, p - start).toInt();
        return true;
    };
    while (i < model.size()) {
        const QChar c = model[i];
        if (QStringLiteral("/-:,.; ").contains(c)) {
            // A separator in the model matches one punctuation mark or blank of any kind, or
            // nothing at all. So 05-03-2024 and 05032024 both fit DD/MM/YYYY.
            if (p < text.size() && !text[p].isLetterOrNumber())
                ++p;
            ++i;
            continue;
        }
        const QString element = dateElementAt(model, i);
        if (element.isEmpty())
            return std::nullopt;
        i += static_cast<int>(element.size());
        bool ok = true;
        if (element == "YYYY" || element == "RRRR")
            ok = readInt(4, &year);
        else if (element == "YY" || element == "RR") {
            ok = readInt(2, &year);
            // Two digits below 50 fall in the 2000s, the rest in the 1900s: 49 is 2049 and 50 is
            // 1950.
            year += year < 50 ? 2000 : 1900;
        } else if (element == "MM")
            ok = readInt(2, &month);
        else if (element == "DD")
            ok = readInt(2, &day);
        else if (element == "HH24" || element == "HH" || element == "HH12")
            ok = readInt(2, &hour);
        else if (element == "MI")
            ok = readInt(2, &minute);
        else if (element == "SS")
            ok = readInt(2, &second);
        else if (element == "AM" || element == "PM") {
            hasAmPm = true;
            // Two characters are consumed whatever they are, and anything but PM counts as AM. p
            // may pass the end of the text, which the check after the loop allows for.
            pm = text.mid(p, 2).compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0;
            p += 2;
        } else
            return std::nullopt;
        if (!ok)
            return std::nullopt;
    }
    // Text left over fails the parse. toDate depends on this: a date with a time does not pass as
    // DD/MM/YYYY with its time lost.
    if (p < text.size() && !text.mid(p).trimmed().isEmpty())
        return std::nullopt;
    // Done after the loop, since AM or PM may stand before the hour in the model. 12 AM becomes 0,
    // 12 PM stays 12, 3 PM becomes 15.
    if (hasAmPm)
        hour = hour % 12 + (pm ? 12 : 0);
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    // Rejects values that were read but do not exist, such as 31/02 or minute 75.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

QString numberToText(double value, QChar decimalMark) {
    // Whole numbers below 1e15 fit qint64 and are exact in a double, so they are written as plain
    // digits. Infinity also equals its own floor, but fails the size test and is caught next.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    if (!std::isfinite(value))
        return QString::number(value);
    // The decimal the double stands for, as the decimal engines write theirs.
    QString s = decimalDigits(value);
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1); // Oracle writes .5
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    // Comes last, because the two prefix tests above look for a full stop. With a comma as mark,
    // -0.5 becomes -.5 and then -,5.
    s.replace(u'.', decimalMark);
    return s;
}

QString fixedDigits(double value, int decimals) {
    // std::to_chars ignores the process locale: a pt_BR locale must not turn
    // the decimal point into a comma here.
    char buf[400];
    // The largest double has 309 integer digits, so the buffer has room for those, a sign, the
    // point and up to 89 decimals.
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return QString::fromLatin1(buf, r.ptr - buf);
}

// Rounding the decimal the double stands for, half away from zero, is what
// Oracle does with its decimal numbers.
double roundDecimal(double value, int digits) {
    // NaN and the infinities have no decimal digits and are handed back before the conversion.
    if (!std::isfinite(value))
        return value;
    return toDouble(roundedTo(decimalOf(value), digits));
}

// Cuts on decimal digits for the same reason as roundDecimal: in binary 0.29 * 100 is
// 28.999999999999996, and cutting that would give 0.28 for two digits.
double truncDecimal(double value, int digits) {
    if (!std::isfinite(value))
        return value;
    return toDouble(truncatedTo(decimalOf(value), digits));
}

} // namespace veska::sql
