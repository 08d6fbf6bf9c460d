/*
 * Carries out the exports that a print form asks for. The two spreadsheet calls pass straight on
 * to the free functions of the same names, the PDF call prints the report into a file device, and
 * the dialog call runs a form on the caller's query and report. The class holds no state, so one
 * shared instance can serve the print forms.
 */
#include "output/export/exportservices.h"

#include "output/export/messages.h"
#include "output/export/relatorioexportar.h"
#include "output/export/spreadsheetexport.h"
#include "platform/app/application.h"
#include "platform/report/devices.h"
#include "platform/report/report.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <memory>

using veska::app::Application;

namespace veska::exporting {

void ReportExportServicesImpl::exportar_excel(TF_Print_Form5& form, data::Query& Q_Registro,
                                              const QString& caminho, int NumeroTotalColunas) {
    // The qualified name is required: unqualified, the call would find this member first and
    // recurse without end.
    veska::exporting::exportar_excel(form, Q_Registro, caminho, NumeroTotalColunas);
}

void ReportExportServicesImpl::exportar_excel2(TF_Print_Form5& form, data::Query& Q_Registro,
                                               const QString& caminho) {
    veska::exporting::exportar_excel2(form, Q_Registro, caminho);
}

void ReportExportServicesImpl::exportar_pdf(TF_Print_Form5&, report::Report& ppRelatorio,
                                            const QString& caminho) {
    Application& app = Application::instance();
    const QFileInfo target(caminho);
    if (target.exists() && !target.isDir() &&
        app.messageBox(messages::arquivoExiste(), QCoreApplication::applicationName(),
                       {app::Yes, app::No}, app::MessageIcon::Warning) != app::Yes)
        return;
    // False only when the report is already generating: nothing was written,
    // so there is no success to report.
    report::PdfFileDevice pdf(caminho);
    if (!ppRelatorio.print(pdf))
        return;
    app.messageBox(messages::exportadoComSucesso(), QCoreApplication::applicationName(), {app::Ok},
                   app::MessageIcon::Information);
}

void ReportExportServicesImpl::exportar_relatorio(TF_Print_Form5&, data::Query& Q_Registro,
                                                  report::Report& ppRelatorio,
                                                  int NumeroTotalColunas) {
    F_RelatorioExportar = Application::instance().createForm<TF_RelatorioExportar>();
    // Released when it closes, and also when showing it fails.
    std::unique_ptr<TF_RelatorioExportar> dialog(F_RelatorioExportar);
    // The dialog keeps bare pointers, so the query and the report must outlive exec().
    // writeWorkbook stays unset, so no third format is offered.
    dialog->Q_Registro = &Q_Registro;
    dialog->ppRelatorio = &ppRelatorio;
    dialog->NumeroTotalColunas = NumeroTotalColunas;
    dialog->exec();
}

void installReportExportServices() {
    // The cast also yields null when nothing is registered, so a missing or different service is
    // replaced and one of this type is kept.
    if (!std::dynamic_pointer_cast<ReportExportServicesImpl>(forms::reportExportServices()))
        forms::setReportExportServices(std::make_shared<ReportExportServicesImpl>());
}

} // namespace veska::exporting
