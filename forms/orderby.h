#pragma once
// Ordering a consultation query by one column, by rewriting the ORDER BY
// section of its SQL lines.
//
// A query's lines may hold the marker lines "/* Clausula WHERE */" (the search
// condition is written below it) and "/* Clausula ORDER BY */" (the ordering
// is written below it). The last line that contains the ORDER BY marker, unless
// it is the very first line, starts the ordering section, which is replaced;
// without one the WHERE marker is added first. The field name is written as a
// quoted identifier, so any column name, however odd, orders and nothing else
// can reach the statement.
//
//   {"select codigo, nome from cliente"}
//   -> {"select codigo, nome from cliente", "/* Clausula WHERE */",
//       "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}
//   and ordering that result by CODIGO replaces only its last two lines.
#include <QString>
#include <QStringList>

namespace veska::forms {

inline constexpr char kWhereMarker[] = "/* Clausula WHERE */";
inline constexpr char kOrderByMarker[] = "/* Clausula ORDER BY */";

// The field name as a double-quoted identifier, inner quotes doubled.
QString quotedIdentifier(const QString& name);

// The index of the ORDER BY section's marker line, or -1 when there is none
// (a marker on line 0 does not count).
int orderBySection(const QStringList& lines);

// The lines ordered ascending by `fieldName` alone.
QStringList orderedByField(const QStringList& lines, const QString& fieldName);

} // namespace veska::forms
