// SQLite's rewrites: names under a registered schema as one file's table names, and Oracle's
// place for NULLs in ORDER BY.
#include "platform/sql/dialectrewrites.h"

namespace veska::sql::dialect {

// Rewrites names qualified by a registered schema into SQLite's single-file names.
void rewriteQualifiedNames(Tokens& t) {
    const int first = firstSig(t);
    const bool dmlTarget = isWordAt(t, first, "DELETE") || isWordAt(t, first, "UPDATE") ||
                           isWordAt(t, first, "INSERT");
    // The callback returns the tokens that replace one schema name. Calls and routines are settled
    // first, because their names may have any number of parts; only then does the count of parts
    // decide.
    rewriteSchemaNames(t, [&](const SchemaName& name) -> std::optional<Tokens> {
        const QStringList& parts = name.parts;
        const int before = name.before;
        const int after = name.after;
        const QString lowered = parts.join(u'.').toLower();
        if (name.call)
            return Tokens{quoted(lowered)};
        // A routine named without parentheses gets an empty pair, since SQLite would read the bare
        // name as a column. The target of an INTO is left out of this.
        if (isRoutineName(parts) && !name.intoTarget)
            return Tokens{quoted(lowered), punct("("), punct(")")};
        // The first two parts fuse into one quoted table name and the column stays apart:
        // HR.EMP.ID becomes "hr.emp".ID.
        if (parts.size() == 3)
            return Tokens{quoted((parts[0] + u'.' + parts[1]).toLower()), punct("."),
                          word(parts[2])};
        if (parts.size() != 2)
            reject(QStringLiteral("the four-part name %1").arg(parts.join(u'.')));
        Tokens replacement{quoted(lowered)};
        // The table the statement writes to, which gets no alias below. A table read in a subquery
        // of the same statement can still get one.
        const bool isTarget =
            dmlTarget &&
            (isWordAt(t, before, "DELETE") || isWordAt(t, before, "UPDATE") || name.intoTarget ||
             (isWordAt(t, before, "FROM") && isWordAt(t, prevSig(t, before), "DELETE")));
        const bool inFrom =
            isWordAt(t, before, "FROM") || isWordAt(t, before, "JOIN") || isPunctAt(t, before, ",");
        const bool hasAlias = after >= 0 && isName(t[after]) && !isKeyword(t[after]);
        // A table without an alias gets its bare name as one: FROM HR.EMP becomes FROM "hr.emp"
        // emp, so a column written EMP.ID still resolves.
        if (!isTarget && inFrom && !hasAlias && !isWordAt(t, after, "AS")) {
            replacement.push_back(space());
            replacement.push_back(word(parts[1].toLower()));
        }
        return replacement;
    });
}

namespace {

// Asked only at depth 0. ROWS, RANGE and GROUPS end the ORDER BY of a window, the other words that
// of a query.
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
    // i moves on token by token, even through items already handled, so an ORDER BY nested in
    // brackets is reached too. Insertions fall after i and leave it valid.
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
                    // This bracket was opened before the ORDER BY, as in OVER (ORDER BY a), so it
                    // ends the clause.
                    if (depth == 0)
                        break;
                    --depth;
                } else if (depth == 0 && (tok.isPunct(",") || endsOrderBy(tok)))
                    break;
                if (depth == 0 && tok.isWord("NULLS"))
                    hasNulls = true;
                // Overwritten by each token at depth 0, so only a DESC that ends the item counts.
                if (depth == 0)
                    desc = tok.isWord("DESC");
                lastSig = k;
            }
            if (lastSig >= 0 && !hasNulls) {
                const Tokens add{space(), word(QStringLiteral("NULLS")), space(),
                                 word(desc ? QStringLiteral("FIRST") : QStringLiteral("LAST"))};
                // Inserting right after the last significant token keeps trailing blanks and
                // comments behind the addition. k then moves past the added tokens to stay on the
                // comma or the end: ORDER BY a, b DESC becomes a NULLS LAST, b DESC NULLS FIRST.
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
