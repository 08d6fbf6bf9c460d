#include "enginebinding.h"

#include "database.h"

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
    if (value.isNull())
        return QVariant();
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().isEmpty() ? QVariant() : value;
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

void EngineBinding::prepareAndBind(QSqlQuery& query, const QString& sql,
                                   const QVariantList& values) {
    if (!query.prepare(sql))
        throw DatabaseError(engineMessage(query.lastError()));
    for (const QVariant& v : values)
        query.addBindValue(v);
}

std::vector<QVariantList> EngineBinding::readRows(QSqlQuery& query, int columns) const {
    std::vector<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << query.value(c);
        rows.push_back(std::move(row));
    }
    if (query.lastError().isValid())
        throw DatabaseError(engineMessage(query.lastError()));
    return rows;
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

} // namespace veska::data
