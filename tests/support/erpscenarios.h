#pragma once
// The hand-made ERP of March 2024 that several suites set up, in named
// pieces: the rows every case starts from, builders for the rows a case adds
// (titles, cost shares), and the scenarios more than one suite builds. Each
// piece is SQLite SQL for ErpDatabase::exec, which runs it on both engines.
//
//   ErpDatabase erp;
//   erp.exec(scenario::marchErp());
//   erp.exec({insert(Receivable{.id = 1, .vencimento = march(6)}), scenario::counterCheque()});
#include "platform/sql/dateserial.h"
#include "platform/sql/decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace veska::test {

inline QDate march(int day) {
    return QDate(2024, 3, day);
}
inline QString serial(const QDate& d) {
    return QString::number(veska::sql::toSerial(d));
}
inline QString sqlValue(const QVariant& v) {
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QDate)
        return serial(v.toDate());
    if (v.typeId() == QMetaType::QString)
        return u'\'' + v.toString().replace(u'\'', QLatin1String("''")) + u'\'';
    return v.toString();
}

struct Receivable {
    int id;
    QDate vencimento;
    double valor = 100;
    int empresa = 1;
    QVariant local = 1;
    QString numero = QStringLiteral("R-1");
    int cliente = 10;
    int empenho = 1;
    QVariant bordero;
    QVariant cobranca;
    QDate emissao = QDate(2024, 2, 1);
    QString origem = QStringLiteral("N");
    QVariant observacao;
};

struct Payable {
    int id;
    QDate vencimento;
    double valor = 80;
    QString aprovacao = QStringLiteral("A");
    int empresa = 1;
    QVariant local = 1;
    QString numero = QStringLiteral("P-1");
    int fornecedor = 20;
    QVariant indice;
    QDate emissao = QDate(2024, 2, 1);
    QString origem = QStringLiteral("N");
    QVariant nota;
    QVariant observacao;
};

inline QString insert(const Receivable& r) {
    return QStringLiteral(
               "insert into \"veska_fin.titulo_receber\"(sequencial_titulo_receber, "
               "codigo_empresa, codigo_empresa_local, numero_titulo, codigo_cliente, "
               "sequencial_especie_titulo, codigo_empenho, sequencial_bordero, "
               "id_especie_cobranca, data_emissao, data_vencimento, valor, origem, "
               "observacao) values (%1, %2, %3, %4, %5, 1, %6, %7, %8, %9, %10, %11, %12, %13)")
        .arg(r.id)
        .arg(r.empresa)
        .arg(sqlValue(r.local), sqlValue(r.numero))
        .arg(r.cliente)
        .arg(r.empenho)
        .arg(sqlValue(r.bordero), sqlValue(r.cobranca), serial(r.emissao), serial(r.vencimento),
             veska::sql::decimalDigits(r.valor))
        .arg(sqlValue(r.origem), sqlValue(r.observacao));
}

inline QString insert(const Payable& p) {
    return QStringLiteral(
               "insert into \"veska_fin.titulo_pagar\"(sequencial_titulo_pagar, "
               "codigo_empresa, codigo_empresa_local, numero_titulo, codigo_fornecedor, "
               "sequencial_especie_titulo, data_emissao, data_vencimento, valor, "
               "codigo_indice, situacao_aprovacao, origem, sequencial_nota_entrada, "
               "observacao) values (%1, %2, %3, %4, %5, 1, %6, %7, %8, %9, %10, %11, %12, %13)")
        .arg(p.id)
        .arg(p.empresa)
        .arg(sqlValue(p.local), sqlValue(p.numero))
        .arg(p.fornecedor)
        .arg(serial(p.emissao), serial(p.vencimento), veska::sql::decimalDigits(p.valor))
        .arg(sqlValue(p.indice), sqlValue(p.aprovacao), sqlValue(p.origem), sqlValue(p.nota),
             sqlValue(p.observacao));
}

inline QString share(int payable, int empenho, double valor) {
    return QStringLiteral("insert into \"veska_fin.custo_titulo_pagar\" values (%1, %2, %3)")
        .arg(payable)
        .arg(empenho)
        .arg(valor);
}

// A scenario a table of cases names: the rows it adds and the companies the
// user selects (none: the window's default).
struct NamedScenario {
    const char* name;
    QStringList sql;
    QList<int> selection = {};
};

namespace scenario {

// The rows every case starts from: companies 1, 2, 7 and 12 permitted to
// the login VESKA, company 3 not; clients 10 and 11, suppliers 20 and 21, the
// cattle owner 30; index 2 (US$) worth 5, index 3 without a quotation;
// account 1 of company 1 opened with 1000 and a limit of 500.
inline QString marchErp() {
    return QStringLiteral(R"SQL(
insert into "veska_fis.empresa"(codigo_empresa, razao_social) values
  (1, 'Alfa'), (2, 'Beta'), (3, 'Gama'), (7, 'Sete'), (12, 'Doze');
insert into "veska.usuario_empresa" values ('VESKA', 1), ('VESKA', 2), ('VESKA', 7), ('VESKA', 12);
insert into "veska_fin.especie_titulo" values (1, 'DUP', 'Duplicata');
insert into "veska_ger.empenho" values (1, 'Vendas', 'R', 1), (2, 'Fora do fluxo', 'D', 0),
  (3, 'Compras', 'D', 1);
insert into "veska_fin.cliente"(codigo_cliente, razao_social) values (10, 'Cliente Dez'),
  (11, 'Cliente Onze');
insert into "veska_mat.fornecedor"(codigo_fornecedor, razao_social) values
  (20, 'Fornecedor Vinte'), (21, 'Fornecedor Vinte e Um'), (30, 'Pecuarista Trinta');
insert into "veska_ven.entidade" values (30, 30, 'Pecuarista Trinta', 'F');
insert into "veska_fin.indice"(codigo_indice, sigla, descricao, moeda_local) values
  (1, 'R$', 'Real', 1), (2, 'US$', 'Dólar', 0), (3, 'XX', 'Sem cotação', 0);
insert into "veska_fin.cotacao_indice" values (2, 45292, 5.0), (3, 45292, 0);
insert into "veska_fin.carteira" values (1, 'Simples', 1), (2, 'Descontada', 0);
insert into "veska_fin.especie_cobranca" values (1, 'Boleto', 2);
insert into "veska_fin.conta_corrente"(sequencial_conta_corrente, codigo_empresa, descricao,
  codigo_indice, incide_fluxo, ativa, valor_limite, data_abertura, saldo_abertura) values
  (1, 1, 'Conta Movimento', 1, 1, 'S', 500, 45292, 1000);
insert into "veska_fin.especie_movimento" values (1, 'Cheque emitido', 'D', 1),
  (2, 'Débito', 'D', 0);
insert into "veska_mat.forma_pagamento" values (1, 'À vista', 0), (2, '5 dias', 5);
)SQL");
}

// One title each way at company 1: receivable R-1 of 100 due on Wednesday
// 06/03 and payable P-1 of 80 due on Thursday 07/03.
inline QStringList receivableAndPayable() {
    return {insert(Receivable{.id = 1, .vencimento = march(6), .numero = "R-1"}),
            insert(Payable{.id = 1, .vencimento = march(7), .numero = "P-1"})};
}

// Company 1 leaves pending payables out of the cash flow, company 2 counts them.
inline QString pendingPayablesAtCompanyTwo() {
    return QStringLiteral("insert into \"veska_fin.parametros\" values (1, 0, NULL), (2, 1, NULL)");
}

// A post-dated cheque of client 10 at the counter: received on 01/03, 60,
// falling due on Friday 08/03.
inline QString counterCheque() {
    return "insert into \"veska_fin.cheque_pre\"(sequencial_cheque_pre, codigo_empresa, "
           "codigo_empresa_local, codigo_cliente, sequencial_especie_titulo, codigo_empenho, "
           "numero_cheque, data, vencimento, valor, observacao) values (1, 1, 1, 10, 1, 1, "
           "'654321', " +
           serial(march(1)) + ", " + serial(march(8)) + ", 60, 'Cheque do balcão')";
}

// A cheque of 70 issued on account 1 on 01/03, falling due on 08/03.
inline QString issuedCheque() {
    return "insert into \"veska_fin.movimento_bancario\"(sequencial_movimento, "
           "sequencial_conta_corrente, codigo_especie_movimento, valor, data, data_vencimento, "
           "situacao) values (1, 1, 1, 70, " +
           serial(march(1)) + ", " + serial(march(8)) + ", 'A')";
}

// Supply order 42/2024 of company 1 to supplier 20, issued, sent and
// approved on 01/03 for delivery that day: 1 kg of salt for 10, paid in one
// instalment on the terms of 5 days after the delivery.
inline QStringList suppliesOrder() {
    return {"insert into \"veska_mat.ordem_compra\"(ano_ordem_compra, numero_ordem_compra, "
            "codigo_fornecedor, codigo_empresa, data_emissao, previsao_entrega, enviada, aprovado, "
            "observacao) values (2024, 42, 20, 1, " +
                serial(march(1)) + ", " + serial(march(1)) + ", 1, 'S', 'Insumos')",
            "insert into \"veska_mat.item_compra\" values (2024, 42, 1, 'Sal', 'kg', 1, 0, 10, "
            "10, 1)",
            "insert into \"veska_mat.pagamento_ordem\" values (2024, 42, 1, 2, NULL, 100)"};
}

// A cattle purchase from owner 30, ordered on 01/03: one group slaughtered on
// `abate` and expected to cost `previsto`, paid in one cash instalment on the
// date `agreed`, or on the slaughter date when that is NULL.
struct CattleGroup {
    int order;
    QDate abate;
    double previsto;
    int empresa = 1;
    QVariant agreed;
};

inline QStringList cattleOrder(const CattleGroup& g) {
    return {
        QStringLiteral("insert into \"veska_pec.ordem_compra_gado\" values (%1, %2, %3, %4, 30, "
                       "'AB', 'P', 'Lote %1')")
            .arg(g.order)
            .arg(g.empresa)
            .arg(serial(march(1)), serial(g.abate)),
        QStringLiteral("insert into \"veska_pec.item_ordem_compra_gado\" values (%1, %1, 'Boi', 1, "
                       "1, %2)")
            .arg(g.order)
            .arg(g.previsto),
        QStringLiteral(
            "insert into \"veska_pec.forma_pagamento_ordem_compra\" values (%1, %1, 1, %2, 100)")
            .arg(g.order)
            .arg(sqlValue(g.agreed))};
}

// Titles of companies 1, 7 and 2, and the user's selection of companies 7
// and 2.
inline NamedScenario selectedCompanies() {
    return {"selected companies",
            {insert(Receivable{.id = 1, .vencimento = march(6)}),
             insert(Receivable{.id = 2, .vencimento = march(7), .empresa = 7, .local = 7}),
             insert(Payable{.id = 1, .vencimento = march(8), .empresa = 2, .local = 2})},
            {7, 2}};
}

} // namespace scenario

} // namespace veska::test
