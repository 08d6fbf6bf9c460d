#pragma once
// Device "Printer": prints generated pages through QPrinter on the printer
// its target names: a print queue of the system by name, else the system's
// default printer. A target may instead name a PDF file that stands in for
// the printer: the way to print on a machine without one. The print dialog
// shows first when asked for (the user's cancel prints nothing).
//
//   PrinterDevice printer(Language::Portuguese, {.printerName = "financeiro"});
//   if (printer.setUp("Relatório", /*showDialog=*/false))
//       ReportEngine(report).generate(printer);
//
// Qt's print support rests on Qt Widgets, so this device lives apart from the
// report model. A program that prints reports installs it once as it starts;
// from then on Report::print() on device "Printer" prints through it:
//
//   installPrinterDevice();
//   report.setDeviceType(DeviceType::Printer);
//   report.print();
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

// Makes device "Printer" of every report of the process print through
// PrinterDevice. Installing it again changes nothing.
void installPrinterDevice();

// Shows a print dialog for the printer; returns false when the user cancelled.
using PrintDialogHandler = std::function<bool(QPrinter& printer)>;
// Replaces the dialog (an empty handler restores the standard QPrintDialog).
void setPrintDialogHandler(PrintDialogHandler handler);

class PrinterDevice final : public PrinterSink {
public:
    PrinterDevice(Language language, PrinterTarget target);
    ~PrinterDevice() override;

    // Chooses the target's printer (or its PDF file) and shows the print
    // dialog when asked. False when the user cancelled the dialog. Throws
    // ReportError when the named printer does not exist, or when no printer
    // is named and none is installed.
    bool setUp(const QString& documentName, bool showDialog) override;
    QPrinter& printer() { return *printer_; }

    void beginDocument(const DocumentInfo& info) override;
    void addPage(Page&& page) override;
    void endDocument() override;
    void abortDocument() noexcept override;

private:
    bool wanted(int pageNumber) const;
    void printPage(const Page& page);
    QString where() const;

    Language language_;
    PrinterTarget target_;
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    int printed_ = 0;
    int added_ = 0;          // pages the report laid out, printed or not
    std::vector<Page> held_; // waiting for the page count
};

} // namespace veska::report
