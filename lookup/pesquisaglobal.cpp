/*
 * Runs a modal pick-one-row dialog over a query whose text the caller has already set, and
 * re-sorts a grid by rewriting the text of its query. Open starts the modal loop, FormShow opens
 * the query inside it, and B_PesquisaClick runs it again with a new :WordSearch pattern. An
 * exception in FormShow is kept in showError_ and rethrown by Open once the loop has ended. The
 * chosen row is read before Open returns, because the query is closed on the way out.
 */
#include "pesquisaglobal.h"

#include "ui_pesquisaglobal.h"

#include "lookup/datatableview.h"
#include "lookup/lookupquery.h"
#include "lookup/querycomposition.h"
#include "platform/app/application.h"
#include "platform/error.h"

#include <QCoreApplication>
#include <QMenu>

using veska::app::Application;
using veska::app::Cursor;
using veska::app::CursorGuard;
using namespace veska::lookup;

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

// The current direction is not stored in a variable: toggledColumnOrdering gets only the text and
// the field, so the text last set on the query decides which way the next click sorts.
void OrdenarPorColuna(DataTableView& grid, int column) {
    CursorGuard hourglass(Cursor::HourGlass);
    veska::data::Query* query = grid.query();
    if (!query)
        return;
    const QString field = grid.tableModel()->fieldNameOf(column);
    if (field.isEmpty())
        return;
    const QStringList lines = query->sql();
    QString text;
    for (const QString& line : lines)
        text += line + u'\n';
    // The parameters keep their values across the rewrite.
    std::vector<std::pair<QString, QVariant>> params;
    // Only bound parameters are saved, so the restore does not give a value to one that had none.
    for (int i = 0; i < query->paramCount(); ++i)
        if (query->param(i).isBound())
            params.emplace_back(query->param(i).name(), query->param(i).value());
    // Works by name and skips a name the current text lacks, so it serves both the rewritten text
    // and the old one.
    const auto restoreParams = [&] {
        for (const auto& [name, value] : params)
            if (veska::data::Param* p = query->findParam(name))
                p->setValue(value);
    };

    query->setSql(QStringList{toggledColumnOrdering(text, field)});
    restoreParams();
    // A failing ordering must not leave the grid without rows, so the handler puts the old text
    // back and opens it. An error in that second opening is not caught here and goes to the
    // caller.
    try {
        query->close();
        query->open();
    } catch (const std::exception&) {
        {
            // Lives only in this inner block: the normal cursor shows while the message waits, and
            // the hourglass is back for the second run.
            CursorGuard normal(Cursor::Default);
            Application::instance().messageBox(QStringLiteral("Erro no filtro!"),
                                               QCoreApplication::applicationName(),
                                               {veska::app::Ok}, veska::app::MessageIcon::Error);
        }
        query->setSql(lines);
        restoreParams();
        query->close();
        query->open();
    }
}

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent)
    : SingleChoiceDialog(parent), ui(std::make_unique<Ui::TF_PesquisaGlobal>()) {
    setUpSingleChoice(*ui, QStringLiteral("F_PesquisaGlobal"));
    DataTableView* grid = DBGrid1();

    wire({.pesquisar1Caption = QStringLiteral("&Pesquisar"),
          .searchBoxItemName = QStringLiteral("Pesquisar2"),
          .searchBoxItemCaption = QStringLiteral("&Localizar"),
          .grid = grid,
          .searchBox = ui->Panel1,
          .searchButton = ui->B_Pesquisa,
          .search = [this] { B_PesquisaClick(); },
          .searchBoxSearch = [this] { Pesquisar2Click(); }});
    attachMenu(ui->Word_Search, PopupMenu2);

    setUpFrame(QSize(426, 336), ui->Panel1, grid);
}

TF_PesquisaGlobal::~TF_PesquisaGlobal() = default;

QVariant TF_PesquisaGlobal::Open() {
    const ClosedAtEnd closedAtEnd{Query};

    showError_ = nullptr;
    const int result = showModal();
    // Tested before the result, because FormShow also closes with cancel after an error and the
    // result alone would look like the user's own cancel.
    if (showError_)
        std::rethrow_exception(std::exchange(showError_, nullptr));
    if (result != QDialog::Accepted)
        return QVariant();
    // Read before Results is cleared: if ResultField names no field this throws, and Results still
    // holds the row of the earlier call.
    const QVariant value = resultFieldValue(Query, ResultField);
    Results.clear();
    for (int i = 0; i < Query.fieldCount(); ++i)
        Results << Query.field(i).value();
    return value;
}

QVariant TF_PesquisaGlobal::GetResults(int index) const {
    // Index 1 is element 0 of the list. Before a first accepted row the list is empty, so every
    // index throws.
    if (index < 1 || index > Results.size())
        throw veska::Error(QStringLiteral("Índice de resultado fora dos limites (%1)").arg(index));
    return Results.at(index - 1);
}

void TF_PesquisaGlobal::FormShow() {
    // The caller's text is opened here, inside the modal loop: an error ends
    // the dialog and leaves Open with it.
    try {
        Pesquisar1->setEnabled(WordSearch);
        ui->Word_Search->clear();
        ui->Panel1->setVisible(WordSearch);
        if (WordSearch) {
            ui->Word_Search->setFocus();
            // Must come before the opening below, which needs the parameter's value. The box has
            // just been cleared, so the first run uses the pattern of an empty text.
            setWordSearchParameter();
        } else {
            DBGrid1()->setFocus();
        }
        Query.close();
        Query.open();
        DBGrid1()->fitColumnsToContent();
    } catch (...) {
        showError_ = std::current_exception();
        closeWithCancel();
    }
}

void TF_PesquisaGlobal::setWordSearchParameter() {
    // Conteudo stands unless RadioButton2 or RadioButton3 is checked, so no checked button is
    // needed for a valid mode.
    WordSearchMode mode = WordSearchMode::Conteudo;
    if (ui->RadioButton2->isChecked())
        mode = WordSearchMode::IniciadoPor;
    else if (ui->RadioButton3->isChecked())
        mode = WordSearchMode::FinalizadoPor;
    Query.paramByName(QStringLiteral("WordSearch"))
        .setAsString(wordSearchPattern(ui->Word_Search->text(), mode));
}

void TF_PesquisaGlobal::B_PesquisaClick() {
    CursorGuard hourglass(Cursor::HourGlass);
    setWordSearchParameter();
    Query.close();
    Query.open();
    noteSearchResult(Query);
}

void TF_PesquisaGlobal::Pesquisar2Click() {
    B_PesquisaClick();
    // A search without rows leaves the focus where it was, so the user can change the text and try
    // again.
    if (!searchFoundNothing())
        DBGrid1()->setFocus();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int column) {
    OrdenarPorColuna(*DBGrid1(), column);
}

bool TF_PesquisaGlobal::routeKey(Key key, Area area) {
    // Handled ahead of the grid-only test below, which would otherwise turn this key away; the
    // item's action is Pesquisar2Click.
    if (key == Key::Enter && area == Area::SearchPanel) {
        searchBoxItem->trigger();
        return true;
    }
    // The other keys belong to the grid's menu: they act only there, as in
    // every dialog.
    if (area != Area::Grid)
        return false;
    return LookupDialog::routeKey(key, area);
}
