#pragma once
// The export services of the printable-report base form: a query's rows to a
// spreadsheet (spreadsheetexport.h), a report to a PDF file, and the export
// dialog that offers both. The form reaches them through the services
// registered at start-up:
//
//   veska::exporting::installReportExportServices();   // once, at start-up
//   ...
//   form.exportar_pdf(ppReport1, "/tmp/fluxo.pdf");
//   form.exportar_relatorio(query, ppReport1, 0);        // the dialog
//
// exportar_pdf asks before it replaces a file, prints the report into a PDF
// file device (no print dialog; the report keeps nothing of it) and reports
// success. Its failures go to the caller.
#include "forms/printservices.h"

namespace veska::exporting {

class ReportExportServicesImpl final : public forms::ReportExportServices {
public:
    void exportar_excel(TF_Print_Form5& form, data::Query& Q_Registro, const QString& caminho,
                        int NumeroTotalColunas) override;
    void exportar_excel2(TF_Print_Form5& form, data::Query& Q_Registro,
                         const QString& caminho) override;
    void exportar_pdf(TF_Print_Form5& form, report::Report& ppRelatorio,
                      const QString& caminho) override;
    void exportar_relatorio(TF_Print_Form5& form, data::Query& Q_Registro,
                            report::Report& ppRelatorio, int NumeroTotalColunas) override;
};

// Registers the services with the print form; running it again changes nothing.
void installReportExportServices();

} // namespace veska::exporting
