#pragma once
// TF_PesquisaGlobal2: the older single-selection lookup dialog. As
// TF_PesquisaGlobal5 (see there) but: no ordering column at open, the operator
// list starts with "Contendo", the search button B_Pesquisa sits in the search
// panel and is always enabled, a search never closes the dialog by itself,
// and a ROWID column shows like any other. One hidden instance is created at
// load (F_PesquisaGlobal2).
//
//   const QVariant name = F_PesquisaGlobal2->Open(
//       "select codigo_cliente, razao_social from veska_fin.cliente",
//       2 /*result*/, 2 /*search column*/, 1 /*"Contendo"*/, pgWordSearch);
#include "lookup/pgstyle.h"
#include "lookup/singlechoicedialog.h"

#include <QVariant>
#include <memory>

namespace Ui {
class TF_PesquisaGlobal2;
}
namespace veska::lookup {
class DataTableView;
}

class TF_PesquisaGlobal2 : public veska::lookup::SingleChoiceDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal2() override;

    // Null on Cancel; otherwise field ResultField (1-based) of the current row.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style);

    void B_PesquisaClick();
    void Localizar1Click();

protected:
    void FormShow() override;

private:
    std::unique_ptr<Ui::TF_PesquisaGlobal2> ui;
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
