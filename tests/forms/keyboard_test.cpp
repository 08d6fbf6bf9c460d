// The keyboard of the library's windows, driven with real key presses: the
// Enter rule in both window families, Esc closing a single form through its
// close button, and Esc doing nothing in a report window.
#include "controls/numedit.h"
#include "forms/datagrid.h"
#include "forms/print_form5.h"
#include "forms/single_form5.h"
#include "tests/forms/formtestsupport.h"
#include "tests/support/tempdatabase.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using veska::forms::DataGrid;
using veska::test::ErrorLog;
using veska::test::focusName;
using veska::test::focusOn;
using veska::test::showActive;

namespace {

// Descendants of the memo and grid classes count as memos and grids.
class CompanyMemo : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
};
class ResultGrid : public DataGrid {
public:
    using DataGrid::DataGrid;
};

// The controls of a parameter window, in tab order.
struct Controls {
    // These pointers own nothing: the widgets are children of the content widget that
    // addControls() hands to the form.
    QLineEdit* edtNome;
    TNumEdit* NumEdit1;
    QPlainTextEdit* edtEmpresa;
    CompanyMemo* memoDescendant;
    QTextEdit* txtObs;
    DataGrid* DBGrid1;
    ResultGrid* gridDescendant;
    QLineEdit* edtUltimo;
};

template <class Form> Controls addControls(Form& form, veska::data::Query* query) {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    // Generic so that each call returns the concrete widget type. The object names set here are
    // what findChild() and focusName() rely on later.
    auto add = [&](auto* w, const char* name) {
        w->setObjectName(name);
        layout->addWidget(w);
        return w;
    };
    // A braced list is evaluated from left to right, so the widgets are created and laid out in
    // member order. The Enter tests depend on this order, so a new control belongs at the same
    // place in the struct and in this list.
    Controls c{add(new QLineEdit, "edtNome"),         add(new TNumEdit, "NumEdit1"),
               add(new QPlainTextEdit, "edtEmpresa"), add(new CompanyMemo, "memoDescendant"),
               add(new QTextEdit, "txtObs"),          add(new DataGrid, "DBGrid1"),
               add(new ResultGrid, "gridDescendant"), add(new QLineEdit, "edtUltimo")};
    // Both grids share one query, which the callers own and must keep alive as long as the form.
    c.DBGrid1->setQuery(query);
    c.gridDescendant->setQuery(query);
    form.setClientWidget(content);
    form.setClientSize(420, 560);
    return c;
}

template <class Form> class EnterRuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.exec("create table \"veska_fin.cliente\"(codigo integer, nome varchar(40), uf char(2))");
        db.exec("insert into \"veska_fin.cliente\" values (1, 'Zebu Ltda', 'MS'), "
                "(2, 'Açougue Boi Gordo', 'GO')");
        // Three columns and two rows: the grid test needs columns 0 to 2 and a row with index 1.
        query.setSql("select codigo, nome, uf from veska_fin.cliente order by codigo");
        query.open();
        controls = addControls(form, &query);
        auto& app = veska::app::Application::instance();
        // Beeps can come from the application or from TNumEdit's own handler, so both feed one
        // counter and a test can check that there was none.
        app.beepHandler = [this] { ++beeps; };
        TNumEdit::setBeepHandler([this] { ++beeps; });
        ASSERT_TRUE(showActive(&form));
    }
    void TearDown() override {
        // Both handlers capture this and are held outside the fixture, so they must be cleared
        // before it is destroyed. ErrorLog resets only its own handlers and the cursor.
        veska::app::Application::instance().beepHandler = nullptr;
        TNumEdit::setBeepHandler(nullptr);
    }

    // Declared so that the form is destroyed before the query its grids show, and the query before
    // the database.
    veska::test::TempDatabase db;
    veska::data::Query query;
    ErrorLog log;
    Form form;
    Controls controls{};
    int beeps = 0;
};

using FormRoots = ::testing::Types<TF_Single_Form5, TF_Print_Form5>;
// Each TYPED_TEST below runs once per form class, so a rule checked here must hold for both window
// families.
TYPED_TEST_SUITE(EnterRuleTest, FormRoots);

// The fixture is a base class that depends on the type parameter, so its members have to be
// reached through this->.
TYPED_TEST(EnterRuleTest, EnterInAnEditMovesOnWithoutReachingTheEdit) {
    const struct {
        const char* from;
        const char* to;
    } cases[] = {
        {"edtNome", "NumEdit1"},
        {"NumEdit1", "edtEmpresa"},
        {"edtUltimo", "edtNome"}, // the last control wraps to the first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        // TNumEdit is found as well because it derives from QLineEdit. The template keyword is
        // required because the form's type is a template parameter.
        auto* from = this->form.template findChild<QLineEdit*>(c.from);
        ASSERT_TRUE(focusOn(from));
        // An edit that receives Enter emits returnPressed, so a count of 0 shows that the form
        // took the key before the edit saw it.
        QSignalSpy returnPressed(from, &QLineEdit::returnPressed);
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_EQ(focusName(), c.to);
        EXPECT_EQ(returnPressed.count(), 0) << "the key was not swallowed";
    }
    // The keypad's Enter is the same key.
    ASSERT_TRUE(focusOn(this->controls.edtNome));
    QTest::keyClick(this->controls.edtNome, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(focusName(), "NumEdit1");
    EXPECT_EQ(this->beeps, 0);
    EXPECT_TRUE(this->log.errors.isEmpty()) << this->log.errors.join('\n').toStdString();
}

TYPED_TEST(EnterRuleTest, EnterInAMemoStartsANewLine) {
    // The second entry is a descendant held through its base class, so the rule has to recognise
    // it by inheritance and not by exact type.
    QPlainTextEdit* plain[] = {this->controls.edtEmpresa, this->controls.memoDescendant};
    for (QPlainTextEdit* memo : plain) {
        SCOPED_TRACE(memo->objectName().toStdString());
        ASSERT_TRUE(focusOn(memo));
        QTest::keyClicks(memo, "12");
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, "7");
        // The line break between 12 and 7 shows that the memo got the key, and the focus check
        // shows that the form did not also move on.
        EXPECT_EQ(memo->toPlainText(), "12\n7");
        EXPECT_EQ(focusName(), memo->objectName());
    }
    // Checked apart from the others because QTextEdit and QPlainTextEdit are not related by
    // inheritance; a rule that knows one does not cover the other.
    QTextEdit* rich = this->controls.txtObs;
    ASSERT_TRUE(focusOn(rich));
    QTest::keyClicks(rich, "a");
    QTest::keyClick(rich, Qt::Key_Return);
    QTest::keyClicks(rich, "b");
    EXPECT_EQ(rich->toPlainText(), "a\nb");
    EXPECT_EQ(focusName(), "txtObs");
    EXPECT_EQ(this->beeps, 0);
}

TYPED_TEST(EnterRuleTest, EnterInAGridSelectsTheNextColumnAndWrapsAfterTheLast) {
    // With three columns the expected one is (column + 1) % 3: 0 gives 1, 1 gives 2, and 2 wraps
    // to 0.
    const struct {
        DataGrid* grid;
        int column;
        int expected;
    } cases[] = {
        {this->controls.DBGrid1, 0, 1},
        {this->controls.DBGrid1, 1, 2},
        {this->controls.DBGrid1, 2, 0},
        {this->controls.gridDescendant, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid->objectName().toStdString() + " column " + std::to_string(c.column));
        ASSERT_TRUE(focusOn(c.grid));
        // Starts on the second row, so a wrap that fell back to the first row would fail the row
        // check.
        c.grid->setCurrentIndex(c.grid->model()->index(1, c.column));
        // The grid still gets the key: it reports the activated cell.
        QSignalSpy activated(c.grid, &QAbstractItemView::activated);
        QTest::keyClick(c.grid, Qt::Key_Return);
        EXPECT_EQ(c.grid->selectedIndex(), c.expected);
        EXPECT_EQ(c.grid->currentIndex().row(), 1) << "the row stays";
        EXPECT_EQ(focusName(), c.grid->objectName());
        EXPECT_EQ(activated.count(), 1);
    }
}

TYPED_TEST(EnterRuleTest, EnterWithNoControlFocusedGoesToTheFirstControl) {
    ASSERT_TRUE(focusOn(this->controls.edtUltimo));
    this->controls.edtUltimo->clearFocus();
    // This precondition matters: Enter in edtUltimo also wraps to edtNome, so with the focus still
    // there the test would pass without trying the unfocused case.
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    QTest::keyClick(&this->form, Qt::Key_Return);
    EXPECT_EQ(focusName(), "edtNome");
}

// ---- Esc

class ClosingTest : public ::testing::Test {
protected:
    // One row is enough, as these tests need the grids bound to an open query and do not look at
    // the data.
    void SetUp() override {
        query.setSql("select 1 codigo, 'x' nome from dual");
        query.open();
    }
    veska::test::TempDatabase db;
    veska::data::Query query;
    ErrorLog log;
};

TEST_F(ClosingTest, EscAnywhereInASingleFormClosesItThroughTheCloseButton) {
    const char* startIn[] = {"edtNome", "NumEdit1", "edtEmpresa", "txtObs", "DBGrid1"};
    for (const char* name : startIn) {
        SCOPED_TRACE(name);
        // A new form for each control, because every round ends with the window closed.
        TF_Single_Form5 form;
        addControls(form, &query);
        QSignalSpy sairClicked(form.B_Sair, &QAbstractButton::clicked);
        ASSERT_TRUE(showActive(&form));
        auto* control = form.findChild<QWidget*>(name);
        ASSERT_TRUE(focusOn(control));
        QTest::keyClick(control, Qt::Key_Escape);
        // Being hidden is not proof enough, since a dialog's default Esc handling also hides it.
        // One click signal shows that the key went through the button.
        EXPECT_EQ(sairClicked.count(), 1);
        EXPECT_FALSE(form.isVisible());
    }
}

TEST_F(ClosingTest, EscEndsAModalSingleForm) {
    TF_Single_Form5 form;
    // Queued before exec() blocks, so it fires inside the modal loop and waits there until the
    // window is active. With the form as context, a pending timer is dropped when the form is
    // destroyed.
    QTimer::singleShot(0, &form, [&] {
        if (QTest::qWaitForWindowActive(&form))
            QTest::keyClick(&form, Qt::Key_Escape);
    });
    // Should the key not end it, the test must not hang.
    QTimer::singleShot(5000, &form, [&] { form.done(99); });
    // The fallback timer ends the dialog with 99, which is not Rejected, so a key that does
    // nothing fails the test after five seconds.
    EXPECT_EQ(form.exec(), QDialog::Rejected);
    EXPECT_TRUE(log.errors.isEmpty());
}

// A window whose close button asks first: Esc asks too, and the window stays
// open when the answer is No.
class AskingForm : public TF_Single_Form5 {
public:
    int asked = 0;
    // Counts the attempt before asking, and calls the base handler only on Yes, so a No leaves the
    // window untouched.
    void B_SairClick(QObject* Sender) override {
        ++asked;
        auto& app = veska::app::Application::instance();
        if (app.messageBox("Deseja sair?", "Sair", {veska::app::Yes, veska::app::No}) ==
            veska::app::Yes)
            TF_Single_Form5::B_SairClick(Sender);
    }
};

TEST_F(ClosingTest, EscFollowsADescendantsCloseButton) {
    AskingForm form;
    auto& app = veska::app::Application::instance();
    int answer = veska::app::No;
    // Replaces the handler from ErrorLog, which answers Ok. The answer is captured by reference so
    // that it can change between the two key presses.
    app.messageBoxHandler = [&](const veska::app::MessageRequest&) { return answer; };
    ASSERT_TRUE(showActive(&form));
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(form.asked, 1);
    EXPECT_TRUE(form.isVisible()) << "No keeps the window, Esc must not close it another way";
    answer = veska::app::Yes;
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(form.asked, 2);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ClosingTest, EscFollowsTheCloseButtonWhenItIsConnectedElsewhere) {
    TF_Single_Form5 form;
    int saved = 0;
    // With a null receiver and method this removes each connection of clicked, including the
    // form's own, so the counter connected next is the only thing left to run.
    QObject::disconnect(form.B_Sair, &QAbstractButton::clicked, nullptr, nullptr);
    QObject::connect(form.B_Sair, &QAbstractButton::clicked, &form, [&] { ++saved; });
    ASSERT_TRUE(showActive(&form));
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(saved, 1);
    // The replacement slot does not close anything, so a hidden window would mean that Esc had
    // closed it by some other route than the button.
    EXPECT_TRUE(form.isVisible());
}

TEST_F(ClosingTest, EscDoesNothingInAReportWindow) {
    TF_Print_Form5 form;
    Controls c = addControls(form, &query);
    ASSERT_TRUE(showActive(&form));
    ASSERT_TRUE(focusOn(c.edtNome));
    // The key goes to a focused edit and then to the form itself, so neither route may close the
    // window.
    QTest::keyClick(c.edtNome, Qt::Key_Escape);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    // The close button still works, which shows that the window stayed open because of Esc and not
    // because it cannot be closed.
    veska::test::clickWithMouse(form.B_Sair);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ClosingTest, AnErrorInTheKeyHandlerGoesToTheErrorHandlingAndTheKeyGoesOn) {
    class FailingForm : public TF_Single_Form5 {
    public:
        // Throws for x alone and leaves Key unchanged, so the letters on either side show that
        // normal typing continues.
        void FormKeyPress(QObject*, QChar& Key) override {
            if (Key == u'x')
                throw veska::Error("Tecla recusada");
        }
    } form;
    Controls c = addControls(form, &query);
    ASSERT_TRUE(showActive(&form));
    ASSERT_TRUE(focusOn(c.edtNome));
    QTest::keyClicks(c.edtNome, "axb");
    // Exactly one error for three keys, and the x still lands in the edit: the exception is
    // reported but does not cancel the key.
    EXPECT_EQ(log.errors, QStringList{"Tecla recusada"});
    EXPECT_EQ(c.edtNome->text(), "axb");
}

} // namespace
