// SQLite's rewrites: ERP names as one file's table names, and Oracle's
// place for NULLs in ORDER BY.
#include "platform/sql/dialectrewrites.h"

namespace veska::sql::dialect {

// Rewrites qualified ERP names into SQLite's single-file names.
void rewriteQualifiedNames(Tokens& t) {
    const int first = firstSig(t);
    const bool dmlTarget = isWordAt(t, first, "DELETE") || isWordAt(t, first, "UPDATE") ||
                           isWordAt(t, first, "INSERT");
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
        const int before = prevSig(t, i);
        const bool intoTarget = isWordAt(t, before, "INTO");
        Tokens replacement;
        const QString lowered = parts.join(u'.').toLower();
        if (isPunctAt(t, after, "(") && !intoTarget) {
            replacement.push_back(quoted(lowered));
        } else if (isRoutineName(parts) && !intoTarget) {
            replacement = {quoted(lowered), punct("("), punct(")")};
        } else if (parts.size() == 2) {
            replacement.push_back(quoted(lowered));
            const bool isTarget =
                dmlTarget &&
                (isWordAt(t, before, "DELETE") || isWordAt(t, before, "UPDATE") || intoTarget ||
                 (isWordAt(t, before, "FROM") && isWordAt(t, prevSig(t, before), "DELETE")));
            const bool inFrom = isWordAt(t, before, "FROM") || isWordAt(t, before, "JOIN") ||
                                isPunctAt(t, before, ",");
            const bool hasAlias = after >= 0 && isName(t[after]) && !isKeyword(t[after]);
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
        t.erase(t.begin() + i, t.begin() + last + 1);
        t.insert(t.begin() + i, replacement.begin(), replacement.end());
        i += static_cast<int>(replacement.size()) - 1;
    }
}

namespace {

bool endsOrderBy(const Token& tok) {
    static const char* const enders[] = {"UNION", "INTERSECT", "EXCEPT", "MINUS", "LIMIT", "OFFSET",
                                         "FETCH", "FOR",       "ROWS",   "RANGE", "GROUPS"};
    for (const char* e : enders)
        if (tok.isWord(e))
            return true;
    return tok.isPunct(";");
}

} // namespace

// SQLite sorts NULLs first ascending; Oracle sorts them last.
void rewriteOrderByNulls(Tokens& t) {
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        if (!t[i].isWord("ORDER") || !isWordAt(t, nextSig(t, i), "BY"))
            continue;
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
                    if (depth == 0)
                        break;
                    --depth;
                } else if (depth == 0 && (tok.isPunct(",") || endsOrderBy(tok)))
                    break;
                if (depth == 0 && tok.isWord("NULLS"))
                    hasNulls = true;
                if (depth == 0)
                    desc = tok.isWord("DESC");
                lastSig = k;
            }
            if (lastSig >= 0 && !hasNulls) {
                const Tokens add{space(), word(QStringLiteral("NULLS")), space(),
                                 word(desc ? QStringLiteral("FIRST") : QStringLiteral("LAST"))};
                t.insert(t.begin() + lastSig + 1, add.begin(), add.end());
                k += static_cast<int>(add.size());
            }
            if (k < static_cast<int>(t.size()) && t[k].isPunct(","))
                j = nextSig(t, k);
            else
                break;
        }
    }
}

} // namespace veska::sql::dialect
