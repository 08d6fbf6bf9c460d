#pragma once
// The output devices of generated pages besides the screen viewer.
//
// PdfFileDevice writes a PDF through QPdfWriter with the texts kept as text (a
// PDF reader can search and copy them). It writes to a temporary file and
// replaces the target only when the whole report was written, so a failed or
// cancelled generation leaves an existing file as it was.
//
// PrinterDevice prints on the system's default printer through QPrinter. The
// print dialog shows first when asked for (the user's cancel prints nothing).
// When the environment variable VESKA_PRINTER_PDF names a file, the printer
// writes a PDF there instead: the way to print on a machine without one.
//
//   PrinterDevice printer(Language::Portuguese);
//   if (printer.setUp("Relatório", /*showDialog=*/false))
//       ReportEngine(report).generate(printer);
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
    explicit PrinterDevice(Language language);
    ~PrinterDevice() override;

    // Chooses the printer (or the PDF file of VESKA_PRINTER_PDF) and shows the
    // print dialog when asked. False when the user cancelled the dialog.
    // Throws ReportError when no printer is installed.
    bool setUp(const QString& documentName, bool showDialog);
    QPrinter& printer() { return *printer_; }

    void beginDocument(const DocumentInfo& info) override;
    void addPage(Page&& page) override;
    void endDocument() override;
    void abortDocument() noexcept override;

private:
    bool wanted(int pageNumber) const;

    Language language_;
    std::unique_ptr<QPrinter> printer_;
    QString pdfOutput_;
    QPainter painter_;
    int printed_ = 0;
};

} // namespace veska::report
