/*
 * Converts by shifting Qt's Julian day numbers by a fixed epoch, with the time of day as a
 * fraction of 86400 seconds.
 */
#include "dateserial.h"

#include <cmath>
#include <unordered_map>

namespace veska::sql {

namespace {
constexpr qint64 kEpochJulianDay = 2415019; // 1899-12-30
constexpr double kSecondsPerDay = 86400.0;
} // namespace

double toSerial(const QDate& date) {
    return static_cast<double>(date.toJulianDay() - kEpochJulianDay);
}

double toSerial(const QDateTime& dateTime) {
    const QTime t = dateTime.time();
    // An invalid time counts as midnight.
    const double seconds = t.isValid() ? t.msecsSinceStartOfDay() / 1000.0 : 0.0;
    return toSerial(dateTime.date()) + seconds / kSecondsPerDay;
}

QDate dateFromSerial(double serial) {
    return QDate::fromJulianDay(static_cast<qint64>(std::floor(serial)) + kEpochJulianDay);
}

QDateTime dateTimeFromSerial(double serial) {
    // Floor, not truncation, keeps the fraction positive before the epoch: -0.25 is day -1 plus
    // 0.75, 18:00 on 1899-12-29.
    double day = std::floor(serial);
    qint64 seconds = std::llround((serial - day) * kSecondsPerDay);
    // Rounding can reach a full day: 1.999999 gives 86400 seconds, which becomes day 2 at 00:00.
    // Without the carry, addSecs would wrap to midnight of day 1.
    if (seconds >= 86400) {
        day += 1;
        seconds -= 86400;
    }
    return localDateTime(QDate::fromJulianDay(static_cast<qint64>(day) + kEpochJulianDay),
                         QTime(0, 0).addSecs(static_cast<int>(seconds)));
}

QDateTime localDateTime(const QDate& date, const QTime& time) {
    if (!date.isValid() || !time.isValid())
        return QDateTime(date, time);
    // Key: the day and the millisecond of the day. The cache is dropped when it
    // grows past a size no report reaches, so a long session stays small.
    constexpr size_t kLimit = 16384;
    thread_local std::unordered_map<qint64, QDateTime> built;
    // The millisecond part stays below 86,400,000, so two different moments never share a key.
    const qint64 key = date.toJulianDay() * 86'400'000 + time.msecsSinceStartOfDay();
    if (const auto it = built.find(key); it != built.end())
        return it->second;
    if (built.size() >= kLimit)
        built.clear();
    return built.emplace(key, QDateTime(date, time)).first->second;
}

} // namespace veska::sql
