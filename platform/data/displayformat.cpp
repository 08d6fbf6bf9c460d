#include "displayformat.h"

#include "platform/sql/oracleformat.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace veska::data {

namespace {

// Splits at ';' outside quotes.
QStringList sections(const QString& format) {
    QStringList out;
    QString current;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            out << current;
            current.clear();
            continue;
        }
        current += c;
    }
    out << current;
    return out;
}

int decimalsOf(const QString& section) {
    const qsizetype point = section.indexOf(u'.');
    if (point < 0)
        return 0;
    int n = 0;
    for (qsizetype i = point + 1; i < section.size(); ++i)
        if (section[i] == u'0' || section[i] == u'#')
            ++n;
    return n;
}

QString formatSection(const QString& section, double absValue, const QLocale& locale) {
    // Read the placeholders.
    int intZeros = 0, fracZeros = 0, fracHashes = 0;
    bool grouping = false, seenPoint = false, seenDigit = false;
    QString prefix, suffix;
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (seenDigit ? suffix : prefix) += c;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'0' || c == u'#') {
            seenDigit = true;
            if (!suffix.isEmpty()) // a literal between placeholders is kept in place
                suffix.clear();
            if (seenPoint)
                (c == u'0' ? fracZeros : fracHashes)++;
            else if (c == u'0')
                ++intZeros;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
            seenDigit = true;
        } else if (c == u',' && !seenPoint) {
            grouping = true;
        } else {
            (seenDigit ? suffix : prefix) += c;
        }
    }
    if (!seenDigit)
        return prefix + suffix; // a section of text only
    const int decimals = fracZeros + fracHashes;
    const double rounded = sql::roundDecimal(absValue, decimals);
    QString digits = sql::fixedDigits(rounded, decimals);
    QString intPart = digits.section(u'.', 0, 0);
    QString fracPart = decimals > 0 ? digits.section(u'.', 1, 1) : QString();
    while (fracPart.size() > fracZeros && fracPart.endsWith(u'0'))
        fracPart.chop(1);
    if (intPart == QLatin1String("0") && intZeros == 0)
        intPart.clear();
    while (intPart.size() < intZeros)
        intPart.prepend(u'0');
    if (grouping) {
        const QString sep = locale.groupSeparator();
        for (qsizetype k = intPart.size() - 3; k > 0; k -= 3)
            intPart.insert(k, sep);
    }
    QString out = prefix + intPart;
    if (!fracPart.isEmpty())
        out += locale.decimalPoint() + fracPart;
    return out + suffix;
}

} // namespace

QString formatNumber(const QString& format, double value, const QLocale& locale) {
    if (format.isEmpty())
        return locale.toString(value, 'g', 15);
    const QStringList parts = sections(format);
    // A value that shows as zero in the first section takes the zero section.
    const double rounded0 = sql::roundDecimal(value, decimalsOf(parts[0]));
    if (rounded0 == 0 && parts.size() >= 3 && !parts[2].isEmpty())
        return formatSection(parts[2], 0, locale);
    if (value < 0 && parts.size() >= 2 && !parts[1].isEmpty())
        return formatSection(parts[1], -value, locale);
    QString out = formatSection(parts[0], std::fabs(value), locale);
    // A negative number that rounds to zero prints without a sign.
    const bool showsNonZero = out.contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (value < 0 && showsNonZero)
        out.prepend(u'-');
    return out;
}

QString formatDateTime(const QString& format, const QDateTime& value) {
    const QDate d = value.date();
    const QTime t = value.time().isValid() ? value.time() : QTime(0, 0);
    QString out;
    bool lastWasHour = false;
    int i = 0;
    const int n = static_cast<int>(format.size());
    auto run = [&](QChar c) {
        int k = i;
        while (k < n && format[k].toLower() == c)
            ++k;
        return k - i;
    };
    while (i < n) {
        const QChar c = format[i].toLower();
        if (c == u'"' || c == u'\'') {
            const int end = static_cast<int>(format.indexOf(format[i], i + 1));
            if (end < 0) {
                out += format.mid(i + 1);
                break;
            }
            out += format.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        const int len = (c == u'd' || c == u'm' || c == u'y' || c == u'h' || c == u'n' || c == u's')
                            ? run(c)
                            : 1;
        auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0')); };
        if (c == u'd') {
            out += len >= 2 ? two(d.day()) : QString::number(d.day());
            lastWasHour = false;
        } else if (c == u'm') {
            const int v = lastWasHour ? t.minute() : d.month();
            out += len >= 2 ? two(v) : QString::number(v);
            lastWasHour = false;
        } else if (c == u'y') {
            out += len >= 3 ? QString::number(d.year()) : two(d.year() % 100);
            lastWasHour = false;
        } else if (c == u'h') {
            out += len >= 2 ? two(t.hour()) : QString::number(t.hour());
            lastWasHour = true;
        } else if (c == u'n') {
            out += len >= 2 ? two(t.minute()) : QString::number(t.minute());
            lastWasHour = false;
        } else if (c == u's') {
            out += len >= 2 ? two(t.second()) : QString::number(t.second());
            lastWasHour = false;
        } else {
            out += format[i];
        }
        i += len;
    }
    return out;
}

} // namespace veska::data
