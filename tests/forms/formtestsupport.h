#pragma once
// What the form tests share: errors caught from the application's error
// handling instead of a message box, and windows shown, activated and driven
// with real key and mouse events (tests/support/windows.h).
#include "controls/numedit.h"
#include "platform/app/application.h"
#include "tests/support/windows.h"

#include <QLineEdit>
#include <QStringList>
#include <QVBoxLayout>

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

// The client area of the test windows: a name edit over a numeric edit,
// named as the product's forms name theirs.
inline QWidget* nameAndValueArea(QLineEdit*& edtNome, TNumEdit*& NumEdit1) {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    edtNome = new QLineEdit;
    edtNome->setObjectName("edtNome");
    NumEdit1 = new TNumEdit;
    NumEdit1->setObjectName("NumEdit1");
    layout->addWidget(edtNome);
    layout->addWidget(NumEdit1);
    return content;
}

} // namespace veska::test
