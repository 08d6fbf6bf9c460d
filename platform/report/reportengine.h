#pragma once
// Generation: lays a report's pages out into display lists and hands them to
// a page sink (a device, the viewer, or a collector in tests).
//
//   PageCollector pages;
//   if (ReportEngine(report).generate(pages) == ReportEngine::Outcome::Completed)
//       show(pages.pages());
//
// How a report prints, row by row:
//  - the page header opens every page, the page footer closes it at the
//    bottom margin; group headers marked for it are printed again under the
//    page header of a page their group continues on;
//  - where a group's break field changes, the footers of the groups that end
//    print (innermost first, with the pipeline back on the group's last row),
//    then the headers of the groups that start (outermost first);
//  - a group header never stays alone at the foot of a page: when it and the
//    first detail line do not fit, they move to the next page together;
//  - a group with newPage starts on a fresh page unless the page holds no rows
//    yet; a group with keepTogether that would be split moves to a new page
//    when it fits on one (when it does not, it flows across pages);
//  - a band taller than a whole page continues on the next one between lines;
//  - the summary follows the last footers;
//  - a report whose pipeline has no rows prints its page header, the no-data
//    band and the summary, reading their fields from the report's no-data
//    pipeline when it has one (no group header or footer prints).
// Every page is laid out once and handed to the sink as soon as it is
// complete. A report of two passes prints its page count: those texts are
// laid out with "…" for the count, and the sink writes the total in once the
// last page is known (a PDF fills it in at the end of the file, the viewer
// repaints it, the printer holds the pages that name it until then).
//
// Cancelling (the progress handler returned false) and errors make the sink
// abort: nothing half-written stays behind. Errors (database, bad field
// names, device failures) propagate as exceptions.
#include "platform/report/displaylist.h"
#include "platform/report/report.h"

namespace veska::report {

class ReportEngine {
public:
    enum class Outcome { Completed, Cancelled };

    explicit ReportEngine(Report& report) : report_(report) {}

    // A generation already running for this report (re-entered from an event
    // the progress handler processed) makes this call return Cancelled at once.
    Outcome generate(PageSink& sink, const ProgressHandler& progress = {});

private:
    Report& report_;
};

} // namespace veska::report
