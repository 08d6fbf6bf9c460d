#pragma once
// What veska-host says to its user on the command line, in the session's language (1
// Portuguese, 2 Spanish, 3 English; any other code: Portuguese). Every text
// is one line; %1, %2 are filled in by the caller.
//
//   say(3, Message::BadDate).arg("--from", "31/02/2024")
//       == "--from: invalid date '31/02/2024' (use dd/mm/yyyy)"
#include "platform/i18n/language.h"

#include <QString>
#include <exception>

namespace veska::host {

enum class Message {
    BadLanguage,       // --language
    BadCompany,        // --company
    BadAddress,        // --db postgresql://...
    PasswordInAddress, // --db with a password
    BadReport,         // --report
    BadDate,           // %1 option, %2 text
    DateOutOfRange,    // %1 option, %2 text
    PeriodReversed,    // %1 from, %2 to
    BadCompanyCode,    // %1 text
    RepeatedCompany,   // %1 code
    BadLocalCompany,   // --local-company
    BadOpeningBalance, // %1 text
    BalanceOutOfRange, // %1 text
    NoOutput,          // nothing to write or print
    PrinterWithoutPrint,
    ChartNotSynthetic,          // --chart with --report analytic
    SameOutputTwice,            // %1 path
    OutputIsDatabase,           // %1 path
    OutputNotAFile,             // %1 path
    OutputFolderMissing,        // %1 path
    OutputFolderClosed,         // %1 path
    DatabaseMissing,            // %1 path
    NotAnErpDatabase,           // %1 path, %2 the engine's words
    UserWithoutCompanies,       // %1 user
    CompanyMissing,             // %1 code
    CompanyNotPermitted,        // %1 code, %2 user
    WriteFailed,                // %1 path, %2 why
    DatabaseLocked,             // %1 the engine's words
    CurrentCompanyNotPermitted, // %1 code, %2 user
    DatabaseIsAFolder,          // %1 path
    DatabaseIsAPipe,            // %1 path
    DatabaseIsADevice,          // %1 path
    DatabaseIsNotAFile,         // %1 path (a socket or the like)
    ReadOnlyImpossible,         // %1 path, %2 the engine's words
    ServerDidNotAnswer,         // %1 seconds, %2 the engine's words
    RunTimedOut,                // %1 seconds, %2 the engine's words
    OutputLinkBroken,           // %1 path: a link that leads to no file
    OutputIsStream,             // %1 path: a link into open descriptors (/dev/stdout)
    OutputLinkUntrusted,        // %1 path: another user's link in a shared folder
    OutputProtected,            // %1 path: immutable or append-only, it or its folder
    OutputOfAnotherUser,        // %1 path: another user's file in a shared folder
    OutputChanged,              // %1 path: replaced by something else during the run
    FileTooLarge,               // %1 path, %2 the limit in bytes
    NotPutBack,                 // %1 path, %2 why, %3 where its old content is kept
    SizeLimitTooSmall,          // %1 the limit in bytes, %2 the engine's words
    UnknownOption,              // %1 the argument
    MissingValue,               // %1 option
    EmptyValue,                 // %1 option
    RepeatedOption,             // %1 option
    UnexpectedValue,            // %1 option
    StrayArgument,              // %1 the argument
    DocumentsWhat,              // --report documents without one of --day and --overdue
    DayOutsidePeriod,           // %1 day, %2 from, %3 to
    DocumentsOnly,              // --day or --overdue with another report
    BadMinimumBalance,          // %1 text
    BadPeriodicity,             // %1 text
    SyntheticOnly,              // %1 option: an option of the synthetic report with another
    BelowMinimum,           // %1 minimum, %2 first day below, %3 lowest, %4 its day, %5 days below
    SnapshotSyntheticOnly,  // --snapshot or --compare-with with another report
    ComparisonNoWorkbook,   // --compare-with with --xlsx
    SnapshotNotKept,        // %1 the store's words: the report went out, no snapshot kept
    NoSnapshotToCompare,    // --compare-with last, and none of the same companies
    CompareStoreMissing,    // %1 the file --compare-with names
    SnapshotOfAnotherScope, // %1 the snapshot's number
};

QString say(i18n::Language language, Message message);

// What to tell the user of an error that stopped the run: a failure of the
// database or of the system in the table's words (platform/i18n/systemerrors.h)
// with the engine's own text as its detail, any other error in its own words
// and no detail.
struct ErrorReport {
    QString message;
    QString detail;
};
ErrorReport reportOf(const std::exception& error, i18n::Language language);

} // namespace veska::host
