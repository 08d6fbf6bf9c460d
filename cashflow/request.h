#pragma once
// What a user asks of the cash-flow report, free of any window, and the one
// place where an ask becomes the report statements' parameters.
//
//   CashFlowRequest r;
//   r.layout = Layout::Analytic;
//   r.companies = {1, 2};                 // key 2 of the selection; empty: all permitted
//   r.from = QDate(2024, 3, 1);  r.to = QDate(2024, 3, 31);  r.baseDate = r.from;
//   r.openingBalance = 1000.50;           // empty: computed at the base date
//   r.payables = false;                   // the analytic report's receipts only
//
//   Query q;  q.setSql(relatorioAnaliticoSql());
//   bindStatementParameters(q, statementParameters(r, 1000.50, /*pending titles*/ 0));
//
// The report window maps its controls to a request and back; the batch mode
// of the host stand-in builds one from its command line; both hand it to
// CashFlowReport.
#include "cashflow/periods.h"
#include "platform/i18n/language.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace veska::data {
class Query;
}

namespace veska::cashflow {

enum class Layout {
    Synthetic, // one line per day, with the running balance
    Analytic,  // one line per document, receipts and payments in sections
    Documents, // the documents behind days of the synthetic report, or its overdue box
};

struct CashFlowRequest {
    Layout layout = Layout::Synthetic;
    // Company codes, in the order given; empty means every company the user
    // may see.
    QList<int> companies;
    // 0: every local company.
    int localCompany = 0;
    QDate from, to;
    QDate baseDate;
    // Empty: what leaving the base date in the window computes.
    std::optional<double> openingBalance;
    // The analytic report's sections; the synthetic report has both always.
    bool receivables = true;
    bool payables = true;
    bool supplyForecast = false;
    bool cattleForecast = false;
    // The synthetic report ends with a page of its balance chart.
    bool chart = false;
    // The report engine's own words, the workbook's and the lines' labels.
    // Empty: the report engine follows the session's language and the rest
    // speaks Portuguese.
    std::optional<i18n::Language> language = i18n::Language::Portuguese;
    // Layout::Documents: the days of the synthetic report whose documents are
    // listed (firstDay to lastDay, inside the period), or with `overdue` the
    // receipts its "Atrasados" box adds up; the period and everything else
    // are the synthetic report's. balanceBefore is the balance the synthetic
    // report carries into firstDay; empty, it is worked out from the
    // synthetic report of the same request.
    QDate firstDay, lastDay;
    bool overdue = false;
    std::optional<double> balanceBefore;
    // The synthetic report by day, week or month: a week's or a month's line
    // sums the daily lines it covers (periods.h).
    Periodicity periodicity = Periodicity::Daily;
    // The balance the company must keep; empty: no guard.
    std::optional<double> minimumBalance;
};

// The report statements' parameters, one field each, in the statements' own
// terms (flags as 1/0, forecast switches as "S"/"N").
struct StatementParameters {
    int filtrarEmpresa = 0;
    int empresaLocal = 0;
    double saldoInicial = 0;
    QDate dataInicial;
    QDate dataFinal;
    QDate dataBase;
    int incluirPendente = 0;
    QString previsaoCompras = QStringLiteral("N");
    QString previsaoGado = QStringLiteral("N");
    int pagar = 1;
    int receber = 1;
    // The documents statement's own: the asked days, the overdue switch
    // (1 the overdue receipts, 0 the asked days; the workbook's statement
    // takes 2, both) and the balance carried into the first asked day.
    QDate diaInicial;
    QDate diaFinal;
    int atrasados = 0;
    double saldoAnterior = 0;
};

// What opening a day of a synthetic report shows: the documents the
// synthetic report sums into that day's line, with its period, companies,
// local company, base date and forecasts; balanceBefore is the balance the
// synthetic report carries into that day (the one it printed on the day
// before).
CashFlowRequest dayRequest(const CashFlowRequest& synthetic, const QDate& day,
                           double balanceBefore);

// What opening the "Atrasados" box shows: the receipts the synthetic report
// adds up there (receivable titles and received cheques that fell due before
// its period and are still open at its base date), with its opening balance.
CashFlowRequest overdueRequest(const CashFlowRequest& synthetic, double openingBalance);

// The parameters of a request, once its opening balance and the company's
// pending-titles flag (veska_fin.parametros) are known.
StatementParameters statementParameters(const CashFlowRequest& request, double openingBalance,
                                        int pendingTitlesFlag);

// Sets every parameter the query's text names: the synthetic and analytic
// statements take all of them but p_pagar and p_receber, which only the
// analytic one has.
void bindStatementParameters(data::Query& query, const StatementParameters& parameters);

// Sets the opening-balance statement's parameters (Q_Saldo_Inicial).
void bindOpeningBalanceParameters(data::Query& query, const CashFlowRequest& request);

} // namespace veska::cashflow
