// Rewriting the ORDER BY section of a consultation query's lines.
#include "forms/orderby.h"

#include <gtest/gtest.h>

using veska::forms::orderedByField;
using veska::forms::quotedIdentifier;

namespace {

// The two section markers as the expected lists spell them. The cases compare whole lines, so an
// output line must match these to the character: a found marker with blanks around it comes back
// as plain O.
const QString W = "/* Clausula WHERE */";
const QString O = "/* Clausula ORDER BY */";

TEST(OrderBy, MarkerRules) {
    const struct {
        const char* name;
        QStringList lines;
        QString field;
        QStringList expected;
    } cases[] = {
        {"no markers: the WHERE marker, the ORDER BY marker and the clause are added",
         {"select codigo, nome", "from cliente"},
         "NOME",
         {"select codigo, nome", "from cliente", W, O, "ORDER BY \"NOME\""}},
        {"an ORDER BY section: it is replaced from its marker on",
         {"select codigo, nome", "from cliente", W, "where uf = 'MS'", O, "ORDER BY \"NOME\""},
         "CODIGO",
         {"select codigo, nome", "from cliente", W, "where uf = 'MS'", O, "ORDER BY \"CODIGO\""}},
        {"two ORDER BY markers: the text is cut at the later one",
         {"select * from (select codigo, nome from cliente", O, "order by nome)", O,
          "ORDER BY \"NOME\"", "-- anything after"},
         "CODIGO",
         {"select * from (select codigo, nome from cliente", O, "order by nome)", O,
          "ORDER BY \"CODIGO\""}},
        {"a marker on the first line counts as absent",
         {O, "select codigo from cliente"},
         "CODIGO",
         {O, "select codigo from cliente", W, O, "ORDER BY \"CODIGO\""}},
        {"the marker inside a longer line counts",
         {"select codigo from cliente", "   /* Clausula ORDER BY */  ", "order by 1"},
         "CODIGO",
         {"select codigo from cliente", O, "ORDER BY \"CODIGO\""}},
        {"a marker in other letter case is no marker",
         {"select codigo from cliente", "/* clausula order by */", "order by 1"},
         "CODIGO",
         {"select codigo from cliente", "/* clausula order by */", "order by 1", W, O,
          "ORDER BY \"CODIGO\""}},
        {"an empty text", {}, "X", {W, O, "ORDER BY \"X\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole lists are compared, so a line left over after the new clause fails a case just as
        // a missing one does.
        EXPECT_EQ(orderedByField(c.lines, c.field), c.expected);
    }
}

TEST(OrderBy, ASecondClickOnTheSameTitleGivesTheSameTextAgain) {
    // The first call turns one line into four: the query, W, O and the clause. The second finds O
    // at index 3 and rewrites from there, so nothing piles up.
    const QStringList once = orderedByField({"select codigo, nome from cliente"}, "NOME");
    EXPECT_EQ(orderedByField(once, "NOME"), once);
    // Going through another field and back must also leave the same four lines.
    EXPECT_EQ(orderedByField(orderedByField(once, "CODIGO"), "NOME"), once);
}

TEST(OrderBy, FieldNamesAreQuotedIdentifiers) {
    const struct {
        QString name;
        QString quoted;
    } cases[] = {
        {"RAZAO_SOCIAL", "\"RAZAO_SOCIAL\""},
        {"Razão Social", "\"Razão Social\""},
        {"a\"b", "\"a\"\"b\""},
        {"x\" desc, (select 1) --", "\"x\"\" desc, (select 1) --\""},
    };
    // Only the inner quote is doubled; letter case, blanks and accents stay. In the last case an
    // undoubled quote would end the name after x and leave the rest to be read as SQL.
    for (const auto& c : cases)
        EXPECT_EQ(quotedIdentifier(c.name), c.quoted) << c.name.toStdString();
}

} // namespace
