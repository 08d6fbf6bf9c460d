// How the numeric edit reads its text and writes numbers, without a widget.
#include "controls/numbertext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace veska::controls;

// Only `separator` starts the decimals. Every other character that is not an ASCII digit or a
// leading minus is dropped while reading.
struct ReadCase {
    const char* name;
    const char16_t* text;
    char16_t separator;
    double value;
};

// With "," as separator, "1,2,3" reads 1, starts the decimals at the first comma and skips the
// second, giving 1.23, while "1.5" loses its full stop and gives 15. A minus counts only as the
// very first character, so " -5" reads as 5.
const ReadCase kReadCases[] = {
    {"GroupedCommaLocale", u"1.234,56", u',', 1234.56},
    {"GroupedFullStopLocale", u"1,234.56", u'.', 1234.56},
    {"Empty", u"", u',', 0.0},
    {"LoneMinus", u"-", u',', 0.0},
    {"MinusZero", u"-0", u',', 0.0},
    {"MinusZeroDecimals", u"-0,00", u',', 0.0},
    {"Negative", u"-12,50", u',', -12.5},
    {"MinusNotFirstIgnored", u"12-3", u',', 123.0},
    {"TrailingMinusIgnored", u"5-", u',', 5.0},
    {"BlankBeforeMinusIgnored", u" -5", u',', 5.0},
    {"LettersAndBlanksSkipped", u"R$ 1 2a3", u',', 123.0},
    {"OnlySeparator", u",", u',', 0.0},
    {"LeadingSeparator", u",5", u',', 0.5},
    {"NegativeLeadingSeparator", u"-,5", u',', -0.5},
    {"TrailingSeparator", u"12,", u',', 12.0},
    {"SecondSeparatorSkipped", u"1,2,3", u',', 1.23},
    {"OtherLocalesSeparatorIsGrouping", u"1.5", u',', 15.0},
    {"NonAsciiDigitsSkipped", u"1\u0662", u',', 1.0},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// ReadCase. A failure then prints the row's name instead of its raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadText : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadText, GivesTheNumber) {
    const ReadCase& c = GetParam();
    const double got = valueFromText(QStringView(c.text), QChar(c.separator));
    EXPECT_DOUBLE_EQ(got, c.value);
    // -0.0 compares equal to 0.0 in the line above, so the sign of a zero needs a check of its
    // own. The rows "-" and "-0" depend on it.
    EXPECT_FALSE(std::signbit(got) && got == 0.0) << "negative zero";
}

// The row name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, ReadText, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadTextLimits, MoreDigitsThanADoubleHoldsReadsAsTheLargestDouble) {
    // 400 nines lie far beyond the largest double, about 1.8e308. Reading must stop at that limit,
    // with the sign kept, instead of giving infinity.
    const QString huge = QString(400, u'9');
    EXPECT_EQ(valueFromText(huge, QChar(u',')), std::numeric_limits<double>::max());
    EXPECT_EQ(valueFromText(QStringLiteral("-") + huge, QChar(u',')),
              -std::numeric_limits<double>::max());
}

struct FormatCase {
    const char* name;
    double value;
    int decimals;
    const char16_t* fixed;  // comma decimal separator
    const char16_t* number; // full stop between groups
};

const FormatCase kFormatCases[] = {
    {"RoundsDown", 3.14159, 2, u"3,14", u"3,14"},
    {"HalfAwayFromZeroOnTheDecimalForm", 2.675, 2, u"2,68", u"2,68"},
    {"NegativeHalfAwayFromZero", -2.675, 2, u"-2,68", u"-2,68"},
    {"CarryIntoIntegerPart", 999.995, 2, u"1000,00", u"1.000,00"},
    {"CarryAddsDigit", 9.96, 1, u"10,0", u"10,0"},
    {"RoundsToZeroWithoutSign", -0.004, 2, u"0,00", u"0,00"},
    {"NoDecimals", 2.5, 0, u"3", u"3"},
    {"NoDecimalsNegative", -1234.5, 0, u"-1235", u"-1.235"},
    {"PadsDecimals", 7.0, 3, u"7,000", u"7,000"},
    {"Groups", 1234567.891, 2, u"1234567,89", u"1.234.567,89"},
    {"NegativeGroups", -1234.5, 2, u"-1234,50", u"-1.234,50"},
    {"ThreeDigitsNoGroup", 999.0, 0, u"999", u"999"},
    {"Zero", 0.0, 2, u"0,00", u"0,00"},
    {"LargeWithoutExponent", 1e20, 0, u"100000000000000000000", u"100.000.000.000.000.000.000"},
    {"TinyBecomesZero", 1e-30, 2, u"0,00", u"0,00"},
    {"DecimalsCappedAtEighteen", 0.5, 40, u"0,500000000000000000", u"0,500000000000000000"},
    {"NegativeDecimalsMeanNone", 1.4, -3, u"1", u"1"},
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

class FormatValue : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatValue, WritesFixedAndGrouped) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(formatFixed(c.value, c.decimals, u","), QString::fromUtf16(c.fixed));
    EXPECT_EQ(formatNumber(c.value, c.decimals, u",", u"."), QString::fromUtf16(c.number));
}

INSTANTIATE_TEST_SUITE_P(Values, FormatValue, ::testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FormatValueLimits, NonFiniteValuesStillWriteReadableNumbers) {
    EXPECT_EQ(formatFixed(std::numeric_limits<double>::quiet_NaN(), 2, u","), "0,00");
    // Letters are skipped when reading, so a text such as "inf" would read back as 0. The next
    // check passes only if infinity is written with enough digits to reach the largest double.
    const QString inf = formatFixed(std::numeric_limits<double>::infinity(), 0, u",");
    EXPECT_EQ(valueFromText(inf, QChar(u',')), std::numeric_limits<double>::max());
}

TEST(FormatValueLimits, WrittenTextReadsBackAsTheRoundedValue) {
    for (double v : {0.1, -0.1, 123456.789, -98765.4321, 1e15 + 0.5, 0.015}) {
        for (int decimals : {0, 2, 4}) {
            const QString text = formatNumber(v, decimals, u",", u".");
            // Both sides are compared as text at the same number of decimals, because the text
            // holds only the rounded value: 0.015 at two decimals is written 0,02 and reads back
            // as 0.02, not 0.015.
            EXPECT_EQ(formatFixed(valueFromText(text, QChar(u',')), decimals, u","),
                      formatFixed(v, decimals, u","))
                << text.toStdString();
        }
    }
}
