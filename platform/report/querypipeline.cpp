/*
 * Adapts a data-layer query to the pipeline interface that a report reads, keeping no state beyond
 * the reference to the query; fieldIndex turns a name into the index that the field readers take,
 * and they answer an index out of range, including its -1 for an unknown name, with an empty or
 * Unknown result.
 */
#include "querypipeline.h"

namespace veska::report {

void QueryPipeline::open() {
    query_.open();
}

void QueryPipeline::close() {
    query_.close();
}

int QueryPipeline::fieldIndex(const QString& name) const {
    const data::Field* f = const_cast<data::Query&>(query_).findField(name);
    return f ? f->index() : -1;
}

QVariant QueryPipeline::value(int field) const {
    if (field < 0 || field >= query_.fieldCount())
        return QVariant();
    return query_.field(field).value();
}

FieldType QueryPipeline::fieldType(int field) const {
    if (field < 0 || field >= query_.fieldCount())
        return FieldType::Unknown;
    // There is no default label: a data type without a case of its own ends at the final return as
    // Unknown.
    switch (query_.field(field).dataType()) {
    case data::FieldType::Integer:
        return FieldType::Integer;
    case data::FieldType::Float:
        return FieldType::Float;
    case data::FieldType::Text:
        return FieldType::String;
    case data::FieldType::Date:
        return FieldType::Date;
    case data::FieldType::DateTime:
        return FieldType::DateTime;
    case data::FieldType::Boolean:
        return FieldType::Boolean;
    case data::FieldType::Unknown:
        break;
    }
    return FieldType::Unknown;
}

QString QueryPipeline::displayFormat(int field) const {
    if (field < 0 || field >= query_.fieldCount())
        return {};
    return query_.field(field).displayFormat();
}

void QueryPipeline::gotoBookmark(const QVariant& bookmark) {
    query_.gotoBookmark(bookmark.toInt());
}

void QueryPipeline::forgetBefore(const QVariant& bookmark) {
    // toInt() would turn an invalid variant into 0, a number like any other, so the call is
    // dropped instead.
    if (bookmark.isValid())
        query_.forgetBefore(bookmark.toInt());
}

} // namespace veska::report
