// The single-selection lookup dialogs: TF_PesquisaGlobal5, TF_PesquisaGlobal2
// and the first-generation TF_PesquisaGlobal, driven with keys and the mouse.
#include "lookup/datatableview.h"
#include "lookup/pesquisaglobal.h"
#include "lookup/pesquisaglobal2.h"
#include "lookup/pesquisaglobal5.h"
#include "lookup/pesquisaglobal5report.h"
#include "lookup/querycomposition.h"
#include "tests/lookup/lookuptestsupport.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace veska::test;
using veska::lookup::DataTableView;

namespace {

// The click goes to the header's viewport, which is the widget that receives the mouse. A third of
// the way into the section keeps it clear of the edges, where Qt would take it as a resize;
// sectionViewportPosition allows for scrolling.
void clickTitle(DataTableView* view, int column) {
    auto* header = view->horizontalHeader();
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 3;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(x, header->height() / 2));
}

// The dialogs are members of the derived fixtures, so they are built after the database and the
// recorder and destroyed before them.
class SingleTest : public ::testing::Test {
protected:
    void SetUp() override { createCustomerTable(db); }
    TempDatabase db;
    MessageRecorder messages;
};

// --- TF_PesquisaGlobal5 ----------------------------------------------------------

class Global5Test : public SingleTest {
protected:
    QLineEdit* word() { return dialog.findChild<QLineEdit*>("Word_Search"); }
    // Field numbers count from 1. An error thrown by Open passes through this helper, and a
    // cancelled dialog comes back as a null QVariant.
    QVariant open(const std::function<void()>& steps, const QString& sql, int resultField = 1,
                  int defaultField = 2, int defaultOperator = 3, pgStyle style = pgWordSearch,
                  const QString& orderField = QString()) {
        return whileModal(&dialog, steps, [&] {
            return dialog.Open(sql, resultField, defaultField, defaultOperator, style, orderField);
        });
    }
    TF_PesquisaGlobal5 dialog;
};

TEST_F(Global5Test, ASearchThatLeavesOneRowClosesWithItsTypedValue) {
    const QVariant code = open(
        [&] {
            EXPECT_EQ(QApplication::focusWidget(), word());
            // Lower case still finds O'Brien because the condition compares upper-case text. One
            // row is left, so Return in the edit closes the dialog with no confirmation in the
            // grid.
            typeInto(word(), "o'brien");
            QTest::keyClick(word(), Qt::Key_Return);
        },
        kCustomerSql);
    EXPECT_EQ(code, QVariant(qint64(2)));
    // QVariant's == converts between integer types, so the comparison above would also accept an
    // int. This line checks that the value kept the field's 64-bit type.
    EXPECT_EQ(code.typeId(), QMetaType::LongLong);
}

TEST_F(Global5Test, AnEmptyValueAlsoAcceptsASingleMatch) {
    // Two customers are selected, but 6 has no name and fails LIKE '%%'. F3 on an empty edit thus
    // leaves customer 3 alone, which closes the dialog, and result field 2 gives the name.
    const QVariant name = open(
        [&] { QTest::keyClick(word(), Qt::Key_F3); },
        "select codigo_cliente, razao_social from veska_fin.cliente where codigo_cliente in (3, 6)",
        2);
    EXPECT_EQ(name.toString(), "Zebu Ltda");
}

TEST_F(Global5Test, SingleStyleShowsRowsOnlyAndConfirmsByEnterOrDoubleClick) {
    const QVariant byEnter = open(
        [&] {
            EXPECT_TRUE(dialog.findChild<QWidget*>("Panel1")->isHidden());
            EXPECT_TRUE(dialog.findChild<QToolButton*>("B_Localiza")->isHidden());
            EXPECT_EQ(QApplication::focusWidget(), dialog.DBGrid1());
            QTest::keyClick(dialog.DBGrid1(), Qt::Key_F3); // does nothing
            EXPECT_TRUE(dialog.isVisible());
            // Read after F3: a text with a condition and an ordering has seven lines in
            // TitleClickAndSearchKeepEachOther, while here it stays at five.
            EXPECT_EQ(dialog.Query.sql().size(), 5);
            // Down moves from customer 1 to customer 2, and result field 2 is the name.
            QTest::keyClick(dialog.DBGrid1(), Qt::Key_Down);
            QTest::keyClick(dialog.DBGrid1(), Qt::Key_Return);
        },
        kCustomerSql, 2, 2, 3, pgSingle);
    EXPECT_EQ(byEnter.toString(), "O'Brien Comércio");

    // The cell clicked is in column 1 but the value comes from result field 3: the double click
    // chooses the row, and the result field chooses the column.
    const QVariant byDoubleClick =
        open([&] { doubleClickCell(dialog.DBGrid1(), 3, 1); }, kCustomerSql, 3, 2, 3, pgSingle);
    EXPECT_EQ(byDoubleClick.toString(), "Rio Verde");
}

TEST_F(Global5Test, ARowIdColumnNeverShowsButCanBeTheResult) {
    // The flag the caller stores ROWID under; DefaultField counts it.
    const QString sql = "select rowid, razao_social \"Razão Social\" from veska_fin.cliente "
                        "where codigo_cliente >= 4";
    // Looked up once for both calls, since the dialog keeps its widgets from one Open to the next.
    auto* list = dialog.findChild<QComboBox*>("ComboBox1");
    const QVariant rowId = open(
        [&] {
            EXPECT_EQ(visibleTitles(dialog.DBGrid1()), QStringList{"Razão Social"});
            EXPECT_EQ(entries(list), QStringList{"Razão Social"});
            EXPECT_EQ(list->currentText(), "Razão Social");
            QTest::keyClick(dialog.DBGrid1(), Qt::Key_Down);
            QTest::keyClick(dialog.DBGrid1(), Qt::Key_Return);
        },
        sql, 1, 2);
    // The query starts at customer 4, so Down reaches customer 5, whose ROWID is returned from a
    // column the grid does not show. DefaultField 2 picked the list's single entry because ROWID
    // is counted as 1.
    EXPECT_EQ(rowId.toInt(), 5);

    // DefaultField on the ROWID entry leaves no column chosen.
    const QVariant none = open(
        [&] {
            EXPECT_EQ(list->currentIndex(), -1);
            // With no column chosen the search stops at a message and the dialog stays open, so
            // Escape is needed to end the call.
            QTest::keyClick(word(), Qt::Key_F3);
            QTest::keyClick(word(), Qt::Key_Escape);
        },
        sql, 1, 1);
    EXPECT_FALSE(none.isValid());
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Escolha a coluna da pesquisa.");
}

TEST_F(Global5Test, TitleClickAndSearchKeepEachOther) {
    const QVariant code = open(
        [&] {
            // The order field was passed as " CIDADE ": it is trimmed and quoted before it goes
            // into the text.
            EXPECT_EQ(dialog.Query.sql().last(), "ORDER BY \"CIDADE\"");
            typeInto(word(), "i");
            QTest::keyClick(word(), Qt::Key_F3); // several rows: the dialog stays
            EXPECT_EQ(columnTexts(dialog.DBGrid1(), 2),
                      (QStringList{"Anápolis", "Goiânia", "Rio Verde"}));
            // The title click replaces the ordering given at open and keeps the condition.
            clickTitle(dialog.DBGrid1(), 1);
            EXPECT_EQ(
                dialog.Query.sql().mid(3),
                (QStringList{"/* Clausula WHERE */", "WHERE Upper(\"Razão Social\") LIKE '%I%' ",
                             "/* Clausula ORDER BY */", "ORDER BY \"Razão Social\""}));
            // The "i" still applies after the title click: customers 1, 2 and 4 contain it and now
            // come in name order. Losing the condition would bring the other customers back.
            EXPECT_EQ(columnTexts(dialog.DBGrid1(), 0), (QStringList{"1", "2", "4"}));
            // A search after the title click keeps the ordering.
            typeInto(word(), "a");
            QTest::keyClick(word(), Qt::Key_F3);
            EXPECT_EQ(dialog.Query.sql().last(), "ORDER BY \"Razão Social\"");
            EXPECT_EQ(columnTexts(dialog.DBGrid1(), 0), (QStringList{"1", "5", "3"}));
            saveScreenshot(&dialog, "global5");
            // Row 2 of 1, 5, 3 is customer 3, so the result also proves that the row is taken in
            // the order shown.
            clickCell(dialog.DBGrid1(), 2, 1);
            QTest::keyClick(dialog.DBGrid1(), Qt::Key_Return);
        },
        kCustomerSql, 1, 2, 3, pgWordSearch, " CIDADE ");
    EXPECT_EQ(code.toInt(), 3);
}

TEST_F(Global5Test, CancelGivesNullAndAResultFieldOutsideFailsAfterOk) {
    const QVariant cancelled = open(
        [&] { QTest::mouseClick(dialog.findChild<QToolButton*>("B_Cancela"), Qt::LeftButton); },
        kCustomerSql);
    EXPECT_TRUE(cancelled.isNull());
    try {
        // The query has three fields, so result field 4 becomes index 3, just past the last one.
        // The error appears only once a row is confirmed, and it leaves Open as an exception,
        // unlike in the report dialog.
        open([&] { QTest::keyClick(dialog.DBGrid1(), Qt::Key_Return); }, kCustomerSql, 4);
        ADD_FAILURE() << "no error";
    } catch (const veska::Error& e) {
        EXPECT_EQ(e.message(), "Índice de campo fora dos limites (3)");
    }
    // The query is closed even when Open ends with an exception.
    EXPECT_FALSE(dialog.Query.active());
}

// --- TF_PesquisaGlobal2 ----------------------------------------------------------

class Global2Test : public SingleTest {
protected:
    QLineEdit* word() { return dialog.findChild<QLineEdit*>("Word_Search"); }
    // Here operator 1 is the default and selects "Contendo". This Open has no order field.
    QVariant open(const std::function<void()>& steps, const QString& sql = kCustomerSql,
                  int resultField = 1, int defaultField = 2, int defaultOperator = 1,
                  pgStyle style = pgWordSearch) {
        return whileModal(&dialog, steps, [&] {
            return dialog.Open(sql, resultField, defaultField, defaultOperator, style);
        });
    }
    TF_PesquisaGlobal2 dialog;
};

// The rule is the opposite of TF_PesquisaGlobal5: a single match stays on screen. The first
// Return, in the edit, searches and moves the focus to the grid; the second, in the grid,
// confirms.
TEST_F(Global2Test, ASearchLeavingOneRowKeepsTheDialogOpen) {
    auto* op = dialog.findChild<QComboBox*>("ComboBox2");
    const QVariant code = open([&] {
        EXPECT_EQ(entries(op), veska::lookup::operators(veska::lookup::OperatorList::Global2));
        EXPECT_EQ(op->currentText(), "Contendo");
        typeInto(word(), "zebu");
        QTest::keyClick(word(), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.Query.recordCount(), 1);
        EXPECT_EQ(QApplication::focusWidget(), dialog.DBGrid1());
        saveScreenshot(&dialog, "global2");
        QTest::keyClick(dialog.DBGrid1(), Qt::Key_Return);
    });
    EXPECT_EQ(code.toInt(), 3);
}

TEST_F(Global2Test, HostileValuesStayLiteralsAndWildcardsStayWildcards) {
    struct Case {
        const char* name;
        const char* value;
        const char* radio;
        // Customer codes expected in the grid after the search; an empty list means no row
        // matches.
        QStringList codes;
    };
    const Case cases[] = {
        {"a quote", "O'Brien", "RadioIdentico", {"2"}},
        {"a statement after a quote",
         "x'; drop table \"veska_fin.cliente\"; --",
         "RadioIdentico",
         {}},
        {"a comment opener", "*/ or 1 = 1 /*", "RadioMaiuscula", {}},
        {"a percent sign is a wildcard", "100%", "RadioIdentico", {"5"}},
        {"an underscore is a wildcard", "z_bu", "RadioMinuscula", {"3"}},
        {"a double quote", "\"", "RadioIdentico", {}},
        {"a semicolon", ";", "RadioIdentico", {}},
    };
    // The cases share one open dialog, so each search starts from what the previous one left.
    // "z_bu" finds Zebu because the underscore stands for one character, while the quotes and
    // comment marks are searched for as plain text.
    const QVariant code = open([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            dialog.findChild<QRadioButton*>(c.radio)->click();
            typeInto(word(), QString::fromUtf8(c.value));
            QTest::mouseClick(dialog.findChild<QPushButton*>("B_Pesquisa"), Qt::LeftButton);
            EXPECT_EQ(columnTexts(dialog.DBGrid1(), 0), c.codes);
        }
        QTest::keyClick(dialog.DBGrid1(), Qt::Key_Escape);
    });
    EXPECT_TRUE(code.isNull());
    EXPECT_TRUE(messages.texts.empty());
    // Read from the table itself: six customers remain, so the text of the second case did not run
    // as a statement.
    EXPECT_EQ(scalar("select count(*) from veska_fin.cliente").toInt(), 6);
}

// Unlike TF_PesquisaGlobal5, this dialog gives ROWID a visible column, so the name is grid column
// 1 and result field 2.
TEST_F(Global2Test, ARowIdShowsLikeAnyColumnAndSingleStyleFocusesTheGrid) {
    const QVariant name = open(
        [&] {
            EXPECT_EQ(visibleTitles(dialog.DBGrid1()), (QStringList{"ROWID", "RAZAO_SOCIAL"}));
            EXPECT_TRUE(dialog.findChild<QWidget*>("Panel1")->isHidden());
            EXPECT_EQ(QApplication::focusWidget(), dialog.DBGrid1());
            // Sorting by name brings "Açougue Boi Gordo" to row 0, the row double-clicked below.
            clickTitle(dialog.DBGrid1(), 1);
            EXPECT_EQ(columnTexts(dialog.DBGrid1(), 1).first(), "Açougue Boi Gordo");
            doubleClickCell(dialog.DBGrid1(), 0, 1);
        },
        "select rowid, razao_social from veska_fin.cliente where razao_social is not null", 2, 1, 1,
        pgSingle);
    EXPECT_EQ(name.toString(), "Açougue Boi Gordo");
}

// --- TF_PesquisaGlobal ------------------------------------------------------------

class GlobalTest : public SingleTest {
protected:
    // The override has to call the base version, which creates the table. This dialog takes its
    // query and settings from members, not from Open's arguments, and the pattern bound to
    // :WordSearch must be in upper case to match upper(razao_social).
    void SetUp() override {
        SingleTest::SetUp();
        dialog.Query.setSql(
            QStringList{"select codigo_cliente, razao_social, cidade from veska_fin.cliente",
                        "where upper(razao_social) like :WordSearch"});
        dialog.ResultField = 1;
        dialog.WordSearch = true;
    }
    QLineEdit* word() { return dialog.findChild<QLineEdit*>("Word_Search"); }
    QVariant open(const std::function<void()>& steps) {
        return whileModal(&dialog, steps, [&] { return dialog.Open(); });
    }
    TF_PesquisaGlobal dialog;
};

TEST_F(GlobalTest, WordSearchPatternsByModeAndResults) {
    const QVariant code = open([&] {
        // The first pattern is "%%": every row with a name.
        EXPECT_EQ(dialog.Query.paramByName("WordSearch").value().toString(), "%%");
        EXPECT_EQ(dialog.Query.recordCount(), 5);
        EXPECT_EQ(QApplication::focusWidget(), word());
        struct Case {
            const char* radio;
            const char* text;
            const char* pattern;
            int rows;
        };
        // The button decides where the % goes: both ends, after the text, or before it. The text
        // is trimmed and put in upper case first, so " ltda " becomes "%LTDA%".
        const Case cases[] = {
            {"RadioButton1", " ltda ", "%LTDA%", 1}, {"RadioButton2", "o'b", "O'B%", 1},
            {"RadioButton3", "rural", "%RURAL", 1},  {"RadioButton2", "z", "Z%", 1},
            {"RadioButton1", "o", "%O%", 3},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.pattern);
            dialog.findChild<QRadioButton*>(c.radio)->click();
            // The new text replaces the old one, and the search that follows moves the focus to
            // the grid, so each case has to go back to the edit.
            typeInto(word(), c.text);
            QTest::keyClick(word(), Qt::Key_Return);
            EXPECT_EQ(dialog.Query.paramByName("WordSearch").value().toString(), c.pattern);
            EXPECT_EQ(dialog.Query.recordCount(), c.rows);
            EXPECT_EQ(QApplication::focusWidget(), dialog.DBGrid1());
        }
        // This depends on the last case: "%O%" leaves customers 1, 2 and 4, and Down moves to 2.
        QTest::keyClick(dialog.DBGrid1(), Qt::Key_Down);
        saveScreenshot(&dialog, "global");
        QTest::keyClick(dialog.DBGrid1(), Qt::Key_Return);
    });
    EXPECT_EQ(code.toInt(), 2);
    // GetResults counts fields from 1 and still answers after Open has closed the query, so the
    // row's values must have been kept apart from it.
    EXPECT_EQ(dialog.GetResults(1).toInt(), 2);
    EXPECT_EQ(dialog.GetResults(3).toString(), "Anápolis");
    EXPECT_FALSE(dialog.Query.active());

    // A cancelled call keeps the results of the last confirmed one.
    const QVariant cancelled = open([&] {
        EXPECT_TRUE(word()->text().isEmpty());
        QTest::keyClick(dialog.DBGrid1(), Qt::Key_Escape);
    });
    EXPECT_TRUE(cancelled.isNull());
    EXPECT_EQ(dialog.GetResults(2).toString(), "O'Brien Comércio");
    // The query has three fields, so 4 is out of range and throws.
    EXPECT_THROW(dialog.GetResults(4), veska::Error);
}

TEST_F(GlobalTest, KeysOtherThanSearchActOnlyInTheGrid) {
    const QVariant code = open([&] {
        // In the edit, neither Escape nor F3 acts in this dialog. The same Escape sent to the grid
        // closes it.
        QTest::keyClick(word(), Qt::Key_Escape);
        QTest::keyClick(word(), Qt::Key_F3);
        EXPECT_TRUE(dialog.isVisible());
        dialog.DBGrid1()->setFocus();
        QTest::keyClick(dialog.DBGrid1(), Qt::Key_Escape);
    });
    EXPECT_TRUE(code.isNull());

    // The two settings change together: the new text has no :WordSearch parameter, and with
    // WordSearch off the dialog hides the search panel and starts in the grid.
    dialog.WordSearch = false;
    dialog.Query.setSql(QStringList{"select codigo_cliente from veska_fin.cliente"});
    const QVariant first = open([&] {
        EXPECT_TRUE(dialog.findChild<QWidget*>("Panel1")->isHidden());
        EXPECT_EQ(QApplication::focusWidget(), dialog.DBGrid1());
        QTest::keyClick(dialog.DBGrid1(), Qt::Key_F3); // the search item is off
        QTest::keyClick(dialog.DBGrid1(), Qt::Key_Return);
    });
    EXPECT_EQ(first.toInt(), 1);
}

TEST_F(GlobalTest, TitleClicksToggleTheOrderAndKeepTheParameter) {
    const QVariant code = open([&] {
        DataTableView* grid = dialog.DBGrid1();
        typeInto(word(), "o");
        QTest::keyClick(word(), Qt::Key_Return);
        clickTitle(grid, 0);
        EXPECT_EQ(columnTexts(grid, 0), (QStringList{"1", "2", "4"}));
        // The rows already came as 1, 2, 4 before the click, so their order alone would not show
        // that a sort took place; the text does.
        EXPECT_TRUE(
            dialog.Query.sqlText().endsWith("order by \"CODIGO_CLIENTE\" ASC /* ORDER ASC */"));
        clickTitle(grid, 0);
        EXPECT_EQ(columnTexts(grid, 0), (QStringList{"4", "2", "1"}));
        clickTitle(grid, 0);
        EXPECT_EQ(columnTexts(grid, 0), (QStringList{"1", "2", "4"}));
        // A different column starts ascending again, whatever the direction of the last one.
        clickTitle(grid, 2);
        EXPECT_EQ(columnTexts(grid, 2), (QStringList{"Anápolis", "Goiânia", "Rio Verde"}));
        // The ordering rewrites the query text, which could lose the bound value; the pattern of
        // the earlier search must still be there.
        EXPECT_EQ(dialog.Query.paramByName("WordSearch").value().toString(), "%O%");
        EXPECT_EQ(veska::app::Application::instance().cursor(), veska::app::Cursor::Default);
        // The focused row is the first by city, Anápolis, which is customer 2.
        QTest::keyClick(grid, Qt::Key_Return);
    });
    EXPECT_EQ(code.toInt(), 2);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(GlobalTest, AFailingOrderingShowsErroNoFiltroAndBringsTheRowsBack) {
    // The first "where" and "order by" lie inside a sub-select: the rewritten
    // text loses the sub-select's closing parenthesis.
    dialog.WordSearch = false;
    // The inner condition keeps customers 1 to 3, the rows that must be back after the failure.
    const QStringList text{"select codigo_cliente, razao_social from (select * from",
                           "veska_fin.cliente where codigo_cliente < 4 order by codigo_cliente) c"};
    dialog.Query.setSql(text);
    const QVariant code = open([&] {
        DataTableView* grid = dialog.DBGrid1();
        clickTitle(grid, 1);
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], "Erro no filtro!");
        EXPECT_EQ(messages.icons[0], veska::app::MessageIcon::Error);
        // The whole original text is restored, not just the ordering removed, and the query is
        // opened again so that the grid is not left empty.
        EXPECT_EQ(dialog.Query.sql(), text);
        EXPECT_EQ(columnTexts(grid, 0), (QStringList{"1", "2", "3"}));
        EXPECT_EQ(veska::app::Application::instance().cursor(), veska::app::Cursor::Default);
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    EXPECT_TRUE(code.isNull());
}

TEST_F(GlobalTest, AnErrorOpeningTheTextLeavesOpen) {
    dialog.Query.setSql(QStringList{"select x from veska_fin.nao_existe where x like :WordSearch"});
    try {
        // The steps are empty because the query fails before there is a dialog to drive. The error
        // reaches the caller as an exception with no message shown, where TF_PesquisaGlobal5Report
        // would report it.
        open([] {});
        ADD_FAILURE() << "no error";
    } catch (const veska::Error& e) {
        EXPECT_TRUE(e.message().contains("no such table"));
    }
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(messages.texts.empty());
}

} // namespace

namespace {

// The library creates one hidden instance of each dialog at load, before any
// database exists, and destroys them at the end.
TEST(LoadTime, TheGlobalDialogsNeedNoDatabaseToExist) {
    // The precondition for the rest: with a database still registered, the constructors would
    // prove nothing. It stands before the first new, so a failure here leaks no dialog.
    ASSERT_EQ(veska::data::Session::defaultSession().findDatabase("Data_Base"), nullptr);
    auto* global = new TF_PesquisaGlobal;
    auto* global2 = new TF_PesquisaGlobal2;
    auto* global5 = new TF_PesquisaGlobal5;
    auto* report = new TF_PesquisaGlobal5Report;
    const QList<QDialog*> dialogs{global, global2, global5, report};
    // Same order as the dialogs list, because the loop pairs them by index.
    const QStringList names{"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                            "F_PesquisaGlobal5Report"};
    for (int i = 0; i < dialogs.size(); ++i) {
        EXPECT_FALSE(dialogs[i]->isVisible());
        EXPECT_EQ(dialogs[i]->objectName(), names[i]);
        EXPECT_EQ(dialogs[i]->windowTitle(), "Pesquisa ");
    }
    // Sizes are read before any dialog has been shown, so they are the ones set at construction.
    EXPECT_EQ(global5->size(), QSize(540, 438));
    EXPECT_EQ(global2->size(), QSize(705, 440));
    EXPECT_EQ(global->size(), QSize(426, 336));
    EXPECT_EQ(report->size(), QSize(526, 380));
    // The dialogs have no parent that would delete them. Deleting through QDialog pointers works
    // because QObject's destructor is virtual.
    qDeleteAll(dialogs);
}

} // namespace
