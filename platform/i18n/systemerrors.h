#pragma once
// One table of the failures of the database and of the operating system that
// a user can act on, with what happened and what to do in the session's
// language. The batch mode and the window's error dialog both word such errors from it;
// the engine's own text stays with the error as its technical detail.
//
// A failure is recognised by the code the error carries (SQLite's result
// code, PostgreSQL's SQLSTATE, errno; see platform/error.h), else by the
// engine's words, which is all a driver gives for a connection that cannot be
// made or was lost:
//
//   try { query.open(); } catch (const veska::Error& e) {
//       const Failure f = failureOf(e);        // Failure::ConnectionLost
//       failureMessage(f, Language::English);  // "The connection to the database
//                                              //  server was lost. ..."
//       e.message();                           // "server closed the connection ..."
//   }
//
//   "Não foi possível gravar: " + systemErrorText(ENOSPC, Language::Portuguese)
//       == "Não foi possível gravar: não há espaço livre no disco"
#include "platform/error.h"
#include "platform/i18n/language.h"

#include <QString>
#include <exception>

namespace veska::i18n {

enum class Failure {
    None, // not a failure of the table: the error's own words stand
    NotADatabase,
    DatabaseDamaged,
    ReadOnlyDatabase,
    DiskFull,
    DiskError,
    CannotOpenDatabase,
    DatabaseLocked,
    LoginRefused,
    ServerUnreachable,
    ConnectionLost,
    StatementTimeout,
    PermissionDenied,
    DatabaseNotFound,
    TooManyConnections,
    OutOfMemory,
};

// By the error's code when it carries one the table knows, else by its text.
Failure failureOf(const Error& error);
// A veska::Error as above; any other error by its text.
Failure failureOf(const std::exception& error);
// By the engine's or the system's words alone.
Failure failureOfText(const QString& text);

// What happened and what to do, in one paragraph without line breaks; empty
// for Failure::None.
QString failureMessage(Failure failure, Language language);

// The words for an errno, to stand inside a sentence of that language in
// place of the system's own (English) text: "não há espaço livre no disco".
// An errno the table does not know gives the system's text with its number.
QString systemErrorText(int errnum, Language language);

// "não foi possível gravar o arquivo 'fluxo.csv': não há espaço livre no
// disco", with the errno's words as systemErrorText gives them.
QString cannotWriteText(const QString& fileName, int errnum, Language language);

// What the error dialog says of an error the database could not word (its
// own lookup failed) and the table does not know either.
QString unwordedErrorMessage(Language language);

// What the error dialog says of an error that came without any text.
QString textlessErrorMessage(Language language);

// The label of the technical detail that follows a message: "detalhe técnico".
QString technicalDetailLabel(Language language);

} // namespace veska::i18n
