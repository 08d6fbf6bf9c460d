#include "request.h"

#include "platform/data/query.h"

namespace veska::cashflow {

StatementParameters statementParameters(const CashFlowRequest& request, double openingBalance,
                                        int pendingTitlesFlag) {
    const bool analytic = request.layout == Layout::Analytic;
    StatementParameters p;
    p.filtrarEmpresa = request.companies.isEmpty() ? 0 : 1;
    p.empresaLocal = request.localCompany;
    p.saldoInicial = openingBalance;
    p.dataInicial = request.from;
    p.dataFinal = request.to;
    p.dataBase = request.baseDate;
    p.incluirPendente = pendingTitlesFlag;
    p.previsaoCompras = request.supplyForecast ? QStringLiteral("S") : QStringLiteral("N");
    p.previsaoGado = request.cattleForecast ? QStringLiteral("S") : QStringLiteral("N");
    p.pagar = !analytic || request.payables ? 1 : 0;
    p.receber = !analytic || request.receivables ? 1 : 0;
    return p;
}

CashFlowRequest dayRequest(const CashFlowRequest& synthetic, const QDate& day,
                           double balanceBefore) {
    CashFlowRequest r = synthetic;
    r.layout = Layout::Analytic;
    r.from = day;
    r.to = day;
    r.openingBalance = balanceBefore;
    r.receivables = true;
    r.payables = true;
    r.chart = false;
    return r;
}

CashFlowRequest overdueRequest(const CashFlowRequest& synthetic, double openingBalance) {
    CashFlowRequest r = synthetic;
    r.layout = Layout::Analytic;
    r.from = kEarliestDay;
    r.to = synthetic.from.addDays(-1);
    r.openingBalance = openingBalance;
    r.receivables = true;
    r.payables = false;
    // Forecasts are purchases still to pay: no receipt of theirs is overdue.
    r.supplyForecast = false;
    r.cattleForecast = false;
    r.chart = false;
    return r;
}

void bindStatementParameters(data::Query& q, const StatementParameters& p) {
    const auto set = [&q](const char* name, auto&& assign) {
        if (data::Param* param = q.findParam(QLatin1String(name)))
            assign(*param);
    };
    set("filtrarEmpresa", [&](data::Param& v) { v.setAsInteger(p.filtrarEmpresa); });
    set("empresa_local", [&](data::Param& v) { v.setAsInteger(p.empresaLocal); });
    set("saldo_inicial", [&](data::Param& v) { v.setAsFloat(p.saldoInicial); });
    set("data_inicial", [&](data::Param& v) { v.setAsDate(p.dataInicial); });
    set("data_final", [&](data::Param& v) { v.setAsDate(p.dataFinal); });
    set("data_base", [&](data::Param& v) { v.setAsDate(p.dataBase); });
    set("incluir_titulo_pendente_fluxo",
        [&](data::Param& v) { v.setAsInteger(p.incluirPendente); });
    set("previsao_compras", [&](data::Param& v) { v.setAsString(p.previsaoCompras); });
    set("previsao_gado", [&](data::Param& v) { v.setAsString(p.previsaoGado); });
    set("p_pagar", [&](data::Param& v) { v.setAsInteger(p.pagar); });
    set("p_receber", [&](data::Param& v) { v.setAsInteger(p.receber); });
}

void bindOpeningBalanceParameters(data::Query& q, const CashFlowRequest& r) {
    q.paramByName(QStringLiteral("codigo_empresa_local")).setAsInteger(r.localCompany);
    q.paramByName(QStringLiteral("data_base")).setAsDate(r.baseDate);
    q.paramByName(QStringLiteral("data_inicial")).setAsDate(r.from);
    q.paramByName(QStringLiteral("data_final")).setAsDate(r.to);
}

} // namespace veska::cashflow
