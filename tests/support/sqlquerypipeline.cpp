/*
 * Runs a SQL statement and hands its rows to a report, converting each value to the type declared
 * for its column. Declarations are kept by upper-case name and outlive close(); once the statement
 * has run, they are matched to column positions, which value(), fieldType() and displayFormat()
 * then read. The cursor of query_ is the only record of the current row, so moving, eof() and
 * bookmarks all go through it.
 */
#include "tests/support/sqlquerypipeline.h"

#include "platform/report/reporterror.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlRecord>

#include <cmath>

namespace veska::test {

using namespace veska::report;

namespace {

// floor rather than truncation keeps serials before the epoch on the right day: 45292.75 gives
// 01/01/2024, and -0.25 gives 29/12/1899.
QDate dateFromSerial(double serial) {
    return QDate(1899, 12, 30).addDays(qint64(std::floor(serial)));
}

// Rounded to the second, so that a fraction of a day does not print 02:23:59.
QDateTime fromSerial(double serial) {
    const double days = std::floor(serial);
    // A fraction of 0.75 gives 64800 seconds, 18:00. One that rounds up to 86400 rolls into the
    // next day through addSecs().
    const qint64 seconds = std::llround((serial - days) * 86400.0);
    return QDateTime(dateFromSerial(serial), QTime(0, 0)).addSecs(seconds);
}

QDateTime fromText(const QString& text) {
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, Qt::ISODate);
    // Last resort: only the leading yyyy-MM-dd is read, at midnight. If that fails too, the result
    // is invalid and convert() turns it into a null.
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(text.left(10), Qt::ISODate), QTime(0, 0));
    return dt;
}

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

QVariant convert(const QVariant& raw, FieldType type) {
    // Null stays null for every type, so it never becomes 0, false or an empty string.
    if (raw.isNull())
        return {};
    switch (type) {
    case FieldType::Date:
        // Straight to a day: building a local date-time would read the time
        // zone for every value.
        if (isNumber(raw))
            return dateFromSerial(raw.toDouble());
        // Dates that are not numeric share the parsing below, and the time is dropped at the end.
        [[fallthrough]];
    case FieldType::DateTime: {
        QDateTime dt;
        if (raw.typeId() == QMetaType::QDateTime || raw.typeId() == QMetaType::QDate)
            dt = raw.toDateTime();
        else if (isNumber(raw))
            dt = fromSerial(raw.toDouble());
        else
            dt = fromText(raw.toString());
        if (!dt.isValid())
            return {};
        return type == FieldType::Date ? QVariant(dt.date()) : QVariant(dt);
    }
    case FieldType::Time:
        return isNumber(raw) ? QVariant(fromSerial(raw.toDouble()).time()) : raw;
    case FieldType::Float:
    case FieldType::Currency:
        return raw.toDouble();
    case FieldType::Integer:
        return raw.toLongLong();
    case FieldType::String:
        return raw.toString();
    case FieldType::Boolean: {
        const QString text = raw.toString().trimmed().toUpper();
        return text == u"S" || text == u"Y" || text == u"T" || text == u"TRUE" ||
               (isNumber(raw) && raw.toDouble() != 0);
    }
    case FieldType::Unknown:
        break;
    }
    return raw;
}

} // namespace

SqlQueryPipeline::SqlQueryPipeline(const QSqlDatabase& database, QString statement)
    : database_(database), statement_(std::move(statement)), query_(database) {
    query_.setForwardOnly(false);
}

void SqlQueryPipeline::setStatement(const QString& statement) {
    // open() does nothing while a query is active, so the old one must end for the new statement
    // to run.
    close();
    statement_ = statement;
}

void SqlQueryPipeline::setFieldType(const QString& field, FieldType type) {
    declaredTypes_.insert(field.toUpper(), type);
    if (isOpen())
        resolveDeclarations();
}

void SqlQueryPipeline::setDisplayFormat(const QString& field, const QString& format) {
    declaredFormats_.insert(field.toUpper(), format);
    if (isOpen())
        resolveDeclarations();
}

void SqlQueryPipeline::open() {
    if (query_.isActive())
        return;
    query_ = QSqlQuery(database_);
    // Rows must be reachable backwards, for moveFirst() and gotoBookmark().
    query_.setForwardOnly(false);
    if (!query_.prepare(statement_))
        throw ReportError(query_.lastError().text());
    // Binding belongs here: the query was replaced above, so values bound through query() before
    // open() are lost.
    if (onBeforeOpen)
        onBeforeOpen(query_);
    if (!query_.exec())
        throw ReportError(query_.lastError().text());
    // Needs the executed query's columns. The cursor is still before the first row, so eof() holds
    // until moveFirst().
    resolveDeclarations();
}

void SqlQueryPipeline::close() {
    if (query_.isActive())
        query_.finish();
}

void SqlQueryPipeline::resolveDeclarations() {
    const QSqlRecord record = query_.record();
    types_.assign(record.count(), FieldType::Unknown);
    formats_ = QStringList(record.count(), QString());
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i).toUpper();
        types_[i] = declaredTypes_.value(name, FieldType::Unknown);
        formats_[i] = declaredFormats_.value(name);
    }
}

void SqlQueryPipeline::moveFirst() {
    // An empty result leaves the cursor before the first row: eof() is true.
    query_.first();
}

void SqlQueryPipeline::next() {
    // Without this check, a cursor standing before the first row would step onto it.
    if (query_.isValid())
        query_.next();
}

bool SqlQueryPipeline::eof() const {
    return !query_.isValid();
}

int SqlQueryPipeline::fieldIndex(const QString& name) const {
    return query_.record().indexOf(name);
}

QVariant SqlQueryPipeline::value(int field) const {
    if (!query_.isValid() || field < 0 || field >= int(types_.size()))
        return {};
    return convert(query_.value(field), types_[field]);
}

FieldType SqlQueryPipeline::fieldType(int field) const {
    return field >= 0 && field < int(types_.size()) ? types_[field] : FieldType::Unknown;
}

QString SqlQueryPipeline::displayFormat(int field) const {
    return field >= 0 && field < formats_.size() ? formats_[field] : QString();
}

QVariant SqlQueryPipeline::bookmark() const {
    return query_.at();
}

void SqlQueryPipeline::gotoBookmark(const QVariant& bookmark) {
    const int at = bookmark.toInt();
    // A negative position means no row was current; eof() is true again after this seek.
    if (at < 0)
        query_.seek(QSql::AfterLastRow);
    else
        query_.seek(at);
}

} // namespace veska::test
