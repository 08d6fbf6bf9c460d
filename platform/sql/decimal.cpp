#include "platform/sql/decimal.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace veska::sql {

namespace {

// Digits and the power of ten of their last one: value = ±digits × 10^exponent.
struct Parsed {
    bool negative = false;
    __int128 digits = 0;
    int exponent = 0;
};

// The 15 significant digits of a finite double.
Parsed parse(double value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    // d.dddddddddddddde±x
    Parsed p;
    const char* c = buf;
    if (*c == '-') {
        p.negative = true;
        ++c;
    }
    int fractionDigits = 0;
    bool afterPoint = false;
    for (; c < r.ptr && *c != 'e'; ++c) {
        if (*c == '.') {
            afterPoint = true;
            continue;
        }
        p.digits = p.digits * 10 + (*c - '0');
        fractionDigits += afterPoint ? 1 : 0;
    }
    int exponent = 0;
    std::from_chars(c + 1 + (c[1] == '+' ? 1 : 0), r.ptr, exponent);
    p.exponent = exponent - fractionDigits;
    // No trailing zeros: the smallest scale that holds the number.
    while (p.digits != 0 && p.digits % 10 == 0) {
        p.digits /= 10;
        ++p.exponent;
    }
    if (p.digits == 0)
        p.exponent = 0;
    return p;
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

QString decimalDigits(double value) {
    if (!std::isfinite(value))
        return QString::number(value);
    const Parsed p = parse(value);
    return plain(p.negative, p.digits, -p.exponent);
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
    const Parsed p = parse(value);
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

double DecimalSum::value() const {
    if (inexact_)
        return static_cast<double>(fallback_);
    const QByteArray text = plain(false, units_, scale_).toLatin1();
    double result = 0;
    std::from_chars(text.constData(), text.constData() + text.size(), result);
    return result;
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

// SQLite's aggregate memory is aligned for 8 bytes, the 128-bit sum wants
// 16: the state lives on the heap and the aggregate memory holds its address.
SumState* state(sqlite3_context* ctx, bool create) {
    auto** slot =
        static_cast<SumState**>(sqlite3_aggregate_context(ctx, create ? sizeof(SumState*) : 0));
    if (!slot)
        return nullptr;
    if (!*slot && create)
        *slot = new (std::nothrow) SumState();
    return *slot;
}

void release(sqlite3_context* ctx) {
    if (auto** slot = static_cast<SumState**>(sqlite3_aggregate_context(ctx, 0))) {
        delete *slot;
        *slot = nullptr;
    }
}

void step(sqlite3_context* ctx, int sign, sqlite3_value* v) {
    const int type = sqlite3_value_numeric_type(v);
    if (type == SQLITE_NULL)
        return;
    SumState* s = state(ctx, true);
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
    SumState* s = state(ctx, false);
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
    release(ctx);
}

} // namespace

void installDecimalSum(sqlite3* db) {
    sqlite3_create_window_function(db, "sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   sumStep, sumFinal, sumValue, sumInverse, nullptr);
}

} // namespace veska::sql
