/*
 * Turns Oracle SQL into text for SQLite or PostgreSQL by editing a token list in place, without a
 * syntax tree. translate() picks the route: Oracle text passes through, a PL/SQL block is cut into
 * steps, SET ROLE becomes a function call, and other text goes to translateStatement as one
 * statement. That function runs a fixed chain of rewrites, each working on the tokens the one
 * before it left, and ends by putting question marks in place of named parameters. Constructs
 * known to have no translation throw UnsupportedSql. Routine names given to registerRoutine are
 * kept between calls and steer how qualified names are read.
 */
#include "translator.h"

#include <QRegularExpression>
#include <QSet>
#include <optional>

namespace veska::sql {

namespace {

using Tokens = std::vector<Token>;

// Full names in lower case, filled by registerRoutine and read by isRoutineName. The set lives as
// long as the process, so a name registered once counts in the translations that follow.
QSet<QString>& routineRegistry() {
    static QSet<QString> names;
    return names;
}

Token word(const QString& text) {
    return {TokenKind::Word, text};
}
Token punct(const QString& text) {
    return {TokenKind::Punct, text};
}
Token space() {
    return {TokenKind::Space, QStringLiteral(" ")};
}
Token quoted(const QString& name) {
    return {TokenKind::QuotedName, u'"' + name + u'"'};
}

// Doubles the quotes inside, so that it's becomes 'it''s' and the text cannot end its own literal
// early.
QString sqlLiteral(const QString& text) {
    QString s = text;
    s.replace(u'\'', QLatin1String("''"));
    return u'\'' + s + u'\'';
}

// Index of the next / previous token that is not space or comment, or -1.
int nextSig(const Tokens& t, int i) {
    // An i of -1 starts at the front, which is how firstSig works. For the same reason a failed
    // search passed on to nextSig begins again at the first token, so a chain of calls must have
    // its results tested in order, from the first link on.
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

// A negative index is no match, here and in isPunctAt, so callers can hand over what nextSig or
// prevSig returned without testing it.
bool isWordAt(const Tokens& t, int i, const char* w) {
    return i >= 0 && t[i].isWord(w);
}
bool isPunctAt(const Tokens& t, int i, const char* p) {
    return i >= 0 && t[i].isPunct(p);
}

// Keywords pass as well. Callers looking for an alias or a function name must also ask isKeyword.
bool isName(const Token& tok) {
    return tok.kind == TokenKind::Word || tok.kind == TokenKind::QuotedName;
}

QString nameText(const Token& tok) {
    if (tok.kind == TokenKind::QuotedName)
        return tok.text.mid(1, tok.text.size() - 2);
    return tok.text;
}

// Matching parenthesis; throws on imbalance.
int matchForward(const Tokens& t, int open) {
    // The token at `open` must itself be the parenthesis, since the depth starts at 0 and the
    // first return to 0 is taken as its partner. For (a, (b)) the depth runs 1, 2, 1, 0.
    int depth = 0;
    for (int j = open; j < static_cast<int>(t.size()); ++j) {
        if (t[j].isPunct("("))
            ++depth;
        else if (t[j].isPunct(")") && --depth == 0)
            return j;
    }
    throw SqlSyntaxError(QStringLiteral("Unbalanced parentheses in SQL text"));
}
int matchBackward(const Tokens& t, int close) {
    int depth = 0;
    for (int j = close; j >= 0; --j) {
        if (t[j].isPunct(")"))
            ++depth;
        else if (t[j].isPunct("(") && --depth == 0)
            return j;
    }
    throw SqlSyntaxError(QStringLiteral("Unbalanced parentheses in SQL text"));
}

// CASE ... END pairs at one nesting level.
int matchCaseForward(const Tokens& t, int caseIdx) {
    // Counts nested CASE expressions, so the END of an inner one only brings the depth from 2 back
    // to 1 and the search goes on to the END that belongs to caseIdx.
    int depth = 0;
    for (int j = caseIdx; j < static_cast<int>(t.size()); ++j) {
        if (t[j].isWord("CASE"))
            ++depth;
        else if (t[j].isWord("END") && --depth == 0)
            return j;
    }
    throw SqlSyntaxError(QStringLiteral("CASE without END in SQL text"));
}
int matchCaseBackward(const Tokens& t, int endIdx) {
    int depth = 0;
    for (int j = endIdx; j >= 0; --j) {
        if (t[j].isWord("END"))
            ++depth;
        else if (t[j].isWord("CASE") && --depth == 0)
            return j;
    }
    throw SqlSyntaxError(QStringLiteral("END without CASE in SQL text"));
}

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
bool isKeyword(const Token& tok) {
    return tok.kind == TokenKind::Word && keywords().contains(tok.text.toUpper());
}

// Always throws. Callers rely on that and use indexes and argument counts right after the test
// that leads here.
void reject(const QString& construct) {
    throw UnsupportedSql(
        QStringLiteral("The SQL adapter does not support %1 on this database engine")
            .arg(construct));
}

// Looks at whole tokens, so a literal, a comment or a quoted name that contains ROWNUM or MERGE
// passes. It must see the text before the rewrites do, because they assume that these constructs
// are absent.
void rejectUnsupported(const Tokens& t) {
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        const Token& tok = t[i];
        if (tok.isPunct("(")) {
            // Going by significant tokens finds the mark with spaces or comments inside too, as in
            // ( + ).
            const int a = nextSig(t, i);
            const int b = a < 0 ? -1 : nextSig(t, a);
            if (isPunctAt(t, a, "+") && isPunctAt(t, b, ")"))
                reject(QStringLiteral("the (+) outer join"));
        } else if (tok.isPunct(":=")) {
            reject(QStringLiteral("the := assignment"));
        } else if (tok.isPunct("=>")) {
            reject(QStringLiteral("named arguments (=>)"));
        } else if (tok.isPunct("@")) {
            reject(QStringLiteral("database links (@)"));
        } else if (tok.kind == TokenKind::Word) {
            const QString u = tok.text.toUpper();
            const int n = nextSig(t, i);
            if (u == "CONNECT" && isWordAt(t, n, "BY"))
                reject(QStringLiteral("CONNECT BY"));
            if (u == "START" && isWordAt(t, n, "WITH"))
                reject(QStringLiteral("START WITH"));
            if (u == "EXECUTE" && isWordAt(t, n, "IMMEDIATE"))
                reject(QStringLiteral("EXECUTE IMMEDIATE"));
            if (u == "ROWNUM" || u == "MERGE" || u == "RETURNING" || u == "DECLARE")
                reject(u);
            // Only the form after a dot, as in seq.nextval, is a sequence; a bare nextval stays an
            // ordinary name.
            if ((u == "NEXTVAL" || u == "CURRVAL") && isPunctAt(t, prevSig(t, i), "."))
                reject(QStringLiteral("sequences (%1)").arg(u));
            if (u == "PRIOR")
                reject(QStringLiteral("PRIOR"));
        }
    }
}

// A routine is known by registration or by its shape: three parts, the middle one starting with
// pkg_, as in veska.pkg_stock.total. The shape matters because schema.table.column has three parts
// too, and without parentheses nothing else tells the two apart.
bool isRoutineName(const QStringList& parts) {
    const QString full = parts.join(u'.').toLower();
    if (routineRegistry().contains(full))
        return true;
    return parts.size() == 3 && parts[1].startsWith(QLatin1String("pkg_"), Qt::CaseInsensitive);
}

// The dotted name that starts at t[i] (name . name . name): its parts, and
// the index of its last token in `last`.
QStringList qualifiedNameAt(const Tokens& t, int i, int& last) {
    QStringList parts{t[i].text};
    last = i;
    for (;;) {
        const int dot = nextSig(t, last);
        if (!isPunctAt(t, dot, "."))
            break;
        const int part = nextSig(t, dot);
        // A dot with no name behind it ends the name before that dot: for veska.items.* the parts
        // are veska and items, and the dot and the star stay in the text.
        if (part < 0 || !isName(t[part]))
            break;
        parts << nameText(t[part]);
        last = part;
    }
    return parts;
}

// Rewrites qualified ERP names into SQLite's single-file names.
void rewriteQualifiedNames(Tokens& t) {
    const int first = firstSig(t);
    const bool dmlTarget = isWordAt(t, first, "DELETE") || isWordAt(t, first, "UPDATE") ||
                           isWordAt(t, first, "INSERT");
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        if (t[i].kind != TokenKind::Word || !isErpSchema(t[i].text))
            continue;
        // Behind a dot the word is a later part of some other name, so a column that happens to be
        // called like a schema is not taken for one.
        if (isPunctAt(t, prevSig(t, i), "."))
            continue;
        int last = i;
        const QStringList parts = qualifiedNameAt(t, i, last);
        if (parts.size() < 2)
            continue;
        const int after = nextSig(t, last);
        const int before = prevSig(t, i);
        const bool intoTarget = isWordAt(t, before, "INTO");
        Tokens replacement;
        const QString lowered = parts.join(u'.').toLower();
        // A parenthesis means a call, except behind INTO, where `insert into veska.items (id,
        // name)` opens the column list. A call packs its whole name into one quoted name:
        // veska.pkg_stock.total(1) becomes "veska.pkg_stock.total"(1).
        if (isPunctAt(t, after, "(") && !intoTarget) {
            replacement.push_back(quoted(lowered));
        } else if (isRoutineName(parts) && !intoTarget) {
            // Oracle lets a function without arguments be called without parentheses; here they
            // are added, or the name would be read as a column.
            replacement = {quoted(lowered), punct("("), punct(")")};
        } else if (parts.size() == 2) {
            replacement.push_back(quoted(lowered));
            // Decided by the words just before this name, not by the statement alone. In `delete
            // from veska.a where x in (select x from veska.b)` only veska.a is the target, and
            // veska.b still gets its alias.
            const bool isTarget =
                dmlTarget &&
                (isWordAt(t, before, "DELETE") || isWordAt(t, before, "UPDATE") || intoTarget ||
                 (isWordAt(t, before, "FROM") && isWordAt(t, prevSig(t, before), "DELETE")));
            const bool inFrom = isWordAt(t, before, "FROM") || isWordAt(t, before, "JOIN") ||
                                isPunctAt(t, before, ",");
            const bool hasAlias = after >= 0 && isName(t[after]) && !isKeyword(t[after]);
            // In Oracle the bare table name can qualify columns, as in `from veska.items where
            // items.id = 1`. Once the table is called "veska.items" that would no longer resolve,
            // so the last part is added as an alias: `from "veska.items" items`. A table that
            // already has an alias keeps its own.
            if (!isTarget && inFrom && !hasAlias && !isWordAt(t, after, "AS")) {
                replacement.push_back(space());
                replacement.push_back(word(parts[1].toLower()));
            }
        } else if (parts.size() == 3) {
            replacement = {quoted((parts[0] + u'.' + parts[1]).toLower()), punct("."),
                           word(parts[2])};
        } else {
            reject(QStringLiteral("the four-part name %1").arg(parts.join(u'.')));
        }
        // `last`, `after` and `before` are positions in the old list and mean nothing after this
        // splice.
        t.erase(t.begin() + i, t.begin() + last + 1);
        t.insert(t.begin() + i, replacement.begin(), replacement.end());
        // Stops on the last inserted token, and the loop steps past it, so the replacement is not
        // read as a name again.
        i += static_cast<int>(replacement.size()) - 1;
    }
}

// PostgreSQL: schemas are real schemas, so tables and schema-level routines
// pass as written; a package routine schema.pkg.name lives in its schema under
// the package-qualified name schema."pkg.name", and a package function called
// without parentheses gets them.
void rewriteRoutineNamesPostgres(Tokens& t) {
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        if (t[i].kind != TokenKind::Word || !isErpSchema(t[i].text))
            continue;
        if (isPunctAt(t, prevSig(t, i), "."))
            continue;
        int last = i;
        const QStringList parts = qualifiedNameAt(t, i, last);
        if (parts.size() < 2)
            continue;
        const int after = nextSig(t, last);
        // As on SQLite, a parenthesis behind an INTO target opens a column list and must not turn
        // the table into a call.
        const bool intoTarget = isWordAt(t, prevSig(t, i), "INTO");
        const bool call = isPunctAt(t, after, "(") && !intoTarget;
        const bool routine = isRoutineName(parts) && !intoTarget;
        if (parts.size() > 3)
            reject(QStringLiteral("the four-part name %1").arg(parts.join(u'.')));
        // Tables and columns keep their spelling. Going on from `last` skips the remaining parts
        // of the name.
        if (!call && !routine) {
            i = last;
            continue;
        }
        // VESKA.PKG_STOCK.TOTAL becomes veska."pkg_stock.total", and a two-part call VESKA.F(1)
        // becomes veska.f(1). The quoted part is in lower case because PostgreSQL compares quoted
        // names exactly.
        Tokens replacement{word(parts[0].toLower()), punct("."),
                           parts.size() == 3 ? quoted((parts[1] + u'.' + parts[2]).toLower())
                                             : word(parts[1].toLower())};
        if (!call)
            replacement.insert(replacement.end(), {punct("("), punct(")")});
        t.erase(t.begin() + i, t.begin() + last + 1);
        t.insert(t.begin() + i, replacement.begin(), replacement.end());
        i += static_cast<int>(replacement.size()) - 1;
    }
}

// PostgreSQL's to_char writes day and month names in English unless the
// element has the TM prefix, which follows the session's lc_time (Portuguese
// after veska.set_nls_parameters), as Oracle's names follow NLS_DATE_LANGUAGE.
void rewriteDateNamesPostgres(Tokens& t) {
    // The lookbehind wants no letter in front, so an element that already reads TMMonth does not
    // get a second TM. The long forms stand before the short ones, so MONTH is matched whole and
    // not as MON.
    static const QRegularExpression names(
        QStringLiteral("(?<![A-Za-z])(DAY|Day|day|DY|Dy|dy|MONTH|Month|month|MON|Mon|mon)"));
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        if (!t[i].isWord("TO_CHAR"))
            continue;
        const int open = nextSig(t, i);
        if (!isPunctAt(t, open, "("))
            continue;
        const int close = matchForward(t, open);
        const int format = prevSig(t, close);
        // Only a literal that is the last argument is changed; a format held in a column or
        // parameter cannot be seen here. 'DD Mon YYYY' becomes 'DD TMMon YYYY'.
        if (format > open && t[format].kind == TokenKind::String &&
            isPunctAt(t, prevSig(t, format), ","))
            t[format].text.replace(names, QStringLiteral("TM\\1"));
    }
}

// PostgreSQL 15 wants a name for a subquery in FROM; Oracle does not.
void nameSubqueriesPostgres(Tokens& t) {
    int counter = 0;
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        if (!t[i].isWord("FROM") && !t[i].isWord("JOIN"))
            continue;
        const int open = nextSig(t, i);
        if (!isPunctAt(t, open, "("))
            continue;
        const int inner = nextSig(t, open);
        if (!isWordAt(t, inner, "SELECT") && !isWordAt(t, inner, "WITH"))
            continue;
        const int close = matchForward(t, open);
        const int after = nextSig(t, close);
        // A name behind the parenthesis is an alias already, unless it is a keyword: in `from
        // (select ...) where` the subquery still has none.
        if (after >= 0 && (isWordAt(t, after, "AS") || (isName(t[after]) && !isKeyword(t[after]))))
            continue;
        // The counter keeps the names in one statement apart. The insertion lies behind i and the
        // loop then enters the subquery, so a nested one is named as well: the outer gets number
        // 1, the inner number 2.
        const Tokens alias{space(), word(QStringLiteral("ora_subconsulta_%1").arg(++counter))};
        t.insert(t.begin() + close + 1, alias.begin(), alias.end());
    }
}

// decode(e, s1, r1, s2, r2, ..., default) → CASE WHEN e IS NOT DISTINCT FROM s1
// THEN r1 ... ELSE default END: decode finds NULL equal to NULL.
void rewriteDecodePostgres(Tokens& t) {
    // From right to left, so a DECODE inside the arguments of another is rewritten first and the
    // outer one copies the finished CASE. A splice at i also leaves the positions still to be
    // visited unchanged.
    for (int i = static_cast<int>(t.size()) - 1; i >= 0; --i) {
        if (!t[i].isWord("DECODE") || isPunctAt(t, prevSig(t, i), "."))
            continue;
        const int open = nextSig(t, i);
        if (!isPunctAt(t, open, "("))
            continue;
        const int close = matchForward(t, open);
        std::vector<Tokens> args(1);
        int depth = 0;
        for (int k = open + 1; k < close; ++k) {
            if (t[k].isPunct("("))
                ++depth;
            else if (t[k].isPunct(")"))
                --depth;
            // Only commas at depth 0 separate arguments; those inside a nested call such as f(a,
            // b) belong to one argument.
            if (depth == 0 && t[k].isPunct(",")) {
                args.emplace_back();
                continue;
            }
            args.back().push_back(t[k]);
        }
        if (args.size() < 3)
            reject(QStringLiteral("DECODE with fewer than three arguments"));
        // Parentheses keep an argument such as a + 1 whole between the keywords. They also keep
        // nameSubqueriesPostgres away from IS NOT DISTINCT FROM ((select ...)): it sees a second
        // parenthesis instead of SELECT and adds no alias.
        const auto paren = [](const Tokens& e) {
            Tokens out{punct("(")};
            out.insert(out.end(), e.begin(), e.end());
            out.push_back(punct(")"));
            return out;
        };
        Tokens r{word(QStringLiteral("CASE"))};
        // Search and result go in pairs, and one left over is the default. decode(a, 1, 'x', 'y')
        // has four arguments: k = 1 gives the WHEN, then k = 3 has no partner and becomes the
        // ELSE. With three arguments nothing is left, and a CASE without ELSE gives NULL, as
        // DECODE does.
        size_t k = 1;
        for (; k + 1 < args.size(); k += 2) {
            r.insert(r.end(), {space(), word(QStringLiteral("WHEN")), space()});
            // The tested expression is copied into each WHEN. A parameter in it therefore appears
            // several times, which bindPositional handles because it runs last.
            const Tokens e = paren(args[0]);
            r.insert(r.end(), e.begin(), e.end());
            r.insert(r.end(),
                     {space(), word(QStringLiteral("IS")), space(), word(QStringLiteral("NOT")),
                      space(), word(QStringLiteral("DISTINCT")), space(),
                      word(QStringLiteral("FROM")), space()});
            const Tokens s = paren(args[k]);
            r.insert(r.end(), s.begin(), s.end());
            r.insert(r.end(), {space(), word(QStringLiteral("THEN")), space()});
            const Tokens v = paren(args[k + 1]);
            r.insert(r.end(), v.begin(), v.end());
        }
        if (k < args.size()) {
            r.insert(r.end(), {space(), word(QStringLiteral("ELSE")), space()});
            const Tokens d = paren(args[k]);
            r.insert(r.end(), d.begin(), d.end());
        }
        r.insert(r.end(), {space(), word(QStringLiteral("END"))});
        t.erase(t.begin() + i, t.begin() + close + 1);
        t.insert(t.begin() + i, r.begin(), r.end());
    }
}

// Replaces single words and small word groups that differ between the engines. Positions are
// looked up anew for each token, as insertions and removals shift the list during the loop.
void rewriteWords(Tokens& t, Engine engine) {
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        Token& tok = t[i];
        // Oracle treats the empty literal as NULL, the other engines do not. Only the exact token
        // '' is meant; ' ' and 'it''s' stay.
        if (tok.kind == TokenKind::String && tok.text == QLatin1String("''")) {
            tok = word(QStringLiteral("NULL"));
            continue;
        }
        if (tok.kind != TokenKind::Word)
            continue;
        const int prev = prevSig(t, i);
        const int next = nextSig(t, i);
        // A word next to a dot is part of a qualified name, so the column t.user is not turned
        // into the session's user.
        if (isPunctAt(t, prev, ".") || isPunctAt(t, next, "."))
            continue;
        const QString u = tok.text.toUpper();
        if (engine == Engine::Postgres && isPunctAt(t, next, "(") &&
            (u == "SUBSTR" || u == "GREATEST" || u == "LEAST")) {
            // Oracle's substr counts a start of 0 as 1 and a negative one from
            // the end; greatest and least are NULL when an argument is.
            tok.text = QStringLiteral("ora_") + tok.text.toLower();
        } else if (u == "NVL" && isPunctAt(t, next, "(")) {
            tok.text =
                engine == Engine::Sqlite ? QStringLiteral("ifnull") : QStringLiteral("coalesce");
        } else if (u == "SYSDATE" && !isPunctAt(t, next, "(")) {
            if (engine == Engine::Sqlite) {
                // The text is set before the insertion, since `tok` is a reference into the vector
                // and insert may move its elements. The same holds for USER below.
                tok.text = QStringLiteral("ora_sysdate");
                t.insert(t.begin() + i + 1, {punct("("), punct(")")});
            } else {
                // Stored with its parentheses as one Word, so later rewrites move it as a single
                // operand and do not see a call.
                tok.text = QStringLiteral("localtimestamp(0)");
            }
        } else if (u == "USER" && !isPunctAt(t, next, "(") && !isWordAt(t, prev, "AS")) {
            if (engine == Engine::Sqlite) {
                tok.text = QStringLiteral("ora_user");
                t.insert(t.begin() + i + 1, {punct("("), punct(")")});
            } else {
                tok.text = QStringLiteral("upper(session_user)");
            }
        } else if (u == "MINUS") {
            tok.text = QStringLiteral("EXCEPT");
        } else if (u == "DELETE" && i == firstSig(t) && !isWordAt(t, next, "FROM")) {
            t.insert(t.begin() + i + 1, {space(), word(QStringLiteral("FROM"))});
        } else if (u == "FROM" && isWordAt(t, next, "DUAL")) {
            // SELECT without FROM is valid on both engines; WHERE may still follow.
            const int afterDual = nextSig(t, next);
            t.erase(t.begin() + i, t.begin() + next + 1);
            Q_UNUSED(afterDual);
            // The token that followed DUAL now stands at i, so the step back makes the loop visit
            // it. Without it, a word right behind the removed pair would be skipped.
            --i;
        }
    }
}

// listagg(x, sep) within group (order by k) → ora_listagg(x, sep, k) on
// SQLite, string_agg((x)::text, sep order by k) on PostgreSQL.
void rewriteListagg(Tokens& t, Engine engine) {
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        if (!t[i].isWord("LISTAGG"))
            continue;
        const int open = nextSig(t, i);
        if (!isPunctAt(t, open, "("))
            continue;
        const int close = matchForward(t, open);
        const int within = nextSig(t, close);
        if (!isWordAt(t, within, "WITHIN"))
            reject(QStringLiteral("LISTAGG without WITHIN GROUP"));
        const int group = nextSig(t, within);
        const int gOpen = nextSig(t, group);
        const int order = nextSig(t, gOpen);
        const int by = nextSig(t, order);
        // Tests the links from left to right. If one is missing, nextSig has started again at the
        // front for those behind it, but the missing link fails its own test first.
        if (!isWordAt(t, group, "GROUP") || !isPunctAt(t, gOpen, "(") ||
            !isWordAt(t, order, "ORDER") || !isWordAt(t, by, "BY"))
            reject(QStringLiteral("this form of LISTAGG"));
        const int gClose = matchForward(t, gOpen);
        // The sort expression without ORDER BY and without the closing parenthesis.
        Tokens key(t.begin() + by + 1, t.begin() + gClose);
        // A trailing ASC is the default; DESC is not in the subset.
        for (int k = static_cast<int>(key.size()) - 1; k >= 0; --k) {
            if (key[k].isTrivia())
                continue;
            if (key[k].isWord("DESC"))
                reject(QStringLiteral("LISTAGG ordered DESC"));
            if (key[k].isWord("ASC"))
                key.erase(key.begin() + k);
            break;
        }
        Tokens args(t.begin() + open + 1, t.begin() + close);
        if (engine == Engine::Postgres) {
            // The first comma at depth 0 parts the value from the separator, so in listagg(nvl(a,
            // b), ', ') the comma inside the inner call is passed over.
            int comma = -1;
            int depth = 0;
            for (int k = 0; k < static_cast<int>(args.size()); ++k) {
                if (args[k].isPunct("("))
                    ++depth;
                else if (args[k].isPunct(")"))
                    --depth;
                else if (depth == 0 && args[k].isPunct(",")) {
                    comma = k;
                    break;
                }
            }
            if (comma < 0)
                reject(QStringLiteral("LISTAGG without a separator"));
            // The value is cast because string_agg takes text and Oracle's LISTAGG also accepts
            // numbers. listagg(id, ',') within group (order by n) becomes string_agg(CAST(id AS
            // text), ',' ORDER BY n).
            Tokens replacement{word(QStringLiteral("string_agg")), punct("("),
                               word(QStringLiteral("CAST")), punct("(")};
            replacement.insert(replacement.end(), args.begin(), args.begin() + comma);
            replacement.insert(replacement.end(), {space(), word(QStringLiteral("AS")), space(),
                                                   word(QStringLiteral("text")), punct(")")});
            replacement.insert(replacement.end(), args.begin() + comma, args.end());
            replacement.insert(replacement.end(), {space(), word(QStringLiteral("ORDER")), space(),
                                                   word(QStringLiteral("BY"))});
            replacement.insert(replacement.end(), key.begin(), key.end());
            replacement.push_back(punct(")"));
            // Removes everything up to the end of the WITHIN GROUP parenthesis, not just the
            // LISTAGG call, since the key has moved inside the new call.
            t.erase(t.begin() + i, t.begin() + gClose + 1);
            t.insert(t.begin() + i, replacement.begin(), replacement.end());
            continue;
        }
        Tokens replacement{word(QStringLiteral("ora_listagg")), punct("(")};
        replacement.insert(replacement.end(), args.begin(), args.end());
        replacement.push_back(punct(","));
        replacement.insert(replacement.end(), key.begin(), key.end());
        replacement.push_back(punct(")"));
        t.erase(t.begin() + i, t.begin() + gClose + 1);
        t.insert(t.begin() + i, replacement.begin(), replacement.end());
    }
}

// Start of the primary expression that ends at token `end`.
int primaryStart(const Tokens& t, int end) {
    // A bar at the very start of the text has no token before it, and prevSig then gives -1.
    if (end < 0)
        throw SqlSyntaxError(QStringLiteral("|| without a left operand"));
    int start = end;
    if (t[end].isPunct(")")) {
        start = matchBackward(t, end);
        // A name in front of the parenthesis makes it a call, and the name belongs to the operand:
        // for f(x) || y the start is f. A keyword does not: in `then (x) || y` the operand starts
        // at the parenthesis.
        const int fn = prevSig(t, start);
        if (fn >= 0 && isName(t[fn]) && !isKeyword(t[fn]))
            start = fn;
    } else if (t[end].isWord("END")) {
        // Needed because END is only the last word of its operand; taking it alone would tear the
        // CASE apart.
        start = matchCaseBackward(t, end);
    }
    // Qualified chains: a.b.c
    for (;;) {
        // Walks left over the dots, so for t.name || x the operand starts at t and not at name.
        const int dot = prevSig(t, start);
        if (!isPunctAt(t, dot, "."))
            break;
        const int part = prevSig(t, dot);
        if (part < 0 || !isName(t[part]))
            break;
        start = part;
    }
    return start;
}

// End of the primary expression that starts at token `start`.
int primaryEnd(const Tokens& t, int start) {
    if (start < 0)
        throw SqlSyntaxError(QStringLiteral("|| without a right operand"));
    // A sign belongs to the operand behind it. The recursion also accepts several signs, and one
    // with nothing behind it ends in the exception above.
    if (t[start].isPunct("-") || t[start].isPunct("+"))
        return primaryEnd(t, nextSig(t, start));
    if (t[start].isPunct("("))
        return matchForward(t, start);
    if (t[start].isWord("CASE"))
        return matchCaseForward(t, start);
    int end = start;
    for (;;) {
        const int dot = nextSig(t, end);
        if (!isPunctAt(t, dot, "."))
            break;
        const int part = nextSig(t, dot);
        if (part < 0 || !isName(t[part]))
            break;
        end = part;
    }
    // After the dotted name a parenthesis means a call, and the operand reaches to its end: in a
    // || t.f(b, c) the right operand is t.f(b, c).
    const int open = nextSig(t, end);
    if (isName(t[end]) && isPunctAt(t, open, "("))
        end = matchForward(t, open);
    return end;
}

// Turns a whole chain into one call, so a || b || c becomes function(a, b, c). Each pass takes the
// first bar in the list and removes at least that one, so the loop ends. Bars within an operand
// wait for a later pass: a || (b || c) first gives f(a, (b || c)) and then f(a, (f(b, c))).
void rewriteConcat(Tokens& t, const QString& function, bool emptyIsNull = false) {
    for (;;) {
        int bar = -1;
        for (int i = 0; i < static_cast<int>(t.size()); ++i)
            if (t[i].isPunct("||")) {
                bar = i;
                break;
            }
        if (bar < 0)
            return;
        const int start = primaryStart(t, prevSig(t, bar));
        // Pairs of first and last token, both included. They stay valid while the chain is
        // collected, as the list is not changed before the splice at the end.
        std::vector<std::pair<int, int>> operands{{start, prevSig(t, bar)}};
        int cursor = bar;
        for (;;) {
            const int opStart = nextSig(t, cursor);
            const int opEnd = primaryEnd(t, opStart);
            operands.push_back({opStart, opEnd});
            const int next = nextSig(t, opEnd);
            if (!isPunctAt(t, next, "||"))
                break;
            cursor = next;
        }
        Tokens replacement{word(function), punct("(")};
        for (size_t k = 0; k < operands.size(); ++k) {
            if (k > 0)
                replacement.insert(replacement.end(), {punct(","), space()});
            replacement.insert(replacement.end(), t.begin() + operands[k].first,
                               t.begin() + operands[k].second + 1);
        }
        replacement.push_back(punct(")"));
        if (emptyIsNull) {
            // Oracle has no empty text: joining only NULLs gives NULL.
            replacement.insert(replacement.begin(), {word(QStringLiteral("nullif")), punct("(")});
            // This '' survives only because rewriteWords, which turns empty literals into NULL,
            // has already run. For PostgreSQL a || b becomes nullif(concat(a, b), ''): concat
            // skips NULLs and nullif turns an empty result back into NULL.
            replacement.insert(
                replacement.end(),
                {punct(","), space(), Token{TokenKind::String, QStringLiteral("''")}, punct(")")});
        }
        const int end = operands.back().second;
        t.erase(t.begin() + start, t.begin() + end + 1);
        t.insert(t.begin() + start, replacement.begin(), replacement.end());
    }
}

// Words and the semicolon that stand behind the last sort item, either as the next clause or, in a
// window, as its frame.
bool endsOrderBy(const Token& tok) {
    static const char* const enders[] = {"UNION", "INTERSECT", "EXCEPT", "MINUS", "LIMIT", "OFFSET",
                                         "FETCH", "FOR",       "ROWS",   "RANGE", "GROUPS"};
    for (const char* e : enders)
        if (tok.isWord(e))
            return true;
    return tok.isPunct(";");
}

// SQLite sorts NULLs first ascending; Oracle sorts them last.
void rewriteOrderByNulls(Tokens& t) {
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        if (!t[i].isWord("ORDER") || !isWordAt(t, nextSig(t, i), "BY"))
            continue;
        // The first token of the first sort item; -1 when nothing follows BY, and then nothing is
        // done.
        int j = nextSig(t, nextSig(t, i));
        while (j >= 0) {
            // One item: up to a comma at depth 0 or the end of the clause.
            int depth = 0;
            int lastSig = -1;
            bool hasNulls = false;
            bool desc = false;
            int k = j;
            for (; k < static_cast<int>(t.size()); ++k) {
                const Token& tok = t[k];
                if (tok.isTrivia())
                    continue;
                if (tok.isPunct("("))
                    ++depth;
                else if (tok.isPunct(")")) {
                    // A closing parenthesis that was not opened inside the item ends the clause,
                    // as in over (order by a) or a subquery with its own ORDER BY.
                    if (depth == 0)
                        break;
                    --depth;
                } else if (depth == 0 && (tok.isPunct(",") || endsOrderBy(tok)))
                    break;
                // The statement already says where NULLs go, and a second NULLS clause would be a
                // syntax error.
                if (depth == 0 && tok.isWord("NULLS"))
                    hasNulls = true;
                // Overwritten at each token of depth 0, so it tells in the end whether the last
                // such token was DESC. A column before it sets false, then DESC sets true.
                if (depth == 0)
                    desc = tok.isWord("DESC");
                lastSig = k;
            }
            // Oracle ranks NULL above all values: last when ascending, first when descending.
            // `order by a desc, b` becomes `order by a desc NULLS FIRST, b NULLS LAST`.
            if (lastSig >= 0 && !hasNulls) {
                const Tokens add{space(), word(QStringLiteral("NULLS")), space(),
                                 word(desc ? QStringLiteral("FIRST") : QStringLiteral("LAST"))};
                t.insert(t.begin() + lastSig + 1, add.begin(), add.end());
                // The four new tokens lie before the end of the item, so k has to move with them
                // to point at the same comma or end token.
                k += static_cast<int>(add.size());
            }
            if (k < static_cast<int>(t.size()) && t[k].isPunct(","))
                j = nextSig(t, k);
            else
                break;
        }
    }
}

// Oracle divides exactly; SQLite divides two integers as integers (7 / 2 is 3).
// Multiplying the left side by 1.0 first keeps the order of evaluation, since
// * and / bind alike from the left.
void rewriteDivision(Tokens& t) {
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        if (!t[i].isPunct("/"))
            continue;
        const Tokens times{
            space(), punct("*"), space(), {TokenKind::Number, QStringLiteral("1.0")}, space()};
        t.insert(t.begin() + i, times.begin(), times.end());
        // The operator now stands five places further on. Without this jump the loop would meet
        // the same slash again and insert for ever.
        i += static_cast<int>(times.size());
    }
}

// Writes one question mark and one name per occurrence, so :id used twice gives two marks and the
// name twice, in the order in which the values must be bound.
TranslatedStatement bindPositional(Tokens& t) {
    TranslatedStatement out;
    for (Token& tok : t) {
        if (tok.kind == TokenKind::Parameter) {
            out.parameters << tok.parameterName();
            tok = punct(QStringLiteral("?"));
        }
    }
    out.sql = joinTokens(t).trimmed();
    return out;
}

// The order counts. Qualified names are joined first, while their parts are still plain words.
// LISTAGG must go before rewriteOrderByNulls, which would otherwise add a NULLS clause to the key
// of WITHIN GROUP. Parameters are bound last, since rewrites copy and move them and the list of
// names has to match the final text.
TranslatedStatement translateStatement(Tokens t, Engine engine) {
    rejectUnsupported(t);
    if (engine == Engine::Sqlite)
        rewriteQualifiedNames(t);
    else
        rewriteRoutineNamesPostgres(t);
    rewriteWords(t, engine);
    rewriteListagg(t, engine);
    if (engine == Engine::Sqlite) {
        rewriteConcat(t, QStringLiteral("ora_concat"));
        // PostgreSQL places NULLs in a sort as Oracle does, so only SQLite needs this step.
        rewriteOrderByNulls(t);
        rewriteDivision(t);
    } else {
        rewriteDecodePostgres(t);
        nameSubqueriesPostgres(t);
        rewriteDateNamesPostgres(t);
        rewriteConcat(t, QStringLiteral("concat"), true);
        rewriteDivision(t);
    }
    return bindPositional(t);
}

// A PL/SQL step that is a routine call: name, name(args).
std::optional<TranslatedStatement> translateCall(const Tokens& step, Engine engine) {
    const int first = firstSig(step);
    if (first < 0 || !isName(step[first]))
        return std::nullopt;
    QStringList parts{nameText(step[first])};
    int last = first;
    for (;;) {
        const int dot = nextSig(step, last);
        if (!isPunctAt(step, dot, "."))
            break;
        const int part = nextSig(step, dot);
        if (part < 0 || !isName(step[part]))
            break;
        parts << nameText(step[part]);
        last = part;
    }
    const int after = nextSig(step, last);
    Tokens args;
    if (isPunctAt(step, after, "(")) {
        const int close = matchForward(step, after);
        // Text behind the closing parenthesis means the step is more than a call. The empty result
        // lets translateBlock reject it with the whole step in the message.
        if (nextSig(step, close) >= 0)
            return std::nullopt;
        args.assign(step.begin() + after + 1, step.begin() + close);
    } else if (after >= 0) {
        return std::nullopt;
    }
    // The call becomes a SELECT. On SQLite the quoted name is final, as rewriteQualifiedNames
    // looks only at unquoted words: VESKA.PKG_STOCK.CLOSE(1) gives SELECT
    // "veska.pkg_stock.close"(1).
    Tokens call{word(QStringLiteral("SELECT")), space(), quoted(parts.join(u'.').toLower()),
                punct("(")};
    call.insert(call.end(), args.begin(), args.end());
    call.push_back(punct(")"));
    if (engine == Engine::Postgres) {
        Tokens name;
        for (const QString& part : parts) {
            if (!name.empty())
                name.push_back(punct("."));
            name.push_back(word(part.toLower()));
        }
        // Index 2 is the quoted name behind SELECT and the space. PostgreSQL gets the separate
        // parts instead, so that rewriteRoutineNamesPostgres can recognise the schema and build
        // veska."pkg_stock.close".
        call.erase(call.begin() + 2);
        call.insert(call.begin() + 2, name.begin(), name.end());
    }
    return translateStatement(call, Engine::Sqlite == engine ? Engine::Sqlite : engine);
}

// Collects tokens into `step` up to a semicolon outside parentheses and translates each step by
// itself, so one block can give several statements, or none if it holds only NULL steps. `begin`
// is the index of the BEGIN word.
Translation translateBlock(const Tokens& t, int begin, Engine engine) {
    Translation out;
    Tokens step;
    int depth = 0;
    bool ended = false;
    for (int i = begin + 1; i < static_cast<int>(t.size()); ++i) {
        const Token& tok = t[i];
        if (ended) {
            // After the block only further semicolons and the slash that SQL*Plus uses to run a
            // block may follow.
            if (!tok.isTrivia() && !tok.isPunct(";") && !tok.isPunct("/"))
                reject(QStringLiteral("text after END of a PL/SQL block"));
            continue;
        }
        if (tok.isPunct("("))
            ++depth;
        if (tok.isPunct(")"))
            --depth;
        // END closes the block only where a step would begin. In `update t set a = case when b = 1
        // then 2 end;` the step already holds tokens, so that END stays part of the statement.
        if (depth == 0 && tok.isWord("END") && firstSig(step) < 0) {
            ended = true;
            continue;
        }
        if (depth == 0 && tok.isPunct(";")) {
            const int f = firstSig(step);
            if (f >= 0) {
                // Tested before translateCall, which takes a lone word for a routine: COMMIT would
                // become SELECT "commit"().
                static const char* const control[] = {
                    "IF",    "LOOP",   "FOR",  "WHILE",  "EXCEPTION", "BEGIN",
                    "RAISE", "RETURN", "GOTO", "COMMIT", "ROLLBACK",  "SAVEPOINT"};
                for (const char* c : control)
                    if (step[f].isWord(c))
                        reject(
                            QStringLiteral("the PL/SQL statement %1").arg(step[f].text.toUpper()));
                // NULL is PL/SQL's statement that does nothing, so it yields no SQL. A lone NULL
                // would also pass as a routine name.
                if (step[f].isWord("NULL") && nextSig(step, f) < 0) {
                    step.clear();
                    continue;
                }
                const bool dml = step[f].isWord("INSERT") || step[f].isWord("UPDATE") ||
                                 step[f].isWord("DELETE") || step[f].isWord("SELECT");
                if (dml) {
                    out.statements.push_back(translateStatement(step, engine));
                } else if (auto call = translateCall(step, engine)) {
                    out.statements.push_back(*call);
                } else {
                    reject(QStringLiteral("the PL/SQL statement '%1'")
                               .arg(joinTokens(step).trimmed()));
                }
            }
            step.clear();
            continue;
        }
        step.push_back(tok);
    }
    if (!ended)
        throw SqlSyntaxError(QStringLiteral("PL/SQL block without END"));
    return out;
}

} // namespace

// Decides which qualified names the rewrites touch, without regard to case. A name that starts
// with another schema, or with a table alias, stays as written.
bool isErpSchema(const QString& name) {
    static const QSet<QString> schemas = {"veska",     "veska_fin", "veska_fis", "veska_mat",
                                          "veska_ven", "veska_ger", "veska_pec"};
    return schemas.contains(name.toLower());
}

// Needed for routines without the pkg_ shape that are called without parentheses; a call with
// parentheses is recognised anyway. The name is stored in lower case because isRoutineName looks
// it up that way, and it must be registered before the text is translated.
void registerRoutine(const QString& qualifiedName) {
    routineRegistry().insert(qualifiedName.toLower());
}

Translation translate(const QString& oracleSql, Engine engine) {
    Tokens t = tokenize(oracleSql);
    // Oracle gets its own text back unchanged. The tokens serve only to list the parameters, once
    // per occurrence, though text that cannot be tokenized throws here too.
    if (engine == Engine::Oracle) {
        Translation out;
        TranslatedStatement s;
        s.sql = oracleSql;
        for (const Token& tok : t)
            if (tok.kind == TokenKind::Parameter)
                s.parameters << tok.parameterName();
        out.statements.push_back(s);
        return out;
    }
    const int first = firstSig(t);
    if (first < 0)
        throw SqlSyntaxError(QStringLiteral("Empty SQL text"));
    if (t[first].isWord("DECLARE"))
        reject(QStringLiteral("DECLARE blocks"));
    if (t[first].isWord("BEGIN"))
        return translateBlock(t, first, engine);
    if (t[first].isWord("SET") && isWordAt(t, nextSig(t, first), "ROLE")) {
        const int role = nextSig(t, nextSig(t, first));
        const int identified = nextSig(t, role);
        const int by = nextSig(t, identified);
        const int password = nextSig(t, by);
        // Accepts exactly SET ROLE name IDENTIFIED BY password and nothing behind it, not even a
        // semicolon. `role` is tested first, as the later indexes mean nothing without it.
        if (role < 0 || !isName(t[role]) || !isWordAt(t, identified, "IDENTIFIED") ||
            !isWordAt(t, by, "BY") || password < 0 || nextSig(t, password) >= 0)
            reject(QStringLiteral("this form of SET ROLE"));
        Translation out;
        // Both values go in as literals with doubled quotes. The two-argument form of arg() fills
        // both places in one go, so a %2 inside the role name is not replaced by the password.
        out.statements.push_back(
            {QString::fromLatin1(engine == Engine::Postgres ? "SELECT veska.set_role(%1, %2)"
                                                            : "SELECT \"veska.set_role\"(%1, %2)")
                 .arg(sqlLiteral(nameText(t[role])), sqlLiteral(nameText(t[password]))),
             {}});
        return out;
    }
    // A single trailing semicolon is allowed; more statements are not.
    int last = -1;
    for (int i = static_cast<int>(t.size()) - 1; i >= 0; --i)
        if (!t[i].isTrivia()) {
            last = i;
            break;
        }
    // Only the last significant token is dropped, so `select 1 from dual;` passes, while `a; b`
    // keeps its semicolon and is rejected below. A semicolon inside a literal is part of a String
    // token and does not count.
    if (last >= 0 && t[last].isPunct(";"))
        t.erase(t.begin() + last);
    for (const Token& tok : t)
        if (tok.isPunct(";"))
            reject(QStringLiteral("several statements in one text"));
    Translation out;
    out.statements.push_back(translateStatement(t, engine));
    return out;
}

} // namespace veska::sql
