#pragma once
// Brazilian holidays for the demo: the national ones (fixed dates and those
// that follow Easter: Carnival Monday and Tuesday, Good Friday, Corpus Christi,
// all bank holidays) and each company city's anniversary.
#include <QDate>
#include <QString>

#include <vector>

namespace erp::demo {

struct Holiday {
    QDate date;
    QString description;
};

// Easter Sunday of a Gregorian year (anonymous Gregorian algorithm).
QDate easterSunday(int year);

// The national bank holidays of a year, in date order.
std::vector<Holiday> nationalHolidays(int year);

} // namespace erp::demo
