#pragma once
// TF_PesquisaGlobal5Report: the lookup dialog of report filters, for single
// and multiple selection, always returning texts. The caller fills
// parametrosPesquisa and calls Open; the parameters go back to their defaults
// after every call, confirmed or not.
//
// A 0/1 flag column (nomeCampoAtivo, or ATIVO when the text mentions that word
// anywhere) adds the check boxes "Ativos" and "Inativos": the first search
// shows active rows only, and inactive rows are drawn in red. In multiple mode
// the caller's text starts with a column SEL holding 0, which the user ticks.
//
//   auto& p = F_PesquisaGlobal5Report->parametrosPesquisa;
//   p.Sql = "select 0 sel, codigo_cliente, razao_social, ativo from veska_fin.cliente";
//   p.utilizaMultiplasSelecao = true;
//   p.ResultField = 1;                       // counted from SEL = 0
//   const std::optional<QStringList> codes = F_PesquisaGlobal5Report->Open();
//
// Open never throws: an error while opening the text, binding the columns or
// reading the result is reported through the application's error handling,
// and Open returns nullopt.
#include "lookup/lookupdialog.h"
#include "lookup/pgstyle.h"

#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

namespace Ui {
class TF_PesquisaGlobal5Report;
}
namespace veska::lookup {
class DataTableView;
class LookupGrid;
} // namespace veska::lookup

struct TParametrosPesquisa {
    QString Sql;
    // Single mode: 1-based among the text's columns. Multiple mode: the field
    // index counted from SEL = 0.
    QVariant ResultField = 1;
    // 1-based in the column list (without SEL and the flag column).
    QVariant DefaultField = 2;
    // 1-based in "Iniciado", "Finalizado", "Contendo", "=", ...
    QVariant DefaultOperator = 3;
    // Upper-case name of the 0/1 active-flag column; empty for none.
    QString nomeCampoAtivo;
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal5Report : public veska::lookup::LookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    TParametrosPesquisa parametrosPesquisa;

    // nullopt on Cancel or error; otherwise the chosen texts (multiple mode:
    // the rows with SEL = 1 in query order, or the only row of a one-row result).
    std::optional<QStringList> Open();
    void LimparParametros();
    void MontarConsultaBase();

    veska::data::Query Query;

    veska::lookup::LookupGrid* cxGrid1() const;
    veska::lookup::DataTableView* cxGrid1DBTableView1() const;

    void chkAtivosClick() { B_LocalizaClick(); }
    void chkInativosClick() { B_LocalizaClick(); }
    veska::lookup::SearchOutcome B_LocalizaClick();
    void Localizar1Click();
    void cxGrid1DBTableView1DblClick();
    // The text colour of a row that is not the focused one.
    QColor cxGrid1DBTableView1CustomDrawCell(int row) const;

    // Closing with anything but OK resets the parameters.
    void done(int result) override;

protected:
    void FormShow() override;

private:
    std::optional<QStringList> runOpen();
    bool activePanelShown() const;

    std::unique_ptr<Ui::TF_PesquisaGlobal5Report> ui;
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
