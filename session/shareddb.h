#pragma once
// Small global operations on the session's database: the current company, a
// company's name, the server clock, and the two writers of the selection-key
// table VESKA.CLAUSULA_IN, through which a form hands a list of chosen values
// to a later statement (clear the key, insert each value, then open the
// statement that reads the key). Each operation runs one statement on its own
// temporary query on Data_Base and frees it on every path.
#include "variant.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace veska::session {

// The session's current company as a 32-bit integer (NULL reads as 0).
QVariant EmpresaAtual();
// The company's legal name upper-cased (only a to z), "<Todas>" for a code of
// 0 or less without touching the database, empty when the code has no row.
QString NomeEmpresa(double codigo);
// The database server's date and time.
QDateTime DataHoraServidor();
void LimpaClausulaIn(int chave);
// Raises "Tipo de dado inválido!" for a kind it cannot store, before any
// statement runs.
void GravaClausulaIn(int chave, const Variant& valor);

// Upper case of the letters a to z only; every other character as it is.
QString upperAsciiOnly(const QString& text);

} // namespace veska::session
