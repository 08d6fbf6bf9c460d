#pragma once
// The printer dialog a form makes when it is first asked for: a printer asks
// the print system for its settings, so neither exists before it is needed.
//
//   OnDemandPrintDialog printDialog_{QAbstractPrintDialog::PrintPageRange};
//   QPrintDialog* TF_X::PrintDialog1() { return printDialog_.get(this); }
#include <QAbstractPrintDialog>

#include <memory>
#include <optional>

class QPrintDialog;
class QPrinter;

namespace veska::forms {

class OnDemandPrintDialog {
public:
    // Without options the dialog keeps Qt's default ones.
    explicit OnDemandPrintDialog(
        std::optional<QAbstractPrintDialog::PrintDialogOptions> options = std::nullopt);
    ~OnDemandPrintDialog();

    // The dialog "PrintDialog1", a child of parent, made on the first call.
    QPrintDialog* get(QWidget* parent);

private:
    std::optional<QAbstractPrintDialog::PrintDialogOptions> options_;
    std::unique_ptr<QPrinter> printer_;
    QPrintDialog* dialog_ = nullptr;
};

} // namespace veska::forms
