/*
 * Keeps the XML names of contracts and other types in two lists, and the item names of array
 * properties in a hash beside them. Entries are keyed by the address of the static type
 * descriptor, not by its name, so a descriptor must outlive the registry's use of it. Writers go
 * from descriptor to XML name; the reverse look-ups scan the lists in registration order. Item
 * names are independent of class registrations: either may come first, and registering a class
 * again leaves its item names alone.
 */
#include "platform/soap/remotableregistry.h"

#include "platform/soap/attributes.h"

#include <stdexcept>

namespace veska::platform::soap {

namespace {

QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

// The address in the key keeps two copies of one contract apart, even when their type names and
// property names are equal.
std::pair<const ClassType*, QString> itemKey(const ClassType& type, QStringView propertyName) {
    return {&type, propertyName.toString()};
}

bool isArray(PropertyKind kind) {
    return kind == PropertyKind::ObjectArray || kind == PropertyKind::IntegerArray ||
           kind == PropertyKind::TextArray || kind == PropertyKind::EnumerationArray;
}

// A registration replaces the one of the same type, or is added after the others.
template <class Registration>
void replaceOrAppend(std::vector<std::unique_ptr<Registration>>& registrations,
                     std::unique_ptr<Registration> entry) {
    // The new entry takes over the old one's slot, so a repeated registration does not change
    // which type wins a look-up by XML name. The old entry is destroyed here, and pointers to it
    // obtained from find() end with it; appending leaves such pointers valid, since the vector
    // moves only the owners.
    for (auto& existing : registrations) {
        if (existing->type == entry->type) {
            existing = std::move(entry);
            return;
        }
    }
    registrations.push_back(std::move(entry));
}

} // namespace

RemotableRegistry& remotableRegistry() {
    // Built on the first call, so registrations run from static initializers in other units find
    // it ready whatever their order.
    static RemotableRegistry registry;
    return registry;
}

void RemotableRegistry::RegisterXSClass(const ClassType& type, const QString& nameSpace,
                                        const QString& className, const QString& xmlTypeName,
                                        bool isScalar, MultiRefOption multiRef) {
    auto entry = std::make_unique<ClassRegistration>();
    entry->type = &type;
    entry->nameSpace = nameSpace;
    // The class name must be settled first because the XML name falls back on it. For a type named
    // "A2", no names give "A2" twice, while a class name "B" alone gives "B" for both.
    entry->className = className.isEmpty() ? text(type.name) : className;
    entry->xmlTypeName = xmlTypeName.isEmpty() ? entry->className : xmlTypeName;
    entry->isScalar = isScalar;
    entry->multiRef = multiRef;
    replaceOrAppend(classes_, std::move(entry));
}

void RemotableRegistry::RegisterXSInfo(const XSType& type, const QString& nameSpace,
                                       const QString& typeName, const QString& xmlTypeName) {
    auto entry = std::make_unique<TypeRegistration>();
    entry->type = &type;
    entry->nameSpace = nameSpace;
    entry->typeName = typeName.isEmpty() ? text(type.name) : typeName;
    entry->xmlTypeName = xmlTypeName.isEmpty() ? entry->typeName : xmlTypeName;
    replaceOrAppend(types_, std::move(entry));
}

void RemotableRegistry::RegisterExternalPropName(const ClassType& type, const QString& propertyName,
                                                 const QString& attribute) {
    const PropertyInfo* info = type.property(propertyName.toStdString());
    // Both checks come before the insert, so a refused call changes nothing. An unknown property
    // and one that is not an array get the same error.
    if (!info || !isArray(info->kind))
        throw std::invalid_argument(QStringLiteral("%1 has no array property %2")
                                        .arg(text(type.name), propertyName)
                                        .toStdString());
    const Attributes parsed = parseAttributes(attribute);
    if (parsed.arrayItemName.isEmpty())
        throw std::invalid_argument(QStringLiteral("%1.%2: %3 gives no ArrayItemName")
                                        .arg(text(type.name), propertyName, attribute)
                                        .toStdString());
    itemNames_.insert(itemKey(type, propertyName), parsed.arrayItemName);
}

const ClassRegistration* RemotableRegistry::find(const ClassType& type) const {
    for (const auto& entry : classes_)
        if (entry->type == &type)
            return entry.get();
    return nullptr;
}

const TypeRegistration* RemotableRegistry::find(const XSType& type) const {
    for (const auto& entry : types_)
        if (entry->type == &type)
            return entry.get();
    return nullptr;
}

XmlName RemotableRegistry::xmlName(const ClassType& type) const {
    const ClassRegistration* entry = find(type);
    if (!entry)
        throw std::invalid_argument(
            QStringLiteral("class %1 is not registered with the remotable-type registry")
                .arg(text(type.name))
                .toStdString());
    return {entry->nameSpace, entry->xmlTypeName};
}

const ClassType* RemotableRegistry::classByXmlName(QStringView nameSpace, QStringView name) const {
    // Several copies of a contract may share one XML name; the earliest registered is returned and
    // later ones are reached only through their own descriptor.
    for (const auto& entry : classes_)
        if (entry->nameSpace == nameSpace && entry->xmlTypeName == name)
            return entry->type;
    return nullptr;
}

const TypeRegistration* RemotableRegistry::typeByXmlName(QStringView nameSpace,
                                                         QStringView name) const {
    for (const auto& entry : types_)
        if (entry->nameSpace == nameSpace && entry->xmlTypeName == name)
            return entry.get();
    return nullptr;
}

QString RemotableRegistry::itemName(const ClassType& type, QStringView propertyName) const {
    // A missing key yields a default-constructed, empty QString, which cannot be confused with a
    // registered name because registration refuses empty ones.
    return itemNames_.value(itemKey(type, propertyName));
}

void RemotableRegistry::clear() {
    classes_.clear();
    types_.clear();
    itemNames_.clear();
}

} // namespace veska::platform::soap
