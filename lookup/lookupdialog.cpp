/*
 * Runs the common part of a modal lookup: a search panel narrows a query, the grid shows its rows,
 * and OK or Cancel ends the dialog. wire() builds the menu actions and connects them and the
 * buttons to handlers; setUpFrame() finds the form's controls by object name and puts the dialog's
 * event filter on them. A key press goes from eventFilter() through areaOf() to routeKey(), which
 * triggers one of those actions, so wire() must run before keys arrive. The result of a search
 * step decides the note over the grid, the focus and whether the dialog closes.
 */
#include "lookupdialog.h"

#include "datatableview.h"
#include "lookupquery.h"

#include "controls/paintedicon.h"

#include "platform/app/application.h"
#include "platform/error.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

namespace veska::lookup {

namespace {

using controls::Glyph;
using controls::glyphIcon;

const QColor kNavy(0x00, 0x00, 0x80);

void styleToolButton(QToolButton* button, Glyph glyph) {
    button->setIcon(glyphIcon(glyph));
    button->setIconSize(QSize(20, 20));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where it was, so a search started with the mouse does not
    // take the cursor out of the search box.
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumWidth(64);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    // Navy while the button can be clicked; a disabled one keeps the style's
    // grey caption, so it does not look clickable.
    QPalette p = button->palette();
    p.setColor(QPalette::Active, QPalette::ButtonText, kNavy);
    p.setColor(QPalette::Inactive, QPalette::ButtonText, kNavy);
    button->setPalette(p);
}

} // namespace

// --- SearchPanel -------------------------------------------------------------

CaseMode SearchPanel::caseMode() const {
    // Exact is what remains when neither of these two is checked or present, so identico itself is
    // not read.
    if (maiuscula && maiuscula->isChecked())
        return CaseMode::Upper;
    if (minuscula && minuscula->isChecked())
        return CaseMode::Lower;
    return CaseMode::Exact;
}

QString SearchPanel::valueText() const {
    auto* edit = qobject_cast<QLineEdit*>(value);
    return edit ? edit->text() : QString();
}

QString SearchPanel::columnField() const {
    if (!column || column->currentIndex() < 0)
        throw Error(QStringLiteral("Escolha a coluna da pesquisa."));
    // The name comes from the entry's data, not its caption; fillColumnList() stores the same text
    // in both.
    return column->currentData().toString();
}

// Throws through columnField() when no column is chosen; a panel without an operator list gives an
// empty operator.
SearchRequest SearchPanel::search() const {
    return {columnField(), operador ? operador->currentText() : QString(), valueText(), caseMode()};
}

void SearchPanel::narrow(data::Query& query) const {
    // The new text is complete before setSql() runs, so an error about a missing column leaves the
    // query as it was.
    query.setSql(withSearchCondition(query.sql(), searchConditionLine(search())));
}

void SearchPanel::offer(const QStringList& fieldNames, int columnEntry, int operatorEntry) const {
    // The list is filled before an entry is selected, because clearing it drops the selection. The
    // operator list keeps the entries it already has.
    fillColumnList(column, fieldNames);
    selectEntry(column, columnEntry);
    selectEntry(operador, operatorEntry);
}

void fillColumnList(QComboBox* combo, const QStringList& fieldNames) {
    combo->clear();
    for (const QString& name : fieldNames)
        combo->addItem(name, name);
}

void selectEntry(QComboBox* combo, int index) {
    // With 3 entries, 0 to 2 are taken as given, while 3 or -1 becomes -1, which QComboBox treats
    // as no selection.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

void removeEntry(QComboBox* combo, int index) {
    if (index < 0 || index >= combo->count())
        return;
    // Read before the removal, because QComboBox selects a neighbour when its current item goes.
    // Removing entry 1 while entry 3 is current needs no correction: Qt renumbers the selection to
    // 2, the same item.
    const bool wasSelected = combo->currentIndex() == index;
    combo->removeItem(index);
    if (wasSelected)
        combo->setCurrentIndex(-1);
}

QString fieldTextAt(data::Query& query, int row, int fieldIndex) {
    // Checked before moveTo(), so a bad field position leaves the query's current row where it
    // was.
    if (fieldIndex < 0 || fieldIndex >= query.fieldCount())
        throw Error(QStringLiteral("Índice de campo fora dos limites (%1)").arg(fieldIndex));
    query.moveTo(row);
    return query.field(fieldIndex).asString();
}

// --- LookupDialog -------------------------------------------------------------

LookupDialog::LookupDialog(QWidget* parent) : QDialog(parent) {}

void LookupDialog::nameDialogAndQuery(const QString& name, data::Query& query,
                                      const QString& queryName) {
    setObjectName(name);
    setUpLookupQuery(query, queryName);
}

// Call this once setupUi has created the controls. They are looked up by object name, and a name
// the form lacks is skipped, so renaming a control in the form silently drops its styling here.
void LookupDialog::setUpFrame(QSize clientSize, QWidget* searchPanel, QWidget* grid) {
    searchArea_ = searchPanel;
    gridArea_ = grid;
    setWindowTitle(QStringLiteral("Pesquisa "));
    setSizeGripEnabled(true);
    resize(clientSize);
    if (auto* strip = findChild<QWidget*>(QStringLiteral("Panel_ToolBar"))) {
        // Without auto-fill a plain child widget does not paint its Window colour, and the white
        // set below would not show.
        strip->setAutoFillBackground(true);
        QPalette p = strip->palette();
        p.setColor(QPalette::Window, Qt::white);
        strip->setPalette(p);
    }
    const std::pair<const char*, Glyph> buttons[] = {
        {"B_OK", Glyph::Ok},
        {"B_Cancela", Glyph::Cancela},
        {"B_Localiza", Glyph::LookupLocaliza},
        {"B_Tabela", Glyph::LookupLocaliza},
    };
    for (const auto& [name, glyph] : buttons)
        if (auto* b = findChild<QToolButton*>(QString::fromLatin1(name)))
            styleToolButton(b, glyph);
    const std::pair<const char*, Glyph> marks[] = {
        {"b_SelecionarTodos", Glyph::SelecionarTodos},
        {"b_DesmarcarTodos", Glyph::DesmarcarTodos},
        {"b_InverterSelecao", Glyph::InverterSelecao},
    };
    for (const auto& [name, glyph] : marks)
        if (auto* b = findChild<QToolButton*>(QString::fromLatin1(name))) {
            b->setIcon(glyphIcon(glyph));
            b->setIconSize(QSize(20, 20));
            b->setAutoRaise(true);
            b->setFocusPolicy(Qt::NoFocus);
        }
    // Replaces the line edit's built-in editing menu with the customContextMenuRequested signal,
    // which attachMenu() turns into a popup.
    if (auto* edit = findChild<QLineEdit*>(QStringLiteral("Word_Search")))
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
    // Covers the widgets that exist now; a control added later needs its own installEventFilter()
    // to have its keys routed. Menus made earlier by wire() are children too, but each is its own
    // window, so eventFilter() leaves their keys alone.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// An area includes the given widget and everything inside it, so a key pressed in a table nested
// in the grid widget still counts as Grid. Before setUpFrame() both pointers are null and the
// answer is Elsewhere.
LookupDialog::Area LookupDialog::areaOf(QObject* watched) const {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return Area::Elsewhere;
    if (searchArea_ && (w == searchArea_ || searchArea_->isAncestorOf(w)))
        return Area::SearchPanel;
    if (gridArea_ && (w == gridArea_ || gridArea_->isAncestorOf(w)))
        return Area::Grid;
    return Area::Elsewhere;
}

bool LookupDialog::eventFilter(QObject* watched, QEvent* event) {
    // The note is placed by hand, not by a layout, so it has to be centred again whenever the
    // viewport it lies on changes size. The event itself still goes on to the viewport.
    if (event->type() == QEvent::Resize && lblNenhumRegistro &&
        watched == lblNenhumRegistro->parentWidget())
        placeNote();
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* w = qobject_cast<QWidget*>(watched);
    // A drop-down list's open popup is a window of its own and keeps its keys.
    if (!w || w->window() != this)
        return QDialog::eventFilter(watched, event);
    // A key that the control did not take travels on to its parents; it was
    // routed where it was first delivered.
    QWidget* focus = QApplication::focusWidget();
    // This matters when routeKey() declines a key: the focused control may ignore it, Qt then
    // offers it to the parent, and the parent's filter call would route the same press a second
    // time.
    if (focus && w != focus && w->isAncestorOf(focus))
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The Enter key of the number pad carries KeypadModifier, which is masked out so that it works
    // like Return. With Shift, Ctrl or Alt held, the key stays with the control.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier)
        return QDialog::eventFilter(watched, event);
    Key k;
    switch (key->key()) {
    case Qt::Key_F3:
        k = Key::F3;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        k = Key::Enter;
        break;
    case Qt::Key_Escape:
        k = Key::Escape;
        break;
    default:
        return QDialog::eventFilter(watched, event);
    }
    // Becomes true only if routeKey() returns true; otherwise the key continues to the control.
    bool consumed = false;
    const Area area = areaOf(watched);
    app::Application::guard(this, [&] { consumed = routeKey(k, area); });
    return consumed || QDialog::eventFilter(watched, event);
}

void LookupDialog::keyPressEvent(QKeyEvent* event) {
    // The dialog itself has the focus only when no control does.
    switch (event->key()) {
    case Qt::Key_F3:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // The dialog does not filter its own events, so its keys are passed through the same
        // routing by hand. With no control focused the area is Elsewhere, and by default Enter
        // triggers OK1.
        if (eventFilter(this, event))
            return;
        // The platform's own Enter and Esc handling would close the dialog
        // where the keys of this dialog say nothing should happen.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

int LookupDialog::showModal() {
    // A zero timer fires only once an event loop runs, here the one exec() starts, so FormShow()
    // can close the dialog and exec() returns that result. Called directly before exec(), a close
    // would come too early to end the loop. The visibility test skips FormShow() if the dialog has
    // already been closed.
    QTimer::singleShot(0, this, app::Application::guarded(this, [this] {
                           if (isVisible())
                               FormShow();
                       }));
    return exec();
}

// Leaves the query on its first row in every case with rows, so after a single match the current
// row is the one chooseValue() reads.
SearchOutcome LookupDialog::acceptSingleMatch(data::Query& query) {
    if (query.isEmpty())
        return SearchOutcome::NoRows;
    query.first();
    int rows = 0;
    // Stops at the second row, since only "one" or "more than one" matters: a result of 5000 rows
    // is stepped through twice, not 5000 times.
    while (!query.eof() && rows < 2) {
        ++rows;
        query.next();
    }
    query.first();
    if (rows == 1) {
        closeWithOk();
        return SearchOutcome::SingleMatchAccepted;
    }
    return SearchOutcome::SeveralRows;
}

QVariant LookupDialog::chooseValue(const data::Query& query, int resultField) {
    if (showModal() != QDialog::Accepted)
        return QVariant();
    // Reads the row that is current when the dialog closes. It throws when resultField is outside
    // 1 to the field count, but only after OK; Cancel returns before the check.
    return resultFieldValue(query, resultField);
}

SearchOutcome LookupDialog::searchAndAccept(data::Query& query, const SearchPanel& panel) {
    {
        // The block ends the hourglass before the note, the focus change and a possible close.
        // narrow() comes first because open() runs the text it sets.
        app::CursorGuard hourglass(app::Cursor::HourGlass);
        panel.narrow(query);
        query.open();
    }
    noteSearchResult(query);
    return acceptSingleMatch(query);
}

void LookupDialog::focusGridAfter(SearchOutcome outcome, QWidget* grid) {
    if (outcome == SearchOutcome::NoRows && !searchFoundNothing())
        grid->setFocus();
}

bool LookupDialog::noteSearchResult(const data::Query& query) {
    // A query that is not open does not count as a search without rows, so the note is hidden and
    // the focus stays where it is.
    foundNothing_ = query.active() && query.isEmpty();
    if (lblNenhumRegistro) {
        lblNenhumRegistro->setVisible(foundNothing_);
        placeNote();
    }
    if (foundNothing_) {
        // isVisibleTo() asks whether the box would show once the dialog does, so this also works
        // before the dialog is on screen. A hidden or disabled box gets no focus.
        if (auto* edit = findChild<QLineEdit*>(QStringLiteral("Word_Search"));
            edit && edit->isVisibleTo(this) && edit->isEnabled()) {
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
        }
    }
    return foundNothing_;
}

// Centred across the grid's rows, a little below the titles.
void LookupDialog::placeNote() {
    if (!lblNenhumRegistro || !lblNenhumRegistro->parentWidget())
        return;
    // For a viewport 400 wide and 300 high and a note 160 wide, the centre is x = 199, so the note
    // starts at 119; y is the smaller of 100 and 48. In a viewport only 90 high, y becomes 30.
    const QRect area = lblNenhumRegistro->parentWidget()->rect();
    const QSize size = lblNenhumRegistro->sizeHint();
    lblNenhumRegistro->setGeometry(area.center().x() - size.width() / 2,
                                   std::min(area.height() / 3, 48), size.width(), size.height());
}

void LookupDialog::attachMenu(QWidget* widget, QMenu* menu) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the connection's context object, so the connection ends when the menu is
    // destroyed. The position arrives in the widget's coordinates and popup() needs screen
    // coordinates.
    QObject::connect(widget, &QWidget::customContextMenuRequested, menu,
                     [widget, menu](const QPoint& pos) { menu->popup(widget->mapToGlobal(pos)); });
}

// Meant to run once per dialog: another call would build new menus and a new note and connect the
// buttons again, so that one click runs its handler twice.
void LookupDialog::wire(Wiring wiring) {
    using app::Application;
    wiring_ = std::move(wiring);
    // Must come before the connections below, which use the actions it creates.
    buildMenus(wiring_);
    connect(Pesquisar1, &QAction::triggered, this, Application::guarded(this, wiring_.search));
    connect(searchBoxItem, &QAction::triggered, this,
            Application::guarded(this, wiring_.searchBoxSearch));
    connect(OK1, &QAction::triggered, this, Application::guarded(this, &LookupDialog::B_OKClick));
    connect(Cancela1, &QAction::triggered, this,
            Application::guarded(this, &LookupDialog::B_CancelaClick));
    if (wiring_.searchButton)
        connect(wiring_.searchButton, &QAbstractButton::clicked, this,
                Application::guarded(this, wiring_.search));
    const std::pair<const char*, void (LookupDialog::*)()> buttons[] = {
        {"B_OK", &LookupDialog::B_OKClick},
        {"B_Cancela", &LookupDialog::B_CancelaClick},
        {"b_SelecionarTodos", &LookupDialog::b_SelecionarTodosClick},
        {"b_DesmarcarTodos", &LookupDialog::b_DesmarcarTodosClick},
        {"b_InverterSelecao", &LookupDialog::b_InverterSelecaoClick},
    };
    // The handlers are matched by object name, so a dialog without marking buttons simply gets no
    // connection for them.
    for (const auto& [name, handler] : buttons)
        if (auto* b = findChild<QAbstractButton*>(QString::fromLatin1(name)))
            connect(b, &QAbstractButton::clicked, this, Application::guarded(this, handler));
    if (wiring_.searchButtonNeedsText)
        if (auto* edit = findChild<QLineEdit*>(QStringLiteral("Word_Search")))
            connect(edit, &QLineEdit::textChanged, this,
                    Application::guarded(this, &LookupDialog::Word_SearchChange));
    // The note lies on the rows' area of the grid's table.
    auto* table = qobject_cast<QAbstractItemView*>(wiring_.grid);
    // The grid may be the table itself or a widget that wraps one, as LookupGrid does; in the
    // second case the table is searched for inside it.
    if (!table && wiring_.grid)
        table = wiring_.grid->findChild<QAbstractItemView*>();
    if (table) {
        lblNenhumRegistro =
            new QLabel(QStringLiteral("Nenhum registro encontrado"), table->viewport());
        lblNenhumRegistro->setObjectName(QStringLiteral("lblNenhumRegistro"));
        QFont bold = lblNenhumRegistro->font();
        bold.setBold(true);
        lblNenhumRegistro->setFont(bold);
        QPalette p = lblNenhumRegistro->palette();
        p.setColor(QPalette::WindowText, kNavy);
        lblNenhumRegistro->setPalette(p);
        // Clicks on the note pass through to the table beneath it.
        lblNenhumRegistro->setAttribute(Qt::WA_TransparentForMouseEvents);
        lblNenhumRegistro->hide();
        // Needed for the Resize events that keep the note centred.
        table->viewport()->installEventFilter(this);
    }
}

void LookupDialog::buildMenus(const Wiring& wiring) {
    const auto item = [](QMenu* menu, const QString& name, const QString& caption, int key) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        a->setShortcut(key);
        // Shown in the menu only: routeKey decides where a key goes.
        a->setShortcutContext(Qt::WidgetShortcut);
        return a;
    };
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 =
        item(PopupMenu1, QStringLiteral("Pesquisar1"), wiring.pesquisar1Caption, Qt::Key_F3);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    OK1 = item(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"), Qt::Key_Return);
    Cancela1 =
        item(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"), Qt::Key_Escape);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    searchBoxItem =
        item(PopupMenu2, wiring.searchBoxItemName, wiring.searchBoxItemCaption, Qt::Key_Return);
    // The form and the grid share one menu, while the search box has its own, whose Enter item
    // searches instead of confirming.
    attachMenu(this, PopupMenu1);
    if (wiring.grid)
        attachMenu(wiring.grid, PopupMenu1);
    if (wiring.searchBox)
        attachMenu(wiring.searchBox, PopupMenu2);
}

void LookupDialog::Word_SearchChange() {
    const auto* edit = findChild<QLineEdit*>(QStringLiteral("Word_Search"));
    // The test is for an empty text only, so a single space already enables the button.
    if (wiring_.searchButton && edit)
        wiring_.searchButton->setEnabled(!edit->text().isEmpty());
}

void LookupDialog::markShownRows(MarkAction action) {
    // The rows are taken first: a grid sorted or filtered by the tick column
    // would otherwise move rows under the walk.
    if (wiring_.markedView && wiring_.markedQuery)
        markRows(*wiring_.markedQuery, wiring_.markedView->shownSourceRows(), action);
}

void LookupDialog::b_SelecionarTodosClick() {
    markShownRows(MarkAction::SelecionarTodos);
}

void LookupDialog::b_DesmarcarTodosClick() {
    markShownRows(MarkAction::DesmarcarTodos);
}

void LookupDialog::b_InverterSelecaoClick() {
    markShownRows(MarkAction::InverterSelecao);
}

// Grid and Elsewhere are treated alike here; an override can tell them apart. Returning false
// hands the key back to the control that had it.
bool LookupDialog::routeKey(Key key, Area area) {
    switch (key) {
    case Key::F3:
        // F3 is consumed even while the item is disabled, so it does not reach the control
        // instead.
        if (Pesquisar1->isEnabled())
            Pesquisar1->trigger();
        return true;
    case Key::Enter:
        (area == Area::SearchPanel ? searchBoxItem : OK1)->trigger();
        return true;
    case Key::Escape:
        Cancela1->trigger();
        return true;
    }
    return false;
}

} // namespace veska::lookup
