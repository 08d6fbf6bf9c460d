#pragma once
// The table model of the lookup grids: the rows an open query read, one model
// column per grid column. A grid column is bound to a field by position or by
// name, or to nothing (it shows blanks); a check-box column shows a tick where
// its field holds the checked value and writes "1"/"0" into the query's cache
// when toggled (the cache is never applied, so nothing reaches the database).
//
//   QueryTableModel model;
//   model.setQuery(&query);
//   model.setColumnCount(10);                        // fixed columns, unbound
//   model.setCheckBoxColumn(0, "1", "0");
//   for (int i = 0; i < query.fieldCount(); ++i) model.bindColumn(i, i);
//   model.setChecked(3, 0, true);                    // row 3's SEL becomes 1
//
// In automatic mode (setAutoColumns) every open makes one column per field,
// hidden where the field is not visible. The model follows the query: a close
// or an open resets it, an edit posted to the cache refreshes that row.
#include "platform/data/query.h"

#include <QAbstractTableModel>
#include <QPointer>

#include <optional>
#include <vector>

namespace veska::lookup {

class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The raw field value of a cell, for sorting.
    static constexpr int ValueRole = Qt::UserRole + 1;

    explicit QueryTableModel(QObject* parent = nullptr);

    data::Query* query() const { return query_; }
    void setQuery(data::Query* query);

    // One column per field, rebuilt at every open.
    void setAutoColumns(bool on);
    bool autoColumns() const { return autoColumns_; }

    // Fixed columns, all unbound and visible.
    void setColumnCount(int count);
    void bindColumn(int column, int fieldIndex);
    void bindColumnByName(int column, const QString& fieldName);
    void unbindColumn(int column);
    // The field a column shows at this moment, -1 when none.
    int fieldOf(int column) const;
    QString fieldNameOf(int column) const;

    void setCheckBoxColumn(int column, QString checkedValue, QString uncheckedValue);
    bool isCheckBoxColumn(int column) const;
    // A column's title; the bound field's display label unless set.
    void setColumnCaption(int column, std::optional<QString> caption);
    void setColumnVisible(int column, bool visible);
    bool columnVisible(int column) const;

    // The text a cell shows: the field's display format applied, dates in the
    // short date format, blank for NULL and for an unbound column.
    QString cellText(int row, int column) const;
    QVariant cellValue(int row, int column) const;
    bool isChecked(int row, int column) const;
    // Writes the checked or unchecked value into the row of the query's cache,
    // making that row the query's current one.
    void setChecked(int row, int column, bool checked);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // Columns were added, rebound, shown or hidden.
    void columnsChanged();

private:
    struct Column {
        int fieldIndex = -1;
        QString fieldName; // bound by name when not empty
        bool checkBox = false;
        QString checkedValue;
        QString uncheckedValue;
        std::optional<QString> caption;
        bool visible = true;
    };
    const data::Field* boundField(int column) const;
    void queryOpened();
    void queryClosed();

    QPointer<data::Query> query_;
    std::vector<Column> columns_;
    bool autoColumns_ = false;
    int rows_ = 0;
};

} // namespace veska::lookup
