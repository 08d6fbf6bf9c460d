// Query composition of the lookup dialogs: predicates, the search condition
// of every search kind, the outer texts, the rewrites of the WHERE and ORDER
// BY sections, as plain text; and the marking of rows in a query's cache, on
// a throwaway database.
#include "lookup/querycomposition.h"
#include "tests/lookup/qstringprinter.h"
#include "tests/support/tempdatabase.h"

#include <gtest/gtest.h>

using namespace veska::lookup;

namespace {

// Pins the exact SQL text the lookup dialogs build, mostly with tables of input and expected
// output. Predicado turns an operator and a value into a comparison, and searchConditionLine puts
// the quoted column in front of it. The outer query functions wrap the caller's statement and lay
// down marker lines; withSearchCondition and withTitleOrdering later replace what stands under
// those markers. Trailing and doubled blanks are part of most expected texts. The last test leaves
// text behind and marks rows in an open query's cache.
TEST(Predicado, OperatorTable) {
    struct Case {
        const char* name;
        const char* operador;
        QString valor;
        const char* expected;
    };
    // The value is trimmed at its ends, its quotes are doubled, and then wildcards and outer
    // quotes are added. For "a''b'" the pair becomes four quotes and the last one two, giving
    // 'a''''b''' with the closing quote. An operator other than the three named ones is written as
    // it stands, which is why lower-case "contendo" gets no LIKE.
    const Case cases[] = {
        {"contains", "Contendo", "ABC", "LIKE '%ABC%' "},
        {"starts", "Iniciado", "ABC", "LIKE 'ABC%' "},
        {"ends", "Finalizado", "ABC", "LIKE '%ABC' "},
        {"equal", "=", "ABC", "= 'ABC' "},
        {"less or equal", "<=", "10", "<= '10' "},
        {"different", "<>", "x", "<> 'x' "},
        {"a quote is doubled", "Contendo", "O'BRIEN", "LIKE '%O''BRIEN%' "},
        {"a quote run is doubled", "=", "a''b'", "= 'a''''b''' "},
        {"blanks and controls trimmed", "Iniciado", QStringLiteral(" \t\r\nAB C\x01 "),
         "LIKE 'AB C%' "},
        {"wildcards stay wildcards", "Contendo", "100%_x", "LIKE '%100%_x%' "},
        {"empty contains matches any text", "Contendo", "", "LIKE '%%' "},
        {"empty equality is an empty literal", "=", "", "= '' "},
        {"operator compared exactly", "contendo", "a", "contendo 'a' "},
        {"comment and statement markers stay inside the literal", "=", "x'; drop table t; --/*",
         "= 'x''; drop table t; --/*' "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected text is decoded as UTF-8 explicitly, and the comparison is exact, including
        // the blank that ends each predicate.
        EXPECT_EQ(Predicado(c.operador, c.valor), QString::fromUtf8(c.expected));
    }
}

// The case mode acts on both sides: it wraps the column in Upper or Lower and converts the typed
// value. Accented letters keep their case, so "ÁGUA Boa" in lower mode becomes "Água boa". Exact
// mode adds no function and leaves the value alone.
TEST(SearchCondition, CaseModesChangeOnlyAToZ) {
    EXPECT_EQ(searchConditionLine({"Razão Social", "Contendo", "abc", CaseMode::Upper}),
              "WHERE Upper(\"Razão Social\") LIKE '%ABC%' ");
    EXPECT_EQ(searchConditionLine({"NOME", "Iniciado", "São joão", CaseMode::Upper}),
              "WHERE Upper(\"NOME\") LIKE 'SãO JOãO%' ");
    EXPECT_EQ(searchConditionLine({"NOME", "=", "ÁGUA Boa", CaseMode::Lower}),
              "WHERE Lower(\"NOME\") = 'Água boa' ");
    EXPECT_EQ(searchConditionLine({"NOME", ">=", "Água Boa", CaseMode::Exact}),
              "WHERE \"NOME\" >= 'Água Boa' ");
    // A name with a double quote stays one identifier.
    EXPECT_EQ(searchConditionLine({"a\"b", "=", "1", CaseMode::Exact}), "WHERE \"a\"\"b\" = '1' ");
    // Each quote inside the name is doubled and one pair goes round the whole, so "x" with its own
    // quotes ends up with three on either side.
    EXPECT_EQ(quotedIdentifier("\"x\""), "\"\"\"x\"\"\"");
}

// Every operator of the panel's lists in every case mode, with what a user
// may type that means something to SQL: quotes are doubled inside the
// literal, "%" and "_" stay wildcards, and only a to z change case.
TEST(SearchCondition, EverySearchKind) {
    using enum CaseMode;
    // Each entry holds a label, the request (column, operator, typed value, case mode) and the
    // full line. In "different, upper" the typed x' or '1 remains one literal: its quotes are
    // doubled and its "or" is merely upper-cased. "Nothing typed" with "Iniciado" leaves just '%',
    // which fits any text but not NULL.
    const std::tuple<const char*, SearchRequest, const char*> cases[] = {
        {"starts, upper", {"N", "Iniciado", "d'ás", Upper}, "WHERE Upper(\"N\") LIKE 'D''áS%' "},
        {"ends, lower", {"N", "Finalizado", "O'B", Lower}, "WHERE Lower(\"N\") LIKE '%o''b' "},
        {"contains, exact", {"N", "Contendo", "50%_off", Exact}, "WHERE \"N\" LIKE '%50%_off%' "},
        {"equal, upper", {"N", "=", " são paulo ", Upper}, "WHERE Upper(\"N\") = 'SãO PAULO' "},
        {"less, exact", {"N", "<", "10", Exact}, "WHERE \"N\" < '10' "},
        {"less or equal, lower", {"N", "<=", "A'", Lower}, "WHERE Lower(\"N\") <= 'a''' "},
        {"greater, upper", {"N", ">", "m", Upper}, "WHERE Upper(\"N\") > 'M' "},
        {"greater or equal, exact", {"N", ">=", "%", Exact}, "WHERE \"N\" >= '%' "},
        {"different, upper", {"N", "<>", "x' or '1", Upper}, "WHERE Upper(\"N\") <> 'X'' OR ''1' "},
        {"quoted column", {"a\"b", "Contendo", "x", Exact}, "WHERE \"a\"\"b\" LIKE '%x%' "},
        {"nothing typed", {"N", "Iniciado", "", Upper}, "WHERE Upper(\"N\") LIKE '%' "},
    };
    for (const auto& [name, search, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(searchConditionLine(search), QString::fromUtf8(expected));
    }
}

// The markers stand on lines of their own so that later rewrites can find them. The caller's own
// "order by a" stays inside the brackets, and an ordering given at opening goes below the ORDER BY
// marker.
TEST(OuterQueries, LinesOfEachDialog) {
    const QString sql = "select a from t order by a";
    EXPECT_EQ(outerQueryGlobal2(sql),
              (QStringList{"SELECT * FROM (", sql, ")", "/* Clausula WHERE */",
                           "/* Clausula ORDER BY */"}));
    EXPECT_EQ(outerQueryGlobal5(sql, ""), outerQueryGlobal2(sql));
    // The column name is trimmed before it is quoted; blanks kept inside the quotes would name a
    // different column.
    EXPECT_EQ(outerQueryGlobal5(sql, "  Razão Social "),
              outerQueryGlobal2(sql) + QStringList{"ORDER BY \"Razão Social\""});
    // The constant 0 named SEL comes first, which makes the tick column number 0 of the result.
    // The caller's columns follow through V.*, and the ordering names its column through the same
    // alias V.
    EXPECT_EQ(outerQueryMultipla(sql, ""),
              (QStringList{"SELECT 0 SEL, V.* FROM (", "SELECT * FROM (", sql, ")) V",
                           "/* Clausula WHERE */", "/* Clausula ORDER BY */"}));
    EXPECT_EQ(outerQueryMultipla(sql, "NOME").last(), "ORDER BY V.\"NOME\"");
    EXPECT_EQ(outerQueryReport(sql),
              (QStringList{"SELECT T.*  FROM (", sql, ") T ", "/* Clausula WHERE */",
                           "/* Clausula ORDER BY */"}));
    // A caller text of several lines is still one line of the outer text.
    EXPECT_EQ(outerQueryGlobal2("select a\nfrom t").size(), 5);
}

// The ordering is set first and two conditions follow, so the result shows both rules at once: the
// second condition takes the place of the first, and the line under the ORDER BY marker is
// untouched.
TEST(WhereSection, ASearchReplacesThePreviousConditionAndKeepsTheOrdering) {
    QStringList lines = withTitleOrdering(outerQueryGlobal5("select * from t", ""), "B");
    lines = withSearchCondition(lines, "WHERE \"A\" = '1' ");
    lines = withSearchCondition(lines, "WHERE \"A\" = '2' ");
    EXPECT_EQ(lines,
              (QStringList{"SELECT * FROM (", "select * from t", ")", "/* Clausula WHERE */",
                           "WHERE \"A\" = '2' ", "/* Clausula ORDER BY */", "ORDER BY \"B\""}));
    // The ordering given at open survives a search too.
    lines = withSearchCondition(outerQueryMultipla("select * from t", "C"), "WHERE x ");
    // The multiple-selection text has four lines before its WHERE marker (0 to 3), so the part
    // that changes starts at index 4.
    EXPECT_EQ(lines.mid(4), (QStringList{"/* Clausula WHERE */", "WHERE x ",
                                         "/* Clausula ORDER BY */", "ORDER BY V.\"C\""}));
}

TEST(WhereSection, TheLastMarkersCount) {
    // A caller text that carries the markers itself keeps them: the dialog
    // writes below its own, the last ones.
    const QString caller = "select * from t /* Clausula WHERE */ /* Clausula ORDER BY */";
    const QStringList lines = withSearchCondition(outerQueryGlobal2(caller), "WHERE y ");
    EXPECT_EQ(lines.at(1), caller);
    EXPECT_EQ(lines.at(3), "/* Clausula WHERE */");
    EXPECT_EQ(lines.at(4), "WHERE y ");
    EXPECT_EQ(lastMarkerLines(lines).where, 3);
    EXPECT_EQ(lastMarkerLines(lines).orderBy, 5);
}

// The ordering by "A" given at opening and the click on "B" are both gone after the last click, so
// orderings do not add up. The quotes within the last column's name are doubled.
TEST(OrderBySection, ATitleClickReplacesTheOrderingAndKeepsTheCondition) {
    QStringList lines = withSearchCondition(outerQueryGlobal5("select * from t", "A"), "WHERE c ");
    lines = withTitleOrdering(lines, "B");
    lines = withTitleOrdering(lines, "Nome \"x\"");
    EXPECT_EQ(lines.mid(3),
              (QStringList{"/* Clausula WHERE */", "WHERE c ", "/* Clausula ORDER BY */",
                           "ORDER BY \"Nome \"\"x\"\"\""}));
}

// The column is passed already quoted. The line starts with AND because it extends a condition
// that stands before it. Ticking both boxes asks for active and inactive rows alike, so no
// restriction is written.
TEST(ActiveFlag, LineByTickedBoxes) {
    EXPECT_EQ(activeFlagLine("\"ATIVO\"", true, false), " AND \"ATIVO\" = 1 ");
    EXPECT_EQ(activeFlagLine("\"ATIVO\"", false, true), " AND \"ATIVO\" = 0 ");
    EXPECT_EQ(activeFlagLine("\"ATIVO\"", true, true), "");
}

// The direction is carried by the text itself: each result is fed back in as the next click's
// input. The same column goes from ASC to DESC and back to ASC.
TEST(ColumnToggle, AscendingDescendingAscending) {
    // Each click keeps the blank before "where" and adds its own; only the
    // words matter to the database.
    const auto click = [](const QString& text, const char* field) {
        return toggledColumnOrdering(text + "\n", field);
    };
    const QString first = click("select a, b from t where a > 1", "A");
    EXPECT_EQ(first, "select a, b from t  where a > 1 order by \"A\" ASC /* ORDER ASC */");
    // simplified() folds runs of blanks into one, since the blanks before "where" grow with each
    // click and would make an exact comparison depend on the number of clicks.
    const QString second = click(first, "A");
    EXPECT_EQ(second.simplified(),
              "select a, b from t where a > 1 order by \"A\" DESC /* ORDER DESC */");
    EXPECT_EQ(click(second, "A").simplified(), first.simplified());
    // Another column starts ascending.
    EXPECT_EQ(click(second, "B").simplified(),
              "select a, b from t where a > 1 order by \"B\" ASC /* ORDER ASC */");
}

TEST(ColumnToggle, SplitRules) {
    struct Case {
        const char* name;
        const char* text;
        const char* field;
        const char* expected;
    };
    // The text is cut at "where" and "order by", and the part before them keeps its line breaks.
    // The keywords put back are in lower case, so "WHERE X = 1" returns as "where X = 1". A plain
    // ordering by the quoted column itself is removed without a new one, unlike "order by b",
    // which is replaced.
    const Case cases[] = {
        {"no where, no order by", "select * from t\n", "A",
         "select * from t\n order by \"A\" ASC /* ORDER ASC */"},
        {"an order by alone is replaced", "select * from t\norder by b\n", "A",
         "select * from t\n order by \"A\" ASC /* ORDER ASC */"},
        {"keywords found in any case", "SELECT * FROM T WHERE X = 1 ORDER BY X\n", "X",
         "SELECT * FROM T  where X = 1 order by \"X\" ASC /* ORDER ASC */"},
        {"an ordering by exactly that column is dropped", "select * from t order by \"A\"\n", "A",
         "select * from t "},
        {"several lines keep their breaks in the head", "select *\nfrom t\nwhere a = :p\n", "B",
         "select *\nfrom t\n where a = :p order by \"B\" ASC /* ORDER ASC */"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toggledColumnOrdering(c.text, c.field), c.expected);
    }
}

// The word is trimmed and a to z upper-cased before the wildcards go on, so "  são paulo " becomes
// %SãO PAULO%. Unlike Predicado, this gives the bare pattern without quotes round it. An empty
// word in Conteudo mode leaves "%%".
TEST(WordSearch, PatternByMode) {
    EXPECT_EQ(wordSearchPattern("  são paulo ", WordSearchMode::Conteudo), "%SãO PAULO%");
    EXPECT_EQ(wordSearchPattern("ab", WordSearchMode::IniciadoPor), "AB%");
    EXPECT_EQ(wordSearchPattern("ab", WordSearchMode::FinalizadoPor), "%AB");
    EXPECT_EQ(wordSearchPattern("", WordSearchMode::Conteudo), "%%");
}

// The order matters as well as the words, because dialogs choose their default operator by number.
// "Contendo" is third in the standard list and first in the Global2 list.
TEST(Operators, ListsOfBothGenerations) {
    EXPECT_EQ(operators(OperatorList::Standard),
              (QStringList{"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}));
    EXPECT_EQ(operators(OperatorList::Global2).mid(0, 3),
              (QStringList{"Contendo", "Iniciado", "Finalizado"}));
}

// The marking buttons on a query's cache: the rows given, in their order, and
// nothing else; the current row stays; the database keeps its rows.
TEST(MarkRows, TheRowsGivenAndNoOthers) {
    veska::test::TempDatabase db;
    db.exec("create table \"veska.marca\"(sel varchar2(1), n integer)");
    db.exec("insert into \"veska.marca\" values ('0', 1), ('1', 2), ('0', 3), ('x', 4)");
    struct Case {
        const char* name;
        // Zero-based record numbers in the order a grid shows them, so they may be a subset and
        // need not ascend.
        std::vector<int> rows;
        MarkAction action;
        QStringList expected;
    };
    // Every case starts from the stored marks 0, 1, 0, x. Rows {2, 0} tick records 2 and 0 and
    // leave the "x" alone; inverting {3, 1} turns "x" and "1" into "0", while the other two were
    // "0" already.
    const Case cases[] = {
        {"tick all shown", {0, 1, 2, 3}, MarkAction::SelecionarTodos, {"1", "1", "1", "1"}},
        {"tick the rows a filter shows", {2, 0}, MarkAction::SelecionarTodos, {"1", "1", "1", "x"}},
        {"untick all shown", {3, 2, 1, 0}, MarkAction::DesmarcarTodos, {"0", "0", "0", "0"}},
        // Any value but "0" counts as ticked.
        {"invert", {0, 1, 2, 3}, MarkAction::InverterSelecao, {"1", "0", "1", "0"}},
        {"invert a sorted subset", {3, 1}, MarkAction::InverterSelecao, {"0", "0", "0", "0"}},
        {"no rows shown", {}, MarkAction::SelecionarTodos, {"0", "1", "0", "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        veska::data::Query q;
        // Ordering by n makes the record numbers agree with the inserted rows: record 0 is n = 1
        // and record 3 is n = 4.
        q.setSql("select sel, n from veska.marca order by n");
        // With cached updates the marks stay in the query's memory, so the next case reads the
        // original values from the table again.
        q.setCachedUpdates(true);
        q.open();
        q.moveTo(2);
        markRows(q, c.rows, c.action);
        // Has to come before the loop below, which moves the current record itself. Standing on
        // record 2 shows that markRows returns to where it began and not to the first or last row
        // it marked.
        EXPECT_EQ(q.recNo(), 2);
        QStringList marks;
        for (q.first(); !q.eof(); q.next())
            marks << q.fieldByName("SEL").asString();
        EXPECT_EQ(marks, c.expected);
    }
    // The table still has its single '1', the row with n = 2, after six rounds of marking; a mark
    // written through would change this count.
    EXPECT_EQ(veska::test::scalar("select count(*) from veska.marca where sel = '1'").toInt(), 1);

    // A query that is closed, or open without rows, is left as it is.
    veska::data::Query closed;
    closed.setSql("select sel, n from veska.marca");
    // Row 0 exists in neither of these two queries. The call must not open the closed one, and
    // must not add a record to the empty one.
    markRows(closed, {0}, MarkAction::SelecionarTodos);
    EXPECT_FALSE(closed.active());
    veska::data::Query empty;
    empty.setSql("select sel, n from veska.marca where n > 10");
    empty.setCachedUpdates(true);
    empty.open();
    markRows(empty, {0}, MarkAction::SelecionarTodos);
    EXPECT_TRUE(empty.isEmpty());
}

} // namespace
