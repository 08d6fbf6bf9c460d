#pragma once
// The hand-made ERP of March 2024 (tests/support/erpscenarios.h) for the
// cash-flow statements, and runners that return what the synthetic and
// analytic reports show. The period runs from Monday 04/03 to Sunday 31/03;
// the base date is 04/03 unless a case says otherwise.
#include "cashflow/periods.h"
#include "cashflow/request.h"
#include "cashflow/statements.h"
#include "platform/data/query.h"
#include "tests/support/erpdatabase.h"
#include "tests/support/erpscenarios.h"

#include <QDate>
#include <QVariant>
#include <map>
#include <optional>

namespace veska::test {

// A case's parameters are the statements' own; a date a case leaves empty is
// these tests' (the period 04/03 to 31/03, the base date 04/03).
using ReportParams = cashflow::StatementParameters;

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

// The parameters of a case, its empty dates filled in.
inline cashflow::StatementParameters parameters(ReportParams p) {
    if (!p.dataInicial.isValid())
        p.dataInicial = march(4);
    if (!p.dataFinal.isValid())
        p.dataFinal = march(31);
    if (!p.dataBase.isValid())
        p.dataBase = march(4);
    return p;
}

inline void bind(data::Query& q, const ReportParams& p) {
    cashflow::bindStatementParameters(q, parameters(p));
}

// One of the library's statements over a case, open.
inline void openCase(data::Query& q, const QStringList& sql, const cashflow::FieldTypes& types,
                     const ReportParams& p, const QString& database = QStringLiteral("Data_Base")) {
    q.setDatabaseName(database);
    q.setSql(sql);
    for (const auto& [name, type] : types)
        q.setFieldType(name, type);
    bind(q, p);
    q.open();
}

inline SyntheticResult runSynthetic(const ReportParams& p = {},
                                    const QString& database = QStringLiteral("Data_Base")) {
    data::Query q;
    openCase(q, cashflow::relatorioSql(), cashflow::relatorioFieldTypes(), p, database);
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

// The synthetic statement's rows as the report's day lines.
inline std::vector<cashflow::FlowLine> syntheticDayLines(const ReportParams& p) {
    data::Query q;
    openCase(q, cashflow::relatorioSql(), cashflow::relatorioFieldTypes(), p);
    return cashflow::dayLines(q);
}

inline AnalyticResult runAnalytic(const ReportParams& p = {}) {
    data::Query q;
    openCase(q, cashflow::relatorioAnaliticoSql(), cashflow::relatorioAnaliticoFieldTypes(), p);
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

// A fresh ERP database with the base rows and a Data_Base component over it.
class CashFlowFixture {
public:
    explicit CashFlowFixture(sql::Engine engine = engineUnderTest())
        : erp_(engine), component_(erp_.component(QStringLiteral("Data_Base"))) {
        erp_.exec(scenario::marchErp());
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
