/*
 * Prints a report's pages through one QPainter that stays open for the whole job, on a print queue
 * or into a PDF file. generate() has setUp choose the printer and perhaps show the dialog, then
 * hands this object to the engine as its page sink, so beginDocument relies on the QPrinter that
 * setUp made. Pages print as they arrive until one needs the total page count; from there on they
 * are held, and endDocument prints them.
 */
#include "platform/report/widgets/printerdevice.h"

#include "platform/report/pagepainter.h"
#include "platform/report/reportengine.h"
#include "platform/report/reporterror.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace veska::report {

namespace {

PrintDialogHandler& dialogHandler() {
    static PrintDialogHandler handler;
    return handler;
}

bool standardPrintDialog(QPrinter& printer) {
    QPrintDialog dialog(&printer);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // The dialog opens before the report is laid out, so the number of pages is not known yet and
    // the range offered is only a wide bound.
    dialog.setMinMax(1, 9999);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

void installPrinterDevice() {
    setPrinterDeviceFactory([](const PrinterTarget& target, PrintDialog dialog) {
        return std::make_unique<PrinterDevice>(target, dialog);
    });
}

void setPrintDialogHandler(PrintDialogHandler handler) {
    dialogHandler() = std::move(handler);
}

PrinterDevice::PrinterDevice(PrinterTarget target, PrintDialog dialog)
    : target_(std::move(target)), dialog_(dialog), language_(activeLanguage()) {}

PrinterDevice::~PrinterDevice() {
    abortDocument();
}

bool PrinterDevice::generate(Report& report, const ProgressHandler& progress) {
    // Set before setUp, so that its errors come in the report's language and not in the one active
    // when the device was made.
    language_ = report.language();
    if (!setUp(report.spoolName()))
        return false;
    return ReportEngine(report).generate(*this, progress) == ReportEngine::Outcome::Completed;
}

bool PrinterDevice::setUp(const QString& documentName) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!target_.pdfFile.isEmpty()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(target_.pdfFile);
    } else if (!target_.printerName.isEmpty()) {
        if (QPrinterInfo::printerInfo(target_.printerName).isNull())
            throw ReportError(text(language_, Text::PrinterNotFound).arg(target_.printerName));
        printer_->setPrinterName(target_.printerName);
    } else {
        const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
        if (defaultPrinter.isNull())
            throw ReportError(text(language_, Text::NoPrinter));
        printer_->setPrinterName(defaultPrinter.printerName());
    }
    printer_->setDocName(documentName);
    printer_->setFullPage(true);
    if (dialog_ == PrintDialog::Hidden)
        return true;
    const PrintDialogHandler& handler = dialogHandler();
    return handler ? handler(*printer_) : standardPrintDialog(*printer_);
}

void PrinterDevice::beginDocument(const DocumentInfo& info) {
    printer_->setPageLayout(pageLayoutFor(info.pageSize));
    // Set again because setPageLayout replaces the whole layout, its page mode included.
    printer_->setFullPage(true);
    if (!painter_.begin(printer_.get())) {
        throw ReportError(text(language_, Text::PrinterFailed).arg(where()));
    }
    printed_ = 0;
    added_ = 0;
    held_.clear();
}

QString PrinterDevice::where() const {
    return target_.pdfFile.isEmpty() ? printer_->printerName() : target_.pdfFile;
}

// Without a chosen range every page is wanted. From 2 to 4 takes pages 2, 3 and 4; a range with no
// end, from 3 to 0, takes page 3 alone.
bool PrinterDevice::wanted(int pageNumber) const {
    if (printer_->printRange() != QPrinter::PageRange || printer_->fromPage() <= 0)
        return true;
    const int last = printer_->toPage() > 0 ? printer_->toPage() : printer_->fromPage();
    return pageNumber >= printer_->fromPage() && pageNumber <= last;
}

void PrinterDevice::addPage(Page&& page) {
    // Counted before the range test: with pages 2 to 3 chosen out of 10, the texts that name the
    // page count still get 10.
    ++added_;
    if (!wanted(page.number))
        return;
    // Paper cannot be painted again: a page that names the page count waits
    // for it, and the pages after it wait with it.
    if (!held_.empty() || page.awaitsPageCount()) {
        held_.push_back(std::move(page));
        return;
    }
    printPage(page);
}

void PrinterDevice::printPage(const Page& page) {
    // QPainter::begin has already opened the first sheet, so a new one is asked for only between
    // pages; asking before the first would leave a blank sheet.
    if (printed_ > 0)
        printer_->newPage();
    paintPage(painter_, page, printer_->resolution() / 72.0);
    ++printed_;
}

void PrinterDevice::endDocument() {
    for (Page& page : held_) {
        page.resolvePageCount(added_);
        printPage(page);
    }
    held_.clear();
    if (!painter_.end())
        throw ReportError(text(language_, Text::PrinterFailed).arg(where()));
}

// Runs from the destructor too. After endDocument the painter is no longer active, so the early
// return leaves the finished PDF in place.
void PrinterDevice::abortDocument() noexcept {
    held_.clear();
    if (!painter_.isActive())
        return;
    printer_->abort();
    painter_.end();
    // A PDF standing in for the printer would be cut short: it goes, as a
    // cancelled job leaves no paper.
    if (!target_.pdfFile.isEmpty())
        QFile::remove(target_.pdfFile);
}

} // namespace veska::report
