// Money as decimals: the decimal a double stands for, exact sums of many
// amounts, and SQLite's sum() replaced by one that sums those decimals.
#include "platform/sql/decimal.h"
#include "platform/sql/sqlitefunctions.h"
#include "tests/lookup/qstringprinter.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

using veska::sql::decimalDigits;
using veska::sql::DecimalSum;

namespace {

TEST(Decimal, ADoubleStandsForItsFifteenSignificantDigits) {
    struct Case {
        double value;
        const char* digits;
    };
    const Case cases[] = {
        {0.1 + 0.2, "0.3"},
        {119947189.80499999, "119947189.805"},
        {-34022211.225000001, "-34022211.225"},
        {1312733.3800000001, "1312733.38"},
        {1000.5, "1000.5"},
        {0, "0"},
        {-0.0, "0"},
        {1e20, "100000000000000000000"},
        {0.000012, "0.000012"},
        {999999999999.99, "999999999999.99"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decimalDigits(c.value), QString::fromLatin1(c.digits)) << c.digits;
}

TEST(Decimal, SumsAreExactDecimals) {
    DecimalSum cents;
    for (int i = 0; i < 100000; ++i)
        cents.add(0.01);
    EXPECT_EQ(cents.value(), 1000.0);

    DecimalSum tie;
    for (int i = 0; i < 10; ++i)
        tie.add(10.10);
    tie.add(0.005);
    EXPECT_EQ(decimalDigits(tie.value()), "101.005");

    DecimalSum window; // a frame that moves on: values leave as they came
    window.add(0.1);
    window.add(0.2);
    window.subtract(0.1);
    window.add(std::int64_t{3});
    EXPECT_EQ(decimalDigits(window.value()), "3.2");
    EXPECT_FALSE(window.isEmpty());

    DecimalSum huge; // beyond 128 bits: a plain sum, never a wrong one
    huge.add(1e300);
    huge.add(1.0);
    EXPECT_EQ(huge.value(), 1e300);
}

struct Connection {
    Connection() {
        sqlite3_open(":memory:", &db);
        veska::sql::installSqliteFunctions(db);
    }
    ~Connection() { sqlite3_close(db); }
    QString one(const char* sql) {
        sqlite3_stmt* s = nullptr;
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
