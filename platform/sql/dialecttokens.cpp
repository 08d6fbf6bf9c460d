/*
 * Builds, classifies and pairs the tokens that the SQL rewrites work on. The steppers answer with
 * an index or -1, and isWordAt and isPunctAt accept that -1, so a lookup can feed a test directly.
 * Brackets and CASE ... END share one matching walk that runs in either direction, and dotted
 * names are followed both ways by one chain walk that takes the stepper as a parameter. Unmatched
 * pairs and refused constructs leave by exception, so callers get no error value to check for
 * them.
 */
#include "platform/sql/dialecttokens.h"

#include <QSet>

namespace veska::sql::dialect {

namespace {

// One walk for every kind of pair: depth counts the tokens that open in the
// walking direction and falls back to zero at the partner.
struct Pair {
    bool (*opens)(const Token&);
    bool (*closes)(const Token&);
    const char* forwardError;
    const char* backwardError;
};

const Pair kParentheses{[](const Token& t) { return t.isPunct("("); },
                        [](const Token& t) { return t.isPunct(")"); },
                        "Unbalanced parentheses in SQL text", "Unbalanced parentheses in SQL text"};
const Pair kCase{[](const Token& t) { return t.isWord("CASE"); },
                 [](const Token& t) { return t.isWord("END"); }, "CASE without END in SQL text",
                 "END without CASE in SQL text"};

// `from` must stand on the token that opens in the walking direction, which makes the depth 1 at
// once. For ( a ( b ) ) the depth runs 1, 2, 1, 0 and the last bracket is the answer.
int matchPair(const Tokens& t, int from, int step, const Pair& pair) {
    // Walking backward swaps the roles: from an END, another END goes deeper and a CASE comes back
    // up.
    const auto deeper = step > 0 ? pair.opens : pair.closes;
    const auto shallower = step > 0 ? pair.closes : pair.opens;
    int depth = 0;
    for (int j = from; j >= 0 && j < static_cast<int>(t.size()); j += step) {
        if (deeper(t[j]))
            ++depth;
        else if (shallower(t[j]) && --depth == 0)
            return j;
    }
    throw SqlSyntaxError(QString::fromLatin1(step > 0 ? pair.forwardError : pair.backwardError));
}

} // namespace

Token word(const QString& text) {
    return {TokenKind::Word, text};
}
Token punct(const QString& text) {
    return {TokenKind::Punct, text};
}
Token space() {
    return {TokenKind::Space, QStringLiteral(" ")};
}
// nameText takes these quotes off again.
Token quoted(const QString& name) {
    return {TokenKind::QuotedName, u'"' + name + u'"'};
}

QString sqlLiteral(const QString& text) {
    QString s = text;
    // Turns O'Neil into 'O''Neil', so the quote inside does not end the literal.
    s.replace(u'\'', QLatin1String("''"));
    return u'\'' + s + u'\'';
}

// The search starts after i, so -1 means from the first token, which firstSig relies on. A -1 left
// by a failed lookup would therefore start again at the front: test it before stepping on.
int nextSig(const Tokens& t, int i) {
    for (int j = i + 1; j < static_cast<int>(t.size()); ++j)
        if (!t[j].isTrivia())
            return j;
    return -1;
}
int prevSig(const Tokens& t, int i) {
    for (int j = i - 1; j >= 0; --j)
        if (!t[j].isTrivia())
            return j;
    return -1;
}
int firstSig(const Tokens& t) {
    return nextSig(t, -1);
}

// i may be -1 and then matches nothing; otherwise it must be below the token count.
bool isWordAt(const Tokens& t, int i, const char* w) {
    return i >= 0 && t[i].isWord(w);
}
bool isPunctAt(const Tokens& t, int i, const char* p) {
    return i >= 0 && t[i].isPunct(p);
}

// Needs a valid i, unlike isWordAt. Blanks and comments may stand between the word and its
// bracket.
int callOpenAt(const Tokens& t, int i, const char* upperWord) {
    if (!t[i].isWord(upperWord))
        return -1;
    const int open = nextSig(t, i);
    return isPunctAt(t, open, "(") ? open : -1;
}

bool isName(const Token& tok) {
    return tok.kind == TokenKind::Word || tok.kind == TokenKind::QuotedName;
}

QString nameText(const Token& tok) {
    if (tok.kind == TokenKind::QuotedName)
        return tok.text.mid(1, tok.text.size() - 2);
    return tok.text;
}

int matchForward(const Tokens& t, int open) {
    return matchPair(t, open, +1, kParentheses);
}
int matchBackward(const Tokens& t, int close) {
    return matchPair(t, close, -1, kParentheses);
}
int matchCaseForward(const Tokens& t, int at) {
    return matchPair(t, at, +1, kCase);
}
int matchCaseBackward(const Tokens& t, int at) {
    return matchPair(t, at, -1, kCase);
}

namespace {

// Entries must be upper case, because isKeyword folds the token before looking it up.
// rewriteQualifiedNames takes a name after a table as its alias unless it is listed here; without
// WHERE in the set, FROM hr.emp WHERE would seem to have an alias.
const QSet<QString>& keywords() {
    static const QSet<QString> k = {
        "SELECT",  "FROM",   "WHERE",    "AND",       "OR",     "NOT",     "IN",     "EXISTS",
        "ON",      "THEN",   "ELSE",     "WHEN",      "CASE",   "AS",      "BY",     "HAVING",
        "UNION",   "ALL",    "DISTINCT", "VALUES",    "INTO",   "SET",     "IS",     "LIKE",
        "BETWEEN", "JOIN",   "LEFT",     "RIGHT",     "INNER",  "OUTER",   "FULL",   "CROSS",
        "GROUP",   "ORDER",  "MINUS",    "INTERSECT", "EXCEPT", "WITH",    "OVER",   "PARTITION",
        "ASC",     "DESC",   "NULLS",    "FIRST",     "LAST",   "ROWS",    "RANGE",  "USING",
        "RETURN",  "ESCAPE", "PRIOR",    "END",       "BEGIN",  "DELETE",  "UPDATE", "INSERT",
        "WITHIN",  "LIMIT",  "OFFSET",   "FETCH",     "FOR",    "NATURAL", "WINDOW", "CONNECT",
        "START",   "GROUPS"};
    return k;
}
} // namespace

// A name in double quotes is never a keyword, so "ORDER" can still serve as an alias.
bool isKeyword(const Token& tok) {
    return tok.kind == TokenKind::Word && keywords().contains(tok.text.toUpper());
}

void reject(const QString& construct) {
    throw UnsupportedSql(
        QStringLiteral("The SQL adapter does not support %1 on this database engine")
            .arg(construct));
}

namespace {

// The last name the chain "name . name . name" reaches from t[i], stepping
// one way over the tokens (nextSig or prevSig); i itself when none follows.
int dottedChainEnd(const Tokens& t, int i, int (*step)(const Tokens&, int)) {
    for (;;) {
        const int dot = step(t, i);
        if (!isPunctAt(t, dot, "."))
            return i;
        const int part = step(t, dot);
        // A dot counts only with a name beyond it: in hr.emp.* the chain ends at emp.
        if (part < 0 || !isName(t[part]))
            return i;
        i = part;
    }
}

} // namespace

QStringList qualifiedNameAt(const Tokens& t, int i, int& last) {
    last = dottedChainEnd(t, i, nextSig);
    QStringList parts{t[i].text};
    // Steps over blanks and comments as dottedChainEnd did, so HR . EMP . ID gives three parts.
    // For a name without dots `last` equals i and the loop adds nothing.
    for (int part = nextSig(t, i); part >= 0 && part <= last; part = nextSig(t, part))
        if (!t[part].isPunct("."))
            parts << nameText(t[part]);
    return parts;
}

int qualifiedNameStart(const Tokens& t, int i) {
    return dottedChainEnd(t, i, prevSig);
}

} // namespace veska::sql::dialect
