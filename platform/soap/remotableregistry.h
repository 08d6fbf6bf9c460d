#pragma once
// The remotable-type registry: under which XML type name and namespace each data
// contract, array and enumeration travels, and the item name of each array property.
//
//   auto& registry = remotableRegistry();
//   registry.RegisterXSClass(RetornoOfboolean2::staticType(), kSgtNamespace,
//                            "RetornoOfboolean2", "RetornoOfboolean");
//   registry.RegisterExternalPropName(PaginacaoOfProtocolos::staticType(), "Itens",
//                                     "[ArrayItemName=\"Protocolos\"]");
//
//   registry.xmlName(RetornoOfboolean2::staticType())
//       == XmlName{kSgtNamespace, "RetornoOfboolean"}
//   registry.itemName(PaginacaoOfProtocolos::staticType(), "Itens") == "Protocolos"
//
// Several binding units may carry their own copy of one contract and register the
// same XML name; each copy is its own ClassType and keeps its own registration.
// Registering a ClassType again replaces its registration.
#include "platform/soap/remotable.h"
#include "platform/soap/xmloptions.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace veska::platform::soap {

// A type that is not a class: an array, an enumeration or an alias of a scalar.
enum class XSTypeKind { Array, Enumeration, ScalarAlias };

struct XSType {
    std::string_view name;
    XSTypeKind kind;
    const ClassType& (*itemClass)() = nullptr; // arrays of contracts
    std::string_view itemType = {};            // arrays of scalars, and aliases: "string", "int"
};

struct XmlName {
    QString nameSpace;
    QString name;
    bool operator==(const XmlName&) const = default;
};

struct ClassRegistration {
    const ClassType* type = nullptr;
    QString nameSpace;
    QString className;
    QString xmlTypeName; // the external name, or the class name when none was given
    bool isScalar = false;
    MultiRefOption multiRef = MultiRefOption::Default;
};

struct TypeRegistration {
    const XSType* type = nullptr;
    QString nameSpace;
    QString typeName;
    QString xmlTypeName;
};

class RemotableRegistry {
public:
    // Argument order as the runtime takes it; empty names default to the type's name.
    void RegisterXSClass(const ClassType& type, const QString& nameSpace,
                         const QString& className = {}, const QString& xmlTypeName = {},
                         bool isScalar = false, MultiRefOption multiRef = MultiRefOption::Default);
    void RegisterXSInfo(const XSType& type, const QString& nameSpace, const QString& typeName = {},
                        const QString& xmlTypeName = {});
    // The attribute text must give ArrayItemName, and the property must be an array of
    // the class; otherwise std::invalid_argument.
    void RegisterExternalPropName(const ClassType& type, const QString& propertyName,
                                  const QString& attribute);

    const ClassRegistration* find(const ClassType& type) const;
    const TypeRegistration* find(const XSType& type) const;
    // Throws std::invalid_argument when the class was never registered.
    XmlName xmlName(const ClassType& type) const;
    // The first class or type registered under the name; nullptr when none.
    const ClassType* classByXmlName(QStringView nameSpace, QStringView name) const;
    const TypeRegistration* typeByXmlName(QStringView nameSpace, QStringView name) const;
    // Empty when no item name was registered for the property.
    QString itemName(const ClassType& type, QStringView propertyName) const;

    qsizetype classCount() const { return qsizetype(classes_.size()); }
    qsizetype typeCount() const { return qsizetype(types_.size()); }
    qsizetype itemNameCount() const { return itemNames_.size(); }

    void clear();

private:
    std::vector<std::unique_ptr<ClassRegistration>> classes_;
    std::vector<std::unique_ptr<TypeRegistration>> types_;
    QHash<std::pair<const ClassType*, QString>, QString> itemNames_;
};

// The process-wide registry.
RemotableRegistry& remotableRegistry();

} // namespace veska::platform::soap
