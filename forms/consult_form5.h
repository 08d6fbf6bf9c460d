#pragma once
// TF_Consult_Form5: the consultation window. To TF_Single_Form5 it adds the
// find button B_Localiza, the buttons b_detalhe, b_imprime and b_grafico
// (hidden) for descendants to bind, the printer dialog, and ordering a grid by
// a click on a column title (CliqueTitulo), which re-runs the grid's query
// with a new ORDER BY section.
//
//   class TF_RelatorioExportar : public TF_Consult_Form5 {
//       void B_LocalizaClick(QObject* Sender) override {
//           TF_Consult_Form5::B_LocalizaClick(Sender);  // commits the edit in progress
//           ... save
//       }
//   };
//   // a descendant with a grid over a query:
//   bindCliqueTitulo(DBGrid1);     // title clicks order DBGrid1's query
//
// CliqueTitulo shows the hourglass while the query re-opens and the default
// cursor afterwards, also when the query fails; the query keeps the rewritten
// text either way, and the failure goes to the application's error handling.
#include "forms/datagrid.h"
#include "forms/printdialog.h"
#include "forms/single_form5.h"
#include "ui_consult_form5.h"

class QPrintDialog;

class TF_Consult_Form5 : public TF_Single_Form5, public Ui::TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);
    ~TF_Consult_Form5() override;

    // The printer dialog (default options), made when first asked for.
    QPrintDialog* PrintDialog1();

    // Takes the focus away from the control being edited, so its exit logic
    // runs; descendants call it first and then search or save.
    virtual void B_LocalizaClick(QObject* Sender);
    // Orders the column's grid by the column's field, ascending.
    virtual void CliqueTitulo(veska::forms::GridColumn* Column);

protected:
    // Binds the grid's title clicks to CliqueTitulo.
    void bindCliqueTitulo(veska::forms::DataGrid* grid);

private:
    veska::forms::OnDemandPrintDialog printDialog_;
};

extern TF_Consult_Form5* F_Consult_Form5;
