#pragma once
// The data grid of the multiple-selection and report dialogs: a table view
// with grid-side sorting and header filters, and under it, while a filter is
// set, a strip that says which and clears it.
//
//   auto* grid = new LookupGrid(this);              // cxGrid1 in a form description
//   grid->view()->setObjectName("cxGrid1DBTableView1");
//   grid->view()->setQuery(&query);
//   grid->view()->proxy()->setColumnFilter(2, "Zebu Ltda");  // the strip shows
#include "datatableview.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace veska::lookup {

class LookupGrid : public QWidget {
    Q_OBJECT
public:
    explicit LookupGrid(QWidget* parent = nullptr);

    DataTableView* view() const { return view_; }
    // The strip under the grid that shows the filters in force.
    QWidget* filterBar() const { return filterBar_; }
    QString filterText() const;

private:
    void updateFilterBar();

    DataTableView* view_;
    QWidget* filterBar_;
    QLabel* filterLabel_;
    QToolButton* clearButton_;
};

} // namespace veska::lookup
