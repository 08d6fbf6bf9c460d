#pragma once
// A data grid in the blue "Office 2003" look with a footer row under its
// columns. A column's footer cell may show the number of rows the grid holds,
// formatted with a display format (thousands separators of the workstation's
// locale); the cells follow the columns as they are resized or scrolled.
//
//   auto* grid = new veska::reports::FooterGrid(this);
//   grid->setObjectName("cxGrid1");
//   grid->view()->setObjectName("cxGrid1DBTableView1");
//   grid->view()->setQuery(Q_Consulta);
//   grid->view()->setColumns({{"CODIGO_EMPRESA", "Empresa", 76}, {"DESCRICAO", "Descrição"}});
//   grid->setCountSummary("CODIGO_EMPRESA", "Total:,0");   // "Total:1.234"
//
// Column titles are centred.
#include "forms/datagrid.h"

#include <QFrame>

namespace veska::reports {

class FooterRow;

class FooterGrid : public QFrame {
    Q_OBJECT
public:
    explicit FooterGrid(QWidget* parent = nullptr);

    forms::DataGrid* view() const { return view_; }

    // The footer of the column showing `fieldName` counts the grid's rows.
    void setCountSummary(const QString& fieldName, const QString& displayFormat);

    // What the footer shows under a column; empty for a column without a summary.
    QString footerText(int column) const;
    // Where the footer cell of a column lies, in the grid's coordinates.
    QRect footerCellRect(int column) const;

private:
    forms::DataGrid* view_;
    FooterRow* footer_;
    QString countField_;
    QString countFormat_;
};

} // namespace veska::reports
