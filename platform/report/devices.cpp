#include "platform/report/devices.h"

#include "platform/i18n/systemerrors.h"
#include "platform/report/pdfdocument.h"
#include "platform/report/reporterror.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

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
    // The file is written beside its target and renamed over it: over a
    // device or a pipe that would put a file in its place.
    if (const QFileInfo target(path_); target.exists() && !target.isFile())
        throw ReportError(text(language_, Text::NotAFile).arg(path_));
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
    errno = 0;
    const bool complete = document_->finish();
    document_.reset();
    const bool written = complete && file_->commit();
    // The file's own text says "Unknown error" for a full disk; the
    // system's reason is still in errno.
    const int error = errno;
    if (!written)
        abortDocument();
    file_.reset();
    if (!written && error != 0)
        throw ReportError(
            text(language_, Text::FileFailed)
                .arg(path_, i18n::systemErrorText(error, static_cast<int>(language_))));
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
