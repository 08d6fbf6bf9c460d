#pragma once
// What the form tests share: errors caught from the application's error
// handling instead of a message box, and windows shown, activated and driven
// with real key and mouse events.
#include "platform/app/application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace veska::test {

// Collects what reaches the application's error handling; a message box the
// code under test asks for is answered with OK and recorded.
class ErrorLog {
public:
    ErrorLog() {
        auto& app = app::Application::instance();
        app.onException = [this](QObject*, const std::exception& e) {
            errors << QString::fromUtf8(e.what());
        };
        app.messageBoxHandler = [this](const app::MessageRequest& r) {
            messages << r.text;
            return app::Ok;
        };
    }
    ~ErrorLog() {
        auto& app = app::Application::instance();
        app.onException = nullptr;
        app.messageBoxHandler = nullptr;
        app.setCursor(app::Cursor::Default);
    }
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;

    QStringList errors;
    QStringList messages;
};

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
