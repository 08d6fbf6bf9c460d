// The print form's two spreadsheet exports over a real SQLite query, each
// workbook read back with openpyxl, and the two attempts to show the file.
#include "forms/print_form5.h"
#include "output/export/exportservices.h"
#include "output/export/messages.h"
#include "output/export/openspreadsheet.h"
#include "platform/sheet/spreadsheetapp.h"
#include "tests/export/exporttestsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using veska::app::Application;
using veska::app::Cursor;
using veska::data::Query;
using veska::test::DesktopLog;
using veska::test::fileBytes;
using veska::test::MessageLog;
using veska::test::ProductDatabase;
using veska::test::readXlsx;
using veska::test::XlsxBook;
namespace messages = veska::exporting::messages;

namespace {

// Leaving out the time gives midnight, which is how a date without a time is compared in these
// tests.
QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// The tests share one path: fill the product table, open the query on it, hand the query to the
// form's export, then read the file back. MessageLog supplies the user's answer and records what
// was asked; DesktopLog does the same for attempts to open a file.
class ExportSpreadsheetTest : public ::testing::Test {
protected:
    // The services are installed before a test body runs, because the form's exports are called
    // right away there.
    ExportSpreadsheetTest() { veska::exporting::installReportExportServices(); }
    QString path(const QString& name) const { return dir.filePath(name); }
    void writeFile(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        // A fatal assertion in a helper leaves the helper, not the test, so the test body still
        // goes on after a failed open.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Members are destroyed in reverse order: the form and the query go before the database they
    // read, and the folder goes last.
    QTemporaryDir dir;
    ProductDatabase products;
    Query q;
    TF_Print_Form5 form;
};

// ---- the component export

TEST_F(ExportSpreadsheetTest, ComponentWritesTypedCellsUnderTheDisplayNames) {
    products.addStandardRows();
    products.open(q);
    // Fields count from zero, so this relabels the third column. The other four headers stay as
    // the field names.
    q.field(2).setDisplayLabel("Preço");
    MessageLog log(veska::app::No);
    // The desktop is set to accept the file, so an empty opened list can come only from the answer
    // No.
    DesktopLog desktop(true, true);
    form.exportar_excel2(q, path("rel.xlsx"));

    ASSERT_EQ(log.requests.size(), 1u) << log.texts().join('|').toStdString();
    EXPECT_EQ(log.requests[0].text, messages::exportacaoConcluida());
    EXPECT_EQ(log.requests[0].caption, ".:: Processo Concluído ::.");
    EXPECT_EQ(log.requests[0].icon, veska::app::MessageIcon::Question);
    EXPECT_TRUE(desktop.opened.isEmpty()) << "answered No";
    // The export walks the caller's own query and leaves it past the last record.
    EXPECT_TRUE(q.eof());

    const XlsxBook book = readXlsx(path("rel.xlsx"));
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    ASSERT_EQ(book.sheets.size(), 1u);
    const auto& s = book.sheets[0];
    EXPECT_EQ(s.title, "Relatório");
    // One header row and three records.
    ASSERT_EQ(s.rows.size(), 4u);
    const QStringList header{"CODIGO", "DESCRICAO", "Preço", "CADASTRO", "REFERENCIA"};
    // Sheet cells count from one and the list from zero, hence the c - 1.
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(s.cell(1, c).value.toString(), header[c - 1]);
    // Numbers a user can sum, dates that are dates, texts as the record shows them.
    EXPECT_EQ(s.cell(2, 1).type, "number");
    EXPECT_EQ(s.cell(2, 1).value.toDouble(), 1);
    EXPECT_EQ(s.cell(2, 2).value.toString(), "Porca sextavada longa");
    EXPECT_EQ(s.cell(3, 3).type, "number");
    EXPECT_DOUBLE_EQ(s.cell(3, 3).value.toDouble(), 1234.75);
    EXPECT_EQ(s.cell(2, 4).type, "date");
    EXPECT_EQ(s.cell(2, 4).value.toDateTime(), at(2024, 3, 5));
    EXPECT_EQ(s.cell(2, 4).format, "dd/mm/yyyy");
    // The format follows the value: a midnight date shows no time, while 10:30 brings in the hh:mm
    // part.
    EXPECT_EQ(s.cell(3, 4).value.toDateTime(), at(2024, 3, 6, 10, 30));
    EXPECT_EQ(s.cell(3, 4).format, "dd/mm/yyyy hh:mm");
    // A text field keeps its digits and its date as text.
    EXPECT_EQ(s.cell(2, 5).type, "text");
    EXPECT_EQ(s.cell(2, 5).value.toString(), "00123");
    EXPECT_EQ(s.cell(3, 5).type, "text");
    EXPECT_EQ(s.cell(3, 5).value.toString(), "05/03/2024");
    // Nulls are empty cells, not zero or 30/12/1899.
    EXPECT_EQ(s.cell(4, 1).value.toDouble(), 3);
    for (int c = 2; c <= 5; ++c)
        EXPECT_EQ(s.cell(4, c).type, "empty") << "column " << c;
}

TEST_F(ExportSpreadsheetTest, ComponentExportOfAnEmptyQueryWritesTheHeaderOnly) {
    products.addStandardRows();
    // No product has a negative code, so the query opens with its fields but without records.
    products.open(q, "where codigo < 0");
    MessageLog log(veska::app::No);
    form.exportar_excel2(q, path("vazio.xlsx"));
    const XlsxBook book = readXlsx(path("vazio.xlsx"));
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    ASSERT_EQ(book.sheets.size(), 1u);
    EXPECT_EQ(book.sheets[0].title, "Relatório");
    // The header is written even without records, unlike in exportar_excel, which leaves such a
    // sheet empty.
    ASSERT_EQ(book.sheets[0].rows.size(), 1u);
    EXPECT_EQ(book.sheets[0].cell(1, 5).value.toString(), "REFERENCIA");
}

TEST_F(ExportSpreadsheetTest, ComponentReplacesAFileSilentlyAndShowsItOnYes) {
    products.addStandardRows();
    products.open(q);
    // The old content is not a workbook, so reading four rows back proves it was replaced and not
    // added to.
    writeFile(path("rel.xlsx"), "um arquivo antigo");
    MessageLog log(veska::app::Yes);
    DesktopLog desktop(/*desktopOpens=*/true, true);
    form.exportar_excel2(q, path("rel.xlsx"));
    // No overwrite question: only "do you want to see it?".
    EXPECT_EQ(log.texts(), QStringList{messages::exportacaoConcluida()});
    EXPECT_EQ(desktop.opened, QStringList{path("rel.xlsx")});
    EXPECT_EQ(readXlsx(path("rel.xlsx")).sheets.at(0).rows.size(), 4u);
    // Again on the same form: the component starts from an empty sheet.
    form.exportar_excel2(q, path("rel.xlsx"));
    const XlsxBook again = readXlsx(path("rel.xlsx"));
    ASSERT_EQ(again.sheets.size(), 1u);
    EXPECT_EQ(again.sheets[0].rows.size(), 4u);
}

TEST_F(ExportSpreadsheetTest, ComponentFailureIsOneMessageAndLeavesTheFile) {
    products.addStandardRows();
    // A text longer than a cell holds stops the export on the second record.
    products.add(QStringLiteral("4, '%1', 1, null, null").arg(QString(40000, u'x')));
    // The 40000 characters exceed the 32767 that an Excel cell can hold.
    products.open(q);
    writeFile(path("rel.xlsx"), "o arquivo de ontem");
    // With Yes as the answer, a wrongly reported success would open the file, and the empty opened
    // list below would catch it.
    MessageLog log(veska::app::Yes);
    DesktopLog desktop(true, true);
    form.exportar_excel2(q, path("rel.xlsx"));
    ASSERT_EQ(log.requests.size(), 1u);
    EXPECT_EQ(log.requests[0].text, messages::erroAoGerarArquivo());
    EXPECT_EQ(log.requests[0].icon, veska::app::MessageIcon::Information);
    EXPECT_TRUE(log.errors.isEmpty()) << "the failure goes no further";
    // Yesterday's bytes must survive, so a failed export may not touch the target before its
    // content is complete.
    EXPECT_EQ(fileBytes(path("rel.xlsx")), QByteArray("o arquivo de ontem"));
    EXPECT_TRUE(desktop.opened.isEmpty());

    // Emptied so that the next comparison sees the messages of the second failure alone.
    log.requests.clear();
    form.exportar_excel2(q, path("sem-pasta/rel.xlsx"));
    EXPECT_EQ(log.texts(), QStringList{messages::erroAoGerarArquivo()});

    // The same form exports again once the rows fit.
    log.requests.clear();
    // Leaves out record 4 with the long text; the three that remain make four rows with the
    // header.
    products.open(q, "where codigo < 4");
    form.exportar_excel2(q, path("rel.xlsx"));
    EXPECT_EQ(log.texts(), QStringList{messages::exportacaoConcluida()});
    EXPECT_EQ(readXlsx(path("rel.xlsx")).sheets.at(0).rows.size(), 4u);
    // Checked after two failures and one success, so none of these ways out may leave a waiting
    // cursor behind.
    EXPECT_EQ(Application::instance().cursor(), Cursor::Default);
}

// ---- the spreadsheet-application export

TEST_F(ExportSpreadsheetTest, AutomationWritesEveryFieldOrTheFirstOnes) {
    products.addStandardRows();
    struct Case {
        // Zero asks for all the fields; another number takes that many from the left, so 3 gives
        // CODIGO, DESCRICAO and the price.
        int NumeroTotalColunas;
        size_t columns;
    } cases[] = {{0, 5}, {3, 3}, {5, 5}};
    for (const Case& c : cases) {
        // The previous export left the query at its end, so it is closed and opened again for each
        // case.
        products.open(q);
        MessageLog log;
        const QString file = path(QStringLiteral("cols%1.xlsx").arg(c.NumeroTotalColunas));
        form.exportar_excel(q, file, c.NumeroTotalColunas);
        EXPECT_EQ(log.texts(), QStringList{messages::exportadoComSucesso()});
        EXPECT_TRUE(q.eof());
        const XlsxBook book = readXlsx(file);
        ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
        ASSERT_EQ(book.sheets.size(), 1u);
        const auto& s = book.sheets[0];
        ASSERT_EQ(s.rows.size(), 4u) << c.NumeroTotalColunas;
        EXPECT_EQ(s.rows[0].size(), c.columns) << c.NumeroTotalColunas;
        EXPECT_EQ(s.cell(1, 2).value.toString(), "DESCRICAO");
        // The third column is the last one present in all three cases, which makes it usable as a
        // common check.
        EXPECT_EQ(s.cell(3, 3).value.toDouble(), 1234.75);
        q.close();
    }
}

TEST_F(ExportSpreadsheetTest, AutomationTakesEachCellForWhatItsTextReads) {
    // In SQLite the double quotes make the dot part of the table's own name, not a separator after
    // a schema name. The inserts have to quote it the same way.
    products.db.exec("create table \"veska.texto\"(ordem integer, valor varchar(40))");
    // Type and value are what exportar_excel must produce. Numbers lose leading zeros and outer
    // spaces and take a decimal comma: "00123" becomes 123 and " 7 " becomes 7. Dates read day
    // first, so "05/03/24" is 5 March 2024, while "31/02/2024" names no real day and stays text.
    struct Case {
        QString text;
        const char* type;
        QVariant value;
    } cases[] = {
        {"00123", "number", 123.0},
        {"12,5", "number", 12.5},
        {" 7 ", "number", 7.0},
        {"-0,25", "number", -0.25},
        {"1.234,5", "text", "1.234,5"}, // no group separators
        {"12.5", "text", "12.5"},       // not the workstation's decimal mark
        {"inf", "text", "inf"},
        {"05/03/2024", "date", at(2024, 3, 5)},
        {"5/3/2024", "date", at(2024, 3, 5)},
        {"05/03/24", "date", at(2024, 3, 5)},
        {"06/03/2024 10:30", "date", at(2024, 3, 6, 10, 30)},
        {"31/02/2024", "text", "31/02/2024"},
        {"1/3", "text", "1/3"}, // an instalment, not a date without its year
        {"Parafuso 1/4", "text", "Parafuso 1/4"},
    };
    // Numbers the records in table order; the query sorts by it, so the nth case lands in the nth
    // record.
    int order = 0;
    for (const Case& c : cases)
        products.db.exec(QStringLiteral("insert into \"veska.texto\" values(%1, '%2')")
                             .arg(++order)
                             .arg(c.text));
    q.setSql("select valor from veska.texto order by ordem");
    q.open();
    MessageLog log;
    // Both exports use one open query. The first leaves it at the end, so the second has to return
    // to the first record by itself to write all the rows.
    form.exportar_excel(q, path("textos.xlsx"), 0);
    form.exportar_excel2(q, path("textos2.xlsx"));

    const XlsxBook automation = readXlsx(path("textos.xlsx"));
    const XlsxBook component = readXlsx(path("textos2.xlsx"));
    ASSERT_TRUE(automation.error.isEmpty()) << automation.error.toStdString();
    ASSERT_TRUE(component.error.isEmpty()) << component.error.toStdString();
    // Row 1 is the header. The increment comes before the lookup, so the first case is read from
    // row 2.
    int row = 1;
    for (const Case& c : cases) {
        ++row;
        const auto& cell = automation.sheets[0].cell(row, 1);
        EXPECT_EQ(cell.type, c.type) << c.text.toStdString();
        // Dates are compared as date-times and the rest as plain variants, where a number must
        // equal a number and a text a text.
        if (cell.type == "date") {
            EXPECT_EQ(cell.value.toDateTime(), c.value.toDateTime()) << c.text.toStdString();
        } else {
            EXPECT_EQ(cell.value, c.value) << c.text.toStdString();
        }
        // The component export writes the text as it is.
        EXPECT_EQ(component.sheets[0].cell(row, 1).type, "text") << c.text.toStdString();
        // Spaces count here: " 7 " must come back with both of them.
        EXPECT_EQ(component.sheets[0].cell(row, 1).value.toString(), c.text);
    }
}

// A text that does not fit the present width sets a new one: its length plus 3 for a header, plus
// 10 for a record. Since a text that fits changes nothing, the order of records matters. In the
// last column the header sets 13, and the 10 characters of "05/03/2024" then fit.
TEST_F(ExportSpreadsheetTest, AutomationWidensColumnsAndNeverNarrowsThem) {
    products.addStandardRows();
    products.open(q);
    q.field(2).setDisplayLabel("Preço unitário médio");
    MessageLog log;
    form.exportar_excel(q, path("larguras.xlsx"), 0);
    const XlsxBook book = readXlsx(path("larguras.xlsx"));
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    const auto& s = book.sheets[0];
    // CODIGO (6) and the codes fit the standard 8.43.
    EXPECT_FALSE(s.width("A").has_value());
    // DESCRICAO (9) gives 9 + 3; "Porca sextavada longa" (21) then 21 + 10;
    // the shorter "Parafuso" after it leaves 31.
    EXPECT_NEAR(s.width("B").value_or(0), 31, 0.01);
    // The long header (20) gives 23; "1234,75" (7) is narrower.
    EXPECT_NEAR(s.width("C").value_or(0), 23, 0.01);
    // CADASTRO (8) fits; "05/03/2024" (10) gives 20; "06/03/2024 10:30:00" (19) fits in 20.
    EXPECT_NEAR(s.width("D").value_or(0), 20, 0.01);
    // REFERENCIA (10) gives 13; the null of the last record changes nothing.
    EXPECT_NEAR(s.width("E").value_or(0), 13, 0.01);
}

TEST_F(ExportSpreadsheetTest, AutomationExportOfAnEmptyQueryHasNoRowsAtAll) {
    products.addStandardRows();
    products.open(q, "where codigo < 0");
    MessageLog log;
    form.exportar_excel(q, path("vazio.xlsx"), 0);
    // An empty result still counts as success and is reported as such.
    EXPECT_EQ(log.texts(), QStringList{messages::exportadoComSucesso()});
    const XlsxBook book = readXlsx(path("vazio.xlsx"));
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    ASSERT_EQ(book.sheets.size(), 1u);
    // Not even the header is there, so readers of this file cannot count on a first row.
    EXPECT_TRUE(book.sheets[0].rows.empty());
}

TEST_F(ExportSpreadsheetTest, AutomationAsksBeforeReplacingAFile) {
    products.addStandardRows();
    products.open(q);
    writeFile(path("rel.xlsx"), "o arquivo de ontem");
    {
        // The enclosing block ends this log before the next one is made, so each answer applies to
        // its own export.
        MessageLog log(veska::app::No);
        form.exportar_excel(q, path("rel.xlsx"), 0);
        ASSERT_EQ(log.requests.size(), 1u);
        EXPECT_EQ(log.requests[0].text, messages::arquivoExiste());
        EXPECT_EQ(log.requests[0].icon, veska::app::MessageIcon::Warning);
        EXPECT_EQ(fileBytes(path("rel.xlsx")), QByteArray("o arquivo de ontem"));
        // The question comes before the first record is read, so refusing costs nothing and leaves
        // the query where it was.
        EXPECT_EQ(q.recNo(), 0) << "nothing was read";
    }
    MessageLog log(veska::app::Yes);
    form.exportar_excel(q, path("rel.xlsx"), 0);
    // The order matters too: first the question about the existing file, then the report of
    // success.
    EXPECT_EQ(log.texts(),
              (QStringList{messages::arquivoExiste(), messages::exportadoComSucesso()}));
    EXPECT_EQ(readXlsx(path("rel.xlsx")).sheets.at(0).rows.size(), 4u);
}

// Unlike exportar_excel2, which turns a failure into a message, exportar_excel lets the error
// through. It must still restore the cursor and drop its application instance on the way out.
TEST_F(ExportSpreadsheetTest, AutomationFailuresGoToTheCallerWithTheCursorRestored) {
    products.addStandardRows();
    struct Case {
        const char* why;
        QString file;
        // The query has five fields, so 6 asks for one too many.
        int NumeroTotalColunas;
    } cases[] = {
        {"more columns than fields", path("demais.xlsx"), 6},
        {"a folder that does not exist", path("sem-pasta/rel.xlsx"), 0},
    };
    for (const Case& c : cases) {
        products.open(q);
        std::vector<Cursor> during;
        // Connected after the query is opened, so the moves made by opening, when the cursor is
        // still the default one, are not recorded.
        QObject::connect(&q, &Query::currentChanged, &form,
                         [&] { during.push_back(Application::instance().cursor()); });
        MessageLog log;
        EXPECT_THROW(form.exportar_excel(q, c.file, c.NumeroTotalColunas), veska::Error) << c.why;
        EXPECT_EQ(Application::instance().cursor(), Cursor::Default) << c.why;
        // Without this the loop below would pass with nothing to look at. It also shows that
        // records were visited before either failure.
        ASSERT_FALSE(during.empty()) << c.why;
        for (Cursor cursor : during)
            EXPECT_EQ(cursor, Cursor::SqlWait) << c.why;
        EXPECT_FALSE(QFile::exists(c.file)) << c.why;
        EXPECT_TRUE(log.requests.empty()) << c.why << ": no success reported";
        EXPECT_EQ(veska::sheet::automation::SpreadsheetApplication::active(), nullptr)
            << c.why << ": the failed export's instance went away";
        q.close();
        // The handler refers to a vector that ends with this turn of the loop. Left connected, it
        // would write to a dead object when the next case moves the query.
        QObject::disconnect(&q, &Query::currentChanged, &form, nullptr);
    }
}

// ---- showing the file

TEST_F(ExportSpreadsheetTest, ShowingTheFileTriesTheDesktopThenTheOfficeSuite) {
    const QString file = path("ver.xlsx");
    writeFile(file, "x");
    struct Case {
        const char* why;
        bool desktopOpens;
        bool officeStarts;
        // Expected numbers of calls: the desktop is tried once in all three cases, the office
        // suite only after the desktop has refused.
        int opened;
        int started;
        bool warned;
    } cases[] = {
        {"desktop takes it", true, true, 1, 0, false},
        {"office suite takes it", false, true, 1, 1, false},
        {"neither", false, false, 1, 1, true},
    };
    for (const Case& c : cases) {
        // A new form for each case, so objects kept from an earlier attempt cannot satisfy the
        // checks.
        TF_Print_Form5 f;
        MessageLog log;
        DesktopLog desktop(c.desktopOpens, c.officeStarts);
        veska::exporting::abrir_planilha(f, file);
        EXPECT_EQ(desktop.opened.size(), c.opened) << c.why;
        // Fatal, because the first entry is read just below.
        ASSERT_EQ(desktop.started.size(), c.started) << c.why;
        if (c.started) {
            // Slashes are left unencoded to keep the path's structure. The path starts with one
            // itself, which makes three after "file:".
            const QString url = "file://" + QString::fromLatin1(QUrl::toPercentEncoding(file, "/"));
            EXPECT_EQ(desktop.started[0], (QStringList{"soffice", url})) << c.why;
        }
        // The spreadsheet application object is kept on the form even when nothing could show the
        // file.
        EXPECT_EQ(f.exportObjects().ExcelApp.isValid(), true) << c.why;
        // The office document is set when the suite was tried and did start. In the last case it
        // was tried but did not start, so this stays invalid.
        EXPECT_EQ(f.exportObjects().DocOpenOffice.isValid(), c.started && c.officeStarts) << c.why;
        if (c.warned) {
            ASSERT_EQ(log.requests.size(), 1u);
            EXPECT_EQ(log.requests[0].text, messages::planilhaNaoAbriu());
            EXPECT_EQ(log.requests[0].caption, ".:: Advertência ::.");
            EXPECT_EQ(log.requests[0].icon, veska::app::MessageIcon::Warning);
        } else {
            EXPECT_TRUE(log.requests.empty()) << c.why;
        }
    }
}

TEST_F(ExportSpreadsheetTest, TheSpreadsheetApplicationShownStaysForTheNextFile) {
    const QString a = path("a.xlsx");
    const QString b = path("b.xlsx");
    writeFile(a, "a");
    writeFile(b, "b");
    DesktopLog desktop(true, false);
    veska::exporting::abrir_planilha(form, a);
    using App = std::shared_ptr<veska::sheet::automation::SpreadsheetApplication>;
    // A variant holding another type gives a null pointer here, so the next check covers both the
    // presence and the type of the object.
    const App first = form.exportObjects().ExcelApp.value<App>();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->Visible());
    TF_Print_Form5 other;
    veska::exporting::abrir_planilha(other, b);
    // Two shared pointers are equal when they point to the same object, so the second form must
    // have picked up the running instance and not made its own.
    EXPECT_EQ(other.exportObjects().ExcelApp.value<App>(), first);
    EXPECT_EQ(desktop.opened, (QStringList{a, b}));
}

TEST(ExportOfficeFileUrl, SlashesAndEncoding) {
    // Backslashes turn into slashes, and a drive path gets a third slash before its letter. A
    // space becomes %20 and the hash %23, since a bare hash would start a fragment; ó becomes its
    // two UTF-8 bytes, %C3%B3. A relative name is completed with the current folder.
    struct Case {
        QString path;
        QString url;
    } cases[] = {
        {R"(C:\temp\rel.xlsx)", "file:///C:/temp/rel.xlsx"},
        {R"(C:\Meus Documentos\fluxo #2.xlsx)", "file:///C:/Meus%20Documentos/fluxo%20%232.xlsx"},
        {"/tmp/relatório.xlsx", "file:///tmp/relat%C3%B3rio.xlsx"},
        {"rel.xlsx", "file://" + QDir::currentPath() + "/rel.xlsx"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(veska::exporting::officeFileUrl(c.path), c.url) << c.path.toStdString();
}

} // namespace
