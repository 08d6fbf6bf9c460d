// The report statements on the demo database: they run, and the report they
// give for the reference date is plausible (rows in every class, receipts and
// payments, forecasts when switched on).
#include "cashflow/request.h"
#include "cashflow/statements.h"
#include "erp/demo/demo.h"
#include "erp/routines/routines.h"
#include "platform/data/query.h"
#include "tests/support/erpdatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using veska::data::Query;

namespace {

// The report statements run here against one generated SQLite file that the whole suite shares,
// while each test gets its own Database object named "Data_Base" pointing at it. A test sets a
// statement's text, lets bindReport declare column types and parameters, opens the query and walks
// its rows. The tests only read, so their order does not matter.
class DemoStatements : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Comes before anything opens a connection: the statements call ERP functions such as
        // veska_fin.pkg_titulo_receber.valor_aberto, which SQLite does not have by itself.
        veska::test::installErpRoutinesOnEveryConnection();
        dir = new QTemporaryDir;
        erp::demo::Options options;
        // The data is generated around the same day the reports take as base date; moving one
        // without the other would leave the period without its documents.
        options.referenceDate = kToday;
        erp::demo::generate(dir->filePath("demo.db"), options);
    }
    static void TearDownTestSuite() { delete dir; }
    void SetUp() override {
        db = std::make_unique<veska::data::Database>();
        db->setDatabaseName("Data_Base");
        db->setParams({"SERVER NAME=" + dir->filePath("demo.db"), "USER NAME=VESKA"});
    }
    // Call it after setSql and before open.
    void bindReport(Query& q, bool forecasts) {
        for (const auto& [name, type] : veska::cashflow::relatorioFieldTypes())
            q.setFieldType(name, type);
        veska::cashflow::CashFlowRequest r{.from = kToday,
                                           .to = kToday.addDays(30),
                                           .baseDate = kToday,
                                           .supplyForecast = forecasts,
                                           .cattleForecast = forecasts};
        // 100000 is the opening balance from which the tests below work out their own balances;
        // change it here and there together.
        veska::cashflow::bindStatementParameters(
            q, veska::cashflow::statementParameters(r, 100000, 0));
    }
    // Fixed, so the results do not depend on the clock. The period of 30 days ahead ends on
    // 14/01/2027 and so crosses a year end.
    static inline const QDate kToday{2026, 12, 15};
    static inline QTemporaryDir* dir = nullptr;
    std::unique_ptr<veska::data::Database> db;
};

TEST_F(DemoStatements, SyntheticReportHasDaysReceiptsPaymentsAndARunningBalance) {
    Query q;
    q.setSql(veska::cashflow::relatorioSql());
    bindReport(q, true);
    q.open();
    // Guards the loop below, whose checks would all pass on an empty result.
    ASSERT_GT(q.recordCount(), 10);
    double receipts = 0, payments = 0, balance = 100000;
    for (q.first(); !q.eof(); q.next()) {
        receipts += q.fieldByName("VALOR_RECEITA").asFloat();
        payments += q.fieldByName("VALOR_DESPESA").asFloat();
        // Rebuilds the running balance row by row, so the rows must come in the order the
        // statement accumulates them: from 100000, a row with 500 in and 200 out must show 100300.
        // Half a cent absorbs the rounding of double sums.
        balance +=
            q.fieldByName("VALOR_RECEITA").asFloat() - q.fieldByName("VALOR_DESPESA").asFloat();
        EXPECT_NEAR(q.fieldByName("SALDO_FINAL").asFloat(), balance, 0.005);
        EXPECT_EQ(q.fieldByName("TIPO_DATA").asString(), "PR");
        const QDate day = QDate::fromString(q.fieldByName("DATA").asString(), "dd/MM/yyyy");
        // Qt numbers Sunday as 7. For Tuesday 15/12/2026 the Sunday on or before it is 13/12.
        EXPECT_EQ(q.fieldByName("DOMINGO").asDate().dayOfWeek(), 7);
        EXPECT_LE(q.fieldByName("DOMINGO").asDate(), day);
    }
    EXPECT_GT(receipts, 0);
    EXPECT_GT(payments, 0);
    // The loop left the query past its end; the report-wide columns are read from the first row.
    q.first();
    EXPECT_GT(q.fieldByName("VALOR_TOTAL_ATRASADOS").asFloat(), 0);
    // Spaced differently from the "<Todas>" of the company list checked in the last test; the two
    // texts come from different statements.
    EXPECT_EQ(q.fieldByName("P_EMPRESA").asString(), "< Todas >");
    EXPECT_EQ(q.fieldByName("P_USERNAME").asString(), "VESKA");
    EXPECT_EQ(q.fieldByName("P_DATA_BASE").asDate(), kToday);
}

TEST_F(DemoStatements, ForecastsAddPayments) {
    // Both runs differ in the forecast switches alone, so a higher total can only come from
    // forecast payments.
    auto totalPayments = [&](bool forecasts) {
        Query q;
        q.setSql(veska::cashflow::relatorioSql());
        bindReport(q, forecasts);
        q.open();
        double sum = 0;
        for (q.first(); !q.eof(); q.next())
            sum += q.fieldByName("VALOR_DESPESA").asFloat();
        return sum;
    };
    EXPECT_GT(totalPayments(true), totalPayments(false));
}

TEST_F(DemoStatements, AnalyticReportHasBothSectionsAndTotals) {
    Query q;
    q.setSql(veska::cashflow::relatorioAnaliticoSql());
    for (const auto& [name, type] : veska::cashflow::relatorioAnaliticoFieldTypes())
        q.setFieldType(name, type);
    bindReport(q, true);
    q.open();
    ASSERT_GT(q.recordCount(), 10);
    QSet<QString> kinds;
    QSet<QString> documents;
    // ORDEM 1 marks a receipt; a row with another value counts as a payment.
    double receipts = 0, payments = 0;
    for (q.first(); !q.eof(); q.next()) {
        kinds << q.fieldByName("TIPO").asString();
        // Eight characters are exactly the length of "OC(Supr)" and "OC(Gado)", the prefixes
        // looked for below.
        documents << q.fieldByName("NUMERO_DOCUMENTO").asString().left(8);
        (q.fieldByName("ORDEM").asInteger() == 1 ? receipts : payments) +=
            q.fieldByName("VALOR").asFloat();
    }
    EXPECT_TRUE(kinds.contains("R"));
    EXPECT_TRUE(kinds.contains("RC"));
    EXPECT_TRUE(kinds.contains("D"));
    EXPECT_TRUE(documents.contains("OC(Supr)"));
    EXPECT_TRUE(documents.contains("OC(Gado)"));
    q.first();
    EXPECT_NEAR(q.fieldByName("VALOR_TOTAL_RECEITA").asFloat(), receipts, 0.01);
    EXPECT_NEAR(q.fieldByName("VALOR_TOTAL_DESPESA").asFloat(), payments, 0.01);
    EXPECT_NEAR(q.fieldByName("SALDO_ATUAL").asFloat(), 100000 + receipts - payments, 0.01);
    EXPECT_EQ(q.fieldByName("DESCRICAO_RELATORIO").asString(), "Fluxo de Caixa Analítico");
}

// Each statement works out a document's amount at most once, and only for the
// documents it may show (counted by the ERP's SQLite functions).
TEST_F(DemoStatements, EachDocumentsAmountIsWorkedOutAtMostOnce) {
    // Binds :f only where the statement has it; findParam gives null for the others.
    const auto count = [&](const QString& sql) {
        Query q;
        q.setSql(sql);
        q.paramByName("i").setAsDate(kToday);
        if (veska::data::Param* f = q.findParam("f"))
            f->setAsDate(kToday.addDays(30));
        q.open();
        return q.field(0).asInteger();
    };
    // The looser limit is for the synthetic report, which also totals overdue receivables; the
    // analytic one is held to those due from the day on.
    const int receivablesIssued =
        count("select count(*) from veska_fin.titulo_receber where data_emissao <= :i");
    const int receivablesFromPeriod = count("select count(*) from veska_fin.titulo_receber "
                                            "where data_emissao <= :i and data_vencimento >= :i");
    const int payablesInPeriod = count("select count(*) from veska_fin.titulo_pagar where "
                                       "data_emissao <= :i and data_vencimento between :i and :f");
    const int cheques = count("select count(*) from veska_fin.cheque_pre where data <= :i");
    db->open();
    sqlite3* native = db->handle()->sqliteHandle();
    for (const bool analytic : {false, true}) {
        SCOPED_TRACE(analytic ? "analytic" : "synthetic");
        erp::countSqliteRoutineCalls(native, true);
        Query q;
        q.setSql(analytic ? veska::cashflow::relatorioAnaliticoSql()
                          : veska::cashflow::relatorioSql());
        bindReport(q, true);
        q.open();
        const auto calls = erp::sqliteRoutineCalls(native);
        // A routine that was not called has no entry and counts as 0.
        const auto callsOf = [&](const char* routine) {
            const auto found = calls.find(QString::fromLatin1(routine));
            return found == calls.end() ? 0 : found->second;
        };
        const long long receivables = callsOf("veska_fin.pkg_titulo_receber.valor_aberto");
        EXPECT_GT(receivables, 0);
        EXPECT_LE(receivables, analytic ? receivablesFromPeriod : receivablesIssued);
        const long long payables = callsOf("veska_fin.pkg_titulo_pagar.valor_atualizado");
        // Without a lower limit, a statement that stopped calling the routine would pass.
        EXPECT_GT(payables, 0);
        EXPECT_LE(payables, payablesInPeriod);
        EXPECT_LE(callsOf("veska_fin.pkg_cheque_pre.valor_aberto"), cheques);
    }
    erp::countSqliteRoutineCalls(native, false);
}

TEST_F(DemoStatements, OpeningBalanceAndCompanyList) {
    Query saldo;
    saldo.setSql(veska::cashflow::saldoInicialSql());
    saldo.paramByName("data_base").setAsDate(kToday);
    saldo.paramByName("data_inicial").setAsDate(kToday);
    saldo.paramByName("data_final").setAsDate(kToday.addDays(30));
    saldo.paramByName("codigo_empresa_local").setAsInteger(0);
    saldo.open();
    EXPECT_FALSE(saldo.field(0).isNull());

    Query companies;
    companies.setSql(veska::cashflow::empresaLocalSql());
    companies.open();
    // With more than two rows, the first and last checked below are different rows.
    ASSERT_GT(companies.recordCount(), 2);
    companies.last();
    EXPECT_EQ(companies.fieldByName("RAZAO_SOCIAL").asString(), "<Todas>");
    EXPECT_EQ(companies.fieldByName("CODIGO_EMPRESA").asInteger(), 0);
    companies.first();
    EXPECT_TRUE(companies.fieldByName("RAZAO_SOCIAL").asString().startsWith("( 0"));
}

} // namespace
