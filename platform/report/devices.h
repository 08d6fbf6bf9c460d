#pragma once
// The devices a report is generated into. The caller makes the device and
// hands it to the report; nothing of it stays on the report afterwards.
//
//   PdfFileDevice pdf("/tmp/fluxo.pdf");
//   report.print(pdf);                         // false: cancelled; errors throw
//
//   report.print(*makePrinterDevice({.printerName = "financeiro"}, PrintDialog::Hidden));
//
//   viewer.setReport(&report);                 // the screen viewer is a device too
//   viewer.generate();                         // or report.print(viewer)
//
// PdfFileDevice writes a PDF of its own (PdfDocument) with the texts kept as
// text in the embedded report fonts (a PDF reader can search and copy them),
// placed where QPainter places them on the screen and the printer. It writes
// beside its target and renames the whole file over it at the end, so a
// failed or cancelled generation leaves an existing file as it was and no
// new one. A caller that already stages its outputs that way (a batch run
// whose files appear all or none) asks for FileWrite::Direct instead.
//
// A printer device prints on a printer target: a print queue by name, the
// system's default printer, or a PDF file standing in for the printer.
// Printing needs Qt's print support, which rests on Qt Widgets, so the
// printer device itself is in platform/report/widgets (PrinterDevice); this
// library makes one through the factory the program installs
// (installPrinterDevice()). Without one, printing is refused with an error.
//
//   setDefaultPrinterTarget({.pdfFile = "/tmp/impresso.pdf"});  // for programs
//   without a printer, and tests: the target of the windows' printing
#include "platform/report/displaylist.h"
#include "platform/report/language.h"
#include "platform/report/report.h"

#include <QPageLayout>

#include <functional>
#include <memory>

class QFileDevice;

namespace veska::report {

class PdfDocument;

// Where a report's generated pages go.
class ReportDevice {
public:
    virtual ~ReportDevice();
    // Generates the report into the device. False when it was cancelled: the
    // print dialog, the progress handler, the viewer closed meanwhile; the
    // device then keeps nothing of it. Errors throw.
    virtual bool generate(Report& report, const ProgressHandler& progress) = 0;
};

// Where printed pages go.
struct PrinterTarget {
    QString printerName; // a print queue; empty: the system's default printer
    QString pdfFile;     // when set, a PDF file takes the printer's place
};

// The target the windows print on; the default printer unless set.
void setDefaultPrinterTarget(const PrinterTarget& target);
PrinterTarget defaultPrinterTarget();

// The page layout of a page of that size in points, with no margins: a
// landscape size is stated as the portrait paper turned, as QPageSize would
// otherwise match it to the portrait paper of the same name.
QPageLayout pageLayoutFor(const QSizeF& sizeInPoints);

enum class FileWrite {
    Atomic, // beside the target, renamed over it when complete
    Direct, // the path itself, removed when the report fails or is cancelled
};

class PdfFileDevice final : public ReportDevice, public PageSink {
public:
    explicit PdfFileDevice(QString path, FileWrite write = FileWrite::Atomic);
    ~PdfFileDevice() override;

    // Messages in the report's language. Throws ReportError for an empty
    // path, a path that is no file (a folder, a pipe), or a file that cannot
    // be written (naming the system's reason).
    bool generate(Report& report, const ProgressHandler& progress = {}) override;
    int pagesWritten() const { return pages_; }

    // As a page sink (ReportEngine::generate), messages in the active language.
    void beginDocument(const DocumentInfo& info) override;
    void addPage(Page&& page) override;
    void endDocument() override;
    void abortDocument() noexcept override;

private:
    QString path_;
    FileWrite write_;
    Language language_;
    std::unique_ptr<QFileDevice> file_;
    std::unique_ptr<PdfDocument> document_;
    int pages_ = 0;
};

enum class PrintDialog { Hidden, Shown };

// A printer device for the target, through the factory the program
// installed; with PrintDialog::Shown the user chooses first (a cancel prints
// nothing). Without a factory the device refuses to print with an error.
std::unique_ptr<ReportDevice> makePrinterDevice(const PrinterTarget& target, PrintDialog dialog);

using PrinterDeviceFactory =
    std::function<std::unique_ptr<ReportDevice>(const PrinterTarget& target, PrintDialog dialog)>;
// The maker of printer devices for the whole process (installPrinterDevice()
// sets it); an empty factory leaves the process unable to print.
void setPrinterDeviceFactory(PrinterDeviceFactory factory);

} // namespace veska::report
