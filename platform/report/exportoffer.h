#pragma once
// What the preview's Exportar offers for the report on screen, given by
// whoever shows the report for as long as it shows: the statement's rows for
// the spreadsheet and, for a report that has one, a workbook to keep working
// in. The PDF is always the report itself.
//
//   report::ExportScope offered(report, {&statement, [&](const QString& path) { ... }});
//   show(report);            // the preview's Exportar finds the offer by the report
#include <QString>

#include <functional>

namespace veska::data {
class Query;
}

namespace veska::report {

class Report;

struct ExportOffer {
    data::Query* rows = nullptr;                       // empty: no spreadsheet of rows
    std::function<void(const QString& path)> workbook; // empty: no workbook
};

// The offer for `report` while a scope lives; a scope made inside another
// for the same report stands for it until it ends.
class ExportScope {
public:
    ExportScope(const Report& report, ExportOffer offer);
    ~ExportScope();
    ExportScope(const ExportScope&) = delete;
    ExportScope& operator=(const ExportScope&) = delete;

private:
    const Report* report_;
};

// The offer for `report`, or null.
const ExportOffer* exportOffer(const Report& report);

} // namespace veska::report
