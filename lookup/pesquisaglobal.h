#pragma once
// TF_PesquisaGlobal: the first-generation single-selection lookup dialog. The
// caller owns the query text: it writes Query's SQL, sets ResultField and
// WordSearch, and calls Open. With WordSearch on, the text refers to a text
// parameter :WordSearch, which the search panel fills with a LIKE pattern
// (the typed text upper-cased, with "%" by the chosen mode). A click on a
// column title orders by that column, ascending and descending in turn
// (OrdenarPorColuna). One hidden instance is created at load (F_PesquisaGlobal).
//
//   F_PesquisaGlobal->Query.setSql({"select codigo_cliente, razao_social",
//                                   "from veska_fin.cliente",
//                                   "where upper(razao_social) like :WordSearch"});
//   F_PesquisaGlobal->ResultField = 1;
//   F_PesquisaGlobal->WordSearch = true;
//   const QVariant code = F_PesquisaGlobal->Open();     // null QVariant: cancelled
//   const QVariant name = F_PesquisaGlobal->GetResults(2);
//
// F3, Enter (OK) and Esc act while the grid has the focus; Enter in the search
// panel searches.
#include "lookup/singlechoicedialog.h"

#include <QVariant>
#include <QVariantList>
#include <memory>

namespace Ui {
class TF_PesquisaGlobal;
}
namespace veska::lookup {
class DataTableView;
}

class TF_PesquisaGlobal : public veska::lookup::SingleChoiceDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal() override;

    // Shows the dialog modally. On OK: the value of field ResultField (1-based)
    // of the current row, and Results holds every field of that row. On
    // Cancel: Null, and Results keeps what it held. An error while opening the
    // text leaves Open with that error.
    QVariant Open();
    // Element index (1-based) of Results.
    QVariant GetResults(int index) const;

    int ResultField = 1;
    bool WordSearch = false;
    QVariantList Results;

    void B_PesquisaClick();
    void Pesquisar2Click();
    // Orders by the clicked column, ascending and descending in turn.
    void DBGrid1TitleClick(int column) override;

protected:
    void FormShow() override;
    bool routeKey(Key key, Area area) override;

private:
    void setWordSearchParameter();

    std::unique_ptr<Ui::TF_PesquisaGlobal> ui;
    std::exception_ptr showError_;
};

// Re-sorts a grid over an SQL query by the clicked column, ascending and
// descending in turn, by rewriting the query's text (any WHERE kept, any
// ORDER BY replaced) and re-running it. A text that then fails shows
// "Erro no filtro!" and runs again as it was.
void OrdenarPorColuna(veska::lookup::DataTableView& grid, int column);

extern TF_PesquisaGlobal* F_PesquisaGlobal;
