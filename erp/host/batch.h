#pragma once
// The host stand-in's batch mode: renders the cash-flow report without a
// window on screen, through the report form's own logic, statements, layouts
// and engine (the form runs on the offscreen platform).
//
//   veska-host --db demo.db --report synthetic --from 01/03/2024 --to 31/03/2024
//              --companies 1,2 --pdf fluxo.pdf --csv fluxo.csv
//
// Dates are dd/mm/yyyy; a date left out defaults as the form does (today,
// today + 30, today). The opening balance defaults to what leaving the base
// date computes. --csv writes the report query's rows as RFC 4180 CSV: a
// header of the column names, commas between fields, numbers in plain
// notation with a full stop, dates as yyyy-mm-dd. Files are written whole or
// not at all.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QCommandLineParser;

namespace veska::host {

struct BatchOptions {
    QString databasePath; // a SQLite file or a postgresql:// address
    QString password;     // for a server: from the installation's settings
    QString user = QStringLiteral("VESKA");
    int company = 1;
    int language = 1;
    bool analytic = false;
    std::optional<QDate> from, to, baseDate;
    QList<int> companies;
    int localCompany = -1; // -1: the form's default (the current company)
    std::optional<double> openingBalance;
    bool receivables = false, payables = false; // neither given: both
    bool supplyForecast = false, cattleForecast = false;
    QString pdfPath, csvPath;
};

// Reads the batch options from the parsed command line; a message for the user
// when an argument is wrong.
std::optional<BatchOptions> readBatchOptions(const QCommandLineParser& parser, QString* error);

// Runs the report; 0 on success, else a message on stderr and a non-zero code.
int runBatch(const BatchOptions& options);

} // namespace veska::host
