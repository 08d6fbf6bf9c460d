// The contract writer: only what was set, under the registered names and namespaces.
#include "platform/soap/remotable.h"
#include "platform/soap/remotableregistry.h"
#include "platform/soap/xmlserializer.h"
#include "tests/soap/xmlflatten.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace veska::platform::soap;

namespace {

class Item final : public Contract<Item> {
public:
    Property<QString> Nome;
    static const ClassType& staticType();
};

// One property of every kind, in ordinal order of their names.
class Caixa final : public Contract<Caixa> {
public:
    Property<bool> Ativa;
    Property<qint32> Codigo;
    Property<QList<Enumerated>> Dias;
    Property<ObjectArray<Item>> Itens;
    Property<QList<qint32>> Numeros;
    // Held by pointer, like Rotulo, so such a property has three states: not set, set to null, and
    // set to an object.
    Property<std::unique_ptr<XSDecimal>> Peso;
    Property<std::unique_ptr<Item>> Rotulo;
    Property<QStringList> Tags;
    Property<Enumerated> Tipo;
    Property<qint64> Total;
    static const ClassType& staticType();
};

// Known by name only, registered without a namespace.
class Anonima final : public Contract<Anonima> {
public:
    Property<QString> Texto;
    Property<QList<Enumerated>> Dias; // no item name registered
    static const ClassType& staticType();
};

// Has a type description but is deliberately left out of the registrations below, to provoke the
// failure for an unknown class.
class NaoRegistrada final : public Contract<NaoRegistrada> {
public:
    static const ClassType& staticType() {
        static constexpr ClassType type{"NaoRegistrada", {}};
        return type;
    }
};

constexpr PropertyInfo kItem[] = {property<&Item::Nome>("Nome")};
constexpr PropertyInfo kCaixa[] = {
    property<&Caixa::Ativa>("Ativa"),     property<&Caixa::Codigo>("Codigo"),
    property<&Caixa::Dias>("Dias"),       property<&Caixa::Itens>("Itens"),
    property<&Caixa::Numeros>("Numeros"), property<&Caixa::Peso>("Peso"),
    property<&Caixa::Rotulo>("Rotulo"),   property<&Caixa::Tags>("Tags"),
    property<&Caixa::Tipo>("Tipo"),       property<&Caixa::Total>("Total")};
// The writer follows this table and not the order of the members, so Dias comes before Texto
// although the class declares them the other way round.
constexpr PropertyInfo kAnonima[] = {property<&Anonima::Dias>("Dias"),
                                     property<&Anonima::Texto>("Texto")};

const ClassType& Item::staticType() {
    static constexpr ClassType type{"Item2", kItem};
    return type;
}
const ClassType& Caixa::staticType() {
    static constexpr ClassType type{"Caixa", kCaixa};
    return type;
}
const ClassType& Anonima::staticType() {
    static constexpr ClassType type{"Anonima", kAnonima, false, true};
    return type;
}

// Prefixes in the notation of flattenXml, which gives one line per element: the path of
// {namespace}name steps joined by slashes, then =text for content or nil for a null element.
const QString C = QStringLiteral("{urn:caixa}");
const QString I = QStringLiteral("{urn:item}");
const QString A = QStringLiteral("{http://schemas.microsoft.com/2003/10/Serialization/Arrays}");

class SoapSerializer : public testing::Test {
protected:
    // The writer takes no registry argument, so the names must go into the shared
    // remotableRegistry(). This runs once before the suite's first test, and the tests below only
    // read what it registered.
    static void SetUpTestSuite() {
        RemotableRegistry& registry = remotableRegistry();
        registry.RegisterXSClass(Item::staticType(), "urn:item", "Item2", "Item");
        registry.RegisterXSClass(Caixa::staticType(), "urn:caixa");
        registry.RegisterXSClass(Anonima::staticType(), "");
        // Enumeration items have no fallback name, so without this line writing Dias would throw.
        // Itens and Numeros are left unregistered to test their fallbacks.
        registry.RegisterExternalPropName(Caixa::staticType(), "Dias", "[ArrayItemName=\"Dia\"]");
        registry.RegisterExternalPropName(Caixa::staticType(), "Tags", "[ArrayItemName=\"Tag\"]");
    }
};

TEST_F(SoapSerializer, AContractWithNothingSetIsAnEmptyElement) {
    EXPECT_EQ(flattenXml(contractToXml(Caixa())), QStringList({C + "Caixa"}));
}

// The properties are set as Total, Ativa, Tipo, Codigo and must come out in table order. What
// counts is whether a property was set, not its value, so false and 0 are written too. Total is
// larger than 32 bits can hold, which would expose a narrowing conversion.
TEST_F(SoapSerializer, WritesOnlyTheSetPropertiesInTableOrder) {
    Caixa caixa;
    caixa.Total.set(9'000'000'000LL);
    caixa.Ativa.set(false);
    caixa.Tipo.set(Enumerated(QStringLiteral("Grande")));
    caixa.Codigo.set(0); // set to the default value: still written
    EXPECT_EQ(
        flattenXml(contractToXml(caixa)),
        QStringList({C + "Caixa", C + "Caixa/" + C + "Ativa=false", C + "Caixa/" + C + "Codigo=0",
                     C + "Caixa/" + C + "Tipo=Grande", C + "Caixa/" + C + "Total=9000000000"}));
}

// The Rotulo element belongs to the class that declares the property and stays in urn:caixa; the
// namespace changes to urn:item one level deeper, at Nome. The text must come back with its & and
// < intact, and the decimal keeps its trailing zeros.
TEST_F(SoapSerializer, NestedContractsUseTheirOwnNamespaceForTheirElements) {
    Caixa caixa;
    caixa.Rotulo.set(std::make_unique<Item>());
    caixa.Rotulo.get()->Nome.set(QStringLiteral("Frágil & <leve>"));
    caixa.Peso.set(std::make_unique<XSDecimal>(QStringLiteral("12.500")));
    EXPECT_EQ(
        flattenXml(contractToXml(caixa)),
        QStringList({C + "Caixa", C + "Caixa/" + C + "Peso=12.500", C + "Caixa/" + C + "Rotulo",
                     C + "Caixa/" + C + "Rotulo/" + I + "Nome=Frágil & <leve>"}));
}

TEST_F(SoapSerializer, ANullNestedContractIsWrittenNil) {
    Caixa caixa;
    // Setting null is not the same as leaving the property unset, which would write no element at
    // all.
    caixa.Rotulo.set(nullptr);
    EXPECT_EQ(flattenXml(contractToXml(caixa)),
              QStringList({C + "Caixa", C + "Caixa/" + C + "Rotulo nil"}));
}

TEST_F(SoapSerializer, ArraysNameTheirItems) {
    Caixa caixa;
    ObjectArray<Item> itens;
    itens.append(std::make_unique<Item>())->Nome.set(QStringLiteral("a"));
    // A null item is written as a nil element instead of being skipped, so the items after it
    // would keep their positions.
    itens.append(nullptr);
    caixa.Itens.set(std::move(itens));
    // The namespace of an item depends on its kind: strings and integers go into the arrays
    // namespace, as Tag and int do, whereas the enumeration item Dia stays in the namespace of the
    // class that holds the array.
    caixa.Numeros.set({3, -1});
    caixa.Tags.set({QStringLiteral("x")});
    caixa.Dias.set({Enumerated(QStringLiteral("Segunda"))});
    // Itens has no registered item name: its items take the item class's XML name.
    // Numeros has none either: integers are "int" of the arrays namespace.
    EXPECT_EQ(
        flattenXml(contractToXml(caixa)),
        QStringList({C + "Caixa", C + "Caixa/" + C + "Dias",
                     C + "Caixa/" + C + "Dias/" + C + "Dia=Segunda", C + "Caixa/" + C + "Itens",
                     C + "Caixa/" + C + "Itens/" + I + "Item",
                     C + "Caixa/" + C + "Itens/" + I + "Item/" + I + "Nome=a",
                     C + "Caixa/" + C + "Itens/" + I + "Item nil", C + "Caixa/" + C + "Numeros",
                     C + "Caixa/" + C + "Numeros/" + A + "int=3",
                     C + "Caixa/" + C + "Numeros/" + A + "int=-1", C + "Caixa/" + C + "Tags",
                     C + "Caixa/" + C + "Tags/" + A + "Tag=x"}));
}

TEST_F(SoapSerializer, AnEmptyArrayThatWasSetIsAnEmptyElement) {
    Caixa caixa;
    caixa.Tags.set({});
    EXPECT_EQ(flattenXml(contractToXml(caixa)),
              QStringList({C + "Caixa", C + "Caixa/" + C + "Tags"}));
}

TEST_F(SoapSerializer, AClassWithoutNamespaceWritesInTheEnclosingOne) {
    Anonima anonima;
    anonima.Texto.set(QStringLiteral("t"));
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    // The last two arguments give the enclosing namespace and the element name. Anonima has no
    // namespace of its own, so both arg0 and the Texto inside it land in urn:envelope.
    writeContract(writer, anonima, QStringLiteral("urn:envelope"), QStringLiteral("arg0"));
    EXPECT_EQ(flattenXml(xml),
              QStringList({"{urn:envelope}arg0", "{urn:envelope}arg0/{urn:envelope}Texto=t"}));
}

// Texto on its own could be written, yet it must not appear: a contract is refused as a whole,
// before its first element reaches the writer. A caller can thus catch the exception and still
// close its open Envelope properly.
TEST_F(SoapSerializer, WhatCannotBeWrittenFailsWithoutTouchingTheDocument) {
    Anonima anonima;
    anonima.Texto.set(QStringLiteral("t"));
    anonima.Dias.set({Enumerated(QStringLiteral("Segunda"))});

    NaoRegistrada solta;

    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartElement(QStringLiteral("Envelope"));
    EXPECT_THROW(writeContract(writer, anonima),
                 std::invalid_argument);                               // enumeration items unnamed
    EXPECT_THROW(writeContract(writer, solta), std::invalid_argument); // class never registered
    writer.writeEndElement();
    EXPECT_EQ(flattenXml(xml), QStringList({"{}Envelope"}));
}

} // namespace
