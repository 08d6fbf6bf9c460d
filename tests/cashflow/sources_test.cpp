// The movement sources of the synthetic report, one document at a time: each
// case builds a few rows on the hand-made ERP and says where its amount must
// land (a day and a column, the overdue total, or nowhere).
#include "tests/cashflow/cashflowfixture.h"

#include <gtest/gtest.h>

using namespace veska::test;

namespace {

enum class Column { Recebimento, Cheque, Despesa, Pendente, Atrasados, Nowhere };

struct SourceCase {
    const char* name;
    QStringList sql;
    Column column;
    QDate day; // the day row that shows it
    double amount;
    ReportParams params = {};
    QList<int> selection = {};
};

double columnOf(const DayRow& row, Column c) {
    switch (c) {
    case Column::Recebimento:
        return row.recebimento;
    case Column::Cheque:
        return row.cheque;
    case Column::Despesa:
        return row.despesa;
    case Column::Pendente:
        return row.pendente;
    default:
        return 0;
    }
}

void check(const SourceCase& c) {
    SCOPED_TRACE(c.name);
    CashFlowFixture erp;
    erp.exec(c.sql);
    if (!c.selection.isEmpty())
        erp.selectCompanies(c.selection);
    SyntheticResult r;
    try {
        r = runSynthetic(c.params);
    } catch (const veska::Error& e) {
        FAIL() << e.message().toStdString();
    }
    if (c.column == Column::Nowhere) {
        EXPECT_TRUE(r.days.empty()) << "first day " << r.order.value(0).toString().toStdString();
        EXPECT_EQ(r.totalAtrasados, 0);
        return;
    }
    if (c.column == Column::Atrasados) {
        // Overdue receipts never make a day row; they survive in the total only
        // (carried by the day rows, so one other movement makes it visible).
        ASSERT_EQ(r.days.size(), 1u);
        EXPECT_NEAR(r.totalAtrasados, c.amount, 0.005);
        return;
    }
    ASSERT_EQ(r.days.size(), 1u) << "expected one day row";
    ASSERT_TRUE(r.days.count(c.day)) << "got " << r.order.value(0).toString("dd/MM").toStdString();
    const DayRow& row = r.days.at(c.day);
    EXPECT_NEAR(columnOf(row, c.column), c.amount, 0.005);
    for (Column other : {Column::Recebimento, Column::Cheque, Column::Despesa, Column::Pendente})
        if (other != c.column) {
            EXPECT_EQ(columnOf(row, other), 0);
        }
}

// A payment on 29/03 that makes the day rows appear, for the overdue cases.
const QString kMarker = insert(Payable{.id = 999, .vencimento = march(29), .valor = 1});

class CashFlowSources : public EngineTest {};

TEST_P(CashFlowSources, ReceivableTitles) {
    const SourceCase cases[] = {
        {"due inside the period",
         {insert(Receivable{.id = 1, .vencimento = march(6)})},
         Column::Recebimento,
         march(6),
         100},
        {"due on a Saturday moves to Monday",
         {insert(Receivable{.id = 1, .vencimento = march(9)})},
         Column::Recebimento,
         march(11),
         100},
        {"the collection's float comes before the extension",
         {insert(Receivable{.id = 1, .vencimento = march(7), .cobranca = 1})},
         Column::Recebimento,
         march(11),
         100},
        {"a holiday of the company moves it to the next day",
         {insert(Receivable{.id = 1, .vencimento = march(6)}),
          "insert into \"veska_fin.feriado\" values (1, " + serial(march(6)) + ", 1, 'Feriado')"},
         Column::Recebimento,
         march(7),
         100},
        {"a partial payment before the base date leaves the rest",
         {insert(Receivable{.id = 1, .vencimento = march(6)}),
          "insert into \"veska_fin.recebimento_titulo\"(sequencial_recebimento, "
          "sequencial_titulo_receber, data, valor) values (1, 1, " +
              serial(march(2)) + ", 30)"},
         Column::Recebimento,
         march(6),
         70},
        {"a payment after the base date does not count yet",
         {insert(Receivable{.id = 1, .vencimento = march(6)}),
          "insert into \"veska_fin.recebimento_titulo\"(sequencial_recebimento, "
          "sequencial_titulo_receber, data, valor) values (1, 1, " +
              serial(march(5)) + ", 30)"},
         Column::Recebimento,
         march(6),
         100},
        {"issued after the base date",
         {insert(Receivable{.id = 1, .vencimento = march(6), .emissao = march(5)})},
         Column::Nowhere,
         {},
         0},
        {"company outside the selection",
         {insert(Receivable{.id = 1, .vencimento = march(6)})},
         Column::Nowhere,
         {},
         0,
         ReportParams{.filtrarEmpresa = 1},
         {2}},
        {"company inside the selection",
         {insert(Receivable{.id = 1, .vencimento = march(6)})},
         Column::Recebimento,
         march(6),
         100,
         ReportParams{.filtrarEmpresa = 1},
         {1, 2}},
        {"company the user may not see",
         {insert(Receivable{.id = 1, .vencimento = march(6), .empresa = 3, .local = 3})},
         Column::Nowhere,
         {},
         0},
        {"no local company never qualifies",
         {insert(Receivable{.id = 1, .vencimento = march(6), .local = QVariant()})},
         Column::Nowhere,
         {},
         0},
        {"another local company than the one chosen",
         {insert(Receivable{.id = 1, .vencimento = march(6), .local = 1})},
         Column::Nowhere,
         {},
         0,
         ReportParams{.empresaLocal = 2}},
        {"the local company chosen",
         {insert(Receivable{.id = 1, .vencimento = march(6), .local = 2})},
         Column::Recebimento,
         march(6),
         100,
         ReportParams{.empresaLocal = 2}},
        {"bordereau whose portfolio is out of the cash flow",
         {"insert into \"veska_fin.bordero\" values (1, 'B1', 1, 1, 2, " + serial(march(1)) + ")",
          insert(Receivable{.id = 1, .vencimento = march(6), .bordero = 1})},
         Column::Nowhere,
         {},
         0},
        {"bordereau whose portfolio counts",
         {"insert into \"veska_fin.bordero\" values (1, 'B1', 1, 1, 1, " + serial(march(1)) + ")",
          insert(Receivable{.id = 1, .vencimento = march(6), .bordero = 1})},
         Column::Recebimento,
         march(6),
         100},
        {"origin A",
         {insert(Receivable{.id = 1, .vencimento = march(6), .origem = "A"})},
         Column::Nowhere,
         {},
         0},
        {"commitment out of the cash flow",
         {insert(Receivable{.id = 1, .vencimento = march(6), .empenho = 2})},
         Column::Nowhere,
         {},
         0},
        {"overdue: only in the overdue total",
         {insert(Receivable{.id = 1, .vencimento = march(1)}), kMarker},
         Column::Atrasados,
         {},
         100},
        {"due after the period",
         {insert(Receivable{.id = 1, .vencimento = QDate(2024, 4, 2)})},
         Column::Nowhere,
         {},
         0},
        {"due before the period, extended into it",
         {insert(Receivable{.id = 1, .vencimento = march(2)})},
         Column::Recebimento,
         march(4),
         100},
    };
    for (const SourceCase& c : cases)
        check(c);
}

TEST_P(CashFlowSources, ExportReceivablesComeOnlyNetOfExchangeContracts) {
    const QStringList exportOrder = {
        "insert into \"veska_ven.pedido\" values (1, 'PED-1', 1, 10, " + serial(march(1)) +
            ", 1, 2, 1000)",
        "insert into \"veska_ven.invoice\" values (1, 'INV-1', 1, " + serial(march(1)) +
            ", 2, 200)",
        "insert into \"veska_ven.container\" values (1, 1, 1, 'CONT-1', NULL)",
        "insert into \"veska_fin.relacionamento_titulo_receber\" values (1, 1), (2, 1)",
        // Two titles of the invoice: 600 on 06/03 and 400 on 13/03.
        insert(Receivable{.id = 1, .vencimento = march(6), .valor = 600}),
        insert(Receivable{.id = 2, .vencimento = march(13), .valor = 400}),
        "insert into \"veska_fin.contrato_cambio\"(id_contrato_cambio, numero_contrato, "
        "codigo_empresa, "
        "tipo, moeda, valor, valor_cambio, data_contrato) values (1, 'ACC-1', 1, 'ACC', 2, 100, "
        "4.9, " +
            serial(march(1)) + ")",
    };
    struct Case {
        const char* name;
        QStringList movements;
        double first, second;
    };
    const Case cases[] = {
        {"nothing applied yet", {}, 600, 400},
        // 20 US$ at 5 = 100 applied: 60% and 40% of it come off.
        {"an amount applied by the base date",
         {"insert into \"veska_fin.movimento_contrato_cambio\" values (1, 1, 1, " +
          serial(march(2)) + ", 20, NULL)"},
         540,
         360},
        {"an amount applied after the base date",
         {"insert into \"veska_fin.movimento_contrato_cambio\" values (1, 1, 1, " +
          serial(march(8)) + ", 20, NULL)"},
         600,
         400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CashFlowFixture erp;
        erp.exec(exportOrder);
        erp.exec(c.movements);
        const SyntheticResult r = runSynthetic();
        ASSERT_EQ(r.days.size(), 2u);
        EXPECT_NEAR(r.days.at(march(6)).recebimento, c.first, 0.005);
        EXPECT_NEAR(r.days.at(march(13)).recebimento, c.second, 0.005);
    }
}

TEST_P(CashFlowSources, PayableTitles) {
    const SourceCase cases[] = {
        {"approved",
         {insert(Payable{.id = 1, .vencimento = march(6)})},
         Column::Despesa,
         march(6),
         80},
        {"on a Saturday stays on the Saturday",
         {insert(Payable{.id = 1, .vencimento = march(9)})},
         Column::Despesa,
         march(9),
         80},
        {"awaiting approval is pending",
         {insert(Payable{.id = 1, .vencimento = march(6), .aprovacao = "N"})},
         Column::Pendente,
         march(6),
         80},
        {"awaiting approval counts when the company includes pending titles",
         {insert(Payable{.id = 1, .vencimento = march(6), .aprovacao = "N"})},
         Column::Despesa,
         march(6),
         80,
         ReportParams{.incluirPendente = 1}},
        {"rejected",
         {insert(Payable{.id = 1, .vencimento = march(6), .aprovacao = "R"})},
         Column::Nowhere,
         {},
         0},
        {"two cost shares, one out of the cash flow",
         {insert(Payable{.id = 1, .vencimento = march(6), .valor = 300}), share(1, 3, 200),
          share(1, 2, 100)},
         Column::Despesa,
         march(6),
         200},
        {"a title of value 0 with cost shares gives no amount and no error",
         {insert(Payable{.id = 1, .vencimento = march(6), .valor = 0}), share(1, 3, 10)},
         Column::Nowhere,
         {},
         0},
        {"partially paid",
         {insert(Payable{.id = 1, .vencimento = march(6)}),
          "insert into \"veska_fin.pagamento_titulo\"(sequencial_pagamento, "
          "sequencial_titulo_pagar, "
          "data, valor) values (1, 1, " +
              serial(march(1)) + ", 30)"},
         Column::Despesa,
         march(6),
         50},
        {"in a foreign currency",
         {insert(Payable{.id = 1, .vencimento = march(6), .valor = 10, .indice = 2})},
         Column::Despesa,
         march(6),
         50},
        {"another local company",
         {insert(Payable{.id = 1, .vencimento = march(6), .local = 2})},
         Column::Nowhere,
         {},
         0,
         ReportParams{.empresaLocal = 1}},
        // The title under the contract is paid through the contract: what is
        // left in its currency, less what moved, at the contract's rate.
        {"under an exchange contract",
         {insert(Payable{.id = 1, .vencimento = march(6), .valor = 100, .indice = 2}),
          "insert into \"veska_fin.contrato_cambio\"(id_contrato_cambio, numero_contrato, "
          "codigo_empresa, tipo, moeda, valor, valor_cambio, data_contrato, "
          "sequencial_titulo_pagar) "
          "values (1, 'C1', 1, 'PRONTO', 2, 100, 4.9, " +
              serial(march(1)) + ", 1)",
          "insert into \"veska_fin.movimento_contrato_cambio\" values (1, 1, NULL, " +
              serial(march(2)) + ", 3, NULL)"},
         Column::Despesa,
         march(6),
         475.30},
        {"under an exchange contract with an index factor of 0",
         {insert(Payable{.id = 1, .vencimento = march(6), .valor = 100, .indice = 3}),
          "insert into \"veska_fin.contrato_cambio\"(id_contrato_cambio, numero_contrato, "
          "codigo_empresa, tipo, moeda, valor, valor_cambio, data_contrato, "
          "sequencial_titulo_pagar) "
          "values (1, 'C1', 1, 'PRONTO', 3, 100, 4.9, " +
              serial(march(1)) + ", 1)"},
         Column::Nowhere,
         {},
         0},
    };
    for (const SourceCase& c : cases)
        check(c);
}

QString issuedCheque(const QDate& due, const QString& situacao = "A",
                     const QVariant& clearing = QVariant()) {
    return "insert into \"veska_fin.movimento_bancario\"(sequencial_movimento, "
           "sequencial_conta_corrente, codigo_especie_movimento, valor, data, data_vencimento, "
           "situacao, data_conciliacao) values (1, 1, 1, 40, " +
           serial(march(1)) + ", " + serial(due) + ", '" + situacao + "', " + sqlValue(clearing) +
           ")";
}

QString receivedCheque(const QDate& due, int local = 1) {
    return "insert into \"veska_fin.cheque_pre\"(sequencial_cheque_pre, codigo_empresa, "
           "codigo_empresa_local, codigo_cliente, sequencial_especie_titulo, codigo_empenho, "
           "numero_cheque, data, vencimento, valor) values (1, 1, " +
           QString::number(local) + ", 10, 1, 1, '123456', " + serial(march(1)) + ", " +
           serial(due) + ", 60)";
}

TEST_P(CashFlowSources, Cheques) {
    // Company 1: one day of float on cheques and one day of automatic extension.
    const QStringList rules = {
        "insert into \"veska_fin.parametro_fluxo_caixa\" values (1, 1)",
        "insert into \"veska_fin.prorrogacao_automatica\" values (1, 1, NULL, NULL, 1)"};
    const SourceCase cases[] = {
        {"issued, due after the base date",
         {issuedCheque(march(6))},
         Column::Despesa,
         march(6),
         40},
        {"issued, due on a Sunday", {issuedCheque(march(10))}, Column::Despesa, march(11), 40},
        {"issued, due before the base date gives nothing",
         {issuedCheque(march(6))},
         Column::Nowhere,
         {},
         0,
         ReportParams{.dataBase = march(8)}},
        {"issued, due on the base date counts in full",
         {issuedCheque(march(6))},
         Column::Despesa,
         march(6),
         40,
         ReportParams{.dataBase = march(6)}},
        {"issued, cleared before the base date",
         {issuedCheque(march(6), "C", march(3))},
         Column::Nowhere,
         {},
         0},
        {"issued, cleared after the base date",
         {issuedCheque(march(6), "C", march(5))},
         Column::Despesa,
         march(6),
         40},
        {"received: float and automatic extension", QStringList{receivedCheque(march(6))} + rules,
         Column::Cheque, march(8), 60},
        {"received: the extension lands on a Saturday",
         QStringList{receivedCheque(march(7))} + rules, Column::Cheque, march(11), 60},
        {"received: overdue by the local company's date and the float",
         QStringList{receivedCheque(march(1)), kMarker} + rules,
         Column::Atrasados,
         {},
         60},
        {"received: no local company",
         QStringList{receivedCheque(march(6), 2)} + rules,
         Column::Nowhere,
         {},
         0,
         ReportParams{.empresaLocal = 1}},
    };
    for (const SourceCase& c : cases)
        check(c);
}

struct SupplyOrder {
    int numero;
    QString enviada = "1";
    QString aprovado = "S";
    QVariant baixa;
    QVariant processo; // process number of year 2024
    int empresa = 1;
};

QStringList supplyOrder(const SupplyOrder& o, const QStringList& items,
                        const QStringList& installments) {
    QStringList sql;
    if (o.processo.isValid())
        sql << "insert into \"veska_mat.processo_compra\" values (2024, " + o.processo.toString() +
                   ", 1, " + serial(march(1)) + ", NULL)";
    sql << QStringLiteral(
               "insert into \"veska_mat.ordem_compra\"(ano_ordem_compra, numero_ordem_compra, "
               "ano_processo, numero_processo, codigo_fornecedor, codigo_empresa, "
               "data_emissao, previsao_entrega, enviada, aprovado, data_baixa, observacao) "
               "values (2024, %1, %2, %3, 20, %4, %5, %6, %7, '%8', %9, 'Compra de insumos')")
               .arg(o.numero)
               .arg(o.processo.isValid() ? "2024" : "NULL", sqlValue(o.processo))
               .arg(o.empresa)
               .arg(serial(march(1)), serial(march(1)), o.enviada, o.aprovado, sqlValue(o.baixa));
    for (const QString& i : items)
        sql << "insert into \"veska_mat.item_compra\" values (2024, " + QString::number(o.numero) +
                   ", " + i + ")";
    for (const QString& p : installments)
        sql << (o.processo.isValid() ? "insert into \"veska_mat.pagamento_compra\" values (2024, " +
                                           o.processo.toString() + ", 20, " + p + ")"
                                     : "insert into \"veska_mat.pagamento_ordem\" values (2024, " +
                                           QString::number(o.numero) + ", " + p + ")");
    return sql;
}

TEST_P(CashFlowSources, SupplyForecast) {
    // Items: sequence, description, unit, quantity, received, unit price, total, approved.
    const QString open1000 = "1, 'Sal', 'kg', 10, 0, 100, 1000, 1";
    const QString partly = "2, 'Embalagem', 'un', 10, 4, 50, 500, 1";
    const QString over = "3, 'Etiqueta', 'un', 10, 12, 10, 100, 1";
    const QString fullyReceived = "4, 'Caixa', 'un', 10, 10, 10, 100, 1";
    const QString unapprovedOpen = "5, 'Fita', 'un', 10, 0, 10, 100, 0";
    // Installments: number, payment terms, date, percentage. Terms 2 are 5 days
    // after the delivery forecast of 01/03.
    const QString noDate = "1, 2, NULL, 100";
    const ReportParams on{.previsaoCompras = "S"};
    const SourceCase cases[] = {
        {"open, partly received and over-received items",
         supplyOrder({.numero = 1}, {open1000, partly, over}, {noDate}), Column::Despesa, march(6),
         1000 + 300 + 100, on},
        {"an installment with its own date",
         supplyOrder({.numero = 1}, {open1000}, {"1, 2, " + serial(march(20)) + ", 40"}),
         Column::Despesa, march(20), 400, on},
        {"approved items all received: nothing, though an unapproved one is open",
         supplyOrder({.numero = 1}, {fullyReceived, unapprovedOpen}, {noDate}),
         Column::Nowhere,
         {},
         0,
         on},
        {"order not approved",
         supplyOrder({.numero = 1, .aprovado = "N"}, {open1000}, {noDate}),
         Column::Nowhere,
         {},
         0,
         on},
        {"order not sent",
         supplyOrder({.numero = 1, .enviada = "0"}, {open1000}, {noDate}),
         Column::Nowhere,
         {},
         0,
         on},
        {"order written off",
         supplyOrder({.numero = 1, .baixa = march(2)}, {open1000}, {noDate}),
         Column::Nowhere,
         {},
         0,
         on},
        {"order of a purchase process",
         supplyOrder({.numero = 1, .processo = 7}, {open1000}, {noDate}), Column::Despesa, march(6),
         1000, on},
        {"forecast switched off",
         supplyOrder({.numero = 1}, {open1000}, {noDate}),
         Column::Nowhere,
         {},
         0},
    };
    for (const SourceCase& c : cases)
        check(c);
}

INSTANTIATE_TEST_SUITE_P(Engines, CashFlowSources, ::testing::ValuesIn(allEngines()), engineName);

} // namespace
