#pragma once
// The movement sources of the cash-flow statements, each an Oracle SELECT
// fragment with its comment, in the row shape of its layout:
//   synthetic: data, tipo, situacao_aprovacao, valor, tipo_data
//   analytic:  ordem, data_vencimento, data_emissao, numero_documento,
//              codigo_entidade, razao_social, observacao, tipo,
//              situacao_aprovacao, valor, tipo_data
//   documents: especie, data, data_vencimento, dias_floating,
//              dias_prorrogacao, data_emissao, numero_documento,
//              codigo_entidade, razao_social, observacao, tipo,
//              situacao_aprovacao, valor, tipo_data
// and the filters they share. The documents form is the synthetic one row by
// row: its rows are the documents the synthetic report sums, each with the
// day it counts on (data), its own due date (data_vencimento), the days of
// float and automatic extension between them, and the amount as the report
// counts it; summed by day they give the synthetic report's lines. Only the
// documents asked for (listedDocument) have an amount.
#include "cashflow/request.h"

#include <QString>
#include <utility>
#include <vector>

namespace veska::cashflow {

QString selectionFilter(const QString& alias);
enum class PermissionForm { Exists, List };
QString permissionFilter(const QString& alias, PermissionForm form = PermissionForm::Exists);
QString localCompanyFilter(const QString& column);
QString periodClassOf(const QString& date);
// Replaces each {NAME} of a text by its value.
QString fillTemplate(QString text, const std::vector<std::pair<QString, QString>>& values);
// A subquery of the effective due dates (empresa, vencimento, data) of the
// (company, nominal date) pairs of a source's documents, one call of
// vencimento_prorrogado per pair; `from` holds the tables and filters that
// find the documents, `extra` what the call adds to the nominal date.
QString dueDates(const QString& company, const QString& nominal, const QString& from,
                 const QString& extra);
// `amount` where the layout can show a row whose class date is `date`, else NULL.
QString amountWhereShown(Layout layout, const QString& date, const QString& amount);
// Whether a document of the documents form is asked for: with :atrasados = 1
// the overdue ones (class 'VC'), with 0 those of class 'PR' whose day lies
// between :dia_inicial and :dia_final, with 2 both.
QString listedDocument(const QString& classOf, const QString& date);
// The own due dates `due` of the documents that can count on the asked days,
// for documents that count at most `latest` days after their due date.
QString documentsWindow(const QString& due, const QString& latest);

// How many documents a documents form is asked for: those of a few days,
// found by their dates, or those of a whole period or its overdue receipts,
// read through as the synthetic statement reads them. The rows are the same.
enum class DocumentsReach { Days, Period };
QString receivableTitles(Layout layout, DocumentsReach reach = DocumentsReach::Days);
QString exportReceivables(Layout layout);
QString payableTitles(Layout layout);
QString exchangeContractPayables(Layout layout);
QString chequesIssued(Layout layout = Layout::Synthetic); // not in the analytic report
QString chequesReceived(Layout layout);
QString supplyForecast(Layout layout);
QString cattleForecast(Layout layout);

} // namespace veska::cashflow
