#pragma once
// What the lookup dialogs do alike with their query: where it runs, how a grid
// shows it, how Open keeps it only while the dialog is up, and how the chosen
// row's value and a title click's ordering reach it. Each dialog keeps its own
// outer text (lookup/querycomposition.h) and its own search step.
//
//   setUpLookupQuery(Query, "Query");         // on "Data_Base"
//   showQueryWithAutoColumns(*DBGrid1(), Query);
//   connectTitleAndDoubleClick(this, *DBGrid1());
//   ...
//   const ClosedAtEnd closedAtEnd{Query};     // in Open
//   reopenWith(Query, outerQueryGlobal5(SQL, OrderField));
//   return resultFieldValue(Query, ResultField);
#include "lookup/datatableview.h"
#include "platform/app/application.h"
#include "platform/data/query.h"

#include <QStringList>
#include <QVariant>

namespace veska::lookup {

// Names the dialog's query and puts it on the ERP's main connection.
void setUpLookupQuery(data::Query& query, const QString& objectName);

// The grid shows every field of the query, one column each, as it opens.
void showQueryWithAutoColumns(DataTableView& grid, data::Query& query);

// The grid of a multiple selection (cxGrid1DBTableView1): `columns` columns,
// the first the tick column ("1" ticked, "0" not), 41 pixels wide. The
// ticks are edits of the query's local cache, never applied.
void showQueryWithTicks(DataTableView& view, data::Query& query, int columns);

// A title click orders the rows (DBGrid1TitleClick), a double click chooses
// the row (DBGrid1DblClick); an error in either is shown as the application's.
template <class Dialog> void connectTitleAndDoubleClick(Dialog* dialog, DataTableView& grid) {
    QObject::connect(&grid, &DataTableView::titleClick, dialog,
                     app::Application::guarded(dialog, &Dialog::DBGrid1TitleClick));
    QObject::connect(&grid, &DataTableView::gridDoubleClicked, dialog,
                     app::Application::guarded(dialog, &Dialog::DBGrid1DblClick));
}

// Closes the query when Open ends, whichever way.
struct ClosedAtEnd {
    data::Query& query;
    ~ClosedAtEnd() { query.close(); }
};

// Closes the query, gives it these lines and opens it again.
void reopenWith(data::Query& query, const QStringList& sql);

// Field resultField (1-based) of the current row; an error names the 0-based
// index when the query has no such field.
QVariant resultFieldValue(const data::Query& query, int resultField);

// Orders the rows by the field under the clicked column title (ascending),
// with the hourglass while the query runs again; a column without a field
// changes nothing.
void orderByTitle(data::Query& query, const DataTableView& grid, int column);

} // namespace veska::lookup
