#pragma once
// TF_PesquisaGlobal5: the user picks one row of a caller's SELECT and gets one
// of its values back, with its database type. The library creates one hidden
// instance at load (F_PesquisaGlobal5), which serves every call.
//
// The caller's text is wrapped as "SELECT * FROM (" text ")" with the WHERE
// and ORDER BY markers after it. A ROWID column never shows, in the grid or
// the column list, but ResultField may name it. With pgWordSearch the search
// panel shows; a search that leaves exactly one row closes the dialog with
// that row. A click on a column title orders the rows by it (ascending).
//
//   const QVariant code = F_PesquisaGlobal5->Open(
//       "select codigo_cliente, razao_social from veska_fin.cliente",
//       1 /*result: first field*/, 2 /*search column*/, 3 /*"Contendo"*/,
//       pgWordSearch, "RAZAO_SOCIAL");
//   if (!code.isNull()) ...                 // a null QVariant: cancelled
#include "lookup/pgstyle.h"
#include "lookup/singlechoicedialog.h"

#include <QVariant>
#include <memory>

namespace Ui {
class TF_PesquisaGlobal5;
}
namespace veska::lookup {
class DataTableView;
}

class TF_PesquisaGlobal5 : public veska::lookup::SingleChoiceDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5() override;

    // ResultField and DefaultField are 1-based positions among all fields (a
    // ROWID included); DefaultOperator the 1-based position in the operator
    // list. Null on Cancel.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString& OrderField);

    void QueryAfterOpen();
    veska::lookup::SearchOutcome B_LocalizaClick();
    void Localizar1Click();

protected:
    void FormShow() override;

private:
    std::unique_ptr<Ui::TF_PesquisaGlobal5> ui;
    bool wordSearch_ = false; // the form's tag: focus to the search box on show
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
