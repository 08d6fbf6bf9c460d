// The table of database and system failures: which failure an error is (by
// the engine's code first, by its words when it has none), and that every
// failure says what happened and what to do in each of the three languages.
#include "platform/i18n/systemerrors.h"

#include <QSet>
#include <cerrno>
#include <gtest/gtest.h>

using veska::Error;
using veska::ErrorCode;
using veska::i18n::Failure;
using veska::i18n::Language;
using veska::i18n::languageOf;
using Source = veska::ErrorCode::Source;

namespace {

// A known code decides alone, and words count when there is no code or when SQLite gives its
// general error 1. PostgreSQL's 23505 is outside the table, so it yields None although its text
// mentions a denied permission; falling back to words there would replace the ERP's own message.
TEST(SystemErrors, AnErrorIsRecognisedByItsCodeElseByItsWords) {
    struct Case {
        const char* name;
        const char* text;
        // The code is text because SQLSTATEs contain letters, as in 57P01. Rows with {} carry no
        // code and are judged by their words.
        ErrorCode code;
        Failure expected;
    };
    // SQLite keeps the primary code in the low byte of an extended one: 267 is 256 + 11, so it
    // counts as 11, damaged. 1032 is 1024 + 8, whose low byte means read-only, yet the expected
    // failure is CannotOpenDatabase; the full code must therefore be looked up before the low
    // byte. Among the rows judged by words, the specific causes must be tried before the general
    // "connection to server" prefix, or a wrong password would be reported as an unreachable
    // server. A missing role counts as a refused login only behind that prefix; in plain SQL it
    // belongs to the ERP.
    const Case cases[] = {
        {"SQLite: not a database",
         "file is not a database",
         {Source::Sqlite, "26"},
         Failure::NotADatabase},
        {"SQLite: damaged, extended code",
         "database disk image is malformed",
         {Source::Sqlite, "267"},
         Failure::DatabaseDamaged}, // SQLITE_CORRUPT_VTAB
        {"SQLite: read-only",
         "attempt to write a readonly database",
         {Source::Sqlite, "8"},
         Failure::ReadOnlyDatabase},
        {"SQLite: the file removed under the connection",
         "attempt to write a readonly database",
         {Source::Sqlite, "1032"},
         Failure::CannotOpenDatabase},
        {"SQLite: full", "database or disk is full", {Source::Sqlite, "13"}, Failure::DiskFull},
        {"SQLite: locked", "database is locked", {Source::Sqlite, "5"}, Failure::DatabaseLocked},
        {"SQLite: the code wins over the words",
         "no such table: x",
         {Source::Sqlite, "11"},
         Failure::DatabaseDamaged},
        {"SQLite: a plain SQL error is told by its words",
         "database disk image is malformed",
         {Source::Sqlite, "1"},
         Failure::DatabaseDamaged},
        {"SQLite: a plain SQL error of the ERP's",
         "no such table: x",
         {Source::Sqlite, "1"},
         Failure::None},
        {"PostgreSQL: statement timeout",
         "canceling statement due to statement timeout",
         {Source::Postgres, "57014"},
         Failure::StatementTimeout},
        {"PostgreSQL: permission",
         "permission denied for table empresa",
         {Source::Postgres, "42501"},
         Failure::PermissionDenied},
        {"PostgreSQL: terminated",
         "terminating connection due to administrator command",
         {Source::Postgres, "57P01"},
         Failure::ConnectionLost},
        {"PostgreSQL: wrong password",
         "password authentication failed for user \"ana\"",
         {Source::Postgres, "28P01"},
         Failure::LoginRefused},
        {"PostgreSQL: rest of class 08", "", {Source::Postgres, "08P01"}, Failure::ConnectionLost},
        {"PostgreSQL: a code outside the table keeps the ERP's wording",
         "permission denied in the words",
         {Source::Postgres, "23505"},
         Failure::None},
        {"errno: full disk", "", {Source::System, QString::number(ENOSPC)}, Failure::DiskFull},
        {"errno: read-only file system",
         "",
         {Source::System, QString::number(EROFS)},
         Failure::PermissionDenied},
        {"errno: not in the table", "", {Source::System, QString::number(EFBIG)}, Failure::None},
        {"words: refused connection",
         "connection to server at \"127.0.0.1\", port 1 failed: Connection refused\n\tIs the "
         "server running on that host and accepting TCP/IP connections?",
         {},
         Failure::ServerUnreachable},
        {"words: refused, in the workstation's Portuguese",
         "connection to server at \"127.0.0.1\", port 1 failed: Conexão recusada",
         {},
         Failure::ServerUnreachable},
        {"words: the system's Portuguese alone",
         "não conectou: Conexão recusada",
         {},
         Failure::ServerUnreachable},
        {"words: the system's Portuguese without regard to case",
         "CONEXÃO RECUSADA",
         {},
         Failure::ServerUnreachable},
        {"words: any other connection libpq could not make",
         "connection to server on socket \"/run/x\" failed: Arquivo inexistente",
         {},
         Failure::ServerUnreachable},
        {"words: wrong password at connection",
         "connection to server at \"h\", port 5432 failed: FATAL:  password authentication "
         "failed for user \"ana\"",
         {},
         Failure::LoginRefused},
        {"words: unknown login at connection",
         "connection to server at \"h\", port 5432 failed: FATAL:  role \"zeca\" does not exist",
         {},
         Failure::LoginRefused},
        {"words: unknown database at connection",
         "connection to server at \"h\", port 5432 failed: FATAL:  database \"x\" does not exist",
         {},
         Failure::DatabaseNotFound},
        {"words: a role missing in SQL is the ERP's",
         "role \"zeca\" does not exist",
         {},
         Failure::None},
        {"words: lost, with the server's notice first",
         "FATAL:  terminating connection due to administrator command\nserver closed the "
         "connection unexpectedly\n\tThis probably means the server terminated abnormally",
         {},
         Failure::ConnectionLost},
        {"words: a closed connection",
         "the connection to the database is closed",
         {},
         Failure::ConnectionLost},
        {"words: Oracle's lost connection",
         "ORA-03113: end-of-file on communication channel",
         {},
         Failure::ConnectionLost},
        {"words: without regard to case",
         "DATABASE DISK IMAGE IS MALFORMED",
         {},
         Failure::DatabaseDamaged},
        {"words: the ERP's own error", "ORA-20001: limite de crédito excedido", {}, Failure::None},
        {"no words at all", "", {}, Failure::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The texts are decoded as UTF-8 because some rows hold accented Portuguese, which must
        // match without regard to case.
        const Error error(QString::fromUtf8(c.text), c.code);
        EXPECT_EQ(veska::i18n::failureOf(error), c.expected);
        // The same object seen only as std::exception must keep its code. The row with code 11 and
        // the words "no such table: x" proves it: judged by words alone it would give None, as the
        // row with code 1 does.
        EXPECT_EQ(veska::i18n::failureOf(static_cast<const std::exception&>(error)), c.expected);
    }
    // An error of another type, by its words.
    EXPECT_EQ(veska::i18n::failureOf(std::runtime_error("disk I/O error")), Failure::DiskError);
}

TEST(SystemErrors, EveryFailureSaysWhatHappenedAndWhatToDoInEachLanguage) {
    // The loop walks the numeric values between these two enumerators, so a new failure is covered
    // only if it is declared between them. None lies outside the range and is checked after the
    // loop.
    for (int f = static_cast<int>(Failure::NotADatabase);
         f <= static_cast<int>(Failure::OutOfMemory); ++f) {
        const auto failure = static_cast<Failure>(f);
        // The trace shows the enumerator's number, not its name.
        SCOPED_TRACE(f);
        // Equal texts collapse in a set, so a message left untranslated, or copied from another
        // language, brings the size below 3.
        QSet<QString> texts;
        for (Language language : {Language::Portuguese, Language::Spanish, Language::English}) {
            const QString text = veska::i18n::failureMessage(failure, language);
            // At least two sentences: what happened, what to do.
            EXPECT_GE(text.count(u'.'), 2) << text.toStdString();
            // Each message has to stay on a single line.
            EXPECT_FALSE(text.contains(u'\n')) << text.toStdString();
            texts.insert(text);
        }
        EXPECT_EQ(texts.size(), 3) << "three languages, three texts";
        // 7 is not the number of a supported language; languageOf answers it with Portuguese, so
        // an unexpected setting still gives a readable message.
        EXPECT_EQ(veska::i18n::failureMessage(failure, languageOf(7)),
                  veska::i18n::failureMessage(failure, Language::Portuguese));
    }
    // None has no text of its own, so an empty result means the table does not claim the error.
    EXPECT_TRUE(veska::i18n::failureMessage(Failure::None, Language::Portuguese).isEmpty());
}

TEST(SystemErrors, ErrnoWordsStandInsideASentenceOfTheLanguage) {
    struct Case {
        int errnum;
        Language language;
        // The words are a fragment, in lower case and without a full stop, so that they can follow
        // a colon inside a longer sentence.
        const char* words;
    };
    // EFBIG has words here although failureOf gives None for it: describing an errno and
    // classifying it as a failure are separate, and an entry in one does not imply an entry in the
    // other. The ENOENT row passes a language number outside the three and expects Portuguese
    // again.
    const Case cases[] = {
        {ENOSPC, Language::Portuguese, "não há espaço livre no disco"},
        {ENOSPC, Language::Spanish, "no hay espacio libre en el disco"},
        {ENOSPC, Language::English, "there is no free space on the disk"},
        {EACCES, Language::Portuguese, "permissão negada"},
        {EFBIG, Language::Portuguese, "o arquivo passa do tamanho permitido"},
        {ENOENT, languageOf(9), "o arquivo ou a pasta não existe"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(veska::i18n::systemErrorText(c.errnum, c.language), QString::fromUtf8(c.words));
    // An errno the table does not know keeps the system's words and its number.
    EXPECT_TRUE(veska::i18n::systemErrorText(EXFULL, Language::Portuguese)
                    .endsWith(QStringLiteral("(errno %1)").arg(EXFULL)));
    // The file name is put in quotes and the errno fragment follows the colon: ENOSPC in
    // Portuguese adds the same "não há espaço livre no disco" as the first row above. Changing
    // that fragment therefore breaks both checks.
    EXPECT_EQ(veska::i18n::cannotWriteText("fluxo.csv", ENOSPC, Language::Portuguese),
              QStringLiteral("não foi possível gravar o arquivo 'fluxo.csv': não há espaço livre "
                             "no disco"));
}

} // namespace
