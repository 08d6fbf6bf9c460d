#pragma once
// The printed list of accounting inconsistencies, "Relação Inconsistências
// Contabilização": A4 portrait, a page header with the company and period
// lines and the column titles, one detail line per inconsistency whose full
// description wraps downwards as far as it needs, and a page footer with the
// print date and the page number.
//
//   QueryPipeline rows(*Q_Inconsistencia);
//   auto Relatorio = veska::reports::buildInconsistencyReport(rows);
//   Relatorio->component<Label>("pplbEmpresa")->setCaption("FRIGORÍFICO SÃO JOÃO");
//   Relatorio->component<Label>("pplbPeriodo")->setCaption("14/12/2026 a 14/12/2026");
//   Relatorio->print(*makePrinterDevice(defaultPrinterTarget(), PrintDialog::Shown));
//
// The pipeline gives the fields CODIGO_EMPRESA, DATA, CHAVE, ESPECIE,
// DOCUMENTO and DESCRICAO_ERRO. Lengths are millimetres from the margins.
#include "platform/report/report.h"

#include <memory>

namespace veska::reports {

std::unique_ptr<report::Report> buildInconsistencyReport(report::DataPipeline& rows);

} // namespace veska::reports
