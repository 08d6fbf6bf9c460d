/*
 * Keeps one SqliteSession for each sqlite3 handle behind a mutex, and answers the server time from
 * a fixed clock if one is set, else from the workstation clock plus an offset in days.
 */
#include "sqlitesession.h"

#include <map>
#include <memory>
#include <mutex>

namespace veska::sql {

namespace {
std::mutex& sessionsMutex() {
    static std::mutex m;
    return m;
}
std::map<sqlite3*, std::unique_ptr<SqliteSession>>& sessions() {
    static std::map<sqlite3*, std::unique_ptr<SqliteSession>> s;
    return s;
}
} // namespace

SqliteSession& SqliteSession::of(sqlite3* db) {
    std::lock_guard lock(sessionsMutex());
    auto& slot = sessions()[db];
    if (!slot)
        slot = std::make_unique<SqliteSession>();
    // The reference outlives the lock: the state sits behind a unique_ptr, so it stays valid while
    // other handles come and go, until forget() is called for this one.
    return *slot;
}

void SqliteSession::forget(sqlite3* db) {
    std::lock_guard lock(sessionsMutex());
    sessions().erase(db);
}

namespace {
double& clockOffset() {
    static double offset = qEnvironmentVariable("VESKA_SERVER_CLOCK_OFFSET_DAYS").toDouble();
    return offset;
}
QDateTime& fixedClock() {
    static QDateTime fixed;
    return fixed;
}
} // namespace

double serverClockOffsetDays() {
    return clockOffset();
}
void setServerClockOffsetDays(double days) {
    clockOffset() = days;
}
void setFixedServerClock(const QDateTime& time) {
    fixedClock() = time;
}

QDateTime serverNow() {
    if (fixedClock().isValid())
        return fixedClock();
    QDateTime now = QDateTime::currentDateTime();
    // An offset of 0.5 days adds 43200000 ms.
    now = now.addMSecs(static_cast<qint64>(clockOffset() * 86400000.0));
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return now;
}

} // namespace veska::sql
