#pragma once
// Data contracts: the remotable base class and the pieces a contract class is made of.
//
// A contract has one public Property per XML element. Setting a property stores the
// value and marks it specified; only specified properties are written. Nested
// contracts and arrays of contracts are owned and go with their owner.
//
//   class Ponto final : public Contract<Ponto> {
//   public:
//       Property<qint32> X;
//       Property<std::unique_ptr<Rotulo>> Nome;
//       static const ClassType& staticType();
//   };
//   // in the .cpp, elements in ordinal order of their names:
//   constexpr PropertyInfo kPonto[] = {property<&Ponto::Nome>("Nome"),
//                                      property<&Ponto::X>("X")};
//   const ClassType& Ponto::staticType() {
//       static constexpr ClassType type{"Ponto", kPonto};
//       return type;
//   }
//
//   Ponto p;  p.X.set(3);   // X is written, Nome is not
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace veska::platform::soap {

struct ClassType;

class Remotable {
public:
    Remotable();
    Remotable(const Remotable&) = delete;
    Remotable& operator=(const Remotable&) = delete;
    virtual ~Remotable();

    virtual const ClassType& classType() const = 0;

    // Contracts alive in the process; lets a test see that an owner freed everything.
    static long liveInstances();
};

// Gives a contract class its classType() from its static staticType().
template <class Derived, class Base = Remotable> class Contract : public Base {
public:
    const ClassType& classType() const override { return Derived::staticType(); }
};

// A remotable that travels as a single text (the decimal and date-time wrappers).
class RemotableScalar : public Remotable {
public:
    virtual QString text() const = 0;
};

// Decimal wrapper: keeps the decimal text as given, so no amount is rounded on its way.
class XSDecimal final : public Contract<XSDecimal, RemotableScalar> {
public:
    // Throws std::invalid_argument unless the text is a decimal number such as
    // "-1234.50" (an optional sign, digits, an optional point with digits).
    explicit XSDecimal(const QString& decimal = QStringLiteral("0"));
    void setDecimal(const QString& decimal);
    QString text() const override { return decimal_; }
    static const ClassType& staticType();

private:
    QString decimal_;
};

// Date-time wrapper, written in ISO 8601 with milliseconds and the offset.
class XSDateTime final : public Contract<XSDateTime, RemotableScalar> {
public:
    // Throws std::invalid_argument for an invalid date-time.
    explicit XSDateTime(const QDateTime& value);
    QDateTime value() const { return value_; }
    QString text() const override;
    static const ClassType& staticType();

private:
    QDateTime value_;
};

// An enumeration value, held as its XML literal.
class Enumerated {
public:
    Enumerated() = default;
    explicit Enumerated(QString literal) : literal_(std::move(literal)) {}
    const QString& literal() const { return literal_; }
    bool operator==(const Enumerated&) const = default;

private:
    QString literal_;
};

// An owned array of contracts. The items of every ObjectArray share one layout, so
// a writer reads any of them through the base.
class ObjectArrayBase {
public:
    std::size_t size() const { return items_.size(); }
    const Remotable* item(std::size_t index) const { return items_.at(index).get(); }

protected:
    std::vector<std::unique_ptr<Remotable>> items_;
};

template <class Item> class ObjectArray : public ObjectArrayBase {
public:
    Item* append(std::unique_ptr<Item> item) {
        items_.push_back(std::move(item));
        return static_cast<Item*>(items_.back().get());
    }
    Item* at(std::size_t index) const { return static_cast<Item*>(items_.at(index).get()); }
};

// One element of a contract: its value and whether it was set. The value of a
// nested contract or array can be changed in place through get() after set().
template <class T> class Property {
public:
    const T& get() const { return value_; }
    void set(T value) {
        value_ = std::move(value);
        specified_ = true;
    }
    bool isSpecified() const { return specified_; }

private:
    T value_{};
    bool specified_ = false;
};

enum class PropertyKind {
    Boolean,
    Integer, // 32 bits
    Int64,
    Text,
    Enumeration,
    Object,      // a nested contract or a scalar wrapper; may be null
    ObjectArray, // an array of contracts
    IntegerArray,
    TextArray,
    EnumerationArray,
};

// What a writer sees of one property of one object: integers widened, enumerations
// and numbers of arrays as their texts, contracts by pointer.
using PropertyData = std::variant<std::monostate, bool, qint64, QString, const Remotable*,
                                  std::vector<const Remotable*>, QStringList>;

struct PropertyValue {
    bool specified = false;
    PropertyData data;
};

struct PropertyInfo {
    std::string_view element;
    PropertyKind kind;
    const ClassType& (*itemClass)(); // Object, ObjectArray: the class of the value or items
    PropertyValue (*read)(const Remotable&);
};

struct ClassType {
    std::string_view name;
    std::span<const PropertyInfo> properties; // in ordinal order of element names
    bool scalar = false;
    // True where the element list is known only in part; what is listed is exact.
    bool partial = false;

    const PropertyInfo* property(std::string_view element) const;
};

namespace detail {

template <class T> struct OwnedObject : std::false_type {};
template <class T> struct OwnedObject<std::unique_ptr<T>> : std::true_type { using Item = T; };
template <class T> struct OwnedArray : std::false_type {};
template <class T> struct OwnedArray<ObjectArray<T>> : std::true_type { using Item = T; };

template <class M> struct MemberOf;
template <class C, class T> struct MemberOf<Property<T> C::*> {
    using Class = C;
    using Value = T;
};

template <class T> constexpr PropertyKind kindOf() {
    if constexpr (std::is_same_v<T, bool>)
        return PropertyKind::Boolean;
    else if constexpr (std::is_same_v<T, qint32>)
        return PropertyKind::Integer;
    else if constexpr (std::is_same_v<T, qint64>)
        return PropertyKind::Int64;
    else if constexpr (std::is_same_v<T, QString>)
        return PropertyKind::Text;
    else if constexpr (std::is_same_v<T, Enumerated>)
        return PropertyKind::Enumeration;
    else if constexpr (OwnedObject<T>::value)
        return PropertyKind::Object;
    else if constexpr (OwnedArray<T>::value)
        return PropertyKind::ObjectArray;
    else if constexpr (std::is_same_v<T, QList<qint32>>)
        return PropertyKind::IntegerArray;
    else if constexpr (std::is_same_v<T, QStringList>)
        return PropertyKind::TextArray;
    else if constexpr (std::is_same_v<T, QList<Enumerated>>)
        return PropertyKind::EnumerationArray;
    else
        static_assert(sizeof(T) == 0, "a contract property of a type the runtime cannot write");
}

template <class T> constexpr auto itemClassOf() -> const ClassType& (*)() {
    if constexpr (OwnedObject<T>::value)
        return &OwnedObject<T>::Item::staticType;
    else if constexpr (OwnedArray<T>::value)
        return &OwnedArray<T>::Item::staticType;
    else
        return nullptr;
}

template <class T> PropertyData dataOf(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, QString> ||
                  std::is_same_v<T, QStringList>)
        return value;
    else if constexpr (std::is_integral_v<T>)
        return qint64(value);
    else if constexpr (std::is_same_v<T, Enumerated>)
        return value.literal();
    else if constexpr (OwnedObject<T>::value)
        return static_cast<const Remotable*>(value.get());
    else if constexpr (OwnedArray<T>::value) {
        std::vector<const Remotable*> items;
        for (std::size_t i = 0; i < value.size(); ++i)
            items.push_back(value.item(i));
        return items;
    } else {
        QStringList texts;
        for (const auto& item : value) {
            if constexpr (std::is_same_v<std::decay_t<decltype(item)>, Enumerated>)
                texts << item.literal();
            else
                texts << QString::number(item);
        }
        return texts;
    }
}

template <auto Member> PropertyValue readProperty(const Remotable& object) {
    using Info = MemberOf<decltype(Member)>;
    const auto& property = static_cast<const typename Info::Class&>(object).*Member;
    return {property.isSpecified(), dataOf(property.get())};
}

} // namespace detail

// The table row of one property: its element name, with kind and item class taken
// from the member's type, so a row cannot disagree with its member.
template <auto Member> constexpr PropertyInfo property(std::string_view element) {
    using T = typename detail::MemberOf<decltype(Member)>::Value;
    return {element, detail::kindOf<T>(), detail::itemClassOf<T>(), &detail::readProperty<Member>};
}

} // namespace veska::platform::soap
