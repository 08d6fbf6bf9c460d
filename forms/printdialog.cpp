/*
 * Creates a printer and its print dialog on the first request and returns that same dialog on
 * later ones, whose parent argument then has no effect.
 */
#include "forms/printdialog.h"

#include <QPrintDialog>
#include <QPrinter>

namespace veska::forms {

OnDemandPrintDialog::OnDemandPrintDialog(
    std::optional<QAbstractPrintDialog::PrintDialogOptions> options)
    : options_(options) {}

// Defined here, where QPrinter is a complete type, because the unique_ptr member must be able to
// delete it.
OnDemandPrintDialog::~OnDemandPrintDialog() = default;

QPrintDialog* OnDemandPrintDialog::get(QWidget* parent) {
    if (!dialog_) {
        printer_ = std::make_unique<QPrinter>();
        dialog_ = new QPrintDialog(printer_.get(), parent);
        dialog_->setObjectName(QStringLiteral("PrintDialog1"));
        if (options_)
            dialog_->setOptions(*options_);
    }
    return dialog_;
}

} // namespace veska::forms
