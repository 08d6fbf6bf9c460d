#pragma once
// The printer device: prints generated pages through QPrinter on the printer
// its target names: a print queue of the system by name, else the system's
// default printer. A target may instead name a PDF file that stands in for
// the printer: the way to print on a machine without one. The print dialog
// shows first when asked for (the user's cancel prints nothing).
//
//   PrinterDevice printer({.printerName = "financeiro"}, PrintDialog::Hidden);
//   report.print(printer);
//
// Qt's print support rests on Qt Widgets, so this device lives apart from the
// report model. A program that prints reports installs it once as it starts;
// from then on makePrinterDevice() (devices.h) makes one, also in the layers
// that know no widget:
//
//   installPrinterDevice();
//   report.print(*makePrinterDevice(defaultPrinterTarget(), PrintDialog::Hidden));
//
// Tests and applications without a person in front answer the print dialog
// through setPrintDialogHandler.
#include "platform/report/devices.h"

#include <QPainter>

#include <functional>
#include <memory>
#include <vector>

class QPrinter;

namespace veska::report {

// From here on makePrinterDevice() makes PrinterDevices, in the whole
// process. Installing it again changes nothing.
void installPrinterDevice();

// Shows a print dialog for the printer; returns false when the user cancelled.
using PrintDialogHandler = std::function<bool(QPrinter& printer)>;
// Replaces the dialog (an empty handler restores the standard QPrintDialog).
void setPrintDialogHandler(PrintDialogHandler handler);

class PrinterDevice final : public ReportDevice, public PageSink {
public:
    PrinterDevice(PrinterTarget target, PrintDialog dialog);
    ~PrinterDevice() override;

    // Chooses the target's printer (or its PDF file), shows the print dialog
    // when asked, then prints the report under its spool name. False when
    // the user cancelled the dialog. Throws ReportError, in the report's
    // language, when the named printer does not exist, or when no printer is
    // named and none is installed.
    bool generate(Report& report, const ProgressHandler& progress = {}) override;

    // As a page sink, once generate() has chosen the printer.
    void beginDocument(const DocumentInfo& info) override;
    void addPage(Page&& page) override;
    void endDocument() override;
    void abortDocument() noexcept override;

private:
    bool setUp(const QString& documentName);
    bool wanted(int pageNumber) const;
    void printPage(const Page& page);
    QString where() const;

    PrinterTarget target_;
    PrintDialog dialog_;
    Language language_;
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    int printed_ = 0;
    int added_ = 0;          // pages the report laid out, printed or not
    std::vector<Page> held_; // waiting for the page count
};

} // namespace veska::report
