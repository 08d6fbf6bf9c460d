// The ERP's routines as a SQLite loadable extension, for a program that opens
// a SQLite ERP database without the host (the report library connecting by
// itself):
//
//   sqlite3_load_extension(db, "libveska_erp_sqlite.so", "sqlite3_veskaerp_init", &error);
//
// The extension links the SQLite library the program uses, so the routines
// call it directly rather than through the extension's table of entry points.
#include "erp/routines/routines.h"

#include <sqlite3.h>

#include <exception>

extern "C" __attribute__((visibility("default"))) int
sqlite3_veskaerp_init(sqlite3* db, char** error, const sqlite3_api_routines*) {
    try {
        erp::installSqliteRoutines(db);
        return SQLITE_OK;
    } catch (const std::exception& e) {
        if (error)
            *error = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
}
