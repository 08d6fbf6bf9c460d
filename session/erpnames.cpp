#include "erpnames.h"

#include "platform/sql/dialect.h"

namespace veska::session {

void registerErpNames() {
    static const char* const schemas[] = {"veska",     "veska_fin", "veska_fis", "veska_mat",
                                          "veska_ven", "veska_ger", "veska_pec"};
    for (const char* schema : schemas)
        sql::registerSchema(QString::fromLatin1(schema));
    sql::registerSetRoleRoutine(QStringLiteral("veska.set_role"));
}

namespace {

// Runs when the program or library that carries this object is loaded, before
// any statement.
[[maybe_unused]] const struct Registration {
    Registration() { registerErpNames(); }
} registration;

} // namespace

} // namespace veska::session
