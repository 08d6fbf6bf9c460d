#pragma once
// What the printable-report base form takes from the report-output layer:
// the preview window and the export services. The output layer plugs its
// implementations in at start-up; the form layer does not depend on it.
//
//   // the preview window's side, once:
//   veska::forms::setPreviewWindowFactory([] {
//       F_Preview = Application::instance().createForm<TF_Preview>();
//       return std::unique_ptr<PreviewWindow>(F_Preview);
//   });
//   // a report form's side:
//   Preview(Sender, ppReport1);      // returns when the user closed the preview
//
// Preview releases the window when Execute returns and also when it fails.
#include <QString>

#include <functional>
#include <memory>

class TF_Print_Form5;

namespace veska::data {
class Query;
}
namespace veska::report {
class Report;
}

namespace veska::forms {

// The preview window as the print form drives it.
class PreviewWindow {
public:
    virtual ~PreviewWindow();
    // Shows the report modally; returns when the window closes.
    virtual void Execute(report::Report& report) = 0;
};

// Creates one preview window; the caller owns and releases it.
using PreviewWindowFactory = std::function<std::unique_ptr<PreviewWindow>()>;

void setPreviewWindowFactory(PreviewWindowFactory factory);
const PreviewWindowFactory& previewWindowFactory();

// The export services of a print form: rows of a query to a spreadsheet, a
// report to a PDF file, and the dialog that offers both.
class ReportExportServices {
public:
    virtual ~ReportExportServices();
    virtual void exportar_excel(TF_Print_Form5& form, data::Query& Q_Registro,
                                const QString& caminho, int NumeroTotalColunas) = 0;
    virtual void exportar_excel2(TF_Print_Form5& form, data::Query& Q_Registro,
                                 const QString& caminho) = 0;
    virtual void exportar_pdf(TF_Print_Form5& form, report::Report& ppRelatorio,
                              const QString& caminho) = 0;
    virtual void exportar_relatorio(TF_Print_Form5& form, data::Query& Q_Registro,
                                    report::Report& ppRelatorio, int NumeroTotalColunas) = 0;
};

void setReportExportServices(std::shared_ptr<ReportExportServices> services);
std::shared_ptr<ReportExportServices> reportExportServices();

} // namespace veska::forms
