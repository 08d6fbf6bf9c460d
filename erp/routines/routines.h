#pragma once
// The ERP's stored routines as SQLite functions.
//
// On SQLite a routine veska_fin.pkg_titulo_receber.valor_aberto is the function
// named "veska_fin.pkg_titulo_receber.valor_aberto" (lower case; SQLite compares
// function names without regard to ASCII case); a procedure is a function that
// returns NULL, called as SELECT "name"(...). Dates in and out are day serials
// (platform/sql/dateserial.h); a date argument may also be 'dd/mm/yyyy' text.
//
//   sqlite3* db = ...;                          // an open connection
//   veska::sql::SqliteSession::of(db).user = "VESKA";
//   erp::installSqliteRoutines(db);             // once per connection
//   select "veska_fin.pkg_titulo_receber.valor_aberto"(1, 45000)
//
// The routines and their meaning (each is documented where it is defined):
//
//   veska.set_nls_parameters()                       session date language → Portuguese
//   veska.pkg_veska.set_empresa(empresa)             company of this connection
//   veska.pkg_veska.get_empresa()                    that company, NULL until set
//   veska.permissao_empresa(empresa)                 1/0: the session user may see it
//   veska.set_role(role, senha)                      SET ROLE VESKA_USER IDENTIFIED BY
//   veska.usuario_sessao()                           session user, upper case (helper)
//   veska.texto_para_numero(v), texto_para_data(v)   Oracle's implicit conversions (helpers)
//   veska_fin.saldo_anterior(conta, data)            balance before the date
//   veska_fin.valor_indice(indice, data)             factor into the local currency
//   veska_fin.total_pagar_eletronico(lote)           total of a payment batch
//   veska_fin.pkg_financeiro.vencimento_prorrogado(empresa, data)   next business day
//   veska_fin.pkg_financeiro.prorrogacao_automatica(empresa, especie, cliente)   days
//   veska_fin.pkg_titulo_receber.valor_aberto(titulo, data)   open amount at the date
//   veska_fin.pkg_titulo_pagar.valor_atualizado(titulo, data) open amount × index
//   veska_fin.pkg_cheque_pre.valor_aberto(cheque, data)       open amount at the date
//   veska_fin.valor_aberto(titulo)                    payable's current open amount
//   veska.pkg_erro.mensagem_erro(texto)               user message for an error text
//   veska_fis.pkg_inconsistencia_contabil.grava_inconsistencia()  fills the table
//   veska_fis.pkg_inconsistencia_contabil.zera_inconsistencia()   resets the pending ones
//
// A wrong number of arguments fails with PLS-00306 naming the routine and its
// signature; an argument that does not convert fails with Oracle's conversion
// error (ORA-01722, ORA-01858, ...) naming the routine and the argument.
//
// Per connection: the selection keys ("veska.clausula_in") and the host's
// session parameters ("veska.veska_session") are temporary copies of the
// schema's tables, which only this connection sees. The company of
// SET_EMPRESA and the enabled role live as long as the connection; closing it (sqlite3_close or
// QSqlDatabase::close) drops them together with the connection's veska::sql::SqliteSession.
#include <QString>

#include <map>
#include <stdexcept>

struct sqlite3;

namespace erp {

// Registers every routine on db. Calling it again on the same connection keeps
// the connection's company. Throws std::runtime_error when SQLite refuses a
// registration.
void installSqliteRoutines(sqlite3* db);

// Counting of the routine calls on db, for benchmarks: off until switched on;
// switching it on or off starts again from zero. Counts by routine name, as
// registered ("veska_fin.valor_indice"); a routine never called is absent.
void countSqliteRoutineCalls(sqlite3* db, bool on);
std::map<QString, long long> sqliteRoutineCalls(sqlite3* db);

// The value of the setting senha_funcao_veska_user in "veska.configuracao" for
// a role password: "sha256:<salt>:<hex of SHA-256(salt || password)>".
QString rolePasswordSetting(const QString& password, const QString& salt);

} // namespace erp
