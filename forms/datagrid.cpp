/*
 * Shows a query as a read-only table and keeps the grid's current row and the query's cursor in
 * step. When the query opens, closes or is destroyed, refresh() rebuilds the columns inside a
 * model reset and then sets their widths. The model stores no cells: it asks the grid, which reads
 * the value from the query. Row changes travel both ways, through moveTo() and syncCurrentRow(),
 * and the shared flag syncing_ stops one from setting off the other.
 */
#include "forms/datagrid.h"

#include "forms/formstyle.h"

#include <QAbstractTableModel>
#include <QHeaderView>

namespace veska::forms {

namespace {

bool isNumeric(data::FieldType type) {
    return type == data::FieldType::Integer || type == data::FieldType::Float;
}

} // namespace

class QueryTableModel : public QAbstractTableModel {
public:
    explicit QueryTableModel(DataGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        const data::Query* q = grid_->query();
        // A closed query has no rows, while columnCount() still counts the columns, so the titles
        // stay visible. A valid parent gives 0 in both because the table is flat.
        return parent.isValid() || !q || !q->active() ? 0 : q->recordCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : grid_->columnCount();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return grid_->cellText(index.row(), index.column());
        if (role == Qt::TextAlignmentRole) {
            const data::Field* f = field(index.column());
            const bool right = f && isNumeric(f->dataType());
            return int((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            if (GridColumn* c = grid_->column(section))
                return c->title();
        }
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    // The change runs between begin and end so that the view drops its old indexes and asks for
    // the counts again. This also clears the current cell.
    void reset(const std::function<void()>& change) {
        beginResetModel();
        change();
        endResetModel();
    }

private:
    const data::Field* field(int column) const {
        GridColumn* c = grid_->column(column);
        data::Query* q = grid_->query();
        return c && q && q->active() ? q->findField(c->fieldName()) : nullptr;
    }
    DataGrid* grid_;
};

GridColumn::GridColumn(DataGrid* grid, int index, QString fieldName, QString title, int width)
    : grid_(grid), index_(index), fieldName_(std::move(fieldName)), title_(std::move(title)),
      width_(width) {}

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), model_(new QueryTableModel(this)) {
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setFont(formFont());
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (GridColumn* c = column(section))
            emit titleClick(c);
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // A row change made by syncCurrentRow() came from the query, so it is not sent
                // back to it.
                if (syncing_ || !query_ || !query_->active() || !current.isValid())
                    return;
                syncing_ = true;
                query_->moveTo(current.row());
                syncing_ = false;
            });
}

DataGrid::~DataGrid() = default;

void DataGrid::setQuery(data::Query* query) {
    // Without this the old query would go on refreshing the grid, and setting the same query twice
    // would run each handler twice.
    if (query_)
        disconnect(query_, nullptr, this, nullptr);
    query_ = query;
    refresh();
    if (!query)
        return;
    connect(query, &data::Query::opened, this, [this] {
        // Read before refresh(), whose model reset clears the current cell. A column past the new
        // end moves to the last one: 5 becomes 3 when four columns remain.
        const int selected = selectedIndex();
        refresh();
        syncCurrentRow(query_->recNo());
        if (selected >= 0)
            setSelectedIndex(std::min(selected, columnCount() - 1));
    });
    connect(query, &data::Query::closed, this, [this] { refresh(); });
    connect(query, &data::Query::currentChanged, this, [this](int row) { syncCurrentRow(row); });
    // QPointer is already null when destroyed is emitted, so this refresh sees no query and shows
    // no rows.
    connect(query, &QObject::destroyed, this, [this] { refresh(); });
    // The query may have been open before it was set, and then no opened signal comes to select
    // its row.
    syncCurrentRow(query->recNo());
}

void DataGrid::setColumns(const QList<ColumnSetting>& columns) {
    fixedColumns_ = columns;
    // Destroys the GridColumn objects handed out so far. It also keeps former fixed columns from
    // surviving in rebuildColumns() when the list is empty and the query is closed.
    columns_.clear();
    refresh();
}

void DataGrid::refresh() {
    model_->reset([&] { rebuildColumns(); });
    // Given widths are kept; the others fit the title and the rows read.
    constexpr int kWidestFitted = 320;
    for (int i = 0; i < columnCount(); ++i) {
        if (const int width = column(i)->width(); width > 0) {
            setColumnWidth(i, width);
        } else {
            resizeColumnToContents(i);
            // Eight pixels of room are added before the cap: a fitted 90 becomes 98, a fitted 400
            // becomes 320.
            setColumnWidth(i, std::min(columnWidth(i) + 8, kWidestFitted));
        }
    }
}

// Works out the wanted columns, from the fixed list or else the visible fields, completes their
// titles, and replaces the GridColumn objects only if something differs.
void DataGrid::rebuildColumns() {
    QList<ColumnSetting> wanted = fixedColumns_;
    if (wanted.isEmpty() && query_ && query_->active()) {
        for (int i = 0; i < query_->fieldCount(); ++i) {
            const data::Field& f = query_->field(i);
            if (f.visible())
                wanted << ColumnSetting{f.fieldName(), f.displayLabel(), 0};
        }
    }
    // An open query without visible fields does not stop here; it goes on and empties the grid.
    if (wanted.isEmpty() && fixedColumns_.isEmpty() && !(query_ && query_->active()))
        return; // a closed query keeps the columns it last showed
    for (ColumnSetting& setting : wanted) {
        // The label can be looked up only while the query is open; until then the field name
        // stands in. The title is filled in on a copy, so fixedColumns_ keeps it empty and each
        // refresh looks again.
        if (setting.title.isEmpty() && query_ && query_->active())
            if (const data::Field* f = query_->findField(setting.fieldName))
                setting.title = f->displayLabel();
        if (setting.title.isEmpty())
            setting.title = setting.fieldName;
    }
    // Columns that did not change stay the same objects, so a column handed
    // to a title-click handler outlives the re-open that handler causes.
    bool same = wanted.size() == static_cast<qsizetype>(columns_.size());
    for (int i = 0; same && i < wanted.size(); ++i)
        same = columns_[size_t(i)]->fieldName() == wanted[i].fieldName &&
               columns_[size_t(i)]->title() == wanted[i].title &&
               columns_[size_t(i)]->width() == wanted[i].width;
    if (same)
        return;
    columns_.clear();
    for (int i = 0; i < wanted.size(); ++i)
        columns_.push_back(std::make_unique<GridColumn>(this, i, wanted[i].fieldName,
                                                        wanted[i].title, wanted[i].width));
}

// Returns null outside the range, which callers test for.
GridColumn* DataGrid::column(int index) const {
    return index >= 0 && index < columnCount() ? columns_[size_t(index)].get() : nullptr;
}

GridColumn* DataGrid::columnByField(const QString& fieldName) const {
    // Case is ignored here, unlike in the comparison in rebuildColumns(). With duplicates the
    // leftmost column wins.
    for (const auto& c : columns_)
        if (c->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

int DataGrid::selectedIndex() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : -1;
}

void DataGrid::setSelectedIndex(int index) {
    const QModelIndex current = currentIndex();
    // Without a current cell the query's own row is used. A row or column out of range gives an
    // invalid index, and the selection stays as it was.
    const int row = current.isValid() ? current.row() : (query_ ? query_->recNo() : -1);
    const QModelIndex target = model_->index(row, index);
    if (target.isValid())
        setCurrentIndex(target);
}

QString DataGrid::cellText(int row, int column) const {
    GridColumn* c = this->column(column);
    if (!c || !query_ || !query_->active())
        return {};
    // Looked up by name because a column's position need not be the field's index: with field 0
    // hidden, column 0 shows field 1. A name the query lacks gives a blank cell.
    const data::Field* f = query_->findField(c->fieldName());
    if (!f)
        return {};
    return data::displayText(query_->valueAt(row, f->index()), f->displayFormat());
}

void DataGrid::syncCurrentRow(int row) {
    // With syncing_ set, the grid itself is moving the query and already stands on the row. Rows
    // outside the model, as with an empty result, are ignored.
    if (syncing_ || row < 0 || row >= model_->rowCount())
        return;
    syncing_ = true;
    const QModelIndex current = currentIndex();
    // Only the row follows the query: from row 2, column 3, a move to row 7 selects row 7, column
    // 3. Without a current cell, column 0 is taken.
    const int column = current.isValid() ? current.column() : 0;
    setCurrentIndex(model_->index(row, std::max(0, column)));
    syncing_ = false;
}

} // namespace veska::forms
