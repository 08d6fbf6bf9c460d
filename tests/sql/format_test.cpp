// Oracle's format models and decimal rounding, as pure functions.
#include "platform/sql/oracleformat.h"

#include <clocale>
#include <gtest/gtest.h>

using namespace veska::sql;

// Without FM the result is one character wider than the digits of the model, to leave room for the
// sign: 1 with "09" gives " 01". A number that does not fit fills that width with #, so 1000 with
// "99" gives "###".
TEST(OracleNumberModel, FormatsLikeOracle) {
    struct Case {
        double value;
        const char* model;
        const char* expected;
    };
    const Case cases[] = {
        {1, "09", " 01"},          {12, "09", " 12"},
        {-5, "09", "-05"},         {123, "999999999", "       123"},
        {0, "9999", "    0"},      {-5, "999", "  -5"},
        {1000, "99", "###"},       {1234.5, "FM9G990D00", "1,234.50"},
        {0.5, "FM990D00", "0.50"}, {-0.5, "99D99", "  -.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.value));
        const auto got = formatNumber(c.value, QString::fromLatin1(c.model));
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->toStdString(), c.expected);
    }
    // An unknown model yields no value rather than a guess.
    EXPECT_FALSE(formatNumber(1, "XYZ").has_value());
}

// 9 March 2024 is a Saturday. The fm prefix drops the leading zero of the day, and quoted text is
// copied as it stands. Parsing refuses a day that does not exist and any text left over after the
// model.
TEST(OracleDateModel, FormatsAndParsesRoundTrip) {
    const QDateTime dt(QDate(2024, 3, 9), QTime(14, 5, 7));
    EXPECT_EQ(*formatDate(dt, "DD/MM/YYYY HH24:MI:SS"), "09/03/2024 14:05:07");
    EXPECT_EQ(*formatDate(dt, "Dy"), "Sáb");
    EXPECT_EQ(*formatDate(dt, "DY", DateLanguage::English), "SAT");
    EXPECT_EQ(*formatDate(dt, "fmDD \"de\" MONTH"), "9 de MARÇO");
    EXPECT_FALSE(formatDate(dt, "QQ").has_value());
    EXPECT_EQ(*parseDate("09/03/2024 14:05:07", "DD/MM/YYYY HH24:MI:SS"), dt);
    EXPECT_FALSE(parseDate("31/02/2024", "DD/MM/YYYY").has_value());
    EXPECT_FALSE(parseDate("09/03/2024 lixo", "DD/MM/YYYY").has_value());
}

TEST(DecimalRounding, RoundsTheDecimalTheDoubleStandsFor) {
    // The process runs in pt_BR (comma as decimal mark): nothing here may depend on it.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "pt_BR.UTF-8"), nullptr) << "pt_BR locale missing";
    EXPECT_DOUBLE_EQ(roundDecimal(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(roundDecimal(1.005, 2), 1.01);
    EXPECT_DOUBLE_EQ(roundDecimal(-1.005, 2), -1.01);
    EXPECT_DOUBLE_EQ(roundDecimal(0.1 + 0.2, 2), 0.3);
    EXPECT_DOUBLE_EQ(truncDecimal(2.999, 2), 2.99);
    // Truncation goes towards zero, so -2.999 becomes -2 and not -3.
    EXPECT_DOUBLE_EQ(truncDecimal(-2.999, 0), -2);
}

// The results are compared exactly, since a small tolerance in relative terms could hide an error
// in the cents at this size.
TEST(DecimalRounding, LargeAmountsAndTheirTextKeepTheirCents) {
    EXPECT_EQ(roundDecimal(1234567890123.565, 2), 1234567890123.57);
    EXPECT_EQ(roundDecimal(12345678901234.56, 2), 12345678901234.56);
    EXPECT_EQ(roundDecimal(-12345678901234.5, 0), -12345678901235.0);
    EXPECT_EQ(truncDecimal(12345678901234.56, 1), 12345678901234.5);
    struct Case {
        double value;
        const char* text;
    };
    // Numbers below one have no zero before the point, and 1e20 is written out without an
    // exponent.
    const Case cases[] = {
        {12345678901234.56, "12345678901234.56"},
        {-12345678901234.56, "-12345678901234.56"},
        {0.5, ".5"},
        {-0.25, "-.25"},
        {10000000.0 - 9996585.01, "3414.99"},
        {1e20, "100000000000000000000"},
        {42, "42"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numberToText(c.value).toStdString(), c.text) << c.text;
}
