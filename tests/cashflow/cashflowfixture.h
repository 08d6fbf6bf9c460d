#pragma once
// A small hand-made ERP for the cash-flow statements, and runners that return
// what the synthetic and analytic reports show.
//
// The period is March 2024: from Monday 04/03 to Sunday 31/03; the base date
// is 04/03 unless a case says otherwise. Companies 1, 2, 7 and 12 are
// permitted to the login VESKA, company 3 is not. Index 2 (US$) is worth 5.
#include "cashflow/request.h"
#include "cashflow/statements.h"
#include "platform/data/query.h"
#include "platform/sql/dateserial.h"
#include "platform/sql/decimal.h"
#include "tests/support/erpdatabase.h"

#include <QDate>
#include <QVariant>
#include <map>
#include <optional>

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

// The statements' parameters, with the defaults of these tests.
struct ReportParams {
    int filtrarEmpresa = 0;
    int empresaLocal = 0;
    double saldoInicial = 0;
    QDate dataInicial = march(4);
    QDate dataFinal = march(31);
    QDate dataBase = march(4);
    int incluirPendente = 0;
    QString previsaoCompras = QStringLiteral("N");
    QString previsaoGado = QStringLiteral("N");
    int pagar = 1;
    int receber = 1;
};

struct DayRow {
    QString semana;
    QDate domingo;
    double recebimento = 0, cheque = 0, receita = 0, despesa = 0, pendente = 0;
    double saldoFinal = 0, saldoDia = 0;
};

struct SyntheticResult {
    std::map<QDate, DayRow> days;
    QList<QDate> order;
    double totalAtrasados = 0;
    QString pEmpresa, pEmpresaLocal, pUsername;
    double pSaldoInicial = 0;
};

struct AnalyticRow {
    int ordem;
    QDate vencimento, emissao;
    QString documento;
    qint64 entidade;
    QString nome, observacao, tipo, aprovacao;
    double valor, pendente;
};

struct AnalyticResult {
    QList<AnalyticRow> rows;
    QString titulo;
    QStringList secoes; // DESCRICAO_ORDEM per row
    double totalDespesa = 0, totalReceita = 0, saldoDia = 0, saldoAtual = 0;
};

// The statements' parameters of a case, bound through the library's binding.
inline cashflow::StatementParameters parameters(const ReportParams& p) {
    return {p.filtrarEmpresa, p.empresaLocal, p.saldoInicial,    p.dataInicial,
            p.dataFinal,      p.dataBase,     p.incluirPendente, p.previsaoCompras,
            p.previsaoGado,   p.pagar,        p.receber};
}

inline void bind(data::Query& q, const ReportParams& p) {
    cashflow::bindStatementParameters(q, parameters(p));
}

inline SyntheticResult runSynthetic(const ReportParams& p = {},
                                    const QString& database = QStringLiteral("Data_Base")) {
    data::Query q;
    q.setDatabaseName(database);
    q.setSql(cashflow::relatorioSql());
    for (const auto& [name, type] : cashflow::relatorioFieldTypes())
        q.setFieldType(name, type);
    bind(q, p);
    q.open();
    SyntheticResult r;
    for (q.first(); !q.eof(); q.next()) {
        const QDate day = QDate::fromString(q.fieldByName("DATA").asString(), "dd/MM/yyyy");
        DayRow row;
        row.semana = q.fieldByName("SEMANA").asString();
        row.domingo = q.fieldByName("DOMINGO").asDate();
        row.recebimento = q.fieldByName("VALOR_RECEBIMENTO").asFloat();
        row.cheque = q.fieldByName("VALOR_CHEQUE").asFloat();
        row.receita = q.fieldByName("VALOR_RECEITA").asFloat();
        row.despesa = q.fieldByName("VALOR_DESPESA").asFloat();
        row.pendente = q.fieldByName("VALOR_DESPESA_PENDENTE").asFloat();
        row.saldoFinal = q.fieldByName("SALDO_FINAL").asFloat();
        row.saldoDia = q.fieldByName("SALDO_DIA").asFloat();
        r.days[day] = row;
        r.order << day;
        r.totalAtrasados = q.fieldByName("VALOR_TOTAL_ATRASADOS").asFloat();
        r.pEmpresa = q.fieldByName("P_EMPRESA").asString();
        r.pEmpresaLocal = q.fieldByName("P_EMPRESA_LOCAL").asString();
        r.pUsername = q.fieldByName("P_USERNAME").asString();
        r.pSaldoInicial = q.fieldByName("P_SALDO_INICIAL").asFloat();
    }
    return r;
}

inline AnalyticResult runAnalytic(const ReportParams& p = {}) {
    data::Query q;
    q.setSql(cashflow::relatorioAnaliticoSql());
    for (const auto& [name, type] : cashflow::relatorioAnaliticoFieldTypes())
        q.setFieldType(name, type);
    bind(q, p);
    q.open();
    AnalyticResult r;
    for (q.first(); !q.eof(); q.next()) {
        r.rows << AnalyticRow{static_cast<int>(q.fieldByName("ORDEM").asInteger()),
                              q.fieldByName("DATA_VENCIMENTO").asDate(),
                              q.fieldByName("DATA_EMISSAO").asDate(),
                              q.fieldByName("NUMERO_DOCUMENTO").asString(),
                              q.fieldByName("CODIGO_ENTIDADE").asInteger(),
                              q.fieldByName("RAZAO_SOCIAL").asString(),
                              q.fieldByName("OBSERVACAO").asString(),
                              q.fieldByName("TIPO").asString(),
                              q.fieldByName("SITUACAO_APROVACAO").asString(),
                              q.fieldByName("VALOR").asFloat(),
                              q.fieldByName("VALOR_DESPESA_PENDENTE").asFloat()};
        r.titulo = q.fieldByName("DESCRICAO_RELATORIO").asString();
        r.secoes << q.fieldByName("DESCRICAO_ORDEM").asString();
        r.totalDespesa = q.fieldByName("VALOR_TOTAL_DESPESA").asFloat();
        r.totalReceita = q.fieldByName("VALOR_TOTAL_RECEITA").asFloat();
        r.saldoDia = q.fieldByName("SALDO_DIA").asFloat();
        r.saldoAtual = q.fieldByName("SALDO_ATUAL").asFloat();
    }
    return r;
}

// The report's company selection (key 2), written on the report's own
// connection: on a server each connection sees only its own selection.
inline void selectCompanies(const QList<int>& codes,
                            const QString& database = QStringLiteral("Data_Base")) {
    data::Query del;
    del.setDatabaseName(database);
    del.setSql(QStringLiteral("delete veska.clausula_in where chave = 2"));
    del.execSQL();
    for (int c : codes) {
        data::Query ins;
        ins.setDatabaseName(database);
        ins.setSql(QStringLiteral("insert into veska.clausula_in(chave, numero) values (2, :n)"));
        ins.paramByName(QStringLiteral("n")).setValue(c);
        ins.execSQL();
    }
}

// The base rows every case starts from.
inline const char* baseFixtureSql() {
    return R"SQL(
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
)SQL";
}

// A fresh ERP database with the base rows and a Data_Base component over it.
class CashFlowFixture {
public:
    explicit CashFlowFixture(sql::Engine engine = engineUnderTest())
        : erp_(engine), component_(erp_.component(QStringLiteral("Data_Base"))) {
        erp_.exec(QString::fromLatin1(baseFixtureSql()));
    }
    QString path() const { return erp_.path(); }
    // What veska-host's --db takes: the file, or the server's address.
    QString serverName() const { return erp_.serverName(); }
    void exec(const QString& sql) { erp_.exec(sql); }
    void exec(const QStringList& sqls) {
        for (const QString& s : sqls)
            erp_.exec(s);
    }
    void selectCompanies(const QList<int>& codes) { veska::test::selectCompanies(codes); }
    ErpDatabase& erp() { return erp_; }

private:
    ErpDatabase erp_;
    std::unique_ptr<data::Database> component_;
};

} // namespace veska::test
