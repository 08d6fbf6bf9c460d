/*
 * Runs the cash flow report without a window: declares the options, turns the parsed ones into a
 * checked request, then connects, writes the chosen outputs and returns an exit status. What the
 * options alone can tell is checked before the run; what needs the file, the connection or the
 * user's companies is checked during it. Outputs are staged and appear together at a commit that
 * follows the last work on the database, and a snapshot is finished after that. A refusal or
 * failure goes to stderr with status 1; a balance under the minimum has a status of its own, given
 * after the outputs are written.
 */
#include "batch.h"

#include "batchmessages.h"
#include "hostsession.h"
#include "runbound.h"
#include "stagedoutputs.h"

#include "cashflow/cashflowreport.h"
#include "cashflow/comparisonlayout.h"
#include "cashflow/requestcheck.h"
#include "cashflow/runsnapshot.h"
#include "output/rows/rowfiles.h"
#include "platform/app/application.h"
#include "platform/data/query.h"
#include "platform/error.h"
#include "platform/i18n/systemerrors.h"
#include "platform/report/devices.h"
#include "platform/report/language.h"
#include "platform/report/widgets/printerdevice.h"
#include "platform/sheet/xlsxworkbook.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>

#include <cmath>
#include <cstdio>
#include <sys/stat.h>

namespace veska::host {

namespace {

// What the run refuses to do, in the user's words.
struct Refusal {
    // Already in the run's language, with its arguments filled in. The type has no base class, so
    // handlers for std::exception or SnapshotError do not catch it.
    QString message;
};

// Makes any text fit one line of stderr: "a\r\n  b" comes out as "a b".
QString oneLine(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(u'\n', u' ').replace(u'\r', u' ');
    return text.simplified(); // the engine's words may hold tabs and runs of blanks
}

// The second line appears only when detail holds more than blanks. The language serves its label
// alone, since message arrives translated.
void complain(const QString& message, const QString& detail = {},
              i18n::Language language = i18n::Language::Portuguese) {
    std::fprintf(stderr, "veska-host: %s\n", qPrintable(oneLine(message)));
    if (!detail.trimmed().isEmpty())
        std::fprintf(stderr, "veska-host: %s: %s\n",
                     qPrintable(i18n::technicalDetailLabel(language)), qPrintable(oneLine(detail)));
}

// Gives nullopt both for an option left out or empty, with *error untouched, and for a bad date,
// with *error set. The caller has to look at *error to tell them apart.
std::optional<QDate> readDate(const QCommandLineParser& parser, const char* name,
                              i18n::Language language, QString* error) {
    const QString option = QStringLiteral("--") + QLatin1String(name);
    const QString text = parser.value(QLatin1String(name));
    if (text.isEmpty())
        return std::nullopt;
    // The shape wants two digits, two digits and four, so 1/2/2025 is refused. 31/02/2025 has the
    // shape but is no date, which isValid() catches.
    static const QRegularExpression shape(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    const QDate d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    if (!shape.match(text).hasMatch() || !d.isValid()) {
        *error = say(language, Message::BadDate).arg(option, text);
        return std::nullopt;
    }
    if (d < QDate(1900, 1, 1) || d > QDate(9999, 12, 31)) {
        *error = say(language, Message::DateOutOfRange).arg(option, text);
        return std::nullopt;
    }
    return d;
}

// What --db names, when it is not a database file: what it is instead.
std::optional<Message> notADatabaseFile(const QString& path) {
    // stat follows symbolic links, so a link to a regular file passes as the file itself. The path
    // is encoded as the file system names it before it goes to the system call.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return Message::DatabaseMissing;
    if (S_ISREG(st.st_mode))
        return std::nullopt;
    if (S_ISDIR(st.st_mode))
        return Message::DatabaseIsAFolder;
    if (S_ISFIFO(st.st_mode))
        return Message::DatabaseIsAPipe;
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return Message::DatabaseIsADevice;
    return Message::DatabaseIsNotAFile;
}

// libpq's words for a connection that did not answer within connect_timeout.
bool connectTimedOut(const data::DatabaseError& e) {
    return e.message().contains(QLatin1String("timeout expired"));
}

// The map holds true for a company the user may see and false for one that exists but is closed to
// them; a missing key means no such company. That is why contains() is asked before value(), which
// would give false for both.
void checkCompany(const QHash<int, bool>& companies, int code, const BatchOptions& o) {
    if (!companies.contains(code))
        throw Refusal{say(o.language, Message::CompanyMissing).arg(code)};
    if (!companies.value(code))
        throw Refusal{say(o.language, Message::CompanyNotPermitted).arg(code).arg(o.user)};
}

QString storePath(const BatchOptions& o) {
    return o.snapshotStore.isEmpty() ? cashflow::SnapshotStore::defaultPath() : o.snapshotStore;
}

// The snapshot --compare-with names: the last one of the run's scope in the
// user's store or in another store file, or one of the user's by its number.
cashflow::Snapshot snapshotToCompare(const BatchOptions& o, const cashflow::SnapshotScope& scope) {
    try {
        static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
        // Digits alone are taken as a snapshot's number even when a file has that name; "./2024"
        // would name the file instead.
        if (number.match(o.compareWith).hasMatch()) {
            cashflow::SnapshotStore store(storePath(o), o.snapshotDays, o.language);
            cashflow::Snapshot then = store.load(o.compareWith.toLongLong());
            // A number can point at any snapshot in the store, so its scope is compared here. The
            // way through last() needs no such test, as it is given the scope to search for.
            if (!(then.scope == scope))
                throw Refusal{say(o.language, Message::SnapshotOfAnotherScope).arg(o.compareWith)};
            return then;
        }
        QString path = storePath(o);
        if (o.compareWith != QLatin1String("last")) {
            path = o.compareWith;
            // Another store is read, never created.
            if (!QFileInfo(path).isFile())
                throw Refusal{say(o.language, Message::CompareStoreMissing).arg(path)};
        }
        cashflow::SnapshotStore store(path, o.snapshotDays, o.language);
        std::optional<cashflow::Snapshot> then = store.last(scope);
        if (!then)
            throw Refusal{say(o.language, Message::NoSnapshotToCompare)};
        return *then;
    } catch (const cashflow::SnapshotError& e) {
        // The store's own errors become refusals and so reach the user without a technical line. A
        // Refusal thrown above passes this handler by and goes straight to runBatch.
        throw Refusal{e.message()};
    }
}

// The analytic and documents reports read their rows once, forward, into
// every output of the run, unless the run both prints and writes a PDF (two
// layouts of the same rows, which the statement would have to run twice for).
// The synthetic report needs all of its rows before its first line.
bool streamsRows(const BatchOptions& o) {
    return o.request.layout != cashflow::Layout::Synthetic && !(o.print && !o.pdfPath.isEmpty());
}

// Feeds the CSV, the XLSX and one device from a single reading of the rows. The device is either
// the PDF or the printer, never both: streamsRows() has ruled that case out before the call.
void writeStreamed(cashflow::CashFlowReport& report, const BatchOptions& o,
                   const report::PrinterTarget& printer, StagedOutputs& outputs) {
    QStringList targets;
    // The order CSV, XLSX, PDF must match the order of the stagedFor calls below, which take the
    // staged paths by position. Changing one alone would write a format into another one's file.
    for (const QString& path : {o.csvPath, o.xlsxPath, o.pdfPath})
        if (!path.isEmpty())
            targets << path;
    const auto write = [&](const QStringList& staged) {
        qsizetype next = 0;
        // Moves on only for an output that was asked for. With a CSV and a PDF, staged[0] goes to
        // the CSV, the XLSX gets an empty path and staged[1] goes to the PDF.
        const auto stagedFor = [&](const QString& path) {
            return path.isEmpty() ? QString() : staged[next++];
        };
        const QString csvPath = stagedFor(o.csvPath);
        const QString xlsxPath = stagedFor(o.xlsxPath);
        const QString pdfPath = stagedFor(o.pdfPath);
        const report::Language language = o.language;
        // Declared before csv, which writes into it, so that it outlives the writer. A QSaveFile
        // destroyed without commit() drops what was written.
        std::optional<QSaveFile> csvFile;
        std::optional<rows::CsvRows> csv;
        // Looks into csvFile only when called, so it may be used only after the emplace below.
        const auto csvFailed = [&] {
            return Error(report::text(language, report::Text::FileFailed)
                             .arg(csvPath, csvFile->errorString()));
        };
        if (!csvPath.isEmpty()) {
            csvFile.emplace(csvPath);
            if (!csvFile->open(QIODevice::WriteOnly))
                throw csvFailed();
            csv.emplace(*csvFile);
        }
        std::optional<sheet::XlsxWorkbook> book;
        std::optional<rows::WorksheetRows> sheet;
        if (!xlsxPath.isEmpty()) {
            book.emplace();
            book->setFileName(xlsxPath);
            book->worksheet(0).rename(QStringLiteral("Relatório"));
            sheet.emplace(book->worksheet(0));
        }
        std::unique_ptr<report::ReportDevice> device;
        // With neither a PDF nor --print, device stays null and streamOutputs gets a null pointer:
        // the rows go to the files alone.
        if (!pdfPath.isEmpty())
            device = std::make_unique<report::PdfFileDevice>(pdfPath, report::FileWrite::Direct);
        else if (o.print)
            device = report::makePrinterDevice(printer, report::PrintDialog::Hidden);
        cashflow::CashFlowReport::RowReader reader;
        // Every row goes to both writers while the query stands on it; a forward reading offers no
        // second chance to fetch it for the other format.
        reader.row = [&](data::Query& q) {
            if (csv)
                csv->writeRow(q);
            if (sheet)
                sheet->writeRow(q);
        };
        reader.end = [&](data::Query& q) {
            if (csv)
                csv->finish(q);
            if (sheet)
                sheet->finish(q);
        };
        report.streamOutputs(reader, device.get());
        // Reached only when all rows have been through. An exception before this point leaves no
        // CSV at its path, not half of one.
        if (csvFile && !csvFile->commit())
            throw csvFailed();
        if (book)
            book->save();
    };
    // A run that only prints has no files to stage. All three paths are empty then, so stagedFor
    // never indexes the empty list.
    if (targets.isEmpty())
        write({});
    else
        outputs.writeTogether(targets, write);
}

} // namespace

void addBatchOptions(QCommandLineParser& parser) {
    parser.addOptions(batchOptions());
}

// The names here are looked up again as plain strings in readBatchOptions, so renaming an option
// means changing both places. Both helpers read the help as UTF-8, because some texts hold a "±"
// that Latin-1 would split into two characters.
QList<QCommandLineOption> batchOptions() {
    const auto value = [](const char* name, const char* help, const char* valueName) {
        return QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(help),
                                  QString::fromLatin1(valueName));
    };
    const auto flag = [](const char* name, const char* help) {
        return QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(help));
    };
    return {
        value("report",
              "Batch: render the report without a window: synthetic, analytic or documents "
              "(the documents behind a day of the synthetic report, or its overdue box).",
              "KIND"),
        value("day", "Batch, documents: the day of the synthetic report whose documents to list.",
              "DATE"),
        flag("overdue", "Batch, documents: the receipts the \"Atrasados\" box adds up."),
        value("from", "Batch: first day of the period (dd/mm/yyyy; default today).", "DATE"),
        value("to", "Batch: last day of the period (default today + 30).", "DATE"),
        value("base-date", "Batch: base date (default today).", "DATE"),
        value("companies", "Batch: company codes, comma-separated (default all).", "LIST"),
        value("local-company", "Batch: local company code, 0 for all (default the current one).",
              "N"),
        value("opening-balance",
              "Batch: opening balance, within ±1e13 (default computed at the base date).", "X"),
        flag("receivables", "Batch, analytic: receipts (with --payables: both; default both)."),
        flag("payables", "Batch, analytic: payments."),
        flag("supply-forecast", "Batch: include supply purchase forecasts."),
        flag("cattle-forecast", "Batch: include cattle purchase forecasts."),
        flag("chart", "Batch, synthetic: end the report with a page of its balance chart."),
        value("minimum-balance",
              "Batch, synthetic: the balance the company must keep, within ±1e13; a balance "
              "below it is stated in the report, and the run says so on stderr and exits with "
              "status 3 after writing every output.",
              "X"),
        value("periodicity",
              "Batch, synthetic: one line per day, week (Sunday to Saturday) or month "
              "(default day).",
              "day|week|month"),
        value("pdf", "Batch: write the report to this PDF file.", "FILE"),
        value("csv", "Batch: write the report statement's rows to this CSV file.", "FILE"),
        value("xlsx", "Batch: write the report statement's rows to this XLSX file.", "FILE"),
        value("workbook",
              "Batch, synthetic: write the report as a workbook to keep working in (XLSX: the "
              "lines with formulas, their documents, the overdue receipts).",
              "FILE"),
        flag("print", "Batch: print the report (on the default printer unless --printer)."),
        value("printer", "Batch: the printer (a CUPS queue) for --print.", "NAME"),
        flag("snapshot", "Batch, synthetic: keep a snapshot of this run in the user's store, to "
                         "compare a later run with."),
        value("compare-with",
              "Batch, synthetic: write what changed since a snapshot instead of the report "
              "(--pdf, --csv, --print; --workbook keeps the report's sheets and adds the "
              "comparison's): 'last' (the last one of the same companies and local company), a "
              "store FILE, or a snapshot's ID.",
              "last|FILE|ID"),
    };
}

// Stops at the first rule broken, with *error set and no options returned. *error has to be empty
// on entry, because the test after the dates takes any text in it for a bad date. Nothing here
// touches the database; today comes in as a parameter and supplies the defaults.
std::optional<BatchOptions> readBatchOptions(const QCommandLineParser& parser,
                                             i18n::Language language, const QDate& today,
                                             QString* error) {
    BatchOptions o;
    o.language = language;
    cashflow::CashFlowRequest& r = o.request;
    r.language = language;
    const QString kind = parser.value(QStringLiteral("report"));
    if (kind != QLatin1String("synthetic") && kind != QLatin1String("analytic") &&
        kind != QLatin1String("documents")) {
        *error = say(language, Message::BadReport);
        return std::nullopt;
    }
    r.layout = kind == QLatin1String("analytic")    ? cashflow::Layout::Analytic
               : kind == QLatin1String("documents") ? cashflow::Layout::Documents
                                                    : cashflow::Layout::Synthetic;
    // All four dates are read before *error is looked at, so with two bad ones the message is
    // about the later of them.
    const std::optional<QDate> from = readDate(parser, "from", language, error);
    const std::optional<QDate> to = readDate(parser, "to", language, error);
    const std::optional<QDate> base = readDate(parser, "base-date", language, error);
    const std::optional<QDate> day = readDate(parser, "day", language, error);
    if (!error->isEmpty())
        return std::nullopt;
    // Each default stands alone, and --to does not follow --from. With today at 01/03, --from
    // 15/05 and no --to, the period would end on 31/03 and is refused as reversed.
    r.from = from.value_or(today);
    r.to = to.value_or(today.addDays(30));
    r.baseDate = base.value_or(today);
    if (r.from > r.to) {
        *error = say(language, Message::PeriodReversed)
                     .arg(r.from.toString(QStringLiteral("dd/MM/yyyy")),
                          r.to.toString(QStringLiteral("dd/MM/yyyy")));
        return std::nullopt;
    }
    // The documents of one day of the synthetic report, or of its overdue box.
    r.overdue = parser.isSet(QStringLiteral("overdue"));
    const bool dayGiven = parser.isSet(QStringLiteral("day"));
    if (r.layout != cashflow::Layout::Documents && (dayGiven || r.overdue)) {
        *error = say(language, Message::DocumentsOnly);
        return std::nullopt;
    }
    if (r.layout == cashflow::Layout::Documents) {
        // Equal means both or neither was given, and a documents report needs exactly one of them.
        if (dayGiven == r.overdue) {
            *error = say(language, Message::DocumentsWhat);
            return std::nullopt;
        }
        if (day && (*day < r.from || *day > r.to)) {
            *error = say(language, Message::DayOutsidePeriod)
                         .arg(day->toString(QStringLiteral("dd/MM/yyyy")),
                              r.from.toString(QStringLiteral("dd/MM/yyyy")),
                              r.to.toString(QStringLiteral("dd/MM/yyyy")));
            return std::nullopt;
        }
        if (day)
            r.firstDay = r.lastDay = *day;
    }
    // Empty parts are skipped, so "1,,2" reads as 1 and 2. Without the option the loop does not
    // run and the list stays empty, which stands for all companies.
    for (const QString& code :
         parser.value(QStringLiteral("companies")).split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int c = code.trimmed().toInt(&ok);
        if (!ok || c <= 0) {
            *error = say(language, Message::BadCompanyCode).arg(code);
            return std::nullopt;
        }
        // A company listed twice is refused, not merged, so the list handed on holds each code
        // once.
        if (r.companies.contains(c)) {
            *error = say(language, Message::RepeatedCompany).arg(c);
            return std::nullopt;
        }
        r.companies << c;
    }
    if (parser.isSet(QStringLiteral("local-company"))) {
        bool ok = false;
        r.localCompany = parser.value(QStringLiteral("local-company")).toInt(&ok);
        if (!ok || r.localCompany < 0) {
            *error = say(language, Message::BadLocalCompany);
            return std::nullopt;
        }
        // Zero is a valid answer, all local companies, so the number cannot show that the option
        // was left out. runBatch fills in the current company only when this is false.
        o.localCompanyGiven = true;
    }
    if (parser.isSet(QStringLiteral("opening-balance"))) {
        const QString text = parser.value(QStringLiteral("opening-balance"));
        bool ok = false;
        const double balance = text.trimmed().toDouble(&ok);
        if (!ok || std::isnan(balance)) {
            *error = say(language, Message::BadOpeningBalance).arg(text);
            return std::nullopt;
        }
        if (!std::isfinite(balance) || std::abs(balance) > cashflow::kLargestOpeningBalance) {
            *error = say(language, Message::BalanceOutOfRange).arg(text);
            return std::nullopt;
        }
        r.openingBalance = balance;
    }
    const bool receivables = parser.isSet(QStringLiteral("receivables"));
    const bool payables = parser.isSet(QStringLiteral("payables"));
    // With neither flag both sides are on, with one flag only that side: --payables alone gives
    // receivables = false || !true, which is false.
    r.receivables = receivables || !payables;
    r.payables = payables || !receivables;
    r.supplyForecast = parser.isSet(QStringLiteral("supply-forecast"));
    r.cattleForecast = parser.isSet(QStringLiteral("cattle-forecast"));
    r.chart = parser.isSet(QStringLiteral("chart"));
    if (r.chart && r.layout != cashflow::Layout::Synthetic) {
        *error = say(language, Message::ChartNotSynthetic);
        return std::nullopt;
    }
    const bool synthetic = r.layout == cashflow::Layout::Synthetic;
    for (const char* option : {"minimum-balance", "periodicity", "workbook"})
        if (parser.isSet(QLatin1String(option)) && !synthetic) {
            *error = say(language, Message::SyntheticOnly)
                         .arg(QStringLiteral("--") + QLatin1String(option));
            return std::nullopt;
        }
    if (parser.isSet(QStringLiteral("minimum-balance"))) {
        const QString text = parser.value(QStringLiteral("minimum-balance"));
        bool ok = false;
        // Parsed like the opening balance and held to the same limit, but with one message for a
        // bad number and one out of range alike.
        const double minimum = text.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(minimum) ||
            std::abs(minimum) > cashflow::kLargestOpeningBalance) {
            *error = say(language, Message::BadMinimumBalance).arg(text);
            return std::nullopt;
        }
        r.minimumBalance = minimum;
    }
    if (parser.isSet(QStringLiteral("periodicity"))) {
        const QString text = parser.value(QStringLiteral("periodicity"));
        if (text == QLatin1String("day")) {
            r.periodicity = cashflow::Periodicity::Daily;
        } else if (text == QLatin1String("week")) {
            r.periodicity = cashflow::Periodicity::Weekly;
        } else if (text == QLatin1String("month")) {
            r.periodicity = cashflow::Periodicity::Monthly;
        } else {
            *error = say(language, Message::BadPeriodicity).arg(text);
            return std::nullopt;
        }
    }
    o.workbookPath = parser.value(QStringLiteral("workbook"));
    o.pdfPath = parser.value(QStringLiteral("pdf"));
    o.csvPath = parser.value(QStringLiteral("csv"));
    o.xlsxPath = parser.value(QStringLiteral("xlsx"));
    o.print = parser.isSet(QStringLiteral("print"));
    o.printerName = parser.value(QStringLiteral("printer"));
    if (parser.isSet(QStringLiteral("printer")) && !o.print) {
        *error = say(language, Message::PrinterWithoutPrint);
        return std::nullopt;
    }
    o.snapshot = parser.isSet(QStringLiteral("snapshot"));
    o.compareWith = parser.value(QStringLiteral("compare-with"));
    if ((o.snapshot || parser.isSet(QStringLiteral("compare-with"))) &&
        r.layout != cashflow::Layout::Synthetic) {
        *error = say(language, Message::SnapshotSyntheticOnly);
        return std::nullopt;
    }
    // A comparison goes out as CSV, PDF, workbook or print; runBatch has no way to write it as
    // plain XLSX rows, so the option is refused and not silently dropped.
    if (!o.compareWith.isEmpty() && !o.xlsxPath.isEmpty()) {
        *error = say(language, Message::ComparisonNoWorkbook);
        return std::nullopt;
    }
    // Keeping a snapshot does not count as an output: --snapshot alone is refused here.
    if (o.pdfPath.isEmpty() && o.csvPath.isEmpty() && o.xlsxPath.isEmpty() &&
        o.workbookPath.isEmpty() && !o.print) {
        *error = say(language, Message::NoOutput);
        return std::nullopt;
    }
    return o;
}

// Goes from the cheapest check to the dearest: the file, the targets, the connection, the
// companies, and only then the report. Every exception ends in one of the handlers at the bottom
// as a complaint and status 1. Status 0 and the one for a low balance are returned only after the
// outputs are committed.
int runBatch(const BatchOptions& options) {
    // A copy, because the local company is filled in further down when it was not given.
    BatchOptions o = options;
    const bool server = isServerAddress(o.databasePath);
    // A file has no server to stop answering: SQLite's own busy timeout bounds its waits.
    RunBound bound(server ? o.runTimeout : 0,
                   say(o.language, Message::RunTimedOut)
                       .arg(o.runTimeout)
                       .arg(QStringLiteral("the run did not come back")));
    try {
        if (!server)
            if (const std::optional<Message> refusal = notADatabaseFile(o.databasePath))
                throw Refusal{say(o.language, *refusal).arg(o.databasePath)};
        QStringList targets;
        for (const QString& path : {o.pdfPath, o.csvPath, o.xlsxPath, o.workbookPath})
            if (!path.isEmpty())
                targets << path;
        // Done before connecting, so a target that cannot be used stops the run before any query.
        // A server address is no path, so an empty one is passed in its place.
        const QString refused =
            checkOutputTargets(targets, server ? QString() : o.databasePath, o.language);
        if (!refused.isEmpty())
            throw Refusal{refused};

        report::setActiveLanguage(o.language);
        HostOptions host;
        host.databasePath = o.databasePath;
        host.password = o.password;
        host.user = o.user;
        host.company = o.company;
        // A database file is opened for reading only; a connection to a server is not.
        host.readOnly = !server;
        host.connectTimeout = o.connectTimeout;
        std::unique_ptr<data::Database> database;
        try {
            database = connectErpDatabase(host, QStringLiteral("Data_Base"));
        } catch (const data::DatabaseError& e) {
            // A connection cut short because the whole run's time was up is left to the handlers
            // at the bottom, which report that limit and not connect_timeout.
            if (server && connectTimedOut(e) && !bound.expired())
                throw Refusal{say(o.language, Message::ServerDidNotAnswer)
                                  .arg(o.connectTimeout)
                                  .arg(e.message().trimmed())};
            // Recognized by the engine's English words. A DatabaseError that matches neither test
            // is thrown on unchanged.
            if (!server && e.message().contains(QLatin1String("read-only")))
                throw Refusal{
                    say(o.language, Message::ReadOnlyImpossible).arg(o.databasePath, e.message())};
            throw;
        }
        // Only possible once there is a connection. The guard that undoes it is declared after
        // database and so is destroyed before it, on every way out of the block.
        bound.setInterrupt(database->handle()->interrupter());
        // Cleared before the connection closes: a closed one is not to be interrupted.
        const auto unbind = qScopeGuard([&bound] { bound.setInterrupt({}); });
        setCurrentCompany(QStringLiteral("Data_Base"), o.company);

        QHash<int, bool> companies;
        try {
            companies = cashflow::companiesOfTheUser();
        } catch (const data::DatabaseError& e) {
            // This is the first look at the ERP's own tables. If the time did not run out and
            // failureOf() sees no failure it knows, the database is taken for one that is not an
            // ERP's.
            if (bound.expired() || i18n::failureOf(e) != i18n::Failure::None)
                throw;
            throw Refusal{
                say(o.language, Message::NotAnErpDatabase).arg(o.databasePath, e.message())};
        }
        // True for an empty map as well, so a user without a single company on record is refused
        // in the same words.
        if (std::none_of(companies.cbegin(), companies.cend(), [](bool may) { return may; }))
            throw Refusal{say(o.language, Message::UserWithoutCompanies).arg(o.user)};
        // Only asks that the current company exists. Whether the user may see it matters just when
        // it becomes the default local company, which is tested below.
        if (!companies.contains(o.company))
            throw Refusal{say(o.language, Message::CompanyMissing).arg(o.company)};
        for (int code : o.request.companies)
            checkCompany(companies, code, o);
        // The local company defaults to the current one, as in the window;
        // never to all of them, which would widen the report unasked.
        if (!o.localCompanyGiven) {
            if (!companies.value(o.company))
                throw Refusal{say(o.language, Message::CurrentCompanyNotPermitted)
                                  .arg(o.company)
                                  .arg(o.user)};
            o.request.localCompany = o.company;
        } else if (o.request.localCompany != 0) {
            // Zero stands for all local companies and names none, so there is nothing to look up
            // for it.
            checkCompany(companies, o.request.localCompany, o);
        }

        cashflow::CashFlowReport report;
        // The host leaves no selection behind: on a server another
        // connection's rows outlive it until someone cleans them.
        auto forgetSelection = qScopeGuard([] {
            // This may run while another exception is unwinding the stack; one escaping from here
            // would end the program.
            try {
                cashflow::CashFlowReport::storeCompanySelection({});
            } catch (...) {
                // the run's own error, if any, is the one to report
            }
        });
        report.prepare(o.request);
        // A snapshot to keep has its documents written into the store while
        // the report's statement runs, and is committed once the outputs are
        // out. A run that compares reads the store first, as it was.
        std::optional<cashflow::SnapshotKeeping> keeping;
        if (o.snapshot)
            keeping.emplace(storePath(o), o.snapshotDays, o.language, o.compareWith.isEmpty());
        std::optional<cashflow::Snapshot> now;
        const cashflow::SnapshotScope scope = cashflow::scopeOf(o.request, o.databasePath, o.user);
        // Filled whenever the run keeps a snapshot or compares, and those are the two cases that
        // use *now below.
        if (keeping)
            now = keeping->read(report, scope);
        else if (!o.compareWith.isEmpty())
            now = cashflow::snapshotOfRun(report, scope);
        StagedOutputs outputs(o.language);
        report::PrinterTarget printer;
        printer.printerName = o.printerName;
        if (o.print)
            report::installPrinterDevice();
        if (!o.compareWith.isEmpty()) {
            // The older snapshot goes first and this run second. The older one is looked up by
            // this run's scope, so other companies or another local company never enter the
            // comparison.
            const cashflow::Comparison comparison = cashflow::compareSnapshots(
                snapshotToCompare(o, now->scope), *now, cashflow::erpFacts(*now));
            cashflow::ComparisonReport printed(comparison, o.language);
            if (!o.csvPath.isEmpty())
                outputs.write(o.csvPath, [&](const QString& path) {
                    QFile file(path);
                    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                        throw Error(file.errorString());
                    cashflow::writeComparisonCsv(comparison, file);
                });
            if (!o.pdfPath.isEmpty())
                outputs.write(o.pdfPath, [&](const QString& path) {
                    printed.writePdf(path, report::FileWrite::Direct);
                });
            if (!o.workbookPath.isEmpty())
                outputs.write(o.workbookPath, [&](const QString& path) {
                    // The workbook comes from the report itself, with the comparison added to it;
                    // the CSV, the PDF and the print hold the comparison alone.
                    report.writeWorkbook(path, &comparison);
                });
            if (o.print)
                printed.report().print(
                    *report::makePrinterDevice(printer, report::PrintDialog::Hidden));
        } else if (streamsRows(o)) {
            // No workbook is lost on this way: readBatchOptions allows --workbook only for the
            // synthetic report, and that one is never streamed.
            writeStreamed(report, o, printer, outputs);
        } else {
            // Reached by the synthetic report, and by the others when the run both prints and
            // writes a PDF. Each output is produced by its own call here.
            if (!o.csvPath.isEmpty())
                outputs.write(o.csvPath, [&](const QString& path) { report.writeCsv(path); });
            if (!o.xlsxPath.isEmpty())
                outputs.write(o.xlsxPath, [&](const QString& path) { report.writeXlsx(path); });
            if (!o.workbookPath.isEmpty())
                outputs.write(o.workbookPath,
                              [&](const QString& path) { report.writeWorkbook(path); });
            if (!o.pdfPath.isEmpty())
                outputs.write(o.pdfPath, [&](const QString& path) {
                    report.writePdf(path, report::FileWrite::Direct);
                });
            if (o.print)
                report.print(printer);
        }
        // The last database work comes before the outputs appear, so that a
        // server that stops answering now leaves them as they were.
        std::optional<cashflow::BalanceGuard> guard;
        if (o.request.minimumBalance)
            guard = report.balanceGuard();
        // Done in the open, not left to the guard, because the guard swallows errors: a failure
        // here still stops the run before the commit. The guard is dismissed only once this has
        // worked, and otherwise tries again.
        cashflow::CashFlowReport::storeCompanySelection({});
        forgetSelection.dismiss();
        outputs.commit();
        report.close();
        // The report is out whatever becomes of its snapshot: a store that
        // cannot be written is told once, and the run still succeeds.
        if (o.snapshot) {
            // keeping is set whenever o.snapshot is. Catching only SnapshotError here means that
            // an error of the store cannot turn a finished report into status 1.
            try {
                keeping->finish(*now);
            } catch (const cashflow::SnapshotError& e) {
                complain(say(o.language, Message::SnapshotNotKept).arg(e.message()));
            }
        }
        if (guard && guard->breached()) {
            // Amounts follow the report's language: 1234.5 is written "1.234,50" in Portuguese and
            // "1,234.50" in English. The dates keep one format in all three.
            const QLocale locale = o.language == i18n::Language::English
                                       ? QLocale(QLocale::English, QLocale::UnitedStates)
                                   : o.language == i18n::Language::Spanish
                                       ? QLocale(QLocale::Spanish, QLocale::Spain)
                                       : QLocale(QLocale::Portuguese, QLocale::Brazil);
            const auto amount = [&locale](double v) { return locale.toString(v, 'f', 2); };
            const QString dateFormat = QStringLiteral("dd/MM/yyyy");
            complain(say(o.language, Message::BelowMinimum)
                         .arg(amount(guard->minimum), guard->firstDayBelow->toString(dateFormat),
                              amount(guard->lowest), guard->lowestDay.toString(dateFormat))
                         .arg(guard->daysBelow));
            // Not a failure: the outputs are in place by now, and a script can tell this status
            // from the 1 of a run that went wrong.
            return kBelowMinimumStatus;
        }
        return 0;
    } catch (const Refusal& refusal) {
        complain(refusal.message);
    } catch (const std::exception& e) {
        // Only a database failure is put down to the file size limit; any other error is reported
        // as it is, even when a limit is set.
        const bool database = dynamic_cast<const data::DatabaseError*>(&e) != nullptr;
        // Asked first, because a statement interrupted by the bound comes back as an ordinary
        // engine error, whose words would hide the real cause.
        if (bound.expired()) {
            complain(say(o.language, Message::RunTimedOut)
                         .arg(o.runTimeout)
                         .arg(QString::fromUtf8(e.what())));
        } else if (const std::optional<qulonglong> limit = fileSizeLimitReached();
                   database && limit) {
            // SQLite's -shm file alone is 32 KiB; under a smaller limit the
            // engine only says "disk I/O error".
            complain(say(o.language, Message::SizeLimitTooSmall)
                         .arg(*limit)
                         .arg(QString::fromUtf8(e.what())));
        } else {
            // A failure of the database or the system in the user's words, the
            // engine's own on a second line.
            const ErrorReport report = reportOf(e, o.language);
            complain(report.message, report.detail, o.language);
        }
    } catch (...) {
        // For exceptions outside std::exception. The time limit is asked about first here too, for
        // the same reason as above.
        if (bound.expired())
            complain(say(o.language, Message::RunTimedOut)
                         .arg(o.runTimeout)
                         .arg(app::errorMessage(std::current_exception())));
        else
            complain(app::errorMessage(std::current_exception()));
    }
    return 1;
}

} // namespace veska::host
