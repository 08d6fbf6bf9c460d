// Queries: parameters, typed fields, navigation, bookmarks, cached updates, on
// SQLite and on PostgreSQL from one test body.
#include "platform/sql/dateserial.h"
#include "tests/support/errorof.h"
#include "tests/support/pgcluster.h"
#include "tests/support/tempdatabase.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

using veska::data::DatabaseError;
using veska::data::FieldType;
using veska::data::Query;

using veska::test::errorOf;
namespace {

// Gives each test the same three clients on either engine. Between them the rows hold an
// apostrophe, a null limit, a null date and a date with a time of day, and the tests count on
// exactly these values.
class QueryTest : public veska::test::EngineTest {
protected:
    void SetUpOnEngine() override {
        // Dates are day serials with the time as a fraction: 45356 is 5 March 2024, and 45357.5 is
        // noon on 6 March. The doubled apostrophe stores a single one.
        const char* rows = "insert into \"veska_fin.cliente\" values "
                           "(1, 'Açougue Boi Gordo', 1500.5, 45356, 'S'), "
                           "(2, 'O''Brien Comércio', NULL, 45357.5, 'N'), "
                           "(3, 'Zebu Ltda', 20, NULL, 'S')";
        // The server's database already has this table with other columns, so it is dropped and
        // made again with the five that the rows fill. The drop takes the old rights with it,
        // hence the new grant to the user the component connects as.
        if (GetParam() == veska::sql::Engine::Postgres) {
            pg = std::make_unique<veska::test::PgTestDatabase>();
            pg->exec("drop table veska_fin.cliente cascade");
            pg->exec("create table veska_fin.cliente(codigo_cliente integer primary key, "
                     "razao_social varchar(60), limite numeric, cadastro timestamp(0), "
                     "ativo char(1)); grant select on veska_fin.cliente to veska");
            pg->exec(rows);
            component = std::make_unique<veska::data::Database>();
            component->setDatabaseName(QStringLiteral("Data_Base"));
            component->setParams({"SERVER NAME=" + pg->url(QStringLiteral("VESKA")),
                                  QStringLiteral("USER NAME=VESKA")});
            return;
        }
        db = std::make_unique<veska::test::TempDatabase>();
        // The quotes make the dot part of the table's name, since SQLite would otherwise read
        // veska_fin as an attached database.
        db->exec("create table \"veska_fin.cliente\"(codigo_cliente integer primary key, "
                 "razao_social varchar2(60), limite number, cadastro date, ativo char(1))");
        db->exec(rows);
    }
    // One engine fills db, the other pg and component, and the rest stay null; a test that inserts
    // rows of its own must choose by GetParam(). Members are destroyed in reverse order, so the
    // component goes before the server database it was pointed at.
    std::unique_ptr<veska::test::TempDatabase> db;
    std::unique_ptr<veska::test::PgTestDatabase> pg;
    std::unique_ptr<veska::data::Database> component;
};

TEST_P(QueryTest, FieldsAreTypedAndNamedAsOracleNamesThem) {
    Query q;
    // The columns mix plain names, a quoted alias, a window count, arithmetic and a literal, as
    // each gets its name and type in a different way.
    q.setSql({"select codigo_cliente, razao_social \"Razão Social\", limite, cadastro,",
              "       count(*) over () total, limite * 2 dobro, 'x' letra",
              "from veska_fin.cliente order by codigo_cliente"});
    q.open();
    ASSERT_EQ(q.fieldCount(), 7);
    // A name without quotes comes back in capitals, and the quoted alias keeps its own case. The
    // lookups below ignore case for both.
    EXPECT_EQ(q.fieldNames(), (QStringList{"CODIGO_CLIENTE", "Razão Social", "LIMITE", "CADASTRO",
                                           "TOTAL", "DOBRO", "LETRA"}));
    struct Expect {
        const char* name;
        FieldType type;
    };
    // The product has no declared type in SQLite. Its values are 3001.0, NULL and 40, and one real
    // among them is enough to make the column Float.
    const Expect types[] = {{"codigo_cliente", FieldType::Integer},
                            {"Razão Social", FieldType::Text},
                            {"LIMITE", FieldType::Float},
                            {"cadastro", FieldType::DateTime},
                            {"total", FieldType::Integer},
                            {"dobro", FieldType::Float},
                            {"letra", FieldType::Text}};
    for (const Expect& e : types) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(q.fieldByName(e.name).dataType(), e.type);
    }
    EXPECT_EQ(q.fieldByName("razão social").asString(), "Açougue Boi Gordo");
    EXPECT_DOUBLE_EQ(q.fieldByName("limite").asFloat(), 1500.5);
    EXPECT_EQ(q.fieldByName("cadastro").asDate(), QDate(2024, 3, 5));
    q.next();
    // On the second row the null limit must show as empty text, not as a zero.
    EXPECT_TRUE(q.fieldByName("limite").isNull());
    EXPECT_EQ(q.fieldByName("limite").displayText(), "");
    EXPECT_EQ(q.fieldByName("cadastro").asDateTime(), QDateTime(QDate(2024, 3, 6), QTime(12, 0)));
    EXPECT_EQ(errorOf([&] { q.fieldByName("nao_existe"); }), "Field 'nao_existe' not found");
}

TEST_P(QueryTest, ParametersBindByNameWithOneValuePerName) {
    Query q;
    q.setSql({"select razao_social from veska_fin.cliente",
              "where codigo_cliente between :Codigo and :CODIGO + :faixa"});
    // The names differ only in case, so :Codigo and :CODIGO are one parameter and faixa is the
    // other.
    EXPECT_EQ(q.paramCount(), 2);
    EXPECT_EQ(errorOf([&] { q.paramByName("outro"); }), "Parameter 'outro' not found");
    q.paramByName("codigo").setAsInteger(2);
    // The refused open keeps the value already given to codigo, so only faixa has to be set before
    // the next try.
    EXPECT_EQ(errorOf([&] { q.open(); }), "No value for parameter 'faixa'");
    q.paramByName("FAIXA").setAsInteger(1);
    q.open();
    // The range is 2 to 2 + 1, which takes clients 2 and 3.
    EXPECT_EQ(q.recordCount(), 2);

    // A quote in a value is data, never SQL.
    Query byName;
    byName.setSql("select count(*) from veska_fin.cliente where razao_social = :nome");
    byName.paramByName("nome").setAsString("O'Brien Comércio");
    byName.open();
    EXPECT_EQ(byName.field(0).asInteger(), 1);

    // An empty text is NULL, as in Oracle.
    Query empty;
    empty.setSql("select count(*) from veska_fin.cliente where :v is null");
    empty.paramByName("v").setAsString("");
    empty.open();
    // The condition does not look at the row, so the count is 3 when the parameter is null and 0
    // when it is not.
    EXPECT_EQ(empty.field(0).asInteger(), 3);
}

// Hundreds of rows read value for value: a reader that took a value from the
// wrong row, or lost the first or last, shows here.
TEST_P(QueryTest, EveryRowOfALargeResultReadsValueForValue) {
    const bool onPostgres = GetParam() == veska::sql::Engine::Postgres;
    QStringList values;
    // Keys start at 10 to keep clear of the three clients of the setup, and the query below leaves
    // those out by the same limit.
    for (int i = 10; i < 410; ++i) {
        // Odd rows fall at noon and even ones at midnight, so neighbouring rows differ in time as
        // well as in day.
        const QDateTime when(QDate(2024, 1, 1).addDays(i), QTime(i % 2 ? 12 : 0, 0));
        // Each engine gets the form it stores: for i = 11 that is '2024-01-12 12:00:00' on the
        // server and 45303.5 in SQLite. QString::number keeps six significant digits, which a half
        // day just fits; a finer time of day would be rounded.
        const QString cadastro = onPostgres ? "'" + when.toString("yyyy-MM-dd HH:mm:ss") + "'"
                                            : QString::number(veska::sql::toSerial(when));
        // The date and the flag go in through one call of arg with two texts, so neither is
        // searched again for place marks. Every seventh client gets a null flag, the first being
        // 14.
        values << QStringLiteral("(%1, 'Cliente nº %1', %2, %3, %4)")
                      .arg(i)
                      .arg(i / 100.0)
                      .arg(cadastro, i % 7 ? QStringLiteral("'S'") : QStringLiteral("NULL"));
    }
    const QString insert =
        "insert into \"veska_fin.cliente\" values " + values.join(QStringLiteral(", "));
    onPostgres ? pg->exec(insert) : db->exec(insert);

    Query q;
    q.setSql({"select codigo_cliente, razao_social, limite, cadastro, ativo",
              "from veska_fin.cliente where codigo_cliente >= 10 order by codigo_cliente"});
    q.open();
    // The loop below counts keys and does not look at eof(), so a wrong number of rows has to stop
    // the test here.
    ASSERT_EQ(q.recordCount(), 400);
    for (int i = 10; i < 410; ++i, q.next()) {
        SCOPED_TRACE(i);
        // Stops at the first row out of step, since every later row would then fail for the same
        // reason.
        ASSERT_EQ(q.fieldByName("codigo_cliente").asInteger(), i);
        EXPECT_EQ(q.fieldByName("razao_social").asString(), QStringLiteral("Cliente nº %1").arg(i));
        EXPECT_DOUBLE_EQ(q.fieldByName("limite").asFloat(), i / 100.0);
        EXPECT_EQ(q.fieldByName("cadastro").asDateTime(),
                  QDateTime(QDate(2024, 1, 1).addDays(i), QTime(i % 2 ? 12 : 0, 0)));
        EXPECT_EQ(q.fieldByName("ativo").isNull(), i % 7 == 0);
    }
    // The last next() of the loop went past row 399, so there must be nothing left.
    EXPECT_TRUE(q.eof());
}

// Texts that repeat the row above, and texts that almost do: each row reads
// its own (a reader that shares a repeated text must not share a near one).
TEST_P(QueryTest, TextsThatRepeatTheRowAboveReadAsStored) {
    // Each neighbour tries one way to be almost equal: the same text, a shorter one, another case,
    // a trailing blank, a null between two texts, and a longer text with the same start.
    const std::vector<const char*> texts = {"Aço",   "Aço", "Aç",  "aço",     "Aço ",
                                            nullptr, "Aço", "Aço", "Açougue", "Aço"};
    QStringList values;
    for (std::size_t i = 0; i < texts.size(); ++i)
        values << QStringLiteral("(%1, %2, NULL, NULL, 'S')")
                      .arg(100 + int(i))
                      .arg(texts[i] ? "'" + QString::fromUtf8(texts[i]) + "'"
                                    : QStringLiteral("NULL"));
    const QString insert =
        "insert into \"veska_fin.cliente\" values " + values.join(QStringLiteral(", "));
    GetParam() == veska::sql::Engine::Postgres ? pg->exec(insert) : db->exec(insert);

    Query q;
    q.setSql({"select razao_social, ativo from veska_fin.cliente",
              "where codigo_cliente >= 100 order by codigo_cliente"});
    q.open();
    ASSERT_EQ(q.recordCount(), int(texts.size()));
    for (std::size_t i = 0; i < texts.size(); ++i, q.next()) {
        SCOPED_TRACE(i);
        // The null is checked apart from the text, so that a null read as the text above it, or as
        // an empty one, is told from a real value.
        EXPECT_EQ(q.fieldByName("razao_social").isNull(), texts[i] == nullptr);
        if (texts[i]) {
            EXPECT_EQ(q.fieldByName("razao_social").asString(), QString::fromUtf8(texts[i]));
        }
        EXPECT_EQ(q.fieldByName("ativo").asString(), "S");
    }
}

// A value that fails on a later row fails the whole open, in the engine's
// words, and leaves nothing half read.
TEST_P(QueryTest, AnErrorOnALaterRowFailsTheOpen) {
    Query q;
    // The case has no else, so clients 1 and 2 give null and only the third row asks for 31
    // February, a day that does not exist.
    q.setSql({"select codigo_cliente, case when codigo_cliente = 3",
              "       then to_date('31/02/2024', 'DD/MM/YYYY') end dia",
              "from veska_fin.cliente order by codigo_cliente"});
    const QString error = errorOf([&] { q.open(); });
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(q.active());
    // The same object is used again to show that the failed open left no rows, fields or state
    // that would disturb the next one.
    q.setSql("select codigo_cliente from veska_fin.cliente");
    q.open();
    EXPECT_EQ(q.recordCount(), 3);
}

// PostgreSQL's own types, each read as the driver reads it: the shapes the
// data layer reads itself and the ones it leaves to the driver (fractions of
// a second, infinity, NaN).
TEST_P(QueryTest, ServerTypesReadAsTheDriverReadsThem) {
    if (GetParam() != veska::sql::Engine::Postgres)
        GTEST_SKIP() << "PostgreSQL's own types";
    struct Case {
        const char* expression;
        FieldType type;
        QVariant expected; // null: the field is null
    };
    // Some values are picked to catch a shortcut. -9007199254740993 is one past 2 to the power of
    // 53, so a reader going through a double would give ...992. Year 0099 must not become 1999,
    // and char(3) must keep its padding.
    const Case cases[] = {
        {"cast('x' as char(3))", FieldType::Text, QStringLiteral("x  ")},
        {"cast('Ação' as varchar(10))", FieldType::Text, QStringLiteral("Ação")},
        {"cast('Ação' as text)", FieldType::Text, QStringLiteral("Ação")},
        {"cast(-9007199254740993 as bigint)", FieldType::Integer, qint64(-9007199254740993)},
        {"cast(32767 as smallint)", FieldType::Integer, qint64(32767)},
        {"cast(0.1 as numeric)", FieldType::Float, 0.1},
        {"cast(-119947189.805 as numeric)", FieldType::Float, -119947189.805},
        {"cast('NaN' as numeric)", FieldType::Float, std::nan("")},
        {"cast(2.5 as double precision)", FieldType::Float, 2.5},
        {"cast(null as numeric)", FieldType::Float, QVariant()},
        {"timestamp '2024-03-05 13:45:10'", FieldType::DateTime,
         QDateTime(QDate(2024, 3, 5), QTime(13, 45, 10))},
        {"timestamp '2024-03-05 13:45:10.25'", FieldType::DateTime,
         QDateTime(QDate(2024, 3, 5), QTime(13, 45, 10, 250))},
        {"timestamp '0099-12-31 00:00:00'", FieldType::DateTime,
         QDateTime(QDate(99, 12, 31), QTime(0, 0))},
        {"cast(null as timestamp)", FieldType::DateTime, QVariant()},
        {"date '2024-02-29'", FieldType::Date, QDate(2024, 2, 29)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        Query q;
        q.setSql({QStringLiteral("select %1 v from veska_fin.cliente order by codigo_cliente")
                      .arg(QString::fromUtf8(c.expression))});
        q.open();
        // The constant is selected once for each of the three clients, so the same value is read
        // on several rows; the checks look at the first.
        ASSERT_EQ(q.recordCount(), 3);
        const veska::data::Field& v = q.fieldByName("v");
        EXPECT_EQ(v.dataType(), c.type);
        if (!c.expected.isValid()) {
            EXPECT_TRUE(v.isNull());
            continue;
        }
        switch (c.type) {
        case FieldType::Text:
            EXPECT_EQ(v.asString(), c.expected.toString());
            break;
        case FieldType::Integer:
            EXPECT_EQ(v.asInteger(), c.expected.toLongLong());
            break;
        case FieldType::Float:
            // NaN is not equal even to itself, so it needs a test of its own.
            if (std::isnan(c.expected.toDouble()))
                EXPECT_TRUE(std::isnan(v.asFloat()));
            else
                EXPECT_EQ(v.asFloat(), c.expected.toDouble());
            break;
        case FieldType::Date:
            EXPECT_EQ(v.asDate(), c.expected.toDate());
            break;
        // Of the types in the table only DateTime is left for this branch.
        default:
            EXPECT_EQ(v.asDateTime(), c.expected.toDateTime());
            break;
        }
    }
}

TEST_P(QueryTest, NavigationAndBookmarks) {
    Query q;
    q.setSql("select codigo_cliente from veska_fin.cliente order by codigo_cliente");
    q.open();
    QList<qint64> seen;
    for (q.first(); !q.eof(); q.next())
        seen << q.field(0).asInteger();
    EXPECT_EQ(seen, (QList<qint64>{1, 2, 3}));
    // last() stands on the last row and reports eof() at once, while its fields can still be read.
    q.last();
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.field(0).asInteger(), 3);
    // From row 3 this goes to row 2, where the bookmark is taken. Of the next two steps the first
    // reaches row 1 and the second finds nothing above it, which sets bof() and leaves row 1
    // current.
    q.prior();
    const Query::Bookmark second = q.bookmark();
    q.prior();
    q.prior();
    EXPECT_TRUE(q.bof());
    EXPECT_EQ(q.field(0).asInteger(), 1);
    q.gotoBookmark(second);
    EXPECT_EQ(q.field(0).asInteger(), 2);

    // A result with no rows still has its fields, and reading one gives null instead of an error.
    Query none;
    none.setSql("select 1 from dual where 1 = 0");
    none.open();
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(none.eof());
    EXPECT_TRUE(none.field(0).isNull());
}

TEST_P(QueryTest, CachedUpdatesNeverReachTheDatabase) {
    Query q;
    // The tick column is a literal and no column of the table, so its edits can live only in the
    // query's own rows.
    q.setSql("select '0' sel, codigo_cliente from veska_fin.cliente order by codigo_cliente");
    q.open();
    EXPECT_EQ(errorOf([&] { q.edit(); }), "Cannot modify a read-only dataset");
    q.close();
    q.setCachedUpdates(true);
    q.open();
    // Rows are counted from 0, so this is the second client.
    q.moveTo(1);
    EXPECT_EQ(errorOf([&] { q.fieldByName("SEL").setValue("1"); }),
              "Dataset not in edit or insert mode");
    q.edit();
    q.fieldByName("SEL").setValue("1");
    q.post();
    q.first();
    q.edit();
    q.fieldByName("SEL").setValue("1");
    // The first row was changed but not posted, so cancel() must bring back its "0". With the
    // posted second row that gives 0, 1, 0.
    q.cancel();
    QStringList ticks;
    for (q.first(); !q.eof(); q.next())
        ticks << q.fieldByName("sel").asString();
    EXPECT_EQ(ticks, (QStringList{"0", "1", "0"}));
    EXPECT_EQ(veska::test::scalar("select count(*) from veska_fin.cliente").toInt(), 3);

    // Moving to another row posts the edit in progress.
    q.first();
    q.edit();
    q.fieldByName("SEL").setValue("1");
    q.next();
    // valueAt reads row 0 without moving the query, which now stands on row 1.
    EXPECT_EQ(q.valueAt(0, 0).toString(), "1");
}

TEST_P(QueryTest, EventsRunAroundOpen) {
    Query q;
    QStringList order;
    q.setSql("select limite from veska_fin.cliente where codigo_cliente = :c");
    // This has to run before the parameters are checked, because the open would otherwise stop for
    // want of a value for c.
    q.beforeOpen = [&](Query& self) {
        order << "before";
        self.paramByName("c").setAsInteger(1);
    };
    // The fields exist by now, so the display format can be set on them. In the pattern the comma
    // groups and the point marks decimals, while the text comes out with Brazilian separators:
    // 1500.5 shows as 1.500,50.
    q.afterOpen = [&](Query& self) {
        order << "after";
        self.fieldByName("LIMITE").setDisplayFormat("###,###,##0.00");
    };
    q.open();
    EXPECT_EQ(order, (QStringList{"before", "after"}));
    EXPECT_EQ(q.fieldByName("LIMITE").displayText(), "1.500,50");
}

TEST_P(QueryTest, AFailedOpenLeavesTheQueryClosed) {
    Query q;
    q.setSql("select x from veska_fin.nao_existe");
    // The two engines word it differently, and the test looks for each one's own phrase to prove
    // that the message comes through.
    EXPECT_TRUE(errorOf([&] { q.open(); })
                    .contains(GetParam() == veska::sql::Engine::Postgres ? "does not exist"
                                                                         : "no such table"));
    EXPECT_FALSE(q.active());
    q.setSql("select codigo_cliente from veska_fin.cliente");
    q.open();
    EXPECT_EQ(q.recordCount(), 3);
}

// Read forward: the rows of a result of several batches.
class ForwardQueryTest : public QueryTest {
protected:
    // The base setup makes the table, so it runs first. The added clients start at 10, as kSql
    // does, which keeps the three base clients out of the compared rows.
    void SetUpOnEngine() override {
        QueryTest::SetUpOnEngine();
        const bool onPostgres = GetParam() == veska::sql::Engine::Postgres;
        QStringList values;
        for (int i = 10; i < kLast; ++i)
            values << QStringLiteral("(%1, 'Cliente %2', %3, %4, 'S')")
                          .arg(i)
                          .arg(i % 3 ? QString::number(i / 3) : QStringLiteral("à parte"))
                          .arg(i % 5 ? QString::number(i / 8.0) : QStringLiteral("NULL"))
                          .arg(onPostgres ? QStringLiteral("'2024-03-04 12:00:00'")
                                          : QStringLiteral("45355.5"));
        const QString insert =
            "insert into \"veska_fin.cliente\" values " + values.join(QStringLiteral(", "));
        onPostgres ? pg->exec(insert) : db->exec(insert);
        // This query is read whole during setup, so it serves as the reference and holds no unread
        // rows on the connection when a test begins.
        all.setSql(kSql);
        all.setFieldType("PRODUTO", FieldType::Float);
        all.open();
    }
    static constexpr int kLast = 1010; // clients 10..1009: four batches and a part
    static inline const QStringList kSql = {
        "select codigo_cliente, razao_social, limite, cadastro, ativo,",
        "       limite * codigo_cliente produto",
        "from veska_fin.cliente where codigo_cliente >= 10 order by codigo_cliente"};
    Query all; // the same rows read whole
};

// Every row reads as when the result is read whole, each one reaches
// afterRead once and in order, and the rows passed are let go: a window that
// kept them all, or a batch that lost or repeated a row, shows here.
TEST_P(ForwardQueryTest, ReadsEveryRowAsAWholeReadingAndLetsPassedRowsGo) {
    Query q;
    q.setSql(kSql);
    q.setFieldType("PRODUTO", FieldType::Float); // SQLite declares no type for it
    q.setUniDirectional(true);
    QList<qint64> announced;
    // Runs as rows are fetched, which is ahead of the loop below: a whole batch is announced
    // before the loop has visited it.
    q.afterRead = [&](Query& row) { announced << row.fieldByName("codigo_cliente").asInteger(); };
    q.open();
    ASSERT_EQ(q.fieldCount(), all.fieldCount());
    for (int c = 0; c < q.fieldCount(); ++c)
        EXPECT_EQ(q.field(c).dataType(), all.field(c).dataType()) << c;
    int row = 0;
    int mostHeld = 0;
    for (; !q.eof(); q.next(), ++row) {
        SCOPED_TRACE(row);
        ASSERT_EQ(q.recNo(), row);
        for (int c = 0; c < q.fieldCount(); ++c)
            ASSERT_EQ(q.field(c).value(), all.valueAt(row, c)) << c;
        // On the first row this passes -1, which lets nothing go. From then on it keeps the
        // current row and the one above it.
        q.forgetBefore(q.recNo() - 1); // the row above stays, as for a group's footer
        mostHeld = std::max(mostHeld, q.rowsHeld());
    }
    EXPECT_EQ(row, all.recordCount());
    QList<qint64> expected;
    for (int i = 10; i < kLast; ++i)
        expected << i;
    EXPECT_EQ(announced, expected);
    // The window may hold two batches of 256 and the two kept rows, 514 in all. A query that kept
    // everything would reach 1000.
    EXPECT_LE(mostHeld, 2 * 256 + 2);
    EXPECT_EQ(errorOf([&] { q.first(); }), "Operation not allowed on a unidirectional dataset");

    // Read whole, the rows reach afterRead too, once each, after afterOpen.
    Query whole;
    whole.setSql(kSql);
    QStringList events;
    whole.afterOpen = [&](Query&) { events << "open"; };
    whole.afterRead = [&](Query& r) { events << r.field(0).asString(); };
    whole.open();
    // There is one event for the open and one for each row.
    ASSERT_EQ(events.size(), all.recordCount() + 1);
    EXPECT_EQ(events.mid(0, 3), (QStringList{"open", "10", "11"}));
    // Announcing the rows must not leave the query on the last of them.
    EXPECT_EQ(whole.recNo(), 0);
}

// Within its window the query goes back as a reader needs (a group's last
// row, a bookmark of the rows it kept); before the window it refuses.
TEST_P(ForwardQueryTest, GoesBackWithinItsWindowOnly) {
    Query q;
    q.setSql(kSql);
    q.setUniDirectional(true);
    q.open();
    // The open stands on row 0, client 10, so 600 steps lead to row 600, client 610.
    for (int i = 0; i < 600; ++i)
        q.next();
    const Query::Bookmark kept = q.bookmark();
    q.next();
    q.next();
    // The query is on row 602 here. Rows before 600 are let go, and the bookmarked row itself
    // stays.
    q.forgetBefore(kept);
    q.prior();
    EXPECT_EQ(q.field(0).asInteger(), 611);
    q.gotoBookmark(kept);
    EXPECT_EQ(q.field(0).asInteger(), 610);
    struct Case {
        const char* name;
        std::function<void(Query&)> move;
    };
    // Each move aims at a row before 600. They run one after the other on the same query, so each
    // also relies on the refused one before it having left row 600 current.
    const Case refused[] = {
        {"a bookmark of a row let go", [](Query& r) { r.gotoBookmark(599); }},
        {"the row before the window", [](Query& r) { r.prior(); }},
        {"the first row", [](Query& r) { r.first(); }},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf([&] { c.move(q); }), "Operation not allowed on a unidirectional dataset");
        EXPECT_EQ(q.field(0).asInteger(), 610); // the query stays where it was
    }
    // Forward, past what was read, it reads on.
    q.moveTo(900);
    EXPECT_EQ(q.field(0).asInteger(), 910);
    q.last();
    EXPECT_EQ(q.field(0).asInteger(), kLast - 1);
    EXPECT_EQ(errorOf([&] { q.setUniDirectional(false); }),
              "Cannot perform this operation on an open dataset");
    q.close();
    EXPECT_EQ(q.rowsHeld(), 0);
}

// A column the engine leaves untyped takes the type of all its values: the
// query reads the result whole for it, and the rows read as without the mode.
TEST_P(ForwardQueryTest, AColumnTypedByItsValuesReadsTheResultWhole) {
    // Clients 10 to 899 give the whole number 1 and only row 890 brings the first 2.5. A type
    // taken from the first batch would be Integer, and wrong for the rows at the end.
    const QStringList sql = {
        "select codigo_cliente,", "       case when codigo_cliente < 900 then 1 else 2.5 end taxa",
        "from veska_fin.cliente where codigo_cliente >= 10", "order by codigo_cliente"};
    Query whole;
    whole.setSql(sql);
    whole.open();
    Query q;
    q.setSql(sql);
    q.setUniDirectional(true);
    q.open();
    EXPECT_EQ(q.fieldByName("taxa").dataType(), whole.fieldByName("taxa").dataType());
    EXPECT_EQ(q.fieldByName("taxa").dataType(), FieldType::Float);
    for (int row = 0; !q.eof(); q.next(), ++row)
        ASSERT_EQ(q.fieldByName("taxa").value(), whole.valueAt(row, 1)) << row;
}

// A row that fails fails the call that reads it, in the engine's words: the
// next() that reaches it, or the open on a server that works every row out
// before it sends the first; no row from it on is announced.
TEST_P(ForwardQueryTest, AnErrorOnALaterRowFailsTheStepThatReadsIt) {
    Query q;
    q.setSql({"select codigo_cliente, to_date(case when codigo_cliente = 700",
              "       then '31/02/2024' else '01/02/2024' end, 'DD/MM/YYYY') dia",
              "from veska_fin.cliente where codigo_cliente >= 10 order by codigo_cliente"});
    // With the type given, an engine that declares none for this column need not read every value
    // first, and the rows still come in batches.
    q.setFieldType("DIA", FieldType::Date);
    q.setUniDirectional(true);
    int announced = 0;
    q.afterRead = [&](Query&) { ++announced; };
    QString error = errorOf([&] { q.open(); });
    // The error may come from the open or from any step, so both are tried the same way. If none
    // comes, the loop ends at eof() and the empty text fails the check below.
    while (error.isEmpty() && !q.eof())
        error = errorOf([&] { q.next(); });
    EXPECT_TRUE(error.contains("31/02/2024") || error.contains("date")) << error.toStdString();
    // Rows 0 to 689 come before the failing one, so at most 690 can be announced.
    EXPECT_LE(announced, 690); // client 700 is row 690
    if (GetParam() == veska::sql::Engine::Sqlite) {
        EXPECT_GT(announced, 256); // the first batches went through
    }
}

// While a forward-only query has rows to read, a server connection runs no
// other statement (its driver would drop those rows); SQLite runs both.
TEST_P(ForwardQueryTest, AServerConnectionRunsNothingElseUntilTheRowsAreRead) {
    Query q;
    q.setSql(kSql);
    q.setFieldType("PRODUTO", FieldType::Float);
    q.setUniDirectional(true);
    q.open();
    Query other;
    other.setSql("select count(*) from veska_fin.cliente");
    const bool onPostgres = GetParam() == veska::sql::Engine::Postgres;
    // errorOf gives an empty text when nothing fails, which is what SQLite must return here.
    EXPECT_EQ(errorOf([&] { other.open(); }),
              onPostgres ? "Another query is still reading its rows forward on this connection"
                         : "");
    // The open already stands on the first row, so the count starts at 1.
    int rows = 1;
    for (q.next(); !q.eof(); q.next())
        ++rows;
    EXPECT_EQ(rows, all.recordCount());
    other.open();
    // The three clients of the base setup and the thousand added ones.
    EXPECT_EQ(other.field(0).asInteger(), 1003);
}

// A derived suite does not take over the tests written for its base, so each of the two needs its
// own line to run on the engines.
INSTANTIATE_TEST_SUITE_P(Engines, ForwardQueryTest, ::testing::ValuesIn(veska::test::allEngines()),
                         veska::test::engineName);

INSTANTIATE_TEST_SUITE_P(Engines, QueryTest, ::testing::ValuesIn(veska::test::allEngines()),
                         veska::test::engineName);

} // namespace
