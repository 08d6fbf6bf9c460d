/*
 * Runs a lookup dialog for one or several rows and returns the chosen values as texts, driven by
 * the parametrosPesquisa the caller fills in. Open wraps runOpen, which opens the base query,
 * binds its fields to a fixed set of grid columns, shows the dialog and collects the result.
 * FormShow makes the first search, and each further search rebuilds the base text before adding
 * its conditions. The parameters are shared by all these steps, so they are reset only once the
 * last step that reads them is over.
 */
#include "pesquisaglobal5report.h"

#include "ui_pesquisaglobal5report.h"

#include "lookup/datatableview.h"
#include "lookup/lookupgrid.h"
#include "lookup/lookupquery.h"
#include "lookup/querycomposition.h"
#include "platform/app/application.h"
#include "platform/error.h"

#include <QMenu>

using veska::app::Application;
using veska::app::Cursor;
using veska::app::CursorGuard;
using namespace veska::lookup;

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

// Tick column, nine data columns, and the hidden column of the active flag.
constexpr int kTickColumn = 0;
constexpr int kLastDataColumn = 9;
// Lies past kLastDataColumn, so the loops that unbind and show the data columns leave it alone.
constexpr int kActiveColumn = 10;
constexpr int kGridColumns = 11;
const QColor kFocusedText(Qt::white);
const QColor kFocusedBackground(10, 36, 106);

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : LookupDialog(parent), ui(std::make_unique<Ui::TF_PesquisaGlobal5Report>()) {
    setUpForm(*ui, QStringLiteral("F_PesquisaGlobal5Report"), Query, QStringLiteral("Query"));

    DataTableView* view = cxGrid1DBTableView1();
    showQueryWithTicks(*view, Query, kGridColumns);
    view->tableModel()->setColumnVisible(kActiveColumn, false);
    view->setFocusedRowColours(kFocusedText, kFocusedBackground);
    view->rowTextColour = [this](int row) { return cxGrid1DBTableView1CustomDrawCell(row); };

    wire(localizaWiring(this, *ui, view, &Query));
    connect(ui->chkAtivos, &QCheckBox::clicked, this,
            Application::guarded(this, &TF_PesquisaGlobal5Report::chkAtivosClick));
    connect(ui->chkInativos, &QCheckBox::clicked, this,
            Application::guarded(this, &TF_PesquisaGlobal5Report::chkInativosClick));
    connect(view, &DataTableView::gridDoubleClicked, this,
            Application::guarded(this, &TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick));

    setUpFrame(QSize(526, 380), ui->Panel1, ui->cxGrid1);
    LimparParametros();
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() = default;

LookupGrid* TF_PesquisaGlobal5Report::cxGrid1() const {
    return ui->cxGrid1;
}

DataTableView* TF_PesquisaGlobal5Report::cxGrid1DBTableView1() const {
    return ui->cxGrid1->view();
}

void TF_PesquisaGlobal5Report::LimparParametros() {
    parametrosPesquisa = TParametrosPesquisa{};
}

void TF_PesquisaGlobal5Report::MontarConsultaBase() {
    reopenWith(Query, outerQueryReport(parametrosPesquisa.Sql));
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open() {
    // Declared outside the try block, so the query is still open while the handler runs and is
    // closed after it.
    const ClosedAtEnd closedAtEnd{Query};
    try {
        return runOpen();
    } catch (...) {
        // The caller never sees an error from here. A half-read result is no
        // result: the error is reported and the call ends as a cancel would.
        const std::exception_ptr error = std::current_exception();
        // Needed here because an error before the dialog is shown does not pass through done, and
        // the next call would start with these parameters.
        LimparParametros();
        // An error can arrive with the form still on screen. The qualified call goes past the
        // override of done, whose reset has already been made.
        if (isVisible())
            QDialog::done(QDialog::Rejected);
        Application::instance().handleException(this, error);
        return std::nullopt;
    }
}

std::optional<QStringList> TF_PesquisaGlobal5Report::runOpen() {
    TParametrosPesquisa& p = parametrosPesquisa;
    const bool multiple = p.utilizaMultiplasSelecao;
    DataTableView* view = cxGrid1DBTableView1();
    QueryTableModel* model = view->tableModel();

    ui->pnlMultiplasSelecao->setVisible(multiple);
    model->setColumnVisible(kTickColumn, multiple);
    // A name given by the caller wins; the text is searched only when there is none. The name is
    // upper case because the field names are upper-cased before they are compared with it.
    if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
        p.nomeCampoAtivo = QStringLiteral("ATIVO");
    ui->pnlAtivo->setVisible(!p.nomeCampoAtivo.isEmpty());
    if (!p.nomeCampoAtivo.isEmpty())
        model->bindColumnByName(kActiveColumn, p.nomeCampoAtivo);
    else
        model->unbindColumn(kActiveColumn);

    MontarConsultaBase();

    ui->B_Localiza->show();
    ui->Panel1->show();
    Pesquisar1->setEnabled(true);

    const QStringList names = Query.fieldNames();
    fillColumnList(ui->ComboBox1, names);
    // The instance is reused, so a text with fewer fields than the last one must not leave old
    // bindings behind.
    for (int c = kTickColumn; c <= kLastDataColumn; ++c)
        model->unbindColumn(c);
    int flagEntry = -1;
    int selEntry = -1;
    for (int i = 0; i < names.size(); ++i) {
        const QString upper = names.at(i).toUpper();
        if (upper == p.nomeCampoAtivo)
            flagEntry = i;
        if (multiple && upper == QLatin1String("SEL"))
            selEntry = i;
        // In multiple mode field 0, SEL, falls on the tick column. In single mode fields move one
        // to the right, so field 0 goes to column 1 and the tick column stays unbound.
        const int column = multiple ? i : i + 1;
        // With 11 grid columns, multiple mode takes at most 11 fields and single mode 10; one more
        // ends the call with this error.
        if (column >= kGridColumns)
            throw veska::Error(QStringLiteral("Índice de lista fora dos limites (%1)").arg(column));
        model->bindColumn(column, i);
    }
    removeEntry(ui->ComboBox1, flagEntry);
    // Removing the flag entry moves later entries up by one: with the flag at 0 and SEL at 1, SEL
    // is now at 0.
    if (selEntry > flagEntry && flagEntry >= 0)
        --selEntry;

    // The data columns after the last listed one are hidden; with a flag
    // column that is the flag column.
    const int listed = ui->ComboBox1->count();
    // The list still counts SEL here but no longer the flag. For SEL, CODE, NAME, ATIVO it holds
    // 3, so columns 1 and 2 show and column 3 is hidden. In single mode CODE, NAME, ATIVO leave 2
    // entries, and adding 1 gives the same limit of 3.
    const int firstHidden = multiple ? listed : listed + 1;
    for (int c = kTickColumn + 1; c <= kLastDataColumn; ++c)
        model->setColumnVisible(c, c < firstHidden);
    if (multiple)
        model->setColumnCaption(kTickColumn, QString());
    // A new text starts in its own order, unfiltered.
    view->proxy()->clearFilters();
    view->clearGridSort();
    if (listed > 3)
        view->fitColumnsToContent();
    else
        view->setAutoWidth(true);

    // SEL goes only now, since the count above needed it, and before the defaults are selected,
    // since DefaultField does not count it.
    removeEntry(ui->ComboBox1, selEntry);
    selectEntry(ui->ComboBox1, p.DefaultField.toInt() - 1);
    selectEntry(ui->ComboBox2, p.DefaultOperator.toInt() - 1);

    if (showModal() != QDialog::Accepted)
        return std::nullopt; // the parameters were reset as the dialog closed

    // From here on a list is returned even if it is empty, so the caller can tell an OK without a
    // chosen row from a cancel.
    QStringList result;
    const int resultField = p.ResultField.toInt();
    if (multiple) {
        Query.first();
        // The only row is taken whether it is ticked or not, so a search that accepts its single
        // match needs no tick.
        if (Query.recordCount() == 1) {
            result << fieldTextAt(Query, 0, resultField);
        } else {
            veska::data::Field& sel = Query.fieldByName(QStringLiteral("SEL"));
            for (int row = 0; row < Query.recordCount(); ++row) {
                // sel reads the current row, so the query has to move before each test.
                Query.moveTo(row);
                if (sel.asString() == QLatin1String("1"))
                    result << fieldTextAt(Query, row, resultField);
            }
        }
    } else if (Query.recNo() >= 0) {
        // ResultField is used as it stands in multiple mode, where SEL is field 0, but counts from
        // 1 here. The value 1 thus means the first real column in both modes.
        result << fieldTextAt(Query, Query.recNo(), resultField - 1);
    }
    LimparParametros();
    return result;
}

void TF_PesquisaGlobal5Report::done(int result) {
    // After an OK the parameters must survive the closing, because runOpen still reads ResultField
    // from them and then resets them itself.
    if (result != QDialog::Accepted)
        LimparParametros();
    LookupDialog::done(result);
}

void TF_PesquisaGlobal5Report::FormShow() {
    ui->Word_Search->setFocus();
    ui->Word_Search->selectAll();
    // setChecked does not emit clicked, so neither box starts a search and only the one below
    // runs.
    ui->chkInativos->setChecked(false);
    ui->chkAtivos->setChecked(true);
    B_LocalizaClick();
}

bool TF_PesquisaGlobal5Report::activePanelShown() const {
    // isHidden tells the panel's own setting, which runOpen makes before the form is shown;
    // isVisible would also depend on the form being on screen.
    return !ui->pnlAtivo->isHidden();
}

SearchOutcome TF_PesquisaGlobal5Report::B_LocalizaClick() {
    if (activePanelShown() && !ui->chkAtivos->isChecked() && !ui->chkInativos->isChecked()) {
        Application::instance().messageBox(
            QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
            QStringLiteral(".:: Advertência ::."), {veska::app::Ok},
            veska::app::MessageIcon::Information);
        // The step stops here and the rows shown stay; what follows the step
        // in the same action goes on.
        return SearchOutcome::NoRows;
    }
    // Starts again from the base text, so the conditions of the previous search do not pile up,
    // and opens it, so that the flag field can be looked up below.
    MontarConsultaBase();
    {
        CursorGuard hourglass(Cursor::HourGlass);
        const SearchPanel panel = searchPanelOf(*ui);
        // The flag column is written as the base query names it, as an
        // identifier; it is looked up before the new text closes the query.
        const veska::data::Field* flag = Query.findField(parametrosPesquisa.nomeCampoAtivo);
        // Stays empty when the query has no such field; the test after narrow then turns that into
        // an error.
        const QString flagColumn = flag ? quotedIdentifier(flag->fieldName()) : QString();
        panel.narrow(Query);
        if (activePanelShown()) {
            // A name the query does not have fails the search as the
            // database would, leaving no rows.
            if (flagColumn.isEmpty())
                throw veska::Error(QStringLiteral("A coluna de situação %1 não existe na consulta.")
                                       .arg(parametrosPesquisa.nomeCampoAtivo));
            Query.addLine(activeFlagLine(flagColumn, ui->chkAtivos->isChecked(),
                                         ui->chkInativos->isChecked()));
        }
        Query.close();
        Query.open();
    }
    noteSearchResult(Query);
    return acceptSingleMatch(Query);
}

void TF_PesquisaGlobal5Report::Localizar1Click() {
    // Without a situation chosen the step stopped at its warning, and the
    // rows it left go on in the grid.
    focusGridAfter(B_LocalizaClick(), cxGrid1DBTableView1());
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick() {
    // In multiple mode the row is ticked first, because runOpen collects only rows whose SEL is
    // "1" when there are several. Rows ticked earlier are returned along with it.
    if (Query.active() && !Query.isEmpty() && parametrosPesquisa.utilizaMultiplasSelecao &&
        Query.recNo() >= 0) {
        Query.edit();
        Query.fieldByName(QStringLiteral("SEL")).setValue(QStringLiteral("1"));
        Query.post();
    }
    B_OKClick();
}

QColor TF_PesquisaGlobal5Report::cxGrid1DBTableView1CustomDrawCell(int row) const {
    const QString active = cxGrid1DBTableView1()->tableModel()->cellText(row, kActiveColumn);
    // Without the flag panel column 10 is unbound and has no flag to show, so the second test
    // keeps those rows from being drawn as inactive.
    if (active == QLatin1String("1") || !activePanelShown())
        return Qt::black;
    return Qt::red;
}
