/*
 * Installs the ERP's routines on a SQLite connection, reports how often they were called and
 * builds the stored form of a role password. Installing registers the three groups, makes the
 * connection's own tables and sets the close hook. The counting functions use the same
 * per-connection state and have no effect where none is found.
 */
#include "erp/routines/routines.h"

#include "erp/routines/registration.h"

#include <QCryptographicHash>

namespace erp {

void installSqliteRoutines(sqlite3* db) {
    using namespace routines;
    // Held for the duration of the install, so that re-registering a function
    // (whose old binding SQLite releases) never drops the state in between.
    ConnectionState* state = ConnectionState::acquire(db);
    try {
        for (const auto* group : {&sessionRoutines(), &financialRoutines(), &errorRoutines()})
            for (const RoutineDeclaration& routine : *group)
                registerRoutine(db, routine);
        createConnectionTables(db);
        state->installCloseHook();
    } catch (...) {
        ConnectionState::release(state);
        throw;
    }
    ConnectionState::release(state);
}

void countSqliteRoutineCalls(sqlite3* db, bool on) {
    if (routines::ConnectionState* state = routines::ConnectionState::find(db)) {
        state->countCalls = on;
        // Switching off clears the counts too, so they must be read before that.
        state->calls.clear();
    }
}

std::map<QString, long long> sqliteRoutineCalls(sqlite3* db) {
    std::map<QString, long long> out;
    if (const routines::ConnectionState* state = routines::ConnectionState::find(db))
        for (const auto& [name, count] : state->calls)
            out[QString::fromStdString(name)] = count;
    return out;
}

QString rolePasswordSetting(const QString& password, const QString& salt) {
    const QByteArray digest =
        QCryptographicHash::hash(salt.toUtf8() + password.toUtf8(), QCryptographicHash::Sha256);
    // The salt must hold no colon: rolePasswordMatches splits the setting at colons and accepts
    // exactly three parts.
    return QStringLiteral("sha256:%1:%2").arg(salt, QString::fromLatin1(digest.toHex()));
}

} // namespace erp
