#pragma once
// A value with the kind tag of the platform's variants (the COM VARIANT kinds
// plus the runtime's two string kinds). The selection-key table writer chooses
// its column by the kind, so the kind travels with the value.
//
//   Variant v = Variant::integer(15);        // kind Integer
//   v.toText() == "15";
//   Variant::date(QDate(2024, 3, 5)).toText() == "05/03/2024"
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace veska::session {

class Variant {
public:
    enum class Kind {
        Empty,
        Null,
        Smallint, // 16-bit signed
        Integer,  // 32-bit signed
        Single,   // single float
        Double,   // double float
        Currency,
        Date,   // date-time
        OleStr, // wide OLE string
        Dispatch,
        Error,
        Boolean,
        Variant,
        Unknown,
        ShortInt, // signed 8-bit
        Byte,     // unsigned 8-bit
        Word,     // unsigned 16-bit
        LongWord, // unsigned 32-bit
        Int64,
        UInt64,
        String,  // 8-bit string
        UString, // Unicode string
        Array,
        ByRef,
    };

    Variant() = default;
    Variant(Kind kind, QVariant value) : kind_(kind), value_(std::move(value)) {}

    static Variant null() { return {Kind::Null, QVariant()}; }
    static Variant smallint(qint16 v) { return {Kind::Smallint, QVariant(v)}; }
    static Variant integer(qint32 v) { return {Kind::Integer, QVariant(v)}; }
    static Variant single(float v) { return {Kind::Single, QVariant(v)}; }
    static Variant real(double v) { return {Kind::Double, QVariant(v)}; }
    static Variant currency(double v) { return {Kind::Currency, QVariant(v)}; }
    static Variant byte(quint8 v) { return {Kind::Byte, QVariant(static_cast<int>(v))}; }
    static Variant date(const QDate& d) { return {Kind::Date, QVariant(d.startOfDay())}; }
    static Variant dateTime(const QDateTime& d) { return {Kind::Date, QVariant(d)}; }
    static Variant boolean(bool v) { return {Kind::Boolean, QVariant(v)}; }
    static Variant string(const QString& s) { return {Kind::String, QVariant(s)}; }
    static Variant ustring(const QString& s) { return {Kind::UString, QVariant(s)}; }
    static Variant int64(qint64 v) { return {Kind::Int64, QVariant(v)}; }

    Kind kind() const { return kind_; }
    QVariant value() const { return value_; }
    bool isNull() const { return kind_ == Kind::Null || kind_ == Kind::Empty; }
    int toInt() const { return value_.toInt(); }

    // The runtime's text form with the library's format settings: integers as
    // digits, fractions with the workstation's decimal mark, dates in the
    // short date format followed by the time when there is one.
    QString toText() const;

private:
    Kind kind_ = Kind::Empty;
    QVariant value_;
};

} // namespace veska::session
