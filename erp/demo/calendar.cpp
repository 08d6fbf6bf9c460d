/*
 * Works out the national holidays of one year. nationalHolidays takes its anchor date from
 * easterSunday, places the movable days by offset from it, adds the fixed ones and sorts the
 * result; neither function keeps state between calls.
 */
#include "erp/demo/calendar.h"

#include <algorithm>

namespace erp::demo {

QDate easterSunday(int year) {
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // For 2024, h = 4, l = 5 and m = 0 give 123, so the month is 123 / 31 = 3 and the day 123 % 31
    // + 1 = 31: 31 March.
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = ((h + l - 7 * m + 114) % 31) + 1;
    return QDate(year, month, day);
}

std::vector<Holiday> nationalHolidays(int year) {
    const QDate easter = easterSunday(year);
    std::vector<Holiday> out = {
        {QDate(year, 1, 1), QStringLiteral("Confraternização Universal")},
        {easter.addDays(-48), QStringLiteral("Carnaval (segunda-feira)")},
        {easter.addDays(-47), QStringLiteral("Carnaval (terça-feira)")},
        {easter.addDays(-2), QStringLiteral("Sexta-feira da Paixão")},
        {QDate(year, 4, 21), QStringLiteral("Tiradentes")},
        {QDate(year, 5, 1), QStringLiteral("Dia do Trabalho")},
        {easter.addDays(60), QStringLiteral("Corpus Christi")},
        {QDate(year, 9, 7), QStringLiteral("Independência do Brasil")},
        {QDate(year, 10, 12), QStringLiteral("Nossa Senhora Aparecida")},
        {QDate(year, 11, 2), QStringLiteral("Finados")},
        {QDate(year, 11, 15), QStringLiteral("Proclamação da República")},
        {QDate(year, 12, 25), QStringLiteral("Natal")},
    };
    if (year >= 2024) // national holiday since Law 14.759/2023
        out.push_back(
            {QDate(year, 11, 20), QStringLiteral("Dia Nacional de Zumbi e da Consciência Negra")});
    // Movable days fall among the fixed ones, so the list needs sorting. Two entries may share a
    // date, as Good Friday and Tiradentes did on 21 April 2000; both stay, in no guaranteed order.
    std::sort(out.begin(), out.end(),
              [](const Holiday& a, const Holiday& b) { return a.date < b.date; });
    return out;
}

} // namespace erp::demo
