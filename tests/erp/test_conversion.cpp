// Oracle's implicit conversions as the selection-key table needs them: text to
// NUMBER and to DATE, through the trigger of "veska.clausula_in".
#include "tests/erp/erpfixture.h"

#include "erp/routines/oracleconversion.h"

#include <gtest/gtest.h>

namespace erp::test {
namespace {

// A text and what its conversion gives: a value, nothing (NULL), or an error
// whose message starts with `error`.
struct ConversionCase {
    const char* text;
    // Empty with a null `error` means that the conversion must give NULL.
    std::optional<double> expected;
    // When set, it decides the case and `expected` is not looked at.
    const char* error;
};

// Converts every case's text; values are compared within `tolerance`.
template <class Convert>
void expectConversions(const std::vector<ConversionCase>& cases, Convert convert,
                       double tolerance) {
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.text);
        // An error case passes only if convert throws an OracleError with the right prefix;
        // returning normally reaches ADD_FAILURE. Because only the start is compared, a case may
        // give the bare code or the code with its wording.
        if (c.error) {
            try {
                convert(QString::fromUtf8(c.text));
                ADD_FAILURE() << "no error";
            } catch (const oracle::OracleError& e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QString::fromUtf8(c.error)))
                    << e.what();
            }
            continue;
        }
        const std::optional<double> got = convert(QString::fromUtf8(c.text));
        // Stops at the first case where one side is NULL and the other is not, so both optionals
        // can be dereferenced below. When both are NULL, neither comparison runs and the case
        // passes.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got && tolerance == 0) {
            EXPECT_DOUBLE_EQ(*got, *c.expected);
        } else if (got) {
            EXPECT_NEAR(*got, *c.expected, tolerance);
        }
    }
}

// Comma and point both work as the decimal sign, but not together: "1.234,56" fails, as there is
// no grouping. Blank text is NULL, not zero, and surrounding spaces are ignored. An unfinished
// number such as "-" or "1e" is an error, not a partial value.
TEST(OracleConversion, NumberFromText) {
    const std::vector<ConversionCase> cases = {
        {"15", 15, nullptr},
        {"-15", -15, nullptr},
        {"+2", 2, nullptr},
        {"1,5", 1.5, nullptr},
        {"1.5", 1.5, nullptr},
        {" 42 ", 42, nullptr},
        {",5", 0.5, nullptr},
        {"1e3", 1000, nullptr},
        {"", std::nullopt, nullptr},
        {"   ", std::nullopt, nullptr},
        {"abc", std::nullopt, "ORA-01722: número inválido"},
        {"1.234,56", std::nullopt, "ORA-01722"},
        {"12a", std::nullopt, "ORA-01722"},
        {"-", std::nullopt, "ORA-01722"},
        {"1e", std::nullopt, "ORA-01722"},
    };
    expectConversions(cases, oracle::numberFromText, 0);
}

// The day comes first, so 05/13/2024 fails on month 13. A day that no month has (32) and a day
// that this month lacks (29/02/2023) give different codes. A missing time means midnight and
// missing seconds mean zero. Serials count days, with 31/12/1899 as 1.
TEST(OracleConversion, DateFromText) {
    const std::vector<ConversionCase> cases = {
        {"05/03/2024", serial(2024, 3, 5), nullptr},
        {"5/3/2024", serial(2024, 3, 5), nullptr},
        {"05/03/2024 10:30:00", serial(2024, 3, 5, 10, 30), nullptr},
        {"05/03/2024 10:30", serial(2024, 3, 5, 10, 30), nullptr},
        {"29/02/2024", serial(2024, 2, 29), nullptr},
        {"31/12/1899", 1, nullptr},
        {"", std::nullopt, nullptr},
        {"ontem", std::nullopt, "ORA-01858"},
        {"05-03-2024", std::nullopt, "ORA-01858"},
        {"05/13/2024", std::nullopt, "ORA-01843"},
        {"32/01/2024", std::nullopt, "ORA-01847"},
        {"29/02/2023", std::nullopt, "ORA-01839"},
        {"05/03/24", std::nullopt, "ORA-01861"},
        {"05/03/2024x", std::nullopt, "ORA-01861"},
        {"05/03/2024 25:00:00", std::nullopt, "ORA-01850"},
        {"05/03/2024 10:61", std::nullopt, "ORA-01851"},
        {"05/03/2024 10:30:60", std::nullopt, "ORA-01852"},
        {"05/03", std::nullopt, "ORA-01840"},
    };
    // The unit is a day, so 1e-9 allows less than a tenth of a millisecond of rounding in the time
    // part.
    expectConversions(cases, oracle::dateSerialFromText, 1e-9);
}

// The library binds every value of the selection-key table as text;
// the trigger converts it to the column's type or fails the insert.
TEST(ClausulaIn, TextConvertedOnInsert) {
    ErpDatabase erp;
    struct Case {
        const char* name;
        // The part of the INSERT after the table name, spliced into the statement below.
        const char* insert;
        const char* read; // an expression over the inserted row
        QVariant expected;
        const char* error;
    };
    // typeof tells a stored 15 from 15.0, which compare equal. "data + 1" shows that the date is
    // no longer text: SQLite would read '05/03/2024' as 5 in arithmetic and give 6 instead of the
    // next day's serial.
    const std::vector<Case> cases = {
        {"integer text", R"((chave, numero) VALUES (2, '15'))", "numero", 15, nullptr},
        {"integer kept as integer", R"((chave, numero) VALUES (2, '15'))", "typeof(numero)",
         QStringLiteral("integer"), nullptr},
        {"decimal comma", R"((chave, numero) VALUES (2, '1,5'))", "numero", 1.5, nullptr},
        {"negative decimal", R"((chave, numero) VALUES (2, '-3,25'))", "numero", -3.25, nullptr},
        {"date without time", R"((chave, data) VALUES (2, '05/03/2024'))", "data",
         serial(2024, 3, 5), nullptr},
        {"date with time", R"((chave, data) VALUES (2, '05/03/2024 10:30:00'))", "data",
         serial(2024, 3, 5, 10, 30), nullptr},
        {"date is a number afterwards", R"((chave, data) VALUES (2, '05/03/2024'))", "data + 1",
         serial(2024, 3, 6), nullptr},
        {"text stays text", R"((chave, caracter) VALUES (2, 'Açúcar 15'))", "caracter",
         QStringLiteral("Açúcar 15"), nullptr},
        {"a number bound as number", R"((chave, numero) VALUES (2, 7.25))", "numero", 7.25,
         nullptr},
        {"empty text is NULL", R"((chave, numero) VALUES (2, ''))", "numero", kNull, nullptr},
        {"bad number", R"((chave, numero) VALUES (2, 'abc'))", nullptr, kNull,
         "ORA-01722: número inválido: 'abc'"},
        {"bad date", R"((chave, data) VALUES (2, '31/02/2024'))", nullptr, kNull, "ORA-01839"},
        {"not a date", R"((chave, data) VALUES (2, 'amanhã'))", nullptr, kNull, "ORA-01858"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty table, so the count is 0 or 1 and the read needs no
        // WHERE.
        erp.exec(QStringLiteral(R"(DELETE FROM "veska.clausula_in")"));
        const Outcome inserted = erp.query(QStringLiteral(R"(INSERT INTO "veska.clausula_in" %1)")
                                               .arg(QString::fromUtf8(c.insert)));
        // Taken before the branch because both outcomes check it: 0 after an error, 1 after a
        // success.
        const Outcome count =
            erp.query(QStringLiteral(R"(SELECT count(*) FROM "veska.clausula_in")"));
        if (c.error) {
            // Searches the whole message, so other text may surround what the trigger raised.
            EXPECT_TRUE(inserted.error.contains(QString::fromUtf8(c.error)))
                << inserted.error.toStdString();
            EXPECT_EQ(count.value.toInt(), 0) << "a failed insert leaves no row";
            continue;
        }
        ASSERT_FALSE(inserted.failed()) << inserted.error.toStdString();
        EXPECT_EQ(count.value.toInt(), 1);
        const Outcome got = erp.query(
            QStringLiteral(R"(SELECT %1 FROM "veska.clausula_in")").arg(QString::fromUtf8(c.read)));
        expectOutcome(got, {c.name, {}, c.expected});
    }
}

// A failing value in the middle of a list leaves the rows before it.
TEST(ClausulaIn, FailedInsertKeepsEarlierRows) {
    ErpDatabase erp;
    // The outcomes are ignored on purpose: "x7" is meant to fail, and "7" after it must still go
    // in.
    for (const char* value : {"3", "12", "x7", "7"})
        erp.query(
            QStringLiteral(R"(INSERT INTO "veska.clausula_in" (chave, numero) VALUES (2, '%1'))")
                .arg(QString::fromUtf8(value)));
    // The order 3,7,12 also proves numeric storage: as text, 12 would sort before 3, and as reals
    // the list would read 3.0,7.0,12.0.
    const Outcome got = erp.query(QStringLiteral(
        R"(SELECT group_concat(numero, ',') FROM (SELECT numero FROM "veska.clausula_in"
             WHERE chave = 2 ORDER BY numero))"));
    EXPECT_EQ(got.value.toString(), QStringLiteral("3,7,12"));
}

} // namespace
} // namespace erp::test
