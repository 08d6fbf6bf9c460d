/*
 * Parses numbers and dates by hand, moving one position index over a trimmed view of the text.
 * Blank text returns nullopt before any parsing, and every other rejection goes through fail,
 * which throws, so a parser that reaches its last line has accepted the whole text. The date
 * parser builds on two helpers that advance the shared position, which makes the order of their
 * calls the grammar itself.
 */
#include "erp/routines/oracleconversion.h"

#include "platform/sql/dateserial.h"

#include <QDate>

#include <cmath>

namespace erp::oracle {

namespace {

[[noreturn]] void fail(const char* message) {
    throw OracleError(QString::fromUtf8(message));
}

const char* const kInvalidNumber = "ORA-01722: número inválido";
const char* const kNonNumeric =
    "ORA-01858: foi encontrado um caractere não numérico onde era esperado um caractere numérico";
const char* const kLiteralMismatch = "ORA-01861: o literal não corresponde à string de formato";

// Reads 1..maxDigits digits at pos; fails with ORA-01858 when there is none.
int readDigits(QStringView text, qsizetype& pos, int maxDigits) {
    int value = 0;
    int count = 0;
    while (pos < text.size() && count < maxDigits && text[pos].isDigit()) {
        value = value * 10 + text[pos].digitValue();
        ++pos;
        ++count;
    }
    if (count == 0)
        fail(kNonNumeric);
    return value;
}

void expect(QStringView text, qsizetype& pos, QChar separator) {
    if (pos >= text.size())
        fail("ORA-01840: valor de entrada não é longo o suficiente para o formato de data");
    // A digit here means the field before it ran too long ("050/3/2024", ORA-01861); another
    // character is a wrong separator ("05-03-2024", ORA-01858).
    if (text[pos] != separator)
        fail(text[pos].isDigit() ? kLiteralMismatch : kNonNumeric);
    ++pos;
}

} // namespace

std::optional<double> numberFromText(QStringView text) {
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    QString normalised;
    normalised.reserve(t.size());
    qsizetype pos = 0;
    if (t[pos] == u'+' || t[pos] == u'-')
        normalised += t[pos++];
    int digits = 0;
    bool separator = false;
    for (; pos < t.size(); ++pos) {
        const QChar c = t[pos];
        if (c.isDigit() && c.unicode() < 128) {
            normalised += c;
            ++digits;
        } else if ((c == u',' || c == u'.') && !separator) {
            normalised += u'.';
            separator = true;
        } else {
            // A second separator also ends the loop, and the leftover text fails below: "1.234,5"
            // stops at the comma, while "1.234" alone is 1.234.
            break;
        }
    }
    if (digits == 0)
        fail(kInvalidNumber);
    if (pos < t.size() && (t[pos] == u'e' || t[pos] == u'E')) {
        normalised += u'e';
        ++pos;
        if (pos < t.size() && (t[pos] == u'+' || t[pos] == u'-'))
            normalised += t[pos++];
        int exponentDigits = 0;
        for (; pos < t.size() && t[pos].isDigit() && t[pos].unicode() < 128;
             ++pos, ++exponentDigits)
            normalised += t[pos];
        if (exponentDigits == 0)
            fail(kInvalidNumber);
    }
    if (pos != t.size())
        fail(kInvalidNumber);
    bool ok = false;
    const double value = normalised.toDouble(&ok);
    // Catches overflow too: "1e999" is well formed but does not fit a double.
    if (!ok || !std::isfinite(value))
        fail(kInvalidNumber);
    return value;
}

std::optional<double> dateSerialFromText(QStringView text) {
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    qsizetype pos = 0;
    const int day = readDigits(t, pos, 2);
    expect(t, pos, u'/');
    const int month = readDigits(t, pos, 2);
    expect(t, pos, u'/');
    const qsizetype yearStart = pos;
    const int year = readDigits(t, pos, 4);
    // Counts characters read, not the value, so "0024" passes and "24" does not.
    if (pos - yearStart != 4) // Oracle would read '24' as the year 24; no caller means that
        fail(kLiteralMismatch);
    if (month < 1 || month > 12)
        fail("ORA-01843: não é um mês válido");
    if (year == 0)
        fail("ORA-01841: o ano (completo) deve estar entre -4713 e +9999, e não ser 0");
    if (day < 1 || day > 31)
        fail("ORA-01847: o dia do mês deve estar entre 1 e o último dia do mês");
    // Only the month's length is left to check: 31/02/2024 passes the ranges above and fails here.
    const QDate date(year, month, day);
    if (!date.isValid())
        fail("ORA-01839: data não válida para o mês especificado");

    int hour = 0;
    int minute = 0;
    int second = 0;
    if (pos < t.size()) {
        if (!t[pos].isSpace())
            fail(kLiteralMismatch);
        while (pos < t.size() && t[pos].isSpace())
            ++pos;
        hour = readDigits(t, pos, 2);
        expect(t, pos, u':');
        minute = readDigits(t, pos, 2);
        if (pos < t.size()) {
            expect(t, pos, u':');
            second = readDigits(t, pos, 2);
        }
        // Comes before the range checks, so "24:00:00x" reports ORA-01861, not ORA-01850.
        if (pos != t.size())
            fail(kLiteralMismatch);
        if (hour > 23)
            fail("ORA-01850: a hora deve estar entre 0 e 23");
        if (minute > 59)
            fail("ORA-01851: os minutos devem estar entre 0 e 59");
        if (second > 59)
            fail("ORA-01852: os segundos devem estar entre 0 e 59");
    }
    // The time adds a fraction below 1: 06:00 is 21600 / 86400.0 = 0.25. The divisor must stay a
    // double, or integer division would drop the time.
    return veska::sql::toSerial(date) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

} // namespace erp::oracle
