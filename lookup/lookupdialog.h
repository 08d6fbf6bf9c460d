#pragma once
// What the five lookup dialogs share around their own steps: the window frame
// (white toolbar strip, glyph buttons, caption "Pesquisa "), the keys, the
// modal run with the show handler inside the modal loop, and the pieces of
// the search step that read the search panel.
//
// Keys: a dialog sees every key press in any of its controls before the
// control does and maps F3, Enter and Esc to its menu actions by where the
// key was pressed (search panel, grid, elsewhere); routeKey decides. The
// context menus show the same actions with their keys.
//
//   class TF_X : public LookupDialog {
//       bool routeKey(Key key, Area area) override {
//           if (key == Key::Escape) { Cancela1->trigger(); return true; }
//           return false;
//       }
//   };
#include "querycomposition.h"

#include "platform/app/application.h"
#include "platform/data/query.h"

#include <QDialog>
#include <QIcon>

class QAction;
class QComboBox;
class QMenu;
class QRadioButton;
class QToolButton;

namespace veska::lookup {

// How a search step ended. Only a single row closes the dialog (with OK);
// several rows end the step silently, so nothing after it in the same key
// action runs.
enum class SearchOutcome { NoRows, SingleMatchAccepted, SeveralRows };

enum class LookupGlyph { Ok, Cancela, Localiza, SelecionarTodos, DesmarcarTodos, InverterSelecao };
QIcon lookupGlyph(LookupGlyph glyph);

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
    // "WHERE ..." from the panel as it stands.
    QString conditionLine() const;
};

// Fills a column list with field names (each entry's data is the name).
void fillColumnList(QComboBox* combo, const QStringList& fieldNames);
// Selects an entry; a position outside the list leaves no selection.
void selectEntry(QComboBox* combo, int index);
// Removes an entry; the selection stays on the entry it was on, and is gone
// when that entry is the one removed.
void removeEntry(QComboBox* combo, int index);

class DataTableView;

// The marking buttons: every row the grid shows, in the grid's order, gets
// SEL = 1 (all), 0 (none) or the other value (invert) in the query's cache.
// The focused row stays where it was.
enum class MarkAction { SelecionarTodos, DesmarcarTodos, InverterSelecao };
void markShownRows(DataTableView& view, data::Query& query, MarkAction action);

// The text of a field at a row, by the standard conversion of a value to text
// (a number in plain decimals, without thousands separators). The query's
// current row moves there. An error names a field position outside the query.
QString fieldTextAt(data::Query& query, int row, int fieldIndex);

class LookupDialog : public QDialog {
    Q_OBJECT
public:
    explicit LookupDialog(QWidget* parent = nullptr);

    // Close with the modal result OK or Cancel (B_OK, B_Cancela).
    void closeWithOk() { done(QDialog::Accepted); }
    void closeWithCancel() { done(QDialog::Rejected); }

protected:
    // A slot that runs one of the dialog's handlers through the application's
    // guard, so no error crosses the event loop:
    //   connect(ui->B_OK, &QToolButton::clicked, this, guarded(this, &TF_X::B_OKClick));
    template <class Object, class Dialog, class R, class... Args>
    static auto guarded(Object* object, R (Dialog::*handler)(Args...)) {
        return [object, handler](Args... args) {
            app::Application::guard(object, [&] { (object->*handler)(args...); });
        };
    }

    enum class Key { F3, Enter, Escape };
    enum class Area { SearchPanel, Grid, Elsewhere };

    // After setupUi: the toolbar's look, the caption, the key routing on every
    // control, the client size at the first show.
    void setUpFrame(QSize clientSize);
    // The search panel and the grid, for the key areas.
    void setKeyAreas(QWidget* searchPanel, QWidget* grid);
    virtual bool routeKey(Key key, Area area) = 0;

    // Shows the dialog modally; FormShow runs inside the modal loop once the
    // window is up, so it may close the dialog.
    int showModal();
    virtual void FormShow() {}

    // Single-match acceptance: one row closes the dialog with OK.
    SearchOutcome acceptSingleMatch(data::Query& query);

    // A context menu for a widget (the form, the grid, the search box).
    static void attachMenu(QWidget* widget, QMenu* menu);

    // The two context menus: PopupMenu1 of the form and the grid with the
    // search (F3), OK (Enter) and Cancel (Esc) items, and PopupMenu2 of the
    // search box or panel with its search item (Enter). The menus show the
    // keys; the keys themselves reach the items through routeKey. OK and
    // Cancel are connected here, the two search items by the dialog.
    struct Menus {
        QMenu* popupMenu1;
        QAction* pesquisar1;
        QAction* ok1;
        QAction* cancela1;
        QMenu* popupMenu2;
        QAction* localizar1;
    };
    Menus buildMenus(const QString& pesquisar1Caption, const QString& localizar1Name,
                     const QString& localizar1Caption, QWidget* grid, QWidget* searchWidget);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Area areaOf(QObject* watched) const;

    QWidget* searchArea_ = nullptr;
    QWidget* gridArea_ = nullptr;
};

} // namespace veska::lookup
