/*
 * Shows a query's rows in a table and keeps the table's current row and the query's current row in
 * step. Rows pass from the table model through a sorting and filtering proxy to the view, so a row
 * number taken from the screen is a proxy row and has to be mapped before it reaches the model or
 * the query. The header paints its own sort mark and filter buttons and reports clicks, which the
 * view turns into a proxy sort, a filter menu or a signal for its owner. While one side of the row
 * synchronisation is moving the other, syncing_ is raised so that the change does not bounce back.
 */
#include "datatableview.h"

#include "controls/paintedicon.h"
#include "platform/app/application.h"

#include <QApplication>
#include <QCollator>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <set>

namespace veska::lookup {

namespace {

constexpr int kFilterButtonWidth = 14;
constexpr int kSortMarkWidth = 10;
// contentWidth() stops at this many pixels, so one very long text cannot take over the grid. The
// title's own width is capped by it too.
constexpr int kMaxFittedWidth = 420;
constexpr int kIndicatorWidth = 14;
// Rows measured when fitting a column; a longer result keeps its first rows' widths.
constexpr int kRowsMeasured = 2000;

// The narrow column at the left of a single-selection grid that points at the
// current row.
class IndicatorHeader : public QHeaderView {
public:
    explicit IndicatorHeader(QTableView* view) : QHeaderView(Qt::Vertical, view), view_(view) {
        setSectionResizeMode(QHeaderView::Fixed);
        setFixedWidth(kIndicatorWidth);
        setSectionsClickable(false);
    }

protected:
    // The section is drawn without its label, so no row numbers appear. A vertical section's
    // logical index is the proxy row, which is why it compares directly with the view's current
    // index.
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = rect;
        opt.section = logicalIndex;
        style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
        const QModelIndex current = view_->currentIndex();
        if (current.isValid() && current.row() == logicalIndex) {
            controls::paintRowPointer(
                *painter, QRectF(rect.center().x() - 3.0, rect.center().y() - 4.0, 6.0, 8.0));
        }
    }
    QSize sectionSizeFromContents(int) const override {
        return {kIndicatorWidth, view_->verticalHeader()->defaultSectionSize()};
    }

private:
    QTableView* view_;
};

// Draws tick columns as a centred check box and gives each row its text colour.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(DataTableView* view) : QStyledItemDelegate(view), view_(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QColor text = view_->textColourAt(index.row());
        // A style takes HighlightedText for a selected row and Text for the others, so both are
        // set; with one alone, the colour from textColourAt() would be lost in the other state.
        opt.palette.setColor(QPalette::Text, text);
        opt.palette.setColor(QPalette::HighlightedText, text);
        const bool tick = index.data(Qt::CheckStateRole).isValid();
        if (!tick) {
            QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
            return;
        }
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // The style paints the background and selection first, without text and without the tick
        // it would place itself; the centred box then goes on top.
        opt.text.clear();
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        QStyleOptionButton box;
        const int side = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, opt.widget);
        box.rect = QRect(0, 0, side, side);
        box.rect.moveCenter(opt.rect.center());
        box.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
        box.palette = opt.palette;
        // Fixed black on white keeps the tick readable whatever text and highlight colours the row
        // has.
        box.palette.setColor(QPalette::Base, Qt::white);
        box.palette.setColor(QPalette::Text, Qt::black);
        box.palette.setColor(QPalette::WindowText, Qt::black);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, opt.widget);
    }

private:
    DataTableView* view_;
};

} // namespace

// --- GridHeader ---------------------------------------------------------------

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    // A QHeaderView created by hand is not clickable by default, and sectionClicked, which drives
    // both behaviours of the view, would not be emitted. Qt's sort indicator stays off because
    // paintSection() draws the mark.
    setSectionsClickable(true);
    setSortIndicatorShown(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

// This repaints but does not resize. sectionSizeFromContents() counts the button from now on, so
// columns are to be fitted after the switch, not before it.
void GridHeader::setFilterButtons(bool on) {
    filterButtons_ = on;
    viewport()->update();
}

void GridHeader::setSortMark(int column, Qt::SortOrder order) {
    sortColumn_ = column;
    sortOrder_ = order;
    viewport()->update();
}

// For a section at x 100 that is 80 wide, the button starts at 100 + 80 - 14 - 2 = 164. The mouse
// test and the menu position use this rectangle, so it has to agree with what paintSection()
// draws.
QRect GridHeader::filterButtonRect(int logicalIndex) const {
    const int x = sectionViewportPosition(logicalIndex);
    const int w = sectionSize(logicalIndex);
    return QRect(x + w - kFilterButtonWidth - 2, 3, kFilterButtonWidth, height() - 6);
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    // With canFilter unset, all sections count as filterable; the mouse and width code apply the
    // same test and must change together with this one.
    const bool withButton = filterButtons_ && (!canFilter || canFilter(logicalIndex));
    const bool withMark = sortColumn_ == logicalIndex;
    // The title keeps clear of the marks drawn at the right edge.
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    opt.textAlignment = defaultAlignment();
    opt.text = model()
                   ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString()
                   : QString();
    painter->save();
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    // The title is centred in what the marks at the right edge leave free.
    QRect label = rect.adjusted(4, 0, -4, 0);
    // With both marks, 16 + 10 = 26 pixels are reserved, so an 80 pixel section leaves 80 - 8 - 26
    // = 46 for the title before it is elided.
    const int reserved =
        (withButton ? kFilterButtonWidth + 2 : 0) + (withMark ? kSortMarkWidth : 0);
    label.adjust(0, 0, -reserved, 0);
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->drawText(label, int(opt.textAlignment) | Qt::AlignVCenter,
                      fontMetrics().elidedText(opt.text, Qt::ElideRight, label.width()));
    int right = rect.right() - 2;
    if (withButton) {
        QRect button = filterButtonRect(logicalIndex);
        // The section at 100 with width 80 has rect.right() 179, and 179 - 14 - 1 gives 164 again,
        // the same place as the clickable rectangle.
        button.moveLeft(rect.right() - kFilterButtonWidth - 1);
        const bool active = isFiltering && isFiltering(logicalIndex);
        if (active) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(QColor(0xd6, 0xe4, 0xf7));
            painter->drawRoundedRect(button.adjusted(0, 1, 0, -1), 2, 2);
        }
        controls::paintDropDownMark(
            *painter, QRectF(button.center().x() - 3.5, button.center().y() - 3.5, 7, 7), true,
            active ? QColor(0x1f, 0x4e, 0x9c) : QColor(0x70, 0x70, 0x70));
        // The sort mark moves left of the button. In the same example its centre is at 163 - 5 =
        // 158, against 177 - 5 = 172 when there is no button.
        right = button.left() - 1;
    }
    if (withMark)
        controls::paintSortMark(*painter, QPointF(right - kSortMarkWidth / 2.0, rect.center().y()),
                                sortOrder_ == Qt::DescendingOrder);
    painter->restore();
}

QSize GridHeader::sectionSizeFromContents(int logicalIndex) const {
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    if (filterButtons_ && (!canFilter || canFilter(logicalIndex)))
        size.rwidth() += kFilterButtonWidth + 2;
    // Room for the sort mark is counted even when the column is not sorted, so sorting later does
    // not squeeze the title of a fitted column. A base width of 60 becomes 60 + 16 + 10 = 86 with
    // a filter button and 70 without.
    size.rwidth() += kSortMarkWidth;
    return size;
}

void GridHeader::mousePressEvent(QMouseEvent* event) {
    const int section = logicalIndexAt(event->position().toPoint());
    if (filterButtons_ && section >= 0 && (!canFilter || canFilter(section)) &&
        filterButtonRect(section).contains(event->position().toPoint())) {
        // The flag is set before the signal because the connected slot opens a menu with its own
        // event loop and does not return until that closes. The base handler is skipped, so a
        // press on the button does not start a section click and the column is not sorted.
        pressOnButton_ = true;
        event->accept();
        emit filterButtonClicked(section);
        return;
    }
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event) {
    // The base class never saw the matching press, so this release is kept from it as well.
    if (pressOnButton_) {
        pressOnButton_ = false;
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

// --- DataTableView ------------------------------------------------------------

DataTableView::DataTableView(QWidget* parent)
    : QTableView(parent), model_(new QueryTableModel(this)), proxy_(new GridProxy(this)),
      header_(new GridHeader(this)) {
    proxy_->setSourceModel(model_);
    setHorizontalHeader(header_);
    setModel(proxy_);
    setItemDelegate(new CellDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(true);
    setAlternatingRowColors(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    header_->setStretchLastSection(true);
    header_->setMinimumSectionSize(24);
    // Tick columns get no filter button. showFilterMenu() checks again because it can also be
    // called directly.
    header_->canFilter = [this](int column) { return !model_->isCheckBoxColumn(column); };
    header_->isFiltering = [this](int column) { return proxy_->hasColumnFilter(column); };
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setFocusedRowColours(palette().color(QPalette::Active, QPalette::HighlightedText),
                         palette().color(QPalette::Active, QPalette::Highlight));
    setBehaviour(Behaviour::TitleClicks);

    connect(model_, &QueryTableModel::columnsChanged, this, &DataTableView::applyColumnVisibility);
    // A re-run of the query (a search) keeps the widths the columns had.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // Hidden sections report a size of 0, which the restore after the reset uses to leave them
        // alone.
        widthsBeforeReset_.clear();
        for (int c = 0; c < header_->count(); ++c)
            widthsBeforeReset_.push_back(header_->sectionSize(c));
    });
    // The proxy was attached to the model before this connection was made, and slots run in
    // connection order, so the proxy and the header already have the new columns here.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyColumnVisibility();
        // Old widths are put back when the column count is unchanged, since they are matched by
        // position. In auto width mode the stretching sections set their own sizes.
        if (static_cast<int>(widthsBeforeReset_.size()) == model_->columnCount() && !autoWidth_)
            for (int c = 0; c < model_->columnCount(); ++c)
                if (widthsBeforeReset_[static_cast<size_t>(c)] > 0)
                    header_->resizeSection(c, widthsBeforeReset_[static_cast<size_t>(c)]);
        // A reset clears the view's current index, so the query's current row has to be selected
        // again.
        if (query() && query()->active())
            selectSourceRow(query()->recNo());
    });
    connect(header_, &QHeaderView::sectionClicked, this, [this](int column) {
        if (behaviour_ == Behaviour::GridSorting)
            sortByColumnClick(column);
        else
            emit titleClick(column);
    });
    connect(header_, &GridHeader::filterButtonClicked, this,
            app::Application::guarded(this, &DataTableView::showFilterMenu));
    connect(proxy_, &GridProxy::filtersChanged, header_, [this] { header_->viewport()->update(); });
}

void DataTableView::setBehaviour(Behaviour behaviour) {
    behaviour_ = behaviour;
    const bool grid = behaviour == Behaviour::GridSorting;
    header_->setFilterButtons(grid);
    if (grid) {
        verticalHeader()->hide();
    } else {
        // QTableView deletes the vertical header it replaces when that header is its child, so a
        // pointer to the old one must not be kept across this call. The row height belongs to the
        // header and has to be set again on the new one.
        auto* indicator = new IndicatorHeader(this);
        setVerticalHeader(indicator);
        indicator->setDefaultSectionSize(fontMetrics().height() + 8);
        indicator->show();
    }
}

void DataTableView::setQuery(data::Query* query) {
    // The old query must stop moving this grid's selection. This drops all its connections to the
    // view, so it has to run while the model still returns the old query.
    if (model_->query())
        disconnect(model_->query(), nullptr, this, nullptr);
    model_->setQuery(query);
    if (query)
        connect(query, &data::Query::currentChanged, this, [this](int row) {
            // When the move began in currentChanged(), the grid is already on the row and the echo
            // is ignored.
            if (!syncing_)
                selectSourceRow(row);
        });
}

int DataTableView::focusedSourceRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? proxy_->mapToSource(current).row() : -1;
}

// Moves the grid to a row given in the query's numbering, without moving the query in turn. Rows
// outside the model leave the selection as it is.
void DataTableView::selectSourceRow(int row) {
    if (row < 0 || row >= model_->rowCount())
        return;
    // Keeps the current column, so following the query does not jump sideways. A hidden column is
    // passed over to the right: with columns 0 and 1 hidden and no current cell, the search ends
    // at 2. If nothing visible is left on that side, column 0 is used.
    int column = currentIndex().isValid() ? currentIndex().column() : 0;
    while (column < model_->columnCount() && isColumnHidden(column))
        ++column;
    if (column >= model_->columnCount())
        column = 0;
    // The index is invalid when a filter hides the row; the grid then keeps its previous selection
    // although the query is elsewhere.
    const QModelIndex index = proxy_->mapFromSource(model_->index(row, column));
    if (!index.isValid())
        return;
    // setCurrentIndex() calls currentChanged() before it returns, and the flag makes that call
    // stop before it reaches moveTo().
    syncing_ = true;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    syncing_ = false;
    verticalHeader()->viewport()->update();
}

// Carries a row change made in the grid over to the query. The indicator is repainted before the
// early return, so the pointer also follows changes that come from the query.
void DataTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    verticalHeader()->viewport()->update();
    if (syncing_ || !current.isValid())
        return;
    data::Query* q = query();
    const int row = proxy_->mapToSource(current).row();
    // The proxy row is mapped first because sorting or filtering makes the numbers differ: the
    // grid's first row may be query row 7. Nothing is moved if the query is already there.
    if (!q || !q->active() || row < 0 || row == q->recNo())
        return;
    syncing_ = true;
    app::Application::guard(this, [&] { q->moveTo(row); });
    syncing_ = false;
}

void DataTableView::applyColumnVisibility() {
    for (int c = 0; c < model_->columnCount(); ++c)
        setColumnHidden(c, !model_->columnVisible(c));
}

// Hidden tick columns are passed over, so the space bar cannot change a tick the user does not
// see.
int DataTableView::checkBoxColumn() const {
    for (int c = 0; c < model_->columnCount(); ++c)
        if (model_->isCheckBoxColumn(c) && !isColumnHidden(c))
            return c;
    return -1;
}

// Takes a proxy index and works on the source row, so the tick and the signal refer to the same
// query row in any sort order. Columns that are not tick columns, or for which fieldOf() is
// negative, are left unchanged and emit nothing.
void DataTableView::toggleCheck(const QModelIndex& proxyIndex) {
    const QModelIndex source = proxy_->mapToSource(proxyIndex);
    if (!source.isValid() || !model_->isCheckBoxColumn(source.column()) ||
        model_->fieldOf(source.column()) < 0)
        return;
    const bool checked = model_->isChecked(source.row(), source.column());
    model_->setChecked(source.row(), source.column(), !checked);
    emit checkToggled(source.row());
}

void DataTableView::mousePressEvent(QMouseEvent* event) {
    // The base class goes first so that the clicked row becomes current, and the query moves to
    // it, before the tick changes. The index is looked up afterwards, against the grid as it then
    // stands.
    QTableView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && model_->isCheckBoxColumn(index.column()))
        app::Application::guard(this, [&] { toggleCheck(index); });
}

void DataTableView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second click of a double click on a tick counts as a click, so two
    // quick clicks toggle twice as two slow ones do.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid() &&
        model_->isCheckBoxColumn(index.column()))
        app::Application::guard(this, [&] { toggleCheck(index); });
    // The signal follows the toggle, so its receivers see the new tick. It is sent for empty space
    // below the rows as well. The base handler is not called, so QTableView's own doubleClicked
    // signal is not emitted; listen to this one instead.
    if (event->button() == Qt::LeftButton)
        emit gridDoubleClicked();
    event->accept();
}

void DataTableView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        const int column = checkBoxColumn();
        const QModelIndex current = currentIndex();
        if (column >= 0 && current.isValid()) {
            // The tick changes in the current row whichever column has the focus. Without a
            // visible tick column or a current row, the space bar goes to the base class.
            app::Application::guard(this, [&] { toggleCheck(current.siblingAtColumn(column)); });
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void DataTableView::sortByColumnClick(int column) {
    // Clicks on one column go ascending, descending, ascending; a click on another column starts
    // at ascending. The state is read from the header's mark, so mark and proxy must be changed
    // together, as here and in clearGridSort().
    const Qt::SortOrder order =
        header_->sortColumn() == column && header_->sortOrder() == Qt::AscendingOrder
            ? Qt::DescendingOrder
            : Qt::AscendingOrder;
    header_->setSortMark(column, order);
    proxy_->sort(column, order);
}

void DataTableView::clearGridSort() {
    // Column -1 removes the mark and also makes the next click on any column start at ascending.
    // For the proxy, -1 restores the source order.
    header_->setSortMark(-1, Qt::AscendingOrder);
    proxy_->sort(-1);
}

void DataTableView::showFilterMenu(int column) {
    if (model_->isCheckBoxColumn(column))
        return;
    // Values come from the model, not the proxy, so those hidden by a filter stay on offer and the
    // user can switch straight from one value to another.
    std::set<QString> distinct;
    bool blanks = false;
    for (int r = 0; r < model_->rowCount(); ++r) {
        const QString text = model_->cellText(r, column);
        if (text.isEmpty())
            blanks = true;
        else
            distinct.insert(text);
    }
    std::vector<QString> values(distinct.begin(), distinct.end());
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits compare as numbers, so "Item 2" comes before "Item 10". The set is case-sensitive, so
    // "abc" and "ABC" remain separate entries, as the filter also tells them apart.
    collator.setNumericMode(true);
    std::sort(values.begin(), values.end(), collator);

    QMenu menu(this);
    menu.setObjectName(QStringLiteral("FilterMenu"));
    const bool filtering = proxy_->hasColumnFilter(column);
    const QString current = proxy_->columnFilter(column);
    QAction* all = menu.addAction(QStringLiteral("(Todos)"));
    all->setCheckable(true);
    all->setChecked(!filtering);
    connect(all, &QAction::triggered, this, [this, column] { proxy_->clearColumnFilter(column); });
    auto addValue = [&](const QString& caption, const QString& value) {
        QAction* a = menu.addAction(caption);
        a->setCheckable(true);
        // Both parts are needed: columnFilter() returns an empty text for no filter and for the
        // blanks filter alike, and "(Vazios)" would otherwise be ticked on an unfiltered column.
        a->setChecked(filtering && current == value);
        a->setData(value);
        connect(a, &QAction::triggered, this,
                [this, column, value] { proxy_->setColumnFilter(column, value); });
    };
    if (blanks)
        addValue(QStringLiteral("(Vazios)"), QString());
    if (!values.empty())
        menu.addSeparator();
    // Very long lists are cut: the menu would not fit on the screen.
    constexpr size_t kMaxValues = 500;
    // The cut comes after sorting, so the first 500 values in collation order are offered.
    for (size_t i = 0; i < values.size() && i < kMaxValues; ++i)
        addValue(values[i], values[i]);
    const QRect button = header_->filterButtonRect(column);
    menu.exec(header_->mapToGlobal(QPoint(button.left(), header_->height())));
}

int DataTableView::contentWidth(int column) const {
    const QFontMetrics fm(font());
    int width = header_->titleWidth(column);
    const int rows = std::min(model_->rowCount(), kRowsMeasured);
    // The 16 pixels are padding around the text. With a title width of 60, a widest text of 100
    // gives 116, while one of 500 gives 516 and is cut to 420.
    for (int r = 0; r < rows; ++r)
        width = std::max(width, fm.horizontalAdvance(model_->cellText(r, column)) + 16);
    return std::min(width, kMaxFittedWidth);
}

void DataTableView::fitColumnsToContent() {
    autoWidth_ = false;
    for (int c = 0; c < model_->columnCount(); ++c) {
        // A section in Stretch or Fixed mode from setAutoWidth() becomes adjustable by the user
        // again. Hidden columns are switched too, before they are skipped, so they are not still
        // stretching when shown later.
        header_->setSectionResizeMode(c, QHeaderView::Interactive);
        if (isColumnHidden(c))
            continue;
        const auto fixed = fixedWidths_.find(c);
        setColumnWidth(c, fixed != fixedWidths_.end() ? fixed->second : contentWidth(c));
    }
    header_->setStretchLastSection(true);
}

void DataTableView::setAutoWidth(bool on) {
    autoWidth_ = on;
    if (!on) {
        fitColumnsToContent();
        return;
    }
    // Turning this on leaves sizes to the header: fixed columns keep their width and the others
    // stretch over the rest. Turning it off measures the contents afresh; earlier widths are not
    // remembered.
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (fixedWidths_.count(c)) {
            header_->setSectionResizeMode(c, QHeaderView::Fixed);
            setColumnWidth(c, fixedWidths_[c]);
        } else {
            header_->setSectionResizeMode(c, QHeaderView::Stretch);
        }
    }
}

void DataTableView::setFixedColumnWidth(int column, int width) {
    // The width is remembered as well as applied, so later calls to fitColumnsToContent() and
    // setAutoWidth() use it instead of measuring.
    fixedWidths_[column] = width;
    setColumnWidth(column, width);
}

void DataTableView::setFocusedRowColours(const QColor& text, const QColor& background) {
    QPalette p = palette();
    // The inactive group is used when the window loses activation; setting it too stops the
    // focused row from changing colour then.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Highlight, background);
        p.setColor(g, QPalette::HighlightedText, text);
    }
    setPalette(p);
}

QColor DataTableView::textColourAt(int proxyRow) const {
    const QModelIndex current = currentIndex();
    // The focused row wins over rowTextColour, so its text keeps its contrast with the highlight.
    if (current.isValid() && current.row() == proxyRow)
        return palette().color(QPalette::Active, QPalette::HighlightedText);
    if (rowTextColour) {
        // The callback expects a query row, so the proxy row is mapped; any column would do, and 0
        // is used.
        const int source = proxy_->mapToSource(proxy_->index(proxyRow, 0)).row();
        return rowTextColour(source);
    }
    return palette().color(QPalette::Active, QPalette::Text);
}

} // namespace veska::lookup
