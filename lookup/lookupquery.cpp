/*
 * Small steps the lookups share for preparing a query, showing it in a grid, running it with new
 * text and reading a result field. The functions keep no state of their own; they work on the
 * query and view passed in.
 */
#include "lookup/lookupquery.h"

#include "lookup/querycomposition.h"
#include "platform/error.h"

namespace veska::lookup {

void setUpLookupQuery(data::Query& query, const QString& objectName) {
    query.setObjectName(objectName);
    query.setDatabaseName(QStringLiteral("Data_Base"));
}

void showQueryWithAutoColumns(DataTableView& grid, data::Query& query) {
    grid.tableModel()->setAutoColumns(true);
    grid.setQuery(&query);
}

void showQueryWithTicks(DataTableView& view, data::Query& query, int columns) {
    constexpr int kTickColumnWidth = 41;
    query.setCachedUpdates(true);
    view.setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    view.setQuery(&query);
    QueryTableModel* model = view.tableModel();
    model->setColumnCount(columns);
    // Column 0 is the tick column: "1" stands for ticked and "0" for unticked.
    model->setCheckBoxColumn(0, QStringLiteral("1"), QStringLiteral("0"));
    view.setFixedColumnWidth(0, kTickColumnWidth);
}

void reopenWith(data::Query& query, const QStringList& sql) {
    query.close();
    query.setSql(sql);
    query.open();
}

QVariant resultFieldValue(const data::Query& query, int resultField) {
    // Positions count from 1, but the error names them from 0: with 5 fields, 6 is reported as 5.
    if (resultField < 1 || resultField > query.fieldCount())
        throw Error(QStringLiteral("Índice de campo fora dos limites (%1)").arg(resultField - 1));
    return query.field(resultField - 1).value();
}

void orderByTitle(data::Query& query, const DataTableView& grid, int column) {
    const QString field = grid.tableModel()->fieldNameOf(column);
    // A column without a field name leaves the query and its rows untouched.
    if (field.isEmpty())
        return;
    app::CursorGuard hourglass(app::Cursor::HourGlass);
    query.setSql(withTitleOrdering(query.sql(), field));
    query.open();
}

} // namespace veska::lookup
