#pragma once
// The two ways a print form writes a query's rows to a spreadsheet file.
//
// exportar_excel drives the spreadsheet application (a new instance per
// call): after asking before it replaces a file, it writes a header row of
// display names with the first record, one row per record, and widens the
// columns to fit what they hold; each cell gets the value its text reads as
// (number, else date, else text). Failures go to the caller.
//
// exportar_excel2 writes through the form's spreadsheet component XLS into
// the sheet "Relatório": header row, then one row per record, each cell
// typed by its field's type. It replaces the file without asking, offers to
// show it, and turns every failure into one message to the user.
//
//   form.exportar_excel(query, "/tmp/rel.xlsx", 0);   // 0: every field
//   form.exportar_excel2(query, "/tmp/rel.xlsx");
//
// Both leave the query after its last record.
#include <QLocale>
#include <QString>
#include <QVariant>

class TF_Print_Form5;

namespace veska::data {
class Field;
class Query;
} // namespace veska::data

namespace veska::exporting {

void exportar_excel(TF_Print_Form5& form, data::Query& Q_Registro, const QString& caminho,
                    int NumeroTotalColunas);
void exportar_excel2(TF_Print_Form5& form, data::Query& Q_Registro, const QString& caminho);

// What the spreadsheet-application export puts in a cell for the field at
// the query's current record: a double when the field's text reads as a
// number in `locale`, else a date (QDate, or QDateTime with a time of day)
// when it reads as a date in the short date format, else the text itself.
//   "00123" → 123.0      "1.234,5" → "1.234,5" (no group separators)
//   "05/03/2024" → QDate(2024, 3, 5)      "1/3" → "1/3" (a date needs its year)
QVariant automationCellValue(const data::Field& field, const QLocale& locale = QLocale());

// The field's value as text, as the width rule measures it.
QString fieldText(const data::Field& field);

// The text read as a number the way the workstation writes one: its
// decimal mark, no group separators, blanks around allowed.
bool readNumber(const QString& text, const QLocale& locale, double* value);
// The text read as a date in the short date format (any order of day,
// month and year it uses; one or two digits for day and month; two or four
// for the year), optionally followed by a time h:mm or h:mm:ss.
bool readDateTime(const QString& text, QDateTime* value);

} // namespace veska::exporting
