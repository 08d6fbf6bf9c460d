/*
 * Runs a SQL text on a named database, holds the rows it returns and gives typed access to the
 * current one. open() and execSQL() share runStatements(), which translates the text, checks the
 * parameters, runs the statements in order and, for open(), passes the last result through
 * readResult() to keepResult(). Values are converted to their column's type before they are
 * stored, both when read and when edited. A Field stores no value: it asks the query, which
 * answers from editBuffer_ for the row being edited and from rows_ otherwise. Row numbers count
 * from the start of the result, so rowAt() subtracts firstKept_ to find a row in the window.
 */
#include "query.h"

#include "displayformat.h"
#include "enginebinding.h"
#include "faults.h"
#include "platform/sql/dateserial.h"

#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <limits>

namespace veska::data {

namespace {

// Oracle folds unquoted names to upper case; SQLite and PostgreSQL hand back
// the name as written or folded to lower case. A plain lower-case identifier
// is therefore given in upper case; a name with capitals, blanks or accents
// was quoted on purpose and is kept.
QString oracleFieldName(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_$#]*$"));
    // Only the reported name depends on this: findField() and the persistent field types compare
    // without regard to case.
    return plain.match(name).hasMatch() ? name.toUpper() : name;
}

// Brings a value to the column's type; a null of any type becomes an invalid QVariant. Dates may
// arrive as serial numbers, as Qt dates or as text, and each form has its own branch.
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
        // Numbers are tested first because a serial day number has no text form that the
        // dd/MM/yyyy parse below could read.
        if (numeric)
            return QVariant(sql::dateFromSerial(raw.toDouble()));
        if (raw.typeId() == QMetaType::QDateTime)
            return QVariant(raw.toDateTime().date());
        // Only the first ten characters count, so "31/12/2024 10:15:00" gives 31/12/2024. Text in
        // another layout gives an invalid QDate, not an exception.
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
        // A whole number that arrives as a double is written without a fraction or exponent: 42.0
        // becomes "42", while 12.5 falls through to toString().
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
    // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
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
    // Dates go through displayText(), so their text follows the field's display format; numbers
    // below ignore that format.
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return displayText();
    if (v.typeId() == QMetaType::Double) // the plain decimal the number stands for
        return formatNumber(v.toDouble(), u"", NumberSymbols::fromLocale(QLocale()));
    return v.toString();
}
QDate Field::asDate() const {
    const QVariant v = value();
    // A QDateTime loses its time of day here; asDateTime() does the reverse and gives a plain date
    // the start of its day.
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
            // Midnight counts as no time: a moment at 00:00:00 shows the date alone, one at
            // 14:30:00 gets the time appended.
            const bool hasTime = moment.time().isValid() && moment.time() != QTime(0, 0);
            return formatDateTime(
                moment, shortDateFormat() + (hasTime ? QStringLiteral(" hh:nn:ss") : QString()),
                locale);
        }
        case QMetaType::Double:
            return formatNumber(value.toDouble(), u"", NumberSymbols::fromLocale(locale));
        default:
            break;
        }
    }
    // Reached with a format, or without one for the types the switch does not handle, such as text
    // and integers.
    return formatValue(value, format, locale);
}

void Field::setValue(const QVariant& value) {
    // The query refuses this unless edit() was called first, and converts the value to the
    // column's type.
    query_->setCurrentValue(index_, value);
}

void Param::setValue(const QVariant& v) {
    // A null carries no useful type, so the parameter keeps the one it had; any other value sets
    // the type anew.
    FieldType t = v.isNull() ? type_ : fieldTypeOf(v.typeId());
    assign(t, v);
}

namespace {
// One format shared by the whole process, built from the locale at first use. setShortDateFormat()
// overwrites it through the returned reference, and later locale changes do not reach it.
QString& shortDateFormatStorage() {
    static QString format = [] {
        // The workstation's short date format in this notation until the
        // library sets its own.
        QString f = QLocale().dateFormat(QLocale::ShortFormat);
        f.replace(QLatin1String("MM"), QLatin1String("mm"));
        // The pairs are already lower case, so this changes only a month letter standing alone:
        // "d/M/yy" becomes "d/m/yy", while "dd/MM/yyyy" was finished by the line above.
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
    // The database keeps pointers to its open queries, so this one must be taken off before it
    // goes. closed() is not emitted from here.
    if (openOn_)
        openOn_->detach(this);
}

Database& Query::database() const {
    // Looked up by name at each call, so a changed name takes effect at the next run; an open
    // query stays tied to openOn_.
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
        // Parsed before params_ is touched: when the text is unfinished, the old parameters and
        // their values stay for the next attempt.
        names = sql::parameterNames(sqlText());
    } catch (const sql::SqlSyntaxError&) {
        // An unfinished text (a line still to be added) has its parameters
        // counted again with the next change; open() reports the fault.
        return;
    }
    // Built beside params_ because findParam() still searches the old list. The assignment at the
    // end destroys the old Param objects, so a reference from paramByName() must not be kept
    // across a change of text.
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
    // Stored in upper case to match the lookup in describeColumns(). The type is applied when a
    // result is described, so an open query keeps its present field types until it is opened
    // again.
    fieldTypes_[name.toUpper()] = type;
}

void Query::setUniDirectional(bool on) {
    // readResult() picks the way of reading from this flag at open, and forgetBefore() relies on
    // it afterwards, so it must not change in between.
    if (active())
        throw DatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
    uniDirectional_ = on;
}

void Query::open() {
    if (active())
        return;
    // Called before the text is translated, so the handler can still set parameters or replace the
    // text.
    if (beforeOpen)
        beforeOpen(*this);
    // If this throws, state_ is still Inactive. The state changes only once the rows are in place,
    // and first() then needs them to set the position.
    runStatements(true);
    state_ = DataSetState::Browse;
    first();
    if (afterOpen)
        afterOpen(*this);
    try {
        announce(0, recordCount());
    } catch (...) {
        // An exception from afterRead would otherwise leave the caller with an open query whose
        // rows were only partly announced.
        close();
        throw;
    }
    emit opened();
}

void Query::execSQL() {
    close();
    runStatements(false);
}

// Drops the result and returns to the state of a new query, keeping text, parameters and field
// types. An edit in progress is discarded, not posted, and Field references become invalid.
void Query::close() {
    // A second close() does nothing and emits no second closed(). The fields are checked too, so a
    // result kept by an open that failed afterwards is still cleared.
    if (state_ == DataSetState::Inactive && fields_.empty())
        return;
    state_ = DataSetState::Inactive;
    cursor_.reset();
    rows_.clear();
    firstKept_ = 0;
    fields_.clear();
    editBuffer_.clear();
    current_ = -1;
    eof_ = bof_ = true;
    // Uses the database that the query was attached to, not database(), because the name may have
    // changed since.
    if (openOn_) {
        openOn_->detach(this);
        openOn_ = nullptr;
    }
    emit closed();
}

// A column of a result: its name as Oracle gives it, and its type.
struct Query::Column {
    QString name;
    FieldType type = FieldType::Unknown;
};

struct Query::Result {
    std::vector<Column> columns;
    std::vector<QVariantList> rows;
    // Null when the rows above are the complete result.
    std::unique_ptr<Cursor> cursor; // forward-only: the rows not read yet
};

// A result read forward: the statement, still on its next row, and how its
// values convert.
struct Query::Cursor {
    QSqlQuery query;
    // Not owned: the binding has to outlive the cursor, since readMore() calls it for each batch.
    const EngineBinding* binding = nullptr;
    std::vector<FieldType> types;
};

namespace {
// The rows a forward-only query reads at a time: enough that a batch costs
// little per row, few enough that the window stays small (a row of a report
// holds about a kilobyte).
constexpr std::size_t kBatchRows = 256;
} // namespace

void Query::runStatements(bool wantRows) {
    Database& db = connectedDatabase();
    const sql::Engine engine = db.handle()->engine();
    const EngineBinding& binding = EngineBinding::of(engine);
    const sql::Translation translation = sql::translate(sqlText(), engine);
    // Values are checked for all statements before the first one runs, so a missing parameter in
    // the third statement does not leave the first two executed.
    requireValues(translation);
    // A PostgreSQL connection streams a forward-only result: another
    // statement on it would make the driver drop the rows not read yet, and
    // that query would end early without a word.
    if (engine == sql::Engine::Postgres)
        for (const Query* other : db.openQueries_)
            if (other != this && other->cursor_)
                throw DatabaseError(QStringLiteral(
                    "Another query is still reading its rows forward on this connection"));
    rowsAffected_ = 0;
    Result result;
    const size_t count = translation.statements.size();
    for (size_t s = 0; s < count; ++s) {
        QSqlQuery q = runStatement(db, binding, translation.statements[s], static_cast<int>(s));
        // Only the last statement can supply rows. The others add to rowsAffected_, where a
        // driver's -1 for "unknown" counts as 0: results of 2, -1 and 5 give 7.
        if (wantRows && s + 1 == count && q.isSelect())
            result = readResult(q, binding);
        else
            rowsAffected_ += std::max(0, q.numRowsAffected());
    }
    // Reached only when every statement succeeded; the effects of statements before a failing one
    // are not undone here.
    keepResult(std::move(result));
    if (wantRows) {
        openOn_ = &db;
        db.attach(this);
    }
}

Database& Query::connectedDatabase() const {
    Database& db = database();
    if (!db.connected())
        db.open();
    return db;
}

void Query::requireValues(const sql::Translation& translation) {
    for (const auto& statement : translation.statements)
        for (const QString& name : statement.parameters) {
            // runStatement() uses findParam() without a null check and depends on this loop having
            // passed.
            const Param* p = findParam(name);
            if (!p)
                throw DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
            if (!p->isBound())
                throw DatabaseError(QStringLiteral("No value for parameter '%1'").arg(name));
        }
}

QSqlQuery Query::runStatement(Database& db, const EngineBinding& binding,
                              const sql::TranslatedStatement& statement, int step) {
    // Checked before the statement is prepared, so a fault raised by the hook stops it from
    // reaching the database.
    if (faultHookInstalled())
        checkFault({FaultSite::Statement, sqlText(), step});
    QVariantList values;
    // The values are collected in the order of statement.parameters, converted to what the engine
    // takes.
    for (const QString& name : statement.parameters)
        values << binding.engineValue(findParam(name)->value());
    QSqlQuery q(db.handle()->connection());
    // Must come before prepare and exec, because the driver decides then whether to buffer the
    // result. The rows are read once in order, and going back is served from rows_.
    q.setForwardOnly(true);
    binding.prepare(q, statement.sql, values);
    if (!q.exec())
        throw engineError(q.lastError(), q.driver());
    return q;
}

namespace {
// A template because Query::Column is private and cannot be named by a free function; the type is
// deduced instead.
template <typename Columns> std::vector<FieldType> columnTypes(const Columns& columns) {
    std::vector<FieldType> types;
    for (const auto& c : columns)
        types.push_back(c.type);
    return types;
}
} // namespace

Query::Result Query::readResult(QSqlQuery& q, const EngineBinding& binding) {
    Result result;
    result.columns = describeColumns(q, binding);
    const int columns = static_cast<int>(result.columns.size());
    // One column of unknown type is enough to force a full read, since a type guessed from the
    // first batch could be contradicted by a later row.
    const bool typed = std::none_of(result.columns.begin(), result.columns.end(),
                                    [](const Column& c) { return c.type == FieldType::Unknown; });
    if (uniDirectional_ && typed) {
        auto cursor = std::make_unique<Cursor>();
        cursor->binding = &binding;
        cursor->types = columnTypes(result.columns);
        // The statement moves into the cursor, so the columns have to be described before this and
        // q is not used afterwards.
        cursor->query = std::move(q);
        const bool more = binding.readRows(cursor->query, columns, kBatchRows, result.rows);
        convertRows(result.rows, cursor->types);
        // A result that ends within the first batch keeps no cursor, and the statement is released
        // when this function returns.
        if (more)
            result.cursor = std::move(cursor);
        return result;
    }
    while (binding.readRows(q, columns, std::numeric_limits<std::size_t>::max(), result.rows)) {
    }
    // The types must be settled from the raw values before conversion; columnTypes() below then
    // reads the completed list.
    typeByValues(result.columns, result.rows);
    convertRows(result.rows, columnTypes(result.columns));
    return result;
}

void Query::convertRows(std::vector<QVariantList>& rows, const std::vector<FieldType>& types) {
    // Converts in place; each row must hold at least as many values as there are types.
    for (QVariantList& row : rows)
        for (size_t c = 0; c < types.size(); ++c)
            row[static_cast<qsizetype>(c)] = convertValue(row[static_cast<qsizetype>(c)], types[c]);
}

// Appends one batch to the window and reports whether it brought rows. Conversion comes before the
// cursor is released, because the types live in it.
bool Query::readMore() {
    if (!cursor_)
        return false;
    std::vector<QVariantList> batch;
    const bool more = cursor_->binding->readRows(
        cursor_->query, static_cast<int>(cursor_->types.size()), kBatchRows, batch);
    convertRows(batch, cursor_->types);
    // The statement is done with once its last row is read: the engine lets
    // go of what it held for it (a sort, a streamed result).
    if (!more)
        cursor_.reset();
    const int from = recordCount();
    for (QVariantList& row : batch)
        rows_.push_back(std::move(row));
    // The rows are stored first because afterRead reads them through the fields. With 256 rows
    // known and 256 more read, rows 256 to 511 are announced.
    announce(from, recordCount());
    // Moving the rows out leaves the batch's size unchanged, so this still tells whether any were
    // read.
    return !batch.empty();
}

void Query::announce(int from, int to) {
    if (!afterRead || from >= to)
        return;
    const int current = current_;
    // The position is moved without currentChanged() and restored on every way out, including an
    // exception from afterRead.
    const auto back = qScopeGuard([this, current] { current_ = current; });
    for (int row = from; row < to; ++row) {
        current_ = row;
        afterRead(*this);
    }
}

// Returning normally does not mean the row exists: the result may have ended first, so callers
// compare with recordCount(). With 256 rows read and full batches, row 600 takes two more reads,
// to 768.
void Query::reach(int row) {
    if (row < firstKept_)
        throw DatabaseError(QStringLiteral("Operation not allowed on a unidirectional dataset"));
    while (row >= recordCount() && readMore()) {
    }
}

void Query::forgetBefore(int row) {
    if (!uniDirectional_)
        return;
    // The current row is never let go. Each row dropped raises firstKept_ by one, so recordCount()
    // and row numbers hold: with 256 rows and current row 10, forgetBefore(10) leaves 246 rows and
    // a count of 256.
    row = std::min(row, current_);
    while (firstKept_ < row && !rows_.empty()) {
        rows_.pop_front();
        ++firstKept_;
    }
}

// Each column's name, and its type: the query's persistent field type when it
// has one for that name, else what the engine declares.
std::vector<Query::Column> Query::describeColumns(const QSqlQuery& q,
                                                  const EngineBinding& binding) const {
    const QSqlRecord record = q.record();
    std::vector<Column> columns;
    columns.reserve(static_cast<size_t>(record.count()));
    for (int c = 0; c < record.count(); ++c) {
        Column column{oracleFieldName(record.fieldName(c))};
        const auto persistent = fieldTypes_.find(column.name.toUpper());
        column.type =
            persistent != fieldTypes_.end() ? persistent->second : binding.declaredType(q, c);
        columns.push_back(std::move(column));
    }
    return columns;
}

// A column the engine could not type takes the type of its values: Integer
// when every value is an integer, Float when some are real numbers, Text when
// any is a text or there are no values at all.
void Query::typeByValues(std::vector<Column>& columns, const std::vector<QVariantList>& rows) {
    enum Seen { IntegerSeen = 1, RealSeen = 2, TextSeen = 4 };
    std::vector<std::pair<size_t, int>> open; // (column, what its values were so far)
    for (size_t c = 0; c < columns.size(); ++c)
        if (columns[c].type == FieldType::Unknown)
            open.emplace_back(c, 0);
    // Row by row, so each row is read once; a column is Text for good at its
    // first text.
    for (const QVariantList& row : rows) {
        if (open.empty())
            break;
        for (auto& [column, seen] : open) {
            if (seen & TextSeen)
                continue;
            const QVariant& v = row[static_cast<qsizetype>(column)];
            const int id = v.typeId();
            if (id == QMetaType::Double)
                seen |= RealSeen;
            else if (id == QMetaType::LongLong || id == QMetaType::Int)
                seen |= IntegerSeen;
            else if (!v.isNull())
                seen |= TextSeen;
        }
    }
    // The bits combine: 1, null and 2.5 give 3, which is Float; 1 and "a" give 5, and the text bit
    // wins. A column of nulls stays at 0 and becomes Text.
    for (const auto& [column, seen] : open)
        columns[column].type = (seen & TextSeen) || seen == 0
                                   ? FieldType::Text
                                   : ((seen & RealSeen) ? FieldType::Float : FieldType::Integer);
}

void Query::keepResult(Result result) {
    std::deque<Field> fields;
    // A field's index is its position in each row, so fields and row values must keep the same
    // column order.
    for (size_t c = 0; c < result.columns.size(); ++c)
        fields.emplace_back(this, static_cast<int>(c), result.columns[c].name,
                            result.columns[c].type);
    rows_.clear();
    firstKept_ = 0;
    for (QVariantList& row : result.rows)
        rows_.push_back(std::move(row));
    cursor_ = std::move(result.cursor);
    fields_ = std::move(fields);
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
    // When two columns share a name, the first is found; the other can be reached by index through
    // field().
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

void Query::postBeforeMoving() {
    // Has to run before current_ changes, since post() writes the buffer to the row at current_.
    if (state_ == DataSetState::Edit)
        post();
}

void Query::first() {
    if (firstKept_ > 0)
        reach(0); // refused: the first row is gone
    postBeforeMoving();
    current_ = isEmpty() ? -1 : 0;
    bof_ = true;
    eof_ = isEmpty();
    emit currentChanged(current_);
}

void Query::last() {
    postBeforeMoving();
    // In forward-only reading this fetches everything left, and all those rows stay in memory
    // until forgetBefore() is called.
    while (readMore()) {
    }
    current_ = recordCount() - 1;
    // eof_ is set while the last row is still current and readable.
    eof_ = true;
    bof_ = isEmpty();
    emit currentChanged(current_);
}

void Query::next() {
    postBeforeMoving();
    // Reads on only when the next row is not in memory; in a fully read result readMore() returns
    // false at once.
    if (current_ + 1 >= recordCount())
        reach(current_ + 1);
    if (current_ + 1 < recordCount()) {
        ++current_;
        bof_ = false;
        emit currentChanged(current_);
    } else {
        // The position stays on the last row and no signal is sent: with three rows, a third
        // next() leaves current_ at 2 and sets eof_.
        eof_ = true;
    }
}

void Query::prior() {
    postBeforeMoving();
    if (current_ > firstKept_) {
        --current_;
        eof_ = false;
        emit currentChanged(current_);
    } else {
        // On row 0 this only sets bof_. At a later window start the row before was let go, so
        // reach() throws.
        if (current_ > 0)
            reach(current_ - 1); // refused: the row before is gone
        bof_ = true;
    }
}

void Query::moveTo(int row) {
    requireActive();
    // Rows past the window are read until the target or the end is reached. A negative row skips
    // this and gets "Record not found" below.
    if (row >= 0)
        reach(row);
    if (row < 0 || row >= recordCount())
        throw DatabaseError(QStringLiteral("Record not found"));
    postBeforeMoving();
    current_ = row;
    // Both flags are cleared even on the first or last row; eof_ is set again when next() finds
    // nothing further.
    eof_ = bof_ = false;
    emit currentChanged(current_);
}

QVariant Query::valueAt(int row, int column) const {
    // The row being edited shows its unposted values; cancel() makes the stored ones visible
    // again.
    if (state_ == DataSetState::Edit && row == current_)
        return editBuffer_.value(column);
    // A row outside the window gives an invalid QVariant instead of an exception, which also
    // covers position -1 of an empty or closed query.
    if (row < firstKept_ || row >= recordCount())
        return QVariant();
    return rowAt(row).value(column);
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
    // A second edit() keeps the changes made so far, because copying the row again would overwrite
    // them.
    if (state_ == DataSetState::Edit)
        return;
    editBuffer_ = rowAt(current_);
    state_ = DataSetState::Edit;
}

void Query::setCurrentValue(int column, const QVariant& v) {
    if (state_ != DataSetState::Edit)
        throw DatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    // Converted like a value read from the database, so text "12" set on an Integer column is
    // stored as the number 12.
    editBuffer_[column] = convertValue(v, fields_.at(static_cast<size_t>(column)).dataType());
}

void Query::post() {
    if (state_ != DataSetState::Edit)
        return;
    rowAt(current_) = editBuffer_;
    editBuffer_.clear();
    // Buffer and state are settled before the signal, so a rowChanged() handler reads the stored
    // row and may start a new edit.
    state_ = DataSetState::Browse;
    emit rowChanged(current_);
}

void Query::cancel() {
    if (state_ != DataSetState::Edit)
        return;
    // The stored row was never touched, so dropping the buffer is enough to undo the edit; no
    // signal is emitted.
    editBuffer_.clear();
    state_ = DataSetState::Browse;
}

} // namespace veska::data
