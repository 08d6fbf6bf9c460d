#pragma once
// Windows shown and driven as a person at the keyboard would: shown, made the
// active one, a control given the focus by Tab or click, a button clicked with
// the mouse, an item of a popup menu picked with the keyboard.
#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace veska::test {

// Shows the window and makes it the active one, so focus and shortcuts work
// as they do for a person at the keyboard.
inline ::testing::AssertionResult showActive(QWidget* window) {
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return ::testing::AssertionFailure() << "window not exposed";
    window->activateWindow();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window))
        return ::testing::AssertionFailure() << "window not active";
    return ::testing::AssertionSuccess();
}

// Gives a control the focus the way a Tab or a click would.
inline ::testing::AssertionResult focusOn(QWidget* control) {
    control->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    if (QApplication::focusWidget() != control)
        return ::testing::AssertionFailure()
               << "focus is on "
               << (QApplication::focusWidget()
                       ? QApplication::focusWidget()->objectName().toStdString()
                       : std::string("nothing"));
    return ::testing::AssertionSuccess();
}

// Types `keys` into the control one key at a time, as a person would: '\b'
// is Backspace, '\x7f' Delete, any other character its own key.
inline void typeKeys(QWidget* control, const QString& keys) {
    for (QChar c : keys) {
        if (c == u'\b')
            QTest::keyClick(control, Qt::Key_Backspace);
        else if (c == u'\x7f')
            QTest::keyClick(control, Qt::Key_Delete);
        else
            QTest::keyClick(control, c.toLatin1());
    }
}

inline void clickWithMouse(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

inline QString focusName() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("<none>");
}

// Picks the item `caption` of the popup menu that the next action opens, with
// the keyboard; `chosen`, when given, tells that it was there and picked.
inline void chooseFromNextMenu(const QString& caption, bool* chosen = nullptr) {
    QTimer::singleShot(0, [caption, chosen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            ADD_FAILURE() << "no menu opened";
            return;
        }
        for (QAction* a : menu->actions())
            if (a->text() == caption) {
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
                if (chosen)
                    *chosen = true;
                return;
            }
        ADD_FAILURE() << "no menu item " << caption.toStdString();
        menu->close();
    });
}

} // namespace veska::test
