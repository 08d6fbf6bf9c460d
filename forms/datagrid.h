#pragma once
// A data grid: a read-only table over an open query, one column per field or
// per column given, with clickable column titles and a current row that moves
// the query's cursor.
//
//   auto* grid = new veska::forms::DataGrid(this);
//   grid->setObjectName("DBGrid1");
//   grid->setQuery(Q_Consulta);                      // follows every open and close
//   grid->setColumns({{"CODIGO_EMPRESA", "Empresa", 76}, {"RAZAO_SOCIAL", "Razão Social"}});
//   connect(grid, &DataGrid::titleClick, this, [this](GridColumn* c) { ... });
//
// Without columns of its own the grid shows every visible field of the query,
// titled by its display label. Cells show a field's display text: its display
// format applied, dates in the short date format, NULL as blank.
#include "platform/data/query.h"

#include <QPointer>
#include <QTableView>

#include <memory>
#include <vector>

namespace veska::forms {

class DataGrid;
class QueryTableModel;

// One column of a grid: the field it shows and its title.
class GridColumn {
public:
    GridColumn(DataGrid* grid, int index, QString fieldName, QString title, int width);

    DataGrid* grid() const { return grid_; }
    int index() const { return index_; }
    QString fieldName() const { return fieldName_; }
    QString title() const { return title_; }
    int width() const { return width_; } // 0: as wide as the title and the data need

private:
    DataGrid* grid_;
    int index_;
    QString fieldName_;
    QString title_;
    int width_;
};

struct ColumnSetting {
    QString fieldName;
    QString title; // the field's display label when empty
    int width = 0;
};

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    data::Query* query() const { return query_; }
    void setQuery(data::Query* query);

    // Fixed columns; an empty list goes back to one column per field.
    void setColumns(const QList<ColumnSetting>& columns);

    int columnCount() const { return static_cast<int>(columns_.size()); }
    GridColumn* column(int index) const;
    GridColumn* columnByField(const QString& fieldName) const;

    // The column of the current cell; -1 when the grid has no current cell.
    int selectedIndex() const;
    void setSelectedIndex(int index);

    // The text a cell shows.
    QString cellText(int row, int column) const;

signals:
    // A click on a column's title.
    void titleClick(veska::forms::GridColumn* column);

private:
    friend class QueryTableModel;
    void rebuildColumns();
    void refresh();
    void syncCurrentRow(int row);

    QPointer<data::Query> query_;
    QList<ColumnSetting> fixedColumns_;
    std::vector<std::unique_ptr<GridColumn>> columns_;
    QueryTableModel* model_;
    bool syncing_ = false;
};

} // namespace veska::forms
