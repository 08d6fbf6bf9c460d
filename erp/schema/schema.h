#pragma once
// The ERP's tables, views, indexes and triggers on SQLite.
//
// On SQLite the whole ERP lives in one database file: the Oracle table
// veska_fin.titulo_receber is the table named "veska_fin.titulo_receber" (lower
// case, the dot inside the quoted name); columns are lower case; dates are REAL
// day serials since 1899-12-30 in columns declared DATE.
//
// The DDL lives in erp/schema/sqlite/<schema>.sql, one file per ERP schema
// (veska, veska_fis, veska_ger, veska_ven, veska_mat, veska_fin, veska_pec),
// compiled in as Qt resources. The reference rows (the rules of
// "veska.mensagem_erro") are one file for both engines, erp/schema/seed/, run
// after the tables. Every statement is CREATE ... IF NOT EXISTS or an INSERT
// that skips rows already there, so creating the schema twice changes nothing.
//
// A view and a trigger call functions of erp/routines ("veska.usuario_sessao",
// "veska.texto_para_numero", "veska.texto_para_data"): creating the schema does
// not need them, reading "veska.empresas_permitidas" or inserting text into
// "veska.clausula_in" does.
//
//   sqlite3* db = nullptr;
//   sqlite3_open("erp.db", &db);
//   erp::createSqliteSchema(db);     // throws std::runtime_error on failure
//   erp::installSqliteRoutines(db);  // erp/routines/routines.h
#include <QStringList>

struct sqlite3;

namespace erp {

// Creates every table, view, index and trigger, and the reference rows of
// "veska.mensagem_erro". Runs inside one savepoint: on an error nothing is
// created and std::runtime_error names the failing schema file.
void createSqliteSchema(sqlite3* db);

// Brings the indexes of a database made by an older build to those the DDL
// declares now: a missing index is created, one declared differently is made
// again (CREATE INDEX IF NOT EXISTS alone would keep the old one). Returns how
// many changed, after which the planner's statistics want an ANALYZE. Throws
// std::runtime_error on failure, with nothing changed.
int upgradeSqliteIndexes(sqlite3* db);

// The ERP schema names in creation order ("veska_fis", ..., "veska").
QStringList sqliteSchemaNames();

// The DDL text of one ERP schema, as compiled in.
QString sqliteSchemaText(const QString& schemaName);

// The files of reference rows both engines' schemas run after their tables
// ("75_veska_rows.sql"), in order, and the text of one as compiled in
// (seedRowsText, the PostgreSQL names) or as SQLite runs it (tables quoted
// whole: "veska.mensagem_erro").
QStringList seedRowsFiles();
QString seedRowsText(const QString& fileName);
QString sqliteSeedRowsText(const QString& fileName);

// The same tables on PostgreSQL, made from the SQLite DDL above so that the
// two engines cannot drift: the DDL of one ERP schema in PostgreSQL's types
// and names (every schema but "veska", whose views and triggers PostgreSQL
// writes its own way), and the foreign keys of every schema, added once all
// tables exist. Those schemas hold tables and indexes only: a view or a
// trigger there would want a PostgreSQL file of its own in erp/schema/postgres,
// as the business-day calendar has (55_veska_fin_calendar.sql).
QString postgresTablesText(const QString& schemaName);
QString postgresForeignKeysText();

} // namespace erp
