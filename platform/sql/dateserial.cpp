#include "dateserial.h"

#include <cmath>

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
    const double seconds = t.isValid() ? t.msecsSinceStartOfDay() / 1000.0 : 0.0;
    return toSerial(dateTime.date()) + seconds / kSecondsPerDay;
}

QDate dateFromSerial(double serial) {
    return QDate::fromJulianDay(static_cast<qint64>(std::floor(serial)) + kEpochJulianDay);
}

QDateTime dateTimeFromSerial(double serial) {
    double day = std::floor(serial);
    qint64 seconds = std::llround((serial - day) * kSecondsPerDay);
    if (seconds >= 86400) {
        day += 1;
        seconds -= 86400;
    }
    return QDateTime(QDate::fromJulianDay(static_cast<qint64>(day) + kEpochJulianDay),
                     QTime(0, 0).addSecs(static_cast<int>(seconds)));
}

} // namespace veska::sql
