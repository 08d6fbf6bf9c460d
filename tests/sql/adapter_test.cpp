// The Oracle-SQL adapter, checked by running Oracle-form statements on SQLite
// and on PostgreSQL through the data layer and looking at what comes back.
#include "platform/sql/dialect.h"
#include "platform/sql/sqlitesession.h"
#include "tests/support/pgcluster.h"
#include "tests/support/tempdatabase.h"

#include <QCryptographicHash>
#include <QDate>
#include <gtest/gtest.h>
#include <sqlite3.h>

using veska::data::DatabaseError;
using veska::data::FieldType;
using veska::data::Query;
using veska::sql::Engine;
using veska::test::scalar;

namespace {

// SQLite takes plain function pointers for its callbacks, so what setEmpresa and setRole receive
// is kept at file level, where the tests can read it.
int gCompany = 0;
QString gRolePassword;

// SET_EMPRESA is a procedure in the Oracle text, but SQLite can only call it as a function inside
// a statement, so it answers NULL.
void setEmpresa(sqlite3_context* ctx, int, sqlite3_value** argv) {
    gCompany = sqlite3_value_int(argv[0]);
    sqlite3_result_null(ctx);
}
void getEmpresa(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_int(ctx, gCompany);
}
// Only the second argument, the password, is kept. The role in argv[0] is not looked at.
void setRole(sqlite3_context* ctx, int, sqlite3_value** argv) {
    gRolePassword = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])));
    sqlite3_result_null(ctx);
}

// The same tables on either engine. On SQLite the ERP's routines are stand-ins
// that record what they were given; on PostgreSQL they are the ERP's own, in a
// database of the test cluster. The login is ANA.
class AdapterTest : public veska::test::EngineTest {
protected:
    // The tables must exist before the selection keys go in, so the engine's own setup runs first.
    // Afterwards veska.clausula_in holds four rows, three under key 2 and one under key 5, and
    // several tests count on exactly that.
    void SetUpOnEngine() override {
        if (GetParam() == Engine::Postgres)
            setUpPostgres();
        else
            setUpSqlite();
        // The selection keys are written on the test's own connection: on a
        // server each connection has its own.
        Query q;
        q.setSql("insert into veska.clausula_in(chave, numero) values (2, :n)");
        // Neither insertion order nor text order gives the right listagg result: as text these
        // sort 12,3,7, as numbers 3,7,12.
        for (int n : {12, 3, 7}) {
            q.paramByName("n").setAsInteger(n);
            q.execSQL();
        }
        // A row under another key shows that conditions on chave are respected: it must stay out
        // of the listagg over key 2 and survive the delete of key 2.
        q.setSql("insert into veska.clausula_in(chave, numero) values (5, 1)");
        q.execSQL();
    }
    void setUpSqlite() {
        // The login is given in lower case here, while "select user from dual" is expected to give
        // ANA.
        db = std::make_unique<veska::test::TempDatabase>(QStringLiteral("Data_Base"),
                                                         QStringLiteral("ana"));
        // The quotes make "veska_fis.empresa" one table name with a dot in it, not a table in an
        // attached database. A schema-qualified name in Oracle form has to end up as this single
        // name to be found.
        db->exec("create table \"veska_fis.empresa\"(codigo_empresa integer primary key, "
                 "razao_social varchar2(60))");
        db->exec("insert into \"veska_fis.empresa\" values (1, 'Frigorífico São João'), "
                 "(12, 'Agropecuária Ávila'), (3, NULL)");
        db->exec("create table \"veska.clausula_in\"(chave integer, numero number, data date, "
                 "caracter varchar2(100))");
        db->exec("create table t(id integer, nome varchar2(20), valor number, data date)");
        // Dates are day numbers with the time as a fraction: 45356 is 5 March 2024, and 45357.75
        // is 6 March 2024 at 18:00, three quarters into the day. The tests on trunc and on date
        // parameters rely on these two values.
        db->exec("insert into t values (1, 'b', 10.5, 45356), (2, NULL, NULL, 45357.75), "
                 "(3, 'a', 2, NULL)");
        sqlite3* native = db->native();
        // As with the tables, the dotted name is the whole function name. SQLite also matches on
        // the number of arguments, so set_empresa answers to one argument and get_empresa to none.
        sqlite3_create_function(native, "veska.pkg_veska.set_empresa", 1, SQLITE_UTF8, nullptr,
                                setEmpresa, nullptr, nullptr);
        sqlite3_create_function(native, "veska.pkg_veska.get_empresa", 0, SQLITE_UTF8, nullptr,
                                getEmpresa, nullptr, nullptr);
        sqlite3_create_function(native, "veska.set_role", 2, SQLITE_UTF8, nullptr, setRole, nullptr,
                                nullptr);
        // The variable outlives a test. Without the reset, the 12 left by the SET_EMPRESA test
        // could reach the case that expects Get_Empresa to give 0.
        gCompany = 0;
    }
    void setUpPostgres() {
        pg = std::make_unique<veska::test::PgTestDatabase>();
        // A company without a name, which the ERP's own table does not allow.
        pg->exec("alter table veska_fis.empresa alter column razao_social drop not null");
        pg->exec("insert into veska_fis.empresa(codigo_empresa, razao_social) values "
                 "(1, 'Frigorífico São João'), (12, 'Agropecuária Ávila'), (3, NULL)");
        // The tests log in as ana, who does not own this table, hence the grant. Reading is
        // enough, as no test writes to t through the data layer.
        pg->exec("create table public.t(id integer, nome varchar(20), valor numeric, "
                 "data timestamp(0)); grant select on public.t to ana");
        pg->exec("insert into t values (1, 'b', 10.5, 45356), (2, NULL, NULL, 45357.75), "
                 "(3, 'a', 2, NULL)");
        // The role password ABC123XYZ, salted and hashed as the ERP stores it.
        const QByteArray hash =
            QCryptographicHash::hash("sal" + QByteArray("ABC123XYZ"), QCryptographicHash::Sha256)
                .toHex();
        // The salt stands in clear between the colons and is the same "sal" that is put before the
        // password when hashing, so the two must change together.
        pg->exec(QStringLiteral("insert into veska.configuracao values "
                                "('senha_funcao_veska_user', 'sha256:sal:%1')")
                     .arg(QString::fromLatin1(hash)));
        // The name Data_Base matches the one the SQLite setup uses, so the test bodies can stay
        // the same for both engines.
        component = std::make_unique<veska::data::Database>();
        component->setDatabaseName(QStringLiteral("Data_Base"));
        component->setParams({QStringLiteral("SERVER NAME=") + pg->url(QStringLiteral("ana")),
                              QStringLiteral("USER NAME=ANA")});
    }
    bool onPostgres() const { return GetParam() == Engine::Postgres; }

    // Only one engine's members are set in a test: db on SQLite, pg and component on PostgreSQL;
    // the others stay null. Members are destroyed in reverse order, so component goes before the
    // database it connects to. Keep it declared after pg.
    std::unique_ptr<veska::test::TempDatabase> db;
    std::unique_ptr<veska::test::PgTestDatabase> pg;
    std::unique_ptr<veska::data::Database> component;
};

// The type of expected decides the comparison: a double is compared as a number within 1e-9,
// anything else as text. Writing 2.0 instead of 2 therefore changes how a case is checked.
struct ScalarCase {
    const char* name;
    const char* oracleSql;
    QVariant expected;
};

// A null QVariant turns into an empty string, which would hide the difference between NULL and
// empty text, so NULL gets a visible name.
QString text(const QVariant& v) {
    return v.isNull() ? QStringLiteral("NULL") : v.toString();
}

// Each statement yields a single value. Some results depend on the setup: trunc(data) reads the
// row at 18:00 on 6 March, and the minus case takes 3 out of 12, 3, 7 and 1, leaving three rows.
// The date difference is 6 because 2024 has a 29 February. The space in "( 01)" is the place the
// model '09' reserves for a sign.
TEST_P(AdapterTest, OracleExpressionsGiveOracleResults) {
    const ScalarCase cases[] = {
        {"nvl replaces NULL", "select nvl(null, 5) v from dual", 5},
        {"empty literal is NULL", "select nvl('', 'vazio') v from dual", "vazio"},
        {"NULL inside || is ignored", "select 'a' || null || 'b' v from dual", "ab"},
        {"|| over functions and format model",
         "select '('||to_char(codigo_empresa,'09')||') '||razao_social v from veska_fis.empresa "
         "where codigo_empresa = 1",
         "( 01) Frigorífico São João"},
        {"|| with a NULL column keeps the rest",
         "select '('||to_char(codigo_empresa,'09')||') '||razao_social v from veska_fis.empresa "
         "where codigo_empresa = 3",
         "( 03) "},
        {"table name qualifies its columns",
         "select empresa.razao_social from veska_fis.empresa where empresa.codigo_empresa = 12",
         "Agropecuária Ávila"},
        {"package function without parentheses",
         "select nvl(VESKA.PKG_VESKA.Get_Empresa, 0) EMPRESA from dual", 0},
        {"user is the login in upper case", "select user from dual", "ANA"},
        {"listagg in numeric order",
         "select listagg(numero, ',') within group (order by numero) from veska.clausula_in "
         "where chave = 2",
         "3,7,12"},
        {"upper knows accents", "select upper('ação é') from dual", "AÇÃO É"},
        {"like tells cases apart", "select count(*) from dual where 'Abc' like 'a%'", 0},
        {"substr from 0 counts from 1", "select substr('abcdef', 0, 2) from dual", "ab"},
        {"round is decimal, half away from zero", "select round(2.675, 2) from dual", 2.68},
        {"round of a negative half", "select round(-0.125, 2) from dual", -0.13},
        {"nine-digit model right-aligns", "select to_char(123, '999999999') from dual",
         "       123"},
        {"weekday of a Sunday is 1",
         "select to_char(to_date('03/03/2024', 'DD/MM/YYYY'), 'D') from dual", "1"},
        {"weekday abbreviation in Portuguese",
         "select to_char(to_date('05/03/2024', 'DD/MM/YYYY'), 'DY') from dual", "TER"},
        {"date minus date is days",
         "select to_date('05/03/2024','DD/MM/YYYY') - to_date('28/02/2024','DD/MM/YYYY') from dual",
         6},
        {"date plus days",
         "select to_char(to_date('28/02/2024','DD/MM/YYYY') + 2, 'DD/MM/YYYY') from dual",
         "01/03/2024"},
        {"trunc drops the time",
         "select to_char(trunc(data), 'DD/MM/YYYY HH24:MI') from t where id = 2",
         "06/03/2024 00:00"},
        {"substr counts back from the end", "select substr('abcdef', -3, 2) from dual", "de"},
        {"decode finds NULL equal to NULL",
         "select decode(null, 1, 'um', null, 'nulo', 'outro') from dual", "nulo"},
        {"decode without a default gives NULL", "select nvl(decode(3, 1, 'um'), '-') from dual",
         "-"},
        {"minus is except",
         "select count(*) from (select numero from veska.clausula_in minus select 3 from dual)", 3},
        {"integers divide exactly", "select 7 / 2 from dual", 3.5},
        {"division keeps its order", "select 12 / 4 / 3 * 2 from dual", 2.0},
        {"decode with default", "select decode(2, 1, 'um', 2, 'dois', 'outro') from dual", "dois"},
        {"greatest with NULL is NULL", "select nvl(greatest(1, null), -1) from dual", -1},
        {"literals and comments stay as written",
         "select /*PRG #8142 */ '--nvl(;' || ':x' from dual -- nvl(", "--nvl(;:x"},
    };
    for (const ScalarCase& c : cases) {
        SCOPED_TRACE(c.name);
        QVariant got;
        // Catching inside the loop lets the remaining cases run after one fails.
        try {
            got = scalar(QString::fromUtf8(c.oracleSql));
        } catch (const veska::Error& e) {
            ADD_FAILURE() << e.message().toStdString();
            // Without a value there is nothing to compare, and going on would add a second,
            // misleading failure.
            continue;
        }
        // Comparing as numbers makes it irrelevant whether the engine answers 2 or 2.0. The
        // tolerance is still far too small for 2.67 to pass as 2.68.
        if (c.expected.typeId() == QMetaType::Double)
            EXPECT_NEAR(got.toDouble(), c.expected.toDouble(), 1e-9);
        else
            EXPECT_EQ(text(got), c.expected.toString());
    }
}

// Oracle puts NULLs last when ascending and first when descending. PostgreSQL does the same by
// default, but SQLite treats NULL as the smallest value and would do the opposite, so the order
// has to be asked for there.
TEST_P(AdapterTest, OrderByPutsNullsWhereOracleDoes) {
    // The first column of every row, in order, NULL by name.
    const auto names = [](const char* sql) {
        Query q;
        q.setSql(sql);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << (q.field(0).isNull() ? "NULL" : q.field(0).asString());
        return out;
    };
    EXPECT_EQ(names("select nome from t order by nome"), (QStringList{"a", "b", "NULL"}));
    // The row without a valor is also the one without a nome, so "NULL" in front means that it
    // came first; 10.5 (b) and 2 (a) follow.
    EXPECT_EQ(names("select nome, valor from t order by valor desc, nome"),
              (QStringList{"NULL", "b", "a"}));
}

TEST_P(AdapterTest, PlSqlBlockCallsTheRoutineWithItsParameter) {
    Query q;
    q.setSql("BEGIN VESKA.PKG_VESKA.SET_EMPRESA(:empresa); END;");
    // The value is bound as a floating-point number although the company is an integer, and it
    // must still arrive as 12.
    q.paramByName("empresa").setAsFloat(12);
    q.execSQL();
    if (!onPostgres()) {
        EXPECT_EQ(gCompany, 12);
    }
    // Reading the company back through the getter works on either engine, whereas gCompany only
    // exists for the SQLite callbacks.
    EXPECT_EQ(scalar("select VESKA.PKG_VESKA.Get_Empresa EMPRESA from dual").toInt(), 12);
}

// SET ROLE is not passed on as it stands: on SQLite it has to become a call of veska.set_role with
// the role and the password as arguments. On PostgreSQL the first execSQL passes by not throwing,
// since the setup stored the hash of this very password.
TEST_P(AdapterTest, SetRoleReachesTheRoleRoutine) {
    Query q;
    q.setSql("SET ROLE VESKA_USER IDENTIFIED BY ABC123XYZ");
    q.execSQL();
    if (!onPostgres()) {
        EXPECT_EQ(gRolePassword, "ABC123XYZ");
        return;
    }
    // The ERP's routine checks the password, and names neither it nor its hash.
    q.setSql("SET ROLE VESKA_USER IDENTIFIED BY ERRADA");
    // EXPECT_THROW would not give access to the message, and the message is what matters here: it
    // must carry the Oracle code but not repeat the password.
    try {
        q.execSQL();
        ADD_FAILURE() << "a wrong password was accepted";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("ORA-01979")) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains("ERRADA"));
    }
}

// The upper-case table name, the missing FROM and the parameter set as "chave" but written :Chave
// must all be accepted. In the last query one value, 2, fills three places, giving id >= 2 and 2 <
// 3 and id < 3, which only the row with id 2 meets.
TEST_P(AdapterTest, DeleteWithoutFromAndParameterOfTwoSpellings) {
    Query del;
    del.setSql(QStringList{"DELETE VESKA.CLAUSULA_IN WHERE CHAVE = :Chave"});
    del.paramByName("chave").setAsInteger(2);
    del.execSQL();
    EXPECT_EQ(del.rowsAffected(), 3);
    EXPECT_EQ(scalar("select count(*) from veska.clausula_in").toInt(), 1);

    // One value for a name however it is spelled and however often it occurs.
    EXPECT_EQ(
        scalar("select count(*) from t where id >= :Limite and :LIMITE < 3 and id < :limite + 1",
               {{"limite", 2}})
            .toInt(),
        1);
}

TEST_P(AdapterTest, DatesTravelAsDatesBothWays) {
    Query q;
    q.setSql("select data, data + 1 amanha, :d param_data from t where data between :d and :d + 2 "
             "order by id");
    // A computed column or a bare parameter has no declared column type on SQLite, so the query is
    // told to read these two as dates. The plain column data needs no such help.
    q.setFieldType("AMANHA", FieldType::Date);
    q.setFieldType("PARAM_DATA", FieldType::Date);
    q.paramByName("d").setAsDate(QDate(2024, 3, 5));
    q.open();
    // The range runs from 5 to 7 March, which takes in the rows with id 1 and 2; the NULL date of
    // id 3 never matches. The checks below read both rows, so a wrong count ends the test here.
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.fieldByName("data").dataType(), FieldType::DateTime);
    EXPECT_EQ(q.fieldByName("data").asDate(), QDate(2024, 3, 5));
    EXPECT_EQ(q.fieldByName("amanha").asDate(), QDate(2024, 3, 6));
    EXPECT_EQ(q.fieldByName("param_data").asDate(), QDate(2024, 3, 5));
    q.next();
    EXPECT_EQ(q.fieldByName("data").asDateTime(), QDateTime(QDate(2024, 3, 6), QTime(18, 0)));
}

TEST_P(AdapterTest, SysdateIsTheServerClockToTheSecond) {
    // SYSDATE has no fractions of a second, so it may lie up to a second before a clock reading
    // taken just earlier.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    Query q;
    q.setSql("SELECT SYSDATE \"Data\" FROM DUAL");
    q.setFieldType("Data", FieldType::DateTime);
    q.open();
    const QDateTime got = q.fieldByName("Data").asDateTime();
    EXPECT_GE(got, before);
    EXPECT_LE(got, QDateTime::currentDateTime().addSecs(1));
    EXPECT_EQ(q.field(0).fieldName(), "Data");

    if (onPostgres())
        return; // the server's own clock; no offset to set
    // Half a day ahead is 43200 seconds. The difference is taken from the shifted time to the
    // present, which makes it negative.
    veska::sql::setServerClockOffsetDays(0.5);
    // Reopening runs the statement again; the row already fetched would still hold the old time.
    q.close();
    q.open();
    EXPECT_NEAR(q.fieldByName("Data").asDateTime().secsTo(QDateTime::currentDateTime()), -43200, 2);
    // The offset is not tied to this query, so it is put back for the tests that follow.
    veska::sql::setServerClockOffsetDays(0);
}

// Each pair holds a statement and the words its error must contain, in any case. Only
// UnsupportedSql is caught, so the refusal has to come from the adapter and not as some other
// error.
TEST_P(AdapterTest, ConstructsOutsideTheSubsetFailNamingThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"select * from t a, t b where a.id = b.id(+)", "(+)"},
        {"select id from t connect by prior id = id", "CONNECT BY"},
        {"select id from t where rownum < 2", "ROWNUM"},
        {"declare x number; begin null; end;", "DECLARE"},
        {"begin if 1 = 1 then null; end if; end;", "IF"},
        {"select 1 from dual; select 2 from dual", "several statements"},
        {"select s.nextval from dual", "NEXTVAL"},
    };
    for (const auto& [sql, construct] : cases) {
        SCOPED_TRACE(sql);
        try {
            scalar(QString::fromUtf8(sql));
            ADD_FAILURE() << "accepted";
        } catch (const veska::sql::UnsupportedSql& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(construct), Qt::CaseInsensitive))
                << e.message().toStdString();
        }
    }
}

// SQLite may take an unknown name in double quotes for a string literal. The query would then sort
// by a constant and seem to work, so the adapter has to turn this into an error.
TEST_P(AdapterTest, AnUnknownQuotedNameIsAnError) {
    EXPECT_THROW(scalar("select nome from t order by \"NAO_EXISTE\""), DatabaseError);
}

TEST_P(AdapterTest, EngineErrorsKeepTheEngineWording) {
    try {
        scalar("select x from veska_fin.nao_existe");
        ADD_FAILURE() << "accepted";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(onPostgres()
                                             ? "relation \"veska_fin.nao_existe\" does not exist"
                                             : "no such table: veska_fin.nao_existe"))
            << e.message().toStdString();
    }
    try {
        // The expected text shows how each engine knows a package routine: PostgreSQL has a
        // function "pkg_x.nada" in the schema veska_fin, SQLite one function with the full dotted
        // name.
        scalar("select veska_fin.pkg_x.nada(1) from dual");
        ADD_FAILURE() << "accepted";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(onPostgres() ? "veska_fin.\"pkg_x.nada\""
                                                      : "veska_fin.pkg_x.nada"))
            << e.message().toStdString();
    }
}

// Runs every TEST_P above once for each engine that allEngines() returns.
INSTANTIATE_TEST_SUITE_P(Engines, AdapterTest, ::testing::ValuesIn(veska::test::allEngines()),
                         veska::test::engineName);

// These checks compare translated text only and need no database. A package routine keeps its
// schema, while package and routine become one quoted name, and a call written without parentheses
// gains them.
TEST(TranslatorText, PostgresKeepsSchemasAndNamesPackageRoutinesInTheirSchema) {
    const auto t = veska::sql::translate(
        "select veska_fin.pkg_titulo_receber.valor_aberto(t.sequencial_titulo_receber, :d), "
        "VESKA.PKG_VESKA.Get_Empresa e from veska_fin.titulo_receber t",
        Engine::Postgres);
    ASSERT_EQ(t.statements.size(), 1u);
    EXPECT_EQ(t.statements[0].sql,
              "select veska_fin.\"pkg_titulo_receber.valor_aberto\"(t.sequencial_titulo_receber, "
              "?), veska.\"pkg_veska.get_empresa\"() e from veska_fin.titulo_receber t");
    // Each call in the block becomes a SELECT of its own, in the order written.
    const auto block = veska::sql::translate(
        "BEGIN VESKA.PKG_VESKA.SET_EMPRESA(:e); VESKA.SET_NLS_PARAMETERS; END;", Engine::Postgres);
    ASSERT_EQ(block.statements.size(), 2u);
    EXPECT_EQ(block.statements[0].sql, "SELECT veska.\"pkg_veska.set_empresa\"(?)");
    EXPECT_EQ(block.statements[1].sql, "SELECT veska.set_nls_parameters()");
}

// A colon inside a literal or a comment does not start a parameter, so :b and :d are missing from
// the list. The list has one entry for each place, in the spelling used there, which is why "a"
// and "A" both appear.
TEST(TranslatorText, ParametersBecomePositionalInOrder) {
    const auto t =
        veska::sql::translate("select :a, ':b', :A from veska_fin.parametros where x = :c -- :d",
                              veska::sql::Engine::Sqlite);
    ASSERT_EQ(t.statements.size(), 1u);
    EXPECT_EQ(t.statements[0].parameters, (QStringList{"a", "A", "c"}));
    EXPECT_EQ(
        veska::sql::translate("select :x from dual", veska::sql::Engine::Oracle).statements[0].sql,
        "select :x from dual");
}

} // namespace
