// The open amounts of receivable titles, payable titles and cheques, and the
// extended due date, on PostgreSQL come from a server module when the build
// makes one (erp/routines/postgres/native). These cases hold the module to
// the SQL routines it stands in for, document by document and date by date,
// as text (so 0 and 0.00 differ), on the demo and on hand-made documents at
// the edges; and check that it asks for the same rights.
#include "erp/demo/demo.h"
#include "erp/demo/pgloader.h"
#include "tests/support/pgcluster.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using veska::test::PgTestDatabase;

// Titles at the edges, in the fixtures' PostgreSQL form; the foreign keys are
// off while they go in. Receivables: a value with a third decimal, an
// overpaid title, one settled to exactly nothing, one cancelled at noon after
// a part payment, one settled at a time of day. Payables: without an index,
// in the local currency, in dollars (rates from 01/03), in an index without
// rates, in an index that does not exist, cancelled, and overpaid.
const char* const kEdgeTitles = R"SQL(
insert into veska_fin.indice values (90, 'USD-T', 'Dólar (teste)', 0), (91, 'SEM', 'Sem cotação', 0),
                                    (92, 'BRL-T', 'Real (teste)', 1);
insert into veska_fin.cotacao_indice values (90, '2024-03-01', 4.9512), (90, '2024-03-04', 4.98);
insert into veska_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local,
    numero_titulo, codigo_cliente, sequencial_especie_titulo, codigo_empenho, data_emissao,
    data_vencimento, valor, data_cancelamento) values
  (900001, 1, 1, 'T1', 1, 1, 1, '2024-02-01', '2024-03-10', 100.005, null),
  (900002, 1, 1, 'T2', 1, 1, 1, '2024-02-01', '2024-03-10', 50, null),
  (900003, 1, 1, 'T3', 1, 1, 1, '2024-02-01', '2024-03-10', 70.00, null),
  (900004, 1, 1, 'T4', 1, 1, 1, '2024-02-01', '2024-03-10', 80, '2024-03-05 12:00'),
  (900005, 1, 1, 'T5', 1, 1, 1, '2024-02-01', '2024-03-10', 90.10, null);
insert into veska_fin.recebimento_titulo (sequencial_recebimento, sequencial_titulo_receber, data,
    valor) values
  (900001, 900002, '2024-03-01', 60), (900002, 900003, '2024-03-01', 30),
  (900003, 900003, '2024-03-02', 40.00), (900004, 900004, '2024-03-01', 10),
  (900005, 900005, '2024-03-04 15:30', 0.05);
insert into veska_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local,
    numero_titulo, codigo_fornecedor, sequencial_especie_titulo, data_emissao, data_vencimento,
    valor, codigo_indice, data_cancelamento) values
  (900101, 1, 1, 'P1', 1, 1, '2024-02-01', '2024-03-10', 120.50, null, null),
  (900102, 1, 1, 'P2', 1, 1, '2024-02-01', '2024-03-10', 120.50, 92, null),
  (900103, 1, 1, 'P3', 1, 1, '2024-02-01', '2024-03-10', 33.333, 90, null),
  (900104, 1, 1, 'P4', 1, 1, '2024-02-01', '2024-03-10', 10, 91, null),
  (900105, 1, 1, 'P5', 1, 1, '2024-02-01', '2024-03-10', 10, 99999, null),
  (900106, 1, 1, 'P6', 1, 1, '2024-02-01', '2024-03-10', 10, 90, '2024-03-04'),
  (900107, 1, 1, 'P7', 1, 1, '2024-02-01', '2024-03-10', 10, null, null);
insert into veska_fin.pagamento_titulo (sequencial_pagamento, sequencial_titulo_pagar, data, valor)
  values (900101, 900101, '2024-03-01', 20.25), (900102, 900103, '2024-03-04 09:00', 3.333),
         (900103, 900107, '2024-03-01', 15);
insert into veska_fin.cheque_pre (sequencial_cheque_pre, codigo_empresa, codigo_empresa_local,
    codigo_cliente, sequencial_especie_titulo, codigo_empenho, numero_cheque, data, vencimento,
    valor) values
  (900201, 1, 1, 1, 1, 1, 'C1', '2024-02-01', '2024-03-10', 40.10),
  (900202, 1, 1, 1, 1, 1, 'C2', '2024-02-01', '2024-03-10', 40);
insert into veska_fin.baixa_cheque_pre (sequencial_baixa, sequencial_cheque_pre, data, valor)
  values (900201, 900201, '2024-03-04 10:00', 40.10), (900202, 900202, '2024-03-01', 15.5);
)SQL";

// One kind of document and the routine that gives its open amount, so that one query text serves
// all three. The strings are spliced into SQL as they stand and must be valid identifiers. Where
// cancellable is false the query must not mention data_cancelamento.
struct Routine {
    const char* name;    // under veska_fin
    const char* titles;  // the table of its documents
    const char* key;     // their key
    const char* settled; // their settlements
    bool cancellable;    // whether they have a cancellation date
};

// installReferences copies a reference for each entry, so a routine added here needs a definition
// under exactly this name in 80_routines.sql. The dot is part of the function's name and does not
// separate a schema, which is why the queries put the whole name in double quotes.
const Routine kRoutines[] = {
    {"pkg_titulo_receber.valor_aberto", "titulo_receber", "sequencial_titulo_receber",
     "recebimento_titulo", true},
    {"pkg_titulo_pagar.valor_atualizado", "titulo_pagar", "sequencial_titulo_pagar",
     "pagamento_titulo", true},
    {"pkg_cheque_pre.valor_aberto", "cheque_pre", "sequencial_cheque_pre", "baixa_cheque_pre",
     false},
};

// Kept out of kRoutines because it takes a company and a date, not a document key, and returns a
// timestamp instead of an amount.
const char* const kDueDate = "pkg_financeiro.vencimento_prorrogado";

// Gives each test a database of its own with the demo, the edge titles and two sets of routines:
// those installed under veska_fin, and copies of the SQL ones under conferencia. Tests call both
// with the same arguments and compare the answers.
class PgOpenAmounts : public ::testing::Test {
protected:
    // The order matters: the load creates the schema that the edge titles go into, and the
    // references are created through db_, which must be open by then. Without a cluster it returns
    // before anything is made, and GoogleTest still calls TearDown.
    void SetUp() override {
        if (!veska::test::pgCluster())
            GTEST_SKIP() << "no PostgreSQL cluster: run through CTest";
        database_.emplace();
        // The folder and the demo file in it vanish when SetUp returns, which is fine because the
        // load has finished with them by then.
        QTemporaryDir dir;
        erp::demo::Options options;
        // A fixed date keeps the generated data in step with the dates written into the cases,
        // which lie around March 2024.
        options.referenceDate = QDate(2024, 3, 15);
        const QString demo = dir.filePath(QStringLiteral("demo.db"));
        erp::demo::generate(demo, options);
        erp::demo::loadIntoPostgres(demo, database_->url(QStringLiteral("postgres")));
        database_->exec(QString::fromUtf8(kEdgeTitles));
        db_ = database_->openAsAdmin(QStringLiteral("open-amounts"));
        // Stays last because its ASSERT returns from the helper only. GoogleTest sees the fatal
        // failure once SetUp ends and does not run the test body.
        installReferences();
    }
    // db_ is invalid when SetUp skipped. Otherwise the handle must be cleared before
    // removeDatabase, since Qt warns of a connection still in use while a copy of it exists. The
    // session thus ends before database_ is destroyed with the fixture.
    void TearDown() override {
        if (db_.isValid()) {
            db_.close();
            db_ = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("open-amounts"));
        }
    }

    // The SQL routines as the schema describes them, under conferencia.
    void installReferences() {
        const QString text = erp::demo::postgresSchemaText(
            QStringLiteral(":/erp/routines/postgres/80_routines.sql"));
        exec(QStringLiteral("create schema conferencia"));
        QStringList names{QLatin1String(kDueDate)};
        for (const Routine& r : kRoutines)
            names << QLatin1String(r.name);
        // Takes the due date routine and the three amount routines, four in all, out of the schema
        // text by their exact opening words. A change of spacing or quoting there makes the search
        // return -1 and fails the test with the routine's name.
        for (const QString& name : names) {
            const QString head =
                QStringLiteral("CREATE OR REPLACE FUNCTION veska_fin.\"%1\"").arg(name);
            const qsizetype start = text.indexOf(head);
            ASSERT_GE(start, 0) << name.toStdString();
            // The statement is cut at the first semicolon after its head, so this works only while
            // the body of each of these routines holds no semicolon of its own.
            QString statement = text.mid(start, text.indexOf(u';', start) - start);
            // Only the head changes. The body goes over as it is, so any tables it names are the
            // same ones the installed routine works on.
            statement.replace(head, QStringLiteral("CREATE FUNCTION conferencia.\"%1\"").arg(name));
            exec(statement);
        }
    }

    // A failed statement is recorded as a test failure but the query is still returned. Its next()
    // then gives false, so callers stop at their ASSERT_TRUE. Everything runs on db_, so a role or
    // setting changed here stays for later calls.
    QSqlQuery exec(const QString& sql) {
        QSqlQuery q(db_);
        if (!q.exec(sql))
            ADD_FAILURE() << q.lastError().text().toStdString() << " in: " << sql.toStdString();
        return q;
    }

    QString language(const char* routine) {
        QSqlQuery q = exec(QStringLiteral("select l.lanname from pg_proc p join pg_language l on "
                                          "l.oid = p.prolang where p.proname = '%1'")
                               .arg(QLatin1String(routine)));
        return q.next() ? q.value(0).toString() : QString();
    }

    // Optional because members are built before SetUp can find out that there is no cluster; a
    // plain member would try to make its database even for a skipped test.
    std::optional<PgTestDatabase> database_;
    QSqlDatabase db_;
};

// Every title at fixed dates, and at each of its own settlement and
// cancellation moments and a second before them.
TEST_F(PgOpenAmounts, TheModuleGivesWhatTheSqlRoutinesGive) {
#ifdef VESKA_PG_NATIVE_MODULE
    for (const Routine& r : kRoutines)
        EXPECT_EQ(language(r.name), QStringLiteral("c")) << r.name << " is not the module's";
    EXPECT_EQ(language(kDueDate), QStringLiteral("c"));
#endif
    for (const Routine& r : kRoutines) {
        SCOPED_TRACE(r.name);
        // Builds pairs of document and moment, with union dropping repeats, and calls both
        // versions on each. Title 900004, cancelled on 05/03 at 12:00, is therefore asked at
        // 12:00:00 (0) and at 11:59:59 (70.00). The last rows add a null key, a null date and a
        // key that does not exist. "is distinct from" treats two NULLs as equal and a NULL against
        // an amount as a difference. {CANCELLED} is replaced first because its own text contains
        // {KEY} and {TITLES}.
        const QString sql =
            QStringLiteral(
                "with casos as (\n"
                "  select t.{KEY} titulo, d.dia from veska_fin.{TITLES} t,\n"
                "    (values (timestamp '2020-01-01'), ('2024-03-01'), ('2024-03-04 15:30'),\n"
                "            ('2024-03-05 12:00'), ('2024-03-15'), ('2030-01-01')) d(dia)\n"
                "  union select s.{KEY}, s.data from veska_fin.{SETTLED} s\n"
                "  union select s.{KEY}, s.data - interval '1 second' from veska_fin.{SETTLED} s\n"
                "{CANCELLED}"
                "  union values (null::bigint, timestamp '2024-03-15'), (900001, null),\n"
                "               (999999999, '2024-03-15')),\n"
                "r as (select titulo, dia, veska_fin.\"{NAME}\"(titulo, dia)::text modulo,\n"
                "             conferencia.\"{NAME}\"(titulo, dia)::text sql from casos)\n"
                "select count(*), count(*) filter (where modulo is distinct from sql),\n"
                "       count(*) filter (where sql is null), count(*) filter (where sql = '0'),\n"
                "       count(*) filter (where sql::numeric > 0),\n"
                "       string_agg(format('%s at %s: %s, not %s', titulo, dia, modulo, sql), '; "
                "')\n"
                "         filter (where modulo is distinct from sql)\n"
                "  from r")
                .replace(QLatin1String("{CANCELLED}"),
                         r.cancellable
                             ? QLatin1String("  union select t.{KEY}, t.data_cancelamento\n"
                                             "         from veska_fin.{TITLES} t\n"
                                             "         where t.data_cancelamento is not null\n"
                                             "  union select t.{KEY}, t.data_cancelamento - "
                                             "interval '1 second'\n"
                                             "         from veska_fin.{TITLES} t\n"
                                             "         where t.data_cancelamento is not null\n")
                             : QLatin1String())
                .replace(QLatin1String("{KEY}"), QLatin1String(r.key))
                .replace(QLatin1String("{TITLES}"), QLatin1String(r.titles))
                .replace(QLatin1String("{SETTLED}"), QLatin1String(r.settled))
                .replace(QLatin1String("{NAME}"), QLatin1String(r.name));
        QSqlQuery q = exec(sql);
        ASSERT_TRUE(q.next());
        // Column 1 counts the differences and column 5 lists them. The list is NULL when there are
        // none, and is cut to 2000 characters so that a broad failure stays readable.
        EXPECT_EQ(q.value(1).toInt(), 0) << q.value(5).toString().left(2000).toStdString();
        // Not a vacuous comparison: many cases, with nothing, zeros and amounts.
        EXPECT_GT(q.value(0).toInt(), 300);
        // The null and unknown keys guarantee some of these for every routine.
        EXPECT_GT(q.value(2).toInt(), 0) << "no case without an amount";
        // Counts the text '0' alone, so an overpaid payable, which gives '0.00', is not among
        // them. Cancelled payables and the cheque settled in full at 10:00 on 04/03 are.
        EXPECT_GT(q.value(3).toInt(), 0) << "no case of a zero amount";
        EXPECT_GT(q.value(4).toInt(), 100) << "too few open amounts";
    }
}

// A report asks for every document at one date: past a number of such calls
// the module sums the settlements up to the date in one pass. Every document
// at each date, one date a statement, as a report asks, document by document.
TEST_F(PgOpenAmounts, EveryDocumentAtOneDateAsAReportAsks) {
    // 04/03 appears at midnight and at 15:30 because title 900005 is settled at 15:30: it is open
    // at 90.10 at the first and 90.05 at the second. 05/03 12:00 is the moment title 900004 is
    // cancelled.
    const char* const days[] = {"2020-01-01",       "2024-03-01", "2024-03-04", "2024-03-04 15:30",
                                "2024-03-05 12:00", "2024-03-15", "2030-01-01"};
    for (const Routine& r : kRoutines) {
        for (const char* day : days) {
            SCOPED_TRACE(std::string(r.name) + " at " + day);
            // The date is a literal, the same for every row, and the order by makes the documents
            // come in key order. Both versions are called side by side for each document, so a
            // wrong sum is reported against its own key.
            QSqlQuery q =
                exec(QStringLiteral(
                         "select count(*), count(*) filter (where modulo is distinct from sql),\n"
                         "       count(*) filter (where sql::numeric > 0),\n"
                         "       string_agg(format('%s: %s, not %s', titulo, modulo, sql), '; ')\n"
                         "         filter (where modulo is distinct from sql)\n"
                         "  from (select t.%1 titulo,\n"
                         "               veska_fin.\"%2\"(t.%1, timestamp '%3')::text modulo,\n"
                         "               conferencia.\"%2\"(t.%1, timestamp '%3')::text sql\n"
                         "          from veska_fin.%4 t order by t.%1) x")
                         .arg(QLatin1String(r.key), QLatin1String(r.name), QLatin1String(day),
                              QLatin1String(r.titles)));
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(1).toInt(), 0) << q.value(3).toString().left(2000).toStdString();
            // With only a few documents the statement might end before the module changes to
            // summing in one pass, and the comparison would miss that path.
            EXPECT_GT(q.value(0).toInt(), 50);
        }
    }
}

// Every company of the demo (each with holidays of its own), no company and a
// company that does not exist, every seven hours over a year and a half, and
// over two months years after the calendar ends (weekends only).
TEST_F(PgOpenAmounts, TheModulesDueDatesAreTheSqlRoutines) {
    // Steps of seven hours share no factor with 24, so the moments run through every hour of the
    // day as well as every weekday. Each code gets 1984 moments in the first period and 203 in the
    // second, 2187 together. The NULL and 999 rows stand beside the real companies, and one more
    // row asks for company 1 without a date.
    QSqlQuery q = exec(
        QStringLiteral(
            "with casos as (\n"
            "  select e.codigo, d.dia\n"
            "    from (select codigo_empresa::numeric codigo from veska_fis.empresa\n"
            "          union all select null union all select 999) e,\n"
            "         (select generate_series(timestamp '2023-06-01 13:45', '2024-12-31',\n"
            "                                 interval '7 hours')\n"
            "          union all\n"
            "          select generate_series(timestamp '2035-01-01', '2035-03-01',\n"
            "                                 interval '7 hours')) d(dia)\n"
            "  union all select 1, null),\n"
            "r as (select codigo, dia, veska_fin.\"{NAME}\"(codigo, dia) modulo,\n"
            "             conferencia.\"{NAME}\"(codigo, dia) sql from casos)\n"
            "select count(*), count(*) filter (where modulo is distinct from sql),\n"
            "       count(*) filter (where sql is null),\n"
            "       count(*) filter (where sql - dia > interval '1 day'),\n"
            "       count(*) filter (where extract(isodow from dia) < 6 and sql <> dia),\n"
            "       count(*) filter (where dia > '2035-01-01' and sql - dia = interval '2 days'),\n"
            "       string_agg(format('%s at %s: %s, not %s', codigo, dia, modulo, sql), '; ')\n"
            "         filter (where modulo is distinct from sql)\n"
            "  from r")
            .replace(QLatin1String("{NAME}"), QLatin1String(kDueDate)));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toInt(), 0) << q.value(6).toString().left(2000).toStdString();
    // At 2187 moments a code, passing 10000 takes at least five codes: NULL, 999 and three
    // companies of the demo.
    EXPECT_GT(q.value(0).toInt(), 10000);
    // Exactly one, so a missing or unknown company must still get a date; only the missing date
    // gives NULL.
    EXPECT_EQ(q.value(2).toInt(), 1) << "only the call without a date gives nothing";
    // A Sunday moved to Monday is a move of exactly one day and is not counted. A Saturday, moved
    // by two days or more, is.
    EXPECT_GT(q.value(3).toInt(), 0) << "no move of more than a day";
    // isodow runs from 1 for Monday to 7 for Sunday, so below 6 means a weekday, and a weekday can
    // move only because of a holiday.
    EXPECT_GT(q.value(4).toInt(), 0) << "no holiday on a weekday";
    // The time of day is kept, so a Saturday moved to Monday differs by exactly two days.
    EXPECT_GT(q.value(5).toInt(), 0) << "no Saturday beyond the calendar";
}

// The hand-made titles, value by value: what either version must give.
TEST_F(PgOpenAmounts, EdgeTitles) {
    struct Case {
        const char* what;
        const char* call;
        const char* expected; // as text; "" for NULL
    };
    // Title 900103 shows the order of rounding: 33.333 counts as 33.33, times 4.9512 is 165.0235,
    // so 165.02, where converting first would give 165.04. After the payment of 3.333 the balance
    // is 30.00, times 4.98 is 149.40. An overpaid receivable gives 0 but an overpaid payable 0.00,
    // and the text comparison keeps that difference. A date without a time means midnight, so a
    // settlement later that day does not count yet.
    const Case cases[] = {
        {"a third decimal rounds", "\"pkg_titulo_receber.valor_aberto\"(900001, '2024-03-15')",
         "100.01"},
        {"overpaid is nothing", "\"pkg_titulo_receber.valor_aberto\"(900002, '2024-03-15')", "0"},
        {"before the overpayment", "\"pkg_titulo_receber.valor_aberto\"(900002, '2024-02-29')",
         "50.00"},
        {"settled to exactly nothing", "\"pkg_titulo_receber.valor_aberto\"(900003, '2024-03-02')",
         "0"},
        {"cancelled at the moment",
         "\"pkg_titulo_receber.valor_aberto\"(900004, '2024-03-05 12:00')", "0"},
        {"a second before the cancellation",
         "\"pkg_titulo_receber.valor_aberto\"(900004, '2024-03-05 11:59:59')", "70.00"},
        {"a settlement later that day", "\"pkg_titulo_receber.valor_aberto\"(900005, '2024-03-04')",
         "90.10"},
        {"a settlement at its time",
         "\"pkg_titulo_receber.valor_aberto\"(900005, '2024-03-04 15:30')", "90.05"},
        {"no title", "\"pkg_titulo_receber.valor_aberto\"(999999999, '2024-03-15')", ""},
        {"no date", "\"pkg_titulo_receber.valor_aberto\"(900001, null)", ""},
        {"no index", "\"pkg_titulo_pagar.valor_atualizado\"(900101, '2024-03-15')", "100.25"},
        {"local currency", "\"pkg_titulo_pagar.valor_atualizado\"(900102, '2024-03-15')", "120.50"},
        {"dollars at the first rate", "\"pkg_titulo_pagar.valor_atualizado\"(900103, '2024-03-01')",
         "165.02"},
        {"dollars after a payment", "\"pkg_titulo_pagar.valor_atualizado\"(900103, '2024-03-15')",
         "149.40"},
        {"before any rate", "\"pkg_titulo_pagar.valor_atualizado\"(900103, '2024-02-29')", ""},
        {"an index without rates", "\"pkg_titulo_pagar.valor_atualizado\"(900104, '2024-03-15')",
         ""},
        {"an index that does not exist",
         "\"pkg_titulo_pagar.valor_atualizado\"(900105, '2024-03-15')", ""},
        {"cancelled", "\"pkg_titulo_pagar.valor_atualizado\"(900106, '2024-03-15')", "0"},
        {"overpaid", "\"pkg_titulo_pagar.valor_atualizado\"(900107, '2024-03-15')", "0.00"},
        {"a cheque before its settlement",
         "\"pkg_cheque_pre.valor_aberto\"(900201, '2024-03-04 09:59:59')", "40.10"},
        {"a cheque settled to exactly nothing",
         "\"pkg_cheque_pre.valor_aberto\"(900201, '2024-03-04 10:00')", "0"},
        {"a cheque in part", "\"pkg_cheque_pre.valor_aberto\"(900202, '2024-03-15')", "24.50"},
        {"no cheque", "\"pkg_cheque_pre.valor_aberto\"(999999999, '2024-03-15')", ""},
        {"a Saturday to Monday, with its time",
         "\"pkg_financeiro.vencimento_prorrogado\"(999, '2024-03-16 10:30')",
         "2024-03-18 10:30:00"},
        {"a Sunday to Monday", "\"pkg_financeiro.vencimento_prorrogado\"(null, '2024-03-17')",
         "2024-03-18 00:00:00"},
        {"a Saturday beyond the calendar",
         "\"pkg_financeiro.vencimento_prorrogado\"(1, '2035-03-17 08:00')", "2035-03-19 08:00:00"},
        {"Good Friday to Monday", "\"pkg_financeiro.vencimento_prorrogado\"(1, '2024-03-29')",
         "2024-04-01 00:00:00"},
        {"a business day stays", "\"pkg_financeiro.vencimento_prorrogado\"(1, '2024-03-14 23:59')",
         "2024-03-14 23:59:00"},
        {"no date", "\"pkg_financeiro.vencimento_prorrogado\"(1, null)", ""},
    };
    for (const Case& c : cases) {
        // Holding the reference to the same values matters because the other tests only show that
        // the two versions agree, which they could also do on a wrong amount.
        for (const char* schema : {"veska_fin", "conferencia"}) {
            QSqlQuery q = exec(QStringLiteral("select %1.%2::text").arg(schema, c.call));
            ASSERT_TRUE(q.next()) << c.what;
            // A number or timestamp cast to text is never empty, so the empty string can stand for
            // NULL without being mistaken for a result.
            const QString got = q.isNull(0) ? QString() : q.value(0).toString();
            EXPECT_EQ(got.toStdString(), std::string(c.expected))
                << c.what << " (" << schema << ")";
        }
    }
}

// A login that may run the routines but not read the titles is refused, as
// the SQL routines' own queries would refuse it.
TEST_F(PgOpenAmounts, ReadingTheTitlesNeedsTheRightToReadThem) {
    // Roles belong to the whole cluster, so the database's name in the role keeps cases running in
    // parallel from creating the same one.
    const QString role = QStringLiteral("sem_titulos_") + database_->name();
    exec(QStringLiteral("create role %1").arg(role));
    for (const char* schema : {"veska_fin", "conferencia"})
        exec(QStringLiteral("grant usage on schema %1 to %2; grant execute on function "
                            "%1.\"pkg_titulo_receber.valor_aberto\" to %2")
                 .arg(schema, role));
    // With the settlements readable, the titles are the only table of the two still closed, so the
    // refusal below can be pinned to titulo_receber.
    exec(QStringLiteral("grant select on veska_fin.recebimento_titulo to %1").arg(role));
    // The session stays the administrator's but its rights become the role's, so the calls are
    // checked as that login's would be.
    exec(QStringLiteral("set role %1").arg(role));
    for (const char* schema : {"veska_fin", "conferencia"}) {
        // A query of its own instead of exec(), which would record the expected refusal as a test
        // failure.
        QSqlQuery q(db_);
        EXPECT_FALSE(q.exec(QStringLiteral("select %1.\"pkg_titulo_receber.valor_aberto\"(900001, "
                                           "'2024-03-15')")
                                .arg(schema)))
            << schema;
        EXPECT_TRUE(q.lastError().text().contains(
            QLatin1String("permission denied for table titulo_receber")))
            << schema << ": " << q.lastError().text().toStdString();
    }
    // The grant that follows needs the administrator's rights again; the restricted role could not
    // give itself access.
    exec(QStringLiteral("reset role"));
    // With the right to read the titles it answers.
    exec(QStringLiteral("grant select on veska_fin.titulo_receber to %1").arg(role));
    // The same connection goes on after two refusals, so a right checked once and remembered by
    // the module would show here as a refusal that should have ended.
    exec(QStringLiteral("set role %1").arg(role));
    QSqlQuery q = exec(QStringLiteral(
        "select veska_fin.\"pkg_titulo_receber.valor_aberto\"(900001, '2024-03-15')::text"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("100.01"));
    exec(QStringLiteral("reset role"));
    // PostgreSQL will not drop a role that still holds privileges. "drop owned" first removes its
    // grants in this database, and the role must go because it would otherwise outlive the
    // database in the cluster.
    exec(QStringLiteral("drop owned by %1; drop role %1").arg(role));
}

// What the module keeps open from one call to the next ends with what it
// was opened for: a statement that ends or fails, a savepoint released or
// rolled back, a cursor read in parts or held past its transaction, a
// PL/pgSQL block that catches an error. Each script runs on one connection;
// the server must warn of nothing left open (a leaked relation or buffer
// pin is a WARNING to the client) and the connection must then give the
// SQL routines' totals.
TEST_F(PgOpenAmounts, WhatACallKeepsOpenEndsWithItsStatement) {
    // One text holding three sums and the latest due date, so a single comparison covers all four
    // routines. {S} is the schema, which lets the same statement give the module's totals and the
    // reference's.
    const QString totals = QStringLiteral(
        "select concat_ws(' ',\n"
        "  (select sum({S}.\"pkg_titulo_receber.valor_aberto\"(sequencial_titulo_receber,\n"
        "                  timestamp '2024-03-15')) from veska_fin.titulo_receber),\n"
        "  (select sum({S}.\"pkg_titulo_pagar.valor_atualizado\"(sequencial_titulo_pagar,\n"
        "                  timestamp '2024-03-15')) from veska_fin.titulo_pagar),\n"
        "  (select sum({S}.\"pkg_cheque_pre.valor_aberto\"(sequencial_cheque_pre,\n"
        "                  timestamp '2024-03-15')) from veska_fin.cheque_pre),\n"
        "  (select max({S}.\"pkg_financeiro.vencimento_prorrogado\"(codigo_empresa,\n"
        "                  data_vencimento)) from veska_fin.titulo_receber))");
    const QString moduleTotals = QString(totals).replace(QLatin1String("{S}"), "veska_fin");
    // Fails on the last title, after a call for every other one.
    const std::string failing =
        "select veska_fin.\"pkg_titulo_receber.valor_aberto\"(t.sequencial_titulo_receber, "
        "timestamp '2024-03-15') / (case when t.sequencial_titulo_receber = (select "
        "max(sequencial_titulo_receber) from veska_fin.titulo_receber) then 0 else 1 end) from "
        "veska_fin.titulo_receber t order by t.sequencial_titulo_receber";
    // The cursor calls an amount routine and the due date routine in one row, so what both keep
    // open must survive from one fetch to the next while other statements run between them.
    const std::string cursor =
        "declare c cursor{HOLD} for select veska_fin.\"pkg_titulo_receber.valor_aberto\"("
        "sequencial_titulo_receber, timestamp '2024-03-15'), "
        "veska_fin.\"pkg_financeiro.vencimento_prorrogado\"(codigo_empresa, data_vencimento) "
        "from veska_fin.titulo_receber";
    // With hold lets the cursor be declared outside a transaction block and read after its
    // transaction ends. PostgreSQL does this by running the query to its end at commit and storing
    // the rows.
    const std::string held =
        QString::fromStdString(cursor).replace(QLatin1String("{HOLD}"), " with hold").toStdString();
    const std::string plain =
        QString::fromStdString(cursor).replace(QLatin1String("{HOLD}"), "").toStdString();
    // Also serves as a marker: the loop below recognises a totals step by comparing its text with
    // this string.
    const std::string sums = moduleTotals.toStdString();
    // One statement of a script. fails is true where an error is the expected outcome, and then
    // success counts as the failure.
    struct Step {
        std::string sql;
        bool fails = false;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // Inside a transaction a failed statement leaves only a rollback possible, to the start or to
    // a savepoint, so each script with such a step goes on with one. In the last script every
    // begin/exception block is a subtransaction, and raising for keys divisible by 7 aborts it
    // just after the module was called, while the loop and its outer statement carry on.
    const Case cases[] = {
        {"statements one after another in a transaction", {{"begin"}, {sums}, {sums}, {"commit"}}},
        {"a statement that fails after many calls", {{failing, true}, {sums}}},
        {"a failure inside a transaction", {{"begin"}, {sums}, {failing, true}, {"rollback"}}},
        {"a savepoint rolled back after the calls",
         {{"begin"}, {"savepoint a"}, {sums}, {"rollback to a"}, {sums}, {"commit"}}},
        {"a savepoint whose statement failed",
         {{"begin"}, {"savepoint a"}, {failing, true}, {"rollback to a"}, {sums}, {"commit"}}},
        {"a savepoint released", {{"begin"}, {"savepoint a"}, {sums}, {"release a"}, {"commit"}}},
        {"a cursor read in parts between other statements",
         {{"begin"},
          {plain},
          {"fetch 100 from c"},
          {sums},
          {"fetch 100 from c"},
          {"close c"},
          {"commit"}}},
        {"a cursor still open at commit", {{"begin"}, {plain}, {"fetch 100 from c"}, {"commit"}}},
        {"a cursor held past its transaction",
         {{held}, {"fetch 100 from c"}, {sums}, {"fetch 100 from c"}, {"close c"}}},
        {"a PL/pgSQL block that catches an error now and then",
         {{"do $$ declare x numeric; r record; begin\n"
           "  for r in select sequencial_titulo_receber k from veska_fin.titulo_receber\n"
           "           order by 1 limit 500 loop\n"
           "    begin\n"
           "      x := veska_fin.\"pkg_titulo_receber.valor_aberto\"(r.k, timestamp "
           "'2024-03-15');\n"
           "      if r.k % 7 = 0 then raise exception 'again'; end if;\n"
           "    exception when others then null;\n"
           "    end;\n"
           "  end loop; end $$"},
          {sums}}},
    };
    // Computed once, on the fixture's own connection. The scripts write to no table, so the value
    // holds for every case.
    QSqlQuery reference =
        exec(QString(totals).replace(QLatin1String("{S}"), QLatin1String("conferencia")));
    ASSERT_TRUE(reference.next());
    const std::string expected = reference.value(0).toString().toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new connection means a new server process, so nothing the module kept during one
        // script can reach the next. libpq is used directly so that the server's notices can be
        // collected.
        std::unique_ptr<PGconn, decltype(&PQfinish)> conn(
            PQconnectdb(database_->url(QStringLiteral("postgres")).toUtf8().constData()),
            &PQfinish);
        ASSERT_EQ(PQstatus(conn.get()), CONNECTION_OK) << PQerrorMessage(conn.get());
        std::vector<std::string> warnings;
        // libpq takes a plain function pointer, so the lambda captures nothing and gets the vector
        // through its void pointer argument.
        PQsetNoticeReceiver(
            conn.get(),
            [](void* arg, const PGresult* result) {
                // The non-localized severity reads WARNING whatever language the server's messages
                // are in. The field can be absent, hence the null check. Milder notices are let
                // through.
                const char* severity = PQresultErrorField(result, PG_DIAG_SEVERITY_NONLOCALIZED);
                if (severity && std::string(severity) == "WARNING")
                    static_cast<std::vector<std::string>*>(arg)->push_back(
                        PQresultErrorMessage(result));
            },
            &warnings);
        for (const Step& step : c.steps) {
            std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(conn.get(), step.sql.c_str()),
                                                            &PQclear);
            const ExecStatusType status = PQresultStatus(r.get());
            // Commands such as begin or close answer COMMAND_OK, while select and fetch answer
            // TUPLES_OK; another status counts as a failure here.
            const bool failed = status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK;
            EXPECT_EQ(failed, step.fails)
                << step.sql.substr(0, 60) << ": " << PQresultErrorMessage(r.get());
            // Only the totals steps have a known answer. They are checked in the middle of a
            // script too, for instance between two fetches of an open cursor.
            if (step.sql == sums && !failed) {
                EXPECT_EQ(std::string(PQgetvalue(r.get(), 0, 0)), expected);
            }
        }
        // Asked again on the same connection once the script is over, when whatever the module
        // held should be gone. It comes before the check of the warnings so that any raised by
        // this statement count as well.
        std::unique_ptr<PGresult, decltype(&PQclear)> after(PQexec(conn.get(), sums.c_str()),
                                                            &PQclear);
        ASSERT_EQ(PQresultStatus(after.get()), PGRES_TUPLES_OK)
            << PQresultErrorMessage(after.get());
        EXPECT_EQ(std::string(PQgetvalue(after.get(), 0, 0)), expected);
        // GoogleTest evaluates the streamed message only when the check fails, so front() is not
        // called on an empty vector.
        EXPECT_TRUE(warnings.empty()) << warnings.front();
    }
}

} // namespace
