#pragma once
// Session state of one SQLite connection: what Oracle keeps per session and the
// library's statements rely on (the login user behind `user`, the date language
// behind to_char(d, 'DY')). One state per sqlite3 handle, created on first use
// and dropped with forget() when the connection closes.
//
//   auto& s = veska::sql::SqliteSession::of(db);
//   s.user = "JOAO";                 // `select user from dual` now gives JOAO
//   s.dateLanguage = DateLanguage::Portuguese;
#include <QString>

struct sqlite3;

namespace veska::sql {

enum class DateLanguage { Portuguese, Spanish, English };

struct SqliteSession {
    QString user;
    DateLanguage dateLanguage = DateLanguage::Portuguese;

    static SqliteSession& of(sqlite3* db);
    static void forget(sqlite3* db);
};

} // namespace veska::sql
