/*
 * Sorts and filters the grid's rows without touching the query: each filtered column holds one
 * wanted text, a row must match them all, and a filter change re-tests the rows before
 * filtersChanged lets the header repaint.
 */
#include "gridproxy.h"

#include "querytablemodel.h"

namespace veska::lookup {

GridProxy::GridProxy(QObject* parent) : QSortFilterProxyModel(parent) {
    // Sorting compares the model's ValueRole data, while filtering compares the displayed text.
    setSortRole(QueryTableModel::ValueRole);
    setSortLocaleAware(true);
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

void GridProxy::setColumnFilter(int column, const QString& text) {
    // An empty text is a real filter that keeps blank cells; removing a filter means erasing its
    // entry.
    filters_[column] = text;
    invalidateRowsFilter();
    emit filtersChanged();
}

void GridProxy::clearColumnFilter(int column) {
    if (filters_.erase(column) == 0)
        return;
    invalidateRowsFilter();
    emit filtersChanged();
}

void GridProxy::clearFilters() {
    if (filters_.empty())
        return;
    filters_.clear();
    invalidateRowsFilter();
    emit filtersChanged();
}

QString GridProxy::columnFilter(int column) const {
    const auto it = filters_.find(column);
    return it == filters_.end() ? QString() : it->second;
}

std::vector<int> GridProxy::shownSourceRows() const {
    std::vector<int> rows;
    rows.reserve(static_cast<size_t>(rowCount()));
    for (int r = 0; r < rowCount(); ++r)
        rows.push_back(mapToSource(index(r, 0)).row());
    return rows;
}

bool GridProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const QAbstractItemModel* model = sourceModel();
    for (const auto& [column, text] : filters_) {
        // A filter left on a column the model no longer has is ignored, instead of hiding all
        // rows.
        if (column >= model->columnCount(sourceParent))
            continue;
        const QString shown =
            model->data(model->index(sourceRow, column, sourceParent), Qt::DisplayRole).toString();
        if (shown != text)
            return false;
    }
    return true;
}

} // namespace veska::lookup
