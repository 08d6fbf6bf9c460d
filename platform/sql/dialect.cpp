/*
 * Turns one Oracle statement text into statements for the chosen engine. translate() tokenizes the
 * text, hands BEGIN blocks and SET ROLE to their own translators, and sends a plain statement
 * through translateStatement(), whose rewrites edit one token list in a fixed order until
 * bindPositional() makes SQL text of it. Registered routine names live in one process-wide set, so
 * a routine without a pkg_ package must be registered before a statement calling it without
 * parentheses is translated.
 */
#include "platform/sql/dialect.h"

#include "platform/sql/dialectrewrites.h"

#include <QSet>

namespace veska::sql {

namespace dialect {

namespace {

QSet<QString>& routineRegistry() {
    static QSet<QString> names;
    return names;
}

} // namespace

bool isRoutineName(const QStringList& parts) {
    const QString full = parts.join(u'.').toLower();
    if (routineRegistry().contains(full))
        return true;
    // A package function such as veska_fin.pkg_x.saldo counts without registration; a two-part
    // name has to be in the registry.
    return parts.size() == 3 && parts[1].startsWith(QLatin1String("pkg_"), Qt::CaseInsensitive);
}

TranslatedStatement translateStatement(Tokens t, Engine engine) {
    rejectUnsupported(t);
    if (engine == Engine::Sqlite)
        rewriteQualifiedNames(t);
    else
        rewriteRoutineNamesPostgres(t);
    // Has to precede rewriteConcat: the '' that step adds inside nullif would otherwise become
    // NULL here.
    rewriteWords(t, engine);
    rewriteListagg(t, engine);
    if (engine == Engine::Sqlite) {
        rewriteConcat(t, QStringLiteral("ora_concat"));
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

} // namespace dialect

using namespace dialect;

bool isErpSchema(const QString& name) {
    static const QSet<QString> schemas = {"veska",     "veska_fin", "veska_fis", "veska_mat",
                                          "veska_ven", "veska_ger", "veska_pec"};
    return schemas.contains(name.toLower());
}

void registerRoutine(const QString& qualifiedName) {
    routineRegistry().insert(qualifiedName.toLower());
}

Translation translate(const QString& oracleSql, Engine engine) {
    Tokens t = tokenize(oracleSql);
    if (engine == Engine::Oracle) {
        Translation out;
        TranslatedStatement s;
        s.sql = oracleSql;
        // The text stays as it is, but the names are still listed for binding; :e used twice gives
        // two entries.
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
    // Dispatched before the semicolon check, since the steps of a block end in semicolons.
    if (t[first].isWord("BEGIN"))
        return translateBlock(t, first, engine);
    if (t[first].isWord("SET") && isWordAt(t, nextSig(t, first), "ROLE"))
        return translateSetRole(t, first, engine);
    // A single trailing semicolon is allowed; more statements are not.
    int last = -1;
    for (int i = static_cast<int>(t.size()) - 1; i >= 0; --i)
        if (!t[i].isTrivia()) {
            last = i;
            break;
        }
    // Only one semicolon goes, so `select 1;;` still fails the check below.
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
