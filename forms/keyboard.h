#pragma once
// The keyboard behaviour the library's windows share.
//
// Key preview: a window sees every character key typed into one of its
// controls before the control does, and may swallow it:
//
//   new veska::forms::KeyPreview(this, [this](QObject* sender, QChar& key) {
//       FormKeyPress(sender, key);      // set key to 0 to swallow it
//   });
//
// The Enter rule: Enter moves the focus to the next control in tab order,
// except in a data grid (it selects the next column, or the first after the
// last, and the grid still gets the key) and in a multi-line memo (it starts a
// new line). Grids and memos of derived classes count as grids and memos.
#include <QChar>
#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractItemView;
class QKeyEvent;
class QWidget;

namespace veska::forms {

// The character code of the Enter key as a key press carries it.
inline constexpr QChar kEnter = QChar(13);

class KeyPreview : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(QObject* sender, QChar& key)>;
    // Watches `form`'s key presses for as long as `form` lives. The handler
    // runs through the application's guard: an error goes to the
    // application's error handling and the key goes on unchanged.
    KeyPreview(QWidget* form, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> form_;
    Handler handler_;
};

enum class EnterAction {
    MoveToNextControl, // swallow the key, focus the next control
    NextGridColumn,    // the grid moved to its next column; the key goes on
    LeaveToMemo,       // the memo gets the key and starts a new line
};

// Applies the Enter rule to `form`'s control that has the focus (null: none)
// and says what the window does with the key. A grid's column move happens here.
EnterAction applyEnterRule(QWidget* form, QWidget* activeControl);

// A form's key-press rule for Enter: true when the rule moves on from the
// control that has the focus; the key is then swallowed (a null character)
// and the form focuses its next control. Any other key is left as it is.
bool takeEnterToNextControl(QWidget* form, QChar& key);

// True for a plain Esc, which is then accepted: a form whose Esc belongs
// elsewhere keeps it from the dialog's own handling, which would close it.
bool swallowPlainEscape(QKeyEvent* event);

// The grid (a table view or a descendant) that `control` is, or lies in
// (a cell editor), inside `form`; null otherwise.
QAbstractItemView* gridOf(QWidget* control, const QWidget* form);

// Runs a control's exit logic (what leaving it does) for `form`. While the
// window commits the control being edited (clearActiveControl), a failure is
// kept and raised again by clearActiveControl, so that the action that
// committed stops at it and its error is shown once; at any other time the
// failure goes to the application's error handling.
//
//   if (event->type() == QEvent::FocusOut && watched == edtEmpresa)
//       runExitLogic(this, [this] { edtEmpresaExit(); });
void runExitLogic(QWidget* form, const std::function<void()>& exitLogic);

// Takes the focus away from the control being edited, so that its exit
// logic runs, and leaves no control of the window focused. When the exit
// logic fails, the control gets the focus back and the failure is raised.
void clearActiveControl(QWidget* form);

} // namespace veska::forms
