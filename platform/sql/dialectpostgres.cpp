// PostgreSQL's rewrites: package routines by their names in the schema,
// day and month names in the session's language, names for subqueries, decode.
#include "platform/sql/dialectrewrites.h"

#include <QRegularExpression>

namespace veska::sql::dialect {

// PostgreSQL: schemas are real schemas, so tables and schema-level routines
// pass as written; a package routine schema.pkg.name lives in its schema under
// the package-qualified name schema."pkg.name", and a package function called
// without parentheses gets them.
void rewriteRoutineNamesPostgres(Tokens& t) {
    rewriteSchemaNames(t, [&](const SchemaName& name) -> std::optional<Tokens> {
        const QStringList& parts = name.parts;
        const bool routine = isRoutineName(parts) && !name.intoTarget;
        if (parts.size() > 3)
            reject(QStringLiteral("the four-part name %1").arg(parts.join(u'.')));
        if (!name.call && !routine)
            return std::nullopt;
        Tokens replacement{word(parts[0].toLower()), punct("."),
                           parts.size() == 3 ? quoted((parts[1] + u'.' + parts[2]).toLower())
                                             : word(parts[1].toLower())};
        if (!name.call)
            replacement.insert(replacement.end(), {punct("("), punct(")")});
        return replacement;
    });
}

// PostgreSQL's to_char writes day and month names in English unless the
// element has the TM prefix, which follows the session's lc_time (Portuguese
// after veska.set_nls_parameters), as Oracle's names follow NLS_DATE_LANGUAGE.
void rewriteDateNamesPostgres(Tokens& t) {
    static const QRegularExpression names(
        QStringLiteral("(?<![A-Za-z])(DAY|Day|day|DY|Dy|dy|MONTH|Month|month|MON|Mon|mon)"));
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        const int open = callOpenAt(t, i, "TO_CHAR");
        if (open < 0)
            continue;
        const int close = matchForward(t, open);
        const int format = prevSig(t, close);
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
        if (after >= 0 && (isWordAt(t, after, "AS") || (isName(t[after]) && !isKeyword(t[after]))))
            continue;
        const Tokens alias{space(), word(QStringLiteral("ora_subconsulta_%1").arg(++counter))};
        t.insert(t.begin() + close + 1, alias.begin(), alias.end());
    }
}

// decode(e, s1, r1, s2, r2, ..., default) → CASE WHEN e IS NOT DISTINCT FROM s1
// THEN r1 ... ELSE default END: decode finds NULL equal to NULL.
void rewriteDecodePostgres(Tokens& t) {
    for (int i = static_cast<int>(t.size()) - 1; i >= 0; --i) {
        const int open = callOpenAt(t, i, "DECODE");
        if (open < 0 || isPunctAt(t, prevSig(t, i), "."))
            continue;
        const int close = matchForward(t, open);
        std::vector<Tokens> args(1);
        int depth = 0;
        for (int k = open + 1; k < close; ++k) {
            if (t[k].isPunct("("))
                ++depth;
            else if (t[k].isPunct(")"))
                --depth;
            if (depth == 0 && t[k].isPunct(",")) {
                args.emplace_back();
                continue;
            }
            args.back().push_back(t[k]);
        }
        if (args.size() < 3)
            reject(QStringLiteral("DECODE with fewer than three arguments"));
        const auto paren = [](const Tokens& e) {
            Tokens out{punct("(")};
            out.insert(out.end(), e.begin(), e.end());
            out.push_back(punct(")"));
            return out;
        };
        Tokens r{word(QStringLiteral("CASE"))};
        size_t k = 1;
        for (; k + 1 < args.size(); k += 2) {
            r.insert(r.end(), {space(), word(QStringLiteral("WHEN")), space()});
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

} // namespace veska::sql::dialect
