// The cash-flow statements on both engines at once: the same fixture gives the
// same rows, field for field, on SQLite and PostgreSQL; and on the server two
// users who choose different companies at the same time each get their own.
#include "tests/cashflow/cashflowfixture.h"
#include "tests/lookup/qstringprinter.h"

#include <gtest/gtest.h>

using namespace veska::test;
using veska::sql::Engine;

namespace {

// Every field of every row, as text: numbers to the cent (a column without a
// declared type is integer on SQLite when its values are whole, numeric on
// PostgreSQL; the value is what must agree), dates with their time.
QStringList dump(const QStringList& sql, const veska::cashflow::FieldTypes& types,
                 const ReportParams& params) {
    veska::data::Query q;
    q.setSql(sql);
    for (const auto& [name, type] : types)
        q.setFieldType(name, type);
    bind(q, params);
    if (auto* p = q.findParam(QStringLiteral("codigo_empresa_local")))
        p->setValue(params.empresaLocal);
    q.open();
    QStringList rows;
    for (q.first(); !q.eof(); q.next()) {
        QStringList fields;
        for (int c = 0; c < q.fieldCount(); ++c) {
            const veska::data::Field& f = q.field(c);
            QString text;
            if (f.isNull())
                text = QStringLiteral("NULL");
            else if (f.dataType() == veska::data::FieldType::Float ||
                     f.dataType() == veska::data::FieldType::Integer)
                text = QString::number(f.asFloat(), 'f', 2);
            else if (f.dataType() == veska::data::FieldType::Date ||
                     f.dataType() == veska::data::FieldType::DateTime)
                text = f.asDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
            else
                text = f.asString();
            fields << f.fieldName() + u'=' + text;
        }
        rows << fields.join(QStringLiteral(" | "));
    }
    return rows;
}

// Receipts, a cheque, approved and pending payments, a payable in dollars,
// accounts with balances, a cheque issued, electronic batches, a supply order
// and a cattle order with an advance: every source of the reports.
const NamedScenario kFixtures[] = {
    {"titles and cheques",
     {insert(Receivable{.id = 1, .vencimento = march(6), .numero = "R-1", .cliente = 10}),
      insert(Receivable{.id = 2,
                        .vencimento = march(6),
                        .valor = 50.55,
                        .numero = "R-2",
                        .cliente = 11,
                        .observacao = "Segunda parcela"}),
      insert(Receivable{.id = 3, .vencimento = march(1), .valor = 25}),
      insert(Receivable{.id = 4, .vencimento = march(9), .valor = 70, .empresa = 7, .local = 7}),
      insert(Receivable{.id = 5, .vencimento = QDate(2024, 4, 10), .valor = 999}),
      scenario::counterCheque(), insert(Payable{.id = 1, .vencimento = march(6), .numero = "P-1"}),
      insert(Payable{.id = 2,
                     .vencimento = march(11),
                     .valor = 30,
                     .aprovacao = "N",
                     .numero = "P-2",
                     .fornecedor = 21}),
      insert(
          Payable{.id = 3, .vencimento = march(16), .valor = 10.1, .numero = "P-3", .indice = 2}),
      share(3, 3, 4.04)}},
    {"accounts and balances",
     {"insert into \"veska_fin.conta_corrente\"(sequencial_conta_corrente, codigo_empresa, "
      "descricao, codigo_indice, incide_fluxo, ativa, valor_limite, data_abertura, "
      "saldo_abertura) values (2, 1, 'Conta em dólar', 2, 1, 'S', 1000, 45292, 100)",
      "insert into \"veska_fin.saldo_conta\" values (1, " + serial(march(2)) + ", 100, 0), (1, " +
          serial(march(5)) + ", 50, 200), (2, " + serial(march(10)) + ", 0, 300)",
      scenario::issuedCheque(),
      "insert into \"veska_fin.pagamento_eletronico\" values (1, 1, " + serial(march(1)) + ", " +
          serial(march(6)) + ", 'E', NULL)",
      insert(Payable{.id = 1, .vencimento = march(6)}),
      "insert into \"veska_fin.item_pagamento_eletronico\" values (1, 1, 1, 40)"}},
    {"forecasts", scenario::suppliesOrder() + scenario::cattleOrder({1, march(12), 1000}) +
                      QStringList{insert(Payable{.id = 7,
                                                 .vencimento = march(1),
                                                 .valor = 300,
                                                 .numero = "ADT",
                                                 .fornecedor = 30,
                                                 .origem = "A"}),
                                  share(7, 3, 300)}},
    scenario::selectedCompanies(),
};

// The parameters each fixture runs with.
const ReportParams kParams[] = {
    {},
    {.saldoInicial = 1234.56, .dataBase = march(12)},
    {.filtrarEmpresa = 1, .empresaLocal = 1, .incluirPendente = 1},
    {.dataInicial = march(1), .dataBase = march(1), .previsaoCompras = "S", .previsaoGado = "S"},
    {.pagar = 0},
    {.previsaoCompras = "S", .receber = 0},
    {.previsaoGado = "S", .pagar = 0, .receber = 0},
    {.pagar = 0, .receber = 0},
};

// A field of a dumped row, by name.
QString fieldOf(const QString& row, const QString& name) {
    for (const QString& field : row.split(QStringLiteral(" | ")))
        if (field.startsWith(name + u'='))
            return field.mid(name.size() + 1);
    return QString();
}

struct Dumps {
    QStringList synthetic, analytic, balance;
    // The statements naming only the sources the parameters let them read,
    // and what the synthetic report prints for a period without movement.
    QStringList syntheticAsked, analyticAsked, withoutMovement;
};

// The fixture built once on the engine, then every set of parameters.
std::vector<Dumps> runAll(Engine engine, const NamedScenario& fixture) {
    CashFlowFixture erp(engine);
    erp.exec(fixture.sql);
    erp.selectCompanies(fixture.selection);
    std::vector<Dumps> out;
    for (const ReportParams& params : kParams) {
        const auto asked = veska::cashflow::statementSources(params);
        out.push_back(
            {dump(veska::cashflow::relatorioSql(), veska::cashflow::relatorioFieldTypes(), params),
             dump(veska::cashflow::relatorioAnaliticoSql(),
                  veska::cashflow::relatorioAnaliticoFieldTypes(), params),
             dump(veska::cashflow::saldoInicialSql(), {}, params),
             dump(veska::cashflow::relatorioSqlFor(asked), veska::cashflow::relatorioFieldTypes(),
                  params),
             dump(veska::cashflow::relatorioAnaliticoSqlFor(asked),
                  veska::cashflow::relatorioAnaliticoFieldTypes(), params),
             dump(veska::cashflow::relatorioSemMovimentoSql(),
                  veska::cashflow::relatorioFieldTypes(), params)});
    }
    return out;
}

TEST(BothEngines, EveryFixtureGivesTheSameRowsOnSqliteAndPostgres) {
    if (!pgCluster())
        GTEST_SKIP() << "no PostgreSQL cluster: run through CTest";
    for (const NamedScenario& fixture : kFixtures) {
        SCOPED_TRACE(fixture.name);
        std::vector<Dumps> sqlite, postgres;
        try {
            sqlite = runAll(Engine::Sqlite, fixture);
            postgres = runAll(Engine::Postgres, fixture);
        } catch (const veska::Error& e) {
            FAIL() << e.message().toStdString();
        }
        bool rows = false;
        for (size_t p = 0; p < std::size(kParams); ++p) {
            SCOPED_TRACE("parameters #" + std::to_string(p));
            EXPECT_EQ(sqlite[p].synthetic, postgres[p].synthetic);
            EXPECT_EQ(sqlite[p].analytic, postgres[p].analytic);
            EXPECT_EQ(sqlite[p].balance, postgres[p].balance);
            rows = rows || !sqlite[p].synthetic.isEmpty() || !sqlite[p].analytic.isEmpty();
        }
        EXPECT_TRUE(rows) << "no rows with any parameters, nothing compared";
    }
}

// A statement that leaves out the sources its request cannot read (forecasts
// off; in the analytic report receipts without p_receber, payments without
// p_pagar) gives every row the statement with every source gives, on both
// engines; and the overdue total of a period without movement, worked out
// from the receipts alone, is the one the synthetic report carries.
TEST(BothEngines, StatementsNamingOnlyTheAskedSourcesGiveTheSameRows) {
    if (!pgCluster())
        GTEST_SKIP() << "no PostgreSQL cluster: run through CTest";
    for (const NamedScenario& fixture : kFixtures) {
        SCOPED_TRACE(fixture.name);
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            SCOPED_TRACE(engine == Engine::Sqlite ? "SQLite" : "PostgreSQL");
            std::vector<Dumps> dumps;
            try {
                dumps = runAll(engine, fixture);
            } catch (const veska::Error& e) {
                FAIL() << e.message().toStdString();
            }
            for (size_t p = 0; p < std::size(kParams); ++p) {
                SCOPED_TRACE("parameters #" + std::to_string(p));
                const Dumps& d = dumps[p];
                EXPECT_EQ(d.syntheticAsked, d.synthetic);
                EXPECT_EQ(d.analyticAsked, d.analytic);
                ASSERT_EQ(d.withoutMovement.size(), 1);
                if (!d.synthetic.isEmpty()) {
                    EXPECT_EQ(fieldOf(d.withoutMovement.first(), "VALOR_TOTAL_ATRASADOS"),
                              fieldOf(d.synthetic.first(), "VALOR_TOTAL_ATRASADOS"));
                }
            }
        }
    }
}

// The sources a request cannot read are not named at all: the server neither
// plans them nor reads what it knows of their tables.
TEST(AskedSources, TheStatementsNameNoTableOfASourceTheRequestCannotRead) {
    using veska::cashflow::StatementSources;
    struct Case {
        const char* name;
        ReportParams params;
        bool analytic;
        QStringList named, absent;
    };
    const QString supplies = QStringLiteral("veska_mat.ordem_compra ");
    const QString cattle = QStringLiteral("veska_pec.ordem_compra_gado");
    const QString receivables = QStringLiteral("veska_fin.titulo_receber");
    const QString cheques = QStringLiteral("veska_fin.cheque_pre");
    const QString payables = QStringLiteral("from veska_fin.titulo_pagar t\n");
    const Case cases[] = {
        {"synthetic, forecasts off",
         {},
         false,
         {receivables, payables, cheques},
         {supplies, cattle}},
        {"synthetic, supplies", {.previsaoCompras = "S"}, false, {supplies}, {cattle}},
        {"synthetic, cattle, p_pagar and p_receber off",
         {.previsaoGado = "S", .pagar = 0, .receber = 0},
         false,
         {cattle, receivables, payables},
         {supplies}},
        {"analytic, payables only", {.receber = 0}, true, {payables}, {receivables, cheques}},
        {"analytic, receivables only", {.pagar = 0}, true, {receivables, cheques}, {payables}},
        {"analytic, nothing asked: every source",
         {.pagar = 0, .receber = 0},
         true,
         {receivables, payables, supplies, cattle},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StatementSources asked = veska::cashflow::statementSources(c.params);
        const QString text = (c.analytic ? veska::cashflow::relatorioAnaliticoSqlFor(asked)
                                         : veska::cashflow::relatorioSqlFor(asked))
                                 .join(u'\n');
        for (const QString& table : c.named)
            EXPECT_TRUE(text.contains(table)) << table.toStdString();
        for (const QString& table : c.absent)
            EXPECT_FALSE(text.contains(table)) << table.toStdString();
    }
    const QString withoutMovement = veska::cashflow::relatorioSemMovimentoSql().join(u'\n');
    for (const QString& table : {payables, supplies, cattle})
        EXPECT_FALSE(withoutMovement.contains(table)) << table.toStdString();
    EXPECT_TRUE(withoutMovement.contains(receivables));
}

// Two users at their workstations, on one server, each with a connection of
// their own: ANA chooses company 1, BRUNO companies 2 and 7, and each runs the
// report while the other's choice is in place.
TEST(ServerSessions, TwoUsersChoosingDifferentCompaniesEachGetTheirOwnRows) {
    if (!pgCluster())
        GTEST_SKIP() << "no PostgreSQL cluster: run through CTest";
    ErpDatabase erp(Engine::Postgres);
    erp.exec(scenario::marchErp());
    for (const QString& sql : QStringList{
             QStringLiteral("insert into \"veska.usuario_empresa\" values ('ANA', 1), "
                            "('ANA', 2), ('ANA', 7), ('BRUNO', 1), ('BRUNO', 2), ('BRUNO', 7)"),
             insert(Receivable{.id = 1, .vencimento = march(6), .valor = 100}),
             insert(Receivable{
                 .id = 2, .vencimento = march(6), .valor = 20, .empresa = 2, .local = 2}),
             insert(Receivable{
                 .id = 3, .vencimento = march(6), .valor = 7, .empresa = 7, .local = 7})})
        erp.exec(sql);
    auto ana = erp.component(QStringLiteral("Data_Base_Ana"), QStringLiteral("ANA"));
    auto bruno = erp.component(QStringLiteral("Data_Base_Bruno"), QStringLiteral("BRUNO"));
    const auto count = [](const QString& database) {
        veska::data::Query q;
        q.setDatabaseName(database);
        q.setSql(QStringLiteral("select count(*) n from veska.clausula_in where chave = 2"));
        q.open();
        return q.fieldByName(QStringLiteral("N")).asInteger();
    };
    const ReportParams filtered{.filtrarEmpresa = 1};

    selectCompanies({1}, QStringLiteral("Data_Base_Ana"));
    selectCompanies({2, 7}, QStringLiteral("Data_Base_Bruno"));
    EXPECT_EQ(count(QStringLiteral("Data_Base_Ana")), 1);
    EXPECT_EQ(count(QStringLiteral("Data_Base_Bruno")), 2);

    SyntheticResult a = runSynthetic(filtered, QStringLiteral("Data_Base_Ana"));
    SyntheticResult b = runSynthetic(filtered, QStringLiteral("Data_Base_Bruno"));
    ASSERT_EQ(a.days.size(), 1u);
    ASSERT_EQ(b.days.size(), 1u);
    EXPECT_DOUBLE_EQ(a.days.at(march(6)).recebimento, 100);
    EXPECT_DOUBLE_EQ(b.days.at(march(6)).recebimento, 27);
    EXPECT_EQ(a.pEmpresa, "1");
    EXPECT_EQ(b.pEmpresa, "2,7");
    EXPECT_EQ(a.pUsername, "ANA");
    EXPECT_EQ(b.pUsername, "BRUNO");

    // ANA clears and chooses again; BRUNO's choice stays as it was.
    selectCompanies({2}, QStringLiteral("Data_Base_Ana"));
    b = runSynthetic(filtered, QStringLiteral("Data_Base_Bruno"));
    a = runSynthetic(filtered, QStringLiteral("Data_Base_Ana"));
    EXPECT_EQ(b.pEmpresa, "2,7");
    EXPECT_DOUBLE_EQ(b.days.at(march(6)).recebimento, 27);
    EXPECT_EQ(a.pEmpresa, "2");
    EXPECT_DOUBLE_EQ(a.days.at(march(6)).recebimento, 20);

    // The same login on a second connection starts with an empty choice.
    auto ana2 = erp.component(QStringLiteral("Data_Base_Ana_2"), QStringLiteral("ANA"));
    EXPECT_EQ(count(QStringLiteral("Data_Base_Ana_2")), 0);
    EXPECT_EQ(count(QStringLiteral("Data_Base_Ana")), 1);

    // The connection keeps its rows when the id it keeps in its session is
    // cleared: the id is worked out again, the same.
    veska::data::Query reset;
    reset.setDatabaseName(QStringLiteral("Data_Base_Ana"));
    reset.setSql(QStringLiteral("select set_config('veska.id_sessao', '', false) v"));
    reset.open();
    reset.close();
    EXPECT_EQ(count(QStringLiteral("Data_Base_Ana")), 1);
    EXPECT_EQ(count(QStringLiteral("Data_Base_Ana_2")), 0);
}

} // namespace
