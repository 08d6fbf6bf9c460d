#pragma once
// What the five lookup dialogs share around their own steps: the window frame
// (white toolbar strip, glyph buttons, caption "Pesquisa "), the context menus
// and the handlers of the components they all have, the keys, the modal run
// with the show handler inside the modal loop, and the pieces of the search
// step that read the search panel. Every handler runs through the
// application's guard.
//
// Keys: a dialog sees every key press in any of its controls before the
// control does and maps F3, Enter and Esc to its menu actions by where the
// key was pressed (search panel, grid, elsewhere); routeKey decides. The
// context menus show the same actions with their keys.
//
//   TF_X::TF_X(QWidget* parent) : LookupDialog(parent), ui(...) {
//       setUpForm(*ui, "F_X", Query, "Query");
//       wire({.grid = ui->DBGrid1, .searchBox = ui->Word_Search,
//             .searchButton = ui->B_Localiza, .searchButtonNeedsText = true,
//             .search = [this] { B_LocalizaClick(); },
//             .searchBoxSearch = [this] { Localizar1Click(); }});
//       setUpFrame(QSize(540, 438), ui->Panel1, ui->DBGrid1);
//   }
#include "querycomposition.h"

#include "platform/data/query.h"

#include <QDialog>
#include <functional>

class QAbstractButton;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QRadioButton;
class QToolButton;

namespace veska::lookup {

// How a search step ended. Only a single row closes the dialog (with OK);
// several rows end the step silently, so nothing after it in the same key
// action runs.
enum class SearchOutcome { NoRows, SingleMatchAccepted, SeveralRows };

// The search panel's controls, as the search step reads them.
struct SearchPanel {
    QComboBox* column = nullptr; // ComboBox1; each entry carries its field name
    QComboBox* operador = nullptr;
    QWidget* value = nullptr; // Word_Search (a QLineEdit)
    QRadioButton* maiuscula = nullptr;
    QRadioButton* minuscula = nullptr;
    QRadioButton* identico = nullptr;

    CaseMode caseMode() const;
    QString valueText() const;
    // The field name of the chosen column; an error when none is chosen.
    QString columnField() const;
    // The search the panel asks for as it stands, for searchConditionLine.
    SearchRequest search() const;
    // The query's text with the panel's condition at its WHERE marker (an
    // earlier search's condition replaced); the query is left closed.
    void narrow(data::Query& query) const;
    // The panel as a dialog opens: the column list holds the field names, and
    // the column and the operator at these positions (from 0) are chosen; a
    // position outside its list chooses none.
    void offer(const QStringList& fieldNames, int columnEntry, int operatorEntry) const;
};

// The search panel of a dialog's form; every dialog names its controls alike.
template <class Form> SearchPanel searchPanelOf(const Form& ui) {
    return {ui.ComboBox1,      ui.ComboBox2,      ui.Word_Search,
            ui.RadioMaiuscula, ui.RadioMinuscula, ui.RadioIdentico};
}

// Fills a column list with field names (each entry's data is the name).
void fillColumnList(QComboBox* combo, const QStringList& fieldNames);
// Selects an entry; a position outside the list leaves no selection.
void selectEntry(QComboBox* combo, int index);
// Removes an entry; the selection stays on the entry it was on, and is gone
// when that entry is the one removed.
void removeEntry(QComboBox* combo, int index);

class DataTableView;

// The text of a field at a row, by the standard conversion of a value to text
// (a number in plain decimals, without thousands separators). The query's
// current row moves there. An error names a field position outside the query.
QString fieldTextAt(data::Query& query, int row, int fieldIndex);

class LookupDialog : public QDialog {
    Q_OBJECT
public:
    explicit LookupDialog(QWidget* parent = nullptr);

    // Close with the modal result OK or Cancel.
    void closeWithOk() { done(QDialog::Accepted); }
    void closeWithCancel() { done(QDialog::Rejected); }

    // The handlers every dialog shares, by the names of their components:
    // B_OK and OK1 close with OK, B_Cancela and Cancela1 with Cancel; where
    // the search button needs a text, it is enabled exactly while Word_Search
    // has one; the marking buttons mark the rows the grid shows.
    void B_OKClick() { closeWithOk(); }
    void B_CancelaClick() { closeWithCancel(); }
    void Word_SearchChange();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

protected:
    enum class Key { F3, Enter, Escape };
    enum class Area { SearchPanel, Grid, Elsewhere };

    // The opening of every dialog's constructor: its form built from the
    // description, the dialog's name, and its query named and put on the
    // ERP's main connection.
    template <class Form>
    void setUpForm(Form& form, const QString& name, data::Query& query, const QString& queryName) {
        form.setupUi(this);
        nameDialogAndQuery(name, query, queryName);
    }

    // What a dialog tells its base after setupUi, and the base wires: the two
    // context menus (PopupMenu1 on the form and the grid, PopupMenu2 on the
    // search box), the search items and button, OK and Cancel, and the
    // marking buttons when the dialog has them.
    struct Wiring {
        // The F3 item Pesquisar1's caption, and the name and caption of
        // PopupMenu2's Enter item (Pesquisar2 in TF_PesquisaGlobal).
        QString pesquisar1Caption = QStringLiteral("&Localizar");
        QString searchBoxItemName = QStringLiteral("Localizar1");
        QString searchBoxItemCaption = QStringLiteral("Localizar");
        QWidget* grid = nullptr;
        QWidget* searchBox = nullptr;
        // B_Localiza or B_Pesquisa: acts as the F3 item. With
        // searchButtonNeedsText it is enabled exactly while Word_Search
        // holds a text (Word_SearchChange).
        QAbstractButton* searchButton = nullptr;
        bool searchButtonNeedsText = false;
        std::function<void()> search;          // the F3 item and the search button
        std::function<void()> searchBoxSearch; // the search box's item
        // The grid and query of the tick column, for the marking buttons.
        DataTableView* markedView = nullptr;
        data::Query* markedQuery = nullptr;
    };
    void wire(Wiring wiring);
    // The wiring of the dialogs whose search button is B_Localiza, enabled
    // while Word_Search holds a text (TF_PesquisaGlobal5 and the multiple
    // selections): the button and the F3 item run B_LocalizaClick, the search
    // box's item Localizar1Click. With `ticked`, the marking buttons mark
    // the grid's rows in that query's cache.
    template <class Dialog, class Form, class Grid>
    static Wiring localizaWiring(Dialog* dialog, Form& form, Grid* grid,
                                 data::Query* ticked = nullptr) {
        return {.grid = grid,
                .searchBox = form.Word_Search,
                .searchButton = form.B_Localiza,
                .searchButtonNeedsText = true,
                .search = [dialog] { dialog->B_LocalizaClick(); },
                .searchBoxSearch = [dialog] { dialog->Localizar1Click(); },
                .markedView = ticked ? grid : nullptr,
                .markedQuery = ticked};
    }

    // After setupUi: the toolbar's look, the caption, the key routing on every
    // control, the client size at the first show, and the key areas: the
    // search panel and the grid.
    void setUpFrame(QSize clientSize, QWidget* searchPanel, QWidget* grid);
    // Where a key goes, by where it was pressed. By default: F3 to the search
    // item when it is enabled, Enter to the search box's item in the search
    // panel and to OK1 elsewhere, Esc to Cancela1; every one is consumed.
    virtual bool routeKey(Key key, Area area);

    // Shows the dialog modally; FormShow runs inside the modal loop once the
    // window is up, so it may close the dialog.
    int showModal();
    virtual void FormShow() {}

    // Shows the dialog modally; on OK field resultField (1-based) of the
    // query's current row, on Cancel Null.
    QVariant chooseValue(const data::Query& query, int resultField);

    // Single-match acceptance: one row closes the dialog with OK.
    SearchOutcome acceptSingleMatch(data::Query& query);

    // After a search step: a search that found nothing says so over the empty
    // grid and keeps the focus in the search box with its text selected, so
    // that typing changes the search and Enter searches again instead of
    // closing the dialog with nothing chosen. Rows found take the note away.
    // True when nothing was found.
    bool noteSearchResult(const data::Query& query);
    bool searchFoundNothing() const { return foundNothing_; }
    // The search step of the dialogs that choose for the user: with the
    // hourglass, the panel's condition into the query and the query run; then
    // the note, and a single row closes the dialog with OK.
    SearchOutcome searchAndAccept(data::Query& query, const SearchPanel& panel);
    // The search box's item after such a step: the focus goes to the grid
    // when the step closed nothing and left rows to choose from.
    void focusGridAfter(SearchOutcome outcome, QWidget* grid);
    // The note over the grid ("Nenhum registro encontrado"), made by wire().
    QLabel* lblNenhumRegistro = nullptr;

    // A context menu for a widget (the form, the grid, the search box).
    static void attachMenu(QWidget* widget, QMenu* menu);

    // The context menus and their items, made by wire(). The menus show the
    // keys; the keys themselves reach the items through routeKey.
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* searchBoxItem = nullptr;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void nameDialogAndQuery(const QString& name, data::Query& query, const QString& queryName);
    // The marking buttons mark every row the grid shows, in its order.
    void markShownRows(MarkAction action);
    Area areaOf(QObject* watched) const;
    void buildMenus(const Wiring& wiring);
    void placeNote();

    QWidget* searchArea_ = nullptr;
    QWidget* gridArea_ = nullptr;
    Wiring wiring_;
    bool foundNothing_ = false;
};

} // namespace veska::lookup
