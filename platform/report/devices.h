#pragma once
// The output devices of generated pages besides the screen viewer.
//
// PdfFileDevice writes a PDF through QPdfWriter with the texts kept as text (a
// PDF reader can search and copy them). It writes to a temporary file and
// replaces the target only when the whole report was written, so a failed or
// cancelled generation leaves an existing file as it was.
//
// PrinterDevice prints through QPrinter on the printer its target names: a
// print queue of the system by name, else the system's default printer. A
// target may instead name a PDF file that stands in for the printer: the way
// to print on a machine without one. The print dialog shows first when asked
// for (the user's cancel prints nothing).
//
//   PrinterDevice printer(Language::Portuguese, {.printerName = "financeiro"});
//   if (printer.setUp("Relatório", /*showDialog=*/false))
//       ReportEngine(report).generate(printer);
//
//   setDefaultPrinterTarget({.pdfFile = "/tmp/impresso.pdf"});  // every printer
//   device of the process that is not given a target of its own writes there
//
// Tests and applications without a person in front answer the print dialog
// through setPrintDialogHandler.
#include "platform/report/displaylist.h"
#include "platform/report/language.h"

#include <QPainter>

#include <functional>
#include <memory>

class QPdfWriter;
class QPrinter;
class QSaveFile;

namespace veska::report {

// Where printed pages go.
struct PrinterTarget {
    QString printerName; // a print queue; empty: the system's default printer
    QString pdfFile;     // when set, a PDF file takes the printer's place
};

// The target of printer devices that are not given one; the default printer
// unless set. For applications without a printer, and tests.
void setDefaultPrinterTarget(const PrinterTarget& target);
PrinterTarget defaultPrinterTarget();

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
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    int pages_ = 0;
};

// Shows a print dialog for the printer; returns false when the user cancelled.
using PrintDialogHandler = std::function<bool(QPrinter& printer)>;
// Replaces the dialog (an empty handler restores the standard QPrintDialog).
void setPrintDialogHandler(PrintDialogHandler handler);

class PrinterDevice final : public PageSink {
public:
    PrinterDevice(Language language, PrinterTarget target);
    ~PrinterDevice() override;

    // Chooses the target's printer (or its PDF file) and shows the print
    // dialog when asked. False when the user cancelled the dialog. Throws
    // ReportError when the named printer does not exist, or when no printer
    // is named and none is installed.
    bool setUp(const QString& documentName, bool showDialog);
    QPrinter& printer() { return *printer_; }

    void beginDocument(const DocumentInfo& info) override;
    void addPage(Page&& page) override;
    void endDocument() override;
    void abortDocument() noexcept override;

private:
    bool wanted(int pageNumber) const;
    QString where() const;

    Language language_;
    PrinterTarget target_;
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    int printed_ = 0;
};

} // namespace veska::report
