// The lookup grid on its own: cell texts, grid-side sorting and header
// filters, ticks in the query's cache, and column widths across a re-run.
#include "lookup/datatableview.h"
#include "lookup/lookupgrid.h"
#include "tests/lookup/lookuptestsupport.h"
#include "tests/support/displaycases.h"
#include "tests/support/windows.h"

#include <QToolButton>

using namespace veska::test;
using veska::lookup::DataTableView;
using veska::lookup::LookupGrid;

namespace {

// A customer table, a query on it and a grid showing the query, made anew for each test. The query
// is wired to the grid but left closed, so a test can set formats or bind columns before opening
// it.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        createCustomerTable(db);
        // The tests count on this order of fields: 0 the tick, 1 the code, 2 the name, 3 the
        // limit, 4 the date. Ordering by code puts customer n in row n - 1.
        query.setSql("select 0 sel, codigo_cliente, razao_social, limite, cadastro "
                     "from veska_fin.cliente order by codigo_cliente");
        // The tick is a constant in the select with no column behind it, so a change to it can
        // live only in the query's cache.
        query.setCachedUpdates(true);
        grid.resize(700, 300);
        view()->setQuery(&query);
        // With automatic columns, a grid column has the index of its field, which is what the
        // column numbers in the tests rely on.
        view()->tableModel()->setAutoColumns(true);
    }
    DataTableView* view() { return grid.view(); }
    QStringList shown(int column) { return columnTexts(view(), column); }
    // A failed ASSERT leaves just this helper; the calling test carries on after it.
    void showGrid() { ASSERT_TRUE(showActive(&grid)); }
    void clickTitle(int column) {
        auto* header = view()->horizontalHeader();
        // The position is relative to the header's viewport and takes scrolling into account; 8
        // pixels in, at half height, lands inside the title. The column must be in view for the
        // click to reach it.
        const int x = header->sectionViewportPosition(column) + 8;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(x, header->height() / 2));
    }

    // The order of these members is the order of their making; they are destroyed in reverse, so
    // the grid goes before its query and the query before the database.
    TempDatabase db;
    veska::data::Query query;
    LookupGrid grid;
};

// A display format reads in the grid as it prints in a report.
TEST(GridDisplayFormats, CellsReadAsAReportPrintsThem) {
    TempDatabase db;
    createFormatTable(db);
    for (const DisplayCase& c : kDisplayCases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.format);
        // A new query and grid for each case, so that no format carries over from the one before.
        veska::data::Query query;
        query.setSql(kFormatSql);
        // The format is set after opening because the fields are looked up on the opened query.
        query.afterOpen = [&](veska::data::Query& q) {
            q.fieldByName(c.field).setDisplayFormat(QString::fromUtf8(c.format));
        };
        LookupGrid grid;
        grid.view()->setQuery(&query);
        grid.view()->tableModel()->setAutoColumns(true);
        query.open();
        const int column = query.fieldByName(c.field).index();
        EXPECT_EQ(grid.view()->tableModel()->cellText(0, column), QString::fromUtf8(c.shown));
    }
}

TEST_F(GridTest, CellsShowWhatTheFieldsDisplay) {
    query.afterOpen = [](veska::data::Query& q) {
        q.fieldByName("LIMITE").setDisplayFormat("###,###,##0.00");
    };
    query.open();
    auto* model = view()->tableModel();
    // The pattern is written with a comma for thousands and a point for decimals, but the cell
    // shows them the Brazilian way round: "1.500,50".
    EXPECT_EQ(model->cellText(0, 3), "1.500,50");
    EXPECT_EQ(model->cellText(1, 3), ""); // NULL
    EXPECT_EQ(model->cellText(0, 4), "05/03/2024");
    EXPECT_EQ(model->cellText(5, 2), "");
    EXPECT_EQ(model->data(model->index(0, 3), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));

    // Fixed columns: by position, by name (followed across a new text), or none.
    model->setAutoColumns(false);
    // Column 0 is bound to field 1 by position, column 1 to razao_social by name, and column 2 is
    // left unbound. In the new select the name moves from field 2 to field 0 and the code stays at
    // 1, so row 1 reads "2", "O'Brien Comércio" and an empty cell.
    model->setColumnCount(3);
    model->bindColumn(0, 1);
    model->bindColumnByName(1, "razao_social");
    query.close();
    query.setSql("select razao_social, codigo_cliente from veska_fin.cliente "
                 "order by codigo_cliente");
    // The old handler asks for LIMITE, which the new select no longer has.
    query.afterOpen = nullptr;
    query.open();
    EXPECT_EQ(model->cellText(1, 1), "O'Brien Comércio");
    EXPECT_EQ(model->cellText(1, 0), "2");
    EXPECT_EQ(model->cellText(1, 2), "");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "RAZAO_SOCIAL");
}

TEST_F(GridTest, TitleClicksSortAsTheDatabaseWouldAndFiltersComeFromTheHeader) {
    query.open();
    view()->setBehaviour(DataTableView::Behaviour::GridSorting);
    showGrid();
    view()->fitColumnsToContent();
    clickTitle(3);
    // Numbers by value; NULL last ascending, first descending.
    EXPECT_EQ(shown(1), (QStringList{"6", "3", "5", "4", "1", "2"}));
    clickTitle(3);
    EXPECT_EQ(shown(1), (QStringList{"2", "1", "4", "5", "3", "6"}));

    // The filter menu lists blanks and each value once.
    QStringList captions;
    // Queued before the click because the menu runs its own event loop inside it: the timer fires
    // there, reads the entries and chooses one, and the click can then return. Started afterwards,
    // it would come too late to close the menu.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                captions << a->text();
        for (QAction* a : menu->actions())
            if (a->text() == "(Vazios)")
                menu->setActiveAction(a);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    const QRect button = view()->gridHeader()->filterButtonRect(2);
    QTest::mouseClick(view()->gridHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      button.center());
    // After the two fixed entries come the five names in order. With the one blank they make up
    // the six customers.
    EXPECT_EQ(captions, (QStringList{"(Todos)", "(Vazios)", "Açougue Boi Gordo", "Casa 100% Rural",
                                     "O'Brien Comércio", "São João Frigorífico", "Zebu Ltda"}));
    EXPECT_EQ(shown(1), QStringList{"6"});
    EXPECT_EQ(grid.filterText(), "RAZAO_SOCIAL vazio");
    EXPECT_TRUE(grid.filterBar()->isVisible());
    // Neither sorting nor filtering ran the query again.
    EXPECT_TRUE(query.sqlText().endsWith("from veska_fin.cliente order by codigo_cliente"));

    // Clearing brings back the six rows and hides the bar again.
    QTest::mouseClick(grid.findChild<QToolButton*>("ClearFilter"), Qt::LeftButton);
    EXPECT_EQ(shown(1).size(), 6);
    EXPECT_FALSE(grid.filterBar()->isVisible());
}

TEST_F(GridTest, TicksChangeTheCacheOnly) {
    view()->tableModel()->setAutoColumns(false);
    view()->tableModel()->setColumnCount(2);
    view()->tableModel()->bindColumn(0, 0);
    view()->tableModel()->bindColumn(1, 2);
    // "1" is stored for a ticked row and "0" for an unticked one; column 0 shows the tick and
    // column 1 the name.
    view()->tableModel()->setCheckBoxColumn(0, "1", "0");
    query.open();
    showGrid();
    clickCell(view(), 2, 0);
    clickCell(view(), 3, 1); // not the tick column: only the focus moves
    QTest::keyClick(view(), Qt::Key_Space);
    clickCell(view(), 2, 0);
    // Row 2 is ticked by the first click and unticked by the last. In between, the click on the
    // name moves the focus to row 3, where the space bar sets the tick, so only row 3 holds "1".
    EXPECT_EQ(shown(0), (QStringList{"0", "0", "0", "1", "0", "0"}));
    // Records count from 0 here: the last click was on row 2.
    EXPECT_EQ(query.recNo(), 2);
    EXPECT_EQ(scalar("select count(*) from veska_fin.cliente").toInt(), 6);
    veska::data::Query fresh;
    fresh.setSql("select 0 sel from veska_fin.cliente");
    fresh.open();
    EXPECT_EQ(fresh.field(0).asString(), "0");
}

TEST_F(GridTest, ColumnWidthsSurviveARerunOfTheQuery) {
    query.open();
    showGrid();
    view()->fitColumnsToContent();
    const int fitted = view()->columnWidth(2);
    // The fitted name column must be wider than the bare text of a long name, leaving room around
    // it.
    EXPECT_GT(fitted, QFontMetrics(view()->font()).horizontalAdvance("São João Frigorífico"));
    view()->setColumnWidth(1, 230);
    query.close();
    // Reopening the query must keep both kinds of width: the 230 set by hand on the code and the
    // fitted one on the name.
    query.open();
    EXPECT_EQ(view()->columnWidth(1), 230);
    EXPECT_EQ(view()->columnWidth(2), fitted);
}

} // namespace
