#pragma once
// The documents behind lines of the synthetic report (Q_Documentos): every
// movement row the synthetic statement sums into the asked days, one row per
// document, built from the synthetic statement's own sources in their
// documents form (sources.h), so that a day's documents add up to its line:
//
//   SECAO 1 receivable titles ('R'), 2 received cheques ('RC'), 3 approved
//   payments ('D', 'A'), 4 payments awaiting approval ('D', 'N'), which the
//   line shows apart and leaves out of its balance;
//   DATA_FLUXO the day the document counts on, DATA_VENCIMENTO its own due
//   date and MOTIVO why they differ (float, automatic extension, weekend or
//   holiday); VALOR the amount as the line counts it, and the same amount
//   again in the column of its kind: VALOR_RECEBIMENTO, VALOR_CHEQUE (both
//   in VALOR_RECEITA), VALOR_DESPESA, VALOR_DESPESA_PENDENTE;
//   SALDO_ANTERIOR the balance the synthetic report carries into the first
//   asked day, SALDO_ATUAL the balance after the last one.
//
// Summed over a day, VALOR_RECEBIMENTO, VALOR_CHEQUE, VALOR_RECEITA,
// VALOR_DESPESA and VALOR_DESPESA_PENDENTE are the line's columns of the
// same names. With :atrasados = 1 the rows are the overdue receipts instead,
// which add up to VALOR_TOTAL_ATRASADOS.
//
// Parameters: those of the synthetic statement, plus dia_inicial and
// dia_final (the asked days, inside the period), atrasados (1/0) and
// saldo_anterior.
#include "cashflow/statements.h"

namespace veska::cashflow {

// The documents' receipts (receivable titles, exports, received cheques) and
// payments (payables, exchange contracts, issued cheques, forecasts).
enum class DocumentKinds { All, Receipts, Payments };

QStringList documentosSql();
// The same documents for a snapshot of the run: only what finds a document
// again and what it counted (CHAVE, TIPO, NUMERO_DOCUMENTO, RAZAO_SOCIAL,
// SITUACAO_APROVACAO, DATA_FLUXO, DATA_VENCIMENTO, VALOR), in no order and
// without the balances, so that keeping a snapshot costs little. Its
// receipts and its payments may be read apart: together they are all of
// them.
QStringList snapshotDocumentsSql(DocumentKinds kinds = DocumentKinds::All);
// The documents of the asked days and the overdue receipts in one pass
// (:atrasados = 2), as the workbook lists them: TIPO_DATA ('PR' a day's,
// 'VC' an overdue receipt), SECAO, DATA_FLUXO, DATA_VENCIMENTO, MOTIVO,
// NUMERO_DOCUMENTO, CODIGO_ENTIDADE, RAZAO_SOCIAL, TIPO, SITUACAO_APROVACAO
// and VALOR, in the order of the documents statement, so that either kind
// comes in the order its own listing gives. Receipts come before payments
// (SECAO), so the receipts' rows and then the payments' are all of them in
// that order.
QStringList workbookDocumentsSql(DocumentKinds kinds = DocumentKinds::All);
FieldTypes documentosFieldTypes();

} // namespace veska::cashflow
