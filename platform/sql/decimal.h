#pragma once
// Money as the ERP's engines keep it. Oracle's NUMBER and PostgreSQL's
// numeric are decimal; SQLite keeps a double. A double stands for the decimal
// of its 15 significant digits (what SQLite itself writes as text; further
// digits are the noise of binary arithmetic), and every sum and rounding of
// money here works on that decimal, so that both engines, and every place a
// total appears, show the same cents:
//
//   decimalDigits(0.1 + 0.2)              == "0.3"
//   DecimalSum s; s.add(0.1); s.add(0.2); s.value() == 0.3 (the double nearest 0.3)
//   decimal 119947189.805 rounded to cents is 119947189.81 on every engine
#include <QString>

#include <cstdint>

struct sqlite3;

namespace veska::sql {

// The decimal a double stands for, in plain notation with a full stop and
// no trailing zeros ("-34022211.225", "1e+20" is "100000000000000000000").
QString decimalDigits(double value);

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
