#pragma once
// The statements of the cash-flow report, in Oracle's dialect, as the form's
// queries hold them:
//
//   Q_EmpresaLocal        the companies the user may choose as local company,
//                         plus the "<Todas>" row (code 0)
//   Q_Saldo_Inicial       the opening balance at the base date
//   Q_Relatorio           synthetic report: one row per day of the period with
//                         receipts, payments and the running balance
//   Q_RelatorioAnalitico  analytic report: one row per document, receipts
//                         (ORDEM 1) then payments (ORDEM 2), with the totals
//
// Both report statements unite the same movement sources: receivable titles,
// export receivables net of exchange contracts, payable titles split by their
// cost shares, payables under exchange contracts, pre-dated cheques issued
// (synthetic only) and received, and the supply and cattle purchase
// forecasts. Every source yields movement rows: a date, a kind ('R' title
// receivable, 'RC' cheque receivable, 'D' payment), an approval state ('A',
// 'N'), an amount and a class against the period ('VC' before, 'PR' inside,
// 'AV' after).
//
// Parameters (bound by name): filtrarEmpresa, empresa_local, saldo_inicial,
// data_inicial, data_final, data_base, incluir_titulo_pendente_fluxo,
// previsao_compras, previsao_gado, and for the analytic statement p_pagar,
// p_receber. Q_Saldo_Inicial takes data_base, data_inicial, data_final and
// codigo_empresa_local.
#include "cashflow/request.h"
#include "platform/data/field.h"

namespace veska::data {
class Query;
}

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <utility>
#include <vector>

namespace veska::cashflow {

QStringList empresaLocalSql();
QStringList saldoInicialSql();
// The movement sources a statement names. A source a request cannot read
// (the forecasts not asked for; in the analytic report the receipts without
// p_receber, the payments without p_pagar) is left out of the text, so that
// the server neither plans it nor loads what it knows of its tables; the
// sources keep their own filters, so a text with every source gives the same
// rows. A statement with no source left names them all.
struct StatementSources {
    bool receipts = true;
    bool payments = true;
    bool supplyForecast = true;
    bool cattleForecast = true;
    bool operator==(const StatementSources&) const = default;
};
// The sources the parameters let a statement read (receipts and payments by
// p_receber and p_pagar, which the synthetic statement's sources do not read).
StatementSources statementSources(const StatementParameters& parameters);

QStringList relatorioSqlFor(const StatementSources& sources);
QStringList relatorioAnaliticoSqlFor(const StatementSources& sources);
// The statements with every source.
QStringList relatorioSql();
QStringList relatorioAnaliticoSql();
// One row of what a report without rows prints (the header's columns, the
// title, the totals of the summary), for a period without movement.
QStringList relatorioSemMovimentoSql();
QStringList relatorioAnaliticoSemMovimentoSql();

// The header columns every report statement carries: P_EMPRESA_LOCAL,
// P_EMPRESA, P_DATA_BASE, P_DATA_INICIAL, P_DATA_FINAL, P_USERNAME and
// P_SALDO_INICIAL, as lines of a select list.
QString headerColumns();

// Column types that every engine must hand back alike (computed dates above
// all), to be set on the query as persistent field types.
using FieldTypes = std::vector<std::pair<QString, data::FieldType>>;
// The types of the columns headerColumns() adds (P_EMPRESA_LOCAL ... P_SALDO_INICIAL).
FieldTypes headerFieldTypes();
// The columns of a document line, as the analytic statement and the
// documents statement both list them (due and issue dates, number, entity,
// remark, kind and approval).
FieldTypes documentFieldTypes();
// A statement's column types: its own columns, the header's, then its amounts
// (all Float).
FieldTypes statementFieldTypes(FieldTypes own, std::initializer_list<const char*> amounts);
FieldTypes relatorioFieldTypes();
FieldTypes relatorioAnaliticoFieldTypes();

// The display format of the synthetic statement's amounts, set once it is open.
void setAmountFormats(data::Query& relatorio);

// The longest company list P_EMPRESA shows; a longer one is cut after the last
// whole code that fits and ends in "...".
inline constexpr int kCompanyListWidth = 100;

} // namespace veska::cashflow
