// veska-host's batch mode end to end on the hand-made ERP, on SQLite (a file)
// and on PostgreSQL (--db postgresql://veska@127.0.0.1:port/database): the
// report's rows as CSV against golden files, the PDF and the XLSX read back,
// and everything it must refuse refused in one line, with the database and
// the earlier outputs as they were.
//
// Regenerate the golden files after a deliberate change of the statements:
//   VESKA_UPDATE_GOLDEN=1 ctest --test-dir build -R Golden
#include "tests/cashflow/batchfixture.h"

using namespace veska::test;
using namespace veska::test::batch;

namespace {

// The CSV is compared whole with its golden file, while the PDF is only searched for words. The
// opening balance is given on the command line, so the rows do not depend on the accounts in the
// ERP.
TEST_P(BatchTest, GoldenSyntheticRowsAndItsPdf) {
    // Without a runtime folder, on which Qt would remark.
    const HostRun r =
        run(march2024() + QStringList{"--report", "synthetic", "--local-company", "0",
                                      "--companies", "1", "--opening-balance", "1000.5", "--csv",
                                      out("s.csv"), "--pdf", out("s.pdf")},
            {{"XDG_RUNTIME_DIR", ""}});
    // Fatal, because after a failed run the files read below may not exist and their errors would
    // hide the message on stderr.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, "") << "a batch run prints nothing but its own messages";
    expectGolden(kGoldenDir + "synthetic.csv", fileBytes(out("s.csv")));
    const QString text = pdfPages(out("s.pdf")).join('\n');
    EXPECT_TRUE(text.contains("Fluxo de Caixa")) << text.toStdString();
    EXPECT_TRUE(text.contains("04/03/2024"));
    EXPECT_TRUE(text.contains("TOTAL"));
    // 1000.5 on the command line takes a point; on the page the same amount has a point for
    // thousands, a comma and two decimals.
    EXPECT_TRUE(text.contains("1.000,50")) << "the opening balance given is the one printed";
}

// Neither companies nor an opening balance are given here, so the golden rows also hold the host's
// choice of companies when --companies is left out.
TEST_P(BatchTest, GoldenAnalyticRowsWithOnlyPayables) {
    const HostRun r = run(march2024() + QStringList{"--report", "analytic", "--local-company", "0",
                                                    "--payables", "--csv", out("a.csv")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    expectGolden(kGoldenDir + "analytic-payables.csv", fileBytes(out("a.csv")));
}

// A CSV cannot show whether a value is a number or a text that looks like one, so the workbook is
// read back with openpyxl, which gives each cell in its own type.
TEST_P(BatchTest, XlsxCellsAreTyped) {
    const HostRun r = run(march2024() + QStringList{"--report", "analytic", "--local-company", "0",
                                                    "--xlsx", out("a.xlsx")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QProcess python;
    // Columns are found by their heading, so their order may change. The script prints four lines:
    // the sheet's title, the type and value of VALOR, the due date and the number of data rows. A
    // date stored as text has no strftime, so the script would stop there and print fewer lines.
    python.start("/usr/bin/python3",
                 {"-c",
                  "import openpyxl, sys\n"
                  "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                  "head = [c.value for c in ws[1]]\n"
                  "row = [c.value for c in ws[2]]\n"
                  "print(ws.title)\n"
                  "v = row[head.index('VALOR')]\n"
                  "print('number' if isinstance(v, (int, float)) else type(v).__name__, v)\n"
                  "print(row[head.index('DATA_VENCIMENTO')].strftime('%d/%m/%Y'))\n"
                  "print(ws.max_row - 1)\n",
                  out("a.xlsx")});
    ASSERT_TRUE(python.waitForFinished(60000));
    const QStringList lines =
        QString::fromUtf8(python.readAllStandardOutput()).trimmed().split('\n');
    // Fatal because the lines are indexed below; when the script stopped early its traceback is in
    // the message.
    ASSERT_EQ(lines.size(), 4) << python.readAllStandardError().toStdString();
    EXPECT_EQ(lines[0], "Relatório");
    // The first word is the type, and the rest of the line is the value. A text cell would say
    // "str" here.
    EXPECT_EQ(lines[1].section(' ', 0, 0), "number"); // R-1, the first receipt of the period
    // Compared as a number, so that 100 and 100.0 both pass.
    EXPECT_EQ(lines[1].section(' ', 1).toDouble(), 100);
    EXPECT_EQ(lines[2], "06/03/2024");
    // The heading row is already taken off by the script.
    EXPECT_EQ(lines[3], "5"); // R-1, R-2, P-1, P-2, P-3
}

// A scheduled run learns of a balance below the minimum from its exit
// status, once every output is written; without a minimum, or above it, the
// run ends as always.
TEST_P(BatchTest, ABalanceBelowTheMinimumExitsWithThreeAfterEveryOutput) {
    // From 1000.50 the balance goes to 1100.50 on the 6th and to 940.50 on the 7th, and stays
    // there until 1234.50 comes in on the 13th. So it is below 1000 from the 7th to the 12th,
    // which are the six days of the message.
    const QStringList synthetic =
        march2024() +
        QStringList{"--report", "synthetic", "--local-company", "0", "--opening-balance", "1000.5"};
    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        // Empty has two meanings, by the exit status: with 0 nothing at all may be printed, with 3
        // one line must be printed but its words are not checked.
        QString err;
    };
    // With the monthly periodicity the period closes at 2175.00, well above 1000, and still the
    // run ends with 3, because the minimum is held against each day and not against the printed
    // lines. The minimum of -5 is never reached, since the lowest balance is 940.50.
    const Case cases[] = {
        {"below from the 7th",
         {"--minimum-balance", "1000"},
         3,
         "veska-host: saldo abaixo do mínimo de 1.000,00 a partir de 07/03/2024: o menor é "
         "940,50 em 07/03/2024, 6 dia(s) abaixo\n"},
        {"in English",
         {"--minimum-balance", "1000", "--language", "3"},
         3,
         "veska-host: balance below the minimum of 1,000.00 from 07/03/2024: the lowest is "
         "940.50 on 07/03/2024, 6 day(s) below\n"},
        {"a negative minimum never reached", {"--minimum-balance", "-5"}, 0, ""},
        {"by month, the days still count",
         {"--minimum-balance", "1000", "--periodicity", "month"},
         3,
         ""},
        {"no minimum", {}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The files of the case before would otherwise satisfy the size checks below, even if this
        // run wrote nothing.
        QFile::remove(out("g.pdf"));
        QFile::remove(out("g.xlsx"));
        const HostRun r = run(synthetic + c.args +
                              QStringList{"--pdf", out("g.pdf"), "--workbook", out("g.xlsx")});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        // Either the exact text is known, or the run must be silent; both are one comparison with
        // c.err. Only a non-zero exit with no text given falls through to the count of lines.
        if (!c.err.isEmpty() || c.exitCode == 0) {
            EXPECT_EQ(r.err, c.err);
        } else {
            EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        }
        // Checked in the cases that end with 3 too: the warning must not cost the caller an
        // output.
        EXPECT_TRUE(QFileInfo(out("g.pdf")).size() > 0) << "every output is written";
        EXPECT_TRUE(QFileInfo(out("g.xlsx")).size() > 0);
    }
}

// The workbook of a batch run: the synthetic report's lines, the documents
// behind them with each line linked to its first one, and the overdue box.
TEST_P(BatchTest, TheWorkbookHoldsTheLinesTheirDocumentsAndTheOverdueReceipts) {
    // Weekly lines keep the sheet short enough to check by hand: the documents of the period fall
    // into two weeks. The minimum is given so that its cell in the heading can be read back too.
    const HostRun r =
        run(march2024() + QStringList{"--report", "synthetic", "--local-company", "0",
                                      "--opening-balance", "1000.5", "--minimum-balance", "1000",
                                      "--periodicity", "week", "--workbook", out("f.xlsx")});
    // The balance is 940.50 on the 7th, below the minimum of 1000, so 3 is the status of a run
    // that worked.
    ASSERT_EQ(r.exitCode, 3) << r.err.toStdString();
    QProcess python;
    // The script sends everything in one JSON object. The report's lines begin at row 8, below the
    // heading cells, and seven columns are read. The links list has one entry for each of those
    // rows, null where the first cell has no link. Dates become ISO texts, because JSON has no
    // type for them.
    python.start("/usr/bin/python3",
                 {"-c",
                  "import json, openpyxl, sys\n"
                  "wb = openpyxl.load_workbook(sys.argv[1])\n"
                  "ws = wb.worksheets[0]\n"
                  "lines = [[c.value if not hasattr(c.value, 'isoformat') else c.value.isoformat()"
                  " for c in row] for row in ws.iter_rows(min_row=8, max_col=7)]\n"
                  "links = [ws.cell(r, 1).hyperlink.location if ws.cell(r, 1).hyperlink else None"
                  " for r in range(8, ws.max_row + 1)]\n"
                  "docs = [[c for c in row] for row in wb.worksheets[1].iter_rows("
                  "values_only=True)]\n"
                  "late = [[c for c in row] for row in wb.worksheets[2].iter_rows("
                  "values_only=True)]\n"
                  "print(json.dumps({'sheets': wb.sheetnames, 'b4': ws['B4'].value, "
                  "'b5': ws['B5'].value, 'lines': lines, 'links': links, "
                  "'docs': [[str(c) for c in d] for d in docs], "
                  "'late': [[str(c) for c in d] for d in late]}, default=str))\n",
                  out("f.xlsx")});
    ASSERT_TRUE(python.waitForFinished(60000));
    const QJsonObject book = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    // Text that is not JSON gives an empty object, so a script that failed is caught here and its
    // traceback shown.
    ASSERT_FALSE(book.isEmpty()) << python.readAllStandardError().toStdString();
    // In this order the script relies on them by index: the lines, the documents and the overdue
    // receipts.
    EXPECT_EQ(book["sheets"].toArray().size(), 3);
    // The opening balance and the minimum, read as numbers; a cell holding text would give 0 here
    // and fail.
    EXPECT_EQ(book["b4"].toDouble(), 1000.5);
    EXPECT_EQ(book["b5"].toDouble(), 1000);
    // The sheet is searched as one text, so neither the column nor the row of a document number
    // matters.
    const QString docs = QJsonDocument(book["docs"].toArray()).toJson(QJsonDocument::Compact);
    for (const char* number : {"R-1", "R-2", "P-1", "P-2", "P-3"})
        EXPECT_TRUE(docs.contains(number)) << number << docs.toStdString();
    const QString late = QJsonDocument(book["late"].toArray()).toJson(QJsonDocument::Compact);
    EXPECT_TRUE(late.contains("25")) << "R-3 fell due before the period: " << late.toStdString();
    // Three weeks with movement (4-9, 10-16 and 17-23 March has none), each
    // linked to the documents sheet.
    const QJsonArray links = book["links"].toArray();
    // A row without a link is null in the JSON, its text is empty and it adds nothing. A link into
    // a sheet has the form sheet!A12, so the "!A" tells it from other text.
    int linked = 0;
    for (const QJsonValue& link : links)
        linked += link.toString().contains(QStringLiteral("!A"));
    // The week of the 4th and the week of the 10th. Lines without documents must stay without a
    // link.
    EXPECT_EQ(linked, 2) << QJsonDocument(links).toJson().toStdString();

    // Calculated again by LibreOffice, the balances of the formulas are the
    // report's: 940,50 after the week of the 4th (+100 on the 6th, -80 twice
    // on the 7th, at both companies) and 2175,00 after the week of the 10th.
    QTemporaryDir profile;
    // A LibreOffice profile keeps its settings in the user folder, which has to exist before the
    // file is written into it.
    QDir(profile.path()).mkpath("user");
    // This setting governs whether formulas are calculated again when an OOXML file is loaded. The
    // check below needs values worked out by LibreOffice, not values that the workbook may have
    // brought along.
    writeFile(profile.filePath("user/registrymodifications.xcu"),
              R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
)");
    // The converted file keeps the name f.xlsx, so it needs a folder of its own to stay apart from
    // the workbook under test.
    const QString calculated = profile.filePath("out");
    QProcess office;
    // A profile of its own makes the setting above apply, and keeps the conversion away from a
    // LibreOffice that may already be running under the usual profile.
    office.start("soffice", {"-env:UserInstallation=file://" + profile.path(), "--headless",
                             "--convert-to", "xlsx", "--outdir", calculated, out("f.xlsx")});
    // Starting with an empty profile is slow, hence three minutes. The exit code is looked at only
    // once the process has ended.
    ASSERT_TRUE(office.waitForFinished(180000) && office.exitCode() == 0)
        << office.readAllStandardError().toStdString();
    QProcess read;
    // openpyxl does not calculate. With data_only it gives the results stored beside the formulas,
    // which are the ones LibreOffice saved. Column 7 of rows 8 and 9 is the balance after each of
    // the two weeks.
    read.start("/usr/bin/python3",
               {"-c",
                "import openpyxl, sys\n"
                "ws = openpyxl.load_workbook(sys.argv[1], data_only=True).worksheets[0]\n"
                "print(' '.join('%.2f' % ws.cell(r, 7).value for r in range(8, 10)))\n",
                QDir(calculated).filePath("f.xlsx")});
    ASSERT_TRUE(read.waitForFinished(60000));
    // 1000.50 + 100 - 80 - 80 is 940.50, and 1234.50 more is 2175.00. The rest of that week's
    // movement does not touch the balance.
    EXPECT_EQ(QString::fromUtf8(read.readAllStandardOutput()).trimmed(), "940.50 2175.00")
        << read.readAllStandardError().toStdString();
}

// What the batch refuses: one line on stderr in the session's language, a
// non-zero exit, and the database and every earlier output byte for byte as
// they were, with no stray file beside them.
TEST_P(BatchTest, RefusedRunsChangeNothing) {
    // Known contents in the files that the refused runs name as outputs, so that a file truncated
    // or replaced before the refusal is noticed.
    writeFile(out("old.pdf"), "antigo pdf");
    writeFile(out("old.csv"), "antigo csv");
    QDir().mkpath(out("pasta"));
    const QString db = erp.path();
    // A symbolic link and a hard link give the database two more names in the output folder.
    // Comparing path texts would miss both, and the hard link cannot even be resolved to the other
    // name. On PostgreSQL there is no such file to protect.
    if (sqlite()) {
        QFile::link(db, out("link.db"));
        ::link(QFile::encodeName(db).constData(), QFile::encodeName(out("hard.db")).constData());
    }
    // Apart from the output folder, so these databases do not take part in the comparison of that
    // folder's contents.
    QTemporaryDir other;
    const QString empty = other.filePath("vazio.db");
    // SQLite accepts a file of no bytes as an empty database, so opening it succeeds and the host
    // has to notice that the ERP's tables are missing.
    writeFile(empty, "");
    const QString foreign = other.filePath("outro.db");
    // A sound SQLite database with someone else's table: it differs from the empty one in having a
    // schema, but must be refused with the same words.
    QProcess::execute("sqlite3", {foreign, "create table clientes(id integer)"});

    struct Case {
        const char* name;
        QStringList args;
        const char* message;
        // The default is for requests that are well formed but cannot be carried out; a case whose
        // command line is already wrong says 2.
        int exitCode = 1;
        bool sqliteOnly = false;
        QString database; // another --db than the fixture's
    };
    // Most cases name an output that already exists, since that is the file a late refusal would
    // damage.
    const QStringList pdf{"--pdf", out("old.pdf")};
    const QStringList s{"--report", "synthetic"};
    // The cases go from what the command line alone shows, such as 31/02/2024 or
    // 12345678901234.56, which is beyond 1e13, to what needs the file system or the database.
    // "novo" and "./novo" are one file under two spellings. Company 99 does not exist, while
    // company 3 exists but is closed to VESKA, and the two have different messages. Where one
    // output is good and another is not, the good one must not be written either.
    const Case cases[] = {
        {"unknown report", {"--report", "mensal", "--pdf", out("old.pdf")}, "--report", 2},
        {"impossible date", s + QStringList{"--from", "31/02/2024"} + pdf, "--from", 2},
        {"date without its century", s + QStringList{"--to", "01/03/24"} + pdf, "--to", 2},
        {"year 1 is refused, not clamped", s + QStringList{"--from", "01/01/0001"} + pdf,
         "01/01/1900", 2},
        {"period the wrong way round",
         s + QStringList{"--from", "10/03/2024", "--to", "01/03/2024"} + pdf, "--from (10/03/2024)",
         2},
        {"company that is not a code", s + QStringList{"--companies", "1,x"} + pdf, "'x'", 2},
        {"company given twice", s + QStringList{"--companies", "1,2,1"} + pdf, "mais de uma vez",
         2},
        {"balance that is not a number", s + QStringList{"--opening-balance", "nan"} + pdf, "'nan'",
         2},
        {"infinite balance", s + QStringList{"--opening-balance", "inf"} + pdf, "1e13", 2},
        {"balance beyond 1e13", s + QStringList{"--opening-balance", "1e20"} + pdf, "1e13", 2},
        // Past ten trillion a cent is no longer sure to reach the page.
        {"balance whose cents a double may lose",
         s + QStringList{"--opening-balance", "12345678901234.56"} + pdf, "1e13", 2},
        {"balance with a comma", s + QStringList{"--opening-balance", "10,5"} + pdf, "10,5", 2},
        {"nothing to write", s, "--pdf", 2},
        {"printer without print", s + QStringList{"--printer", "fila"} + pdf, "--print", 2},
        {"chart of the analytic report", QStringList{"--report", "analytic", "--chart"} + pdf,
         "--chart só vale com --report synthetic", 2},
        {"minimum that is not a number", s + QStringList{"--minimum-balance", "mil"} + pdf, "'mil'",
         2},
        {"minimum beyond 1e13", s + QStringList{"--minimum-balance", "-1e14"} + pdf, "1e13", 2},
        {"unknown periodicity", s + QStringList{"--periodicity", "quinzena"} + pdf, "'quinzena'",
         2},
        {"minimum of the analytic report",
         QStringList{"--report", "analytic", "--minimum-balance", "10"} + pdf,
         "--minimum-balance vale só com --report synthetic", 2},
        {"workbook of the analytic report",
         QStringList{"--report", "analytic", "--workbook", out("old.csv")},
         "--workbook vale só com --report synthetic", 2},
        {"Spanish words for a Spanish session",
         s + QStringList{"--language", "2", "--from", "x"} + pdf, "fecha inválida", 2},
        {"output over the database", s + QStringList{"--pdf", db}, "banco de dados do ERP", 1,
         true},
        {"output over the database through a link", s + QStringList{"--csv", out("link.db")},
         "banco de dados do ERP", 1, true},
        {"output over a hard link of the database", s + QStringList{"--csv", out("hard.db")},
         "banco de dados do ERP", 1, true},
        {"output over the database's journal", s + QStringList{"--csv", db + "-journal"},
         "banco de dados do ERP", 1, true},
        {"one path for two outputs", s + QStringList{"--pdf", out("novo"), "--csv", out("./novo")},
         "mais de uma saída"},
        {"folder of an output missing",
         s + QStringList{"--pdf", out("old.pdf"), "--csv", out("falta/x.csv")}, "não existe"},
        {"output over a device", s + QStringList{"--pdf", "/dev/full"}, "não é um arquivo comum"},
        {"output over a folder", s + QStringList{"--csv", out("pasta")}, "não é um arquivo comum"},
        {"company that does not exist", s + QStringList{"--companies", "1,99"} + pdf,
         "a empresa 99 não existe"},
        {"company the user may not see", s + QStringList{"--companies", "3"} + pdf,
         "a empresa 3 não está entre as permitidas ao usuário VESKA"},
        {"local company the user may not see", s + QStringList{"--local-company", "3"} + pdf,
         "a empresa 3 não está entre as permitidas"},
        {"current company that does not exist", s + QStringList{"--company", "98"} + pdf,
         "a empresa 98 não existe"},
        {"current company the user may not see, as the local company by default",
         s + QStringList{"--company", "3"} + pdf,
         "a empresa atual 3 (--company) não está entre as permitidas ao usuário VESKA"},
        {"user without companies", s + QStringList{"--user", "NINGUEM"} + pdf,
         "NINGUEM não existe ou não tem acesso", 1, true},
        {"empty database file", s + pdf, "não é um banco de dados do ERP", 1, true, empty},
        {"database without the ERP's tables", s + pdf, "não é um banco de dados do ERP", 1, true,
         foreign},
        {"database that does not exist", s + pdf, "não encontrado", 1, true,
         other.filePath("nada.db")},
        {"printer that does not exist", s + QStringList{"--print", "--printer", "sem-fila"} + pdf,
         "sem-fila"},
    };
    for (const Case& c : cases) {
        // These cases are about a database file, or are set up only for SQLite.
        if (c.sqliteOnly && !sqlite())
            continue;
        SCOPED_TRACE(c.name);
        // This path is for reading the file's bytes before and after. The command line below takes
        // erp.serverName() instead, which names the fixture's database on either engine.
        const QString database = c.database.isEmpty() ? db : c.database;
        const QByteArray before = sqlite() ? fileBytes(database) : QByteArray();
        const QByteArray emptyBefore = fileBytes(empty), foreignBefore = fileBytes(foreign);
        // Taken anew for each case, so that a change is put down to the run that made it and not
        // to those after it.
        const auto outputs = snapshot(out());
        // No period is added here as in the other tests, because several cases give dates of their
        // own.
        const HostRun r = runHost(
            QStringList{"--db", c.database.isEmpty() ? erp.serverName() : c.database} + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        // An exit code alone could come from a process that was killed, so a crash is ruled out
        // separately.
        EXPECT_FALSE(r.crashed);
        EXPECT_TRUE(r.err.startsWith("veska-host: ")) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << "one line: " << r.err.toStdString();
        // The messages hold accents and are kept as UTF-8 in the source, so they are decoded
        // before the search.
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        // Names and contents of the whole folder are compared, so a temporary file left beside an
        // output fails as well.
        EXPECT_EQ(snapshot(out()), outputs) << "an output changed or a stray file was left";
        if (sqlite()) {
            // A refused run may not write to the database, not even to a foreign one it merely
            // looked into.
            EXPECT_EQ(fileBytes(database), before) << "the database changed";
            EXPECT_EQ(fileBytes(empty), emptyBefore);
            EXPECT_EQ(fileBytes(foreign), foreignBefore);
        }
    }
}

// The same request twice gives the same rows: the run does not depend on
// what an earlier run left in the selection.
TEST_P(BatchTest, ACompanySelectionDoesNotLeakIntoTheNextRun) {
    const QStringList common =
        march2024() + QStringList{"--report", "analytic", "--local-company", "0"};
    // This run must come first: it selects company 2 alone, and the next one would show it if that
    // choice stayed in the database.
    ASSERT_EQ(run(common + QStringList{"--companies", "2", "--csv", out("two.csv")}).exitCode, 0);
    // Without --companies the run covers the companies open to the user, so the documents of
    // companies 1 and 2 must both be there.
    ASSERT_EQ(run(common + QStringList{"--csv", out("all.csv")}).exitCode, 0);
    const QString all = QString::fromUtf8(fileBytes(out("all.csv")));
    // P-1 belongs to company 1 and P-3 to company 2. With a selection left over from the first run
    // P-1 would be missing.
    EXPECT_TRUE(all.contains("P-1") && all.contains("P-3")) << all.toStdString();
    const QString two = QString::fromUtf8(fileBytes(out("two.csv")));
    // Shows that the first run really narrowed the selection; otherwise the check above would
    // prove nothing.
    EXPECT_TRUE(two.contains("P-3") && !two.contains("P-1")) << two.toStdString();
}

// --chart: the synthetic report ends with its balance chart, a page of
// vectors whose words pdftotext reads in the session's language; without it
// the report keeps its pages.
TEST_P(BatchTest, ChartPageClosesTheSyntheticReport) {
    // A balance that goes below zero, for the red days of the chart.
    const QStringList synthetic =
        march2024() +
        QStringList{"--report", "synthetic", "--local-company", "0", "--opening-balance", "-50"};
    // The same request without the chart, as the measure for the pages that must not change. From
    // -50 the balance goes to 50 on the 6th, to -110 on the 7th and to 1124.50 on the 13th, so the
    // chart has days on both sides of zero.
    ASSERT_EQ(run(synthetic + QStringList{"--pdf", out("plain.pdf")}).exitCode, 0);
    const HostRun r = run(synthetic + QStringList{"--chart", "--pdf", out("chart.pdf")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList plain = pdfPages(out("plain.pdf"));
    const QStringList pages = pdfPages(out("chart.pdf"));
    // Exactly one page more. Fatal, because the loop below reads the pages of both files by the
    // same index.
    ASSERT_EQ(pages.size(), plain.size() + 1);
    // Only the text before the word "Emissão" is compared on each page; what follows it may differ
    // between two runs.
    for (int i = 0; i < plain.size(); ++i)
        EXPECT_EQ(pages[i].section("Emissão", 0, 0), plain[i].section("Emissão", 0, 0))
            << "page " << i + 1 << " is as it was";
    // The chart must be the last page, after the report's own.
    const QString chart = pages.back();
    // 06/03 and 13/03 are the days of the two receipts in the period. The 25,00 is R-3, overdue
    // before the period began and so named beside the balance and not added to it.
    for (const char* word : {"Saldo por dia", "Atrasados (fora do saldo): 25,00", "Recebimentos",
                             "Pagamentos", "Saldo negativo", "Saldo", "Inicial", "Dia", "Valor",
                             "06/03", "13/03", "Fluxo de Caixa", "Saldo Disponível"})
        EXPECT_TRUE(chart.contains(QString::fromUtf8(word))) << word << "\n" << chart.toStdString();
    EXPECT_FALSE(chart.contains("Total a Receber")) << "the chart's page has no columns";
    // arg replaces both places of %1 with the same number, so with three pages this reads "Página
    // 3 de 3": the chart counts in the total.
    EXPECT_TRUE(chart.contains(QString("Página %1 de %1").arg(pages.size())));

    // Vectors and text: no picture in the file.
    QProcess images;
    // pdfimages -list prints two heading lines even when it finds nothing, and then one line for
    // each picture.
    images.start("pdfimages", {"-list", out("chart.pdf")});
    ASSERT_TRUE(images.waitForFinished(60000));
    const QStringList listed =
        QString::fromUtf8(images.readAllStandardOutput()).trimmed().split('\n');
    EXPECT_EQ(listed.size(), 2) << "only the heading lines of pdfimages:\n"
                                << listed.join('\n').toStdString();

    // English words, the session's number format.
    ASSERT_EQ(
        run(synthetic + QStringList{"--language", "3", "--chart", "--pdf", out("en.pdf")}).exitCode,
        0);
    const QString english = pdfPages(out("en.pdf")).back();
    // The words change with --language, while 25,00 keeps its comma.
    for (const char* word : {"Balance per day", "Overdue (not in the balance): 25,00", "Receipts",
                             "Payments", "Balance below zero", "Opening", "Day", "Amount"})
        EXPECT_TRUE(english.contains(word)) << word << "\n" << english.toStdString();
}

// A period without movement still has its report and its chart page: the
// opening balance alone, the overdue receipts noted, and the words that there
// is no movement; the run succeeds.
TEST_P(BatchTest, ChartOfAPeriodWithoutMovement) {
    // The base date moves to the 18th with the period, which makes the receipts of the 6th and the
    // 13th overdue as well.
    const HostRun r = run({"--report", "synthetic", "--local-company", "0", "--from", "18/03/2024",
                           "--to", "22/03/2024", "--base-date", "18/03/2024", "--opening-balance",
                           "700", "--chart", "--pdf", out("empty.pdf")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // A period without movement is a normal result, so not even a remark is printed.
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    const QStringList pages = pdfPages(out("empty.pdf"));
    // One page for the report and one for the chart, which is not left out for want of movement.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QString::fromUtf8("Nenhum movimento no período")))
        << pages[0].toStdString();
    // With nothing to draw but the opening balance, the chart still names it, carries the notice
    // and is counted as page 2 of 2.
    for (const char* word :
         {"Saldo por dia", "Nenhum movimento no período", "700", "Inicial", "Página 2 de 2"})
        EXPECT_TRUE(pages[1].contains(QString::fromUtf8(word))) << word << "\n"
                                                                << pages[1].toStdString();
    // The receivables due before 18/03 are overdue now: 25 + 100 + 1.234,50.
    EXPECT_TRUE(pages[1].contains("Atrasados (fora do saldo): 1.359,50")) << pages[1].toStdString();
}

// Without --local-company the local company is the current one (--company),
// as in the window, and never all of them.
TEST_P(BatchTest, TheLocalCompanyDefaultsToTheCurrentOne) {
    struct Case {
        const char* name;
        QStringList args;
        // The value as the report's row holds it: the company's code, or the label "< Todas >"
        // when 0 was asked for.
        const char* local;
    };
    // The last case is the counterpart of a refusal tested above: --company 3 alone is refused,
    // because VESKA may not see company 3 and it would become the local company. With
    // --local-company 0 it is not used as such, and the run goes through.
    const Case cases[] = {
        {"no company given: company 1", {}, "1"},
        {"the current company", {"--company", "2"}, "2"},
        {"all local companies asked for", {"--company", "2", "--local-company", "0"}, "< Todas >"},
        {"another local company asked for", {"--company", "2", "--local-company", "1"}, "1"},
        {"all asked for by a user whose current company is hidden from them",
         {"--company", "3", "--local-company", "0"},
         "< Todas >"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The value is read from the report's rows and not from a message, so this checks what the
        // report was really run with.
        EXPECT_EQ(firstSyntheticValue(c.args, "P_EMPRESA_LOCAL"), c.local);
    }
}

// The opening balance the batch computes counts the accounts of the
// companies the user may see, and no other: ANA sees company 2 only.
TEST_P(BatchTest, TheOpeningBalanceCountsOnlyTheAccountsTheUserMaySee) {
    // ANA is given company 2 alone. The new account of company 2 holds 300 and that of company 3
    // holds 50000, an amount so large that a balance which wrongly counts it cannot be mistaken
    // for a right one.
    erp.exec({"insert into \"veska.usuario_empresa\" values ('ANA', 2)",
              "insert into \"veska_fin.conta_corrente\"(sequencial_conta_corrente, "
              "codigo_empresa, descricao, codigo_indice, incide_fluxo, ativa, valor_limite, "
              "data_abertura, saldo_abertura) values (2, 2, 'Conta Beta', 1, 1, 'S', 0, 45292, "
              "300), (3, 3, 'Conta Gama', 1, 1, 'S', 0, 45292, 50000)"});
    struct Case {
        const char* name;
        QStringList args;
        double balance; // account 1 of company 1 holds 1000
    };
    // VESKA sees 1000 + 300 = 1300; with the account of company 3 it would be 51300. ANA gets 300
    // whether she asks for all local companies or for none, since all of them means those open to
    // her.
    const Case cases[] = {
        {"a user who may see companies 1 and 2 (not 3), all local companies",
         {"--local-company", "0"},
         1000 + 300},
        {"a user who may see company 2 only, all local companies",
         {"--user", "ANA", "--company", "2", "--local-company", "0"},
         300},
        {"a user who may see company 2 only, by default their current company",
         {"--user", "ANA", "--company", "2"},
         300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // None of the cases gives --opening-balance, so the value is the one the batch computed.
        // Whole amounts of this size are exact in a double and can be compared directly.
        EXPECT_EQ(firstSyntheticValue(c.args, "P_SALDO_INICIAL").toDouble(), c.balance);
    }
}

// What a script does to check a line against its documents: the synthetic
// report's CSV and the documents CSV of each of its days (and of its overdue
// box), summed by a reader of our own CSV that we did not write.
TEST_P(BatchTest, EachDaysDocumentsAddUpToItsLineInTheirCsv) {
    // The period, the local company and the opening balance must be the same in every run below,
    // or the lines and the documents would not belong together.
    const QStringList common =
        march2024() + QStringList{"--local-company", "0", "--opening-balance", "1000.5"};
    ASSERT_EQ(run(common + QStringList{"--report", "synthetic", "--csv", out("s.csv")}).exitCode,
              0);
    // Dates and file paths in turn, in the order in which the script takes them back in pairs.
    QStringList days;
    // The 20th has no movement and is here on purpose: the documents report must then be empty and
    // still succeed.
    for (const char* day : {"06/03/2024", "07/03/2024", "12/03/2024", "13/03/2024", "20/03/2024"}) {
        // Each day adds two entries, so half the size is the day's index: the files are d0.csv to
        // d4.csv.
        const QString csv = out(QStringLiteral("d%1.csv").arg(days.size() / 2));
        const HostRun r = run(common + QStringList{"--report", "documents", "--day", day, "--csv",
                                                   csv, "--pdf", csv + ".pdf"});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        days << QString::fromLatin1(day) << csv;
    }
    // The overdue documents belong to no day of the period, so they are asked for on their own.
    const HostRun overdue =
        run(common + QStringList{"--report", "documents", "--overdue", "--csv", out("o.csv")});
    ASSERT_EQ(overdue.exitCode, 0) << overdue.err.toStdString();
    QProcess python;
    // Amounts are added as decimals, not as binary fractions. For each day the documents are
    // summed as receipts (R), cheques (RC), approved payables and pending payables, and held
    // against the four columns of the day's line, or against zeros when there is no line. The
    // overdue total is taken from the first line. The lines are looked up by the date as typed,
    // 06/03/2024, while the documents must carry it as 2024-03-06. The last word compares the
    // balance on the documents with the line's closing balance.
    python.start(
        "/usr/bin/python3",
        QStringList{"-c",
                    "import csv, sys\n"
                    "from decimal import Decimal as D\n"
                    "rows = lambda p: list(csv.DictReader(open(p, encoding='utf-8')))\n"
                    "lines = {r['DATA']: r for r in rows(sys.argv[1])}\n"
                    "total = lines and next(iter(lines.values()))['VALOR_TOTAL_ATRASADOS']\n"
                    "o = sum(D(r['VALOR']) for r in rows(sys.argv[2]))\n"
                    "print('atrasados', round(o, 2) == round(D(total), 2))\n"
                    "args = sys.argv[3:]\n"
                    "for day, path in zip(args[::2], args[1::2]):\n"
                    "    docs = rows(path)\n"
                    "    iso = '-'.join(reversed(day.split('/')))\n"
                    "    assert all(d['DATA_FLUXO'] == iso for d in docs)\n"
                    "    s = lambda t, a=None: sum(D(d['VALOR']) for d in docs if "
                    "d['TIPO'] == t and (a is None or d['SITUACAO_APROVACAO'] == a))\n"
                    "    got = [s('R'), s('RC'), s('D', 'A'), s('D', 'N')]\n"
                    "    line = lines.get(day)\n"
                    "    want = [D(line[k]) for k in ('VALOR_RECEBIMENTO', 'VALOR_CHEQUE', "
                    "'VALOR_DESPESA', 'VALOR_DESPESA_PENDENTE')] if line else [0] * 4\n"
                    "    same = [round(g, 2) == round(w, 2) for g, w in zip(got, want)]\n"
                    "    print(day, len(docs), all(same), not docs or not line or "
                    "round(D(docs[0]['SALDO_ATUAL']), 2) == round(D(line['SALDO_FINAL']), 2))\n"} +
            QStringList{out("s.csv"), out("o.csv")} + days);
    ASSERT_TRUE(python.waitForFinished(60000));
    const QString said = QString::fromUtf8(python.readAllStandardOutput());
    // For each day the number of documents, whether the four sums agree and whether the balance
    // agrees. On the 20th both hold because there is nothing to compare, so the 0 is what counts
    // there.
    EXPECT_EQ(said, "atrasados True\n"
                    "06/03/2024 1 True True\n"
                    "07/03/2024 2 True True\n"
                    "12/03/2024 1 True True\n"
                    "13/03/2024 1 True True\n"
                    "20/03/2024 0 True True\n")
        << said.toStdString() << python.readAllStandardError().toStdString();
    // d4 is the fifth day, the 20th: its PDF must say that there was no movement.
    EXPECT_TRUE(pdfPages(out("d4.csv.pdf")).join('\n').contains("Nenhum movimento no período"));

    // Asked wrongly: one line on stderr and no output.
    const struct {
        const char* name;
        QStringList args;
        // A part of the message that names the options at fault, so that a refusal for another
        // reason does not pass.
        const char* says;
    } refused[] = {
        {"neither a day nor the overdue box", {"--report", "documents"}, "--day DATA ou --overdue"},
        {"both",
         {"--report", "documents", "--day", "06/03/2024", "--overdue"},
         "--day DATA ou --overdue"},
        {"a day outside the period",
         {"--report", "documents", "--day", "01/04/2024"},
         "--day 01/04/2024 fora do período de 04/03/2024 a 31/03/2024"},
        {"a day of another report",
         {"--report", "analytic", "--day", "06/03/2024"},
         "--day e --overdue valem só com --report documents"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // The period comes from march2024(), 04/03 to 31/03, which makes 01/04/2024 the first day
        // outside it.
        const HostRun r = run(march2024() + c.args + QStringList{"--csv", out("x.csv")});
        // Any failure status will do here; the message tells the cases apart.
        EXPECT_NE(r.exitCode, 0);
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
        // No case may write x.csv, so unlike in the other loops there is nothing to remove between
        // the turns.
        EXPECT_FALSE(QFile::exists(out("x.csv")));
    }
}

// Every test of this suite runs once per engine; what concerns a database file is skipped inside
// the tests by asking sqlite().
INSTANTIATE_TEST_SUITE_P(Engines, BatchTest, ::testing::ValuesIn(allEngines()), engineName);

} // namespace
