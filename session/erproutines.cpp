#include "erproutines.h"

#include "installationsettings.h"
#include "platform/error.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <sqlite3.h>

namespace veska::session {

namespace {

constexpr char kEntryPoint[] = "sqlite3_veskaerp_init";

// A routine every ERP offers: present means the connection has them all.
bool hasErpRoutines(sqlite3* db) {
    sqlite3_stmt* probe = nullptr;
    const int rc =
        sqlite3_prepare_v2(db, "select \"veska.pkg_veska.get_empresa\"()", -1, &probe, nullptr);
    sqlite3_finalize(probe);
    return rc == SQLITE_OK;
}

// The folder of the shared object this code is in (the library's).
QString ownFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ownFolder), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

} // namespace

QString erpRoutinesExtension() {
    const QString configured = InstallationSettings::load().erpRoutines;
    if (!configured.isEmpty())
        return configured;
    return ownFolder() + QStringLiteral("/libveska_erp_sqlite.so");
}

void loadErpRoutines(sqlite3* db) {
    if (hasErpRoutines(db))
        return;
    const QString path = erpRoutinesExtension();
    // Only this call may load an extension: SQL's load_extension() stays off.
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 1, nullptr);
    char* error = nullptr;
    const int rc =
        sqlite3_load_extension(db, QFile::encodeName(path).constData(), kEntryPoint, &error);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    const QString words = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
    sqlite3_free(error);
    if (rc != SQLITE_OK)
        throw Error(QStringLiteral("As rotinas do ERP não puderam ser carregadas de %1: %2")
                        .arg(path, words));
}

} // namespace veska::session
