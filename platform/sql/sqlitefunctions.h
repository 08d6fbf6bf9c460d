#pragma once
// Oracle's built-in functions that the adapter's SQLite text relies on,
// registered on one connection:
//   ora_sysdate()             server date and time to the second, as a day serial
//   ora_user()                the session's login user, upper case
//   ora_concat(a, b, ...)     Oracle's ||: NULL counts as the empty text
//   ora_listagg(v, sep, key)  LISTAGG ordered by key (numbers numerically)
//   to_char(x [, model])      number and date models of oracleformat.h
//   to_date(text [, model])   dd/mm/yyyy [hh24:mi:ss] without a model
//   to_number(text)           the session's decimal mark accepted
//   trunc(x [, n | model])    numbers toward zero; dates to the day, 'MM', 'YYYY'
//   round(x [, n])            decimal rounding half away from zero
//   upper, lower              every letter, not only a to z
//   substr, instr, lpad, rpad, decode, greatest, least, nvl2, mod, sign,
//   floor, ceil, power, add_months, last_day   with Oracle's meanings
// Also sets PRAGMA case_sensitive_like = ON (Oracle's LIKE tells cases apart)
// and turns off SQLite's reading of an unknown "name" as a text literal.
//
//   sqlite3* db = ...;
//   veska::sql::installSqliteFunctions(db);
struct sqlite3;

namespace veska::sql {

void installSqliteFunctions(sqlite3* db);

} // namespace veska::sql
