// The data contracts of the bindings: their registrations, their element tables and
// how they are written.
#include "platform/soap/remotableregistry.h"
#include "platform/soap/xmlserializer.h"
#include "soap/CargaIntegracao2.h"
#include "soap/WS_PamCard.h"
#include "soap/appservercontracts.h"
#include "soap/bindings.h"
#include "tests/soap/xmlflatten.h"

#include <gtest/gtest.h>
#include <map>

using namespace veska::platform::soap;
using namespace veska::soap::WSCargas;
using veska::soap::WS_PamCard::fieldTO;
using veska::soap::WS_PamCard::requestTO;

namespace {

const QString kSgt = QStringLiteral("http://schemas.datacontract.org/2004/07/SGT.WebService");
const QString kCarga = QStringLiteral(
    "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Carga");
// Prefixes in the "{namespace}name" form that flattenXml() gives to elements. S + "Status"
// therefore stands for Status in the SGT namespace, and K does the same for the cargo contracts.
const QString S = u'{' + kSgt + u'}';
const QString K = u'{' + kCarga + u'}';

class SoapContracts : public testing::Test {
protected:
    void SetUp() override { veska::soap::registerAll(); }
};

struct ClassCase {
    // A pointer to the static function, not to its result, so the description is fetched when the
    // row is checked.
    const ClassType& (*type)();
    const char* nameSpace;
    const char* xmlName;
};

TEST_F(SoapContracts, ClassesTravelUnderTheirXmlNames) {
    // The C++ names can carry a trailing number that must not reach the XML: Protocolos4 is
    // written as Protocolos and RetornoOfint2 as RetornoOfint. Pessoa2 and Veiculo2 are expected
    // without a namespace of their own.
    const ClassCase cases[] = {
        {&RetornoOfboolean2::staticType, "http://schemas.datacontract.org/2004/07/SGT.WebService",
         "RetornoOfboolean"},
        {&RetornoOfint2::staticType, "http://schemas.datacontract.org/2004/07/SGT.WebService",
         "RetornoOfint"},
        {&RetornoOfstring2::staticType, "http://schemas.datacontract.org/2004/07/SGT.WebService",
         "RetornoOfstring"},
        {&RetornoOfArrayOfCargaIntegracaoVQbIXuKl2::staticType,
         "http://schemas.datacontract.org/2004/07/SGT.WebService",
         "RetornoOfArrayOfCargaIntegracaoVQbIXuKl"},
        {&RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2::staticType,
         "http://schemas.datacontract.org/2004/07/SGT.WebService",
         "RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU"},
        {&Protocolos4::staticType,
         "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Carga",
         "Protocolos"},
        {&CargaIntegracao2::staticType,
         "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Carga",
         "CargaIntegracao"},
        {&Pessoa2::staticType, "", "Pessoa"},
        {&Veiculo2::staticType, "", "Veiculo"},
        {&veska::soap::WS_MDE::NFeStruct::staticType, "urn:U_SDM", "NFeStruct"},
        {&veska::soap::WS_CEP::CepStruct::staticType, "urn:ActionWebService", "CepStruct"},
    };
    for (const ClassCase& row : cases) {
        SCOPED_TRACE(row.xmlName);
        EXPECT_EQ(remotableRegistry().xmlName(row.type()),
                  (XmlName{QString::fromLatin1(row.nameSpace), QString::fromLatin1(row.xmlName)}));
        // The registry keeps the C++ name, number included, beside the XML name. The text is built
        // from pointer and length, so it does not depend on a terminating zero.
        EXPECT_EQ(remotableRegistry().find(row.type())->className,
                  QString::fromUtf8(row.type().name.data(), qsizetype(row.type().name.size())));
    }
    // PamCard's two contracts share the provider's namespace with its answer type.
    const QString pamCard = remotableRegistry().xmlName(requestTO::staticType()).nameSpace;
    EXPECT_FALSE(pamCard.isEmpty());
    EXPECT_EQ(remotableRegistry().xmlName(fieldTO::staticType()).nameSpace, pamCard);
}

TEST_F(SoapContracts, ArrayAndAliasTypesAreRegisteredByName) {
    struct TypeCase {
        QString nameSpace;
        const char* name;
        XSTypeKind kind;
        // Each row fills in either this or itemType: contract arrays name the class of their
        // items, while scalar arrays and aliases name a simple type.
        const ClassType* itemClass;
        const char* itemType;
    };
    const QString pamCard = remotableRegistry().xmlName(requestTO::staticType()).nameSpace;
    const QString arrays =
        QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays");
    const TypeCase cases[] = {
        {pamCard, "responseTO", XSTypeKind::Array, &fieldTO::staticType(), ""},
        {"urn:U_SDM", "NFeStructArray", XSTypeKind::Array,
         &veska::soap::WS_MDE::NFeStruct::staticType(), ""},
        {"urn:ActionWebService", "CepStructArray", XSTypeKind::Array,
         &veska::soap::WS_CEP::CepStruct::staticType(), ""},
        {"http://tempuri.org/", "ObterDadosNFeResult", XSTypeKind::ScalarAlias, nullptr, "string"},
        {"http://tempuri.org/", "ObterListagemNFeResult", XSTypeKind::ScalarAlias, nullptr,
         "string"},
        {kCarga, "ArrayOfCargaIntegracao", XSTypeKind::Array, &CargaIntegracao2::staticType(), ""},
        {kCarga, "ArrayOfProtocolos", XSTypeKind::Array, &Protocolos4::staticType(), ""},
        {arrays, "ArrayOfint", XSTypeKind::Array, nullptr, "int"},
        {arrays, "ArrayOfstring", XSTypeKind::Array, nullptr, "string"},
    };
    for (const TypeCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Looks up by XML namespace and name together. The same pair identifies the type in a
        // message, so a wrong namespace fails here even if the name is right.
        const TypeRegistration* found =
            remotableRegistry().typeByXmlName(row.nameSpace, QString::fromLatin1(row.name));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->type->kind, row.kind);
        // The member is a function pointer and may be null, hence the test before the call.
        // Comparing addresses works because staticType() returns a reference to one description
        // per class.
        EXPECT_EQ(found->type->itemClass ? &found->type->itemClass() : nullptr, row.itemClass);
        EXPECT_EQ(found->type->itemType, row.itemType);
    }
}

TEST_F(SoapContracts, ElementsAreInOrdinalOrderInEveryRegisteredClass) {
    // Lowercase after uppercase, as the platform's schemas order them.
    const std::vector<const ClassType*> classes = {
        &Protocolos4::staticType(),       &CargaIntegracao2::staticType(),
        &RetornoOfboolean2::staticType(), &PaginacaoOfProtocolosVQbIXuKl::staticType(),
        &requestTO::staticType(),         &fieldTO::staticType()};
    // Each element is compared with its predecessor, starting at the second. The strict comparison
    // also rejects an element listed twice.
    for (const ClassType* type : classes) {
        ASSERT_NE(remotableRegistry().find(*type), nullptr);
        for (std::size_t i = 1; i < type->properties.size(); ++i)
            EXPECT_LT(type->properties[i - 1].element, type->properties[i].element) << type->name;
    }
    // Lowercase letters sort after uppercase ones, so this element comes after Remetente. A
    // case-insensitive sort would give another order.
    EXPECT_EQ(Protocolos4::staticType().properties.back().element, "protocoloIntegracaoPedido");
}

TEST_F(SoapContracts, TheEnvelopeAndThePageHaveTheirElements) {
    std::vector<std::string_view> envelope;
    for (const PropertyInfo& info :
         RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2::staticType().properties)
        envelope.push_back(info.element);
    // The exact list in writing order. Status comes last because of its name, not because of when
    // it is set.
    EXPECT_EQ(envelope, (std::vector<std::string_view>{"CodigoMensagem", "DataRetorno", "Mensagem",
                                                       "Objeto", "Status"}));
    const ClassType& page = PaginacaoOfProtocolosVQbIXuKl::staticType();
    // Fatal, since both positions are read below.
    ASSERT_EQ(page.properties.size(), 2u);
    EXPECT_EQ(page.properties[0].kind, PropertyKind::ObjectArray);
    EXPECT_EQ(&page.properties[0].itemClass(), &Protocolos4::staticType());
    // The array element is Itens, and each item inside it is called Protocolos, without the number
    // of the C++ class.
    EXPECT_EQ(remotableRegistry().itemName(page, u"Itens"), "Protocolos");
    EXPECT_EQ(page.properties[1].kind, PropertyKind::Integer);
    // Both tables are marked as not partial, in contrast to CargaIntegracao2, which is expected to
    // be partial.
    EXPECT_FALSE(page.partial);
    EXPECT_FALSE(Protocolos4::staticType().partial);
}

TEST_F(SoapContracts, CargaIntegracaoHoldsTheNamedElementsWithTheirKinds) {
    const ClassType& type = CargaIntegracao2::staticType();
    EXPECT_TRUE(type.partial);

    // Reading a kind that never occurred creates it with the value 0, so the lookups below are
    // valid for any kind.
    std::map<PropertyKind, int> kinds;
    int decimals = 0;
    for (const PropertyInfo& info : type.properties) {
        ++kinds[info.kind];
        // The kind is tested first because itemClass may be null for other kinds. Decimals have no
        // kind of their own: they are objects whose class is XSDecimal.
        if (info.kind == PropertyKind::Object && &info.itemClass() == &XSDecimal::staticType())
            ++decimals;
    }
    EXPECT_EQ(type.properties.size(), 59u);
    EXPECT_EQ(kinds[PropertyKind::Text], 13);
    // 15 contract objects and 8 decimals share this kind, 23 in all.
    EXPECT_EQ(kinds[PropertyKind::Object], 15 + 8);
    EXPECT_EQ(decimals, 8);
    EXPECT_EQ(kinds[PropertyKind::Boolean], 5);
    EXPECT_EQ(kinds[PropertyKind::Integer], 4);
    EXPECT_EQ(kinds[PropertyKind::Enumeration], 3);
    // The three array kinds are counted together. The groups add up to the total: 13 + 23 + 5 + 4
    // + 3 + 11 = 59, so no element has a kind outside those counted.
    EXPECT_EQ(kinds[PropertyKind::ObjectArray] + kinds[PropertyKind::TextArray] +
                  kinds[PropertyKind::EnumerationArray],
              11);

    struct ElementCase {
        const char* element;
        PropertyKind kind;
        const ClassType* itemClass;
        // Name of the items inside an array element. It is empty for single values and also for
        // DiasRestricaoEntrega, whose items have no registered name.
        const char* itemName;
    };
    const ElementCase cases[] = {
        {"Adicional7", PropertyKind::Text, nullptr, ""},
        {"DataPrevisaoEntrega", PropertyKind::Text, nullptr, ""},
        {"PesoBruto", PropertyKind::Object, &XSDecimal::staticType(), ""},
        {"ValorFreteCobradoCliente", PropertyKind::Object, &XSDecimal::staticType(), ""},
        {"Remetente", PropertyKind::Object, &Pessoa2::staticType(), ""},
        {"Tomador", PropertyKind::Object, &Pessoa2::staticType(), ""},
        {"Veiculo", PropertyKind::Object, &Veiculo2::staticType(), ""},
        {"Origem", PropertyKind::Object, &Endereco::staticType(), ""},
        {"FecharCargaAutomaticamente", PropertyKind::Boolean, nullptr, ""},
        {"CFOP", PropertyKind::Integer, nullptr, ""},
        {"FormaAverbacaoCTE", PropertyKind::Enumeration, nullptr, ""},
        {"Motoristas", PropertyKind::ObjectArray, &Motorista::staticType(), "Motorista"},
        {"NotasFiscais", PropertyKind::ObjectArray, &NotaFiscal::staticType(), "NotaFiscal"},
        {"Lacres", PropertyKind::TextArray, nullptr, "string"},
        {"CNPJsDestinatariosNaoAutorizados", PropertyKind::TextArray, nullptr, "string"},
        {"DiasRestricaoEntrega", PropertyKind::EnumerationArray, nullptr, ""},
    };
    for (const ElementCase& row : cases) {
        SCOPED_TRACE(row.element);
        const PropertyInfo* info = type.property(row.element);
        // Fatal, because property() gives null for an unknown element and info is read below.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->kind, row.kind);
        EXPECT_EQ(info->itemClass ? &info->itemClass() : nullptr, row.itemClass);
        EXPECT_EQ(remotableRegistry().itemName(type, QString::fromLatin1(row.element)),
                  QString::fromLatin1(row.itemName));
    }
}

// ---- writing ----

TEST_F(SoapContracts, RetornoOfboolean2TravelsAsRetornoOfboolean) {
    RetornoOfboolean2 retorno;
    // Set in a different order from the expected output on purpose: writing follows the element
    // table, so Mensagem comes before Objeto and Status. CodigoMensagem and DataRetorno are not
    // set and don't appear.
    retorno.Status.set(true);
    retorno.Objeto.set(true);
    retorno.Mensagem.set(QStringLiteral("Carga adicionada"));
    EXPECT_EQ(flattenXml(contractToXml(retorno)),
              QStringList({S + "RetornoOfboolean",
                           S + "RetornoOfboolean/" + S + "Mensagem=Carga adicionada",
                           S + "RetornoOfboolean/" + S + "Objeto=true",
                           S + "RetornoOfboolean/" + S + "Status=true"}));
}

TEST_F(SoapContracts, OptionalElementsNeverSetAreLeftOut) {
    Protocolos4 protocolo;
    // With nothing set, just the root element is left.
    EXPECT_EQ(flattenXml(contractToXml(protocolo)), QStringList({K + "Protocolos"}));

    protocolo.protocoloIntegracaoCarga.set(4711);
    protocolo.Remetente.set(nullptr); // set, but to nothing: written nil
    // Remetente was set last but is written first, since uppercase R sorts before lowercase p.
    EXPECT_EQ(flattenXml(contractToXml(protocolo)),
              QStringList({K + "Protocolos", K + "Protocolos/" + K + "Remetente nil",
                           K + "Protocolos/" + K + "protocoloIntegracaoCarga=4711"}));

    CargaIntegracao2 carga;
    carga.Adicional1.set(QString()); // an empty text that was set is still sent
    // Three states have to stay distinct: not set gives no element, a null object gives an element
    // marked nil, and an empty text gives a plain empty element.
    EXPECT_EQ(flattenXml(contractToXml(carga)),
              QStringList({K + "CargaIntegracao", K + "CargaIntegracao/" + K + "Adicional1"}));
}

TEST_F(SoapContracts, APageOfProtocolsInItsEnvelope) {
    auto page = std::make_unique<PaginacaoOfProtocolosVQbIXuKl>();
    ObjectArray<Protocolos4> items;
    // append() takes ownership and returns a pointer to the stored item, which allows filling it
    // in the same statement.
    items.append(std::make_unique<Protocolos4>())->protocoloIntegracaoPedido.set(7);
    // The array owns its items, so it is moved into the page, and the page is then moved into the
    // envelope. From there on everything belongs to retorno.
    page->Itens.set(std::move(items));
    page->NumeroTotalDeRegistro.set(1);

    RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2 retorno;
    retorno.Objeto.set(std::move(page));
    retorno.Status.set(true);
    // The root carries the XML name, without the trailing 2 of the C++ class.
    const QString root = S + "RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU";
    // The page has no namespace of its own: its elements stay in the envelope's.
    EXPECT_EQ(
        flattenXml(contractToXml(retorno)),
        QStringList({root, root + "/" + S + "Objeto", root + "/" + S + "Objeto/" + S + "Itens",
                     root + "/" + S + "Objeto/" + S + "Itens/" + K + "Protocolos",
                     root + "/" + S + "Objeto/" + S + "Itens/" + K + "Protocolos/" + K +
                         "protocoloIntegracaoPedido=7",
                     root + "/" + S + "Objeto/" + S + "NumeroTotalDeRegistro=1",
                     root + "/" + S + "Status=true"}));
}

TEST_F(SoapContracts, ACargoWithDecimalsNestedPartiesAndArrays) {
    CargaIntegracao2 carga;
    carga.CodigoPedidoCliente.set(QStringLiteral("PED-1"));
    // The decimal is built from text and has to come out with the same digits. Going through a
    // floating-point number would lose the trailing zeros of "1250.500".
    carga.PesoBruto.set(std::make_unique<XSDecimal>(QStringLiteral("1250.500")));
    carga.Remetente.set(std::make_unique<Pessoa2>());
    carga.Lacres.set({QStringLiteral("L1"), QStringLiteral("L2")});
    ObjectArray<Motorista> motoristas;
    motoristas.append(std::make_unique<Motorista>());
    carga.Motoristas.set(std::move(motoristas));
    carga.CargaPaletizada.set(true);

    // Namespace of the items of a text array. The Lacres element itself stays in the cargo
    // namespace; only the string elements inside it change.
    const QString A = QStringLiteral("{http://schemas.microsoft.com/2003/10/Serialization/Arrays}");
    const QString r = K + "CargaIntegracao/";
    // Elements follow the table, not the order of the calls: CargaPaletizada was set last and
    // comes first. Remetente and the Motorista item were created but left empty, so they appear as
    // elements without content.
    EXPECT_EQ(flattenXml(contractToXml(carga)),
              QStringList({K + "CargaIntegracao", r + K + "CargaPaletizada=true",
                           r + K + "CodigoPedidoCliente=PED-1", r + K + "Lacres",
                           r + K + "Lacres/" + A + "string=L1", r + K + "Lacres/" + A + "string=L2",
                           r + K + "Motoristas", r + K + "Motoristas/" + K + "Motorista",
                           r + K + "PesoBruto=1250.500", r + K + "Remetente"}));

    // Enumeration arrays have no known item name: refused, not guessed.
    carga.DiasRestricaoEntrega.set({Enumerated(QStringLiteral("Domingo"))});
    // The cargo was written without trouble a moment ago, so the added array alone causes the
    // exception. Callers have to leave this element unset to get a document.
    EXPECT_THROW(contractToXml(carga), std::invalid_argument);
}

TEST_F(SoapContracts, PamCardFieldsAreNamedFields) {
    requestTO request;
    request.context.set(QStringLiteral("FindCard"));
    ObjectArray<fieldTO> fields;
    // Points into the array and is used before the array is moved into the request, so the item is
    // filled while its owner is still in reach.
    fieldTO* field = fields.append(std::make_unique<fieldTO>());
    field->key.set(QStringLiteral("nome"));
    field->value.set(QStringLiteral("valor"));
    request.fields.set(std::move(fields));

    // Taken from the registry, so the expected names follow the registered namespace whatever its
    // text is.
    const QString P = u'{' + remotableRegistry().xmlName(requestTO::staticType()).nameSpace + u'}';
    // "fields" occurs twice in the path, first as the array element of the request and then as the
    // name of each item. Within an item, key sorts before value.
    EXPECT_EQ(flattenXml(contractToXml(request)),
              QStringList({P + "requestTO", P + "requestTO/" + P + "context=FindCard",
                           P + "requestTO/" + P + "fields",
                           P + "requestTO/" + P + "fields/" + P + "fields",
                           P + "requestTO/" + P + "fields/" + P + "fields/" + P + "key=nome",
                           P + "requestTO/" + P + "fields/" + P + "fields/" + P + "value=valor"}));
}

TEST_F(SoapContracts, DestroyingACargoFreesEverythingItOwns) {
    // Counts the live contract objects of the whole process, so the test works with differences
    // from this value.
    const long before = Remotable::liveInstances();
    {
        auto carga = std::make_unique<CargaIntegracao2>();
        carga->Remetente.set(std::make_unique<Pessoa2>());
        carga->Destinatario.set(std::make_unique<Pessoa2>());
        carga->Veiculo.set(std::make_unique<Veiculo2>());
        carga->ValorPedagio.set(std::make_unique<XSDecimal>(QStringLiteral("10.00")));
        ObjectArray<NotaFiscal> notas;
        for (int i = 0; i < 5; ++i)
            notas.append(std::make_unique<NotaFiscal>());
        carga->NotasFiscais.set(std::move(notas));

        // Declared inside the block so that the closing brace destroys it. It will own the cargo
        // and, through it, all objects created above.
        RetornoOfArrayOfCargaIntegracaoVQbIXuKl2 retorno;
        ObjectArray<CargaIntegracao2> cargas;
        cargas.append(std::move(carga));
        retorno.Objeto.set(std::move(cargas));
        // 11 more than before: the envelope, the cargo, four nested objects (two Pessoa2, a
        // Veiculo2 and a decimal) and five NotaFiscal. Moving cargo and arrays must not leave
        // extra instances behind.
        EXPECT_EQ(Remotable::liveInstances(), before + 1 + 1 + 4 + 5);
    }
    // Destroying the envelope alone must bring the count back. A higher number would mean that
    // some level of the ownership chain does not free what it holds.
    EXPECT_EQ(Remotable::liveInstances(), before);
}

} // namespace
