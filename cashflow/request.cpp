/*
 * Turns a CashFlowRequest into the values the report statements bind, and derives from a synthetic
 * request the ones that list the documents behind it. The derived requests are copies, so the
 * period, companies, base date and forecasts carry over and the original is untouched.
 * statementParameters settles flags and days without a database, then bindStatementParameters
 * writes them into a query. The opening-balance statement is bound straight from the request
 * instead, since its result is an input of statementParameters.
 */
#include "request.h"

#include "platform/data/query.h"

namespace veska::cashflow {

StatementParameters statementParameters(const CashFlowRequest& request, double openingBalance,
                                        int pendingTitlesFlag) {
    const bool analytic = request.layout == Layout::Analytic;
    StatementParameters p;
    // Only whether to filter goes into the parameters, not the codes themselves. An empty list
    // means all companies, hence 0.
    p.filtrarEmpresa = request.companies.isEmpty() ? 0 : 1;
    p.empresaLocal = request.localCompany;
    p.saldoInicial = openingBalance;
    p.dataInicial = request.from;
    p.dataFinal = request.to;
    p.dataBase = request.baseDate;
    p.incluirPendente = pendingTitlesFlag;
    p.previsaoCompras = request.supplyForecast ? QStringLiteral("S") : QStringLiteral("N");
    p.previsaoGado = request.cattleForecast ? QStringLiteral("S") : QStringLiteral("N");
    // Only the analytic layout can drop a section. With payables false, an analytic request gives
    // 0 here but a synthetic one still gives 1.
    p.pagar = !analytic || request.payables ? 1 : 0;
    p.receber = !analytic || request.receivables ? 1 : 0;
    // Overdue: no day is asked (the first after the last).
    p.atrasados = request.overdue ? 1 : 0;
    // For an overdue request whose period starts on 01/03/2024, the days become 01/03/2024 to
    // 29/02/2024, a range that matches no day.
    p.diaInicial = request.overdue ? request.from : request.firstDay;
    p.diaFinal = request.overdue ? request.from.addDays(-1) : request.lastDay;
    // Only an empty balanceBefore falls back to the opening balance; a carried balance of 0 is
    // kept.
    p.saldoAnterior = request.balanceBefore.value_or(openingBalance);
    return p;
}

CashFlowRequest dayRequest(const CashFlowRequest& synthetic, const QDate& day,
                           double balanceBefore) {
    CashFlowRequest r = synthetic;
    r.layout = Layout::Documents;
    r.firstDay = day;
    r.lastDay = day;
    // Must be cleared: with overdue set, statementParameters ignores firstDay and lastDay.
    r.overdue = false;
    r.balanceBefore = balanceBefore;
    r.chart = false;
    return r;
}

CashFlowRequest overdueRequest(const CashFlowRequest& synthetic, double openingBalance) {
    CashFlowRequest r = synthetic;
    r.layout = Layout::Documents;
    // Null days do no harm here, because statementParameters works from the period's start when
    // overdue is set.
    r.firstDay = QDate();
    r.lastDay = QDate();
    r.overdue = true;
    r.openingBalance = openingBalance;
    r.balanceBefore = openingBalance;
    r.chart = false;
    return r;
}

void bindStatementParameters(data::Query& q, const StatementParameters& p) {
    // A name the statement lacks is skipped, so one list serves statements with different
    // parameters. A parameter renamed in the SQL must be renamed here too, as the mismatch raises
    // nothing.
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
    set("dia_inicial", [&](data::Param& v) { v.setAsDate(p.diaInicial); });
    set("dia_final", [&](data::Param& v) { v.setAsDate(p.diaFinal); });
    set("atrasados", [&](data::Param& v) { v.setAsInteger(p.atrasados); });
    set("saldo_anterior", [&](data::Param& v) { v.setAsFloat(p.saldoAnterior); });
}

// There is no test for an absent name here, so the statement is expected to have these four
// parameters.
void bindOpeningBalanceParameters(data::Query& q, const CashFlowRequest& r) {
    q.paramByName(QStringLiteral("codigo_empresa_local")).setAsInteger(r.localCompany);
    q.paramByName(QStringLiteral("data_base")).setAsDate(r.baseDate);
    q.paramByName(QStringLiteral("data_inicial")).setAsDate(r.from);
    q.paramByName(QStringLiteral("data_final")).setAsDate(r.to);
}

} // namespace veska::cashflow
