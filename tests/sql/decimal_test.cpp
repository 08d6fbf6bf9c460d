// Money as decimals: the decimal a double stands for, exact sums of many
// amounts, and SQLite's sum() replaced by one that sums those decimals.
#include "platform/sql/decimal.h"
#include "platform/sql/sqlitefunctions.h"
#include "tests/lookup/qstringprinter.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <charconv>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using veska::sql::decimalDigits;
using veska::sql::DecimalSum;
using veska::sql::decimalText;

namespace {

// Reads a decimal text as the engines' drivers do: the nearest double.
double nearest(const char* text) {
    // from_chars ignores the locale, so the point is always the decimal mark. The result is not
    // checked: text that is no number would leave 0.
    double value = 0;
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

// Printing enough digits to restore the double would show 0.1 + 0.2 as 0.30000000000000004. The
// function has to drop such noise, yet keep real digits, like the nines of 0.99999 or the cents of
// a sixteen-digit amount.
TEST(Decimal, ADoubleStandsForItsShortestDecimalWithoutNoise) {
    struct Case {
        const char* name;
        double value;
        const char* digits;
    };
    // From 2^46 to 2^47 neighbouring doubles are 1/64 apart, more than a cent, so the text can
    // only be the cent nearest to the double. Just under 1e15 the step is 0.125: there
    // 999999999999999.99 is already stored as 1e15, and .88 is stored as .875 and reads as .88
    // again.
    const Case cases[] = {
        {"noise of a sum", 0.1 + 0.2, "0.3"},
        {"tie behind the noise of a sum", 119947189.80499999, "119947189.805"},
        {"negative tie behind noise", -34022211.225000001, "-34022211.225"},
        {"noise above", 1312733.3800000001, "1312733.38"},
        {"plain amount", 1000.5, "1000.5"},
        {"zero", 0, "0"},
        {"negative zero", -0.0, "0"},
        {"huge whole number", 1e20, "100000000000000000000"},
        {"small fraction", 0.000012, "0.000012"},
        {"many nines that are digits", 0.99999, "0.99999"},
        {"six decimals of an index", 17562297.474775, "17562297.474775"},
        {"fifteen digits", 999999999999.99, "999999999999.99"},
        // Sixteen and seventeen digits: the cents of large amounts.
        {"1e13 with cents", 12345678901234.56, "12345678901234.56"},
        {"1e13 negative", -12345678901234.56, "-12345678901234.56"},
        {"1e13 a cent", 10000000000000.01, "10000000000000.01"},
        {"1e13 plus an amount", 12345678901234.56 + 1234.57, "12345678902469.13"},
        {"below 2^46", 70368744177663.99, "70368744177663.99"},
        // From 2^46 on a double holds no longer every cent: the cent nearest.
        {"1e14 with cents", 123456789012345.67, "123456789012345.67"},
        {"just under 1e15", 999999999999999.88, "999999999999999.88"},
        {"just under 1e15 negative", -999999999999999.88, "-999999999999999.88"},
        {"what a double makes of ...999.99", 999999999999999.99, "1000000000000000"},
        {"a half that is a tie", 123456789012345.125, "123456789012345.13"},
        // The cancellation in a difference of two engine sums.
        {"difference", 10000000.0 - 9996585.01, "3414.99"},
        {"difference below a whole", 525.2 - 524.31, "0.89"},
        {"difference negative", 732.83 - 733.26, "-0.43"},
        {"difference of a large balance", 1234.56 - 8294885.578, "-8293651.018"},
        {"noise at the fifteenth digit", 3414.99000000001, "3414.99"},
        {"nines at the fifteenth digit", -8293651.01799999, "-8293651.018"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decimalDigits(c.value), QString::fromLatin1(c.digits)) << c.name;
}

// Every amount with cents below 2^46 reads as itself: around every power of
// two and of ten, and at random.
TEST(Decimal, EveryCentBelowTwoToTheFortySixReadsAsItself) {
    // Builds the expected text from whole cents without any floating point. The sign is set apart
    // because -50 / 100 is 0 and would lose it: -50 gives "-0.5", 1005 gives "10.05" and 1000
    // gives "10".
    const auto text = [](std::int64_t cents) {
        const std::int64_t magnitude = cents < 0 ? -cents : cents;
        std::string t = (cents < 0 ? "-" : "") + std::to_string(magnitude / 100);
        if (const int fraction = int(magnitude % 100); fraction != 0) {
            t += '.';
            t += char('0' + fraction / 10);
            if (fraction % 10 != 0)
                t += char('0' + fraction % 10);
        }
        return t;
    };
    int wrong = 0;
    const auto check = [&](std::int64_t cents) {
        const std::string t = text(cents);
        const QString got = decimalDigits(nearest(t.c_str()));
        // The counter rises only on a mismatch. Every mismatch is counted, but only the first five
        // are printed.
        if (got.toStdString() != t && ++wrong <= 5)
            ADD_FAILURE() << t << " reads as " << got.toStdString();
    };
    // The limit is in cents. Below 2^46 doubles are at most 1/128 apart, which is less than a
    // cent, so no two amounts share a double and each can be told from its neighbours.
    const std::int64_t limit = (std::int64_t{1} << 46) * 100;
    std::vector<std::int64_t> bases;
    for (int k = 0; k < 46; ++k)
        bases.push_back((std::int64_t{1} << k) * 100);
    for (std::int64_t p = 100; p < limit; p *= 10)
        bases.push_back(p);
    bases.push_back(limit - 200);
    // Goes up to 1.50 to either side of each base, where the spacing of doubles or the number of
    // digits changes. The condition drops what falls below zero, such as 100 - 150, or reaches the
    // limit.
    for (std::int64_t base : bases)
        for (std::int64_t d = -150; d < 150; ++d)
            if (base + d >= 0 && base + d < limit) {
                check(base + d);
                check(-(base + d));
            }
    // The fixed seed gives the same amounts on every run, so a failure can be repeated.
    std::mt19937_64 random(8142);
    for (int i = 0; i < 200000; ++i)
        check(std::int64_t(random() % std::uint64_t(limit)));
    EXPECT_EQ(wrong, 0);
}

// What SQLite computes with + and - on the decimal sums' doubles reads as
// the exact decimal PostgreSQL computes, for amounts up to a billion.
TEST(Decimal, ArithmeticOnAmountsReadsAsTheExactDecimal) {
    std::mt19937_64 random(2024);
    int wrong = 0;
    // The cents are padded to two digits; without that, 5 cents would read "0.5" instead of
    // "0.05".
    const auto amount = [&](std::int64_t limit) {
        const std::int64_t cents = std::int64_t(random() % std::uint64_t(limit));
        return QString::number(cents / 100) + '.' +
               QString::number(cents % 100).rightJustified(2, '0');
    };
    // The limits are in cents as well: amounts below 1000.00 and below 1000000000.00.
    for (std::int64_t limit : {std::int64_t{100000}, std::int64_t{100000000000}}) {
        for (int i = 0; i < 50000; ++i) {
            const QString a = amount(limit);
            const QString b = amount(limit);
            const double x = a.toDouble();
            const double y = b.toDouble();
            // DecimalSum provides the exact result, and the same operations on plain doubles
            // provide the one with noise. Both must read the same. The large amount added to the
            // total pushes it to sixteen digits, where noise and cents lie closest together.
            DecimalSum difference;
            difference.add(x);
            difference.subtract(y);
            DecimalSum total;
            total.add(x);
            total.add(y);
            total.add(12345678901234.56);
            for (const auto& [got, exact] : {std::pair{x - y, difference.decimal()},
                                             std::pair{x + y + 12345678901234.56, total.decimal()}})
                if (decimalDigits(got) != decimalText(exact) && ++wrong <= 5)
                    ADD_FAILURE() << a.toStdString() << ", " << b.toStdString() << ": "
                                  << decimalDigits(got).toStdString() << " for "
                                  << decimalText(exact).toStdString();
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(Decimal, RoundsAndTruncatesHalfAwayFromZero) {
    struct Case {
        const char* name;
        double value;
        int decimals;
        const char* rounded;
        const char* truncated;
    };
    // A negative number of decimals rounds to the left of the point, so 1250 with -2 becomes 1300
    // or 1200. Trailing zeros are not written: -1.005 truncated to two decimals reads "-1".
    const Case cases[] = {
        {"binary below its half", 2.675, 2, "2.68", "2.67"},
        {"negative half", -1.005, 2, "-1.01", "-1"},
        {"already short", 0.5, 2, "0.5", "0.5"},
        {"carries into the units", 9.995, 2, "10", "9.99"},
        {"left of the point", 1250, -2, "1300", "1200"},
        {"to nothing", 0.004, 2, "0", "0"},
        {"1e12 half cent", 1234567890123.565, 2, "1234567890123.57", "1234567890123.56"},
        {"noise before a tie", 119947189.80499999, 2, "119947189.81", "119947189.8"},
    };
    for (const Case& c : cases) {
        // The double is turned into its decimal first and rounded only then. As a double, 2.675
        // lies slightly below the half and would round to 2.67; likewise 119947189.80499999 must
        // first become 119947189.805 to give .81.
        EXPECT_EQ(decimalText(veska::sql::roundedTo(veska::sql::decimalOf(c.value), c.decimals)),
                  QString::fromLatin1(c.rounded))
            << c.name;
        EXPECT_EQ(decimalText(veska::sql::truncatedTo(veska::sql::decimalOf(c.value), c.decimals)),
                  QString::fromLatin1(c.truncated))
            << c.name;
    }
}

TEST(Decimal, SumsAreExactDecimals) {
    DecimalSum cents;
    // Adding 0.01 as a double would gather a small error over 100000 steps. The comparison below
    // is exact, so none is allowed.
    for (int i = 0; i < 100000; ++i)
        cents.add(0.01);
    EXPECT_EQ(cents.value(), 1000.0);

    DecimalSum tie;
    for (int i = 0; i < 10; ++i)
        tie.add(10.10);
    tie.add(0.005);
    EXPECT_EQ(decimalDigits(tie.value()), "101.005");

    // What remains is 0.2 + 3, with no trace left of the 0.1 that came and went.
    DecimalSum window; // a frame that moves on: values leave as they came
    window.add(0.1);
    window.add(0.2);
    window.subtract(0.1);
    window.add(std::int64_t{3});
    EXPECT_EQ(decimalDigits(window.value()), "3.2");
    EXPECT_FALSE(window.isEmpty());

    DecimalSum large; // beyond what a double holds, the decimal keeps its cents
    large.add(999999999999999.0);
    large.add(0.01);
    large.add(0.02);
    EXPECT_EQ(decimalText(large.decimal()), "999999999999999.03");
    large.subtract(0.03);
    EXPECT_EQ(decimalText(large.decimal()), "999999999999999");
    DecimalSum opening; // an amount of sixteen digits is not cut to fifteen
    opening.add(12345678901234.56);
    opening.add(0.01);
    EXPECT_EQ(decimalText(opening.decimal()), "12345678901234.57");
    EXPECT_EQ(opening.value(), 12345678901234.57);

    DecimalSum huge; // beyond 128 bits: a plain sum, never a wrong one
    huge.add(1e300);
    huge.add(1.0);
    EXPECT_EQ(huge.value(), 1e300);
}

// A private in-memory database with the replaced functions installed. The statements made by one()
// must be finalized before the destructor runs, as sqlite3_close refuses to close a connection
// that still has some.
struct Connection {
    Connection() {
        sqlite3_open(":memory:", &db);
        veska::sql::installSqliteFunctions(db);
    }
    ~Connection() { sqlite3_close(db); }
    // Returns the first column of the first row as text. An integer gets an "i" at its end, so
    // that 5 and 5.0 can be told apart; NULL and errors get texts of their own.
    QString one(const char* sql) {
        sqlite3_stmt* s = nullptr;
        // The ASSERT macros need a function that returns void, so this can only be an EXPECT.
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        QString text;
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW)
            text =
                sqlite3_column_type(s, 0) == SQLITE_NULL
                    ? QStringLiteral("NULL")
                    : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) +
                          (sqlite3_column_type(s, 0) == SQLITE_INTEGER ? "i" : "");
        else
            text = QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
        // The text of a column belongs to the statement and is gone after this call, so it is
        // copied into the QString before.
        sqlite3_finalize(s);
        return text;
    }
    sqlite3* db = nullptr;
};

TEST(Decimal, SqliteSumAddsDecimals) {
    Connection c;
    struct Case {
        const char* sql;
        const char* result;
    };
    // The replacement must keep what SQLite's own sum() does apart from decimals: integers give an
    // integer, no rows or only NULLs give NULL, and integer overflow is an error. In the window
    // case the frame holds two rows, so the last sum is 0.2 + 0.3 after 0.1 has left.
    const Case cases[] = {
        {"select sum(v) from (select 0.1 v union all select 0.2)", "0.3"},
        {"with recursive n(i) as (select 1 union all select i + 1 from n where i < 10) "
         "select sum(v) from (select 10.1 v from n union all select 0.005)",
         "101.005"},
        {"select sum(v) from (select 2 v union all select 3)", "5i"},
        {"select sum(v) from (select null v)", "NULL"},
        {"select sum(v) from (select 1 v) where 0", "NULL"},
        {"select sum(v) from (select 9223372036854775807 v union all select 1)",
         "error: integer overflow"},
        {"select group_concat(s) from (select sum(v) over (order by k rows between 1 preceding "
         "and current row) s from (select 1 k, 0.1 v union all select 2, 0.2 union all "
         "select 3, 0.3))",
         "0.1,0.3,0.5"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(c.one(k.sql), QString::fromLatin1(k.result)) << k.sql;
}

} // namespace
