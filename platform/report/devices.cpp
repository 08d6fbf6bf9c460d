#include "platform/report/devices.h"

#include "platform/report/pdfdocument.h"
#include "platform/report/reporterror.h"

#include <QSaveFile>

namespace veska::report {

namespace {

PrinterTarget& defaultTarget() {
    static PrinterTarget target;
    return target;
}

PrinterSinkFactory& printerFactory() {
    static PrinterSinkFactory factory;
    return factory;
}

} // namespace

QPageLayout pageLayoutFor(const QSizeF& sizeInPoints) {
    const bool landscape = sizeInPoints.width() > sizeInPoints.height();
    const QSizeF portrait = landscape ? sizeInPoints.transposed() : sizeInPoints;
    return QPageLayout(QPageSize(portrait, QPageSize::Point, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

// ---------------------------------------------------------------- PDF file

PdfFileDevice::PdfFileDevice(QString path, Language language)
    : path_(std::move(path)), language_(language) {}

PdfFileDevice::~PdfFileDevice() {
    abortDocument();
}

void PdfFileDevice::beginDocument(const DocumentInfo& info) {
    abortDocument();
    file_ = std::make_unique<QSaveFile>(path_);
    if (!file_->open(QIODevice::WriteOnly)) {
        file_.reset();
        throw ReportError(text(language_, Text::PdfFailed).arg(path_));
    }
    document_ = std::make_unique<PdfDocument>(file_.get(), info.title);
    pages_ = 0;
}

void PdfFileDevice::addPage(Page&& page) {
    document_->addPage(page);
    ++pages_;
}

void PdfFileDevice::endDocument() {
    const bool complete = document_->finish();
    document_.reset();
    const bool written = complete && file_->commit();
    if (!written)
        abortDocument();
    file_.reset();
    if (!written)
        throw ReportError(text(language_, Text::PdfFailed).arg(path_));
}

void PdfFileDevice::abortDocument() noexcept {
    document_.reset();
    if (file_) {
        file_->cancelWriting();
        file_.reset();
    }
}

// ---------------------------------------------------------------- printer

void setDefaultPrinterTarget(const PrinterTarget& target) {
    defaultTarget() = target;
}

PrinterTarget defaultPrinterTarget() {
    return defaultTarget();
}

void setPrinterSinkFactory(PrinterSinkFactory factory) {
    printerFactory() = std::move(factory);
}

std::unique_ptr<PrinterSink> makePrinterSink(Language language, const PrinterTarget& target) {
    const PrinterSinkFactory& factory = printerFactory();
    if (!factory)
        throw ReportError(text(language, Text::NoPrinterDevice));
    return factory(language, target);
}

} // namespace veska::report
