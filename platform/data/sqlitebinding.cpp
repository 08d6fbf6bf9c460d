// SQLite: dates travel as day serials (platform/sql/dateserial.h), statements
// are prepared as written, and a column's type is what the table declares for
// it; a computed column declares nothing and its values decide.
#include "enginebinding.h"

#include "database.h"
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

    // Qt's driver copies every row into a cache of its own before the query
    // hands it on; the rows are read here from the statement instead, each
    // value as the driver gives it. Running the statement steps it onto its
    // first row: a statement still busy is on a row not yet read, and one that
    // is not has no rows left (the driver reads that case itself).
    // A call that stops at `most` rows leaves the statement stepped onto the
    // next row, still busy on a row not yet read, for the next call.
    bool readRows(QSqlQuery& query, int columns, std::size_t most,
                  std::vector<QVariantList>& rows) const override {
        sqlite3_stmt* native = nativeStatement(query);
        if (!native || !sqlite3_stmt_busy(native) || sqlite3_column_count(native) != columns ||
            query.numericalPrecisionPolicy() != QSql::LowPrecisionDouble)
            return EngineBinding::readRows(query, columns, most, rows);
        const std::size_t start = rows.size();
        int step = SQLITE_ROW;
        while (step == SQLITE_ROW && rows.size() - start < most) {
            QVariantList row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c) {
                // A report's rows repeat their section, the parameters and the
                // names of the row above: the same text shares its copy.
                if (!rows.empty() && sameTextAsAbove(native, c, rows.back()[c])) {
                    row << rows.back()[c];
                    continue;
                }
                row << columnValue(native, c);
            }
            rows.push_back(std::move(row));
            step = sqlite3_step(native);
        }
        if (step != SQLITE_DONE && step != SQLITE_ROW)
            throw DatabaseError(
                QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(native))),
                {ErrorCode::Source::Sqlite,
                 QString::number(sqlite3_extended_errcode(sqlite3_db_handle(native)))});
        return step == SQLITE_ROW;
    }

private:
    static bool sameTextAsAbove(sqlite3_stmt* native, int column, const QVariant& above) {
        if (sqlite3_column_type(native, column) != SQLITE_TEXT ||
            above.typeId() != QMetaType::QString || above.isNull())
            return false;
        const auto* text = static_cast<const QChar*>(sqlite3_column_text16(native, column));
        const qsizetype length = sqlite3_column_bytes16(native, column) / qsizetype(sizeof(QChar));
        const QString& same = *static_cast<const QString*>(above.constData());
        return same.size() == length && QStringView(same) == QStringView(text, length);
    }

    static QVariant columnValue(sqlite3_stmt* native, int column) {
        switch (sqlite3_column_type(native, column)) {
        case SQLITE_INTEGER:
            return QVariant(static_cast<qlonglong>(sqlite3_column_int64(native, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(native, column));
        case SQLITE_NULL:
            return QVariant(QMetaType::fromType<QString>());
        case SQLITE_BLOB:
            return QVariant(
                QByteArray(static_cast<const char*>(sqlite3_column_blob(native, column)),
                           sqlite3_column_bytes(native, column)));
        default: {
            const auto* text = static_cast<const QChar*>(sqlite3_column_text16(native, column));
            return QVariant(
                QString(text, sqlite3_column_bytes16(native, column) / qsizetype(sizeof(QChar))));
        }
        }
    }
};

} // namespace

const EngineBinding& sqliteBinding() {
    static const SqliteBinding binding;
    return binding;
}

} // namespace veska::data
