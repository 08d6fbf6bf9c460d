/*
 * Turns the constant tables of the binding units into calls on the two runtime registries.
 * registerService enters an interface; registerCargoService and registerDataModuleService build on
 * it for two kinds of server with fixed naming patterns, and registerTypes enters arrays, classes
 * and item names. Table texts become QString on the way, and settings such as a namespace or an
 * item name are packed into one attribute text by formatAttributes. No state is kept here; the
 * registries hold the result.
 */
#include "soap/bindingtables.h"

#include "platform/soap/attributes.h"

namespace veska::soap {

namespace {

QString latin(const char* text) {
    return QString::fromLatin1(text);
}
// A string_view need not end in a null character, so the length is passed along.
QString utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString elementAttributes(const QString& nameSpace, const QString& arrayItemName) {
    rt::Attributes attributes;
    attributes.nameSpace = nameSpace;
    attributes.arrayItemName = arrayItemName;
    return rt::formatAttributes(attributes);
}

QString returnNameAttribute(const QString& returnName) {
    rt::Attributes attributes;
    attributes.returnName = returnName;
    return rt::formatAttributes(attributes);
}

} // namespace

void registerService(const ServiceRow& row) {
    rt::InvokableRegistry& registry = rt::invokableRegistry();
    registry.RegisterInterface(row.type, row.nameSpace, row.encoding, QString(), QString());
    registry.RegisterDefaultSOAPAction(row.type, row.soapAction);
    if (row.document)
        registry.RegisterInvokeOptions(row.type, rt::InvokeOption::Document);
}

void registerParam(const rt::InterfaceType& type, const ParamRow& row) {
    rt::invokableRegistry().RegisterParamInfo(
        type, latin(row.operation), latin(row.parameter), QString(),
        elementAttributes(latin(row.nameSpace), latin(row.arrayItemName)),
        rt::XmlOptions::fromInt(row.options));
}

void registerCargoOperations(const rt::InterfaceType& type, std::span<const ParamRow> params) {
    rt::InvokableRegistry& registry = rt::invokableRegistry();
    const rt::XmlOptions optionalNillable = rt::XmlOption::Optional | rt::XmlOption::Nillable;
    for (const char* name : type.operations) {
        const QString operation = latin(name);
        // The same text goes into the return-name attribute and into the result's own parameter
        // entry below, so the two agree: BuscarCarga gives BuscarCargaResult in both.
        const QString result = operation + QStringLiteral("Result");
        registry.RegisterMethodInfo(type, operation, QString(), returnNameAttribute(result),
                                    optionalNillable);
        // Several rows may match one operation, and they are registered in table order; a row that
        // matches no operation has no effect.
        for (const ParamRow& row : params)
            if (operation == latin(row.operation))
                registerParam(type, row);
        registry.RegisterParamInfo(type, operation, result, QString(),
                                   elementAttributes(latin(kSgtWebService), QString()),
                                   rt::XmlOption::Nillable);
    }
}

void registerCargoService(const rt::InterfaceType& type, std::span<const ParamRow> params) {
    const QString name = utf8(type.name);
    registerService({type, latin(kTempuri), QStringLiteral("utf-8"),
                     latin(kTempuri) + name + QStringLiteral("/%operationName%"), true});
    registerCargoOperations(type, params);
}

// rowArray must have an item class: its pointer becomes the class row, and registerTypes calls it,
// so an array of a simple type, whose pointer is null, cannot be passed. For the namespace
// urn:U_SDM-ISDMCep the action becomes urn:U_SDM-ISDMCep#%operationName%.
void registerDataModuleService(const rt::InterfaceType& type, const QString& nameSpace,
                               const rt::XSType& rowArray, const char* typesNamespace) {
    registerService({type, nameSpace, QStringLiteral("utf-8"),
                     nameSpace + QStringLiteral("#%operationName%"), false});
    const ClassRow classes[] = {{rowArray.itemClass, typesNamespace, ""}};
    const TypeRow types[] = {{rowArray, typesNamespace, ""}};
    registerTypes(classes, types, {});
}

void registerTypes(std::span<const ClassRow> classes, std::span<const TypeRow> types,
                   std::span<const ItemNameRow> itemNames) {
    rt::RemotableRegistry& registry = rt::remotableRegistry();
    for (const TypeRow& row : types)
        registry.RegisterXSInfo(row.type, latin(row.nameSpace), utf8(row.type.name),
                                latin(row.xmlTypeName));
    for (const ClassRow& row : classes) {
        // The row holds a function, not the description itself; calling it here fetches the class
        // description at registration time.
        const rt::ClassType& type = row.type();
        registry.RegisterXSClass(type, latin(row.nameSpace), utf8(type.name),
                                 latin(row.xmlTypeName));
    }
    for (const ItemNameRow& row : itemNames)
        registry.RegisterExternalPropName(row.type(), latin(row.property),
                                          elementAttributes(QString(), latin(row.itemName)));
}

} // namespace veska::soap
