#pragma once
// Windows shown and driven as a person at the keyboard would: shown, made the
// active one, a control given the focus by Tab or click, a button clicked with
// the mouse. Every window test of the suites uses these.
#include <QAbstractButton>
#include <QApplication>
#include <QTest>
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

inline void clickWithMouse(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

inline QString focusName() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("<none>");
}

} // namespace veska::test
