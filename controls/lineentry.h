#pragma once
// How the date and number edits treat an entry.
//
// A line edit entered with a click keeps its whole text selected. Qt gives the
// focus before the press arrives, so the entry has already selected all; the
// press itself would then place the caret and lose the selection. The edit
// notes the entry and lets the press select all again.
//
//   void focusInEvent(QFocusEvent* e) override { ...; selectAll(); m_press.entered(e); }
//   void mousePressEvent(QMouseEvent* e) override {
//       QLineEdit::mousePressEvent(e);
//       m_press.pressed(*this, e);
//   }
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <functional>

namespace veska::controls {

class SelectOnPress {
public:
    // The entry: the next left press selects all when the mouse brought the focus.
    void entered(const QFocusEvent* event) { pending_ = event->reason() == Qt::MouseFocusReason; }
    // No press is to select all (the focus came for another reason meanwhile).
    void cancel() { pending_ = false; }
    // After the line edit handled the press.
    void pressed(QLineEdit& edit, const QMouseEvent* event) {
        if (pending_ && event->button() == Qt::LeftButton)
            edit.selectAll();
        pending_ = false;
    }

private:
    bool pending_ = false;
};

// A value that may not be left takes the focus back, all selected. The edit
// counts as never left, so taking the focus back is no new entry.
inline void takeFocusBack(QLineEdit& edit) {
    edit.selectAll();
    edit.setFocus(Qt::OtherFocusReason);
    edit.selectAll();
}

// Whether the focus leaves an entered edit for real: the focus going to
// another window or to a popup (the calendar, a menu) is no leaving.
inline bool leavesEntry(bool inside, const QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    return inside && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// A control that is being hidden or disabled cannot take the focus back.
inline bool canTakeFocusBack(const QWidget& control) {
    return control.isVisible() && control.isEnabled();
}

// A leaving the value refuses: the edit's handler runs, or else it beeps; then
// the edit takes the focus back.
template <class Edit>
void refuseLeaving(Edit& edit, const std::function<void(Edit*)>& handler, void (*beep)()) {
    if (handler)
        handler(&edit);
    else
        beep();
    takeFocusBack(edit);
}

// The beep of one kind of edit: a hook (for tests), or QApplication::beep()
// while the hook is empty.
class BeepHook {
public:
    void set(std::function<void()> handler) { handler_ = std::move(handler); }
    void beep() const {
        if (handler_)
            handler_();
        else
            QApplication::beep();
    }

private:
    std::function<void()> handler_;
};

} // namespace veska::controls
