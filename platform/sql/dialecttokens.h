#pragma once
// The token walk every dialect rewrite shares: building tokens, stepping over
// blanks and comments, matching brackets and CASE ... END, reading dotted
// names, and refusing a construct with the error that names it. Private to
// the adapter (platform/sql/dialect*.cpp).
#include "platform/sql/dialect.h"
#include "platform/sql/tokenizer.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace veska::sql::dialect {

using Tokens = std::vector<Token>;

Token word(const QString& text);
Token punct(const QString& text);
Token space();
Token quoted(const QString& name);
// A text as a SQL string literal, quotes doubled.
QString sqlLiteral(const QString& text);

// Index of the next / previous token that is not space or comment, or -1.
int nextSig(const Tokens& t, int i);
int prevSig(const Tokens& t, int i);
int firstSig(const Tokens& t);

bool isWordAt(const Tokens& t, int i, const char* w);
bool isPunctAt(const Tokens& t, int i, const char* p);
bool isName(const Token& tok);
// Where t[i] is the word `upperWord` followed by "(", the index of that "(",
// else -1: the start of a call such as TO_CHAR(d, 'DD/MM').
int callOpenAt(const Tokens& t, int i, const char* upperWord);
// A name without its double quotes.
QString nameText(const Token& tok);
bool isKeyword(const Token& tok);

// The partner of a bracket or of CASE ... END at one nesting level: forward
// from an opening token, backward from a closing one. An unbalanced text
// fails with SqlSyntaxError.
int matchForward(const Tokens& t, int open);    // ( → )
int matchBackward(const Tokens& t, int close);  // ) → (
int matchCaseForward(const Tokens& t, int at);  // CASE → END
int matchCaseBackward(const Tokens& t, int at); // END → CASE

// Fails with UnsupportedSql naming `construct`.
[[noreturn]] void reject(const QString& construct);

// The dotted name that starts at t[i] (name . name . name): its parts, and
// the index of its last token in `last`.
QStringList qualifiedNameAt(const Tokens& t, int i, int& last);
// The first token of the dotted name that ends at t[i]; i when no name and
// dot stand before it.
int qualifiedNameStart(const Tokens& t, int i);

// A package function (schema.pkg_x.name) or a registered routine: Oracle
// lets a caller leave out the parentheses of such a function.
bool isRoutineName(const QStringList& parts);

// The routine SET ROLE runs as (registerSetRoleRoutine); empty when none.
QString setRoleRoutine();

} // namespace veska::sql::dialect
