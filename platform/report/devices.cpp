/*
 * Writes a report's pages to a PDF file and hands out the device that prints. For a PDF, generate
 * runs the engine with the device itself as its sink; beginDocument opens the file and creates the
 * document that addPage and endDocument rely on. A failed or abandoned document goes through
 * abortDocument, which drops the document before the file it writes to. The default printer target
 * and the printer factory are shared by the whole program.
 */
#include "platform/report/devices.h"

#include "platform/i18n/systemerrors.h"
#include "platform/report/pdfdocument.h"
#include "platform/report/reportengine.h"
#include "platform/report/reporterror.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

namespace veska::report {

namespace {

PrinterTarget& defaultTarget() {
    static PrinterTarget target;
    return target;
}

PrinterDeviceFactory& printerFactory() {
    static PrinterDeviceFactory factory;
    return factory;
}

// What a program that installed no printer device prints on: nothing, and
// it says so in the report's language.
class NoPrinter final : public ReportDevice {
public:
    bool generate(Report& report, const ProgressHandler&) override {
        throw ReportError(text(report.language(), Text::NoPrinterDevice));
    }
};

} // namespace

ReportDevice::~ReportDevice() = default;

// The page size is given upright and the orientation carries the turn: 842 x 595 points becomes
// 595 x 842 with Landscape. A square page counts as portrait.
QPageLayout pageLayoutFor(const QSizeF& sizeInPoints) {
    const bool landscape = sizeInPoints.width() > sizeInPoints.height();
    const QSizeF portrait = landscape ? sizeInPoints.transposed() : sizeInPoints;
    return QPageLayout(QPageSize(portrait, QPageSize::Point, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

// ---------------------------------------------------------------- PDF file

PdfFileDevice::PdfFileDevice(QString path, FileWrite write)
    : path_(std::move(path)), write_(write), language_(activeLanguage()) {}

// A document still open is discarded; after endDocument there is no file left to act on.
PdfFileDevice::~PdfFileDevice() {
    abortDocument();
}

bool PdfFileDevice::generate(Report& report, const ProgressHandler& progress) {
    // Taken before the engine starts, because the errors thrown below are worded in this language.
    language_ = report.language();
    return ReportEngine(report).generate(*this, progress) == ReportEngine::Outcome::Completed;
}

void PdfFileDevice::beginDocument(const DocumentInfo& info) {
    abortDocument();
    if (path_.isEmpty())
        throw ReportError(text(language_, Text::NoPdfFileName));
    // A device or a pipe in the target's place is no file to write: an
    // atomic write would put a file in its place, a direct one write into it.
    if (const QFileInfo target(path_); target.exists() && !target.isFile())
        throw ReportError(text(language_, Text::NotAFile).arg(path_));
    // QSaveFile writes to a temporary file and replaces the target on commit; QFile empties an
    // existing target as soon as it opens.
    if (write_ == FileWrite::Atomic)
        file_ = std::make_unique<QSaveFile>(path_);
    else
        file_ = std::make_unique<QFile>(path_);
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
    // Cleared so that an error number left by an earlier call is not reported as the reason for a
    // failure here.
    errno = 0;
    const bool complete = document_->finish();
    document_.reset();
    bool written = complete;
    if (write_ == FileWrite::Atomic)
        written = written && static_cast<QSaveFile*>(file_.get())->commit();
    else if (written) {
        // The flush pushes out what QFile still buffers, so a write that fails this late is
        // noticed before the close.
        written = file_->flush() && file_->error() == QFileDevice::NoError;
        file_->close();
    }
    // The file's own text says "Unknown error" for a full disk; the
    // system's reason is still in errno.
    const int error = errno;
    // The error number is copied before this call, whose own file operations may change it.
    if (!written)
        abortDocument();
    file_.reset();
    if (!written && error != 0)
        throw ReportError(
            text(language_, Text::FileFailed).arg(path_, i18n::systemErrorText(error, language_)));
    if (!written)
        throw ReportError(text(language_, Text::PdfFailed).arg(path_));
}

// Can be called repeatedly: without an open file it does nothing more. The concrete file type
// follows from write_, as chosen in beginDocument.
void PdfFileDevice::abortDocument() noexcept {
    document_.reset();
    if (!file_)
        return;
    if (write_ == FileWrite::Atomic) {
        // The target keeps the content it had before; only the temporary file is discarded.
        static_cast<QSaveFile*>(file_.get())->cancelWriting();
    } else {
        // Closed first, since Windows does not delete an open file.
        file_->close();
        QFile::remove(path_);
    }
    file_.reset();
}

// ---------------------------------------------------------------- printer

void setDefaultPrinterTarget(const PrinterTarget& target) {
    defaultTarget() = target;
}

PrinterTarget defaultPrinterTarget() {
    return defaultTarget();
}

void setPrinterDeviceFactory(PrinterDeviceFactory factory) {
    printerFactory() = std::move(factory);
}

// Without a factory this still returns a device; the error comes when that device is asked to
// generate.
std::unique_ptr<ReportDevice> makePrinterDevice(const PrinterTarget& target, PrintDialog dialog) {
    const PrinterDeviceFactory& factory = printerFactory();
    if (!factory)
        return std::make_unique<NoPrinter>();
    return factory(target, dialog);
}

} // namespace veska::report
