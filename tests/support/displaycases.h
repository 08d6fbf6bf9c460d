#pragma once
// One amount and one day under the display formats a grid column may carry,
// with the text a report prints for each: a grid must show the same. The
// table `veska_fin.formatos` holds the one row (1500.5, Tuesday 05/03/2024).
//
//   createFormatTable(db);
//   for (const DisplayCase& c : kDisplayCases) ...   // set c.format on c.field
#include "tests/support/tempdatabase.h"

namespace veska::test {

struct DisplayCase {
    const char* field;
    const char* format;
    const char* shown;
};

inline constexpr DisplayCase kDisplayCases[] = {
    {"VALOR", "#,0.00;-#,0.00", "1.500,50"}, {"VALOR", "0.0E+00", "1,5E+03"},
    {"VALOR", "#,0 'kg'", "1.501 kg"},       {"DIA", "dd/mm/yyyy", "05/03/2024"},
    {"DIA", "mmm/yyyy", "mar./2024"},        {"DIA", "dddd", "terça-feira"},
    {"DIA", "d 'de' mmmm", "5 de março"},    {"DIA", "am/pm h:nn", "am 12:00"},
};

inline void createFormatTable(TempDatabase& db) {
    db.exec("create table \"veska_fin.formatos\"(valor number, dia date)");
    db.exec("insert into \"veska_fin.formatos\" values (1500.5, 45356)");
}

inline const char* kFormatSql = "select valor, dia from veska_fin.formatos";

} // namespace veska::test
