#pragma once
// Support for the lookup dialog tests: a small customer table on a throwaway
// SQLite database, a driver that acts while a dialog runs modally, and a
// recorder of the message boxes the dialogs show.
//
//   LookupFixture fx;                                   // Data_Base with the table
//   auto codes = whileModal(&dialog, [&] { QTest::keyClick(edit, Qt::Key_Escape); },
//                           [&] { return dialog.Open(sql, 1, 2, 3, ""); });
#include "tests/lookup/qstringprinter.h"
#include "tests/support/tempdatabase.h"
#include "tests/support/windows.h"

#include "lookup/datatableview.h"
#include "platform/app/application.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace veska::test {

// Customers: a few odd names (a quote, accents, a NULL), an active flag.
inline void createCustomerTable(TempDatabase& db) {
    db.exec("create table \"veska_fin.cliente\"(codigo_cliente integer, razao_social "
            "varchar2(60), cidade varchar2(40), limite number, cadastro date, ativo integer)");
    db.exec("insert into \"veska_fin.cliente\" values "
            "(1, 'Açougue Boi Gordo', 'Goiânia', 1500.5, 45356, 1), "
            "(2, 'O''Brien Comércio', 'Anápolis', NULL, 45357, 1), "
            "(3, 'Zebu Ltda', 'Goiânia', 20, NULL, 0), "
            "(4, 'São João Frigorífico', 'Rio Verde', 300, 45400, 1), "
            "(5, 'Casa 100% Rural', 'Anápolis', 75, 45401, 0), "
            "(6, NULL, 'Jataí', 10, 45402, 1)");
}

inline const char* kCustomerSql =
    "select codigo_cliente, razao_social \"Razão Social\", cidade from veska_fin.cliente";

// Records the texts of message boxes and answers OK.
class MessageRecorder {
public:
    MessageRecorder() {
        app::Application::instance().messageBoxHandler = [this](const app::MessageRequest& r) {
            texts.push_back(r.text);
            icons.push_back(r.icon);
            return app::Ok;
        };
    }
    ~MessageRecorder() { app::Application::instance().messageBoxHandler = nullptr; }
    std::vector<QString> texts;
    std::vector<app::MessageIcon> icons;
};

// Runs `open` (which shows `dialog` modally) and, once the dialog is the
// active modal window and its show handler has run, `steps`. A dialog that
// the steps leave open is cancelled after a while, and the test fails.
template <class Open>
auto whileModal(QDialog* dialog, const std::function<void()>& steps, Open open) {
    bool started = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (started || !dialog->isVisible() || QApplication::activeModalWidget() != dialog)
            return;
        started = true;
        poll.stop();
        QTimer::singleShot(0, [&] {
            dialog->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            steps();
            if (dialog->isVisible())
                QTimer::singleShot(8000, dialog, [dialog] {
                    if (dialog->isVisible()) {
                        ADD_FAILURE() << "the dialog was left open";
                        dialog->reject();
                    }
                });
        });
    });
    poll.start();
    return open();
}

// Saves a picture of a window into the folder named by VESKA_SCREENSHOTS,
// when set, for a person to look at.
inline void saveScreenshot(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("VESKA_SCREENSHOTS");
    if (!folder.isEmpty())
        window->grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

// Types a text into an edit as key presses, replacing what it held.
inline void typeInto(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Clicks the centre of a cell of a view (proxy row and column).
inline void clickCell(QAbstractItemView* view, int row, int column,
                      Qt::MouseButton button = Qt::LeftButton) {
    const QRect r = view->visualRect(view->model()->index(row, column));
    QTest::mouseClick(view->viewport(), button, Qt::NoModifier, r.center());
}

// A double click as a person makes it: a click, then the second press that
// the platform reports as a double click.
inline void doubleClickCell(QAbstractItemView* view, int row, int column) {
    const QRect r = view->visualRect(view->model()->index(row, column));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

// The texts of one column of the rows the grid shows, top to bottom (source
// column numbers).
inline QStringList columnTexts(const lookup::DataTableView* view, int column) {
    QStringList texts;
    for (int row : view->shownSourceRows())
        texts << view->tableModel()->cellText(row, column);
    return texts;
}

// The titles of the columns a person sees, left to right.
inline QStringList visibleTitles(const lookup::DataTableView* view) {
    QStringList titles;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        if (!view->isColumnHidden(c))
            titles << view->model()->headerData(c, Qt::Horizontal).toString();
    return titles;
}

// The entries of a drop-down list, top to bottom.
inline QStringList entries(const QComboBox* combo) {
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}

} // namespace veska::test
