#pragma once
// What the data layer asks of an engine beyond the SQL text the dialect
// adapter writes for it: how a parameter's value travels, how a statement is
// prepared with its values (the type a placeholder takes), and the type the
// engine declares for a column of a result. One binding per engine
// (sqlitebinding.cpp, postgresbinding.cpp); a query takes the binding of its
// connection's engine.
//
//   const EngineBinding& binding = EngineBinding::of(sql::Engine::Postgres);
//   QVariantList values{binding.engineValue(QDate(2024, 3, 4))};
//   QSqlQuery q(connection);
//   binding.prepare(q, "select ? + 1", values);  // "select CAST(? AS date) + 1"
//   q.exec();
//   binding.declaredType(q, 0);                  // FieldType::Date
#include "database.h"
#include "field.h"
#include "platform/sql/dialect.h"

#include <QVariant>
#include <QVariantList>

#include <vector>

class QSqlDriver;
class QSqlError;
class QSqlQuery;

namespace veska::data {

class EngineBinding {
public:
    virtual ~EngineBinding() = default;

    // The binding of an engine the data layer connects to (SQLite or
    // PostgreSQL); DatabaseError for any other.
    static const EngineBinding& of(sql::Engine engine);

    // A parameter's value as the engine takes it. Oracle has no empty text, so
    // an empty text is NULL on every engine; a boolean travels as 1 or 0.
    virtual QVariant engineValue(const QVariant& value) const;

    // Prepares one statement and binds its values in order (one per
    // placeholder). Throws DatabaseError with the engine's words.
    virtual void prepare(QSqlQuery& query, const QString& sql,
                         const QVariantList& values) const = 0;

    // The type the engine declares for a column of the result just run;
    // Unknown when it declares none, and the column's values decide.
    virtual FieldType declaredType(const QSqlQuery& query, int column) const = 0;

    // Up to `most` rows of the result just run, from where the last call
    // left it, appended to `rows`, each value as the driver gives it. True
    // when the result may hold more rows (another call reads them), false
    // when it has none left; after false the result is not read again.
    // Throws DatabaseError with the engine's words when a row cannot be read.
    virtual bool readRows(QSqlQuery& query, int columns, std::size_t most,
                          std::vector<QVariantList>& rows) const;

protected:
    // Prepares, then binds; throws DatabaseError when the engine refuses.
    static void prepareAndBind(QSqlQuery& query, const QString& sql, const QVariantList& values);
};

// The field type of a value of a Qt type (a PostgreSQL column's type is the
// type of its values; a parameter's type is the type of the value it is given).
FieldType fieldTypeOf(int metaTypeId);

// The message of a failed call, in the engine's own words when it gave any.
QString engineMessage(const QSqlError& error);
// The error of a failed call: the engine's words and, when the driver gave
// one, its code (SQLite's result code, PostgreSQL's SQLSTATE).
DatabaseError engineError(const QSqlError& error, const QSqlDriver* driver);

const EngineBinding& sqliteBinding();
const EngineBinding& postgresBinding();

} // namespace veska::data
