#pragma once
// The movement sources of the cash-flow statements, each an Oracle SELECT
// fragment with its comment, in the row shape of its layout:
//   synthetic: data, tipo, situacao_aprovacao, valor, tipo_data
//   analytic:  ordem, data_vencimento, data_emissao, numero_documento,
//              codigo_entidade, razao_social, observacao, tipo,
//              situacao_aprovacao, valor, tipo_data
// and the filters they share.
#include <QString>
#include <utility>
#include <vector>

namespace veska::cashflow {

enum class Layout { Synthetic, Analytic };

QString selectionFilter(const QString& alias);
QString permissionFilter(const QString& alias);
QString localCompanyFilter(const QString& column);
QString periodClassOf(const QString& date);
// Replaces each {NAME} of a text by its value.
QString fillTemplate(QString text, const std::vector<std::pair<QString, QString>>& values);

QString receivableTitles(Layout layout);
QString exportReceivables(Layout layout);
QString payableTitles(Layout layout);
QString exchangeContractPayables(Layout layout);
QString chequesIssued(); // synthetic only
QString chequesReceived(Layout layout);
QString supplyForecast(Layout layout);
QString cattleForecast(Layout layout);

} // namespace veska::cashflow
