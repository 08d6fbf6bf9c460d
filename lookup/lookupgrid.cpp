/*
 * Wraps a table view and a strip below it that describes the header filters and offers to clear
 * them. The filters live in the view's proxy and nothing is copied here: a change there emits a
 * signal, and updateFilterBar() rebuilds the text and shows or hides the strip. The clear button
 * goes the same way, acting on the proxy and leaving the strip to follow.
 */
#include "lookupgrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace veska::lookup {

LookupGrid::LookupGrid(QWidget* parent)
    : QWidget(parent), view_(new DataTableView(this)), filterBar_(new QWidget(this)),
      filterLabel_(new QLabel(filterBar_)), clearButton_(new QToolButton(filterBar_)) {
    view_->setBehaviour(DataTableView::Behaviour::GridSorting);
    // Setting the focus on the wrapper puts it in the table, so callers need not know about the
    // inner view.
    setFocusProxy(view_);

    filterBar_->setObjectName(QStringLiteral("FilterBar"));
    filterBar_->setAutoFillBackground(true);
    QPalette p = filterBar_->palette();
    p.setColor(QPalette::Window, QColor(0xf4, 0xf4, 0xe8));
    filterBar_->setPalette(p);
    clearButton_->setObjectName(QStringLiteral("ClearFilter"));
    clearButton_->setText(QStringLiteral("Limpar filtro"));
    clearButton_->setToolTip(QStringLiteral("Mostra de novo todas as linhas"));
    clearButton_->setAutoRaise(true);
    clearButton_->setFocusPolicy(Qt::NoFocus);
    // Filter values come from the data; as plain text, a value such as <b> is shown literally.
    filterLabel_->setTextFormat(Qt::PlainText);

    auto* bar = new QHBoxLayout(filterBar_);
    bar->setContentsMargins(6, 2, 4, 2);
    bar->addWidget(filterLabel_, 1);
    bar->addWidget(clearButton_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_, 1);
    layout->addWidget(filterBar_);
    filterBar_->hide();

    connect(clearButton_, &QToolButton::clicked, view_->proxy(), &GridProxy::clearFilters);
    connect(view_->proxy(), &GridProxy::filtersChanged, this, &LookupGrid::updateFilterBar);
    // The text quotes column titles, so it is rebuilt when a title changes while a filter is set.
    connect(view_->tableModel(), &QAbstractItemModel::headerDataChanged, this,
            &LookupGrid::updateFilterBar);
}

QString LookupGrid::filterText() const {
    QStringList parts;
    const QueryTableModel* model = view_->tableModel();
    // The map yields columns in ascending order. Filters on columns titled Nome and Fone, the
    // second for blanks, give: Nome = "Zebu Ltda" e Fone vazio.
    for (const auto& [column, value] : view_->proxy()->filters()) {
        const QString title = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        parts << (value.isEmpty() ? QStringLiteral("%1 vazio").arg(title)
                                  : QStringLiteral("%1 = \"%2\"").arg(title, value));
    }
    return parts.join(QStringLiteral(" e "));
}

void LookupGrid::updateFilterBar() {
    const bool filtering = !view_->proxy()->filters().empty();
    filterLabel_->setText(filtering ? QStringLiteral("Filtro: ") + filterText() : QString());
    filterBar_->setVisible(filtering);
}

} // namespace veska::lookup
