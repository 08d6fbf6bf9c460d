#pragma once
// Two reports of the kind the engine exists for, laid out by these tests for
// the engine's own features (not the product's layouts, which the cash-flow
// tests print), over SQLite data the fixture writes:
//
//   DailyCashFlowSample  A4 portrait in millimetres, one line per day from
//                        04/03/2024 (a Monday), a rule after every week
//                        (group on DOMINGO), the grand total once at the end
//                        (group over the whole report), an overdue box in the
//                        summary, "Página n de m" in the footer (two passes).
//                        90 days fill two pages, 300 six, 2000 over thirty.
//   DocumentListSample   A4 landscape in inches, receipts and payments in
//                        sections on new pages, documents grouped by due date
//                        and kept together, remarks that stretch, the amounts
//                        awaiting approval on a highlight, and a summary whose
//                        opening balance is a variable set from the first row.
//
// Tests print them to every device; their pages are also looked at.
#include "reporttestsupport.h"

#include "platform/report/report.h"
#include "tests/support/sqlquerypipeline.h"

#include <memory>

namespace reporttest {

// Rows of table "fluxo", one per day: DATA, DOMINGO (the week's Sunday),
// RECEBIDO, CHEQUES, PAGO, SALDO, and on every row EMPRESA, INICIO, FIM,
// SALDO_INICIAL and ATRASADOS.
class DailyCashFlowSample {
public:
    explicit DailyCashFlowSample(int days = 90);

    veska::report::Report& report() { return report_; }
    veska::test::SqlQueryPipeline& pipeline() { return *pipeline_; }
    // The expected grand totals, formatted as the report prints them.
    QString totalReceipts() const;
    QString totalPayments() const;

private:
    SqliteDatabase db_;
    std::unique_ptr<veska::test::SqlQueryPipeline> pipeline_;
    veska::report::Report report_;
    double receipts_ = 0;
    double payments_ = 0;
};

struct DocumentRow {
    int section; // 1 receipts, 2 payments
    QDate issued;
    QString document;
    QDate due; // invalid: no due date (prints blank)
    QString party;
    double amount;
    QString remark;
    double pending; // awaiting approval
};

class DocumentListSample {
public:
    DocumentListSample(const std::vector<DocumentRow>& rows, bool receipts, bool payments);
    // A realistic month of receivables and payables.
    static std::vector<DocumentRow> month();

    veska::report::Report& report() { return report_; }
    veska::test::SqlQueryPipeline& pipeline() { return *pipeline_; }

private:
    SqliteDatabase db_;
    std::unique_ptr<veska::test::SqlQueryPipeline> pipeline_;
    veska::report::Report report_;
    double openingBalance_ = 0;
};

} // namespace reporttest
