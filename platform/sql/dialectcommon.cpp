// Rewrites that SQLite and PostgreSQL share: Oracle words and functions,
// LISTAGG, the || operator, exact division, and positional parameters.
#include "platform/sql/dialectrewrites.h"

namespace veska::sql::dialect {

// Throws at the first construct outside the subset. It runs ahead of the rewrites, so they need
// not cope with these forms and no partly rewritten statement gets out.
void rejectUnsupported(const Tokens& t) {
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        const Token& tok = t[i];
        if (tok.isPunct("(")) {
            // Looks at significant tokens, so `( + )` with spaces is caught too, while `(+ 5)`
            // passes because no closing parenthesis follows the plus.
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
            // These words are refused wherever they stand as plain words, whereas CONNECT, START
            // and EXECUTE need their second word to count.
            if (u == "ROWNUM" || u == "MERGE" || u == "RETURNING" || u == "DECLARE")
                reject(u);
            // The dot tells a sequence from a column: `seq.nextval` is refused, a bare `nextval`
            // is not.
            if ((u == "NEXTVAL" || u == "CURRVAL") && isPunctAt(t, prevSig(t, i), "."))
                reject(QStringLiteral("sequences (%1)").arg(u));
            if (u == "PRIOR")
                reject(QStringLiteral("PRIOR"));
        }
    }
}

// A single pass that renames words in place and inserts or erases tokens as it goes, so neighbours
// are looked up again for each token. Function names are replaced only when an argument list
// follows, which leaves a column called nvl alone.
void rewriteWords(Tokens& t, Engine engine) {
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        Token& tok = t[i];
        // Only the literal with nothing between its quotes matches; '''' is a text holding one
        // quote and stays.
        if (tok.kind == TokenKind::String && tok.text == QLatin1String("''")) {
            tok = word(QStringLiteral("NULL"));
            continue;
        }
        if (tok.kind != TokenKind::Word)
            continue;
        const int prev = prevSig(t, i);
        const int next = nextSig(t, i);
        // A word beside a dot is part of a qualified name, so `t.user` and `user.codigo` keep
        // their spelling.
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
                // tok refers to an element of t, so its text is set before the insert, which can
                // move the elements and leave the reference dangling.
                tok.text = QStringLiteral("ora_sysdate");
                t.insert(t.begin() + i + 1, {punct("("), punct(")")});
            } else {
                // The whole call sits in one word token, so later steps, such as the operand
                // search of rewriteConcat, take it as a single name.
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
            // The token after DUAL has moved to index i, so stepping back lets the loop's
            // increment land on it instead of skipping it.
            --i;
        }
    }
}

// listagg(x, sep) within group (order by k) → ora_listagg(x, sep, k) on
// SQLite, string_agg((x)::text, sep order by k) on PostgreSQL.
void rewriteListagg(Tokens& t, Engine engine) {
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        const int open = callOpenAt(t, i, "LISTAGG");
        if (open < 0)
            continue;
        const int close = matchForward(t, open);
        const int within = nextSig(t, close);
        if (!isWordAt(t, within, "WITHIN"))
            reject(QStringLiteral("LISTAGG without WITHIN GROUP"));
        const int group = nextSig(t, within);
        const int gOpen = nextSig(t, group);
        const int order = nextSig(t, gOpen);
        const int by = nextSig(t, order);
        if (!isWordAt(t, group, "GROUP") || !isPunctAt(t, gOpen, "(") ||
            !isWordAt(t, order, "ORDER") || !isWordAt(t, by, "BY"))
            reject(QStringLiteral("this form of LISTAGG"));
        const int gClose = matchForward(t, gOpen);
        // The sort key is everything between BY and the closing parenthesis, so it may be an
        // expression with calls of its own.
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
            // The separator starts at the first comma outside nested parentheses. In
            // `listagg(nvl(a, b), ';')` the comma inside nvl is at depth 1 and is passed over, so
            // x is `nvl(a, b)`.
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
            // Only x goes inside the CAST. `listagg(nome, ';') within group (order by nome)`
            // becomes `string_agg(CAST(nome AS text), ';' ORDER BY nome)`.
            Tokens replacement{word(QStringLiteral("string_agg")), punct("("),
                               word(QStringLiteral("CAST")), punct("(")};
            replacement.insert(replacement.end(), args.begin(), args.begin() + comma);
            replacement.insert(replacement.end(), {space(), word(QStringLiteral("AS")), space(),
                                                   word(QStringLiteral("text")), punct(")")});
            // Copying starts at the comma itself, so the separator follows the CAST just as it was
            // written.
            replacement.insert(replacement.end(), args.begin() + comma, args.end());
            replacement.insert(replacement.end(), {space(), word(QStringLiteral("ORDER")), space(),
                                                   word(QStringLiteral("BY"))});
            replacement.insert(replacement.end(), key.begin(), key.end());
            replacement.push_back(punct(")"));
            t.erase(t.begin() + i, t.begin() + gClose + 1);
            t.insert(t.begin() + i, replacement.begin(), replacement.end());
            // i still points at string_agg, so the scan goes on into the copied arguments and
            // finds a LISTAGG nested there.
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

namespace {

// Start of the primary expression that ends at token `end`.
int primaryStart(const Tokens& t, int end) {
    if (end < 0)
        throw SqlSyntaxError(QStringLiteral("|| without a left operand"));
    int start = end;
    // For `f(x) || y` the operand starts at f, not at the parenthesis. A keyword in front of the
    // parenthesis is no function name and stays outside the operand.
    if (t[end].isPunct(")")) {
        start = matchBackward(t, end);
        const int fn = prevSig(t, start);
        if (fn >= 0 && isName(t[fn]) && !isKeyword(t[fn]))
            start = fn;
    } else if (t[end].isWord("END")) {
        start = matchCaseBackward(t, end);
    }
    return qualifiedNameStart(t, start); // a.b.c
}

// End of the primary expression that starts at token `start`.
int primaryEnd(const Tokens& t, int start) {
    if (start < 0)
        throw SqlSyntaxError(QStringLiteral("|| without a right operand"));
    // A sign belongs to the operand after it, so `a || -b` takes both tokens of `-b`.
    if (t[start].isPunct("-") || t[start].isPunct("+"))
        return primaryEnd(t, nextSig(t, start));
    if (t[start].isPunct("("))
        return matchForward(t, start);
    if (t[start].isWord("CASE"))
        return matchCaseForward(t, start);
    int end = start;
    // Moves end to the last part of a dotted name; for `pkg.f(x)` it goes from pkg to f, and the
    // check below then takes it on to the closing parenthesis.
    qualifiedNameAt(t, start, end); // a.b.c
    const int open = nextSig(t, end);
    if (isName(t[end]) && isPunctAt(t, open, "("))
        end = matchForward(t, open);
    return end;
}

} // namespace

// Each round replaces one whole chain and searches again from the start, since copied operands may
// hold chains of their own. `a || (b || c)` first becomes `concat(a, (b || c))` and in the next
// round `concat(a, (concat(b, c)))`. Each round removes at least one operator, so the loop ends.
void rewriteConcat(Tokens& t, const QString& function, bool emptyIsNull) {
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
        std::vector<std::pair<int, int>> operands{{start, prevSig(t, bar)}};
        int cursor = bar;
        // Follows the chain to its end, so `a || b || c` yields three operands for one call rather
        // than nested calls.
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
            // Copies each operand's own tokens only; spaces and comments around the operators are
            // dropped.
            replacement.insert(replacement.end(), t.begin() + operands[k].first,
                               t.begin() + operands[k].second + 1);
        }
        replacement.push_back(punct(")"));
        if (emptyIsNull) {
            // Oracle has no empty text: joining only NULLs gives NULL.
            replacement.insert(replacement.begin(), {word(QStringLiteral("nullif")), punct("(")});
            replacement.insert(
                replacement.end(),
                {punct(","), space(), Token{TokenKind::String, QStringLiteral("''")}, punct(")")});
        }
        const int end = operands.back().second;
        t.erase(t.begin() + start, t.begin() + end + 1);
        t.insert(t.begin() + start, replacement.begin(), replacement.end());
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
        // Lands on the slash, now five tokens further on, and the loop then steps past it. Without
        // this the same slash would be found again endlessly. `7 / 2` ends up as 7 * 1.0 / 2,
        // which is 3.5.
        i += static_cast<int>(times.size());
    }
}

// Must be the last step, because earlier ones may move or repeat parameters. On PostgreSQL
// `decode(:a, 1, :b, 2, :c)` tests :a once per branch, so the names come out as a, b, a, c,
// matching the four placeholders.
TranslatedStatement bindPositional(Tokens& t) {
    TranslatedStatement out;
    for (Token& tok : t) {
        if (tok.kind == TokenKind::Parameter) {
            // The name has to be read before the next line overwrites the token.
            out.parameters << tok.parameterName();
            tok = punct(QStringLiteral("?"));
        }
    }
    out.sql = joinTokens(t).trimmed();
    return out;
}

void rewriteSchemaNames(Tokens& t,
                        const std::function<std::optional<Tokens>(const SchemaName&)>& rewrite) {
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        if (t[i].kind != TokenKind::Word || !isRegisteredSchema(t[i].text))
            continue;
        // After a dot the word is a later part of another name, not a schema.
        if (isPunctAt(t, prevSig(t, i), "."))
            continue;
        SchemaName name{i, i, {}, prevSig(t, i), -1, false, false};
        name.parts = qualifiedNameAt(t, i, name.last);
        // A lone word that merely equals a schema name, such as an alias, is left alone.
        if (name.parts.size() < 2)
            continue;
        name.after = nextSig(t, name.last);
        name.intoTarget = isWordAt(t, name.before, "INTO");
        // In `insert into veska_fin.titulo (codigo)` the parenthesis opens a column list, so the
        // target does not count as a call.
        name.call = isPunctAt(t, name.after, "(") && !name.intoTarget;
        const std::optional<Tokens> replacement = rewrite(name);
        if (!replacement) {
            i = name.last;
            continue;
        }
        t.erase(t.begin() + i, t.begin() + name.last + 1);
        t.insert(t.begin() + i, replacement->begin(), replacement->end());
        // Goes to the last inserted token, so the callback's output is not examined again. An
        // empty replacement steps back by one, onto which the loop's increment follows correctly.
        i += static_cast<int>(replacement->size()) - 1;
    }
}

} // namespace veska::sql::dialect
