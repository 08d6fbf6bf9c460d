#pragma once
// The cash flow as a workbook a finance user keeps working in: a sheet laid
// out as the synthetic report, whose running balance is made of formulas (so
// a payment edited on one day moves every later balance), the documents
// behind its lines on a sheet of their own, each line linked to its first
// document, the overdue receipts on a third sheet and, for a run compared
// with a snapshot, what changed since it on a fourth.
//
//   WorkbookHeader h;            // companies, period, base date, balances
//   std::vector<FlowLine> lines = periodLines(days, Periodicity::Weekly, from, to);
//   writeCashFlowWorkbook("/tmp/fluxo.xlsx", h, lines, documents, overdue);
//
// Sheet "Fluxo de Caixa" (the name in the session's language):
//
//   A1  the title                        A2..A5  companies, local company,
//   period and base date, opening balance (B4) and minimum balance (B5)
//   row 7 headings: Data, Recebimento, Cheque, Total a Receber, Pagamento,
//   Pendente, Saldo Atual; one row per line from row 8, a total row after.
//   D = B + C; G = the balance before + D - E (B4 + D8 - E8 on the first line);
//   a line whose balance is below B5 is filled red by a conditional format.
//
// Numbers and dates are typed cells with display formats ("#,##0.00",
// "dd/mm/yyyy") that every reader shows in its own locale's separators.
// Sheet "Comparação", with a comparison: the closing balance then and now,
// one row per changed document (its change as the comparison's CSV codes it:
// NOVO, QUITADO, PARCIAL, PRORROGADO, REAVALIADO, SAIU) with its effect on
// the closing balance, the effects' sum as a formula, and a check row:
// then + the effects = now.
//
// The file appears whole or not at all (it is written beside `path` first).
#include "cashflow/comparison.h"
#include "cashflow/periods.h"
#include "platform/i18n/language.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace veska::cashflow {

struct WorkbookHeader {
    QString companies;    // as the report's header shows them ("1,5" or "< Todas >")
    QString localCompany; // likewise
    QDate from, to, baseDate;
    double openingBalance = 0;
    double minimumBalance = 0;
    Periodicity periodicity = Periodicity::Daily;
    i18n::Language language = i18n::Language::Portuguese;
};

// One document behind a line: the day it counts on and its own due date
// (they differ by a bank float, an extension, a weekend or holiday: `reason`),
// its kind ('R' receivable title, 'RC' received cheque, 'D' payment), number,
// entity, approval state ('A', 'N') and the amount as the line counts it.
struct WorkbookDocument {
    QDate dataFluxo, dataVencimento;
    QString tipo, documento, entidade, aprovacao, reason;
    double valor = 0;
};

// Writes the workbook; throws veska::Error when it cannot be written, leaving
// whatever was at `path` as it was. `documents` come in the order of the
// days they count on; `comparison`, when given, adds its sheet.
void writeCashFlowWorkbook(const QString& path, const WorkbookHeader& header,
                           const std::vector<FlowLine>& lines,
                           const std::vector<WorkbookDocument>& documents,
                           const std::vector<WorkbookDocument>& overdue,
                           const Comparison* comparison = nullptr);

// The sheets' names in the session's language.
QString flowSheetName(i18n::Language language);
QString documentsSheetName(i18n::Language language);
QString overdueSheetName(i18n::Language language);
QString comparisonSheetName(i18n::Language language);

} // namespace veska::cashflow
