#pragma once
// The comparison of a run with a snapshot as a report of its own: a headline
// (the balance at the end of the period then and now, and the five documents
// that moved it most), the days of the period (balance then, now and the
// difference, receipts and payments then and now), then the changed
// documents grouped by what happened, each with its effect on the balance.
//
//   ComparisonReport printed(compareSnapshots(then, now, erpFacts(now)));
//   printed.writePdf("/tmp/comparacao.pdf");
//   printed.report().print(*report::makePrinterDevice(target, report::PrintDialog::Hidden));
//
// The report owns its rows (a memory pipeline of the comparison's lines), so
// it previews, prints and writes PDF like the synthetic report.
#include "cashflow/comparison.h"
#include "platform/report/datapipeline.h"
#include "platform/report/devices.h"
#include "platform/report/report.h"

#include <memory>

namespace veska::cashflow {

class ComparisonReport {
public:
    // Its titles, headings and the engine's own words in `language`.
    explicit ComparisonReport(const Comparison& comparison,
                              report::Language language = report::Language::Portuguese);
    ComparisonReport(const ComparisonReport&) = delete;
    ComparisonReport& operator=(const ComparisonReport&) = delete;

    report::Report& report() { return *report_; }
    report::MemoryPipeline& rows() { return rows_; }
    // Direct: the caller stages the file (a batch run's outputs).
    void writePdf(const QString& path, report::FileWrite write = report::FileWrite::Atomic);

private:
    report::MemoryPipeline rows_;
    std::unique_ptr<report::Report> report_;
};

} // namespace veska::cashflow
