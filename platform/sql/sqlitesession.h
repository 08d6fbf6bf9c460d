#pragma once
// Session state of one SQLite connection: what Oracle keeps per session and the
// library's statements rely on (the login user behind `user`, the date language
// behind to_char(d, 'DY')). One state per sqlite3 handle, created on first use
// and dropped with forget() when the connection closes.
//
//   auto& s = veska::sql::SqliteSession::of(db);
//   s.user = "JOAO";                 // `select user from dual` now gives JOAO
//   s.dateLanguage = DateLanguage::Portuguese;
#include <QDateTime>
#include <QString>

struct sqlite3;

namespace veska::sql {

enum class DateLanguage { Portuguese, Spanish, English };

struct SqliteSession {
    QString user;
    DateLanguage dateLanguage = DateLanguage::Portuguese;
    // Oracle's NLS_NUMERIC_CHARACTERS: the decimal mark of numbers turned into
    // text and read from text. The ERP's SET_NLS_PARAMETERS sets it.
    QChar decimalMark = u'.';

    static SqliteSession& of(sqlite3* db);
    static void forget(sqlite3* db);
};

// The server clock of an embedded engine is the workstation's; a test or a
// demonstration shifts it by a number of days (the environment variable
// VESKA_SERVER_CLOCK_OFFSET_DAYS sets the start value).
double serverClockOffsetDays();
void setServerClockOffsetDays(double days);
// A fixed server clock (a null QDateTime gives the running clock back).
void setFixedServerClock(const QDateTime& time);
// The server's date and time now, to the second.
QDateTime serverNow();

} // namespace veska::sql
