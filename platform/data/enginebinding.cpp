/*
 * Gives the engine bindings their common ground: choosing a binding, converting parameter values,
 * reading rows in batches and turning driver failures into DatabaseError. Values go through
 * engineValue before prepare, since prepareAndBind binds them as they come. The PostgreSQL binding
 * falls back on prepareAndBind and on this readRows when its own route does not apply. The
 * position in a result lives in the QSqlQuery, so successive readRows calls must share one.
 */
#include "enginebinding.h"

#include "database.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace veska::data {

const EngineBinding& EngineBinding::of(sql::Engine engine) {
    switch (engine) {
    case sql::Engine::Sqlite:
        return sqliteBinding();
    case sql::Engine::Postgres:
        return postgresBinding();
    case sql::Engine::Oracle:
        break;
    }
    throw DatabaseError(QStringLiteral("The data layer connects to no engine of this kind"));
}

QVariant EngineBinding::engineValue(const QVariant& value) const {
    // A typed null loses its type here, so a null date binds like any other NULL.
    if (value.isNull())
        return QVariant();
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().isEmpty() ? QVariant() : value;
    case QMetaType::Bool:
        // The result is an int, which the PostgreSQL binding casts as integer, not boolean.
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

void EngineBinding::prepareAndBind(QSqlQuery& query, const QString& sql,
                                   const QVariantList& values) {
    if (!query.prepare(sql))
        throw engineError(query.lastError(), query.driver());
    for (const QVariant& v : values)
        query.addBindValue(v);
}

bool EngineBinding::readRows(QSqlQuery& query, int columns, std::size_t most,
                             std::vector<QVariantList>& rows) const {
    for (std::size_t read = 0; read < most; ++read) {
        if (!query.next()) {
            // next() returns false both at the end and on failure; only lastError tells them
            // apart. Rows appended before a failure stay in `rows`.
            if (query.lastError().isValid())
                throw engineError(query.lastError(), query.driver());
            return false;
        }
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << query.value(c);
        rows.push_back(std::move(row));
    }
    // A full batch does not look ahead: with 5 rows and `most` 5 this returns true, and the next
    // call adds nothing and returns false.
    return true;
}

FieldType fieldTypeOf(int metaTypeId) {
    switch (metaTypeId) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return FieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return FieldType::DateTime;
    case QMetaType::Bool:
        return FieldType::Boolean;
    default:
        return FieldType::Text;
    }
}

QString engineMessage(const QSqlError& error) {
    return error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
}

DatabaseError engineError(const QSqlError& error, const QSqlDriver* driver) {
    ErrorCode code;
    if (driver && !error.nativeErrorCode().isEmpty()) {
        if (driver->dbmsType() == QSqlDriver::SQLite)
            code.source = ErrorCode::Source::Sqlite;
        else if (driver->dbmsType() == QSqlDriver::PostgreSQL)
            code.source = ErrorCode::Source::Postgres;
        // A code is kept only with a known source, so value is never set while source is None.
        if (code.source != ErrorCode::Source::None)
            code.value = error.nativeErrorCode();
    }
    QString text = engineMessage(error);
    // A driver whose connection broke closes it, and then fails every call
    // without a word.
    if (text.trimmed().isEmpty())
        text = driver && !driver->isOpen()
                   ? QStringLiteral("the connection to the database is closed")
                   : QStringLiteral("the database engine failed without giving a reason");
    return DatabaseError(text, code);
}

} // namespace veska::data
