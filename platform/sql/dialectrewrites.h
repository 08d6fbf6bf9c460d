#pragma once
// The rewrite steps of the dialect adapter, each a pass over one statement's
// tokens, and the order dialect.cpp runs them in. Private to the adapter.
#include "platform/sql/dialecttokens.h"

#include <functional>
#include <optional>

namespace veska::sql::dialect {

// Common to SQLite and PostgreSQL (dialectcommon.cpp).
void rejectUnsupported(const Tokens& t);
void rewriteWords(Tokens& t, Engine engine);
void rewriteListagg(Tokens& t, Engine engine);
// a || b || c → function(a, b, c); emptyIsNull wraps it in nullif(..., '').
void rewriteConcat(Tokens& t, const QString& function, bool emptyIsNull = false);
void rewriteDivision(Tokens& t);
TranslatedStatement bindPositional(Tokens& t);

// A name qualified by a registered schema, from its first token to its last:
// parts {"veska_fin", "pkg_titulo_receber", "valor_aberto"}; before and after are
// the significant tokens around it; call: an argument list follows and the name
// is no INSERT INTO target.
struct SchemaName {
    int first;
    int last;
    QStringList parts;
    int before;
    int after;
    bool intoTarget;
    bool call;
};
// Gives every name qualified by a registered schema to rewrite; the tokens it
// returns take the name's place, nullopt leaves the name as written.
void rewriteSchemaNames(Tokens& t,
                        const std::function<std::optional<Tokens>(const SchemaName&)>& rewrite);

// SQLite (dialectsqlite.cpp).
void rewriteQualifiedNames(Tokens& t);
void rewriteOrderByNulls(Tokens& t);

// PostgreSQL (dialectpostgres.cpp).
void rewriteRoutineNamesPostgres(Tokens& t);
void rewriteDateNamesPostgres(Tokens& t);
void nameSubqueriesPostgres(Tokens& t);
void rewriteDecodePostgres(Tokens& t);

// One plain statement through the steps of its engine (dialect.cpp).
TranslatedStatement translateStatement(Tokens t, Engine engine);

// PL/SQL (dialectplsql.cpp): a BEGIN ... END; block of calls and DML from the
// token `begin`, and SET ROLE <role> IDENTIFIED BY <password> from `first`.
Translation translateBlock(const Tokens& t, int begin, Engine engine);
Translation translateSetRole(const Tokens& t, int first, Engine engine);

} // namespace veska::sql::dialect
