#include "forms/keyboard.h"

#include "platform/app/application.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

#include <exception>
#include <utility>

namespace veska::forms {

namespace {

// The character a key press types, as the window's key handler sees it; a
// null character for keys that type nothing (arrows, function keys, Alt
// combinations), which never reach the handler.
QChar typedCharacter(const QKeyEvent* event) {
    if (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier))
        return {};
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return (event->modifiers() & Qt::ControlModifier) ? QChar(10) : kEnter;
    const QString text = event->text();
    return text.isEmpty() ? QChar() : text.front();
}

bool isMemo(QWidget* control) {
    return qobject_cast<QPlainTextEdit*>(control) || qobject_cast<QTextEdit*>(control);
}

void selectNextColumn(QAbstractItemView* grid) {
    QAbstractItemModel* model = grid->model();
    if (!model)
        return;
    const int columns = model->columnCount(grid->rootIndex());
    const auto* table = qobject_cast<QTableView*>(grid);
    auto shown = [table](int column) { return !table || !table->isColumnHidden(column); };
    const QModelIndex current = grid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    int column = current.isValid() ? current.column() : -1;
    // The next shown column, or the first shown one after the last.
    for (int step = 0; step < columns; ++step) {
        column = column < columns - 1 ? column + 1 : 0;
        if (shown(column))
            break;
    }
    const QModelIndex target = model->index(row, column, grid->rootIndex());
    if (target.isValid())
        grid->setCurrentIndex(target);
}

} // namespace

KeyPreview::KeyPreview(QWidget* form, Handler handler)
    : QObject(form), form_(form), handler_(std::move(handler)) {
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !form_)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != form_)
        return false;
    // An unhandled key travels up to the parents; the window looks once, at
    // its first delivery (to the focused control, or to the window itself).
    QWidget* focus = QApplication::focusWidget();
    if (widget != (focus ? focus : form_.data()))
        return false;
    QChar key = typedCharacter(static_cast<QKeyEvent*>(event));
    if (key.isNull())
        return false;
    QWidget* form = form_;
    app::Application::guard(form, [&] { handler_(form, key); });
    return key.isNull();
}

QAbstractItemView* gridOf(QWidget* control, const QWidget* form) {
    for (QWidget* w = control; w && w != form; w = w->parentWidget()) {
        if (auto* table = qobject_cast<QTableView*>(w))
            return table;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

EnterAction applyEnterRule(QWidget* form, QWidget* activeControl) {
    if (QAbstractItemView* grid = gridOf(activeControl, form)) {
        selectNextColumn(grid);
        return EnterAction::NextGridColumn;
    }
    if (isMemo(activeControl))
        return EnterAction::LeaveToMemo;
    return EnterAction::MoveToNextControl;
}

bool takeEnterToNextControl(QWidget* form, QChar& key) {
    if (key != kEnter ||
        applyEnterRule(form, form->focusWidget()) != EnterAction::MoveToNextControl)
        return false;
    key = QChar();
    return true;
}

bool swallowPlainEscape(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier)
        return false;
    event->accept();
    return true;
}

namespace {

// The window whose edited control is being committed, and the first failure
// of its exit logic. Everything runs on the user-interface thread.
struct Commit {
    QWidget* form;
    std::exception_ptr failure;
};
Commit* committing = nullptr;

} // namespace

void runExitLogic(QWidget* form, const std::function<void()>& exitLogic) {
    if (!committing || committing->form != form) {
        app::Application::guard(form, exitLogic);
        return;
    }
    if (committing->failure)
        return;
    try {
        exitLogic();
    } catch (...) {
        committing->failure = std::current_exception();
    }
}

void clearActiveControl(QWidget* form) {
    QWidget* active = form->focusWidget();
    if (!active)
        return;
    Commit commit{form, nullptr};
    Commit* outer = std::exchange(committing, &commit);
    active->clearFocus();
    committing = outer;
    if (commit.failure) {
        // As when leaving it failed: the control keeps the focus.
        active->setFocus(Qt::OtherFocusReason);
        std::rethrow_exception(commit.failure);
    }
}

} // namespace veska::forms
