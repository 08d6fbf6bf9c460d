#pragma once
// The ERP stand-in on PostgreSQL: its schema and routines, and the demo data.
//
// The schema is the DDL of erp/schema/postgres and erp/routines/postgres and
// the reference rows of erp/schema/seed (the same as on SQLite), compiled in,
// run in file-name order (Oracle built-ins, schemas, tables per ERP schema,
// reference rows, routines, foreign keys, privileges). The tables per ERP
// schema and the foreign keys are made from the SQLite DDL
// (erp/schema/schema.h): they stand in the list under the names they would
// have in erp/schema/postgres ("10_veska_fis.sql", "90_foreign_keys.sql").
// Every statement can run twice without changing anything.
//
// The demo data on PostgreSQL is the demo generator's own (erp/demo/demo.h):
// the tables of a generated SQLite file are copied row for row with COPY,
// day serials becoming timestamps, in one transaction. So both engines hold
// the same demo for the same options.
//
//   erp::demo::createPostgresSchema("postgresql://postgres@127.0.0.1:5432/erp");
//   erp::demo::loadIntoPostgres("demo.db", "postgresql://postgres@127.0.0.1:5432/erp");
//
// The address is a libpq connection URI; a password comes from the
// environment (PGPASSWORD) or ~/.pgpass, never from the address or a log.
// The database must exist; the user must own it (and, for the logins, be
// allowed to create roles).
#include <QString>
#include <QStringList>

namespace erp::demo {

// The DDL of the ERP stand-in on PostgreSQL, file by file, in running order.
QStringList postgresSchemaFiles();
QString postgresSchemaText(const QString& fileName);

// Creates (or completes) the schema, the routines and the group role
// VESKA_USER with its privileges. Throws std::runtime_error.
//
// The open amounts of receivable titles, payable titles and cheques, and
// the extended due date, then come from the server module
// veska_pg_routines.so when the server is on this machine and can load it
// (as a superuser may): the same values several times faster than the SQL
// routines, which otherwise stay.
void createPostgresSchema(const QString& uri);

// The server module's path: $VESKA_PG_NATIVE_MODULE, else the module beside
// this library; empty when there is none.
QString nativeRoutinesModule();

// Creates the schema when needed, then replaces the rows of every ERP table
// with those of the SQLite demo file, and gives each user of
// veska.usuario_empresa a login (without password: the installation sets
// them) that belongs to VESKA_USER. Returns the number of rows copied.
qint64 loadIntoPostgres(const QString& sqlitePath, const QString& uri);

} // namespace erp::demo
