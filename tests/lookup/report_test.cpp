// The report-filter lookup dialog: parameters and their resets, the active
// flag with its check boxes and colours, single and multiple selection, and
// the errors Open keeps from its caller.
#include "lookup/datatableview.h"
#include "lookup/lookupgrid.h"
#include "lookup/pesquisaglobal5report.h"
#include "tests/lookup/lookuptestsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>

using namespace veska::test;
using veska::lookup::DataTableView;

namespace {

// The ATIVO field at the end brings up the flag panel, and the quoted alias is what the title and
// the search column list must show in place of the field name.
const char* kWithFlag = "select codigo_cliente, razao_social \"Razão Social\", cidade, ativo "
                        "from veska_fin.cliente";
// The literal 0 named SEL feeds the tick column. ResultField does not count it, so 1 still means
// CODIGO_CLIENTE here.
const char* kMultiple = "select 0 sel, codigo_cliente, razao_social from veska_fin.cliente";

// Open puts these values back when it ends, whether confirmed, cancelled or failed, so a test has
// to set its parameters again before a second call.
void expectDefaults(const TParametrosPesquisa& p) {
    EXPECT_EQ(p.Sql, "");
    EXPECT_EQ(p.ResultField, QVariant(1));
    EXPECT_EQ(p.DefaultField, QVariant(2));
    EXPECT_EQ(p.DefaultOperator, QVariant(3));
    EXPECT_EQ(p.nomeCampoAtivo, "");
    EXPECT_EQ(p.Style, pgWordSearch);
    EXPECT_FALSE(p.utilizaMultiplasSelecao);
}

// Members are built in the order declared and destroyed in reverse, so the database and the
// message recorder outlive the dialog. SetUp runs after the constructors, which means the dialog
// is created before the customer table exists.
class ReportTest : public ::testing::Test {
protected:
    void SetUp() override { createCustomerTable(db); }

    template <class T> T* child(const char* name) { return dialog.findChild<T*>(name); }
    DataTableView* view() { return dialog.cxGrid1DBTableView1(); }
    // Grid column 0 is the tick column, hidden in single mode, so the first data field is column 1
    // in both modes.
    QStringList shown(int column) { return columnTexts(view(), column); }
    // The qualified name is needed: inside the class the member hides the free function of the
    // same name.
    QStringList visibleTitles() { return veska::test::visibleTitles(view()); }
    // The steps run while Open is showing the dialog. An empty optional means nothing was
    // confirmed, which differs from a list of values.
    std::optional<QStringList> open(const std::function<void()>& steps) {
        return whileModal(&dialog, steps, [&] { return dialog.Open(); });
    }

    TempDatabase db;
    MessageRecorder messages;
    TF_PesquisaGlobal5Report dialog;
};

TEST_F(ReportTest, ParametersGoBackToTheirDefaults) {
    expectDefaults(dialog.parametrosPesquisa);
    // A reference to the dialog's own parameters, so the later checks on p read what Open left
    // there and not a copy.
    auto& p = dialog.parametrosPesquisa;
    p.Sql = kMultiple;
    p.utilizaMultiplasSelecao = true;
    p.ResultField = 2;
    p.Style = pgSingle;
    EXPECT_FALSE(open([&] { QTest::keyClick(view(), Qt::Key_Escape); }));
    expectDefaults(p);

    // Cancelling has already reset the parameters; without setting these two again the second Open
    // would run with the defaults.
    p.Sql = kMultiple;
    p.utilizaMultiplasSelecao = true;
    const auto confirmed = open([&] {
        QTest::mouseClick(child<QToolButton>("b_SelecionarTodos"), Qt::LeftButton);
        QTest::mouseClick(child<QToolButton>("B_OK"), Qt::LeftButton);
    });
    ASSERT_TRUE(confirmed);
    // Five codes out of six customers: the one without a name is dropped by the first search, as
    // in TheDefaultFirstSearchHidesRowsWhereTheSecondColumnIsNull.
    EXPECT_EQ(*confirmed, (QStringList{"1", "2", "3", "4", "5"}));
    expectDefaults(p);
    EXPECT_FALSE(dialog.Query.active());
}

// "First" refers to the moment of opening and not to a sort order: the list starts with the active
// customers 1, 2 and 4, and ticking the second box adds 3 and 5 in their place by code.
TEST_F(ReportTest, SingleModeWithAFlagColumnListsActiveRowsFirstAndInactiveInRed) {
    dialog.parametrosPesquisa.Sql = kWithFlag;
    dialog.parametrosPesquisa.ResultField = 2;
    const auto names = open([&] {
        EXPECT_FALSE(child<QWidget>("pnlAtivo")->isHidden());
        EXPECT_TRUE(child<QWidget>("pnlMultiplasSelecao")->isHidden());
        EXPECT_TRUE(child<QCheckBox>("chkAtivos")->isChecked());
        EXPECT_FALSE(child<QCheckBox>("chkInativos")->isChecked());
        auto* list = child<QComboBox>("ComboBox1");
        EXPECT_EQ(list->count(), 3);
        // The flag is part of the query but is neither offered as a search column nor shown in the
        // grid, hence three entries for four fields.
        EXPECT_EQ(list->findText("ATIVO"), -1);
        EXPECT_EQ(list->currentText(), "Razão Social");
        EXPECT_EQ(visibleTitles(), (QStringList{"CODIGO_CLIENTE", "Razão Social", "CIDADE"}));
        EXPECT_TRUE(view()->autoWidth());
        EXPECT_EQ(dialog.Query.sql().last(), " AND \"ATIVO\" = 1 ");
        EXPECT_EQ(shown(1), (QStringList{"1", "2", "4"}));

        QTest::mouseClick(child<QCheckBox>("chkInativos"), Qt::LeftButton);
        EXPECT_EQ(dialog.Query.sql().last(), "");
        EXPECT_EQ(shown(1), (QStringList{"1", "2", "3", "4", "5"}));
        // Focus goes to row 1, an active customer, because the focused row is drawn in white
        // whatever its flag. That leaves rows 2 and 4, customers 3 and 5, free to show red.
        clickCell(view(), 1, 2);
        const QColor red(Qt::red);
        const QColor black(Qt::black);
        EXPECT_EQ(view()->textColourAt(0), black);
        EXPECT_EQ(view()->textColourAt(1), QColor(Qt::white)); // the focused row
        EXPECT_EQ(view()->textColourAt(2), red);               // Zebu, inactive
        EXPECT_EQ(view()->textColourAt(4), red);
        // Qt paints with the Inactive colour group when the window is not the active one; the
        // selection must keep its colour there too.
        EXPECT_EQ(view()->palette().color(QPalette::Inactive, QPalette::Highlight),
                  QColor(10, 36, 106));
        saveScreenshot(&dialog, "report-inativos");

        clickCell(view(), 2, 2);
        QTest::keyClick(view(), Qt::Key_Return);
    });
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, QStringList{"Zebu Ltda"});
}

TEST_F(ReportTest, UntickingBothBoxesShowsTheMessageAndKeepsTheRows) {
    dialog.parametrosPesquisa.Sql = kWithFlag;
    const auto result = open([&] {
        // Only this box is ticked at the start, so one click leaves both unticked. The message
        // appears, no new search replaces the rows, and the box stays unticked: ticking the other
        // one later lists 3 and 5 alone.
        QTest::mouseClick(child<QCheckBox>("chkAtivos"), Qt::LeftButton);
        // ASSERT_EQ leaves just the lambda, which is enough to keep texts[0] from being read in an
        // empty list.
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], "Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
        EXPECT_EQ(messages.icons[0], veska::app::MessageIcon::Information);
        EXPECT_EQ(shown(1), (QStringList{"1", "2", "4"}));
        QTest::mouseClick(child<QCheckBox>("chkInativos"), Qt::LeftButton);
        EXPECT_EQ(shown(1), (QStringList{"3", "5"}));
        QTest::keyClick(view(), Qt::Key_Escape);
    });
    EXPECT_FALSE(result);
}

// The panel depends on the query text and not on its columns: the word inside the quoted literal
// is enough to set nomeCampoAtivo to ATIVO. The search at show then fails for want of that column,
// leaving one message, no rows and the normal cursor.
TEST_F(ReportTest, AnInativoTextWithoutTheColumnShowsThePanelAndTheSearchFails) {
    dialog.parametrosPesquisa.Sql = "select codigo_cliente, razao_social from veska_fin.cliente "
                                    "where razao_social <> 'INATIVO'";
    const auto result = open([&] {
        EXPECT_FALSE(child<QWidget>("pnlAtivo")->isHidden());
        EXPECT_EQ(dialog.parametrosPesquisa.nomeCampoAtivo, "ATIVO");
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], "A coluna de situação ATIVO não existe na consulta.");
        EXPECT_EQ(view()->model()->rowCount(), 0);
        EXPECT_EQ(veska::app::Application::instance().cursor(), veska::app::Cursor::Default);
        QTest::keyClick(child<QLineEdit>("Word_Search"), Qt::Key_Escape);
    });
    EXPECT_FALSE(result);
    expectDefaults(dialog.parametrosPesquisa);
}

TEST_F(ReportTest, TheDefaultFirstSearchHidesRowsWhereTheSecondColumnIsNull) {
    const auto result = open([&] {
        EXPECT_TRUE(child<QWidget>("pnlAtivo")->isHidden());
        // No parameter is set, so DefaultField 2 picks RAZAO_SOCIAL. '%%' matches any text, but
        // NULL LIKE '%%' is not true, and the customer without a name drops out.
        EXPECT_EQ(dialog.Query.sql().at(4), "WHERE Upper(\"RAZAO_SOCIAL\") LIKE '%%' ");
        EXPECT_EQ(shown(1), (QStringList{"1", "2", "3", "4", "5"}));
        // Without the flag panel no row is red.
        EXPECT_EQ(view()->textColourAt(2), QColor(Qt::black));
        QTest::keyClick(view(), Qt::Key_Escape);
    });
    EXPECT_FALSE(result);
}

TEST_F(ReportTest, MultipleModeReturnsTickedRowsInQueryOrder) {
    dialog.parametrosPesquisa.Sql = kMultiple;
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    const auto codes = open([&] {
        EXPECT_FALSE(child<QWidget>("pnlMultiplasSelecao")->isHidden());
        EXPECT_EQ(visibleTitles(), (QStringList{"", "CODIGO_CLIENTE", "RAZAO_SOCIAL"}));
        EXPECT_EQ(child<QComboBox>("ComboBox1")->count(), 2);
        // Sorted by name descending, ticked bottom-up, one ticked row filtered out.
        view()->sortByColumnClick(2);
        // The second click on the same title turns the ascending order into a descending one.
        view()->sortByColumnClick(2);
        EXPECT_EQ(shown(1), (QStringList{"3", "4", "2", "5", "1"}));
        // These clicks tick customers 1, 3 and 2, in that order. The filter below then hides 1 and
        // 2, yet the result is 1, 2, 3: it follows the query, not the clicks or the screen, and
        // hidden ticked rows still count.
        clickCell(view(), 4, 0);
        clickCell(view(), 0, 0);
        clickCell(view(), 2, 0);
        saveScreenshot(&dialog, "report-multipla");
        view()->proxy()->setColumnFilter(1, "3");
        QTest::keyClick(view(), Qt::Key_Return);
    });
    ASSERT_TRUE(codes);
    EXPECT_EQ(*codes, (QStringList{"1", "2", "3"}));
}

TEST_F(ReportTest, MultipleModeWithOneRowReturnsItAtOnce) {
    dialog.parametrosPesquisa.Sql =
        "select 0 sel, codigo_cliente, cidade from veska_fin.cliente where codigo_cliente = 4";
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    // SEL is not counted, so 2 is CIDADE and the result is the city of customer 4, although the
    // row was not ticked.
    dialog.parametrosPesquisa.ResultField = 2;
    // The first search at show finds one row and closes the dialog with it.
    const auto cities = open([] {});
    ASSERT_TRUE(cities);
    EXPECT_EQ(*cities, QStringList{"Rio Verde"});
}

TEST_F(ReportTest, ADoubleClickInMultipleModeAddsTheRowToTheTickedOnes) {
    dialog.parametrosPesquisa.Sql = kMultiple;
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    const auto codes = open([&] {
        clickCell(view(), 0, 0);
        // Row 0 is already ticked; the double click adds row 2, customer 3, and confirms without
        // the OK button.
        doubleClickCell(view(), 2, 2);
    });
    ASSERT_TRUE(codes);
    EXPECT_EQ(*codes, (QStringList{"1", "3"}));
}

TEST_F(ReportTest, OpenReportsItsErrorsAndReturnsNothing) {
    struct Case {
        const char* name;
        const char* sql;
        bool multiple;
        const char* message; // contained in the reported text
    };
    // Data fields start at grid column 1 with or without SEL, which takes column 0. So a to j fill
    // columns 1 to 10, and k asks for 11, the index in the message.
    const Case cases[] = {
        {"a text the database rejects", "select x from veska_fin.nao_existe", false,
         "no such table"},
        // Column 10 of the grid is the flag's: one more field has no column.
        {"eleven columns after SEL",
         "select 0 sel, 1 a, 2 b, 3 c, 4 d, 5 e, 6 f, 7 g, 8 h, 9 i, 10 j, 11 k from dual", true,
         "Índice de lista fora dos limites (11)"},
        {"eleven columns in single mode",
         "select 1 a, 2 b, 3 c, 4 d, 5 e, 6 f, 7 g, 8 h, 9 i, 10 j, 11 k from dual", false,
         "Índice de lista fora dos limites (11)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder keeps texts from earlier cases, which would break the count of one below.
        messages.texts.clear();
        dialog.parametrosPesquisa.Sql = c.sql;
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = c.multiple;
        // Called without whileModal because there are no steps to run: the error is reported as a
        // message and Open returns an empty optional instead of throwing.
        EXPECT_FALSE(dialog.Open());
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_TRUE(messages.texts[0].contains(QString::fromUtf8(c.message)))
            << messages.texts[0].toStdString();
        expectDefaults(dialog.parametrosPesquisa);
        EXPECT_FALSE(dialog.isVisible());
    }
}

} // namespace
