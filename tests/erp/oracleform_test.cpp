// The ERP routines called as the library calls them: Oracle-form statements
// through the data layer and the dialect adapter, on SQLite (the C++
// functions) and on PostgreSQL (the PL/pgSQL ones), from one test body.
#include "platform/data/query.h"
#include "platform/sql/dateserial.h"
#include "platform/sql/sqlitesession.h"
#include "tests/support/erpdatabase.h"

#include <gtest/gtest.h>

using veska::data::Query;

namespace {

// Runs each case once per engine, writing its rows through a test database and then sending
// Oracle-form statements through Query, so the dialect adapter and the routines are exercised
// together. The first case checks results and errors, the second the due dates before and after
// the holidays change, the third the rows each connection keeps to itself. Data goes in through
// erp.exec before the components are opened, and a Query without a database name follows the
// component called Data_Base.
class ErpRoutinesInOracleForm : public veska::test::EngineTest {};

TEST_P(ErpRoutinesInOracleForm, GiveTheDocumentedResults) {
    // Decides which expected value applies to a case that reads sysdate, since the fixed clock
    // below governs SQLite only.
    const bool postgres = GetParam() == veska::sql::Engine::Postgres;
    veska::test::ErpDatabase erp;
    auto serial = [](const QDate& d) { return QString::number(veska::sql::toSerial(d)); };
    erp.exec(
        "insert into \"veska_fis.empresa\"(codigo_empresa, razao_social) values (1, 'Alfa'), (2, "
        "'Beta');"
        "insert into \"veska.usuario_empresa\" values ('VESKA', 1);"
        "insert into \"veska_fin.indice\"(codigo_indice, sigla, descricao, moeda_local) values "
        "(1, 'R$', 'Real', 1), (2, 'US$', 'Dólar', 0);"
        "insert into \"veska_fin.cotacao_indice\" values (2, " +
        serial(QDate(2024, 3, 1)) + ", 5.1), (2, " + serial(QDate(2024, 3, 5)) +
        ", 5.2);"
        "insert into \"veska_fin.feriado\" values (1, " +
        serial(QDate(2024, 3, 11)) + ", NULL, 'Feriado nacional')");
    auto db = erp.component("Data_Base");
    // 04/03 lies between the two quotations, 01/03 at 5.1 and 05/03 at 5.2, so a rate asked at
    // sysdate must be the earlier one. A clock on or after 05/03 would give 5.2 and the first case
    // would no longer tell the two apart.
    veska::sql::setFixedServerClock(QDateTime(QDate(2024, 3, 4), QTime(10, 0)));

    struct Case {
        const char* name;
        const char* sql;
        std::vector<std::pair<QString, QVariant>> params;
        QVariant expected;
        // On PostgreSQL sysdate is the server's own clock, which a test cannot
        // fix: today, after every quotation of the fixture.
        QVariant expectedOnServer = {};
    };
    // The due date case starts on Saturday 09/03, passes the Sunday and the holiday written for
    // Monday 11/03, and ends on Tuesday 12/03. A case that leaves expectedOnServer out expects the
    // same value on both engines.
    const Case cases[] = {
        {"rate on the last quotation before the server date",
         "select veska_fin.valor_indice(2, sysdate) from dual",
         {},
         5.1,
         5.2},
        {"rate after the change",
         "select veska_fin.valor_indice(2, :d) from dual",
         {{"d", QDate(2024, 3, 6)}},
         5.2},
        {"local currency", "select veska_fin.valor_indice(1, sysdate) from dual", {}, 1},
        {"a Saturday moves to Monday",
         "select to_char(veska_fin.pkg_financeiro.vencimento_prorrogado(1, :d), 'DD/MM/YYYY') from "
         "dual",
         {{"d", QDate(2024, 3, 9)}},
         "12/03/2024"},
        {"permitted company", "select veska.permissao_empresa(1) from dual", {}, 1},
        {"company not permitted", "select veska.permissao_empresa(2) from dual", {}, 0},
        {"known error text",
         "select veska.pkg_erro.mensagem_erro(:1) mensagem from dual",
         {{"1", "ORA-01722: invalid number"}},
         "Número inválido. Verifique os valores informados."},
        // Both engines hold the same rules, the server's wording among them.
        {"the server's own wording of an error",
         "select veska.pkg_erro.mensagem_erro(:1) mensagem from dual",
         {{"1", "ERROR:  duplicate key value violates unique constraint \"pk\""}},
         "Registro já cadastrado. Verifique os dados informados."},
        {"unknown error text comes back unchanged",
         "select veska.pkg_erro.mensagem_erro(:1) mensagem from dual",
         {{"1", "Algo inesperado"}},
         "Algo inesperado"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Query q;
        q.setSql(QString::fromUtf8(c.sql));
        for (const auto& [name, value] : c.params)
            q.paramByName(name).setValue(value);
        q.open();
        // A default-constructed QVariant is invalid, which is how a case says that it has no
        // separate value for PostgreSQL.
        const QVariant expected =
            postgres && c.expectedOnServer.isValid() ? c.expectedOnServer : c.expected;
        // Rates are compared as doubles with a few units of rounding allowed. The rest is compared
        // as text, so an expected 1 matches whichever numeric type the engine returned.
        if (expected.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(q.field(0).asFloat(), expected.toDouble());
        else
            EXPECT_EQ(q.field(0).asString(), expected.toString());
    }

    // The company is set by one Query and read back by another, so it has to live in the session
    // and not in the statement. The read also calls a function without parentheses, as Oracle
    // allows.
    Query block;
    block.setSql("BEGIN VESKA.PKG_VESKA.SET_EMPRESA(:empresa); END;");
    block.paramByName("empresa").setAsFloat(2);
    block.execSQL();
    Query current;
    current.setSql("select VESKA.PKG_VESKA.Get_Empresa EMPRESA from dual");
    current.open();
    EXPECT_EQ(current.fieldByName("EMPRESA").asInteger(), 2);

    // The rate function needs a date too. The call must raise veska::Error with the routine's name
    // in its message, and reaching the line after open() is itself a failure.
    Query wrong;
    wrong.setSql("select veska_fin.valor_indice(2) from dual");
    try {
        wrong.open();
        ADD_FAILURE() << "accepted";
    } catch (const veska::Error& e) {
        EXPECT_TRUE(e.message().contains("valor_indice")) << e.message().toStdString();
    }
    // The time was set through a free function and not on erp, so it does not end with this test's
    // objects. The null date-time lifts it for the cases that run afterwards.
    veska::sql::setFixedServerClock(QDateTime());
}

// The effective due date follows the holidays as they are written and
// removed (the engines keep calendars of their own: SQLite per connection,
// PostgreSQL in a table that the holidays' triggers maintain). March 2024:
// Saturday 09, Monday 11, Tuesday 12.
TEST_P(ErpRoutinesInOracleForm, DueDatesFollowTheHolidays) {
    veska::test::ErpDatabase erp;
    const auto serial = [](const QDate& d) { return QString::number(veska::sql::toSerial(d)); };
    erp.exec("insert into \"veska_fis.empresa\"(codigo_empresa, razao_social) values (1, 'Alfa'), "
             "(2, 'Beta');"
             "insert into \"veska_fin.feriado\" values (1, " +
             serial(QDate(2024, 3, 11)) + ", NULL, 'Nacional'), (2, " + serial(QDate(2024, 3, 12)) +
             ", 2, 'Da cidade de Beta')");
    auto db = erp.component("Data_Base");
    // The company is a QVariant so that a case can pass NULL, which must still follow the national
    // holidays.
    struct Case {
        QVariant empresa;
        QDateTime nominal;
        QDateTime expected;
    };
    const auto check = [](const char* when, const std::vector<Case>& cases) {
        SCOPED_TRACE(when);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.empresa.toString().toStdString() + " " +
                         c.nominal.toString("dd/MM/yyyy hh:mm").toStdString());
            Query q;
            // Selecting from a real table limited to one row, instead of from dual, calls the
            // routine once for each case with a table in the statement.
            q.setSql("select veska_fin.pkg_financeiro.vencimento_prorrogado(:e, :d) data "
                     "from veska_fis.empresa where codigo_empresa = 1");
            // SQLite has no date type and the ERP keeps dates as serial numbers, so the query must
            // say that this column is a date-time before asDateTime can be compared.
            q.setFieldType("DATA", veska::data::FieldType::DateTime);
            q.paramByName("e").setValue(c.empresa);
            q.paramByName("d").setValue(c.nominal);
            q.open();
            EXPECT_EQ(q.field(0).asDateTime(), c.expected);
        }
    };
    const auto at = [](int day, int month = 3, int year = 2024, QTime time = QTime(0, 0)) {
        return QDateTime(QDate(year, month, day), time);
    };
    // From Saturday 09/03 company 1 skips Sunday and the national Monday and gets the 12th, while
    // company 2 also skips its own Tuesday and gets the 13th. No company and the unknown company
    // 99 see the national holiday alone. A business day keeps its 14:30, and in 2030 a Saturday
    // simply moves to Monday.
    check("national holiday on Monday, company 2's on Tuesday",
          {{1, at(9), at(12)},
           {2, at(9), at(13)},
           {2, at(12), at(13)},
           {1, at(12), at(12)},
           {QVariant(), at(11), at(12)},
           {99, at(11), at(12)},
           {1, at(8, 3, 2024, QTime(14, 30)), at(8, 3, 2024, QTime(14, 30))},
           {1, at(5, 1, 2030), at(7, 1, 2030)}});
    // The change comes after due dates have been asked for, so a calendar kept from the first
    // check would show: company 1's Saturday would still give the 12th instead of the 11th.
    erp.exec("delete from \"veska_fin.feriado\" where sequencial_feriado = 1;"
             "insert into \"veska_fin.feriado\" values (3, " +
             serial(QDate(2024, 3, 8)) + ", 1, 'Da cidade de Alfa')");
    check("the national holiday removed, company 1's on Friday",
          {{1, at(8), at(11)}, {1, at(9), at(11)}, {2, at(9), at(11)}, {2, at(12), at(13)}});
}

// The selection keys and the host's session rows belong to the connection
// that wrote them, on both engines: two users at once never see, clear or
// take each other's rows, and a new connection starts with none.
TEST_P(ErpRoutinesInOracleForm, SelectionAndSessionRowsBelongToTheirConnection) {
    veska::test::ErpDatabase erp;
    erp.exec("insert into \"veska_fis.empresa\"(codigo_empresa, razao_social) values (1, 'A')");
    auto ana = erp.component("Data_Base_Ana");
    auto bruno = erp.component("Data_Base_Bruno");
    // Both helpers choose the connection by database name, so the same statement can be sent as
    // either user.
    const auto run = [](const char* database, const QString& sql) {
        Query q;
        q.setDatabaseName(database);
        q.setSql(sql);
        q.execSQL();
    };
    const auto count = [](const char* database, const char* table) {
        Query q;
        q.setDatabaseName(database);
        q.setSql(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)));
        q.open();
        return q.field(0).asInteger();
    };
    // Both connections write identical rows, so a table shared between them would count two rows
    // where each must see one.
    for (const char* who : {"Data_Base_Ana", "Data_Base_Bruno"}) {
        run(who, "insert into veska.clausula_in(chave, numero) values (2, 1)");
        run(who, "insert into veska.veska_session(name, c_value, n_value) values "
                 "('*BDE*LANGUAGE', '3', 1)");
    }
    run("Data_Base_Ana", "insert into veska.clausula_in(chave, numero) values (2, 5)");
    EXPECT_EQ(count("Data_Base_Ana", "veska.clausula_in"), 2);
    EXPECT_EQ(count("Data_Base_Bruno", "veska.clausula_in"), 1);
    // DBSync's delete takes only its own connection's rows.
    run("Data_Base_Bruno", "delete veska.veska_session where name like '*BDE*%'");
    EXPECT_EQ(count("Data_Base_Bruno", "veska.veska_session"), 0);
    EXPECT_EQ(count("Data_Base_Ana", "veska.veska_session"), 1);
    // Opened after the others have written, so a count of zero shows that a new connection does
    // not inherit rows already there.
    auto carla = erp.component("Data_Base_Carla");
    EXPECT_EQ(count("Data_Base_Carla", "veska.clausula_in"), 0);
    EXPECT_EQ(count("Data_Base_Carla", "veska.veska_session"), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, ErpRoutinesInOracleForm,
                         ::testing::ValuesIn(veska::test::allEngines()), veska::test::engineName);

} // namespace
