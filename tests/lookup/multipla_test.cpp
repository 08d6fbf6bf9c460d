// The multiple-selection lookup dialog, driven with keys and the mouse over a
// real SQLite database.
#include "lookup/datatableview.h"
#include "lookup/lookupgrid.h"
#include "lookup/pesquisamultiplaselecao.h"
#include "tests/lookup/lookuptestsupport.h"
#include "tests/support/erpdatabase.h"

#include <QComboBox>
#include <QToolButton>

using namespace veska::test;
using veska::lookup::DataTableView;

namespace {

// Checks what the multiple-selection dialog returns and leaves behind after ticking, searching,
// filtering, sorting, cancelling and failing statements. A test passes its steps to open(), which
// starts the modal Open and runs them once the window is active; the steps must close the dialog
// before the codes can be read. An empty optional means cancelled, while an empty list means
// accepted with nothing chosen. The dialog object outlives its closing, so its query text can
// still be examined. Column 0 of grid and query is the tick, so the caller's columns start at 1.
class MultiplaTest : public ::testing::Test {
protected:
    void SetUp() override { createCustomerTable(db); }

    // These helpers find widgets by object name, so the strings must match the names set in the
    // dialog. An unknown name gives a null pointer, which the tests use without checking.
    QLineEdit* word() { return dialog.findChild<QLineEdit*>("Word_Search"); }
    QComboBox* combo(const char* name) { return dialog.findChild<QComboBox*>(name); }
    QToolButton* button(const char* name) { return dialog.findChild<QToolButton*>(name); }
    DataTableView* view() { return dialog.cxGrid1DBTableView1(); }
    // The caller's column of each row the grid shows, in its order.
    QStringList shown(int column) { return columnTexts(view(), column); }
    // The defaults return column 1 (codigo_cliente), search column 2 (Razão Social) and preselect
    // operator 3, "Contendo". Field and operator numbers count from 1, and 0 leaves the list
    // without a choice. Steps that leave the dialog open make whileModal cancel it after eight
    // seconds and fail the test.
    std::optional<QStringList> open(const std::function<void()>& steps,
                                    const QString& sql = kCustomerSql, int defaultOperator = 3,
                                    int defaultField = 2) {
        return whileModal(&dialog, steps, [&] {
            return dialog.Open(sql, 1, defaultField, defaultOperator, QString());
        });
    }
    int conditionLines() {
        int n = 0;
        for (const QString& line : dialog.QueryConsulta.sql())
            n += line.startsWith("WHERE ") ? 1 : 0;
        return n;
    }

    // Members are destroyed in reverse order: the dialog with its query goes first, then the
    // message recorder, then the database. The dialog thus has a database and a message handler
    // for its whole life.
    TempDatabase db;
    MessageRecorder messages;
    TF_PesquisaMultiplaSelecao dialog;
};

// Four companies are narrowed to two: company 4 has no permission row for the user, and company 3
// is already in the selection table under key 2. Companies 1 and 2 are what the grid may show.
TEST(MultiplaCashFlow, CompanyQueryOpensWithContendoOnTheNameColumn) {
    ErpDatabase erp;
    auto db = erp.component("Data_Base");
    erp.exec("insert into \"veska_fis.empresa\"(codigo_empresa, razao_social) values "
             "(1, 'Frigorífico Central'), (2, 'Agro Norte'), (3, 'Zebu Pecuária'), "
             "(4, 'Sem Permissão')");
    erp.exec("insert into \"veska.usuario_empresa\" values ('VESKA', 1), ('VESKA', 2), "
             "('VESKA', 3)");
    {
        // Written on the dialog's connection: the selection keys are the
        // connection's own.
        veska::data::Query chosen;
        // Key 2 has to match "chave = 2" in the statement below; with another key company 3 would
        // stay in the list and the expected rows would not hold.
        chosen.setSql("insert into veska.clausula_in(chave, numero) values (2, 3)");
        chosen.execSQL();
    }
    // The cash-flow form's company text: permitted companies not chosen yet.
    const QString sql =
        "select codigo_empresa \"código\", "
        "'('||to_char(codigo_empresa,'09')||') '||razao_social \"Razão Social\" "
        "from veska_fis.empresa where veska.permissao_empresa(empresa.codigo_empresa) = 1 "
        "and codigo_empresa not in (select numero from veska.clausula_in where chave = 2) "
        "order by \"Razão Social\"";

    MessageRecorder messages;
    TF_PesquisaMultiplaSelecao dialog;
    // The global points at a dialog on this test's stack, so it is cleared right after the dialog
    // closes, ahead of the ASSERT that could leave the test early with a dangling pointer.
    F_PesquisaMultiplaSelecao = &dialog;
    auto* column = dialog.findChild<QComboBox*>("ComboBox1");
    auto* op = dialog.findChild<QComboBox*>("ComboBox2");
    DataTableView* view = dialog.cxGrid1DBTableView1();
    const auto codes = whileModal(
        &dialog,
        [&] {
            EXPECT_EQ(dialog.windowTitle(), "Pesquisa ");
            // The tick column SEL is part of the query but not offered as a search column, so
            // default field 2 still counts in the caller's columns and lands on "Razão Social".
            EXPECT_EQ(entries(column), (QStringList{"código", "Razão Social"}));
            EXPECT_EQ(column->currentText(), "Razão Social");
            EXPECT_EQ(op->currentText(), "Contendo");
            // The tick column and the caller's two columns; the rest hidden.
            EXPECT_EQ(visibleTitles(view), (QStringList{"", "código", "Razão Social"}));
            EXPECT_EQ(view->columnWidth(0), 41);
            // The statement orders by the composed text, so the number in front decides: "( 01)
            // Frigorífico" comes before "( 02) Agro" although Agro sorts first by name. The blank
            // after the bracket is the place to_char keeps for a sign.
            EXPECT_EQ(columnTexts(view, 2),
                      (QStringList{"( 01) Frigorífico Central", "( 02) Agro Norte"}));
            EXPECT_EQ(QApplication::focusWidget(), dialog.findChild<QLineEdit*>("Word_Search"));
            saveScreenshot(&dialog, "multipla-empresas");
            // Clicks in column 0 set the ticks, and Enter in the grid accepts them. The codes then
            // come back in the grid's order.
            clickCell(view, 0, 0);
            clickCell(view, 1, 0);
            QTest::keyClick(view, Qt::Key_Return);
        },
        [&] { return dialog.Open(sql, 1, 2, 3, QString()); });
    F_PesquisaMultiplaSelecao = nullptr;
    ASSERT_TRUE(codes);
    EXPECT_EQ(*codes, (QStringList{"1", "2"}));
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_FALSE(dialog.QueryConsulta.active());
}

// No tick is set here: when a search leaves exactly one row, the dialog accepts that row by itself
// and returns its code.
TEST_F(MultiplaTest, EnterOnASearchThatLeavesOneRowClosesWithIt) {
    const auto codes = open([&] {
        typeInto(word(), "o'brien");
        EXPECT_TRUE(button("B_Localiza")->isEnabled());
        QTest::keyClick(word(), Qt::Key_Return);
    });
    ASSERT_TRUE(codes);
    EXPECT_EQ(*codes, QStringList{"2"});
    EXPECT_EQ(dialog.QueryConsulta.sql().at(5), "WHERE Upper(\"Razão Social\") LIKE '%O''BRIEN%' ");
    EXPECT_EQ(veska::app::Application::instance().cursor(), veska::app::Cursor::Default);
}

// Pixels of the navy the enabled toolbar captions are painted in.
int navyPixels(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Navy such as (0, 0, 128) counts, since 128 is more than 60 above red. Grey (128,
            // 128, 128) fails the red limit and black fails the blue one, so grey captions and
            // dark outlines add nothing.
            n += c.red() < 70 && c.green() < 70 && c.blue() > c.red() + 60 ? 1 : 0;
        }
    return n;
}

TEST_F(MultiplaTest, LocalizarLooksDisabledWhileThereIsNothingToSearchFor) {
    const auto codes = open([&] {
        QToolButton* localizar = button("B_Localiza");
        EXPECT_FALSE(localizar->isEnabled());
        saveScreenshot(&dialog, "multipla-localizar-desligado");
        EXPECT_EQ(navyPixels(localizar), 0) << "a disabled caption in navy looks clickable";
        typeInto(word(), "a");
        EXPECT_TRUE(localizar->isEnabled());
        // The lower bound also proves that navyPixels can see the caption at all; without it the
        // zero expected above could come from a wrong colour or an empty picture.
        EXPECT_GT(navyPixels(localizar), 20);
        QTest::keyClick(word(), Qt::Key_Escape);
    });
    EXPECT_FALSE(codes);
}

TEST_F(MultiplaTest, F3WithAnEmptyValueAcceptsASingleMatch) {
    // "Contendo" with nothing typed matches every row whose column is not
    // NULL: here one row of the two.
    const auto codes = open(
        [&] {
            EXPECT_FALSE(button("B_Localiza")->isEnabled());
            // F3 starts the search even though the button is disabled. Customer 6 has a NULL name,
            // which LIKE '%%' does not match, so customer 3 remains alone and the dialog closes
            // with it.
            QTest::keyClick(word(), Qt::Key_F3);
        },
        "select codigo_cliente, razao_social from veska_fin.cliente where codigo_cliente in (3, "
        "6)");
    ASSERT_TRUE(codes);
    EXPECT_EQ(*codes, QStringList{"3"});
}

// Covers the results that do not close the dialog: three rows and none. The one-row search in
// between closes the first dialog, so the search without rows gets a dialog of its own.
TEST_F(MultiplaTest, SeveralRowsAndNoRowsKeepTheFocusInTheSearchBox) {
    const auto codes = open([&] {
        typeInto(word(), "a");
        QTest::keyClick(word(), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), word());
        // Only a to z change case: "São João" upper-cased by the database has
        // no plain A.
        EXPECT_EQ(shown(1), (QStringList{"1", "3", "5"}));
        typeInto(word(), "ltda");
        QTest::keyClick(word(), Qt::Key_Return); // one row: closes
    });
    ASSERT_TRUE(codes);
    EXPECT_EQ(*codes, QStringList{"3"});
    // Two searches ran, yet one condition line is there: the second replaced the first. Had they
    // piled up, the statement would carry two WHERE lines.
    EXPECT_EQ(conditionLines(), 1);

    TF_PesquisaMultiplaSelecao second;
    auto* edit = second.findChild<QLineEdit*>("Word_Search");
    const auto none = whileModal(
        &second,
        [&] {
            typeInto(edit, "nada assim");
            QTest::keyClick(edit, Qt::Key_Return);
            EXPECT_EQ(second.QueryConsulta.recordCount(), 0);
            // Nothing to choose in the grid: the focus stays where the text
            // can be changed.
            EXPECT_EQ(QApplication::focusWidget(), edit);
            QTest::keyClick(edit, Qt::Key_Escape);
        },
        [&] { return second.Open(kCustomerSql, 1, 2, 3, QString()); });
    EXPECT_FALSE(none);
}

// A search runs the statement again, and its tick column is the constant "0 SEL", so the new rows
// arrive unticked. Two rows are ticked first; the search for "o" then finds customers 1, 2 and 4.
TEST_F(MultiplaTest, TicksAreLostByASearch) {
    const auto codes = open([&] {
        clickCell(view(), 0, 0);
        clickCell(view(), 1, 0);
        EXPECT_EQ(dialog.QueryConsulta.valueAt(1, 0).toString(), "1");
        typeInto(word(), "o");
        QTest::keyClick(word(), Qt::Key_F3);
        EXPECT_EQ(dialog.QueryConsulta.recordCount(), 3);
        for (int row = 0; row < dialog.QueryConsulta.recordCount(); ++row)
            EXPECT_EQ(dialog.QueryConsulta.valueAt(row, 0).toString(), "0");
        QTest::keyClick(view(), Qt::Key_Return);
    });
    ASSERT_TRUE(codes);
    // Enter in the grid accepted the dialog, so the result is present but empty. Ticks carried
    // over from before the search would show up here as codes.
    EXPECT_TRUE(codes->isEmpty());
}

TEST_F(MultiplaTest, SelectAllUnderAGridFilterTicksOnlyTheShownRows) {
    const auto codes = open([&] {
        clickCell(view(), 1, 0); // O'Brien, Anápolis: ticked, then filtered out
        // The filter button of the CIDADE title, then the value.
        const QRect filterButton = view()->gridHeader()->filterButtonRect(3);
        // The menu choice is set up before the click, because the click is what opens the menu.
        chooseFromNextMenu("Goiânia");
        QTest::mouseClick(view()->gridHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          filterButton.center());
        EXPECT_EQ(shown(1), (QStringList{"1", "3"}));
        EXPECT_TRUE(dialog.cxGrid1()->filterBar()->isVisible());
        EXPECT_EQ(dialog.cxGrid1()->filterText(), "CIDADE = \"Goiânia\"");
        saveScreenshot(&dialog, "multipla-filtro");
        QTest::mouseClick(button("b_SelecionarTodos"), Qt::LeftButton);
        // valueAt takes record numbers of the query, which the grid filter does not change. Record
        // 1 (O'Brien) keeps its earlier tick while hidden, and record 3 (São João) stays unticked
        // because the button skipped it.
        EXPECT_EQ(dialog.QueryConsulta.valueAt(1, 0).toString(), "1");
        EXPECT_EQ(dialog.QueryConsulta.valueAt(3, 0).toString(), "0");
        QTest::mouseClick(button("B_OK"), Qt::LeftButton);
    });
    ASSERT_TRUE(codes);
    // Customer 2 is still ticked in the query but hidden by the filter, so it is not returned: the
    // result is gathered from the shown rows.
    EXPECT_EQ(*codes, (QStringList{"1", "3"}));
}

TEST_F(MultiplaTest, MarkingButtonsWalkTheShownRowsAndKeepTheFocusedRow) {
    const auto codes = open([&] {
        // A click in column 1 moves the focus without ticking; the click in column 0 then focuses
        // row 0 and ticks it. Inverting therefore gives "0" for row 0 and "1" for the other five.
        clickCell(view(), 2, 1);
        clickCell(view(), 0, 0);
        QTest::mouseClick(button("b_InverterSelecao"), Qt::LeftButton);
        EXPECT_EQ(shown(0), (QStringList{"0", "1", "1", "1", "1", "1"}));
        // The buttons work through the rows but must leave the focus where it was. The Down key
        // below relies on that: from row 0 it reaches row 1, customer 2.
        EXPECT_EQ(view()->focusedSourceRow(), 0);
        QTest::mouseClick(button("b_DesmarcarTodos"), Qt::LeftButton);
        EXPECT_EQ(shown(0), (QStringList{"0", "0", "0", "0", "0", "0"}));
        // The space bar ticks the focused row.
        QTest::keyClick(view(), Qt::Key_Down);
        QTest::keyClick(view(), Qt::Key_Space);
        EXPECT_EQ(shown(0), (QStringList{"0", "1", "0", "0", "0", "0"}));
        QTest::keyClick(view(), Qt::Key_Return);
    });
    ASSERT_TRUE(codes);
    EXPECT_EQ(*codes, QStringList{"2"});
    // No tick ever reached the database.
    EXPECT_EQ(scalar("select count(*) from veska_fin.cliente").toInt(), 6);
}

TEST_F(MultiplaTest, TheResultFollowsTheGridsSortOrder) {
    const auto codes = open(
        [&] {
            // The first row's cell gives the horizontal place of its title. Taking 30 pixels off
            // the right side moves the click 15 pixels left of the middle, away from the title's
            // right end.
            const QRect title =
                view()->visualRect(view()->model()->index(0, 2)).adjusted(0, 0, -30, 0);
            auto* header = view()->gridHeader()->viewport();
            const QPoint at(title.center().x(), header->height() / 2);
            QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier, at);
            EXPECT_EQ(shown(1), (QStringList{"1", "5", "2", "4", "3"}));
            QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier, at);
            EXPECT_EQ(view()->gridHeader()->sortOrder(), Qt::DescendingOrder);
            QTest::mouseClick(button("b_SelecionarTodos"), Qt::LeftButton);
            QTest::mouseClick(button("B_OK"), Qt::LeftButton);
        },
        "select codigo_cliente, razao_social \"Razão Social\" from veska_fin.cliente "
        "where razao_social is not null");
    ASSERT_TRUE(codes);
    // The codes follow the descending order on screen, not the order in which the query delivered
    // the records. The two clicks turned 1, 5, 2, 4, 3 round.
    EXPECT_EQ(*codes, (QStringList{"3", "4", "2", "5", "1"}));
}

TEST_F(MultiplaTest, CancelAndOkWithoutTicks) {
    struct Case {
        const char* name;
        const char* sql;
        Qt::Key key; // pressed in the grid
        // nullopt stands for a cancelled dialog and an empty list for one accepted without a
        // choice; comparing the optionals keeps the two apart. A single row is returned even
        // unticked, while several need ticks.
        std::optional<QStringList> expected;
    };
    const Case cases[] = {
        {"Esc cancels", kCustomerSql, Qt::Key_Escape, std::nullopt},
        {"no rows", "select codigo_cliente from veska_fin.cliente where 1 = 0", Qt::Key_Return,
         QStringList{}},
        {"several rows, none ticked", kCustomerSql, Qt::Key_Return, QStringList{}},
        {"one row comes back unticked",
         "select codigo_cliente, cidade from veska_fin.cliente where codigo_cliente = 4",
         Qt::Key_Return, QStringList{"4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case keeps ticks and query state from reaching the next one.
        // Default field 1 is used because the "no rows" statement has just one column.
        TF_PesquisaMultiplaSelecao d;
        const auto result = whileModal(
            &d, [&] { QTest::keyClick(d.cxGrid1DBTableView1(), c.key); },
            [&] { return d.Open(c.sql, 1, 1, 3, QString()); });
        EXPECT_EQ(result, c.expected);
    }
}

// The grid has ten columns, one for the tick and nine for the caller. A tenth caller column would
// need index 10, which is the number in the expected error.
TEST_F(MultiplaTest, NineCallerColumnsFillTheGridAndTenFailBeforeShowing) {
    const QString nine = "select 1 c1, 2 c2, 3 c3, 4 c4, 5 c5, 6 c6, 7 c7, 8 c8, 9 c9 from dual";
    open(
        [&] {
            for (int c = 0; c < 10; ++c)
                EXPECT_FALSE(view()->isColumnHidden(c)) << c;
            EXPECT_EQ(view()->tableModel()->cellText(0, 9), "9");
            QTest::keyClick(view(), Qt::Key_Escape);
        },
        nine);

    bool shownAtAll = false;
    // The timer fires as soon as an event loop runs. If Open got as far as showing the dialog, its
    // modal loop would run this and record it as visible.
    QTimer::singleShot(0, [&] { shownAtAll = dialog.isVisible(); });
    try {
        dialog.Open("select 1 c1, 2 c2, 3 c3, 4 c4, 5 c5, 6 c6, 7 c7, 8 c8, 9 c9, 10 c10 from dual",
                    1, 1, 3, QString());
        ADD_FAILURE() << "no error";
    } catch (const veska::Error& e) {
        EXPECT_EQ(e.message(), "Índice de lista fora dos limites (10)");
    }
    try {
        dialog.Open("select x from veska_fin.nao_existe", 1, 1, 3, QString());
        ADD_FAILURE() << "no error";
    } catch (const veska::Error& e) {
        EXPECT_TRUE(e.message().contains("no such table")) << e.message().toStdString();
    }
    // Lets the timer fire now if no loop has run it yet, while the local flag it refers to still
    // exists.
    QApplication::processEvents();
    EXPECT_FALSE(shownAtAll);
    EXPECT_FALSE(dialog.QueryConsulta.active());
}

TEST_F(MultiplaTest, AFailingSearchRestoresTheCursorAndKeepsItsCondition) {
    // DefaultOperator 0 leaves the operator list without a choice: the
    // statement is rejected by the database.
    const auto codes = open(
        [&] {
            typeInto(word(), "zebu");
            QTest::keyClick(word(), Qt::Key_F3);
            // The database error arrives as a message box and not as an exception through the
            // steps, so the dialog stays usable. The assertion also guards the index below.
            ASSERT_EQ(messages.texts.size(), 1u);
            EXPECT_TRUE(messages.texts[0].contains("syntax error"))
                << messages.texts[0].toStdString();
            EXPECT_EQ(veska::app::Application::instance().cursor(), veska::app::Cursor::Default);
            // The empty operator leaves two blanks in a row, one from each side of it. The failed
            // condition stays in the text until the next search replaces it.
            EXPECT_EQ(dialog.QueryConsulta.sql().at(5), "WHERE Upper(\"Razão Social\")  'ZEBU' ");
            combo("ComboBox2")->setCurrentText("=");
            typeInto(word(), "zebu ltda");
            QTest::keyClick(word(), Qt::Key_F3);
        },
        kCustomerSql, 0);
    ASSERT_TRUE(codes);
    EXPECT_EQ(*codes, QStringList{"3"});

    // No column chosen: a clear error, nothing run.
    TF_PesquisaMultiplaSelecao noColumn;
    // Default field 0 leaves the column list without a choice. The fixture's recorder receives
    // this dialog's message too, so the total goes from one to two.
    const auto cancelled = whileModal(
        &noColumn,
        [&] {
            QTest::keyClick(noColumn.findChild<QLineEdit*>("Word_Search"), Qt::Key_F3);
            QTest::keyClick(noColumn.findChild<QLineEdit*>("Word_Search"), Qt::Key_Escape);
        },
        [&] { return noColumn.Open(kCustomerSql, 1, 0, 3, QString()); });
    EXPECT_FALSE(cancelled);
    ASSERT_EQ(messages.texts.size(), 2u);
    EXPECT_EQ(messages.texts[1], "Escolha a coluna da pesquisa.");
}

// The double click hits the name column, which neither ticks nor accepts. The dialog has to be
// still open for the cancel button to end it without a result.
TEST_F(MultiplaTest, ADoubleClickOnARowDoesNotClose) {
    const auto codes = open([&] {
        doubleClickCell(view(), 2, 2);
        EXPECT_TRUE(dialog.isVisible());
        QTest::mouseClick(button("B_Cancela"), Qt::LeftButton);
    });
    EXPECT_FALSE(codes);
}

} // namespace
