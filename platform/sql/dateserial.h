#pragma once
// Dates on engines without a date type (SQLite) are stored as REAL day serials:
// whole days since 1899-12-30, the time of day as the fraction. With that rule
// `date + 1` is tomorrow, `date - date` is a number of days and comparisons order
// dates, exactly as Oracle's DATE arithmetic does.
//
//   toSerial(QDate(1899, 12, 31))                  == 1.0
//   toSerial(QDateTime(QDate(2024, 3, 5), QTime(12, 0))) == 45356.5
#include <QDate>
#include <QDateTime>

namespace veska::sql {

double toSerial(const QDate& date);
double toSerial(const QDateTime& dateTime);
QDate dateFromSerial(double serial);
// Rounds to the nearest second so that 0.1-day steps do not print 02:23:59.
QDateTime dateTimeFromSerial(double serial);

// The local date and time, as QDateTime(date, time) gives it. Building a local
// QDateTime asks the C library for the zone's offset, and glibc checks the
// zone file on disk at every such call when TZ is not set; a result of tens of
// thousands of rows holds a few hundred distinct dates, so each thread keeps
// the ones it has built.
QDateTime localDateTime(const QDate& date, const QTime& time);

} // namespace veska::sql
