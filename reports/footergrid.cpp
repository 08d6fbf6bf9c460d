/*
 * Shows a data grid in a thin blue frame with a strip beneath it that prints a row count under the
 * column bound to a chosen field. The strip keeps no text or geometry of its own: on each paint it
 * asks the enclosing frame for every column's text and rectangle, and these come from the live
 * header and model. Signals from the header, the horizontal scroll bar and the model just schedule
 * a repaint, so resizing, moving, scrolling or changing rows needs no other bookkeeping.
 */
#include "reports/footergrid.h"

#include "forms/formstyle.h"
#include "platform/data/displayformat.h"

#include <QHeaderView>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace veska::reports {

namespace {

// The blues of the look: title and footer strips shade from light to darker
// downwards, with darker rules between cells.
const QColor kStripTop(0xF6, 0xF9, 0xFF);
const QColor kStripBottom(0xC9, 0xDB, 0xF5);
const QColor kStripRule(0x8B, 0xA9, 0xD6);
const QColor kFrame(0x6F, 0x95, 0xCC);
const QColor kCellFill(0xF7, 0xFA, 0xFF);

} // namespace

// The row under the grid's columns. Every text it paints is asked of the
// grid, so it can never show a count other than the rows on screen.
class FooterRow : public QWidget {
public:
    explicit FooterRow(FooterGrid* grid) : QWidget(grid), grid_(grid) {
        setObjectName(QStringLiteral("Footer"));
        setFont(forms::formFont());
        // The height follows the form font, which must therefore be set first.
        setFixedHeight(fontMetrics().height() + 10);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient strip(0, 0, 0, height());
        strip.setColorAt(0, kStripTop);
        strip.setColorAt(1, kStripBottom);
        p.fillRect(rect(), strip);
        p.setPen(kStripRule);
        p.drawLine(0, 0, width(), 0);
        const forms::DataGrid* view = grid_->view();
        for (int c = 0; c < view->columnCount(); ++c) {
            const QString text = grid_->footerText(c);
            if (text.isEmpty())
                continue;
            // The cell is set into the strip, one pixel in from its column.
            const QRect cell = grid_->footerCellRect(c).translated(-pos()).adjusted(2, 3, -2, -3);
            // The insets turn a column 100 wide in a strip 24 high into a cell of 96 by 18.
            p.fillRect(cell, kCellFill);
            p.setPen(kStripRule);
            // A one-pixel pen draws a QRect outline one pixel past its right and bottom edges,
            // hence the shrink to stay on the fill.
            p.drawRect(cell.adjusted(0, 0, -1, -1));
            p.setPen(Qt::black);
            p.drawText(cell.adjusted(3, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, text);
        }
    }

private:
    FooterGrid* grid_;
};

FooterGrid::FooterGrid(QWidget* parent) : QFrame(parent), view_(new forms::DataGrid(this)) {
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    QPalette frame = palette();
    // A Box frame with plain shadow is drawn in the WindowText colour.
    frame.setColor(QPalette::WindowText, kFrame);
    setPalette(frame);

    view_->setFrameShape(QFrame::NoFrame);
    view_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    view_->horizontalHeader()->setMinimumHeight(view_->fontMetrics().height() + 10);
    view_->setStyleSheet(
        QStringLiteral("QHeaderView::section { color: black; padding: 2px 4px;"
                       "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 "
                       "%2);"
                       "  border: none; border-right: 1px solid %3; border-bottom: 1px solid %3; }"
                       "QTableView { gridline-color: #D3DEEF; }")
            .arg(kStripTop.name(), kStripBottom.name(), kStripRule.name()));

    footer_ = new FooterRow(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(view_);
    layout->addWidget(footer_);

    // The footer follows the columns and the rows.
    const auto repaint = [this] { footer_->update(); };
    QHeaderView* header = view_->horizontalHeader();
    // Passing the footer as context object ends each connection when the footer is destroyed.
    connect(header, &QHeaderView::sectionResized, footer_, repaint);
    connect(header, &QHeaderView::sectionMoved, footer_, repaint);
    connect(header, &QHeaderView::geometriesChanged, footer_, repaint);
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, footer_, repaint);
    // These connections are tied to the model the view holds at this moment.
    QAbstractItemModel* model = view_->model();
    connect(model, &QAbstractItemModel::modelReset, footer_, repaint);
    connect(model, &QAbstractItemModel::rowsInserted, footer_, repaint);
    connect(model, &QAbstractItemModel::rowsRemoved, footer_, repaint);
    connect(model, &QAbstractItemModel::layoutChanged, footer_, repaint);
}

// An empty field name blanks the whole footer. The explicit update is needed because no header or
// model signal accompanies this change.
void FooterGrid::setCountSummary(const QString& fieldName, const QString& displayFormat) {
    countField_ = fieldName;
    countFormat_ = displayFormat;
    footer_->update();
}

// Field names match regardless of case, and each column bound to the field shows the count. An
// empty result tells the painter to skip the cell.
QString FooterGrid::footerText(int column) const {
    const forms::GridColumn* c = view_->column(column);
    if (!c || countField_.isEmpty() ||
        c->fieldName().compare(countField_, Qt::CaseInsensitive) != 0)
        return {};
    return data::formatValue(view_->model()->rowCount(), countFormat_, QLocale());
}

// The result is in this frame's coordinates, so the footer subtracts its own position before
// painting. The section position already includes scrolling: with the view at 1, the viewport at
// 20 and a section at -30, x is -9 and the cell is cut off at the left.
QRect FooterGrid::footerCellRect(int column) const {
    const QHeaderView* header = view_->horizontalHeader();
    const int x = view_->geometry().x() + view_->viewport()->geometry().x() +
                  header->sectionViewportPosition(column);
    return {x, footer_->geometry().y(), header->sectionSize(column), footer_->height()};
}

} // namespace veska::reports
