#pragma once
// The routines of each area, registered by erp::installSqliteRoutines.
#include "erp/routines/arguments.h"

#include <vector>

namespace erp::routines {

// veska: session, company, permissions, role, text conversions.
const std::vector<RoutineDeclaration>& sessionRoutines();
// veska_fin: balances, indexes, due dates, open amounts.
const std::vector<RoutineDeclaration>& financialRoutines();
// veska.pkg_erro and veska_fis.pkg_inconsistencia_contabil.
const std::vector<RoutineDeclaration>& errorRoutines();

// The session's login user in upper case, or an empty text when none is set.
QString sessionUser(sqlite3* db);

// The connection's own selection keys and session parameters
// (sessiontables.cpp).
void createConnectionTables(sqlite3* db);

} // namespace erp::routines
