// PL/SQL as the library writes it: blocks of routine calls and DML, one
// statement per step, and SET ROLE through the routine registered for it.
#include "platform/sql/dialectrewrites.h"

#include <optional>

namespace veska::sql::dialect {

// A PL/SQL step that is a routine call: name, name(args).
namespace {

// Turns the call into a SELECT of the routine and sends it through translateStatement, so its
// arguments get the same rewrites and parameter binding as any statement. Returns nullopt when the
// step is not exactly one call, which lets each caller reject it with its own message.
std::optional<TranslatedStatement> translateCall(const Tokens& step, Engine engine) {
    const int first = firstSig(step);
    if (first < 0 || !isName(step[first]))
        return std::nullopt;
    int last = first;
    QStringList parts = qualifiedNameAt(step, first, last);
    parts.front() = nameText(step[first]);
    const int after = nextSig(step, last);
    Tokens args;
    if (isPunctAt(step, after, "(")) {
        const int close = matchForward(step, after);
        // Anything after the argument list, as in `f(x) + 1`, makes this an expression rather than
        // a call.
        if (nextSig(step, close) >= 0)
            return std::nullopt;
        args.assign(step.begin() + after + 1, step.begin() + close);
    } else if (after >= 0) {
        return std::nullopt;
    }
    Tokens call{word(QStringLiteral("SELECT")), space(), quoted(parts.join(u'.').toLower()),
                punct("(")};
    call.insert(call.end(), args.begin(), args.end());
    call.push_back(punct(")"));
    if (engine == Engine::Postgres) {
        // PostgreSQL needs the schema as a separate word, or rewriteSchemaNames would not
        // recognise it. The quoted name at index 2, after SELECT and the space, gives way to words
        // and dots; with a registered schema, `veska_fin.pkg_x.proc` then becomes
        // `veska_fin."pkg_x.proc"`.
        Tokens name;
        for (const QString& part : parts) {
            if (!name.empty())
                name.push_back(punct("."));
            name.push_back(word(part.toLower()));
        }
        call.erase(call.begin() + 2);
        call.insert(call.begin() + 2, name.begin(), name.end());
    }
    return translateStatement(call, Engine::Sqlite == engine ? Engine::Sqlite : engine);
}

} // namespace

// Collects tokens into step until a semicolon outside parentheses, then translates that step on
// its own. Each resulting statement has its own parameter list, so `begin p(:a); q(:a); end;`
// gives two statements that each bind a.
Translation translateBlock(const Tokens& t, int begin, Engine engine) {
    Translation out;
    Tokens step;
    int depth = 0;
    bool ended = false;
    for (int i = begin + 1; i < static_cast<int>(t.size()); ++i) {
        const Token& tok = t[i];
        if (ended) {
            if (!tok.isTrivia() && !tok.isPunct(";") && !tok.isPunct("/"))
                reject(QStringLiteral("text after END of a PL/SQL block"));
            continue;
        }
        if (tok.isPunct("("))
            ++depth;
        if (tok.isPunct(")"))
            --depth;
        // END closes the block only where a new step would start. The END of a CASE expression
        // comes when step already holds tokens, so it stays part of its statement.
        if (depth == 0 && tok.isWord("END") && firstSig(step) < 0) {
            ended = true;
            continue;
        }
        if (depth == 0 && tok.isPunct(";")) {
            const int f = firstSig(step);
            if (f >= 0) {
                // Checking the first word is enough, since these statements begin with their
                // keyword; a nested BEGIN is refused the same way.
                static const char* const control[] = {
                    "IF",    "LOOP",   "FOR",  "WHILE",  "EXCEPTION", "BEGIN",
                    "RAISE", "RETURN", "GOTO", "COMMIT", "ROLLBACK",  "SAVEPOINT"};
                for (const char* c : control)
                    if (step[f].isWord(c))
                        reject(
                            QStringLiteral("the PL/SQL statement %1").arg(step[f].text.toUpper()));
                // A lone NULL does nothing and adds no statement, so `begin null; end;` returns an
                // empty list that callers must be ready for.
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

Translation translateSetRole(const Tokens& t, int first, Engine engine) {
    // The inner nextSig finds ROLE, the outer one the role's name after it.
    const int role = nextSig(t, nextSig(t, first));
    const int identified = nextSig(t, role);
    const int by = nextSig(t, identified);
    const int password = nextSig(t, by);
    // The password must be the last significant token, and the role a single name.
    if (role < 0 || !isName(t[role]) || !isWordAt(t, identified, "IDENTIFIED") ||
        !isWordAt(t, by, "BY") || password < 0 || nextSig(t, password) >= 0)
        reject(QStringLiteral("this form of SET ROLE"));
    const QString routine = setRoleRoutine();
    if (routine.isEmpty())
        reject(QStringLiteral("SET ROLE without a routine registered to run it"));
    // Role and password become string literals before tokenizing, so rewriteWords, which renames
    // only word tokens, does not change a role called user.
    const Tokens call = tokenize(
        QStringLiteral("%1(%2, %3)")
            .arg(routine, sqlLiteral(nameText(t[role])), sqlLiteral(nameText(t[password]))));
    std::optional<TranslatedStatement> statement = translateCall(call, engine);
    if (!statement)
        reject(QStringLiteral("SET ROLE through the routine %1").arg(routine));
    Translation out;
    out.statements.push_back(std::move(*statement));
    return out;
}

} // namespace veska::sql::dialect
