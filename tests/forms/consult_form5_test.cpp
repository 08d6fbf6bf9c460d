// The consultation window over a real SQLite database: ordering by a click on
// a column title, and the find button committing the edit in progress.
#include "controls/numedit.h"
#include "forms/consult_form5.h"
#include "forms/orderby.h"
#include "tests/forms/formtestsupport.h"
#include "tests/support/displaycases.h"
#include "tests/support/tempdatabase.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using veska::app::Application;
using veska::app::Cursor;
using veska::forms::DataGrid;
using veska::test::ErrorLog;
using veska::test::nameAndValueArea;
using veska::test::showActive;

namespace {

// Clicks through consultation windows with a real mouse and checks three results: the SQL text
// left in the query, the row order the grid shows, and the errors that reach the application. In
// the title tests the fixture fills one customer table, open() runs a statement and shows the
// form, and clickTitle() triggers the reopen whose rows column() then reads back. The remaining
// tests build their own grids or forms to check display formats, the find button and the toolbar.
// W and O are the marker lines, compared as whole list entries in the expected SQL.
const QString W = veska::forms::kWhereMarker;
const QString O = veska::forms::kOrderByMarker;

// A consultation of customers: a grid over a query, titles bound to CliqueTitulo.
class TF_ConsultaClientes : public TF_Consult_Form5 {
public:
    TF_ConsultaClientes() {
        setObjectName("F_ConsultaClientes");
        setWindowTitle("Consulta de Clientes");
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        DBGrid1 = new DataGrid;
        // The grid is created without a parent; adding it to the layout makes it a child of the
        // content widget.
        DBGrid1->setObjectName("DBGrid1");
        layout->addWidget(DBGrid1);
        setClientWidget(content);
        setClientSize(520, 300);
        DBGrid1->setQuery(&Q_Consulta);
        bindCliqueTitulo(DBGrid1);
    }
    veska::data::Query Q_Consulta;
    DataGrid* DBGrid1;
};

class CliqueTituloTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The quotes make the dot part of the table's name for SQLite instead of a schema
        // separator. The statements under test write veska_fin.cliente without quotes.
        db.exec("create table \"veska_fin.cliente\"(codigo integer, nome varchar(40), uf char(2))");
        // The rows are chosen so that each order reads differently by code: 1, 2, 3 as inserted,
        // 2, 3, 1 by nome and 2, 1, 3 by uf (GO, MS, SP).
        db.exec("insert into \"veska_fin.cliente\" values (1, 'Zebu Ltda', 'MS'), "
                "(2, 'Açougue Boi Gordo', 'GO'), (3, 'Mercado Central', 'SP')");
    }

    // Opens the query before the window is shown. A failed ASSERT here leaves only this helper,
    // and the calling test carries on.
    void open(const QStringList& sql) {
        form.Q_Consulta.setSql(sql);
        form.Q_Consulta.open();
        ASSERT_TRUE(showActive(&form));
    }

    // Clicks the column's title with the mouse.
    void clickTitle(const QString& title) {
        QHeaderView* header = form.DBGrid1->horizontalHeader();
        for (int i = 0; i < form.DBGrid1->columnCount(); ++i) {
            // Titles must match exactly, including case, and the first match is the one clicked.
            if (form.DBGrid1->column(i)->title() != title)
                continue;
            // The middle of the section in viewport coordinates, so horizontal scrolling is
            // already accounted for: a section at 100 that is 80 wide is clicked at 140.
            const int x = header->sectionViewportPosition(i) + header->sectionSize(i) / 2;
            // The click goes to the viewport because that is the child widget on which a header
            // view receives its mouse events.
            QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(x, header->height() / 2));
            return;
        }
        ADD_FAILURE() << "no column titled " << title.toStdString();
    }

    // Returns the texts of one grid column from top to bottom, so comparing the list also checks
    // the row order. A grid without rows gives an empty list.
    QStringList column(int index) {
        QStringList values;
        for (int row = 0; row < form.DBGrid1->model()->rowCount(); ++row)
            values << form.DBGrid1->cellText(row, index);
        return values;
    }

    // Members are destroyed in reverse order: the form and its query go first, then the error
    // handlers, and the database last. The handlers are also in place before the form is
    // constructed.
    veska::test::TempDatabase db;
    ErrorLog log;
    TF_ConsultaClientes form;
};

// A display format reads in the grid as it prints in a report.
TEST(GridDisplayFormats, CellsReadAsAReportPrintsThem) {
    veska::test::TempDatabase db;
    veska::test::createFormatTable(db);
    for (const veska::test::DisplayCase& c : veska::test::kDisplayCases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.format);
        veska::data::Query query;
        query.setSql(veska::test::kFormatSql);
        // Installed before open() so that it runs during it. The lambda holds c by reference,
        // which is valid because the query dies within the same iteration.
        query.afterOpen = [&](veska::data::Query& q) {
            q.fieldByName(c.field).setDisplayFormat(QString::fromUtf8(c.format));
        };
        DataGrid grid;
        grid.setQuery(&query);
        query.open();
        // VALOR is read from grid column 0 and any other field from column 1, so a case on a third
        // field would need this mapping extended.
        const int column = QString::fromLatin1(c.field) == "VALOR" ? 0 : 1;
        EXPECT_EQ(grid.cellText(0, column), QString::fromUtf8(c.shown));
    }
}

TEST_F(CliqueTituloTest, AQueryWithoutMarkersGetsThemOnceAndTheTextDoesNotGrow) {
    const QStringList sql{"select codigo, nome, uf", "from veska_fin.cliente"};
    open(sql);
    clickTitle("NOME");
    // The two original lines stay and three are added. The outer parentheses are needed because
    // the preprocessor would otherwise split the macro's arguments at the commas inside the
    // braces.
    EXPECT_EQ(form.Q_Consulta.sql(), (sql + QStringList{W, O, "ORDER BY \"NOME\""}));
    EXPECT_TRUE(form.Q_Consulta.active());
    EXPECT_EQ(column(1), (QStringList{"Açougue Boi Gordo", "Mercado Central", "Zebu Ltda"}));

    // A second click on the same title neither appends another block nor switches to descending
    // order.
    clickTitle("NOME");
    EXPECT_EQ(form.Q_Consulta.sql(), (sql + QStringList{W, O, "ORDER BY \"NOME\""}));

    // Another title replaces only the line below the ORDER BY marker, so the text still has five
    // lines.
    clickTitle("UF");
    EXPECT_EQ(form.Q_Consulta.sql(), (sql + QStringList{W, O, "ORDER BY \"UF\""}));
    EXPECT_EQ(column(0), (QStringList{"2", "1", "3"}));
    EXPECT_EQ(Application::instance().cursor(), Cursor::Default);
    EXPECT_TRUE(log.errors.isEmpty()) << log.errors.join('\n').toStdString();
}

TEST_F(CliqueTituloTest, MarkerLayoutsRunAsStatements) {
    // In the first case everything up to and including the later marker survives, so the inner
    // order by nome is kept and only the desc line is replaced. In the second, the marker at index
    // 0 is not used as the cutting point, and a complete block goes to the end. In the third, the
    // condition drops SP, which leaves codes 2 and 1 when ordered by name.
    const struct {
        const char* name;
        QStringList sql;
        QString title;
        QStringList expectedCodes;
        QStringList expectedSql;
    } cases[] = {
        {"two ORDER BY markers: cut at the later one",
         {"select codigo, nome, uf from (select codigo, nome, uf from veska_fin.cliente", O,
          "order by nome)", O, "order by codigo desc"},
         "UF",
         {"2", "1", "3"},
         {"select codigo, nome, uf from (select codigo, nome, uf from veska_fin.cliente", O,
          "order by nome)", O, "ORDER BY \"UF\""}},
        {"a marker on the first line: a WHERE marker and a second ORDER BY block",
         {O, "select codigo, nome, uf from veska_fin.cliente"},
         "NOME",
         {"2", "3", "1"},
         {O, "select codigo, nome, uf from veska_fin.cliente", W, O, "ORDER BY \"NOME\""}},
        {"a search condition below the WHERE marker stays",
         {"select codigo, nome, uf from veska_fin.cliente", W, "where uf <> 'SP'", O,
          "order by codigo"},
         "NOME",
         {"2", "1"},
         {"select codigo, nome, uf from veska_fin.cliente", W, "where uf <> 'SP'", O,
          "ORDER BY \"NOME\""}},
    };
    // The cases share one form: each open() replaces the previous statement while the window is
    // already on screen from the second case on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.sql);
        clickTitle(c.title);
        EXPECT_EQ(form.Q_Consulta.sql(), c.expectedSql);
        EXPECT_EQ(column(0), c.expectedCodes);
    }
    EXPECT_TRUE(log.errors.isEmpty()) << log.errors.join('\n').toStdString();
}

TEST_F(CliqueTituloTest, ParametersKeepTheirValuesThroughTheReopen) {
    // Written out instead of calling open(), because the parameter has to be set between setSql()
    // and the query's open().
    form.Q_Consulta.setSql(
        QStringList{"select codigo, nome, uf from veska_fin.cliente", "where uf <> :uf"});
    form.Q_Consulta.paramByName("uf").setAsString("MS");
    form.Q_Consulta.open();
    ASSERT_TRUE(showActive(&form));
    clickTitle("NOME");
    // Excluding MS removes code 1. Had the reopen reset the parameter to null, the comparison
    // would be null for each row and the grid would be empty.
    EXPECT_EQ(column(0), (QStringList{"2", "3"}));
}

TEST_F(CliqueTituloTest, AColumnNameWithBlanksAndAccentsOrdersAsAQuotedIdentifier) {
    open({"select codigo, nome \"Razão Social\", uf", "from veska_fin.cliente"});
    // Checks first that the quoted alias arrives with its case, blank and accents intact, since
    // the ORDER BY line is expected to quote this same name.
    ASSERT_EQ(form.DBGrid1->column(1)->fieldName(), "Razão Social");
    clickTitle("Razão Social");
    EXPECT_EQ(form.Q_Consulta.sql().last(), "ORDER BY \"Razão Social\"");
    EXPECT_EQ(column(0), (QStringList{"2", "3", "1"}));
    EXPECT_TRUE(log.errors.isEmpty()) << log.errors.join('\n').toStdString();
}

TEST_F(CliqueTituloTest, AFailedReopenIsReportedWithTheCursorRestoredAndTheTextRewritten) {
    // As the server engines do, a quoted name that names no column is an
    // error (SQLite would otherwise read it as a text constant).
    ASSERT_EQ(sqlite3_db_config(db.native(), SQLITE_DBCONFIG_DQS_DML, 0, nullptr), SQLITE_OK);
    // SALDO is not in the select list or the table, so ordering by it must fail. Titles differ
    // from field names here, which shows that the ORDER BY line uses the field name.
    form.DBGrid1->setColumns({{"CODIGO", "Código"}, {"NOME", "Nome"}, {"SALDO", "Saldo"}});
    Cursor cursorDuringOpen = Cursor::Default;
    // The hook runs on the first open() too. The click's reopen writes last, so the value checked
    // below is the cursor during that reopen.
    form.Q_Consulta.beforeOpen = [&](veska::data::Query&) {
        cursorDuringOpen = Application::instance().cursor();
    };
    open({"select codigo, nome, uf", "from veska_fin.cliente"});

    clickTitle("Saldo");
    EXPECT_EQ(cursorDuringOpen, Cursor::HourGlass);
    // An ASSERT, because the next check reads errors[0] and must not run on an empty list.
    ASSERT_EQ(log.errors.size(), 1);
    EXPECT_TRUE(log.errors[0].contains("SALDO", Qt::CaseInsensitive))
        << log.errors[0].toStdString();
    EXPECT_EQ(Application::instance().cursor(), Cursor::Default);
    // The text keeps the failed order and the query stays closed; the next title click replaces
    // that line and opens the query again.
    EXPECT_EQ(form.Q_Consulta.sql().last(), "ORDER BY \"SALDO\"");
    EXPECT_FALSE(form.Q_Consulta.active());
    EXPECT_TRUE(form.isVisible());

    // The window stays usable: another title orders again.
    clickTitle("Nome");
    EXPECT_EQ(form.Q_Consulta.sql().last(), "ORDER BY \"NOME\"");
    EXPECT_EQ(column(0), (QStringList{"2", "3", "1"}));
}

// ---- B_Localiza

class TF_BuscaValor : public TF_Consult_Form5 {
public:
    TF_BuscaValor() {
        setClientWidget(nameAndValueArea(edtNome, NumEdit1));
        // The value the search uses is taken when the control is left.
        connect(NumEdit1, &TNumEdit::exited, this, [this] { vValor = NumEdit1->value(); });
    }
    // Records vValor at the moment of the click, so the list shows whether the edit's exited
    // signal came before the search.
    void B_LocalizaClick(QObject* Sender) override {
        TF_Consult_Form5::B_LocalizaClick(Sender);
        searchedFor << vValor;
    }
    QLineEdit* edtNome;
    TNumEdit* NumEdit1;
    // If the edit were not left before the search, this 0 would be recorded in place of the typed
    // number.
    double vValor = 0;
    QList<double> searchedFor;
};

TEST(ConsultForm, FindCommitsTheValueBeingTypedBeforeItSearches) {
    ErrorLog log;
    TF_BuscaValor form;
    ASSERT_TRUE(showActive(&form));
    ASSERT_TRUE(veska::test::focusOn(form.NumEdit1));
    // The comma is the decimal separator, so the text is read as 1234.5.
    QTest::keyClicks(form.NumEdit1, "1234,5");
    veska::test::clickWithMouse(form.B_Localiza);
    EXPECT_EQ(form.searchedFor, QList<double>{1234.5});
    // The button does not take the focus: the edit was left and no widget holds it afterwards.
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    // A second search without typing uses the same value.
    veska::test::clickWithMouse(form.B_Localiza);
    EXPECT_EQ(form.searchedFor, (QList<double>{1234.5, 1234.5}));
}

TEST(ConsultForm, ToolbarButtonsAreInTheirPlaces) {
    TF_Consult_Form5 form;
    ASSERT_TRUE(showActive(&form));
    // The places run without gaps, each left being the previous left plus width: 1 + 65 = 66, 66 +
    // 8 = 74, 74 + 65 = 139, 139 + 65 = 204.
    const struct {
        QWidget* widget;
        int left;
        int width;
    } places[] = {
        {form.B_Sair, 1, 65},      {form.ToolButton1, 66, 8}, {form.B_Localiza, 74, 65},
        {form.b_detalhe, 139, 65}, {form.b_imprime, 204, 65},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.widget->objectName().toStdString());
        // Geometry is relative to the parent, so the positions below mean something only if the
        // parent is ToolBar1.
        EXPECT_EQ(p.widget->parentWidget(), form.ToolBar1);
        EXPECT_EQ(p.widget->geometry().left(), p.left);
        EXPECT_EQ(p.widget->width(), p.width);
        EXPECT_EQ(p.widget->geometry().top(), 0);
    }
    // Meaningful only after the form is shown, because a child of an unshown window reports itself
    // as not visible anyway.
    EXPECT_FALSE(form.b_grafico->isVisible());
    EXPECT_EQ(form.windowTitle(), "F_Consult_Form5");
    EXPECT_EQ(form.B_Sair->toolTip(), "Fechar a janela");
}

} // namespace
