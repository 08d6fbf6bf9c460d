// The synthetic and analytic reports as wholes: day rows, weeks, running
// balance, header values, sections, titles, merges and totals.
#include "tests/cashflow/cashflowfixture.h"

#include <gtest/gtest.h>

using namespace veska::test;

namespace {

// Receipts on Wed 06/03 (100 + 50), a cheque on Fri 08/03 (60), an approved
// payment on 06/03 (80), a pending one on Mon 11/03 (30), an overdue
// receivable (25), one after the period (999).
class ReportsTest : public EngineTest {
protected:
    void SetUpOnEngine() override {
        erp.exec(
            {insert(Receivable{.id = 1, .vencimento = march(6), .numero = "R-1", .cliente = 10}),
             insert(Receivable{.id = 2,
                               .vencimento = march(6),
                               .valor = 50,
                               .numero = "R-2",
                               .cliente = 11,
                               .observacao = "Segunda parcela"}),
             insert(Receivable{.id = 3, .vencimento = march(1), .valor = 25}),
             insert(Receivable{.id = 4, .vencimento = QDate(2024, 4, 10), .valor = 999}),
             scenario::counterCheque(),
             insert(Payable{.id = 1, .vencimento = march(6), .numero = "P-1"}),
             insert(Payable{.id = 2,
                            .vencimento = march(11),
                            .valor = 30,
                            .aprovacao = "N",
                            .numero = "P-2",
                            .fornecedor = 21})});
    }
    CashFlowFixture erp;
};

TEST_P(ReportsTest, SyntheticDaysWeeksAndRunningBalance) {
    const SyntheticResult r = runSynthetic(ReportParams{.saldoInicial = 1000});
    ASSERT_EQ(r.order, (QList<QDate>{march(6), march(8), march(11)}));
    struct Expect {
        QDate day;
        const char* semana;
        QDate domingo;
        double recebimento, cheque, despesa, pendente, saldo;
    };
    const Expect expected[] = {
        // The first returned day already carries the opening balance.
        {march(6), "QUA", march(3), 150, 0, 80, 0, 1000 + 150 - 80},
        {march(8), "SEX", march(3), 0, 60, 0, 0, 1070 + 60},
        // A payment awaiting approval shows apart and leaves the balance alone.
        {march(11), "SEG", march(10), 0, 0, 0, 30, 1130},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.day.toString().toStdString());
        const DayRow& row = r.days.at(e.day);
        EXPECT_EQ(row.semana, e.semana);
        EXPECT_EQ(row.domingo, e.domingo);
        EXPECT_DOUBLE_EQ(row.recebimento, e.recebimento);
        EXPECT_DOUBLE_EQ(row.cheque, e.cheque);
        EXPECT_DOUBLE_EQ(row.receita, e.recebimento + e.cheque);
        EXPECT_DOUBLE_EQ(row.despesa, e.despesa);
        EXPECT_DOUBLE_EQ(row.pendente, e.pendente);
        EXPECT_DOUBLE_EQ(row.saldoFinal, e.saldo);
        EXPECT_DOUBLE_EQ(row.saldoDia, e.recebimento + e.cheque - e.despesa);
    }
    EXPECT_DOUBLE_EQ(r.totalAtrasados, 25);
    EXPECT_EQ(r.pEmpresa, "< Todas >");
    EXPECT_EQ(r.pEmpresaLocal, "< Todas >");
    EXPECT_EQ(r.pUsername, "VESKA");
    EXPECT_DOUBLE_EQ(r.pSaldoInicial, 1000);
}

TEST_P(ReportsTest, SyntheticHeaderValues) {
    erp.selectCompanies({12, 3, 7, 1});
    SyntheticResult r = runSynthetic(ReportParams{.filtrarEmpresa = 1, .empresaLocal = 1});
    EXPECT_EQ(r.pEmpresa, "1,3,7,12");
    EXPECT_EQ(r.pEmpresaLocal, "1");

    // A list longer than the header's field is cut after a whole code.
    QList<int> many{1};
    for (int c = 1000; c < 1040; ++c)
        many << c;
    erp.selectCompanies(many);
    r = runSynthetic(ReportParams{.filtrarEmpresa = 1});
    EXPECT_LE(r.pEmpresa.size(), 100);
    EXPECT_TRUE(r.pEmpresa.startsWith("1,1000,1001,"));
    EXPECT_TRUE(r.pEmpresa.endsWith(",..."));
    EXPECT_TRUE(r.pEmpresa.chopped(4).split(',').last().size() == 4) << r.pEmpresa.toStdString();
    EXPECT_EQ(r.days.size(), 3u); // the report still runs
}

TEST_P(ReportsTest, SyntheticPeriodWithoutMovementHasNoRows) {
    const SyntheticResult r =
        runSynthetic(ReportParams{.dataInicial = march(12), .dataFinal = march(20)});
    EXPECT_TRUE(r.days.empty());
}

TEST_P(ReportsTest, AnalyticSectionsAndTotals) {
    const AnalyticResult r = runAnalytic(ReportParams{.saldoInicial = 1000});
    EXPECT_EQ(r.titulo, "Fluxo de Caixa Analítico");
    ASSERT_EQ(r.rows.size(), 5);
    // Receipts by due date, then name; the cheque's date leaves the float out.
    struct Expect {
        int ordem;
        QDate vencimento;
        const char* documento;
        const char* nome;
        const char* tipo;
        const char* aprovacao;
        double valor, pendente;
        const char* secao;
    };
    const Expect expected[] = {
        {1, march(6), "R-1", "Cliente Dez", "R", "A", 100, 0, "Recebimentos"},
        {1, march(6), "R-2", "Cliente Onze", "R", "A", 50, 0, "Recebimentos"},
        {1, march(8), "CHQ-654321", "Cliente Dez", "RC", "A", 60, 0, "Recebimentos"},
        {2, march(6), "P-1", "Fornecedor Vinte", "D", "A", 80, 0, "Pagamentos"},
        {2, march(11), "P-2", "Fornecedor Vinte e Um", "D", "N", 30, 30, "Pagamentos"},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const AnalyticRow& row = r.rows[i];
        const Expect& e = expected[i];
        EXPECT_EQ(row.ordem, e.ordem);
        EXPECT_EQ(row.vencimento, e.vencimento);
        EXPECT_EQ(row.documento, e.documento);
        EXPECT_EQ(row.nome, e.nome);
        EXPECT_EQ(row.tipo, e.tipo);
        EXPECT_EQ(row.aprovacao, e.aprovacao);
        EXPECT_DOUBLE_EQ(row.valor, e.valor);
        EXPECT_DOUBLE_EQ(row.pendente, e.pendente);
        EXPECT_EQ(r.secoes[i], e.secao);
    }
    EXPECT_EQ(r.rows[1].observacao, "Segunda parcela");
    EXPECT_EQ(r.rows[0].emissao, QDate(2024, 2, 1));
    EXPECT_EQ(r.rows[2].emissao, march(1));
    // Unlike the synthetic report, pending payments count in the totals.
    EXPECT_DOUBLE_EQ(r.totalReceita, 210);
    EXPECT_DOUBLE_EQ(r.totalDespesa, 110);
    EXPECT_DOUBLE_EQ(r.saldoDia, 100);
    EXPECT_DOUBLE_EQ(r.saldoAtual, 1100);
}

TEST_P(ReportsTest, AnalyticReceberAndPagarChooseTheSections) {
    struct Case {
        const char* name;
        int receber, pagar;
        const char* titulo;
        int receipts, payments;
    };
    const Case cases[] = {
        {"only Pagar", 0, 1, "Fluxo de Caixa Analítico - Pagar", 0, 2},
        {"only Receber", 1, 0, "Fluxo de Caixa Analítico - Receber", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AnalyticResult r = runAnalytic(ReportParams{.pagar = c.pagar, .receber = c.receber});
        EXPECT_EQ(r.titulo, c.titulo);
        int receipts = 0, payments = 0;
        for (const AnalyticRow& row : r.rows)
            (row.ordem == 1 ? receipts : payments)++;
        EXPECT_EQ(receipts, c.receipts);
        EXPECT_EQ(payments, c.payments);
        for (const QString& s : r.secoes)
            EXPECT_EQ(s, " ");
        if (c.payments == 0) {
            EXPECT_DOUBLE_EQ(r.totalDespesa, 0);
        }
    }
}

TEST_P(ReportsTest, AnalyticPendingTitlesFollowTheCompanyFlag) {
    const AnalyticResult r = runAnalytic(ReportParams{.incluirPendente = 1});
    for (const AnalyticRow& row : r.rows) {
        EXPECT_EQ(row.aprovacao, "A");
        EXPECT_DOUBLE_EQ(row.pendente, 0);
    }
}

class AnalyticReport : public EngineTest {};

TEST_P(AnalyticReport, MergesIdenticalDocumentsAndDropsThoseDueBeforeThePeriod) {
    CashFlowFixture erp;
    erp.exec({insert(Payable{.id = 1, .vencimento = march(6), .valor = 80, .numero = "NF-9"}),
              insert(Payable{.id = 2, .vencimento = march(6), .valor = 20, .numero = "NF-9"}),
              // Due on Saturday 02/03, extended to Monday 04/03: the synthetic
              // report counts it in the period, the analytic one does not.
              insert(Receivable{.id = 1, .vencimento = march(2)})});
    const AnalyticResult r = runAnalytic();
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0].documento, "NF-9");
    EXPECT_DOUBLE_EQ(r.rows[0].valor, 100);
    EXPECT_EQ(runSynthetic().days.at(march(4)).recebimento, 100);
}

// Instalments of one document due the same day tie on every key the report
// shows them by; they still come in one order, by amount, on every engine.
TEST_P(AnalyticReport, InstalmentsDueTheSameDayComeByAmount) {
    CashFlowFixture erp;
    erp.exec({insert(Receivable{.id = 1, .vencimento = march(6), .valor = 300, .numero = "R-7"}),
              insert(Receivable{.id = 2, .vencimento = march(6), .valor = 100, .numero = "R-7"}),
              insert(Receivable{.id = 3, .vencimento = march(6), .valor = 200, .numero = "R-7"})});
    const AnalyticResult r = runAnalytic();
    ASSERT_EQ(r.rows.size(), 3);
    EXPECT_DOUBLE_EQ(r.rows[0].valor, 100);
    EXPECT_DOUBLE_EQ(r.rows[1].valor, 200);
    EXPECT_DOUBLE_EQ(r.rows[2].valor, 300);
}

TEST_P(AnalyticReport, ForecastDocuments) {
    CashFlowFixture erp;
    erp.exec(scenario::suppliesOrder());
    // With Receber alone and the forecast on, the forecast payments still come.
    const AnalyticResult r =
        runAnalytic(ReportParams{.previsaoCompras = "S", .pagar = 0, .receber = 1});
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0].documento, "OC(Supr)         42");
    EXPECT_EQ(r.rows[0].ordem, 2);
    EXPECT_EQ(r.rows[0].entidade, 20);
    EXPECT_EQ(r.rows[0].nome, "Fornecedor Vinte");
    EXPECT_EQ(r.rows[0].observacao, "Insumos");
    EXPECT_EQ(r.rows[0].vencimento, march(6));
    EXPECT_DOUBLE_EQ(r.totalDespesa, 10);
}

TEST_P(AnalyticReport, EmptyResultHasNoRows) {
    CashFlowFixture erp;
    EXPECT_TRUE(runAnalytic().rows.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportsTest, ::testing::ValuesIn(allEngines()), engineName);
INSTANTIATE_TEST_SUITE_P(Engines, AnalyticReport, ::testing::ValuesIn(allEngines()), engineName);

} // namespace
