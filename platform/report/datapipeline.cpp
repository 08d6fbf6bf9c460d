/*
 * Supplies the defaults a pipeline may leave alone, and a pipeline over rows held in a vector. The
 * current row is an index from 0 to the row count; at the count the cursor is at its end and
 * values read as null. Access by name resolves to a field index first, so a name that is not found
 * is harmless.
 */
#include "platform/report/datapipeline.h"

namespace veska::report {

DataPipeline::~DataPipeline() = default;

// The move comes before the event so that a handler can read the first row's values. The event is
// raised even when there are no rows.
void DataPipeline::first() {
    moveFirst();
    if (onFirst)
        onFirst();
}

QVariant DataPipeline::value(const QString& name) const {
    const int index = fieldIndex(name);
    return index < 0 ? QVariant() : value(index);
}

FieldType DataPipeline::fieldType(int) const {
    return FieldType::Unknown;
}

QString DataPipeline::displayFormat(int) const {
    return {};
}

void DataPipeline::forgetBefore(const QVariant&) {}

MemoryPipeline::MemoryPipeline(QStringList fields) {
    setFields(fields);
}

// Types and formats run parallel to the names, so both start afresh here; set them after the
// fields.
void MemoryPipeline::setFields(const QStringList& fields) {
    fields_ = fields;
    types_.assign(fields.size(), FieldType::Unknown);
    formats_ = QStringList(fields.size(), QString());
}

void MemoryPipeline::setFieldType(const QString& field, FieldType type) {
    const int index = fieldIndex(field);
    if (index >= 0)
        types_[index] = type;
}

void MemoryPipeline::setDisplayFormat(const QString& field, const QString& format) {
    const int index = fieldIndex(field);
    if (index >= 0)
        formats_[index] = format;
}

// A short row is padded with null values and a long one cut: with three fields, two values gain a
// null third.
void MemoryPipeline::appendRow(QList<QVariant> row) {
    row.resize(fields_.size());
    rows_.push_back(std::move(row));
}

void MemoryPipeline::clearRows() {
    rows_.clear();
    current_ = 0;
}

void MemoryPipeline::next() {
    if (current_ < int(rows_.size()))
        ++current_;
}

bool MemoryPipeline::eof() const {
    return current_ >= int(rows_.size());
}

int MemoryPipeline::fieldIndex(const QString& name) const {
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant MemoryPipeline::value(int field) const {
    if (eof() || field < 0 || field >= fields_.size())
        return {};
    return rows_[current_][field];
}

FieldType MemoryPipeline::fieldType(int field) const {
    return field >= 0 && field < int(types_.size()) ? types_[field] : FieldType::Unknown;
}

QString MemoryPipeline::displayFormat(int field) const {
    return field >= 0 && field < formats_.size() ? formats_[field] : QString();
}

// With 3 rows, bookmark 7 becomes 3, the end; a null bookmark converts to 0, the first row.
void MemoryPipeline::gotoBookmark(const QVariant& bookmark) {
    current_ = std::clamp(bookmark.toInt(), 0, int(rows_.size()));
}

} // namespace veska::report
