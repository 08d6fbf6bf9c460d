#include "query.h"

#include "displayformat.h"
#include "faults.h"
#include "platform/sql/dateserial.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

namespace veska::data {

namespace {

QString engineMessage(const QSqlError& e) {
    return e.databaseText().isEmpty() ? e.driverText() : e.databaseText();
}

// Oracle folds unquoted names to upper case; SQLite and PostgreSQL hand back
// the name as written or folded to lower case. A plain lower-case identifier
// is therefore given in upper case; a name with capitals, blanks or accents
// was quoted on purpose and is kept.
QString oracleFieldName(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_$#]*$"));
    return plain.match(name).hasMatch() ? name.toUpper() : name;
}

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

FieldType typeFromMetaType(int id) {
    switch (id) {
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

QVariant toEngineValue(const QVariant& v, sql::Engine engine) {
    if (v.isNull())
        return QVariant();
    switch (v.typeId()) {
    case QMetaType::QString:
        // Oracle has no empty text: an empty string is NULL.
        return v.toString().isEmpty() ? QVariant() : v;
    case QMetaType::QDate:
        if (engine == sql::Engine::Sqlite)
            return sql::toSerial(v.toDate());
        return v;
    case QMetaType::QDateTime:
        if (engine == sql::Engine::Sqlite)
            return sql::toSerial(v.toDateTime());
        return v;
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return v;
    }
}

// PostgreSQL types each parameter of a prepared statement from where it
// stands, and a parameter that stands alone (":data_base p_data_base", or
// "case when :e = 0") would have no type or the wrong one. Oracle takes the
// type of the bound value; so does this: each ? becomes CAST(? AS type) by the
// value bound to it. Text and NULL stay untyped, so the server converts them to
// the type the place asks for, as Oracle converts text implicitly. A double
// travels as its shortest text, so 0.1 reaches a numeric as 0.1 exactly.
// textCast: a text or NULL value is cast to text as well, for a place that
// gives the server nothing to go by (":v is null").
QString typedPlaceholders(const QString& sql, QVariantList& values, bool textCast = false) {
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

QVariant convertValue(const QVariant& raw, FieldType type) {
    if (raw.isNull())
        return QVariant();
    const bool numeric = raw.typeId() == QMetaType::Double || raw.typeId() == QMetaType::LongLong ||
                         raw.typeId() == QMetaType::Int;
    switch (type) {
    case FieldType::Integer:
        return numeric ? QVariant(raw.toLongLong()) : QVariant(raw.toString().toLongLong());
    case FieldType::Float:
        return QVariant(raw.toDouble());
    case FieldType::Date:
        if (numeric)
            return QVariant(sql::dateFromSerial(raw.toDouble()));
        if (raw.typeId() == QMetaType::QDateTime)
            return QVariant(raw.toDateTime().date());
        return raw.typeId() == QMetaType::QDate
                   ? raw
                   : QVariant(
                         QDate::fromString(raw.toString().left(10), QStringLiteral("dd/MM/yyyy")));
    case FieldType::DateTime:
        if (numeric)
            return QVariant(sql::dateTimeFromSerial(raw.toDouble()));
        if (raw.typeId() == QMetaType::QDate)
            return QVariant(raw.toDate().startOfDay());
        return raw.typeId() == QMetaType::QDateTime
                   ? raw
                   : QVariant(QDateTime::fromString(raw.toString(),
                                                    QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    case FieldType::Boolean:
        return QVariant(raw.toBool());
    case FieldType::Text:
    case FieldType::Unknown:
        if (raw.typeId() == QMetaType::Double) {
            const double d = raw.toDouble();
            if (d == static_cast<double>(static_cast<qint64>(d)))
                return QString::number(static_cast<qint64>(d));
        }
        return raw.toString();
    }
    return raw;
}

} // namespace

// --- Field --------------------------------------------------------------------

QVariant Field::value() const {
    return query_->currentValue(index_);
}
bool Field::isNull() const {
    return value().isNull();
}
qint64 Field::asInteger() const {
    const QVariant v = value();
    if (v.typeId() == QMetaType::Double)
        return static_cast<qint64>(v.toDouble());
    return v.toLongLong();
}
double Field::asFloat() const {
    return value().toDouble();
}
QString Field::asString() const {
    const QVariant v = value();
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return displayText();
    if (v.typeId() == QMetaType::Double)
        return QLocale().toString(v.toDouble(), 'g', 15).remove(QLocale().groupSeparator());
    return v.toString();
}
QDate Field::asDate() const {
    const QVariant v = value();
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}
QDateTime Field::asDateTime() const {
    const QVariant v = value();
    return v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
}

QString Field::displayText() const {
    return data::displayText(value(), displayFormat_);
}

QString displayText(const QVariant& value, const QString& format) {
    if (value.isNull() || !value.isValid())
        return {};
    const QLocale locale;
    if (format.isEmpty()) {
        // Without a format, dates follow the session's short date format and
        // numbers read as plain decimals.
        switch (value.typeId()) {
        case QMetaType::QDate:
            return formatDateTime(value.toDate().startOfDay(), shortDateFormat(), locale);
        case QMetaType::QDateTime: {
            const QDateTime moment = value.toDateTime();
            const bool hasTime = moment.time().isValid() && moment.time() != QTime(0, 0);
            return formatDateTime(
                moment, shortDateFormat() + (hasTime ? QStringLiteral(" hh:nn:ss") : QString()),
                locale);
        }
        case QMetaType::Double:
            return QLocale().toString(value.toDouble(), 'g', 15).remove(locale.groupSeparator());
        default:
            break;
        }
    }
    return formatValue(value, format, locale);
}

void Field::setValue(const QVariant& value) {
    query_->setCurrentValue(index_, value);
}

void Param::setValue(const QVariant& v) {
    FieldType t = v.isNull() ? type_ : typeFromMetaType(v.typeId());
    assign(t, v);
}

namespace {
QString& shortDateFormatStorage() {
    static QString format = [] {
        // The workstation's short date format in this notation until the
        // library sets its own.
        QString f = QLocale().dateFormat(QLocale::ShortFormat);
        f.replace(QLatin1String("MM"), QLatin1String("mm"));
        f.replace(QRegularExpression(QStringLiteral("(?<!m)M(?!M)")), QStringLiteral("m"));
        return f;
    }();
    return format;
}
} // namespace

QString shortDateFormat() {
    return shortDateFormatStorage();
}
void setShortDateFormat(const QString& format) {
    shortDateFormatStorage() = format;
}

// --- Query --------------------------------------------------------------------

Query::Query(QObject* parent) : QObject(parent) {}

Query::~Query() {
    if (openOn_)
        openOn_->detach(this);
}

Database& Query::database() const {
    Database* db = Session::defaultSession().findDatabase(databaseName_);
    if (!db)
        throw DatabaseError(QStringLiteral("Database '%1' not found").arg(databaseName_));
    return *db;
}

void Query::setSql(const QStringList& lines) {
    close();
    sql_ = lines;
    rebuildParams();
}

void Query::addLine(const QString& line) {
    close();
    sql_ << line;
    rebuildParams();
}

void Query::rebuildParams() {
    QStringList names;
    try {
        names = sql::parameterNames(sqlText());
    } catch (const sql::SqlSyntaxError&) {
        // An unfinished text (a line still to be added) has its parameters
        // counted again with the next change; open() reports the fault.
        return;
    }
    std::deque<Param> rebuilt;
    for (const QString& name : names) {
        if (Param* old = findParam(name))
            rebuilt.push_back(*old);
        else
            rebuilt.emplace_back(name);
    }
    params_ = std::move(rebuilt);
}

Param* Query::findParam(const QString& name) {
    for (Param& p : params_)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

Param& Query::paramByName(const QString& name) {
    if (Param* p = findParam(name))
        return *p;
    throw DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

void Query::setFieldType(const QString& name, FieldType type) {
    fieldTypes_[name.toUpper()] = type;
}

void Query::open() {
    if (active())
        return;
    if (beforeOpen)
        beforeOpen(*this);
    runStatements(true);
    state_ = DataSetState::Browse;
    first();
    if (afterOpen)
        afterOpen(*this);
    emit opened();
}

void Query::execSQL() {
    close();
    runStatements(false);
}

void Query::close() {
    if (state_ == DataSetState::Inactive && fields_.empty())
        return;
    state_ = DataSetState::Inactive;
    rows_.clear();
    fields_.clear();
    editBuffer_.clear();
    current_ = -1;
    eof_ = bof_ = true;
    if (openOn_) {
        openOn_->detach(this);
        openOn_ = nullptr;
    }
    emit closed();
}

void Query::runStatements(bool wantRows) {
    Database& db = database();
    if (!db.connected())
        db.open();
    DbHandle* handle = db.handle();
    const sql::Engine engine = handle->engine();
    const sql::Translation translation = sql::translate(sqlText(), engine);
    for (const auto& stmt : translation.statements)
        for (const QString& name : stmt.parameters) {
            const Param* p = findParam(name);
            if (!p)
                throw DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
            if (!p->isBound())
                throw DatabaseError(QStringLiteral("No value for parameter '%1'").arg(name));
        }
    rowsAffected_ = 0;
    std::vector<QVariantList> rows;
    std::deque<Field> fields;
    for (size_t s = 0; s < translation.statements.size(); ++s) {
        const auto& stmt = translation.statements[s];
        if (faultHookInstalled())
            checkFault({FaultSite::Statement, sqlText(), static_cast<int>(s)});
        QSqlQuery q(handle->connection());
        q.setForwardOnly(true);
        QVariantList values;
        for (const QString& name : stmt.parameters)
            values << toEngineValue(findParam(name)->value(), engine);
        const QVariantList bound = values;
        const QString text =
            engine == sql::Engine::Postgres ? typedPlaceholders(stmt.sql, values) : stmt.sql;
        if (!q.prepare(text)) {
            // A text or NULL in a place with no type of its own: try again
            // with those typed as text.
            const bool untyped = engine == sql::Engine::Postgres &&
                                 q.lastError().databaseText().contains(
                                     QLatin1String("could not determine data type of parameter"));
            values = bound;
            if (!untyped || !q.prepare(typedPlaceholders(stmt.sql, values, true)))
                throw DatabaseError(engineMessage(q.lastError()));
        }
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec())
            throw DatabaseError(engineMessage(q.lastError()));
        const bool last = s + 1 == translation.statements.size();
        if (!(wantRows && last && q.isSelect())) {
            rowsAffected_ += std::max(0, q.numRowsAffected());
            continue;
        }
        const QSqlRecord record = q.record();
        const int columns = record.count();
        std::vector<FieldType> types(static_cast<size_t>(columns), FieldType::Unknown);
        QStringList names;
        sqlite3_stmt* native = nullptr;
        if (engine == sql::Engine::Sqlite) {
            const QVariant h = q.result()->handle();
            if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0)
                native = *static_cast<sqlite3_stmt* const*>(h.data());
        }
        for (int c = 0; c < columns; ++c) {
            const QString name = oracleFieldName(record.fieldName(c));
            names << name;
            auto persistent = fieldTypes_.find(name.toUpper());
            if (persistent != fieldTypes_.end())
                types[c] = persistent->second;
            else if (native)
                types[c] =
                    typeFromDeclaration(QString::fromUtf8(sqlite3_column_decltype(native, c)));
            else if (engine != sql::Engine::Sqlite)
                types[c] = typeFromMetaType(record.field(c).metaType().id());
        }
        // Columns the engine could not type take the type of their values.
        std::vector<int> seen(static_cast<size_t>(columns), 0); // 1 int, 2 real, 4 text
        while (q.next()) {
            QVariantList row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c) {
                const QVariant v = q.value(c);
                row << v;
                if (types[c] == FieldType::Unknown && !v.isNull()) {
                    const int id = v.typeId();
                    seen[c] |= (id == QMetaType::LongLong || id == QMetaType::Int)
                                   ? 1
                                   : (id == QMetaType::Double ? 2 : 4);
                }
            }
            rows.push_back(std::move(row));
        }
        if (q.lastError().isValid())
            throw DatabaseError(engineMessage(q.lastError()));
        for (int c = 0; c < columns; ++c) {
            if (types[c] == FieldType::Unknown)
                types[c] = (seen[c] & 4) || seen[c] == 0
                               ? FieldType::Text
                               : ((seen[c] & 2) ? FieldType::Float : FieldType::Integer);
            fields.emplace_back(this, c, names[c], types[c]);
        }
        for (QVariantList& row : rows)
            for (int c = 0; c < columns; ++c)
                row[c] = convertValue(row[c], types[c]);
    }
    rows_ = std::move(rows);
    fields_ = std::move(fields);
    if (wantRows) {
        openOn_ = &db;
        db.attach(this);
    }
}

void Query::requireActive() const {
    if (!active())
        throw DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

Field& Query::fieldByName(const QString& name) {
    if (Field* f = findField(name))
        return *f;
    throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
}

Field* Query::findField(const QString& name) {
    for (Field& f : fields_)
        if (f.fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

QStringList Query::fieldNames() const {
    QStringList names;
    for (const Field& f : fields_)
        names << f.fieldName();
    return names;
}

void Query::first() {
    if (state_ == DataSetState::Edit)
        post();
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    emit currentChanged(current_);
}

void Query::last() {
    if (state_ == DataSetState::Edit)
        post();
    current_ = static_cast<int>(rows_.size()) - 1;
    eof_ = true;
    bof_ = rows_.empty();
    emit currentChanged(current_);
}

void Query::next() {
    if (state_ == DataSetState::Edit)
        post();
    if (current_ + 1 < static_cast<int>(rows_.size())) {
        ++current_;
        bof_ = false;
        emit currentChanged(current_);
    } else {
        eof_ = true;
    }
}

void Query::prior() {
    if (state_ == DataSetState::Edit)
        post();
    if (current_ > 0) {
        --current_;
        eof_ = false;
        emit currentChanged(current_);
    } else {
        bof_ = true;
    }
}

void Query::moveTo(int row) {
    requireActive();
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        throw DatabaseError(QStringLiteral("Record not found"));
    if (state_ == DataSetState::Edit)
        post();
    current_ = row;
    eof_ = bof_ = false;
    emit currentChanged(current_);
}

QVariant Query::valueAt(int row, int column) const {
    if (state_ == DataSetState::Edit && row == current_)
        return editBuffer_.value(column);
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return QVariant();
    return rows_[static_cast<size_t>(row)].value(column);
}

QVariant Query::currentValue(int column) const {
    return valueAt(current_, column);
}

void Query::edit() {
    requireActive();
    if (!cachedUpdates_)
        throw DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    if (current_ < 0)
        throw DatabaseError(QStringLiteral("Cannot edit an empty dataset"));
    if (state_ == DataSetState::Edit)
        return;
    editBuffer_ = rows_[static_cast<size_t>(current_)];
    state_ = DataSetState::Edit;
}

void Query::setCurrentValue(int column, const QVariant& v) {
    if (state_ != DataSetState::Edit)
        throw DatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    editBuffer_[column] = convertValue(v, fields_.at(static_cast<size_t>(column)).dataType());
}

void Query::post() {
    if (state_ != DataSetState::Edit)
        return;
    rows_[static_cast<size_t>(current_)] = editBuffer_;
    editBuffer_.clear();
    state_ = DataSetState::Browse;
    emit rowChanged(current_);
}

void Query::cancel() {
    if (state_ != DataSetState::Edit)
        return;
    editBuffer_.clear();
    state_ = DataSetState::Browse;
}

} // namespace veska::data
