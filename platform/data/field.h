#pragma once
// Typed fields and parameters of a query.
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace veska::data {

enum class FieldType { Unknown, Integer, Float, Text, Date, DateTime, Boolean };

class Query;

// One column of an open query, read at the query's current row.
class Field {
public:
    Field(Query* query, int index, QString name, FieldType type)
        : query_(query), index_(index), name_(std::move(name)), type_(type) {}

    int index() const { return index_; }
    QString fieldName() const { return name_; }
    FieldType dataType() const { return type_; }

    // The caption a grid or an export shows; the field name unless set.
    QString displayLabel() const { return label_.isEmpty() ? name_ : label_; }
    void setDisplayLabel(const QString& label) { label_ = label; }
    QString displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& format) { displayFormat_ = format; }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }

    QVariant value() const;
    bool isNull() const;
    qint64 asInteger() const;
    double asFloat() const;
    QString asString() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    // The value as a user sees it: the display format applied, the short date
    // format for dates, empty for NULL.
    QString displayText() const;

    // Writes into the query's local cache; the query must be in edit state.
    void setValue(const QVariant& value);

private:
    Query* query_;
    int index_;
    QString name_;
    FieldType type_;
    QString label_;
    QString displayFormat_;
    bool visible_ = true;
};

// A named parameter. A name used several times in a statement has one value.
class Param {
public:
    explicit Param(QString name) : name_(std::move(name)) {}
    QString name() const { return name_; }
    FieldType dataType() const { return type_; }
    QVariant value() const { return value_; }
    bool isBound() const { return bound_; }
    bool isNull() const { return value_.isNull(); }

    void setValue(const QVariant& v);
    void setAsInteger(qint64 v) { assign(FieldType::Integer, QVariant(v)); }
    void setAsFloat(double v) { assign(FieldType::Float, QVariant(v)); }
    void setAsString(const QString& v) { assign(FieldType::Text, QVariant(v)); }
    void setAsDate(const QDate& v) { assign(FieldType::Date, QVariant(v)); }
    void setAsDateTime(const QDateTime& v) { assign(FieldType::DateTime, QVariant(v)); }
    void clear() { assign(type_, QVariant()); }

private:
    void assign(FieldType t, const QVariant& v) {
        type_ = t;
        value_ = v;
        bound_ = true;
    }
    QString name_;
    FieldType type_ = FieldType::Unknown;
    QVariant value_;
    bool bound_ = false;
};

// A value as a field shows it to a user, in a window, a grid or an export:
// its display format applied as a report applies it, the short date format
// for a date without one, empty for NULL. Field::displayText() is this at the
// current row; a grid asks it for any row.
//
//   displayText(QDate(2024, 3, 5), "mmm/yyyy")  == "mar./2024"   (pt_BR)
QString displayText(const QVariant& value, const QString& format);

// The process-wide short date format of the library's text conversions.
QString shortDateFormat();
void setShortDateFormat(const QString& format);

} // namespace veska::data
