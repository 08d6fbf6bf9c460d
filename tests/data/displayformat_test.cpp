// Display formats of numbers and dates, in the workstation's locale.
#include "platform/data/displayformat.h"

#include <gtest/gtest.h>

using veska::data::formatDateTime;
using veska::data::formatNumber;

TEST(DisplayFormat, NumbersFollowTheirSections) {
    const QLocale br("pt_BR");
    const QLocale us("en_US");
    struct Case {
        const char* format;
        double value;
        QLocale locale;
        const char* expected;
    };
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
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.value));
        EXPECT_EQ(formatNumber(QString::fromLatin1(c.format), c.value, c.locale).toStdString(),
                  c.expected);
    }
}

TEST(DisplayFormat, DatesAndTimes) {
    const QDateTime dt(QDate(2024, 3, 5), QTime(9, 7, 3));
    EXPECT_EQ(formatDateTime("dd/mm/yyyy", dt), "05/03/2024");
    EXPECT_EQ(formatDateTime("dd/mm/yyyy hh:nn", dt), "05/03/2024 09:07");
    EXPECT_EQ(formatDateTime("dd/mm/yyyy hh:mm:ss", dt), "05/03/2024 09:07:03");
    EXPECT_EQ(formatDateTime("d/m/yy", dt), "5/3/24");
}
