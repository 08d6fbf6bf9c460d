// The outputs of a run from one forward reading of the statement (what a
// batch run writes) are those the service writes from the rows read whole:
// the CSV byte for byte, the XLSX cell for cell, the PDF page for page, for
// the analytic report of a month with several hundred documents (more rows
// than the query reads at a time) and for the documents of one of its days.
#include "tests/cashflow/cashflowfixture.h"
#include "tests/support/pdftext.h"

#include "cashflow/cashflowreport.h"
#include "output/rows/rowfiles.h"
#include "platform/report/devices.h"
#include "platform/sheet/xlsxworkbook.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace veska::test;
using veska::cashflow::CashFlowReport;
using veska::cashflow::CashFlowRequest;
using veska::cashflow::Layout;

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file, so a comparison of
// two results needs a separate check that something was written.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every cell of the first sheet as openpyxl reads it, a line per row.
QString cellsOf(const QString& path) {
    // Prints the sheet's title and then the repr of each row's values, so a number and the same
    // number held as text come out different. A script that fails leaves the text empty or short.
    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c",
                  "import openpyxl, sys\n"
                  "ws = openpyxl.load_workbook(sys.argv[1], read_only=True).worksheets[0]\n"
                  "print(ws.title)\n"
                  "for row in ws.iter_rows(values_only=True):\n"
                  "    print(repr(row))\n",
                  path});
    python.waitForFinished(60000);
    return QString::fromUtf8(python.readAllStandardOutput());
}

// Runs once per engine. The files of both ways of writing lie side by side in one temporary
// directory, told apart by their base names: whole.* and read.*.
class StreamedOutputs : public EngineTest {
protected:
    void SetUpOnEngine() override {
        QStringList rows;
        // The days run from 4 to 27 March: id 1 falls on the 5th, id 24 is back on the 4th. 29 of
        // the 700 (8, 32, ... 680) fall due on 12 March, the day whose documents are compared.
        for (int id = 1; id <= 700; ++id)
            rows << insert(Receivable{.id = id,
                                      .vencimento = march(4 + id % 24),
                                      .valor = 10 + id * 0.37,
                                      .numero = QStringLiteral("R-%1").arg(id),
                                      .cliente = 10 + id % 2});
        // Days 5 to 24 March. Multiples of 7 get "N" and the others "A", so both approval states
        // are among the rows.
        for (int id = 1; id <= 60; ++id)
            rows << insert(Payable{.id = id,
                                   .vencimento = march(5 + id % 20),
                                   .valor = 5.0 + id,
                                   .aprovacao = id % 7 ? "A" : "N",
                                   .numero = QStringLiteral("P-%1").arg(id)});
        erp.exec(rows);
    }

    // What one way of writing left on disk, in forms that == can compare.
    struct Written {
        QByteArray csv;
        QString cells;
        QStringList pages;
    };

    // Both ways of writing start here. The print time is fixed because two runs made at different
    // moments would otherwise carry different times.
    void prepare(CashFlowReport& report, const CashFlowRequest& request) {
        report.prepare(request);
        report.layout().setPrintDateTime(QDateTime(QDate(2024, 3, 4), QTime(9, 30)));
    }

    Written read(const QString& name) const {
        return {bytesOf(dir.filePath(name + ".csv")), cellsOf(dir.filePath(name + ".xlsx")),
                pdfPages(dir.filePath(name + ".pdf"))};
    }

    // The expected side: one prepared report writes its three files by three separate calls.
    Written whole(const CashFlowRequest& request) {
        CashFlowReport report;
        prepare(report, request);
        report.writeCsv(dir.filePath("whole.csv"));
        report.writeXlsx(dir.filePath("whole.xlsx"));
        report.writePdf(dir.filePath("whole.pdf"));
        return read("whole");
    }

    // The side under test: a single streamOutputs call feeds the CSV, the sheet and the PDF. The
    // caller owns the CSV file and the workbook and has to finish them itself.
    Written streamed(const CashFlowRequest& request) {
        CashFlowReport report;
        prepare(report, request);
        QFile csvFile(dir.filePath("read.csv"));
        EXPECT_TRUE(csvFile.open(QIODevice::WriteOnly));
        veska::rows::CsvRows csv(csvFile);
        veska::sheet::XlsxWorkbook book;
        book.setFileName(dir.filePath("read.xlsx"));
        // cellsOf prints the sheet's title as its first line, so the title has to match the one
        // writeXlsx gives.
        book.worksheet(0).rename(QStringLiteral("Relatório"));
        veska::rows::WorksheetRows sheet(book.worksheet(0));
        CashFlowReport::RowReader reader;
        // Both writers take the query at the same row, so one pass fills both files. The lambdas
        // hold the writers by reference, which therefore have to outlive the run.
        reader.row = [&](veska::data::Query& q) {
            csv.writeRow(q);
            sheet.writeRow(q);
        };
        reader.end = [&](veska::data::Query& q) {
            csv.finish(q);
            sheet.finish(q);
        };
        // The device still exists when read() opens the PDF below, so the file has to be complete
        // once streamOutputs returns.
        veska::report::PdfFileDevice pdf(dir.filePath("read.pdf"));
        EXPECT_TRUE(report.streamOutputs(reader, &pdf));
        EXPECT_FALSE(report.statementOpen()) << "the rows are let go with the run";
        // Closing flushes what QFile still buffers, and the workbook is saved, before the files
        // are opened again by path.
        csvFile.close();
        book.save();
        return read("read");
    }

    CashFlowFixture erp;
    QTemporaryDir dir;
};

TEST_P(StreamedOutputs, AreThoseOfTheRowsReadWhole) {
    struct Case {
        const char* name;
        CashFlowRequest request;
        // A bound the outputs must exceed, so that two empty results cannot pass as equal.
        int leastRows;
    };
    CashFlowRequest analytic{.from = march(4), .to = march(31), .baseDate = march(4)};
    analytic.layout = Layout::Analytic;
    // Copied from the analytic request, so it keeps the month as its period; firstDay and lastDay
    // then narrow the documents to one day.
    CashFlowRequest documents = analytic;
    documents.layout = Layout::Documents;
    documents.firstDay = documents.lastDay = march(12);
    documents.openingBalance = 1000.5;
    const Case cases[] = {
        {"the analytic report of the month", analytic, 700},
        {"the documents of a day", documents, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Written expected = whole(c.request);
        const Written read = streamed(c.request);
        EXPECT_GT(expected.csv.count("\r\n"), c.leastRows);
        EXPECT_EQ(read.csv, expected.csv);
        // The title takes a line too, so the count of line ends is one more than the count of
        // rows.
        EXPECT_GT(expected.cells.count('\n'), c.leastRows);
        EXPECT_EQ(read.cells, expected.cells);
        EXPECT_GE(expected.pages.size(), 1);
        EXPECT_EQ(read.pages, expected.pages);
    }
}

// The synthetic report works its lines out of all its rows first.
TEST_P(StreamedOutputs, TheSyntheticReportIsNotReadForward) {
    CashFlowReport report;
    prepare(report, {.from = march(4), .to = march(31), .baseDate = march(4)});
    // An empty reader and no device are enough here, as the refusal has to come before either is
    // needed.
    EXPECT_THROW(report.streamOutputs({}, nullptr), veska::Error);
}

INSTANTIATE_TEST_SUITE_P(Engines, StreamedOutputs, ::testing::ValuesIn(allEngines()), engineName);

} // namespace
