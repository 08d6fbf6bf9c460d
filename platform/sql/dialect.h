#pragma once
// The Oracle-SQL dialect adapter. The library's statements are written in Oracle's
// dialect; translate() turns one statement text into what the connected engine
// runs. On Oracle the text passes unchanged. On SQLite a closed subset is
// rewritten at the token level; anything outside it fails with UnsupportedSql
// naming the construct, never half-rewritten.
//
// The subset on SQLite:
//   - ERP-qualified names (schemas veska, veska_fin, veska_fis, veska_mat,
//     veska_ven, veska_ger, veska_pec): a table `veska_fin.titulo_receber`
//     becomes the table "veska_fin.titulo_receber" (aliased by its own last part
//     when the FROM clause gives no alias, so `empresa.codigo_empresa` still
//     resolves); `schema.table.column` becomes "schema.table".column; a routine
//     `veska_fin.pkg_titulo_receber.valor_aberto(` becomes the function of that
//     name; a package function called without parentheses (third part under a
//     `pkg_` package, or a name registered with registerRoutine) gets `()`.
//   - nvl → ifnull; sysdate → ora_sysdate(); user → ora_user();
//     `a || b || c` → ora_concat(a, b, c) (NULL counts as the empty text, as
//     in Oracle); listagg(x, sep) within group (order by k) → ora_listagg(x, sep, k);
//     MINUS → EXCEPT; `FROM DUAL` dropped; `''` → NULL.
//   - a / b divides exactly, as Oracle does, also for two integers.
//   - ORDER BY items without NULLS FIRST/LAST get Oracle's default (NULLs last
//     ascending, first descending), since SQLite sorts NULLs first.
//   - DELETE <table> WHERE → DELETE FROM <table> WHERE.
//   - BEGIN <call>; <call or DML>; ... END; → one statement per step; a call
//     `pkg.proc(args)` or `pkg.proc` runs as SELECT "pkg.proc"(args).
//   - SET ROLE <role> IDENTIFIED BY <password> → SELECT "veska.set_role"('<role>', '<password>').
//   - :name parameters → positional ? with their names in order.
//
// The subset on PostgreSQL (ERP schemas are real schemas there):
//   - tables and schema-level routines pass as written; a package routine
//     `veska_fin.pkg_titulo_receber.valor_aberto(` becomes
//     veska_fin."pkg_titulo_receber.valor_aberto"( and a package function
//     called without parentheses gets `()`.
//   - nvl → coalesce; sysdate → localtimestamp(0); user → upper(session_user);
//     `a || b` → nullif(concat(a, b), '') (NULL counts as the empty text, and
//     joining only NULLs is NULL); listagg(x, sep) within group (order by k) →
//     string_agg(CAST(x AS text), sep ORDER BY k); decode → CASE with IS NOT
//     DISTINCT FROM; substr, greatest, least → ora_substr, ora_greatest,
//     ora_least (Oracle's rules for a start of 0 or below and for NULL);
//     to_char day and month names get the TM prefix (the session's lc_time);
//     a subquery in FROM without a name gets one; MINUS → EXCEPT; `FROM DUAL`
//     dropped; `''` → NULL; a / b divides exactly.
//   - BEGIN <call>; ... END; and SET ROLE as on SQLite, calling the routines
//     by their PostgreSQL names.
//   - What depends on the operands' types lives in the database
//     (erp/schema/postgres/00_oracle.sql): date ± number in days for date and
//     timestamp, trunc(date), to_char(n), to_number(text), instr, round of a
//     double, and the ora_ functions above. The data layer types each
//     placeholder by the value bound to it (platform/data/query.cpp).
// Rejected with UnsupportedSql: (+) outer joins, CONNECT BY/START WITH/PRIOR,
// ROWNUM, DECLARE blocks, := assignments, PL/SQL control flow (IF, LOOP, FOR,
// WHILE, EXCEPTION), MERGE, database links (@), sequences (NEXTVAL/CURRVAL),
// RETURNING, EXECUTE IMMEDIATE, named arguments (=>).
//
//   auto t = translate("select nvl(x, 0) from veska_fin.parametros where codigo_empresa = :e",
//                      Engine::Sqlite);
//   // t.statements[0].sql == "select ifnull(x, 0) from \"veska_fin.parametros\" parametros where
//   codigo_empresa = ?"
//   // t.statements[0].parameters == {"e"}
#include "tokenizer.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace veska::sql {

enum class Engine { Oracle, Sqlite, Postgres };

class UnsupportedSql : public SqlSyntaxError {
public:
    using SqlSyntaxError::SqlSyntaxError;
};

struct TranslatedStatement {
    QString sql;
    // One entry per placeholder, in order of appearance; a name used twice
    // appears twice and is bound to the same value.
    QStringList parameters;
};

struct Translation {
    std::vector<TranslatedStatement> statements;
};

Translation translate(const QString& oracleSql, Engine engine);

// A routine that statements may call without parentheses (Oracle allows it for
// functions without arguments), by its full name, without regard to case.
void registerRoutine(const QString& qualifiedName);

bool isErpSchema(const QString& name);

} // namespace veska::sql
