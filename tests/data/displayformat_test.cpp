// Display formats as report layouts and grid columns write them, with the
// separators of the Brazilian workstation (thousands '.', decimal ',').
#include "platform/data/displayformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace veska::data;

namespace {

// Sets the separators by hand, so the cases that use it do not depend on the locale data Qt
// carries.
NumberSymbols brazilian() {
    NumberSymbols symbols;
    symbols.decimalPoint = QStringLiteral(",");
    symbols.groupSeparator = QStringLiteral(".");
    return symbols;
}

// The name becomes part of the test's name, so it must be unique within the table and made only of
// letters, digits and underscores, as GoogleTest requires. The format is read as UTF-8.
struct NumberCase {
    const char* name;
    double value;
    const char* format;
    const char* expected;
};

// GoogleTest finds this overload through the type's namespace when it describes a parameter;
// without it a failure would show the bytes of the struct.
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.name;
}

class ReportNumberFormat : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReportNumberFormat, PrintsAsTheLayoutAsks) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.format), brazilian()).toStdString(),
              c.expected);
}

const NumberCase numberCases[] = {
    // The two-section amount format of the cash-flow layouts.
    {"amountPositive", 1234.5, "#,0.00;-#,0.00", "1.234,50"},
    {"amountNegative", -1234.5, "#,0.00;-#,0.00", "-1.234,50"},
    {"amountZeroUsesPositiveSection", 0, "#,0.00;-#,0.00", "0,00"},
    {"amountMillions", 98765432.1, "#,0.00;-#,0.00", "98.765.432,10"},
    {"amountBelowOne", 0.5, "#,0.00;-#,0.00", "0,50"},
    // Payments: both sections carry the minus sign.
    {"paymentPositive", 250, "-#,0.00;-#,0.00", "-250,00"},
    {"paymentNegative", -250, "-#,0.00;-#,0.00", "-250,00"},
    // Three sections: zero prints its own section.
    {"zeroSection", 0, "#,0.00;-#,0.00;0", "0"},
    {"zeroSectionNotUsedForValues", 7.25, "#,0.00;-#,0.00;0", "7,25"},
    {"roundsToZeroUsesZeroSection", 0.004, "#,0.00;-#,0.00;0", "0"},
    {"negativeRoundingToZeroHasNoSign", -0.004, "#,0.00", "0,00"},
    {"emptyNegativeSectionUsesPositiveWithSign", -3, "#,0.00;;zero", "-3,00"},
    {"literalZeroSection", 0, "0.00;-0.00;\"nada\"", "nada"},
    // Grouping with many placeholders and minimum digits.
    {"groupedSmall", 12, "###,###,##0.00", "12,00"},
    {"groupedLarge", 123456789.126, "###,###,##0.00", "123.456.789,13"},
    {"groupedBeyondPlaceholders", 1234567890123.0, "###,##0.00", "1.234.567.890.123,00"},
    {"minimumIntegerDigits", 7, "000", "007"},
    {"optionalDigitsHideZero", 0.5, "#.##", ",5"},
    {"optionalFractionTrimmed", 2.5, "0.0#", "2,5"},
    {"noFractionDropsThePoint", 2, "#.##", "2"},
    // Rounding is on the number as written, half away from zero.
    {"roundsHalfUp", 2.675, "0.00", "2,68"},
    {"roundsHalfUpNegative", -2.675, "0.00", "-2,68"},
    {"roundingCarries", 9.999, "#,0.00", "10,00"},
    {"roundingCarriesIntoThousands", 999.995, "#,0.00", "1.000,00"},
    {"integerFormat", 1234.5, "#,0", "1.235"},
    // A double stands for its shortest decimal without the noise of binary
    // arithmetic: the noise below a tie is not taken for the number.
    {"tieBehindBinaryNoise", 119947189.80499999, "#,0.00;-#,0.00", "119.947.189,81"},
    {"noiseOfASum", 0.1 + 0.2 + 0.005, "0.00", "0,31"},
    {"plainWithoutNoise", 0.1 + 0.2, "", "0,3"},
    {"noiseOfADifference", 10000000.0 - 9996585.01, "", "3414,99"},
    {"tieAboveTheNoiseOfADifference", 10000000.005 - 9996585.01, "#,0.00", "3.415,00"},
    {"tieBehindTheNoiseOfADifference", 10000000.005 - 9996585.21, "#,0.00", "3.414,80"},
    // Large amounts keep their cents.
    {"around1e13", 12345678901234.56, "#,0.00;-#,0.00", "12.345.678.901.234,56"},
    {"around1e13Negative", -12345678901234.56, "#,0.00;-#,0.00", "-12.345.678.901.234,56"},
    {"around1e13Plain", 12345678901234.56, "", "12345678901234,56"},
    {"around1e13HalfRoundsUp", 1234567890123.565, "#,0.00", "1.234.567.890.123,57"},
    {"around1e14", 123456789012345.67, "#,0.00", "123.456.789.012.345,67"},
    {"justUnder1e15", 999999999999999.88, "#,0.00;-#,0.00", "999.999.999.999.999,88"},
    {"justUnder1e15Negative", -999999999999999.88, "-#,0.00;-#,0.00", "-999.999.999.999.999,88"},
    {"justUnder1e15Whole", 999999999999999.0, "#,0", "999.999.999.999.999"},
    // Literals and quotes.
    {"quotedPrefix", 10, "\"R$ \"#,0.00", "R$ 10,00"},
    {"singleQuotedSuffix", 15, "0' dias'", "15 dias"},
    {"minusBeforePrefixLiteral", -5, "\"R$ \"0.00", "-R$ 5,00"},
    {"literalBetweenDigits", 1234, "00-00", "12-34"},
    {"percentSign", 12.5, "0.0%", "12,5%"},
    // Scientific.
    {"scientific", 12345, "0.00E+00", "1,23E+04"},
    {"scientificNegativeExponent", 0.00123, "0.0E-00", "1,2E-03"},
    {"scientificRoundsUp", 9.996, "0.00E+0", "1,00E+1"},
    // Odd formats still give text.
    {"emptyFormatIsPlain", 1234.5, "", "1234,5"},
    {"onlyLiterals", 42, "abc", "abc"},
    {"unterminatedQuote", 42, "0 'kg", "42 kg"},
};

// The table must stand above this line. The lambda supplies each case's name in place of an index,
// so a failure reads Cases/ReportNumberFormat.PrintsAsTheLayoutAsks/roundsHalfUp.
INSTANTIATE_TEST_SUITE_P(Cases, ReportNumberFormat, ::testing::ValuesIn(numberCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain TEST may share the fixture's name, because the parameterised cases are registered under
// the prefix Cases/ and so form another suite. The format plays no part here: no digits, grouping
// or decimals appear, only the name, with a minus for negative infinity.
TEST(ReportNumberFormat, NotANumberAndInfinityPrintTheirNames) {
    EXPECT_EQ(formatNumber(std::numeric_limits<double>::quiet_NaN(), u"#,0.00", brazilian()),
              "NAN");
    EXPECT_EQ(formatNumber(-std::numeric_limits<double>::infinity(), u"#,0.00", brazilian()),
              "-INF");
}

// An exact decimal, such as a report's sum, prints as it is, also where no
// double holds it.
TEST(ReportNumberFormat, ADecimalPrintsItsOwnDigits) {
    veska::sql::Decimal sum;
    // The value is digits times ten to the exponent, with the sign kept apart. Doubles just below
    // 1e15 are 0.125 apart, so a detour through one would turn the ,03 into ,00.
    sum.digits = 99999999999999903; // 999999999999999.03
    sum.exponent = -2;
    EXPECT_EQ(formatDecimal(sum, u"#,0.00", brazilian()), "999.999.999.999.999,03");
    sum.negative = true;
    // The negative section receives the magnitude only: its parentheses stand in for the minus.
    // With the empty format below there is no such section, so the minus comes back.
    EXPECT_EQ(formatDecimal(sum, u"#,0.00;(#,0.00)", brazilian()), "(999.999.999.999.999,03)");
    EXPECT_EQ(formatDecimal(sum, u"", brazilian()), "-999999999999999,03");
    // A default-constructed decimal counts as zero and selects the third section, whose letters
    // are printed as they are.
    EXPECT_EQ(formatDecimal({}, u"#,0.00;-#,0.00;zero", brazilian()), "zero");
}

TEST(ReportNumberFormat, HugeValuesKeepEveryDigit) {
    // 1e20 is exactly representable as a double but is beyond the range of a 64-bit integer, so
    // the digits cannot be produced by way of one.
    const QString text = formatNumber(1e20, u"#,0", brazilian());
    EXPECT_EQ(text, "100.000.000.000.000.000.000");
}

struct DateCase {
    const char* name;
    QDateTime value;
    const char* format;
    const char* expected;
};

void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.name;
}

class ReportDateFormat : public ::testing::TestWithParam<DateCase> {};

TEST_P(ReportDateFormat, PrintsAsTheLayoutAsks) {
    const DateCase& c = GetParam();
    // The locale is fixed because the month names come from it; the order and the separators come
    // from the format alone.
    EXPECT_EQ(formatDateTime(c.value, QString::fromUtf8(c.format),
                             QLocale(QLocale::Portuguese, QLocale::Brazil))
                  .toStdString(),
              c.expected);
}

// Must be defined above the table that copies it: objects in one source file are initialised from
// top to bottom, and a table placed earlier would copy a date not yet constructed. Day and month
// have one digit, so padding shows, and the hour is past noon, so the twelve-hour form differs.
const QDateTime moment(QDate(2024, 3, 5), QTime(14, 7, 9));

// "mm" means the month unless it follows an hour: in "dd/mm/yyyy hh:mm:ss" the first gives 03 and
// the second 07. "nn" gives the minutes without depending on its place. An am/pm mark turns 14
// into 2, and quotes keep the d of "dia" from being read as a day.
const DateCase dateCases[] = {
    {"shortDate", moment, "dd/mm/yyyy", "05/03/2024"},
    {"unpadded", moment, "d/m/yy", "5/3/24"},
    {"minutesAfterHour", moment, "dd/mm/yyyy hh:mm:ss", "05/03/2024 14:07:09"},
    {"minutesWithN", moment, "hh:nn", "14:07"},
    {"monthNames", moment, "d 'de' mmmm 'de' yyyy", "5 de março de 2024"},
    {"shortMonthName", moment, "mmm/yy", "mar./24"}, // the locale's own abbreviation
    {"twelveHour", moment, "h:nn am/pm", "2:07 pm"},
    {"quotedLetters", moment, "\"dia\" dd", "dia 05"},
    {"upperCaseTokens", moment, "DD/MM/YYYY", "05/03/2024"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReportDateFormat, ::testing::ValuesIn(dateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReportFormatValue, ChoosesTheFormatByTheValuesType) {
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    EXPECT_EQ(formatValue(QDate(2024, 12, 31), {}, brazil), "31/12/2024");
    EXPECT_EQ(formatValue(QDateTime(QDate(2024, 12, 31), QTime(8, 30)), {}, brazil),
              "31/12/2024 08:30:00");
    // A time of exactly midnight is left out when no format is given, so such a value prints like
    // a plain date; 08:30 above prints with its seconds.
    EXPECT_EQ(formatValue(QDateTime(QDate(2024, 12, 31), QTime(0, 0)), {}, brazil), "31/12/2024");
    EXPECT_EQ(formatValue(1500.25, "#,0.00", brazil), "1.500,25");
    // Without a format an integer is not grouped; the thousands separator appears only when the
    // format asks for it, as in the next check.
    EXPECT_EQ(formatValue(qlonglong(1500), {}, brazil), "1500");
    EXPECT_EQ(formatValue(qlonglong(1500), "#,0", brazil), "1.500");
    // Text ignores a number format and passes through unchanged, and a null value gives empty text
    // instead of 0,00.
    EXPECT_EQ(formatValue(QStringLiteral("texto"), "#,0.00", brazil), "texto");
    EXPECT_EQ(formatValue(QVariant(), "#,0.00", brazil), "");
}

TEST(ReportFormatValue, CurrencyUsesTheLocalesSymbol) {
    const QString text = formatCurrency(1234.5, QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Only the two ends are compared, which leaves open what the locale puts between symbol and
    // amount.
    EXPECT_TRUE(text.startsWith("R$")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("1.234,50")) << text.toStdString();
}

// The currency form rounds as every other number: the decimal, half away
// from zero, with the cents of large amounts.
TEST(ReportFormatValue, CurrencyRoundsTheDecimalItStandsFor) {
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // The Brazilian form separates symbol and amount with a no-break space, U+00A0; an ordinary
    // space in the expected text would not match.
    const QString space = QString(QChar(0xA0));
    struct Case {
        double value;
        QLocale locale;
        QString expected;
    };
    // The locale decides how a negative looks: Brazil puts the minus after the symbol, the United
    // States form uses parentheses. -0.004 rounds to zero and loses its sign. The difference in
    // the fifth case stands for 3414.995, a tie that goes up to 3.415,00 although binary
    // subtraction leaves noise in it.
    const Case cases[] = {
        {2.675, brazil, "R$" + space + "2,68"},
        {-2.675, brazil, "R$" + space + "-2,68"},
        {12345678901234.56, brazil, "R$" + space + "12.345.678.901.234,56"},
        {-0.004, brazil, "R$" + space + "0,00"},
        {10000000.005 - 9996585.01, brazil, "R$" + space + "3.415,00"},
        {-1234.565, us, "($1,234.57)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatCurrency(c.value, c.locale).toStdString(), c.expected.toStdString())
            << c.value;
}

TEST(ReportZeroValue, CoversNumbersTheZeroDateAndNull) {
    EXPECT_TRUE(isZeroValue(0));
    EXPECT_TRUE(isZeroValue(0.0));
    EXPECT_TRUE(isZeroValue(QVariant()));
    EXPECT_TRUE(isZeroValue(QDate(1899, 12, 30)));
    // The test is on the value itself, not on how it would print: 0.001 is not zero here, although
    // a two-decimal format would choose its zero section for it.
    EXPECT_FALSE(isZeroValue(0.001));
    EXPECT_FALSE(isZeroValue(QDate(2024, 1, 1)));
    // Text is not converted to a number, so the string "0" does not count as zero.
    EXPECT_FALSE(isZeroValue(QStringLiteral("0")));
}

} // namespace

// The same formats in another locale, and the sections a grid column uses.
TEST(DisplayFormat, NumbersFollowTheirSectionsInTheGivenLocale) {
    const QLocale br("pt_BR");
    const QLocale us("en_US");
    struct Case {
        const char* format;
        double value;
        QLocale locale;
        const char* expected;
    };
    // In a format ',' and '.' are fixed marks for grouping and decimal point, whatever the locale;
    // the symbols decide what is printed. The same "#,0.00" therefore turns 1234.5 into 1.234,50
    // for br and 1,234.50 for us. As in the table above, -0.4 under "0" rounds to zero and prints
    // no minus.
    const Case cases[] = {
        {"#,0.00;-#,0.00", 1234.5, br, "1.234,50"},
        {"#,0.00;-#,0.00", -1234.5, br, "-1.234,50"},
        {"-#,0.00;-#,0.00", 80, br, "-80,00"},
        {"-#,0.00;-#,0.00", -80, br, "-80,00"},
        {"#,0.00;-#,0.00;0", 0, br, "0"},
        {"#,0.00;-#,0.00;0", 0.001, br, "0"},
        {"###,###,##0.00", -7, br, "-7,00"},
        {"###,###,##0.00", 1234567.891, br, "1.234.567,89"},
        {"###,###,##0.00", 2.675, br, "2,68"},
        {"#,0.00", 1234.5, us, "1,234.50"},
        {"0", -0.4, br, "0"},
        {"#.##", 3.1, br, "3,1"},
    };
    for (const Case& c : cases) {
        // All cases run inside one test, so the trace with format and value is what tells which
        // one failed.
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.value));
        EXPECT_EQ(formatNumber(c.value, QString::fromLatin1(c.format),
                               NumberSymbols::fromLocale(c.locale))
                      .toStdString(),
                  c.expected);
    }
}

TEST(DisplayFormat, DatesAndTimes) {
    // Every part but the year has a single digit, so each two-letter token has to add a zero;
    // "d/m/yy" below adds none to day and month.
    const QDateTime dt(QDate(2024, 3, 5), QTime(9, 7, 3));
    const QLocale br("pt_BR");
    EXPECT_EQ(formatDateTime(dt, u"dd/mm/yyyy", br), "05/03/2024");
    EXPECT_EQ(formatDateTime(dt, u"dd/mm/yyyy hh:nn", br), "05/03/2024 09:07");
    // Here "mm" stands for 03 after the day and for 07 after the hour, so the two meanings cannot
    // be confused unnoticed.
    EXPECT_EQ(formatDateTime(dt, u"dd/mm/yyyy hh:mm:ss", br), "05/03/2024 09:07:03");
    EXPECT_EQ(formatDateTime(dt, u"d/m/yy", br), "5/3/24");
}
