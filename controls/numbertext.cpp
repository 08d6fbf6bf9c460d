#include "controls/numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace veska::controls {

double valueFromText(QStringView text, QChar decimalSeparator) {
    // The digit string starts with "0" so that texts such as ",5" or "-" still
    // form a number; the separator becomes "." for the C-locale conversion.
    std::string digits = "0";
    bool haveSeparator = false;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            digits.push_back(char(c.unicode()));
        } else if (c == decimalSeparator && !haveSeparator) {
            digits.push_back('.');
            haveSeparator = true;
        }
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range)
        value = std::numeric_limits<double>::max();
    else if (error != std::errc() || end != digits.data() + digits.size())
        value = 0.0;
    if (digits != "0" && !text.isEmpty() && text.front() == u'-')
        value = -value;
    // -0 compares equal to 0 but would print as "-0"; there is no such number.
    return value == 0.0 ? 0.0 : value;
}

namespace {

// Splits the shortest round-trip form of |value| into integer and fraction
// digits, then rounds the fraction to `decimals` places, half away from zero.
void roundedDigits(double value, int decimals, std::string& integerPart, std::string& fraction) {
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    const std::string plain(buffer, result.ptr);
    const auto point = plain.find('.');
    integerPart = plain.substr(0, point);
    fraction = point == std::string::npos ? std::string() : plain.substr(point + 1);

    const bool roundUp = int(fraction.size()) > decimals && fraction[decimals] >= '5';
    fraction.resize(decimals, '0');
    if (!roundUp)
        return;
    // Carry from the last kept place leftwards through the fraction and the
    // integer digits; a carry out of the first digit adds a new leading "1".
    std::string all = integerPart + fraction;
    int i = int(all.size()) - 1;
    for (; i >= 0; --i) {
        if (all[i] == '9') {
            all[i] = '0';
        } else {
            ++all[i];
            break;
        }
    }
    if (i < 0)
        all.insert(all.begin(), '1');
    integerPart = all.substr(0, all.size() - fraction.size());
    fraction = all.substr(all.size() - fraction.size());
}

QString compose(double value, int decimals, QStringView decimalSeparator,
                QStringView groupSeparator) {
    if (!std::isfinite(value))
        value = std::isnan(value) ? 0.0 : std::copysign(std::numeric_limits<double>::max(), value);
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    std::string integerPart, fraction;
    roundedDigits(value, decimals, integerPart, fraction);

    const bool isZero =
        std::all_of(integerPart.begin(), integerPart.end(), [](char c) { return c == '0'; }) &&
        std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; });
    QString out;
    if (value < 0 && !isZero)
        out += u'-';
    for (std::size_t i = 0; i < integerPart.size(); ++i) {
        if (i > 0 && (integerPart.size() - i) % 3 == 0)
            out += groupSeparator;
        out += QChar(integerPart[i]);
    }
    if (decimals > 0) {
        out += decimalSeparator;
        out += QString::fromLatin1(fraction.data(), qsizetype(fraction.size()));
    }
    return out;
}

} // namespace

QString formatFixed(double value, int decimals, QStringView decimalSeparator) {
    return compose(value, decimals, decimalSeparator, {});
}

QString formatNumber(double value, int decimals, QStringView decimalSeparator,
                     QStringView groupSeparator) {
    return compose(value, decimals, decimalSeparator, groupSeparator);
}

} // namespace veska::controls
