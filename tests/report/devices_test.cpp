// The PDF file and printer devices, read back with poppler's pdftotext,
// pdfinfo and pdffonts: the texts are searchable text, the pages and their
// wording are right, and a failed run leaves nothing half-written.
#include "reporttestsupport.h"
#include "samplereports.h"

#include "platform/report/devices.h"
#include "platform/report/reportengine.h"
#include "platform/report/reporterror.h"
#include "platform/report/widgets/printerdevice.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include "tests/support/errorof.h"
#include "tests/support/printertarget.h"
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace veska::report;
using namespace reporttest;
using veska::test::errorOf;

namespace {

QString samplePath(const QString& name) {
    // Qualified because this function hides the one from reporttest inside the unnamed namespace.
    return reporttest::samplePath("", name);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, so a test that expects no file also has to ask
    // whether it exists.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // ASSERT needs a function returning void, and a failure leaves this helper only. The bytes are
    // on disk when it returns, since the QFile closes as it goes out of scope.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// ---------------------------------------------------------------- PDF file

TEST(ReportPdfFileDevice, DailyCashFlowPrintsSearchableTextWithItsFormatsAndPageCount) {
    // The sample's period, 04/03/2024 to 01/06/2024, is 90 days counting both ends and takes two
    // pages. The dates, page numbers and amounts checked below all depend on that default.
    DailyCashFlowSample sample;
    Report& report = sample.report();
    const QString path = samplePath("fluxo-sintetico.pdf");
    PdfFileDevice pdf(path);
    ASSERT_TRUE(report.print(pdf));

    const QStringList pages = pdfPages(path);
    // An ASSERT, since pages[1] is read further down.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pdfInfo(path).contains(QRegularExpression("Pages:\\s+2\\b")));
    // The line break after the title makes a longer title fail, just as the word boundary above
    // keeps 2 from matching 20.
    EXPECT_TRUE(pdfInfo(path).contains(QRegularExpression("Title:\\s+Relatório\n")));
    for (int i = 0; i < pages.size(); ++i) {
        const QString& page = pages[i];
        EXPECT_TRUE(page.contains("Fluxo de Caixa"));
        EXPECT_TRUE(page.contains(QString("Página %1 de 2").arg(i + 1))) << i;
        EXPECT_TRUE(page.contains(QRegularExpression("Emissão:\\s+04/03/2024 10:15:30")));
        EXPECT_TRUE(page.contains("Saldo Disponível:"));
        EXPECT_TRUE(page.contains("152.340,75"));
    }
    EXPECT_TRUE(pages[0].contains(QRegularExpression("Período:\\s+04/03/2024\\s+a\\s+01/06/2024")));
    EXPECT_TRUE(pages[0].contains("04/03/2024"));
    // The grand total prints once, on the last page, after the last day.
    EXPECT_FALSE(pages[0].contains("TOTAL"));
    const QString last = pages[1];
    ASSERT_TRUE(last.contains("TOTAL"));
    // Compares positions in the extracted text, so this is about the reading order on the page and
    // not merely about both texts being there.
    EXPECT_GT(last.indexOf("TOTAL"), last.indexOf("01/06/2024"));
    // The expected totals come from the sample, which knows its own rows, and not from the report
    // being tested.
    EXPECT_TRUE(last.contains(sample.totalReceipts())) << sample.totalReceipts().toStdString();
    EXPECT_TRUE(last.contains(sample.totalPayments())) << sample.totalPayments().toStdString();
    EXPECT_TRUE(last.contains("Atrasados"));
    EXPECT_TRUE(last.contains("18.760,40"));
}

TEST(ReportPdfFileDevice, ArialIsEmbeddedAsTheMetricCompatibleLiberationSans) {
    DailyCashFlowSample sample(7);
    const QString path = scratchPath("fontes.pdf");
    PdfFileDevice pdf(path);
    ASSERT_TRUE(sample.report().print(pdf));
    const QString fonts = pdfFonts(path);
    EXPECT_TRUE(fonts.contains("LiberationSans-Bold")) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains("LiberationSans-Italic")) << fonts.toStdString();
    // pdffonts shows in neighbouring columns whether a font is embedded and whether it is a
    // subset. A font that is not embedded has "no" in both, which this pattern finds.
    EXPECT_FALSE(fonts.contains(QRegularExpression("\\bno\\s+no\\b"))) << "every font embedded";
}

TEST(ReportPdfFileDevice, DocumentListPrintsSectionsOnTheirOwnLandscapePages) {
    // The two flags ask for receipts and for payments. With both set, the report has two titled
    // sections and a closing summary.
    DocumentListSample sample(DocumentListSample::month(), true, true);
    const QString path = samplePath("fluxo-analitico.pdf");
    PdfFileDevice pdf(path);
    ASSERT_TRUE(sample.report().print(pdf));

    // 842 x 595 is A4 on its side; the portrait reports give 595 x 842.
    EXPECT_TRUE(pdfInfo(path).contains("Page size:       842 x 595 pts (A4)"))
        << pdfInfo(path).toStdString();
    const QStringList pages = pdfPages(path);
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("Recebimentos"));
    EXPECT_FALSE(pages[0].contains("Pagamentos"));
    EXPECT_FALSE(pages[0].contains("Ag.Aprovação"));
    // Ends as the last page that mentions payments, because the loop does not stop at the first
    // one. It stays -1 if there is none.
    int paymentsPage = -1;
    for (int i = 0; i < pages.size(); ++i)
        if (pages[i].contains("Pagamentos"))
            paymentsPage = i;
    // Rules out both -1 and the first page, so the index below is valid and the payments really
    // start on a page after the receipts.
    ASSERT_GT(paymentsPage, 0);
    EXPECT_TRUE(pages[paymentsPage].contains("Ag.Aprovação"));
    EXPECT_TRUE(pages[paymentsPage].contains("Observação"));
    EXPECT_TRUE(pages.last().contains("Saldo Inicial"));
    EXPECT_TRUE(pages.last().contains("98.250,30"));
    // The number printed on the last page has to equal the count of pages pdftotext returned.
    EXPECT_TRUE(
        pages.last().contains(QRegularExpression(QString("Pag\\.:\\s+%1\\b").arg(pages.size()))));
}

TEST(ReportPdfFileDevice, OnlyReceiptsHaveNoSectionTitleNoApprovalColumnAndNoSummary) {
    DocumentListSample sample(DocumentListSample::month(), true, false);
    const QString path = scratchPath("so-receber.pdf");
    PdfFileDevice pdf(path);
    ASSERT_TRUE(sample.report().print(pdf));
    // The pages are joined so that the absences below hold for the whole document.
    const QString text = pdfPages(path).join('\f');
    EXPECT_FALSE(text.contains("Recebimentos"));
    EXPECT_FALSE(text.contains("Ag.Aprovação"));
    EXPECT_FALSE(text.contains("Saldo Inicial"));
    // Shows that rows were printed; an empty document would pass the three checks above.
    EXPECT_TRUE(text.contains("AGROPECUÁRIA BOA VISTA LTDA"));
}

TEST(ReportPdfFileDevice, PaymentAwaitingApprovalShowsItsAmountTwice) {
    // The last value of a row is the amount awaiting approval: 4321.09 for DUP 901, equal to its
    // amount, and 0 for DUP 902. The first should print 4.321,09 in two columns, the second 100,00
    // in one.
    std::vector<DocumentRow> rows = {
        {2, QDate(2024, 2, 20), "DUP 901", QDate(2024, 3, 11), "FAZENDA SANTA RITA", 4321.09, "",
         4321.09},
        {2, QDate(2024, 2, 20), "DUP 902", QDate(2024, 3, 11), "POSTO TREVO", 100, "", 0}};
    DocumentListSample sample(rows, false, true);
    const QString path = scratchPath("aprovacao.pdf");
    PdfFileDevice pdf(path);
    ASSERT_TRUE(sample.report().print(pdf));
    const QString text = pdfPages(path).join('\f');
    const QStringList lines = text.split('\n');
    const auto line = std::find_if(lines.begin(), lines.end(),
                                   [](const QString& l) { return l.contains("DUP 901"); });
    // Checked before the iterator is dereferenced, which would be undefined at the end of the
    // list.
    ASSERT_NE(line, lines.end());
    EXPECT_EQ(line->count("4.321,09"), 2) << line->toStdString();
    const auto other = std::find_if(lines.begin(), lines.end(),
                                    [](const QString& l) { return l.contains("DUP 902"); });
    ASSERT_NE(other, lines.end());
    EXPECT_EQ(other->count("100,00"), 1) << other->toStdString();
}

// An error or a cancel in the midst of the report: written atomically, an
// existing file stays as it was and nothing is left beside it; written
// straight to a path its caller stages, the cut file goes.
TEST(ReportPdfFileDevice, FailedOrCancelledGenerationLeavesNoCutFile) {
    // A case fails either by an exception from a footer or by a progress handler that says stop.
    // What should be left on disk depends on the way of writing, not on the kind of failure.
    struct Case {
        const char* name;
        FileWrite write;
        bool cancel; // else an error
        bool oldFileStays;
    };
    const Case cases[] = {
        {"atomic, error", FileWrite::Atomic, false, true},
        {"atomic, cancel", FileWrite::Atomic, true, true},
        {"direct, error", FileWrite::Direct, false, false},
        {"direct, cancel", FileWrite::Direct, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = scratchPath("existente.pdf");
        // Gives both ways of writing an older file to meet: atomic writing has to keep these
        // bytes, while direct writing has already overwritten them and removes the file.
        writeFile(path, "conteúdo anterior");
        DailyCashFlowSample sample;
        int footers = 0;
        if (!c.cancel)
            sample.report().pageFooter().beforePrint = [&] {
                // The footer is printed once a page, so the second call comes when page 1 is
                // complete and page 2 is nearly so.
                if (++footers == 2) // the second page, the first one already written
                    throw ReportError("falha no meio do relatório");
            };
        // Returning false cancels. Generation goes on while the page reported is below 1 and stops
        // at the first report of 1 or more.
        const ProgressHandler stopAtPage2 = [](const GenerationProgress& p) { return p.page < 1; };
        // Still alive when the files are checked below, so the clean-up has to be done by the time
        // print() returns or throws, not in the destructor.
        PdfFileDevice pdf(path, c.write);
        if (c.cancel) {
            // A cancel is an ordinary result, false, while an error leaves print() as an
            // exception. Callers have to handle both.
            EXPECT_FALSE(sample.report().print(pdf, stopAtPage2));
        } else {
            EXPECT_THROW(sample.report().print(pdf), ReportError);
        }
        EXPECT_EQ(readFile(path), c.oldFileStays ? QByteArray("conteúdo anterior") : QByteArray());
        EXPECT_EQ(QFile::exists(path), c.oldFileStays);
        // The wildcard also finds a temporary file named after the target, so the count is 1 when
        // just the old file is there and 0 when nothing is.
        EXPECT_EQ(QDir(QFileInfo(path).path()).entryList({"existente.pdf*"}, QDir::Files).size(),
                  c.oldFileStays ? 1 : 0);
        QFile::remove(path);
    }
}

TEST(ReportPdfFileDevice, UnwritablePathIsAnErrorNamingThePath) {
    for (FileWrite write : {FileWrite::Atomic, FileWrite::Direct}) {
        SCOPED_TRACE(write == FileWrite::Atomic ? "atomic" : "direct");
        DailyCashFlowSample sample(3);
        // The folder is missing and the device must not create it. Both ways of writing have to
        // give an error that names the full path asked for.
        const QString path = scratchPath("pasta-que-nao-existe/relatorio.pdf");
        PdfFileDevice pdf(path, write);
        const QString error = errorOf<ReportError>([&] { sample.report().print(pdf); });
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_FALSE(QFile::exists(path));
    }
}

// A PDF is written beside its target and renamed over it; a pipe or a folder
// in the target's place stays what it is.
TEST(ReportPdfFileDevice, APipeOrAFolderIsNoFileToReplace) {
    const QString pipe = scratchPath("relatorio-pipe.pdf");
    const QString folder = scratchPath("relatorio-pasta.pdf");
    // mkfifo fails if the name is taken, so a pipe left by an interrupted run has to go first.
    QFile::remove(pipe);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QDir().mkpath(folder);
    for (const QString& path : {pipe, folder}) {
        SCOPED_TRACE(path.toStdString());
        DailyCashFlowSample sample(3);
        PdfFileDevice pdf(path);
        // The refusal has to come before the target is opened for writing: opening a pipe that
        // nobody reads would block, and the test would hang.
        const QString error = errorOf<ReportError>([&] { sample.report().print(pdf); });
        EXPECT_TRUE(error.contains(QStringLiteral("não é um arquivo comum")))
            << error.toStdString();
        // Looks at the path after the attempt without opening it. It must still exist and still
        // not be a regular file, so neither the pipe nor the folder was replaced.
        const QFileInfo after(path);
        EXPECT_FALSE(after.isFile());
        EXPECT_TRUE(after.exists());
    }
    QFile::remove(pipe);
    QDir(folder).removeRecursively();
}

TEST(ReportPdfFileDevice, WithoutAFileNameIsAnError) {
    Report report;
    // An empty path is accepted by the constructor; the error comes from print().
    PdfFileDevice pdf({});
    EXPECT_THROW(report.print(pdf), ReportError);
}

// ---------------------------------------------------------------- printer

TEST(ReportPrinterDevice, PrintsToThePdfStandingInForThePrinterWithoutADialog) {
    const QString path = scratchPath("impressora.pdf");
    // Removes the output of an earlier run, so the pages read below can only be from this one.
    QFile::remove(path);
    veska::test::PrinterToPdf printerPdf(path);
    bool dialogShown = false;
    // The assignment is also the return value, so the handler notes the call and accepts. If the
    // dialog did appear, printing would go on and the check below would report it.
    setPrintDialogHandler([&](QPrinter&) { return dialogShown = true; });
    DailyCashFlowSample sample;
    PrinterDevice printer(defaultPrinterTarget(), PrintDialog::Hidden);
    ASSERT_TRUE(sample.report().print(printer));
    // The handler is shared by the whole program and refers to a local variable of this test, so
    // it must not stay installed.
    setPrintDialogHandler({});
    EXPECT_FALSE(dialogShown);
    const QStringList pages = pdfPages(path);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[1].contains("Página 2 de 2"));
    EXPECT_TRUE(pdfInfo(path).contains("Page size:       595 x 842 pts (A4)"))
        << pdfInfo(path).toStdString();
}

TEST(ReportPrinterDevice, CancelledDialogPrintsNothing) {
    const QString path = scratchPath("cancelado.pdf");
    QFile::remove(path);
    veska::test::PrinterToPdf printerPdf(path);
    // Returning false is the user pressing Cancel.
    setPrintDialogHandler([](QPrinter&) { return false; });
    DailyCashFlowSample sample(3);
    int firsts = 0;
    // Counts how often the report goes to its first row. Zero shows that the dialog is asked
    // before any data is read.
    sample.pipeline().onFirst = [&] { ++firsts; };
    PrinterDevice printer(defaultPrinterTarget(), PrintDialog::Shown);
    // A cancelled dialog gives false, as a cancel during generation does, and not an exception.
    EXPECT_FALSE(sample.report().print(printer));
    setPrintDialogHandler({});
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(firsts, 0) << "nothing is generated after a cancel";
}

TEST(ReportPrinterDevice, PageRangeChosenInTheDialogIsHonoured) {
    const QString path = scratchPath("intervalo.pdf");
    veska::test::PrinterToPdf printerPdf(path);
    // The handler receives the printer itself and sets on it what a user would choose: from page 2
    // to page 2.
    setPrintDialogHandler([](QPrinter& printer) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 2);
        return true;
    });
    DailyCashFlowSample sample;
    PrinterDevice printer(defaultPrinterTarget(), PrintDialog::Shown);
    ASSERT_TRUE(sample.report().print(printer));
    setPrintDialogHandler({});
    const QStringList pages = pdfPages(path);
    ASSERT_EQ(pages.size(), 1);
    // One page is printed, yet it says 2 of 2: the numbers are those of the whole report, so the
    // range selects finished pages and does not renumber them.
    EXPECT_TRUE(pages[0].contains("Página 2 de 2"));
}

TEST(ReportPrinterDevice, WithoutAnyPrinterTheErrorSaysSo) {
    // A real default printer would be used here and the error would not occur.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a printer";
    // Puts an empty target in place for this test, so no PDF stands in for the printer.
    veska::test::ScopedPrinterTarget noPdf({});
    DailyCashFlowSample sample(3);
    PrinterDevice printer(defaultPrinterTarget(), PrintDialog::Hidden);
    EXPECT_EQ(errorOf<ReportError>([&] { sample.report().print(printer); }),
              "Nenhuma impressora está instalada.");
}

TEST(ReportPrinterDevice, AProgramWithoutAPrinterDeviceRefusesToPrint) {
    // Takes away the factory that makePrinterDevice() relies on, as in a program that never
    // installed one.
    setPrinterDeviceFactory({});
    DailyCashFlowSample sample(3);
    // Making the device and printing to it are both inside the lambda, so the message is caught
    // whichever of the two raises it.
    EXPECT_EQ(errorOf<ReportError>([&] {
                  sample.report().print(
                      *makePrinterDevice(defaultPrinterTarget(), PrintDialog::Hidden));
              }),
              "Este programa não tem como imprimir relatórios.");
    // The factory is shared by the whole program, so it is put back for the tests that run after
    // this one.
    installPrinterDevice();
}

TEST(ReportPrinterDevice, APrinterNamedThatDoesNotExistIsRefusedByName) {
    veska::test::ScopedPrinterTarget none({});
    DailyCashFlowSample sample(3);
    // Constructing the device with an unknown name succeeds; the name is refused when printing
    // starts, and the message quotes it.
    PrinterDevice printer({.printerName = "sem-fila"}, PrintDialog::Hidden);
    EXPECT_EQ(errorOf<ReportError>([&] { sample.report().print(printer); }),
              "A impressora \"sem-fila\" não existe.");
}

TEST(ReportReentry, PrintRequestedWhileGeneratingIsIgnored) {
    DailyCashFlowSample sample(3);
    const QString path = scratchPath("reentrada.pdf");
    PdfFileDevice pdf(path);
    // Optional, to tell a nested call that returned false from a hook that never ran.
    std::optional<bool> nested;
    // Runs while the outer print() is still generating and asks for the same report on the same
    // device. The inner call has to return false at once, without starting over or disturbing the
    // outer run, which still completes.
    sample.report().summary().beforePrint = [&] { nested = sample.report().print(pdf); };
    ASSERT_TRUE(sample.report().print(pdf));
    ASSERT_TRUE(nested.has_value());
    EXPECT_FALSE(*nested);
}

} // namespace
