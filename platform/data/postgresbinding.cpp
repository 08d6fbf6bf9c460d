// PostgreSQL: dates travel as dates, each placeholder is typed by the value
// bound to it, and a column's type is the type of the values the server sends.
#include "enginebinding.h"

#include "database.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace veska::data {

namespace {

// PostgreSQL types each parameter of a prepared statement from where it
// stands, and a parameter that stands alone (":data_base p_data_base", or
// "case when :e = 0") would have no type or the wrong one. Oracle takes the
// type of the bound value; so does this: each ? becomes CAST(? AS type) by the
// value bound to it. Text and NULL stay untyped, so the server converts them to
// the type the place asks for, as Oracle converts text implicitly. A double
// travels as its shortest text, so 0.1 reaches a numeric as 0.1 exactly.
// textCast: a text or NULL value is cast to text as well, for a place that
// gives the server nothing to go by (":v is null").
QString typedPlaceholders(const QString& sql, QVariantList& values, bool textCast) {
    std::vector<sql::Token> tokens = sql::tokenize(sql);
    qsizetype n = 0;
    for (sql::Token& tok : tokens) {
        if (!tok.isPunct("?") || n >= values.size())
            continue;
        QVariant& v = values[n++];
        const char* type = nullptr;
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
            type = "integer";
            break;
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            type = "bigint";
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            type = "numeric";
            v = QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
            break;
        case QMetaType::QDate:
            type = "date";
            break;
        case QMetaType::QDateTime:
            type = "timestamp";
            break;
        default:
            if (textCast)
                type = "text";
            break;
        }
        if (type)
            tok.text = QStringLiteral("CAST(? AS %1)").arg(QLatin1String(type));
    }
    return sql::joinTokens(tokens);
}

class PostgresBinding final : public EngineBinding {
public:
    void prepare(QSqlQuery& query, const QString& sql, const QVariantList& values) const override {
        QVariantList typed = values;
        const QString text = typedPlaceholders(sql, typed, false);
        if (!query.prepare(text)) {
            // A text or NULL in a place with no type of its own: try again
            // with those typed as text.
            if (!query.lastError().databaseText().contains(
                    QLatin1String("could not determine data type of parameter")))
                throw DatabaseError(engineMessage(query.lastError()));
            typed = values;
            prepareAndBind(query, typedPlaceholders(sql, typed, true), typed);
            return;
        }
        for (const QVariant& v : typed)
            query.addBindValue(v);
    }

    FieldType declaredType(const QSqlQuery& query, int column) const override {
        return fieldTypeOf(query.record().field(column).metaType().id());
    }
};

} // namespace

const EngineBinding& postgresBinding() {
    static const PostgresBinding binding;
    return binding;
}

} // namespace veska::data
