#pragma once
// What the three single-choice lookup dialogs (TF_PesquisaGlobal, 2 and 5)
// share beyond LookupDialog: their query Query on the ERP's main connection,
// the grid DBGrid1 showing every field of it, a click on a column title that
// orders the rows by that column, and a double click that chooses the row.
//
//   TF_X::TF_X(QWidget* parent) : SingleChoiceDialog(parent), ui(...) {
//       setUpSingleChoice(*ui, "F_X");      // setupUi, names, the grid over Query
//       wire({.grid = DBGrid1(), ...});
//       setUpFrame(QSize(540, 438), ui->Panel1, DBGrid1());
//   }
#include "lookup/lookupdialog.h"
#include "lookup/lookupquery.h"

namespace veska::lookup {

class DataTableView;

class SingleChoiceDialog : public LookupDialog {
    Q_OBJECT
public:
    data::Query Query;

    DataTableView* DBGrid1() const { return grid_; }

    // By default the rows go in the clicked column's order, ascending
    // (orderByTitle); a dialog may order otherwise.
    virtual void DBGrid1TitleClick(int column);
    void DBGrid1DblClick() { closeWithOk(); }

protected:
    explicit SingleChoiceDialog(QWidget* parent);

    // The opening of the dialog's constructor: its form built, the dialog and
    // its query named, and the form's DBGrid1 showing the query.
    template <class Form> void setUpSingleChoice(Form& form, const QString& name) {
        setUpForm(form, name, Query, QStringLiteral("Query"));
        showGrid(form.DBGrid1);
    }

private:
    void showGrid(DataTableView* grid);

    DataTableView* grid_ = nullptr;
};

} // namespace veska::lookup
