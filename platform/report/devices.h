#pragma once
// The output devices of generated pages besides the screen viewer.
//
// PdfFileDevice writes a PDF of its own (PdfDocument) with the texts kept as
// text in the embedded report fonts (a PDF reader can search and copy them),
// placed where QPainter places them on the screen and the printer. It writes to a temporary file
// and replaces the target only when the whole report was written, so a failed or cancelled
// generation leaves an existing file as it was.
//
//   PdfFileDevice pdf("/tmp/fluxo.pdf", Language::Portuguese);
//   ReportEngine(report).generate(pdf);
//
// Device "Printer" prints on a printer target: a print queue by name, the
// system's default printer, or a PDF file standing in for the printer.
// Printing needs Qt's print support, which rests on Qt Widgets, so the
// printer device itself is in platform/report/widgets (PrinterDevice); this
// library knows it as a PrinterSink made by the factory the program installs
// (installPrinterDevice()). Without one, printing is refused with an error.
//
//   setDefaultPrinterTarget({.pdfFile = "/tmp/impresso.pdf"});  // every printer
//   device of the process that is not given a target of its own writes there
#include "platform/report/displaylist.h"
#include "platform/report/language.h"

#include <QPageLayout>
#include <QPainter>

#include <functional>
#include <memory>

class QSaveFile;

namespace veska::report {

class PdfDocument;

// Where printed pages go.
struct PrinterTarget {
    QString printerName; // a print queue; empty: the system's default printer
    QString pdfFile;     // when set, a PDF file takes the printer's place
};

// The target of printer devices that are not given one; the default printer
// unless set. For applications without a printer, and tests.
void setDefaultPrinterTarget(const PrinterTarget& target);
PrinterTarget defaultPrinterTarget();

// The page layout of a page of that size in points, with no margins: a
// landscape size is stated as the portrait paper turned, as QPageSize would
// otherwise match it to the portrait paper of the same name.
QPageLayout pageLayoutFor(const QSizeF& sizeInPoints);

class PdfFileDevice final : public PageSink {
public:
    PdfFileDevice(QString path, Language language);
    ~PdfFileDevice() override;

    void beginDocument(const DocumentInfo& info) override;
    void addPage(Page&& page) override;
    void endDocument() override;
    void abortDocument() noexcept override;

    int pagesWritten() const { return pages_; }

private:
    QString path_;
    Language language_;
    std::unique_ptr<QSaveFile> file_;
    std::unique_ptr<PdfDocument> document_;
    int pages_ = 0;
};

// A printer as the report sees it: a page sink that first chooses its
// printer, maybe through the print dialog.
class PrinterSink : public PageSink {
public:
    // False when the user cancelled the print dialog; throws ReportError when
    // the target's printer cannot be had.
    virtual bool setUp(const QString& documentName, bool showDialog) = 0;
};

using PrinterSinkFactory =
    std::function<std::unique_ptr<PrinterSink>(Language language, const PrinterTarget& target)>;
// The maker of device "Printer" for the whole process (installPrinterDevice()
// sets it); an empty factory leaves the process unable to print.
void setPrinterSinkFactory(PrinterSinkFactory factory);
// A printer for the target; throws ReportError when no factory is installed.
std::unique_ptr<PrinterSink> makePrinterSink(Language language, const PrinterTarget& target);

} // namespace veska::report
