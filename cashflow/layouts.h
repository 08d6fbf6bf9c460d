#pragma once
// The layouts of the cash-flow report on the report engine:
//
//   ppReport1  synthetic: A4 portrait in millimetres, one line per day,
//              a separator after every week, the totals once at the end and
//              the overdue receipts in a box under the balance column; when
//              the chart is asked for, a last page with the balance chart.
//              Each day's line links to "dia:<yyyy-mm-dd>:<balance before
//              the day>", the overdue box to "atrasados" (dayLink,
//              kOverdueLink), for the preview to open;
//   ppReport4  the documents behind a day's line or the overdue box
//              (documentslayout.cpp);
//   ppReport3  analytic: A4 landscape in inches, receipts and payments in
//              sections on their own pages, documents grouped by due date
//              (kept together where they fit), the approval and remark
//              columns in the payments section only, and the summary when
//              both Receber and Pagar are asked for.
//
// Each layout is built once over its rows and the parameters of the run
// (StatementParameters, request.h) that its owner keeps and resolves again
// for every request; the layouts read them while they print and keep their
// own state. Each is built in its own file (syntheticlayout.cpp,
// analyticlayout.cpp, documentslayout.cpp) from named band steps
// (pageHeader, columnHeads, the detail line, the group footers, the summary,
// pageFooter), in the report engine's layout vocabulary (TextStyle,
// Band::addLabel, addField, addSum, addRule).
//
//   StatementParameters parameters;          // resolved before each run
//   SyntheticPage page;
//   auto ppReport1 = buildSyntheticLayout(ppRelatorio, parameters, page);
#include "cashflow/request.h"
#include "platform/report/report.h"

#include <memory>
#include <optional>

namespace veska::cashflow {

// What the synthetic layout prints besides its rows: the chart page, the
// minimum balance whose breach marks a line, and what its header says of it
// (a line each; worked out when the report is about to print).
struct SyntheticPage {
    bool chart = false;
    // What one line covers: the chart's title says it.
    Periodicity periodicity = Periodicity::Daily;
    std::optional<double> minimumBalance;
    QStringList guardLines;
};

// What the documents layout prints in its header from the request rather
// than from the rows, so that a day without documents reads as finished as
// any other; the days, the balance before them and the period are the
// parameters'.
struct DocumentsAsk {
    QString companies = QStringLiteral("< Todas >");
    QString localCompany = QStringLiteral("< Todas >");
    QString user; // the database's user, when there are no rows to read it from
};

// The links of the synthetic layout's pages.
inline const QString kOverdueLink = QStringLiteral("atrasados");
QString dayLink(const QDate& day, double balanceBefore);
// The day and the balance before it, from a day's link; false for another text.
bool readDayLink(const QString& link, QDate* day, double* balanceBefore);
// A week's or a month's line: "dias:<first>:<last>:<balance before first>".
QString daysLink(const QDate& first, const QDate& last, double balanceBefore);
bool readDaysLink(const QString& link, QDate* first, QDate* last, double* balanceBefore);

// The hidden fields of a week's or a month's line in the synthetic layout's
// rows (its DATA holds the line's name): the days it covers and the balance
// carried into the first.
inline const QString kLineFirstDay = QStringLiteral("LINHA_PRIMEIRO_DIA");
inline const QString kLineLastDay = QStringLiteral("LINHA_ULTIMO_DIA");
inline const QString kLineBalanceBefore = QStringLiteral("LINHA_SALDO_ANTERIOR");

// With `periods`, the rows are weeks or months (kLineFirstDay...): the line's
// name takes the week and day columns.
std::unique_ptr<report::Report> buildSyntheticLayout(report::DataPipeline& ppRelatorio,
                                                     const StatementParameters& parameters,
                                                     const SyntheticPage& page,
                                                     bool periods = false);
// The opening balance its summary prints is the one the statement received
// (its first row's), else the parameters'.
std::unique_ptr<report::Report> buildAnalyticLayout(report::DataPipeline& ppRelatorioAnalitico,
                                                    const StatementParameters& parameters);
// The documents behind days of the synthetic report (documents.h): A4
// landscape in inches, a section per kind (titles and cheques received,
// payments, payments awaiting approval apart), each document with the day it
// counts on, its own due date and why they differ, and a summary with the
// line's columns and the balances before and after; the overdue receipts
// with their total. A day without documents says so under its header.
std::unique_ptr<report::Report> buildDocumentsLayout(report::DataPipeline& ppDocumentos,
                                                     const StatementParameters& parameters,
                                                     const DocumentsAsk& ask);

} // namespace veska::cashflow
