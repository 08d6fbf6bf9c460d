#pragma once
// Two business reports of the kind the engine exists for, over SQLite data
// the fixture writes: a daily cash flow (A4 portrait, millimetres, weeks and a
// grand total) and a document list (A4 landscape, inches, sections on new
// pages, due dates kept together, remarks that stretch, highlighted amounts).
// Tests print them to every device; their pages are also looked at.
#include "reporttestsupport.h"

#include "platform/report/report.h"
#include "tests/support/sqlquerypipeline.h"

#include <memory>

namespace reporttest {

// One line per day from 04/03/2024, Monday; weeks break on DOMINGO.
class DailyCashFlowSample {
public:
    explicit DailyCashFlowSample(int days = 90, bool forecasts = true);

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
