// SQLite: dates travel as day serials (platform/sql/dateserial.h), statements
// are prepared as written, and a column's type is what the table declares for
// it; a computed column declares nothing and its values decide.
#include "enginebinding.h"

#include "platform/sql/dateserial.h"

#include <QSqlQuery>
#include <QSqlResult>
#include <sqlite3.h>

namespace veska::data {

namespace {

// SQLite keeps the declared type as written ("NUMBER(12,2)", "VARCHAR2(40)",
// "DATE"); the words in it say what Oracle's type was.
FieldType typeFromDeclaration(const QString& declared) {
    const QString d = declared.toUpper();
    if (d.isEmpty())
        return FieldType::Unknown;
    if (d.contains(QLatin1String("DATE")) || d.contains(QLatin1String("TIME")))
        return FieldType::DateTime;
    if (d.contains(QLatin1String("INT")))
        return FieldType::Integer;
    if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("TEXT")) ||
        d.contains(QLatin1String("CLOB")))
        return FieldType::Text;
    if (d.contains(QLatin1String("BOOL")))
        return FieldType::Boolean;
    return FieldType::Float; // NUMBER, NUMERIC, REAL, FLOAT, DOUBLE, DECIMAL
}

sqlite3_stmt* nativeStatement(const QSqlQuery& query) {
    const QVariant h = query.result()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt* const*>(h.data());
}

class SqliteBinding final : public EngineBinding {
public:
    QVariant engineValue(const QVariant& value) const override {
        if (value.isNull())
            return QVariant();
        switch (value.typeId()) {
        case QMetaType::QDate:
            return sql::toSerial(value.toDate());
        case QMetaType::QDateTime:
            return sql::toSerial(value.toDateTime());
        default:
            return EngineBinding::engineValue(value);
        }
    }

    void prepare(QSqlQuery& query, const QString& sql, const QVariantList& values) const override {
        prepareAndBind(query, sql, values);
    }

    FieldType declaredType(const QSqlQuery& query, int column) const override {
        sqlite3_stmt* native = nativeStatement(query);
        if (!native)
            return FieldType::Unknown;
        return typeFromDeclaration(QString::fromUtf8(sqlite3_column_decltype(native, column)));
    }
};

} // namespace

const EngineBinding& sqliteBinding() {
    static const SqliteBinding binding;
    return binding;
}

} // namespace veska::data
