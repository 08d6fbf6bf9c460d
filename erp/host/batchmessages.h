#pragma once
// What veska-host says to its user on the command line, in the session's language (1
// Portuguese, 2 Spanish, 3 English; any other code: Portuguese). Every text
// is one line; %1, %2 are filled in by the caller.
//
//   say(3, Message::BadDate).arg("--from", "31/02/2024")
//       == "--from: invalid date '31/02/2024' (use dd/mm/yyyy)"
#include <QString>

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
    ChartNotSynthetic,    // --chart with --report analytic
    SameOutputTwice,      // %1 path
    OutputIsDatabase,     // %1 path
    OutputNotAFile,       // %1 path
    OutputFolderMissing,  // %1 path
    OutputFolderClosed,   // %1 path
    DatabaseMissing,      // %1 path
    NotAnErpDatabase,     // %1 path, %2 the engine's words
    UserWithoutCompanies, // %1 user
    CompanyMissing,       // %1 code
    CompanyNotPermitted,  // %1 code, %2 user
    WriteFailed,          // %1 path, %2 why
    DatabaseLocked,       // %1 the engine's words
    DocumentsWhat,        // --report documents without one of --day and --overdue
    DayOutsidePeriod,     // %1 day, %2 from, %3 to
    DocumentsOnly,        // --day or --overdue with another report
};

QString say(int language, Message message);

} // namespace veska::host
