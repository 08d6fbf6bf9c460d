#include "platform/report/devices.h"

#include "platform/report/pagepainter.h"
#include "platform/report/reporterror.h"

#include <QFile>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace veska::report {

namespace {

constexpr int pdfResolution = 1200;

// QPageSize would match a landscape size to the portrait paper of the same
// name, so the orientation is stated apart from the portrait size.
QPageLayout layoutFor(const QSizeF& sizeInPoints) {
    const bool landscape = sizeInPoints.width() > sizeInPoints.height();
    const QSizeF portrait = landscape ? sizeInPoints.transposed() : sizeInPoints;
    return QPageLayout(QPageSize(portrait, QPageSize::Point, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

PrintDialogHandler& dialogHandler() {
    static PrintDialogHandler handler;
    return handler;
}

bool standardPrintDialog(QPrinter& printer) {
    QPrintDialog dialog(&printer);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(1, 9999);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

// ---------------------------------------------------------------- PDF file

PdfFileDevice::PdfFileDevice(QString path, Language language)
    : path_(std::move(path)), language_(language) {}

PdfFileDevice::~PdfFileDevice() {
    abortDocument();
}

void PdfFileDevice::beginDocument(const DocumentInfo& info) {
    file_ = std::make_unique<QSaveFile>(path_);
    if (!file_->open(QIODevice::WriteOnly)) {
        file_.reset();
        throw ReportError(text(language_, Text::PdfFailed).arg(path_));
    }
    writer_ = std::make_unique<QPdfWriter>(file_.get());
    writer_->setResolution(pdfResolution);
    writer_->setPageLayout(layoutFor(info.pageSize));
    writer_->setTitle(info.title);
    writer_->setCreator(QStringLiteral("VESKA"));
    if (!painter_.begin(writer_.get())) {
        abortDocument();
        throw ReportError(text(language_, Text::PdfFailed).arg(path_));
    }
    pages_ = 0;
}

void PdfFileDevice::addPage(Page&& page) {
    if (pages_ > 0) {
        writer_->setPageLayout(layoutFor(page.size));
        writer_->newPage();
    }
    paintPage(painter_, page, pdfResolution / 72.0);
    ++pages_;
}

void PdfFileDevice::endDocument() {
    painter_.end();
    writer_.reset();
    const bool written = file_->commit();
    file_.reset();
    if (!written)
        throw ReportError(text(language_, Text::PdfFailed).arg(path_));
}

void PdfFileDevice::abortDocument() noexcept {
    if (painter_.isActive())
        painter_.end();
    writer_.reset();
    if (file_) {
        file_->cancelWriting();
        file_.reset();
    }
}

// ---------------------------------------------------------------- printer

void setPrintDialogHandler(PrintDialogHandler handler) {
    dialogHandler() = std::move(handler);
}

namespace {
PrinterTarget& defaultTarget() {
    static PrinterTarget target;
    return target;
}
} // namespace

void setDefaultPrinterTarget(const PrinterTarget& target) {
    defaultTarget() = target;
}

PrinterTarget defaultPrinterTarget() {
    return defaultTarget();
}

PrinterDevice::PrinterDevice(Language language, PrinterTarget target)
    : language_(language), target_(std::move(target)) {}

PrinterDevice::~PrinterDevice() {
    abortDocument();
}

bool PrinterDevice::setUp(const QString& documentName, bool showDialog) {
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
    if (!showDialog)
        return true;
    const PrintDialogHandler& handler = dialogHandler();
    return handler ? handler(*printer_) : standardPrintDialog(*printer_);
}

void PrinterDevice::beginDocument(const DocumentInfo& info) {
    printer_->setPageLayout(layoutFor(info.pageSize));
    printer_->setFullPage(true);
    if (!painter_.begin(printer_.get())) {
        throw ReportError(text(language_, Text::PrinterFailed).arg(where()));
    }
    printed_ = 0;
}

QString PrinterDevice::where() const {
    return target_.pdfFile.isEmpty() ? printer_->printerName() : target_.pdfFile;
}

bool PrinterDevice::wanted(int pageNumber) const {
    if (printer_->printRange() != QPrinter::PageRange || printer_->fromPage() <= 0)
        return true;
    const int last = printer_->toPage() > 0 ? printer_->toPage() : printer_->fromPage();
    return pageNumber >= printer_->fromPage() && pageNumber <= last;
}

void PrinterDevice::addPage(Page&& page) {
    if (!wanted(page.number))
        return;
    if (printed_ > 0)
        printer_->newPage();
    paintPage(painter_, page, printer_->resolution() / 72.0);
    ++printed_;
}

void PrinterDevice::endDocument() {
    if (!painter_.end())
        throw ReportError(text(language_, Text::PrinterFailed).arg(where()));
}

void PrinterDevice::abortDocument() noexcept {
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
