#pragma once
// The host stand-in's batch mode: the cash-flow report without a window,
// through the report service (statements, layouts, engine) and nothing else.
//
//   veska-host --db demo.db --report synthetic --from 01/03/2024 --to 31/03/2024
//              --companies 1,2 --pdf fluxo.pdf --csv fluxo.csv --xlsx fluxo.xlsx
//
// Everything the command line says is checked before any work: the dates
// (dd/mm/yyyy, 01/01/1900 to 31/12/9999, the period in order), the opening
// balance (a finite number within ±1e13), the outputs (never the database,
// never one path twice, never over something that is not a regular file),
// then, on the database, the user and the companies (they exist and the user
// may see them). A date left out defaults as the window does (today,
// today + 30, today); an opening balance left out is computed at the base
// date. Every output is written beside its target first and the targets are
// replaced together once all are complete.
//
// A SQLite file is opened read-only: a run never writes it or its journals.
// A server has the run bound (RunTimeout) to answer everything.
//
// Failures are one line on stderr in the session's language and a non-zero
// exit status: 2 for a command line that is wrong by itself, 1 for the rest.
// With --minimum-balance, a synthetic report whose balance goes below the
// minimum writes every output, then says so in one line on stderr and exits
// with 3, so that a scheduled run can raise an alert.
#include "cashflow/request.h"
#include "platform/i18n/language.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <optional>

class QCommandLineParser;

namespace veska::host {

struct BatchOptions {
    QString databasePath; // a SQLite file or a postgresql:// address
    QString password;     // for a server: from the installation's settings
    QString user = QStringLiteral("VESKA");
    int company = 1;
    i18n::Language language = i18n::Language::Portuguese;
    cashflow::CashFlowRequest request;
    bool localCompanyGiven = false; // else the current company, as the window
    QString pdfPath, csvPath, xlsxPath;
    QString workbookPath; // the synthetic report as a workbook (cashflow/workbook.h)
    bool print = false;
    QString printerName; // empty: the default printer
    // From the installation's settings: seconds a server may take to answer
    // a connection, and the bound on the run's database work.
    int connectTimeout = 10;
    int runTimeout = 600;
    // Keep a snapshot of the run in the user's store; compare the run with
    // one instead of writing the report: "last" (the last one of the same
    // companies and local company), a store file (its last one), or a number.
    bool snapshot = false;
    QString compareWith;
    // From the installation's settings: the store (empty: the user's own
    // under the data folder) and the days a snapshot is kept.
    QString snapshotStore;
    int snapshotDays = 90;
};

// The command-line options of the batch mode, for the host's parser.
QList<QCommandLineOption> batchOptions();
void addBatchOptions(QCommandLineParser& parser);

// Reads and checks the batch options of the parsed command line (the dates
// defaulting to `today`); a one-line message for the user when an argument
// is wrong.
std::optional<BatchOptions> readBatchOptions(const QCommandLineParser& parser,
                                             i18n::Language language, const QDate& today,
                                             QString* error);

// The exit status of a run whose outputs are written but whose balance goes
// below the minimum.
constexpr int kBelowMinimumStatus = 3;

// Runs the report; 0 on success, kBelowMinimumStatus after every output for
// a balance below the minimum, else a message on stderr and a non-zero code.
int runBatch(const BatchOptions& options);

} // namespace veska::host
