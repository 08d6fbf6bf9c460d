#pragma once
// The ERP's routines on a SQLite connection that the library opens by
// itself. On a server they live in the database; on SQLite they are
// functions of the connection, which the ERP side builds as a SQLite
// extension: the one the installation's settings name (ErpRoutines), else
// libveska_erp_sqlite.so beside the library.
//
//   Database1->prepareConnection = [](data::DbHandle& h) {
//       if (sqlite3* db = h.sqliteHandle())
//           loadErpRoutines(db);
//   };
struct sqlite3;

#include <QString>

namespace veska::session {

// The extension's file, as the settings and the library's place give it.
QString erpRoutinesExtension();

// Loads the extension into the connection, unless its routines are already
// there (a host that owns the connection installed them). Throws veska::Error
// with SQLite's words when the extension cannot be loaded.
void loadErpRoutines(sqlite3* db);

} // namespace veska::session
