/*
 * Shows the rows of a query to Qt's views without copying them: only the row count and the column
 * settings are kept here. Cell reads go through boundField, which finds a column's field anew at
 * each call, so bindings may be set before the query opens or outlive a close. The query's opened
 * and closed signals reset the model. An edit posted by setChecked or by other code returns as
 * rowChanged and goes on to the views as dataChanged.
 */
#include "querytablemodel.h"

namespace veska::lookup {

QueryTableModel::QueryTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void QueryTableModel::setQuery(data::Query* query) {
    if (query_ == query)
        return;
    beginResetModel();
    // The old query is cut off first, or its later opens and closes would still change the row
    // count of this model.
    if (query_)
        disconnect(query_, nullptr, this, nullptr);
    query_ = query;
    if (query_) {
        connect(query_, &data::Query::opened, this, &QueryTableModel::queryOpened);
        connect(query_, &data::Query::closed, this, &QueryTableModel::queryClosed);
        // The whole row is refreshed because several columns may show the same field. Row numbers
        // outside the counted range are ignored.
        connect(query_, &data::Query::rowChanged, this, [this](int row) {
            if (row >= 0 && row < rows_)
                emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        });
    }
    // A query that is already open will not announce it again, so its count is read here.
    rows_ = query_ && query_->active() ? query_->recordCount() : 0;
    endResetModel();
    // Runs after endResetModel because queryOpened starts a reset of its own.
    if (autoColumns_ && query_ && query_->active())
        queryOpened();
}

// Takes effect at the next open or setQuery; existing columns are not rebuilt here.
void QueryTableModel::setAutoColumns(bool on) {
    autoColumns_ = on;
}

void QueryTableModel::queryOpened() {
    beginResetModel();
    rows_ = query_->recordCount();
    if (autoColumns_) {
        // Captions, check-box settings and visibility set by hand go with the old columns, so in
        // automatic mode they must be set again after each open. Fixed columns keep theirs.
        columns_.clear();
        for (int i = 0; i < query_->fieldCount(); ++i) {
            Column c;
            c.fieldIndex = i;
            c.visible = query_->field(i).visible();
            columns_.push_back(c);
        }
    }
    endResetModel();
    emit columnsChanged();
}

void QueryTableModel::queryClosed() {
    beginResetModel();
    rows_ = 0;
    endResetModel();
}

void QueryTableModel::setColumnCount(int count) {
    beginResetModel();
    // Replaces the old columns with defaults, so bindings, captions and check boxes have to be set
    // after this call.
    columns_.assign(static_cast<size_t>(count), Column{});
    endResetModel();
    emit columnsChanged();
}

// A column number outside the range makes at() throw std::out_of_range. The name is cleared
// because boundField would otherwise prefer it to the new position.
void QueryTableModel::bindColumn(int column, int fieldIndex) {
    Column& c = columns_.at(static_cast<size_t>(column));
    c.fieldIndex = fieldIndex;
    c.fieldName.clear();
    emit headerDataChanged(Qt::Horizontal, column, column);
    if (rows_ > 0)
        emit dataChanged(index(0, column), index(rows_ - 1, column));
}

// The name is looked up at each read, so the column follows its field when a reopened query
// returns the fields in another order.
void QueryTableModel::bindColumnByName(int column, const QString& fieldName) {
    Column& c = columns_.at(static_cast<size_t>(column));
    c.fieldIndex = -1;
    c.fieldName = fieldName;
    emit headerDataChanged(Qt::Horizontal, column, column);
    if (rows_ > 0)
        emit dataChanged(index(0, column), index(rows_ - 1, column));
}

void QueryTableModel::unbindColumn(int column) {
    bindColumn(column, -1);
}

int QueryTableModel::fieldOf(int column) const {
    const data::Field* f = boundField(column);
    return f ? f->index() : -1;
}

QString QueryTableModel::fieldNameOf(int column) const {
    const data::Field* f = boundField(column);
    return f ? f->fieldName() : QString();
}

const data::Field* QueryTableModel::boundField(int column) const {
    if (!query_ || !query_->active() || column < 0 || column >= columnCount())
        return nullptr;
    const Column& c = columns_[static_cast<size_t>(column)];
    if (!c.fieldName.isEmpty())
        return query_->findField(c.fieldName);
    // Positions are checked against the open query, as fixed columns may outnumber its fields:
    // column 7 bound to field 7 stays blank when there are only four.
    if (c.fieldIndex < 0 || c.fieldIndex >= query_->fieldCount())
        return nullptr;
    return &std::as_const(*query_).field(c.fieldIndex);
}

void QueryTableModel::setCheckBoxColumn(int column, QString checkedValue, QString uncheckedValue) {
    Column& c = columns_.at(static_cast<size_t>(column));
    c.checkBox = true;
    c.checkedValue = std::move(checkedValue);
    c.uncheckedValue = std::move(uncheckedValue);
}

bool QueryTableModel::isCheckBoxColumn(int column) const {
    return column >= 0 && column < columnCount() && columns_[static_cast<size_t>(column)].checkBox;
}

void QueryTableModel::setColumnCaption(int column, std::optional<QString> caption) {
    columns_.at(static_cast<size_t>(column)).caption = std::move(caption);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void QueryTableModel::setColumnVisible(int column, bool visible) {
    columns_.at(static_cast<size_t>(column)).visible = visible;
    emit columnsChanged();
}

bool QueryTableModel::columnVisible(int column) const {
    return column >= 0 && column < columnCount() && columns_[static_cast<size_t>(column)].visible;
}

QVariant QueryTableModel::cellValue(int row, int column) const {
    const data::Field* f = boundField(column);
    if (!f || row < 0 || row >= rows_)
        return {};
    // Reads by row number and leaves the query's current row where it is, unlike setChecked.
    return query_->valueAt(row, f->index());
}

QString QueryTableModel::cellText(int row, int column) const {
    const data::Field* f = boundField(column);
    if (!f || row < 0 || row >= rows_)
        return {};
    return data::displayText(query_->valueAt(row, f->index()), f->displayFormat());
}

// Compares the displayed text, not the raw value, so a display format that changed "1" would make
// the box look unticked.
bool QueryTableModel::isChecked(int row, int column) const {
    return isCheckBoxColumn(column) &&
           cellText(row, column) == columns_[static_cast<size_t>(column)].checkedValue;
}

// The query is moved to the row before edit, since the field writes to the current row, and it
// stays there afterwards. No dataChanged is emitted here: the refresh comes through the query's
// rowChanged signal.
void QueryTableModel::setChecked(int row, int column, bool checked) {
    const data::Field* f = boundField(column);
    if (!f || !isCheckBoxColumn(column) || row < 0 || row >= rows_)
        return;
    const Column& c = columns_[static_cast<size_t>(column)];
    query_->moveTo(row);
    query_->edit();
    query_->field(f->index()).setValue(checked ? c.checkedValue : c.uncheckedValue);
    query_->post();
}

// A valid parent means a cell, and cells of a flat table have no children, so both counts are 0
// there.
int QueryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int QueryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    // Sorting needs the raw value: as texts, "10" would come before "9".
    case ValueRole:
        return cellValue(index.row(), index.column());
    case Qt::CheckStateRole:
        if (isCheckBoxColumn(index.column()))
            return isChecked(index.row(), index.column()) ? Qt::Checked : Qt::Unchecked;
        // An empty QVariant, unlike Qt::Unchecked, tells the view to draw no box at all.
        return {};
    case Qt::TextAlignmentRole: {
        const data::Field* f = boundField(index.column());
        if (isCheckBoxColumn(index.column()))
            return int(Qt::AlignCenter);
        if (f &&
            (f->dataType() == data::FieldType::Integer || f->dataType() == data::FieldType::Float))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row headers are left to Qt's base class, which numbers them from 1.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        const Column& c = columns_[static_cast<size_t>(section)];
        if (c.caption)
            return *c.caption;
        const data::Field* f = boundField(section);
        return f ? f->displayLabel() : QString();
    }
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

// The flag only marks the cell as checkable. This class does not override setData, so a toggle has
// to go through setChecked.
Qt::ItemFlags QueryTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isCheckBoxColumn(index.column()))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

} // namespace veska::lookup
