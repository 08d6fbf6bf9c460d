// The spreadsheet pieces on their own: the streaming component, the
// spreadsheet-application stand-in and the office-suite stand-in, with every
// file read back by openpyxl.
#include "platform/error.h"
#include "platform/sheet/officesuite.h"
#include "platform/sheet/spreadsheetapp.h"
#include "platform/sheet/xlsxworkbook.h"
#include "tests/export/exporttestsupport.h"
#include "tests/support/errorof.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace veska::sheet;
using namespace veska::sheet::automation;
using veska::test::DesktopLog;
using veska::test::fileBytes;
using veska::test::readXlsx;

using veska::test::errorOf;
namespace {

// Gives each test a temporary folder that is removed with its contents afterwards. Tests build
// their file names with path and use leftovers to see whether a write left extra files behind.
class ExportSheetTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    // Files other than `keep` in the folder: what a failed write left behind.
    QStringList leftovers(const QStringList& keep = {}) const {
        // Hidden files are listed too, so a working file whose name starts with a dot also counts
        // as left behind.
        QStringList found = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& k : keep)
            found.removeAll(k);
        return found;
    }
    QTemporaryDir dir;
};

// ---- the spreadsheet component

TEST_F(ExportSheetTest, ComponentWritesTypedCellsIntoNamedSheets) {
    XlsxWorkbook XLS;
    XLS.setFileName(path("typed.xlsx"));
    // A new workbook already has its first sheet. The reference is used again after addWorksheet,
    // so adding a sheet must not move the existing ones.
    XlsxWorksheet& sheet = XLS.worksheet(0);
    sheet.rename("Relatório");
    XLS.addWorksheet();
    // The component takes column, then row, both from 0, while the reader's cell takes row, then
    // column, both from 1. So setFloat(1, 1, ...) is read at cell(2, 2), and setString(0, 1, ...)
    // at cell(2, 1).
    sheet.setString(0, 0, "Descrição");
    sheet.setString(1, 0, "Preço");
    sheet.setString(2, 0, "Cadastro");
    // Within the current row the columns come in any order.
    sheet.setDateTime(2, 1, QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    sheet.setString(0, 1, "Porca");
    sheet.setFloat(1, 1, 1234.75);
    // The value is 2^53 + 1, which a double cannot hold. The reader helper converts numbers to
    // double, so further down only the type of this cell is checked, not its digits.
    sheet.setInteger(0, 2, 9007199254740993LL); // beyond a double's exact range
    sheet.setDateTime(2, 2, QDateTime(QDate(2024, 3, 6), QTime(10, 30, 15)));
    XLS.save();

    const auto book = readXlsx(path("typed.xlsx"));
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    ASSERT_EQ(book.sheets.size(), 2u);
    EXPECT_EQ(book.sheets[0].title, "Relatório");
    // The added sheet was never renamed, so it carries the default name with its position counted
    // from 1.
    EXPECT_EQ(book.sheets[1].title, "Planilha2");
    const auto& s = book.sheets[0];
    EXPECT_EQ(s.cell(1, 1).value.toString(), "Descrição");
    EXPECT_EQ(s.cell(2, 1).value.toString(), "Porca");
    EXPECT_EQ(s.cell(2, 2).type, "number");
    EXPECT_DOUBLE_EQ(s.cell(2, 2).value.toDouble(), 1234.75);
    EXPECT_EQ(s.cell(3, 1).type, "number");
    EXPECT_EQ(s.cell(2, 3).type, "date");
    EXPECT_EQ(s.cell(2, 3).value.toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    // The time of day decides the format: midnight gives a plain date, any other time adds hours
    // and minutes. The seconds of 10:30:15 are not displayed but are still in the stored value.
    EXPECT_EQ(s.cell(2, 3).format, "dd/mm/yyyy");
    EXPECT_EQ(s.cell(3, 3).value.toDateTime(), QDateTime(QDate(2024, 3, 6), QTime(10, 30, 15)));
    EXPECT_EQ(s.cell(3, 3).format, "dd/mm/yyyy hh:mm");
}

TEST_F(ExportSheetTest, ComponentRefusesARowAboveTheCurrentOneInsteadOfLosingIt) {
    XlsxWorkbook XLS;
    XLS.setFileName(path("order.xlsx"));
    XlsxWorksheet& sheet = XLS.worksheet(0);
    // Writing to row 5 makes it the current row of this sheet, so rows 0 to 4 can no longer be
    // written.
    sheet.setString(0, 5, "linha 6");
    // Row 2 counted from 0 is the third line for a user, and the message must mention that number.
    // The refusal leaves the sheet usable, as the following writes show.
    const QString error = errorOf([&] { sheet.setString(0, 2, "linha 3"); });
    EXPECT_TRUE(error.contains("linha 3")) << error.toStdString();
    // The same row and later rows still take cells; another sheet keeps its own order.
    sheet.setString(1, 5, "mesma linha");
    // The first sheet is at row 5 while this one starts at row 0, so the current row is kept per
    // sheet and not per workbook.
    XLS.addWorksheet().setString(0, 0, "outra planilha");
    XLS.save();
    const auto book = readXlsx(path("order.xlsx"));
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    EXPECT_EQ(book.sheets[0].cell(6, 2).value.toString(), "mesma linha");
    EXPECT_EQ(book.sheets[1].cell(1, 1).value.toString(), "outra planilha");
}

TEST_F(ExportSheetTest, SaveSpendsTheCellsAndKeepsTheNames) {
    XlsxWorkbook XLS;
    XLS.worksheet(0).rename("Dados");
    XLS.worksheet(0).setString(0, 0, "primeiro");
    XLS.saveToFile(path("a.xlsx"));
    // Saving hands the cells over to the file and empties the sheet, so the same cells are not
    // written twice.
    EXPECT_FALSE(XLS.worksheet(0).hasPendingCells());
    // A second save without new cells still has to give a readable workbook: the sheet keeps its
    // name, Dados, and has no rows.
    XLS.saveToFile(path("b.xlsx"));
    const auto second = readXlsx(path("b.xlsx"));
    ASSERT_TRUE(second.error.isEmpty()) << second.error.toStdString();
    EXPECT_EQ(second.sheets[0].title, "Dados");
    EXPECT_TRUE(second.sheets[0].rows.empty());
    // After a save, rows start again from the top.
    XLS.worksheet(0).setString(0, 0, "de novo");
    XLS.saveToFile(path("c.xlsx"));
    EXPECT_EQ(readXlsx(path("c.xlsx")).sheets[0].cell(1, 1).value.toString(), "de novo");
}

TEST_F(ExportSheetTest, ClearAndRenameWhileCellsArePending) {
    XlsxWorkbook XLS;
    XLS.setFileName(path("clear.xlsx"));
    XLS.worksheet(0).setString(0, 3, "descartada");
    // A sheet cannot be renamed once it holds unsaved cells; clearing it, as done next, makes
    // renaming possible again.
    EXPECT_FALSE(errorOf([&] { XLS.worksheet(0).rename("Outro"); }).isEmpty());
    // Clearing the only sheet with pending cells starts over: row 0 is free again.
    XLS.worksheet(0).clear();
    XLS.worksheet(0).rename("Outro");
    XLS.worksheet(0).setString(0, 0, "mantida");
    // With this cell two sheets have unsaved content, which is the state in which clearing one of
    // them is refused. The refused clear must leave the first sheet's cell in place.
    XLS.addWorksheet().setString(0, 0, "pendente");
    EXPECT_FALSE(errorOf([&] { XLS.worksheet(0).clear(); }).isEmpty());
    XLS.save();
    const auto book = readXlsx(path("clear.xlsx"));
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    EXPECT_EQ(book.sheets[0].title, "Outro");
    // The discarded text stood in row 3. A single row in the file shows that it was dropped and
    // that the new text was written from the top.
    ASSERT_EQ(book.sheets[0].rows.size(), 1u);
    EXPECT_EQ(book.sheets[0].cell(1, 1).value.toString(), "mantida");
}

TEST_F(ExportSheetTest, SheetNamesFollowTheSpreadsheetRules) {
    // Each entry breaks one rule. The length pair marks the limit: 32 characters are refused here,
    // and 31 are accepted at the end of the test.
    struct Case {
        const char* why;
        QString name;
    } refused[] = {
        {"empty", ""},
        {"32 characters", QString(32, u'x')},
        {"slash", "a/b"},
        {"bracket", "[x]"},
        {"leading apostrophe", "'x"},
        {"same as another, other case", "PLANILHA2"},
    };
    XlsxWorkbook XLS;
    // This adds Planilha2, which the last entry needs: PLANILHA2 differs from it only in case and
    // must count as the same name.
    XLS.addWorksheet();
    for (const Case& c : refused)
        EXPECT_FALSE(errorOf([&] { XLS.worksheet(0).rename(c.name); }).isEmpty()) << c.why;
    // After six refused names the sheet still has its default one, so a failed rename changes
    // nothing.
    EXPECT_EQ(XLS.worksheet(0).name(), "Planilha1");
    XLS.worksheet(0).rename(QString(31, u'x'));
    EXPECT_EQ(XLS.worksheet(0).name(), QString(31, u'x'));
}

// ---- the file underneath

// Every value comes back from another reader exactly as it was written: texts
// with markup characters, controls, the file format's own escape notation and
// blanks at either end; numbers to the last bit; the spreadsheet's day serials
// around its fictitious 29th of February 1900 and at the end of its range.
TEST_F(ExportSheetTest, FileKeepsEveryValueAsWrittenInBothModes) {
    // The reader turns _xHHHH_ back into a character, so a text that already looks like that must
    // be escaped by the writer; otherwise _x0041_ would come back as A.
    const std::vector<QString> texts = {
        "Tom & Jerry <Ltda> \"sócios\"",
        "tab\there, line\nbreak, carriage\rreturn",
        QString("bell ") + QChar(7) + " and nul-free control " + QChar(0x1f),
        "looks like an escape: _x0041_ and _x00e7_",
        "  blanks at both ends  ",
        "ação ✓ 日本 😀",
    };
    // Values such as 0.1 and 2.675 have no exact binary form, so they survive only if enough
    // digits are written. The literal 9007199254740993.0 is itself rounded to 9007199254740992
    // before it reaches the writer.
    const std::vector<double> numbers = {0.1,  -1234567.875,       1e-300,
                                         1e21, 9007199254740993.0, 2.675};
    // The spreadsheet counts a 29/02/1900 that never existed: 28/02/1900 is day 59 and 01/03/1900
    // is day 61. A writer that ignores the gap shifts dates on one side of it by a day.
    const std::vector<QDateTime> dates = {
        QDateTime(QDate(1900, 1, 1), QTime(0, 0)),
        QDateTime(QDate(1900, 2, 28), QTime(0, 0)),
        QDateTime(QDate(1900, 3, 1), QTime(0, 0)),
        QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)),
        QDateTime(QDate(9999, 12, 31), QTime(12, 0)),
    };
    for (const auto mode : {XlsxFile::Mode::Streaming, XlsxFile::Mode::InMemory}) {
        SCOPED_TRACE(mode == XlsxFile::Mode::Streaming ? "streaming" : "in memory");
        // Each mode has its own file, so one mode's output cannot be mistaken for the other's.
        const QString file = path(mode == XlsxFile::Mode::Streaming ? "s.xlsx" : "m.xlsx");
        XlsxFile xlsx(file, mode);
        const int sheet = xlsx.addSheet("Valores & <outros>");
        for (size_t i = 0; i < texts.size(); ++i) { // rows in order, as streaming wants
            const int row = static_cast<int>(i);
            xlsx.writeString(sheet, row, 0, texts[i]);
            // The lists differ in length: six texts, six numbers and five dates. The guards let
            // one loop fill each row once, from top to bottom, and the last row simply has no
            // date.
            if (i < numbers.size())
                xlsx.writeNumber(sheet, row, 1, numbers[i]);
            if (i < dates.size())
                xlsx.writeDateTime(sheet, row, 2, dates[i]);
        }
        xlsx.commit(file);

        const auto book = readXlsx(file);
        ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
        const auto& s = book.sheets.at(0);
        EXPECT_EQ(s.title, "Valores & <outros>");
        for (size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(s.cell(static_cast<int>(i) + 1, 1).value.toString(), texts[i]);
        for (size_t i = 0; i < numbers.size(); ++i) {
            EXPECT_EQ(s.cell(static_cast<int>(i) + 1, 2).type, "number");
            // The comparison is exact on purpose; a tolerance would hide the loss of the last
            // bits.
            EXPECT_EQ(s.cell(static_cast<int>(i) + 1, 2).value.toDouble(), numbers[i]);
        }
        for (size_t i = 0; i < dates.size(); ++i)
            EXPECT_EQ(s.cell(static_cast<int>(i) + 1, 3).value.toDateTime(), dates[i]);
    }
}

TEST_F(ExportSheetTest, StreamingFileTakesWidthsOnlyBeforeTheFirstRow) {
    XlsxFile xlsx(path("w.xlsx"), XlsxFile::Mode::Streaming);
    const int sheet = xlsx.addSheet("Relatório");
    // Column 1 counted from 0 is column B. The width must be given now, because the first cell
    // written below closes the part of the sheet where widths are accepted.
    xlsx.setColumnWidth(sheet, 1, 20);
    xlsx.writeString(sheet, 0, 0, "A");
    // The refused width must not spoil the file: it is committed afterwards, and column C has no
    // width in it.
    const QString error = errorOf([&] { xlsx.setColumnWidth(sheet, 2, 30); });
    EXPECT_TRUE(error.contains("antes da primeira linha")) << error.toStdString();
    xlsx.commit(path("w.xlsx"));
    const auto book = readXlsx(path("w.xlsx"));
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    // The file holds the width with padding: 20 becomes (20 * 7 + 5) / 7, about 20.71. The helper
    // reverses it: 20.71 * 7 rounds to 145, and (145 - 5) / 7 is 20. A missing width reads as 0
    // and fails.
    EXPECT_NEAR(book.sheets[0].width("B").value_or(0), 20, 0.01);
    EXPECT_FALSE(book.sheets[0].width("C").has_value());
}

// The archive itself, checked by Python's zipfile: every entry's CRC, and
// the parts a spreadsheet application looks for.
TEST_F(ExportSheetTest, FileIsAnIntactArchiveWithTheWorkbookParts) {
    XlsxFile xlsx(path("z.xlsx"), XlsxFile::Mode::Streaming);
    const int first = xlsx.addSheet("Um");
    const int second = xlsx.addSheet("Dois");
    // Rows must rise within a sheet, but the two sheets may take turns, so their contents have to
    // be kept apart until the commit.
    for (int r = 0; r < 3000; ++r) { // rows of both sheets interleaved
        xlsx.writeNumber(first, r, 0, r);
        xlsx.writeString(second, r, 3, QString("linha %1").arg(r));
    }
    xlsx.commit(path("z.xlsx"));
    QProcess p;
    // testzip returns None when the checksums of the entries match. A failed assertion makes
    // Python exit with a non-zero code, which is checked below.
    p.start("/usr/bin/python3", {"-c",
                                 "import sys, zipfile\n"
                                 "z = zipfile.ZipFile(sys.argv[1])\n"
                                 "assert z.testzip() is None\n"
                                 "print(' '.join(sorted(z.namelist())))\n",
                                 path("z.xlsx")});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The list is exact, so an added or missing part fails the test. No shared-strings part is
    // among them, so the texts are stored in the sheets themselves.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
              "[Content_Types].xml _rels/.rels xl/_rels/workbook.xml.rels xl/styles.xml "
              "xl/workbook.xml xl/worksheets/sheet1.xml xl/worksheets/sheet2.xml");
    const auto book = readXlsx(path("z.xlsx"));
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    // The last row written is 2999 counted from 0, which the reader calls row 3000; column 3 of
    // the second sheet is its column 4.
    EXPECT_EQ(book.sheets[0].cell(3000, 1).value.toDouble(), 2999);
    EXPECT_EQ(book.sheets[1].cell(3000, 4).value.toString(), "linha 2999");
}

TEST_F(ExportSheetTest, AFailedWriteLeavesTheExistingFileAndNoLitter) {
    const QString target = path("existente.xlsx");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("conteúdo anterior");
    }
    const QByteArray before = fileBytes(target);
    {
        // The workbook lives in its own block so that its destructor has run before the folder is
        // examined. The valid cell at the top gives it content that must be discarded.
        XlsxWorkbook XLS;
        XLS.setFileName(target);
        XLS.worksheet(0).setString(0, 0, "cabeçalho");
        // One character more than the limit is refused.
        EXPECT_FALSE(errorOf([&] {
                         XLS.worksheet(0).setString(0, 1, QString(kMaxCellText + 1, u'a'));
                     }).isEmpty());
        // Rows count from 0, so the last valid one is kMaxRows - 1 and kMaxRows itself is the
        // first outside the sheet.
        EXPECT_FALSE(errorOf([&] { XLS.worksheet(0).setString(0, kMaxRows, "fora"); }).isEmpty());
        // Destroyed without a save: nothing reaches the file.
    }
    EXPECT_EQ(fileBytes(target), before);
    EXPECT_EQ(leftovers({"existente.xlsx"}), QStringList());

    XlsxWorkbook XLS;
    XLS.worksheet(0).setString(0, 0, "x");
    // The target folder does not exist, so the save itself fails. This differs from the first
    // part, where no save was attempted, and it must leave no working file either.
    EXPECT_FALSE(errorOf([&] { XLS.saveToFile(path("sem-pasta/x.xlsx")); }).isEmpty());
    EXPECT_EQ(leftovers({"existente.xlsx"}), QStringList());
}

TEST_F(ExportSheetTest, ASaveOnAnotherFileSystemIsCopiedBesideTheTarget) {
    // This folder is usually kept in memory and so lies on a different file system from the test
    // folder. The X characters are replaced to make the name unique.
    QTemporaryDir memory(QStringLiteral("/dev/shm/veska-export-XXXXXX"));
    struct stat a {
    }, b{};
    // Equal device numbers mean both folders share one file system, and then the save would not
    // cross anything. The test is skipped in that case instead of passing without testing.
    if (!memory.isValid() || ::stat("/dev/shm", &a) != 0 ||
        ::stat(QFile::encodeName(dir.path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system to write across";
    XlsxWorkbook XLS;
    // The workbook is given a name on one file system and then saved to the other. A file cannot
    // be renamed across that border, so its content must be copied.
    XLS.setFileName(memory.filePath("rel.xlsx"));
    XLS.worksheet(0).setString(0, 0, "atravessou");
    XLS.saveToFile(path("rel.xlsx"));
    EXPECT_EQ(readXlsx(path("rel.xlsx")).sheets.at(0).cell(1, 1).value.toString(), "atravessou");
    EXPECT_EQ(leftovers({"rel.xlsx"}), QStringList());
    // The folder of the first name must end up empty too, so the copy leaves nothing behind on
    // either side.
    EXPECT_EQ(QDir(memory.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(ExportSheetTest, ANewFileGetsThePermissionsOfAnyFileTheUserSaves) {
    XlsxWorkbook XLS;
    XLS.saveToFile(path("perm.xlsx"));
    // The mask can be read only by setting a new one, so it is set to 0 and put back at once. With
    // a mask of 022 the expected mode is 0666 & ~022, which is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path("perm.xlsx")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

// ---- the spreadsheet-application stand-in

TEST_F(ExportSheetTest, ApplicationSavesCellsSetInAnyOrderWithWidths) {
    auto excel = SpreadsheetApplication::create();
    EXPECT_EQ(excel->Workbooks().Count(), 0);
    // Here workbooks and sheets count from 1, and Cells takes row, then column, as the reader
    // does. Cells(3, 2) is therefore read back as cell(3, 2).
    Worksheet& sheet = excel->Workbooks().Add(xlWBATWorksheet).WorkSheets(1);
    // The third row is written before the first. That is allowed here, unlike in the streaming
    // component, which refuses rows above the current one.
    sheet.Cells(3, 2).setValue(QDate(2024, 3, 5));
    sheet.Cells(1, 1).setValue(QStringLiteral("Código"));
    sheet.Cells(2, 1).setValue(123.0);
    sheet.Cells(2, 2).setValue(QDateTime(QDate(2024, 3, 6), QTime(10, 30)));
    sheet.Cells(3, 1).setValue(QString()); // an empty text is an empty cell
    sheet.Cells(4, 2).setValue(QDate(1899, 12, 30));
    // A column nobody has touched reports the standard width, but this width is not written: in
    // the file column A has none, while column B has the 20 set next.
    EXPECT_DOUBLE_EQ(sheet.Columns(2).ColumnWidth(), kStandardColumnWidth);
    sheet.Columns(2).setColumnWidth(20);
    excel->WorkBooks(1).SaveAs(path("app.xlsx"));
    excel->Quit();

    const auto book = readXlsx(path("app.xlsx"));
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    ASSERT_EQ(book.sheets.size(), 1u);
    const auto& s = book.sheets[0];
    EXPECT_EQ(s.title, "Planilha1");
    EXPECT_EQ(s.cell(1, 1).value.toString(), "Código");
    EXPECT_EQ(s.cell(2, 1).type, "number");
    EXPECT_EQ(s.cell(3, 2).value.toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(s.cell(3, 2).format, "dd/mm/yyyy");
    EXPECT_EQ(s.cell(2, 2).format, "dd/mm/yyyy hh:mm");
    EXPECT_EQ(s.cell(3, 1).type, "empty");
    // A day before 1900 has no date cell; its text stands in.
    EXPECT_EQ(s.cell(4, 2).value.toString(), "30/12/1899");
    ASSERT_TRUE(s.width("B").has_value());
    EXPECT_NEAR(*s.width("B"), 20, 0.01);
    EXPECT_FALSE(s.width("A").has_value());
}

TEST_F(ExportSheetTest, ApplicationRefusesWhatTheAutomationServerRefuses) {
    auto excel = SpreadsheetApplication::create();
    // The cases run in order and share one application. The missing workbook is asked for while
    // there is none; the row 0 case then adds one, and the two width cases use it.
    struct Case {
        const char* why;
        std::function<void()> call;
    } cases[] = {
        {"unknown workbook type", [&] { excel->Workbooks().Add(-4109); }},
        {"workbook that is not there", [&] { excel->WorkBooks(1); }},
        {"missing file", [&] { excel->Workbooks().Open(path("nao-existe.xlsx")); }},
        {"row 0", [&] { excel->Workbooks().Add().WorkSheets(1).Cells(0, 1); }},
        {"width of a cell", [&] { excel->WorkBooks(1).WorkSheets(1).Cells(1, 1).ColumnWidth(); }},
        {"width above 255",
         [&] { excel->WorkBooks(1).WorkSheets(1).Columns(1).setColumnWidth(256); }},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(errorOf(c.call).isEmpty()) << c.why;
    excel->Quit();
    EXPECT_FALSE(errorOf([&] { excel->Workbooks(); }).isEmpty()) << "used after Quit";
    // The variable still holds the application after Quit, so it is Quit and not the release of
    // the object that makes it inactive.
    EXPECT_EQ(SpreadsheetApplication::active(), nullptr);
}

TEST_F(ExportSheetTest, ApplicationShowsOpenedFilesThroughTheDesktop) {
    const QString file = path("ver.xlsx");
    // An empty workbook is enough, because the test looks at which paths are opened and not at
    // their content.
    XlsxWorkbook().saveToFile(file);
    {
        // The block ends this recorder before the next one is installed. Its destructor resets the
        // desktop handlers, so if it lived longer it would remove the second recorder's.
        DesktopLog desktop(/*desktopOpens=*/true, false);
        auto excel = SpreadsheetApplication::create();
        EXPECT_EQ(SpreadsheetApplication::active(), excel);
        excel->Workbooks().Open(file);
        EXPECT_TRUE(desktop.opened.isEmpty()) << "hidden until visible";
        // Opening a workbook while hidden only remembers it; this call is what sends the file to
        // the desktop.
        excel->setVisible(true);
        EXPECT_EQ(desktop.opened, QStringList{file});
        excel->Workbooks().Open(file); // while visible: shown at once
        EXPECT_EQ(desktop.opened.size(), 2);
    }
    DesktopLog refusing(/*desktopOpens=*/false, false);
    auto excel = SpreadsheetApplication::create();
    excel->Workbooks().Open(file);
    // The desktop reports that it could not open the file, and this has to surface as an error
    // with the application back in its hidden state.
    EXPECT_FALSE(errorOf([&] { excel->setVisible(true); }).isEmpty());
    EXPECT_FALSE(excel->Visible());
    EXPECT_EQ(excel->Workbooks().Count(), 0) << "the workbook nobody showed is closed";
}

// ---- the office-suite stand-in

TEST_F(ExportSheetTest, OfficeSuiteOpensFileUrlsOnly) {
    DesktopLog desktop(false, /*officeStarts=*/true);
    auto manager = OfficeServiceManager::create();
    EXPECT_EQ(OfficeServiceManager::running(), manager);
    // An unknown service name is an error here, so a caller does not receive an empty object to
    // stumble over later.
    EXPECT_FALSE(errorOf([&] { manager->createInstance("com.sun.star.frame.Other"); }).isEmpty());
    auto office = manager->createInstance("com.sun.star.frame.Desktop");
    auto doc = office->LoadComponentFromURL("file:///tmp/a%20b.xlsx", "_blank", 0, {});
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->URL(), "file:///tmp/a%20b.xlsx");
    ASSERT_EQ(desktop.started.size(), 1);
    // The recorder stores the program first and its arguments after it. The address is passed on
    // as given, with %20 still encoded, and is not turned into a local path.
    EXPECT_EQ(desktop.started[0], (QStringList{"soffice", "file:///tmp/a%20b.xlsx"}));
    // Other schemes can run the suite's macros and scripts.
    for (const QString url : {"vnd.sun.star.script:x.y?language=Basic", "macro:///x.y", "-p"})
        EXPECT_FALSE(errorOf([&] { office->LoadComponentFromURL(url, "_blank", 0, {}); }).isEmpty())
            << url.toStdString();
    // The count is still 1, so the refused addresses were rejected before any program was started.
    EXPECT_EQ(desktop.started.size(), 1);
}

TEST_F(ExportSheetTest, OfficeSuiteThatCannotStartFails) {
    DesktopLog desktop(false, /*officeStarts=*/false);
    auto office = OfficeServiceManager::create()->createInstance("com.sun.star.frame.Desktop");
    // When the program does not start, the caller gets an error and not a document that looks
    // loaded. The address is a valid file URL, so the scheme check is not what fails here.
    EXPECT_FALSE(errorOf([&] {
                     office->LoadComponentFromURL("file:///tmp/x.xlsx", "_blank", 0, {});
                 }).isEmpty());
}

} // namespace
