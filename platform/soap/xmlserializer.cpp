/*
 * Walks a contract's property table and writes it as nested XML elements. writeBody reads the
 * properties, writeProperty picks the form for each kind, and nested contracts and array items
 * return through writeObject to writeBody, so the recursion follows the contract's own nesting.
 * The namespace in force travels down as an argument, not as stored state, which lets a class
 * without one inherit it. The public functions all end in the four-argument writeContract.
 */
#include "platform/soap/xmlserializer.h"

#include "platform/soap/remotableregistry.h"

#include <stdexcept>

namespace veska::platform::soap {

namespace {

QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

class ContractWriter {
public:
    explicit ContractWriter(QXmlStreamWriter& writer)
        : writer_(writer), registry_(remotableRegistry()) {}

    void writeRoot(const Remotable& contract, const QString& nameSpace, const QString& name) {
        // The root declares its namespace as the default one, so that its own
        // elements, the bulk of the document, carry no prefix.
        writer_.writeStartElement(name);
        // The declaration must come while the root's start tag is still open; after any content it
        // would land on a later element. An empty namespace declares nothing.
        if (!nameSpace.isEmpty())
            writer_.writeDefaultNamespace(nameSpace);
        writeBody(contract, nameSpace);
        writer_.writeEndElement();
    }

private:
    QString namespaceOf(const ClassType& type, const QString& enclosing) const {
        const QString own = registry_.xmlName(type).nameSpace;
        return own.isEmpty() ? enclosing : own;
    }

    void writeBody(const Remotable& contract, const QString& elementNamespace) {
        const ClassType& type = contract.classType();
        // The cast below is unchecked: the scalar flag alone says that the contract is a
        // RemotableScalar, so no other class may set it.
        if (type.scalar) {
            writer_.writeCharacters(static_cast<const RemotableScalar&>(contract).text());
            return;
        }
        const QString nameSpace = namespaceOf(type, elementNamespace);
        for (const PropertyInfo& property : type.properties) {
            const PropertyValue value = property.read(contract);
            // Being specified is separate from being null: a nested contract set to null still
            // passes here and becomes a nil element.
            if (value.specified)
                writeProperty(type, property, value.data, nameSpace);
        }
    }

    // The namespace given is that of the element itself; writeBody resolves the children's again
    // from the object's class, so the two may differ. A null array item also gets its nil element
    // and keeps its place.
    void writeObject(const Remotable* object, const QString& nameSpace, const QString& name) {
        writer_.writeStartElement(nameSpace, name);
        if (object)
            writeBody(*object, nameSpace);
        else
            writeNil();
        writer_.writeEndElement();
    }

    // Works only directly after writeStartElement, since an attribute needs an open start tag.
    // Binding the prefix first gives i:nil; otherwise the stream writer would generate a prefix of
    // its own.
    void writeNil() {
        writer_.writeNamespace(QLatin1String(kSchemaInstanceNamespace), QStringLiteral("i"));
        writer_.writeAttribute(QLatin1String(kSchemaInstanceNamespace), QStringLiteral("nil"),
                               QStringLiteral("true"));
    }

    void writeProperty(const ClassType& owner, const PropertyInfo& property,
                       const PropertyData& data, const QString& nameSpace) {
        const QString element = text(property.element);
        // The kind and the type held in data must agree, as std::get throws on a mismatch. Both
        // integer kinds arrive as qint64, and enumerations already as text.
        switch (property.kind) {
        case PropertyKind::Boolean:
            writer_.writeTextElement(nameSpace, element,
                                     std::get<bool>(data) ? QStringLiteral("true")
                                                          : QStringLiteral("false"));
            return;
        case PropertyKind::Integer:
        case PropertyKind::Int64:
            writer_.writeTextElement(nameSpace, element, QString::number(std::get<qint64>(data)));
            return;
        case PropertyKind::Text:
        case PropertyKind::Enumeration:
            writer_.writeTextElement(nameSpace, element, std::get<QString>(data));
            return;
        case PropertyKind::Object:
            writeObject(std::get<const Remotable*>(data), nameSpace, element);
            return;
        case PropertyKind::ObjectArray:
            writeObjectArray(owner, property, std::get<std::vector<const Remotable*>>(data),
                             nameSpace);
            return;
        case PropertyKind::IntegerArray:
        case PropertyKind::TextArray:
        case PropertyKind::EnumerationArray:
            writeScalarArray(owner, property, std::get<QStringList>(data), nameSpace);
            return;
        }
    }

    void writeObjectArray(const ClassType& owner, const PropertyInfo& property,
                          const std::vector<const Remotable*>& items, const QString& nameSpace) {
        // Name and namespace come from the property's declared item class, not from the items, so
        // they are known for an empty array too, which is written as an empty element.
        const ClassType& itemType = property.itemClass();
        QString itemName = registry_.itemName(owner, text(property.element));
        if (itemName.isEmpty())
            itemName = registry_.xmlName(itemType).name;
        const QString itemNamespace = namespaceOf(itemType, nameSpace);
        writer_.writeStartElement(nameSpace, text(property.element));
        for (const Remotable* item : items)
            writeObject(item, itemNamespace, itemName);
        writer_.writeEndElement();
    }

    void writeScalarArray(const ClassType& owner, const PropertyInfo& property,
                          const QStringList& items, const QString& nameSpace) {
        const QString element = text(property.element);
        QString itemName = registry_.itemName(owner, element);
        QString itemNamespace = QLatin1String(kScalarArrayNamespace);
        // Enumeration items stay in the owner's namespace and have no default name. For the other
        // kinds a registered name replaces only int or string, not the namespace: the integers 3
        // and 7 become two int elements in kScalarArrayNamespace.
        if (property.kind == PropertyKind::EnumerationArray) {
            if (itemName.isEmpty())
                throw std::invalid_argument(
                    QStringLiteral("%1.%2: no item name is registered for the enumeration array")
                        .arg(text(owner.name), element)
                        .toStdString());
            itemNamespace = nameSpace;
        } else if (itemName.isEmpty()) {
            itemName = property.kind == PropertyKind::IntegerArray ? QStringLiteral("int")
                                                                   : QStringLiteral("string");
        }
        writer_.writeStartElement(nameSpace, element);
        for (const QString& item : items)
            writer_.writeTextElement(itemNamespace, itemName, item);
        writer_.writeEndElement();
    }

    QXmlStreamWriter& writer_;
    const RemotableRegistry& registry_;
};

} // namespace

void writeContract(QXmlStreamWriter& writer, const Remotable& contract) {
    const XmlName name = remotableRegistry().xmlName(contract.classType());
    writeContract(writer, contract, name.nameSpace, name.name);
}

void writeContract(QXmlStreamWriter& writer, const Remotable& contract, const QString& nameSpace,
                   const QString& name) {
    // A contract that cannot be written must leave the caller's document untouched, not
    // cut off inside an element: the contract is written once to a scratch writer,
    // which throws before anything reaches the caller's.
    QByteArray scratch;
    QXmlStreamWriter probe(&scratch);
    ContractWriter(probe).writeRoot(contract, nameSpace, name);
    // This second pass reads every property afresh, so the contract must not change between the
    // two passes, or the check made by the first no longer holds.
    ContractWriter(writer).writeRoot(contract, nameSpace, name);
}

QByteArray contractToXml(const Remotable& contract) {
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writeContract(writer, contract);
    writer.writeEndDocument();
    return xml;
}

} // namespace veska::platform::soap
