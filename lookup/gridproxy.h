#pragma once
// The grid side of a lookup grid's rows: the order of a header sort and the
// value filters chosen in the header, both without a new query. The rows the
// proxy lets through, in its order, are the rows "the grid shows".
//
//   GridProxy proxy;
//   proxy.setSourceModel(&model);
//   proxy.setColumnFilter(2, "Zebu Ltda");      // only rows whose column 2 shows that
//   proxy.sort(1, Qt::DescendingOrder);         // by the raw values of column 1
//   proxy.shownSourceRows();                    // query rows, in grid order
#include <QSortFilterProxyModel>

#include <map>
#include <vector>

namespace veska::lookup {

class GridProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit GridProxy(QObject* parent = nullptr);

    // A row passes when the column shows exactly `text` (empty: a blank cell).
    void setColumnFilter(int column, const QString& text);
    void clearColumnFilter(int column);
    void clearFilters();
    bool hasColumnFilter(int column) const { return filters_.count(column) > 0; }
    QString columnFilter(int column) const;
    const std::map<int, QString>& filters() const { return filters_; }

    // The source rows shown, in the grid's order.
    std::vector<int> shownSourceRows() const;

signals:
    void filtersChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    std::map<int, QString> filters_;
};

} // namespace veska::lookup
