#pragma once
// TF_PesquisaMultiplaSelecao: the user ticks any number of rows of a caller's
// SELECT and gets one column of the ticked rows back as texts.
//
// The dialog puts a tick column SEL (0 in every row) in front of the caller's
// columns, so field 0 is SEL and field n the caller's n-th column. Ticks live
// in the query's local cache only; every search re-runs the query and clears
// them. The grid sorts and filters by its headers without a new query, and
// the result follows what the grid shows, in its order.
//
// One instance serves one call; the caller creates it without owner, keeps it
// in F_PesquisaMultiplaSelecao while it is open, and releases it:
//
//   auto dialog = std::make_unique<TF_PesquisaMultiplaSelecao>();
//   F_PesquisaMultiplaSelecao = dialog.get();
//   const std::optional<QStringList> codes =
//       dialog->Open(companySql, 1 /*code*/, 2 /*name column*/, 3 /*"Contendo"*/, "");
//   F_PesquisaMultiplaSelecao = nullptr;
//   if (codes) memo->appendPlainText(codes->join('\n'));   // nullopt: cancelled
//
// Errors of the caller's text (a database error, more than nine columns) leave
// Open before the dialog shows.
#include "lookup/lookupdialog.h"

#include <QStringList>
#include <memory>
#include <optional>

namespace Ui {
class TF_PesquisaMultiplaSelecao;
}
namespace veska::lookup {
class DataTableView;
class LookupGrid;
} // namespace veska::lookup

class TF_PesquisaMultiplaSelecao : public veska::lookup::LookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaMultiplaSelecao(QWidget* parent = nullptr);
    ~TF_PesquisaMultiplaSelecao() override;

    // Shows the dialog modally. ResultField counts the outer query's fields
    // from 0 (SEL), so 1 is the caller's first column; DefaultField is the
    // 1-based position of the preselected search column among the caller's
    // columns; DefaultOperator the 1-based position in the operator list;
    // OrderField empty or a caller column to order by. nullopt on Cancel;
    // otherwise the ticked rows' texts in the grid's order, or the only row's
    // text, ticked or not, when the result has exactly one row.
    std::optional<QStringList> Open(const QString& SQL, int ResultField, int DefaultField,
                                    int DefaultOperator, const QString& OrderField);

    veska::data::Query QueryConsulta;

    veska::lookup::LookupGrid* cxGrid1() const;
    veska::lookup::DataTableView* cxGrid1DBTableView1() const;

    // The handlers, by the names of their components and events.
    veska::lookup::SearchOutcome B_LocalizaClick();
    void Localizar1Click();

protected:
    void FormShow() override;

private:
    std::unique_ptr<Ui::TF_PesquisaMultiplaSelecao> ui;
};

extern TF_PesquisaMultiplaSelecao* F_PesquisaMultiplaSelecao;
