#pragma once
// Sends every printer device of the process to a PDF file (or wherever the
// target says) for the life of the object, so that a test can read back what
// was "printed" on a machine without a printer. It installs the printer
// device, as the library's start-up does.
//
//   PrinterToPdf printed(dir.filePath("impresso.pdf"));
//   QTest::mouseClick(form->B_Imprime, Qt::LeftButton);
//   pdfPages(dir.filePath("impresso.pdf"));
#include "platform/report/widgets/printerdevice.h"

namespace veska::test {

class ScopedPrinterTarget {
public:
    explicit ScopedPrinterTarget(const report::PrinterTarget& target)
        : previous_(report::defaultPrinterTarget()) {
        report::installPrinterDevice();
        report::setDefaultPrinterTarget(target);
    }
    ~ScopedPrinterTarget() { report::setDefaultPrinterTarget(previous_); }
    ScopedPrinterTarget(const ScopedPrinterTarget&) = delete;
    ScopedPrinterTarget& operator=(const ScopedPrinterTarget&) = delete;

private:
    report::PrinterTarget previous_;
};

class PrinterToPdf : public ScopedPrinterTarget {
public:
    explicit PrinterToPdf(const QString& path) : ScopedPrinterTarget({.pdfFile = path}) {}
};

// Answers every print dialog of the process for the life of the object, and
// counts them.
//
//   PrintDialogAnswer dialogs(true);     // "Print"
//   viewer.print();
//   EXPECT_EQ(dialogs.shown(), 1);
class PrintDialogAnswer {
public:
    explicit PrintDialogAnswer(bool print) {
        report::setPrintDialogHandler([this, print](QPrinter&) {
            ++shown_;
            return print;
        });
    }
    ~PrintDialogAnswer() { report::setPrintDialogHandler({}); }
    PrintDialogAnswer(const PrintDialogAnswer&) = delete;
    PrintDialogAnswer& operator=(const PrintDialogAnswer&) = delete;
    int shown() const { return shown_; }

private:
    int shown_ = 0;
};

} // namespace veska::test
