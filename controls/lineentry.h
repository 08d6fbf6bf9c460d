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
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>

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

} // namespace veska::controls
