#pragma once
// Query composition of the lookup dialogs: the outer query each dialog wraps
// around a caller's SELECT, the search condition, the rewrites of its WHERE
// and ORDER BY sections, and the marking of the rows a query holds. No
// widget: the dialogs read their controls into a SearchRequest and hand it
// here. Everything but the marking is text alone, without a database.
//
// A dialog keeps its query as lines. Two comment lines mark where the dialog
// writes: the search condition goes on the line after the last WHERE marker,
// an ordering on the line after the last ORDER BY marker. Both markers are
// comments, so the text runs with or without anything after them.
//
//   QStringList lines = outerQueryGlobal5("select codigo, nome from cliente", "");
//   // {"SELECT * FROM (", "select codigo, nome from cliente", ")",
//   //  "/* Clausula WHERE */", "/* Clausula ORDER BY */"}
//   lines = withSearchCondition(lines,
//       searchConditionLine({"NOME", "Contendo", "o'brien", CaseMode::Upper}));
//   // line 4 is now: WHERE Upper("NOME") LIKE '%O''BRIEN%'
//   lines = withTitleOrdering(lines, "CODIGO");  // ... ORDER BY "CODIGO"
//
// What the user types reaches the text only as a quoted literal with its
// quotes doubled; a column only as a double-quoted identifier with its inner
// quotes doubled. "%" and "_" in a value stay LIKE wildcards on purpose.
#include <QString>
#include <QStringList>
#include <vector>

namespace veska::data {
class Query;
}

namespace veska::lookup {

QString whereMarker();   // "/* Clausula WHERE */"
QString orderByMarker(); // "/* Clausula ORDER BY */"

// The two operator lists: the older dialog starts with "Contendo", the others
// with "Iniciado". A dialog's DefaultOperator is a 1-based position in its list.
enum class OperatorList { Global2, Standard };
QStringList operators(OperatorList list);

// The case mode of the search panel: RadioMaiuscula, RadioMinuscula, RadioIdentico.
enum class CaseMode { Upper, Lower, Exact };

// Leading and trailing blanks and control characters removed.
QString trimBlanksAndControls(const QString& text);
// Only the letters a to z (A to Z) change; accented letters keep their case.
QString upperAsciiOnly(const QString& text);
QString lowerAsciiOnly(const QString& text);

// "name" with every inner double quote doubled: any field name, however odd,
// stays one identifier.
QString quotedIdentifier(const QString& name);
// 'value' with every inner single quote doubled.
QString textLiteral(const QString& value);

// The comparison that follows the column expression. The value is trimmed and
// written as a text literal; the operator is compared exactly:
//   Predicado("Contendo", "AB")  == "LIKE '%AB%' "
//   Predicado("Iniciado", "AB")  == "LIKE 'AB%' "
//   Predicado("Finalizado", "AB")== "LIKE '%AB' "
//   Predicado(">=", "AB")        == ">= 'AB' "
QString Predicado(const QString& operador, const QString& valor);

// Upper("name"), Lower("name") or "name" by case mode.
QString columnExpression(const QString& fieldName, CaseMode mode);
// The value as the case mode hands it to Predicado.
QString caseMappedValue(const QString& value, CaseMode mode);
// What the search panel asks: the chosen column's field name, the operator
// as its list words it, the text typed and the case mode.
struct SearchRequest {
    QString fieldName;
    QString operador;
    QString value;
    CaseMode caseMode = CaseMode::Upper;
};
// "WHERE " + column expression + " " + predicate:
//   {"NOME", "Iniciado", "ab", CaseMode::Upper} -> WHERE Upper("NOME") LIKE 'AB%'
QString searchConditionLine(const SearchRequest& search);

// 0-based indexes of the last line containing each marker; 0 when none.
struct MarkerLines {
    int where = 0;
    int orderBy = 0;
};
MarkerLines lastMarkerLines(const QStringList& lines);

// The search step's rewrite: the WHERE marker and any previous condition make
// way for the marker and `conditionLine`; the ORDER BY section is untouched.
QStringList withSearchCondition(QStringList lines, const QString& conditionLine);

// The title click's rewrite: everything from the last ORDER BY marker on is
// replaced by the marker and "ORDER BY " + the quoted field name (ascending).
QStringList withTitleOrdering(QStringList lines, const QString& fieldName);

// The outer query texts, one entry per line; the caller's text is one line
// whatever it contains. An ordering column, when given, is trimmed and quoted.
QStringList outerQueryGlobal2(const QString& sql);
QStringList outerQueryGlobal5(const QString& sql, const QString& orderField);
QStringList outerQueryMultipla(const QString& sql, const QString& orderField);
QStringList outerQueryReport(const QString& sql);

// The report dialog's active-flag condition, written after the ORDER BY
// marker: " AND col = 1 " for active rows only, " AND col = 0 " for inactive
// rows only, an empty line for both. `column` is written as given (the dialog
// passes a quoted identifier).
QString activeFlagLine(const QString& column, bool ativos, bool inativos);

// The sort toggle for a free-form text without markers. `text` is the whole
// query text, every line followed by a line break. The first "where" and the
// first "order by" (compared in lower case) split it into head, condition and
// ordering; the result is head, " where " + condition when there is one, and
// " order by " + the quoted field + " ASC /* ORDER ASC */" or, when the text
// already orders ascending by that field, " DESC /* ORDER DESC */". A text
// whose ordering is exactly the quoted field with no direction loses it.
//   "select * from t where a = 1\n", field "B"
//   -> "select * from t  where a = 1 order by \"B\" ASC /* ORDER ASC */"
QString toggledColumnOrdering(const QString& text, const QString& fieldName);

// The value of the WordSearch parameter of the first-generation dialog: the
// text upper-cased (a to z only), trimmed, with "%" where the mode says.
enum class WordSearchMode { Conteudo, IniciadoPor, FinalizadoPor };
QString wordSearchPattern(const QString& text, WordSearchMode mode);

// The marking buttons of the dialogs with a tick column: each of `rows` (in
// the order given, as the grid shows them) gets SEL = 1 (all), 0 (none) or
// the other value (invert; any value but "0" counts as ticked) in the
// query's cache, nothing written to the database. The current row stays
// where it was; an inactive or empty query is left alone.
//   markRows(query, {2, 0}, MarkAction::InverterSelecao);
enum class MarkAction { SelecionarTodos, DesmarcarTodos, InverterSelecao };
void markRows(data::Query& query, const std::vector<int>& rows, MarkAction action);

} // namespace veska::lookup
