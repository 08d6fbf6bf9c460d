#pragma once
// The table view of the lookup grids, over an open query. Two kinds:
//
// - Title clicks (the single-selection dialogs' DBGrid1): a row indicator at
//   the left, and a click on a column title emits titleClick so the dialog can
//   re-run its query in that order.
// - Grid-side sorting (the multiple-selection and report dialogs): a click on a
//   title sorts the rows inside the grid, ascending then descending; the
//   button at a title's right edge filters the rows by one of the column's
//   values. Neither runs a new query. shownSourceRows() gives the rows the grid
//   shows in its order, which is what marking and the results walk.
//
//   auto* view = new DataTableView(this);
//   view->setBehaviour(DataTableView::Behaviour::GridSorting);
//   view->setQuery(&query);
//   view->tableModel()->setColumnCount(10);
//   view->tableModel()->setCheckBoxColumn(0, "1", "0");  // a click toggles it
//   view->fitColumnsToContent();
//
// The current row follows the query's current row and moves it.
#include "gridproxy.h"
#include "querytablemodel.h"

#include <QColor>
#include <QHeaderView>
#include <QTableView>

#include <functional>

namespace veska::lookup {

// The horizontal header: its own sort mark and, in grid-side sorting, a filter
// button at the right edge of every section that can be filtered.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeader(QWidget* parent = nullptr);

    void setFilterButtons(bool on);
    bool filterButtons() const { return filterButtons_; }
    void setSortMark(int column, Qt::SortOrder order);
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    // Where a section's filter button is, in header coordinates.
    QRect filterButtonRect(int logicalIndex) const;
    // How wide a section must be for its title and marks.
    int titleWidth(int logicalIndex) const { return sectionSizeFromContents(logicalIndex).width(); }

    std::function<bool(int)> canFilter;   // a column may be filtered
    std::function<bool(int)> isFiltering; // a column has a filter set

signals:
    void filterButtonClicked(int logicalIndex);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool filterButtons_ = false;
    bool pressOnButton_ = false;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

class DataTableView : public QTableView {
    Q_OBJECT
public:
    enum class Behaviour { TitleClicks, GridSorting };

    explicit DataTableView(QWidget* parent = nullptr);

    void setBehaviour(Behaviour behaviour);
    Behaviour behaviour() const { return behaviour_; }

    data::Query* query() const { return model_->query(); }
    void setQuery(data::Query* query);
    QueryTableModel* tableModel() const { return model_; }
    GridProxy* proxy() const { return proxy_; }
    GridHeader* gridHeader() const { return header_; }

    // The query rows the grid shows, in the grid's order.
    std::vector<int> shownSourceRows() const { return proxy_->shownSourceRows(); }
    // The query row of the grid's focused row, -1 when none.
    int focusedSourceRow() const;

    // Grid-side sorting by a column; a second call on the same column flips it.
    void sortByColumnClick(int column);
    // Back to the query's own order, without a grid-side sort.
    void clearGridSort();
    // Shows the values of a column to filter by (the header button does this).
    void showFilterMenu(int column);

    // Every visible column as wide as its title and its widest text (up to a
    // limit); the last column takes what is left of the window.
    void fitColumnsToContent();
    // The visible columns share the view's width (fixed-width columns keep theirs).
    void setAutoWidth(bool on);
    bool autoWidth() const { return autoWidth_; }
    void setFixedColumnWidth(int column, int width);

    // The focused row's colours, kept while the grid does not have the focus.
    void setFocusedRowColours(const QColor& text, const QColor& background);
    // The text colour of a row that is not the focused one (by query row).
    std::function<QColor(int sourceRow)> rowTextColour;

    // The text colour a cell is drawn with, as the delegate decides it.
    QColor textColourAt(int proxyRow) const;

signals:
    // A click on a column title (title-click behaviour only).
    void titleClick(int column);
    // A double click anywhere in the rows area.
    void gridDoubleClicked();
    // A tick was changed by a click or the space bar.
    void checkToggled(int sourceRow);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void applyColumnVisibility();
    void selectSourceRow(int row);
    void toggleCheck(const QModelIndex& proxyIndex);
    int checkBoxColumn() const;
    int contentWidth(int column) const;

    QueryTableModel* model_;
    GridProxy* proxy_;
    GridHeader* header_;
    Behaviour behaviour_ = Behaviour::TitleClicks;
    bool autoWidth_ = false;
    bool syncing_ = false;
    std::map<int, int> fixedWidths_;
    std::vector<int> widthsBeforeReset_;
};

} // namespace veska::lookup
