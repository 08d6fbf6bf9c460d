#pragma once
// The ERP's names that the SQL adapter must know to run the library's
// statements on SQLite and PostgreSQL: the ERP's schemas, under which a
// qualified name is a table or a routine, and the routine that SET ROLE runs
// as. On Oracle the database knows them itself.
//
// Every program that links the session layer registers them as it starts
// (the library when it is loaded, the host stand-in, the tests); calling
// registerErpNames() again changes nothing.
//
//   translate("select * from veska_fin.titulo_receber", Engine::Sqlite)
//   // "select * from \"veska_fin.titulo_receber\" titulo_receber"
namespace veska::session {

void registerErpNames();

} // namespace veska::session
