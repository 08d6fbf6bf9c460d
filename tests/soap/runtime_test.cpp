// The SOAP runtime's registries on their own: attribute texts, interface
// registrations and look-ups, type registrations.
#include "platform/soap/attributes.h"
#include "platform/soap/invokableregistry.h"
#include "platform/soap/remotable.h"
#include "platform/soap/remotableregistry.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace veska::platform::soap;

namespace {

// ---- attribute texts ----

struct AttributeCase {
    const char* name;
    const char* text;
    Attributes expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name when a case fails;
// without it the struct would be shown as raw bytes.
void PrintTo(const AttributeCase& row, std::ostream* out) {
    *out << row.name;
}

class SoapAttributeParse : public testing::TestWithParam<AttributeCase> {};

// The whole Attributes value is compared, so a field that the text does not mention must also come
// back empty. The expected rows list return name, namespace and item name in that order.
TEST_P(SoapAttributeParse, ReadsTheKnownNames) {
    EXPECT_EQ(parseAttributes(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

// The lambda turns the row name into the test name, for example
// Cases/SoapAttributeParse.ReadsTheKnownNames/ReturnName. Names must therefore be unique and hold
// just letters, digits and underscores. The EmptyValue row shows that a quoted empty value
// compares equal to no attribute at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoapAttributeParse,
    testing::Values(
        AttributeCase{"Empty", "", {}}, AttributeCase{"Blank", "   ", {}},
        AttributeCase{"ReturnName",
                      "[ReturnName=\"AdicionarCargaResult\"]",
                      {"AdicionarCargaResult", {}, {}}},
        AttributeCase{"NamespaceAndItem",
                      "[Namespace=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\", "
                      "ArrayItemName=\"int\"]",
                      {{}, "http://schemas.microsoft.com/2003/10/Serialization/Arrays", "int"}},
        AttributeCase{
            "SpacesAroundTokens", " [ ArrayItemName = \"Motorista\" ] ", {{}, {}, "Motorista"}},
        AttributeCase{"EmptyValue", "[Namespace=\"\"]", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST may share this suite name because the parameterised cases are registered under the
// prefix Cases/, so GoogleTest does not see two fixtures in one suite.
TEST(SoapAttributeParse, RefusesMalformedTexts) {
    const char* malformed[] = {
        "Namespace=\"urn:a\"",                   // no brackets
        "[Namespace=\"urn:a\"",                  // no closing bracket
        "[Namespace=urn:a]",                     // value not quoted
        "[Namespace=\"urn:a]",                   // no closing quote
        "[Color=\"red\"]",                       // unknown name
        "[=\"x\"]",                              // no name
        "[Namespace=\"a\", Namespace=\"b\"]",    // given twice
        "[Namespace=\"a\" ArrayItemName=\"b\"]", // no comma
        "[Namespace=\"a\",]",                    // comma at the end
    };
    // The text is streamed into the failure message because all rows run through the same line.
    for (const char* text : malformed)
        EXPECT_THROW(parseAttributes(QString::fromUtf8(text)), std::invalid_argument) << text;
}

// The output order is fixed as return name, namespace, item name. Empty fields are left out, and
// with nothing set the result is an empty string rather than a pair of brackets.
TEST(SoapAttributeFormat, WritesWhatParseReads) {
    const Attributes all{"r", "urn:n", "item"};
    EXPECT_EQ(formatAttributes(all),
              "[ReturnName=\"r\", Namespace=\"urn:n\", ArrayItemName=\"item\"]");
    EXPECT_EQ(parseAttributes(formatAttributes(all)), all);
    EXPECT_EQ(formatAttributes({}), QString());
    EXPECT_EQ(formatAttributes({{}, {}, "Protocolos"}), "[ArrayItemName=\"Protocolos\"]");
}

// ---- invokable-interface registry ----

constexpr const char* kCalcOperations[] = {"Somar", "Dividir", "Listar"};
// A signature is a list of name:type pairs separated by spaces, followed by the result type. In
// Listar, filtro has no type and the closing ellipsis stands for further parameters of type
// string. Dividir has no row on purpose: it exercises the fallback to the common parameters.
constexpr OperationSignature kCalcSignatures[] = {
    {"Somar", "a:int b:int", "int"},
    {"Listar", "filtro ...:string"},
};
// The last argument holds the common parameters, used for operations without a signature. Its bare
// ellipsis says that more parameters may follow without giving their type.
constexpr InterfaceType ICalc{"ICalc", kCalcOperations, kCalcSignatures, "x:int ..."};

constexpr const char* kBareOperations[] = {"Ping"};
// With neither signatures nor common parameters, nothing is known about what Ping takes, which is
// a different answer from taking no parameters.
constexpr InterfaceType IBare{"IBare", kBareOperations};

class SoapInvokableRegistry : public testing::Test {
protected:
    // RegisterInterface has to come first, since the later calls throw for an interface the
    // registry does not know. GoogleTest builds a new fixture for each test, so a test may change
    // or clear the registry without affecting the next.
    void SetUp() override {
        registry.RegisterInterface(ICalc, "urn:calc", "utf-8", "", "");
        // The placeholder is filled in at look-up: asking for Dividir gives urn:calc#Dividir.
        registry.RegisterDefaultSOAPAction(ICalc, "urn:calc#%operationName%");
        registry.RegisterInvokeOptions(ICalc, InvokeOption::Document);
        registry.RegisterMethodInfo(ICalc, "Somar", "", "[ReturnName=\"SomarResult\"]",
                                    XmlOption::Optional | XmlOption::Nillable);
        registry.RegisterParamInfo(ICalc, "Somar", "a", "", "[Namespace=\"urn:n\"]",
                                   XmlOption::Nillable);
        // SomarResult is not a parameter in the signature. The return element keeps its namespace
        // and item name in the same table as the parameters, filed under the name given by
        // ReturnName above.
        registry.RegisterParamInfo(ICalc, "Somar", "SomarResult", "",
                                   "[Namespace=\"urn:r\", ArrayItemName=\"int\"]",
                                   XmlOption::Nillable);
        registry.RegisterInterface(IBare, "urn:bare", "", "", "");
    }
    InvokableRegistry registry;
};

TEST_F(SoapInvokableRegistry, ResolvesWhatWasRegistered) {
    // An unknown name gives a null pointer here, not an exception, so the ASSERT below must stop
    // the test before calc is dereferenced.
    const InterfaceRegistration* calc = registry.find(u"ICalc");
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->nameSpace, "urn:calc");
    EXPECT_EQ(calc->encoding, "utf-8");
    EXPECT_EQ(calc->style, InvokeStyle::Document);
    // IBare never had invoke options registered, so this is the default style.
    EXPECT_EQ(registry.find(u"IBare")->style, InvokeStyle::Rpc);
    EXPECT_EQ(registry.find(u"INada"), nullptr);
    EXPECT_EQ(registry.interfaceNames(), QStringList({"ICalc", "IBare"}));
    EXPECT_EQ(registry.operations(u"ICalc"), QStringList({"Somar", "Dividir", "Listar"}));

    EXPECT_EQ(registry.soapAction(u"ICalc", u"Dividir"), "urn:calc#Dividir");
    // A known operation without a default action yields an empty string; an unknown interface or
    // operation throws instead.
    EXPECT_EQ(registry.soapAction(u"IBare", u"Ping"), QString()); // no default action

    EXPECT_EQ(registry.returnElement(u"ICalc", u"Somar"), "SomarResult");
    EXPECT_EQ(registry.returnElement(u"ICalc", u"Dividir"), std::nullopt);
    // The options combine as bits: Optional with Nillable gives 5, while Nillable alone gives 4,
    // as the parameter check below shows.
    EXPECT_EQ(registry.methodInfo(u"ICalc", u"Somar")->options.toInt(), 5);

    // The entries come back in the order they were registered, so a is first and SomarResult
    // second.
    const QList<ParamInfo> params = registry.paramInfos(u"ICalc", u"Somar");
    ASSERT_EQ(params.size(), 2);
    EXPECT_EQ(params[0].name, "a");
    EXPECT_EQ(params[0].nameSpace, "urn:n");
    EXPECT_EQ(params[1].name, "SomarResult");
    EXPECT_EQ(params[1].arrayItemName, "int");
    EXPECT_EQ(params[1].options.toInt(), 4);
    // The signature declares b, but no details were registered for it. paramInfo reports
    // registrations, while declaredParameters reports signatures.
    EXPECT_FALSE(registry.paramInfo(u"ICalc", u"Somar", u"b").has_value());
}

TEST_F(SoapInvokableRegistry, RefusesUnknownInterfacesAndOperations) {
    EXPECT_THROW(registry.soapAction(u"INada", u"Somar"), std::invalid_argument);
    EXPECT_THROW(registry.soapAction(u"ICalc", u"Multiplicar"), std::invalid_argument);
    EXPECT_THROW(registry.paramInfos(u"ICalc", u"somar"), std::invalid_argument); // case counts
    // Registering details checks the operation name against the interface's list, so a misspelt
    // name fails at registration instead of being stored where no call would find it.
    EXPECT_THROW(registry.RegisterMethodInfo(ICalc, "Multiplicar", "", "", XmlOption::None),
                 std::invalid_argument);
    EXPECT_THROW(registry.RegisterParamInfo(ICalc, "Somar", "", "", "", XmlOption::None),
                 std::invalid_argument);
    EXPECT_THROW(
        registry.RegisterParamInfo(ICalc, "Somar", "a", "", "[Cor=\"x\"]", XmlOption::None),
        std::invalid_argument);

    // Static storage matters if the constexpr InterfaceType is to refer to ops, because the
    // address of an automatic array is not a constant expression.
    static constexpr const char* ops[] = {"X"};
    static constexpr InterfaceType unregistered{"INova", ops};
    EXPECT_THROW(registry.RegisterDefaultSOAPAction(unregistered, "urn:x"), std::invalid_argument);
    EXPECT_THROW(registry.RegisterMethodInfo(unregistered, "X", "", "", XmlOption::None),
                 std::invalid_argument);
}

// The key is interface, operation and parameter name. The new entry takes the old one's position,
// so params[0] is still a and the size stays 2.
TEST_F(SoapInvokableRegistry, RegisteringAgainReplacesInsteadOfAdding) {
    registry.RegisterParamInfo(ICalc, "Somar", "a", "", "[Namespace=\"urn:outro\"]",
                               XmlOption::None);
    const QList<ParamInfo> params = registry.paramInfos(u"ICalc", u"Somar");
    ASSERT_EQ(params.size(), 2);
    EXPECT_EQ(params[0].nameSpace, "urn:outro");

    // A second RegisterInterface starts the interface afresh, in its old place.
    registry.RegisterInterface(ICalc, "urn:calc2", "utf-8", "", "");
    EXPECT_EQ(registry.interfaceNames(), QStringList({"ICalc", "IBare"}));
    EXPECT_EQ(registry.find(u"ICalc")->nameSpace, "urn:calc2");
    // Starting afresh drops what was hung on the old registration: the parameter details are gone
    // and the style falls back from Document to Rpc. Code that registers an interface again must
    // repeat those calls too.
    EXPECT_TRUE(registry.paramInfos(u"ICalc", u"Somar").isEmpty());
    EXPECT_EQ(registry.find(u"ICalc")->style, InvokeStyle::Rpc);

    registry.clear();
    EXPECT_TRUE(registry.interfaceNames().isEmpty());
}

TEST_F(SoapInvokableRegistry, DeclaredParametersFollowTheSignatures) {
    const auto somar = registry.declaredParameters(u"ICalc", u"Somar");
    ASSERT_TRUE(somar);
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping;
    // without them the commas in the list would split the macro arguments.
    EXPECT_EQ(somar->parameters, (QList<ParamDecl>{{"a", "int"}, {"b", "int"}}));
    EXPECT_TRUE(somar->complete);
    EXPECT_EQ(somar->resultType, "int");

    const auto listar = registry.declaredParameters(u"ICalc", u"Listar");
    EXPECT_EQ(listar->parameters, (QList<ParamDecl>{{"filtro", ""}})); // type not known
    // An ellipsis makes the list incomplete, and the type after its colon becomes furtherType.
    // Somar has no ellipsis and is complete.
    EXPECT_FALSE(listar->complete);
    EXPECT_EQ(listar->furtherType, "string");

    // Without a signature of its own an operation takes the common parameters.
    const auto dividir = registry.declaredParameters(u"ICalc", u"Dividir");
    EXPECT_EQ(dividir->parameters, (QList<ParamDecl>{{"x", "int"}}));
    EXPECT_FALSE(dividir->complete);
    EXPECT_EQ(dividir->furtherType, QString());

    // No value means that the parameters are unknown, so a caller can tell it from an empty but
    // complete list.
    EXPECT_FALSE(registry.declaredParameters(u"IBare", u"Ping").has_value());
}

// The four faults are a signature for an operation that is not listed, a parameter after the
// ellipsis, a colon with no type behind it, and a common parameter without a name.
TEST(SoapInvokableRegistryChecks, FaultySignaturesAreRefusedAtRegistration) {
    constexpr const char* ops[] = {"A"};
    constexpr OperationSignature wrongOperation[] = {{"B", "x:int"}};
    constexpr OperationSignature ellipsisNotLast[] = {{"A", "... x:int"}};
    constexpr OperationSignature emptyType[] = {{"A", "x:"}};
    const InterfaceType faulty[] = {{"I1", ops, wrongOperation},
                                    {"I2", ops, ellipsisNotLast},
                                    {"I3", ops, emptyType},
                                    {"I4", ops, {}, ":int"}};
    InvokableRegistry registry;
    for (const InterfaceType& type : faulty)
        EXPECT_THROW(registry.RegisterInterface(type, "urn:x", "", "", ""), std::invalid_argument)
            << type.name;
    // A refused registration must leave nothing behind, not even the interface's name.
    EXPECT_TRUE(registry.interfaceNames().isEmpty());
}

// ---- remotable-type registry ----

class Folha final : public Contract<Folha> {
public:
    Property<QString> Nome;
    // Defined further down, after kFolha, because the property table takes the address of
    // Folha::Nome and so needs the complete class.
    static const ClassType& staticType();
};

class Galho final : public Contract<Galho> {
public:
    Property<ObjectArray<Folha>> Folhas;
    Property<qint32> Idade;
    static const ClassType& staticType();
};

constexpr PropertyInfo kFolha[] = {property<&Folha::Nome>("Nome")};
// Kind and item class are deduced from the member's type, so the table cannot disagree with the
// class. The tests below rely on this order: Folhas is entry 0 and Idade entry 1.
constexpr PropertyInfo kGalho[] = {property<&Galho::Folhas>("Folhas"),
                                   property<&Galho::Idade>("Idade")};

const ClassType& Folha::staticType() {
    // One static object per class lets the tests compare classes by address. Its name, Folha2,
    // differs from the XML name Folha registered later, which keeps the two notions apart.
    static constexpr ClassType type{"Folha2", kFolha};
    return type;
}
const ClassType& Galho::staticType() {
    static constexpr ClassType type{"Galho", kGalho};
    return type;
}

TEST(SoapPropertyTable, TakesKindAndItemClassFromTheMember) {
    EXPECT_EQ(kGalho[0].kind, PropertyKind::ObjectArray);
    // itemClass is a function pointer, called here to reach the item's type. It is null for kinds
    // without items, such as Idade, so it must be checked before it is called.
    EXPECT_EQ(&kGalho[0].itemClass(), &Folha::staticType());
    EXPECT_EQ(kGalho[1].kind, PropertyKind::Integer);
    EXPECT_EQ(kGalho[1].itemClass, nullptr);
    // Comparing addresses shows that property returns the table's own entry and not a copy.
    EXPECT_EQ(Galho::staticType().property("Idade"), &kGalho[1]);
    EXPECT_EQ(Galho::staticType().property("idade"), nullptr);
}

TEST(SoapRemotableRegistry, NamesClassesTypesAndItems) {
    RemotableRegistry registry;
    registry.RegisterXSClass(Folha::staticType(), "urn:arvore", "Folha2", "Folha");
    // Without the two name arguments the XML name is the class name, here Galho.
    registry.RegisterXSClass(Galho::staticType(), "urn:arvore");
    constexpr XSType arrayOfFolha{"ArrayOfFolha", XSTypeKind::Array, &Folha::staticType};
    registry.RegisterXSInfo(arrayOfFolha, "urn:arvore");
    registry.RegisterExternalPropName(Galho::staticType(), "Folhas", "[ArrayItemName=\"Folha\"]");

    EXPECT_EQ(registry.xmlName(Folha::staticType()), (XmlName{"urn:arvore", "Folha"}));
    EXPECT_EQ(registry.find(Folha::staticType())->className, "Folha2");
    EXPECT_EQ(registry.xmlName(Galho::staticType()), (XmlName{"urn:arvore", "Galho"}));
    EXPECT_EQ(registry.classByXmlName(u"urn:arvore", u"Folha"), &Folha::staticType());
    EXPECT_EQ(registry.classByXmlName(u"urn:outra", u"Folha"), nullptr);
    EXPECT_EQ(registry.find(arrayOfFolha)->xmlTypeName, "ArrayOfFolha");
    EXPECT_EQ(registry.itemName(Galho::staticType(), u"Folhas"), "Folha");
    // A property with no registered item name yields an empty string, which leaves the choice of
    // name to the caller.
    EXPECT_EQ(registry.itemName(Galho::staticType(), u"Idade"), QString());

    // Registering again replaces; it does not add a second entry.
    registry.RegisterXSClass(Folha::staticType(), "urn:nova", "Folha2", "Folha");
    // Two classes were registered and one of them twice, so the count stays 2.
    EXPECT_EQ(registry.classCount(), 2);
    EXPECT_EQ(registry.xmlName(Folha::staticType()).nameSpace, "urn:nova");

    registry.clear();
    EXPECT_EQ(registry.classCount(), 0);
    EXPECT_EQ(registry.typeCount(), 0);
    EXPECT_THROW(registry.xmlName(Folha::staticType()), std::invalid_argument);
}

// An item name needs a property that exists, holds an array, and an attribute text that really
// gives ArrayItemName. The final count shows that the refused calls stored nothing.
TEST(SoapRemotableRegistry, RefusesItemNamesThatCannotApply) {
    RemotableRegistry registry;
    EXPECT_THROW(
        registry.RegisterExternalPropName(Galho::staticType(), "Idade", "[ArrayItemName=\"x\"]"),
        std::invalid_argument); // not an array
    EXPECT_THROW(
        registry.RegisterExternalPropName(Galho::staticType(), "Raizes", "[ArrayItemName=\"x\"]"),
        std::invalid_argument); // no such property
    EXPECT_THROW(
        registry.RegisterExternalPropName(Galho::staticType(), "Folhas", "[Namespace=\"urn:x\"]"),
        std::invalid_argument); // no item name
    EXPECT_EQ(registry.itemNameCount(), 0);
}

TEST(SoapRemotableOwnership, AnOwnerFreesItsNestedObjectsAndArrays) {
    // The live count is shared by all remotable objects, so the test measures differences from
    // this starting value instead of expecting zero.
    const long before = Remotable::liveInstances();
    {
        // The inner block ends the owner's life before the last check, which must find the count
        // back at its start.
        Galho galho;
        ObjectArray<Folha> folhas;
        for (int i = 0; i < 3; ++i)
            folhas.append(std::make_unique<Folha>())->Nome.set(QString::number(i));
        galho.Folhas.set(std::move(folhas));
        // One Galho plus three Folha objects makes four; the array itself is not counted.
        EXPECT_EQ(Remotable::liveInstances(), before + 4);
        EXPECT_EQ(galho.Folhas.get().at(2)->Nome.get(), "2");

        // Setting a new array frees the old items.
        ObjectArray<Folha> outra;
        outra.append(std::make_unique<Folha>());
        galho.Folhas.set(std::move(outra));
        // The three old items were freed by the set, which leaves galho and the one new item.
        EXPECT_EQ(Remotable::liveInstances(), before + 2);
    }
    EXPECT_EQ(Remotable::liveInstances(), before);
}

TEST(SoapScalarWrappers, DecimalAcceptsOnlyDecimalNumbers) {
    // The text is kept as written and not normalised: the plus sign in +7 and the bare point in
    // 10. survive.
    for (const char* good : {"0", "-1234.50", "+7", "0.001", ".5", "10."})
        EXPECT_EQ(XSDecimal(QString::fromLatin1(good)).text(), QString::fromLatin1(good));
    for (const char* bad : {"", "1,50", "1e3", "1.2.3", "abc", " 1", "--1", "1 000"})
        EXPECT_THROW(XSDecimal(QString::fromLatin1(bad)), std::invalid_argument) << bad;

    XSDecimal value(QStringLiteral("1"));
    EXPECT_THROW(value.setDecimal(QStringLiteral("x")), std::invalid_argument);
    EXPECT_EQ(value.text(), "1"); // a refused value leaves the old one
}

TEST(SoapScalarWrappers, DateTimeTravelsInIsoFormWithItsOffset) {
    // The zone is given in seconds: -3 * 3600 is -10800, written as -03:00. The 250 milliseconds
    // appear as .250.
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 30, 0, 250), QTimeZone(-3 * 3600));
    EXPECT_EQ(XSDateTime(when).text(), "2024-03-05T14:30:00.250-03:00");
    // The braces matter: with parentheses the statement could be read as declaring a function, and
    // nothing would be constructed or thrown.
    EXPECT_THROW(XSDateTime{QDateTime()}, std::invalid_argument);
}

} // namespace
