/*
 * Keeps the form's grid and binds it to the query; showGrid must run before a title click, which
 * dereferences the pointer it sets.
 */
#include "singlechoicedialog.h"

#include "lookup/datatableview.h"

namespace veska::lookup {

SingleChoiceDialog::SingleChoiceDialog(QWidget* parent) : LookupDialog(parent) {}

void SingleChoiceDialog::DBGrid1TitleClick(int column) {
    orderByTitle(Query, *DBGrid1(), column);
}

void SingleChoiceDialog::showGrid(DataTableView* grid) {
    grid_ = grid;
    showQueryWithAutoColumns(*grid_, Query);
    connectTitleAndDoubleClick(this, *grid_);
}

} // namespace veska::lookup
