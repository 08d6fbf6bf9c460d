#pragma once
// Money as the ERP's engines keep it. Oracle's NUMBER and PostgreSQL's
// numeric are decimal; SQLite keeps a double. A double stands for the
// shortest decimal that reads back as it, cleaned of the noise that binary
// arithmetic leaves in its last digits; every sum and rounding of money here
// works on that decimal, so that both engines, and every place a total
// appears, show the same cents:
//
//   decimalDigits(0.1 + 0.2)               == "0.3"
//   decimalDigits(12345678901234.56)       == "12345678901234.56"
//   decimalDigits(10000000.0 - 9996585.01) == "3414.99"  (not 3414.9900000002235)
//   DecimalSum s; s.add(0.1); s.add(0.2); s.value() == 0.3 (the double nearest 0.3)
//   decimal 119947189.805 rounded to cents is 119947189.81 on every engine
//
// The decimal of a double, step by step:
//   1. the decimal of 15 significant digits when it reads back as the double
//      (every decimal of up to 15 digits is its own double's), else of 16,
//      else of 17 (which always reads back). Below 2^45 (about 3.5e13), where
//      a double holds every cent with room to spare, the last bits of an
//      engine's arithmetic are not taken for digits: a decimal of 15 digits
//      that reads back one unit in the last place away counts too, and one
//      of 16 digits two units away.
//   2. a run of zeros or nines in the fraction (four in a decimal of twelve
//      digits or more, six in a shorter one) is where the noise of binary
//      arithmetic starts: the cancellation in 10000000 - 9996585.01 leaves
//      3414.9900000002235. The decimal is rounded just before the run.
// A double holds about 15.95 significant digits: every amount with cents
// keeps its cents up to 2^46 (about 7e13). From there to 2^53 two amounts a
// cent apart can be the same double, and a double stands for the cent nearest
// to its exact value (999999999999999.875, what 999999999999999.88 becomes,
// stands for ...999.88 rather than for the shorter ...999.9 that reads back
// as it too); beyond 2^53 doubles are whole numbers.
#include <QString>

#include <cstdint>

struct sqlite3;

namespace veska::sql {

// A decimal number: ±digits × 10^exponent, digits without trailing zeros
// (zero is digits 0, exponent 0, not negative).
struct Decimal {
    bool negative = false;
    __int128 digits = 0;
    int exponent = 0;
};

// The decimal a finite double stands for (see above); an infinite or NaN
// value gives zero.
Decimal decimalOf(double value);

// A decimal rounded half away from zero, or truncated, to `decimals` digits
// after the point (a negative count rounds left of it), as Oracle's NUMBER
// rounds: roundedTo(decimalOf(2.675), 2) is 2.68, not the binary 2.67.
Decimal roundedTo(const Decimal& value, int decimals);
Decimal truncatedTo(const Decimal& value, int decimals);

// The double nearest a decimal.
double toDouble(const Decimal& value);

// A decimal in plain notation with a full stop and no trailing zeros
// ("-34022211.225"; 1e20 is "100000000000000000000").
QString decimalText(const Decimal& value);

// The decimal a double stands for, as decimalText writes it; an infinite or
// NaN value as QString::number writes it.
QString decimalDigits(double value);

// The double nearest the decimal a double stands for: the same number
// without the noise of binary arithmetic (3414.9900000002235 gives the
// double nearest 3414.99).
double decimalValue(double value);

// An exact sum of the decimals that doubles (or integers) stand for.
// Subtract undoes an add (a window's frame moving on).
class DecimalSum {
public:
    void add(double value) { accumulate(value, +1); }
    void subtract(double value) { accumulate(value, -1); }
    void add(std::int64_t value);
    void subtract(std::int64_t value);
    // The double nearest the exact sum.
    double value() const;
    // The exact sum (beyond 128 bits, the decimal of value()).
    Decimal decimal() const;
    bool isEmpty() const { return count_ == 0; }

private:
    void accumulate(double value, int sign);
    void addScaled(__int128 units, int scale);
    __int128 units_ = 0; // the sum × 10^scale_
    int scale_ = 0;
    // Beyond what 128 bits hold (no money reaches it): a plain double sum.
    bool inexact_ = false;
    long double fallback_ = 0;
    std::int64_t count_ = 0;
};

// Replaces SQLite's sum() on the connection, as an aggregate and as a window
// function, with the decimal sum: integers alone still sum to an integer
// (and overflow as SQLite's does), anything else to the double nearest the
// decimal sum; no row, or only NULLs, gives NULL.
void installDecimalSum(sqlite3* db);

} // namespace veska::sql
