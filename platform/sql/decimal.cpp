#include "platform/sql/decimal.h"

#include "platform/sql/aggregatestate.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace veska::sql {

namespace {

// The significant digits of a finite, non-zero double's magnitude, and the
// power of ten of the first one: |value| = d.ddd... × 10^exponent. Kept in
// place, without allocating: every number a report prints passes here.
struct Significant {
    char digits[20] = {};
    int size = 0;
    int exponent = 0;
};

Significant significant(double magnitude, int precision) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                                 precision - 1);
    Significant s;
    const char* c = buf;
    for (; c < r.ptr && *c != 'e'; ++c)
        if (*c != '.')
            s.digits[s.size++] = *c;
    std::from_chars(c + 1 + (c[1] == '+' ? 1 : 0), r.ptr, s.exponent);
    return s;
}

double readBack(const Significant& s) {
    char text[48];
    std::memcpy(text, s.digits, std::size_t(s.size));
    char* end = text + s.size;
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, s.exponent - s.size + 1).ptr;
    double value = 0;
    std::from_chars(text, end, value);
    return value;
}

// Below 2^45 a double's unit in the last place is under 0.004, so a shorter
// decimal that reads back a unit or two away is the noise of the engine's
// last operation, never another cent: of 15 digits when it reads back as a
// neighbour of the double, of 16 within two units (the 17th digit is beyond
// the 15.95 that a double holds; a sum on SQLite, rounded twice, may differ
// from the double nearest PostgreSQL's exact result by two units).
constexpr double kNoiseLimit = 35184372088832.0; // 2^45

// How many units in the last place lie between two positive doubles.
std::uint64_t unitsApart(double a, double b) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x > y ? x - y : y - x;
}

// Step 1: the shortest of 15, 16 and 17 significant digits that reads back
// as the double (or close to it, below 2^45).
Significant shortestDigits(double magnitude) {
    const bool noisy = magnitude < kNoiseLimit;
    for (int precision = 15; precision < 17; ++precision) {
        Significant s = significant(magnitude, precision);
        const std::uint64_t apart = unitsApart(readBack(s), magnitude);
        if (apart == 0 || (noisy && apart <= std::uint64_t(precision - 14)))
            return s;
    }
    return significant(magnitude, 17);
}

// From 2^46 to 2^53 a double holds its exact value in six decimals but no
// longer every cent: the cent nearest to it is the amount it stands for
// (999999999999999.875 stands for 999999999999999.88, not for the shorter
// 999999999999999.9 that also reads back as it).
constexpr double kCentLimit = 70368744177664.0;      // 2^46
constexpr double kIntegerLimit = 9007199254740992.0; // 2^53

Decimal nearestCent(double magnitude) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, 6);
    Decimal exact;
    for (const char* c = buf; c < r.ptr; ++c)
        if (*c != '.')
            exact.digits = exact.digits * 10 + (*c - '0');
    exact.exponent = -6;
    return roundedTo(exact, 2);
}

void trimZeros(Significant& s) {
    while (s.size > 1 && s.digits[s.size - 1] == '0')
        --s.size;
}

// Step 2: where the fraction holds a run of zeros or nines, the digits from
// the run on are the noise of binary arithmetic, and the decimal is rounded
// just before the run: a run of four in a decimal of twelve digits or more
// (3414.9900000002235), of six in a shorter one (0.8900000000001). Amounts
// with cents never hold such a run, and what the rounding changes stays below
// a cent: the cents a report prints are the same with or without the noise,
// but for a half cent that the noise had put just below its half.
void dropNoise(Significant& s) {
    const int n = s.size;
    const int run = n >= 12 ? 4 : 6;
    const int fractionStart = std::max(0, s.exponent + 1);
    for (int i = fractionStart; i + run <= n; ++i) {
        const char c = s.digits[i];
        if (c != '0' && c != '9')
            continue;
        if (std::count(s.digits + i, s.digits + i + run, c) != run)
            continue;
        s.size = i;
        if (c == '9') {
            int k = i - 1;
            while (k >= 0 && s.digits[k] == '9')
                s.digits[k--] = '0';
            if (k >= 0) {
                ++s.digits[k];
            } else { // 0.9999... is 1
                std::memmove(s.digits + 1, s.digits, std::size_t(s.size));
                s.digits[0] = '1';
                ++s.size;
                ++s.exponent;
            }
        }
        trimZeros(s);
        return;
    }
}

QString plain(bool negative, __int128 digits, int scale) {
    if (digits < 0) {
        negative = !negative;
        digits = -digits;
    }
    char buf[64];
    int n = 0;
    do {
        buf[n++] = static_cast<char>('0' + static_cast<int>(digits % 10));
        digits /= 10;
    } while (digits != 0);
    QString text;
    if (negative)
        text += u'-';
    if (scale <= 0) {
        for (int i = n - 1; i >= 0; --i)
            text += QLatin1Char(buf[i]);
        text += QString(-scale, u'0');
    } else {
        for (int i = std::max(n, scale + 1) - 1; i >= 0; --i) {
            text += QLatin1Char(i < n ? buf[i] : '0');
            if (i == scale)
                text += u'.';
        }
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

constexpr int kMaxScale = 36;
constexpr __int128 kLimit = static_cast<__int128>(1) << 120;

__int128 power10(int n) {
    __int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

Decimal decimalOf(double value) {
    Decimal d;
    if (!std::isfinite(value) || value == 0)
        return d;
    const double magnitude = std::fabs(value);
    if (magnitude >= kCentLimit && magnitude < kIntegerLimit) {
        d = nearestCent(magnitude);
        d.negative = value < 0 && d.digits != 0;
        return d;
    }
    Significant s = shortestDigits(magnitude);
    trimZeros(s);
    dropNoise(s);
    for (int i = 0; i < s.size; ++i)
        d.digits = d.digits * 10 + (s.digits[i] - '0');
    if (d.digits == 0)
        return d;
    d.negative = value < 0;
    d.exponent = s.exponent - s.size + 1;
    return d;
}

namespace {

Decimal cut(const Decimal& value, int decimals, bool roundHalfUp) {
    const int drop = -value.exponent - decimals; // digits that go
    if (drop <= 0 || value.digits == 0)
        return value;
    if (drop > 38)
        return {};
    const __int128 unit = power10(drop);
    __int128 kept = value.digits / unit;
    if (roundHalfUp && (value.digits % unit) * 2 >= unit)
        ++kept;
    Decimal d;
    if (kept == 0)
        return d;
    d.negative = value.negative;
    d.digits = kept;
    d.exponent = value.exponent + drop;
    while (d.digits % 10 == 0) {
        d.digits /= 10;
        ++d.exponent;
    }
    return d;
}

} // namespace

Decimal roundedTo(const Decimal& value, int decimals) {
    return cut(value, decimals, true);
}

Decimal truncatedTo(const Decimal& value, int decimals) {
    return cut(value, decimals, false);
}

double toDouble(const Decimal& value) {
    const QByteArray text = decimalText(value).toLatin1();
    double result = 0;
    std::from_chars(text.constData(), text.constData() + text.size(), result);
    return result;
}

QString decimalText(const Decimal& value) {
    return plain(value.negative, value.digits, -value.exponent);
}

QString decimalDigits(double value) {
    if (!std::isfinite(value))
        return QString::number(value);
    return decimalText(decimalOf(value));
}

double decimalValue(double value) {
    return std::isfinite(value) ? toDouble(decimalOf(value)) : value;
}

void DecimalSum::add(std::int64_t value) {
    ++count_;
    addScaled(value, 0);
}

void DecimalSum::subtract(std::int64_t value) {
    --count_;
    addScaled(-static_cast<__int128>(value), 0);
}

void DecimalSum::accumulate(double value, int sign) {
    count_ += sign;
    if (!std::isfinite(value) || inexact_) {
        inexact_ = true;
        fallback_ += sign * static_cast<long double>(value);
        return;
    }
    const Decimal p = decimalOf(value);
    const int scale = -p.exponent;
    if (scale > kMaxScale || scale < -18) {
        fallback_ =
            static_cast<long double>(this->value()) + sign * static_cast<long double>(value);
        inexact_ = true;
        return;
    }
    __int128 units = p.negative ? -p.digits : p.digits;
    if (scale < 0) {
        units *= power10(-scale);
        addScaled(sign * units, 0);
    } else {
        addScaled(sign * units, scale);
    }
}

void DecimalSum::addScaled(__int128 units, int scale) {
    if (inexact_) {
        fallback_ += static_cast<long double>(units) / std::pow(10.0L, scale);
        return;
    }
    if (scale > scale_) {
        const __int128 factor = power10(scale - scale_);
        if (units_ > kLimit / factor || units_ < -kLimit / factor) {
            fallback_ = static_cast<long double>(value()) +
                        static_cast<long double>(units) / std::pow(10.0L, scale);
            inexact_ = true;
            return;
        }
        units_ *= factor;
        scale_ = scale;
    } else if (scale < scale_) {
        units *= power10(scale_ - scale);
    }
    units_ += units;
    if (units_ > kLimit || units_ < -kLimit) {
        fallback_ = static_cast<long double>(units_) / std::pow(10.0L, scale_);
        inexact_ = true;
    }
}

Decimal DecimalSum::decimal() const {
    if (inexact_)
        return decimalOf(value());
    Decimal d;
    d.negative = units_ < 0;
    d.digits = units_ < 0 ? -units_ : units_;
    d.exponent = -scale_;
    if (d.digits == 0)
        return {};
    while (d.digits % 10 == 0) {
        d.digits /= 10;
        ++d.exponent;
    }
    return d;
}

double DecimalSum::value() const {
    if (inexact_)
        return static_cast<double>(fallback_);
    return toDouble(decimal());
}

// ---------------------------------------------------------------- SQLite sum()

namespace {

struct SumState {
    DecimalSum decimal;
    std::int64_t integer = 0;
    std::int64_t values = 0; // non-NULL rows in the frame
    std::int64_t reals = 0;  // of which not integers
    bool overflow = false;
};

void step(sqlite3_context* ctx, int sign, sqlite3_value* v) {
    const int type = sqlite3_value_numeric_type(v);
    if (type == SQLITE_NULL)
        return;
    SumState* s = aggregateState<SumState>(ctx, true);
    if (!s) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    s->values += sign;
    if (type == SQLITE_INTEGER) {
        const std::int64_t i = sqlite3_value_int64(v);
        if (sign > 0) {
            s->decimal.add(i);
            s->overflow = s->overflow || __builtin_add_overflow(s->integer, i, &s->integer);
        } else {
            s->decimal.subtract(i);
            s->overflow = s->overflow || __builtin_sub_overflow(s->integer, i, &s->integer);
        }
    } else {
        s->reals += sign;
        if (sign > 0)
            s->decimal.add(sqlite3_value_double(v));
        else
            s->decimal.subtract(sqlite3_value_double(v));
    }
}

void sumStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    step(ctx, +1, argv[0]);
}

void sumInverse(sqlite3_context* ctx, int, sqlite3_value** argv) {
    step(ctx, -1, argv[0]);
}

void sumValue(sqlite3_context* ctx) {
    SumState* s = aggregateState<SumState>(ctx, false);
    if (!s || s->values == 0) {
        sqlite3_result_null(ctx);
        return;
    }
    if (s->reals == 0) {
        if (s->overflow)
            sqlite3_result_error(ctx, "integer overflow", -1);
        else
            sqlite3_result_int64(ctx, s->integer);
        return;
    }
    sqlite3_result_double(ctx, s->decimal.value());
}

void sumFinal(sqlite3_context* ctx) {
    sumValue(ctx);
    releaseAggregateState<SumState>(ctx);
}

} // namespace

void installDecimalSum(sqlite3* db) {
    sqlite3_create_window_function(db, "sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   sumStep, sumFinal, sumValue, sumInverse, nullptr);
}

} // namespace veska::sql
