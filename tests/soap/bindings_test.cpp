// The binding units' registrations as the runtime sees them after the load sequence.
#include "platform/soap/invokableregistry.h"
#include "platform/soap/remotableregistry.h"
#include "soap/bindings.h"

#include <gtest/gtest.h>

using namespace veska::platform::soap;

namespace {

// Namespace expected on the result entry that closes the parameter entries of each cargo
// operation.
const QString kSgt = QStringLiteral("http://schemas.datacontract.org/2004/07/SGT.WebService");
// Namespace expected on parameters that carry a cargo contract, such as cargaIntegracao and
// protocolo. Those rows of kParams expect options 4.
const QString kCarga = QStringLiteral(
    "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Carga");
// Namespace expected on the parameters that take a file or image, such as arquivo and imagem.
// Those rows of kParams expect options 0.
const QString kMessage = QStringLiteral("http://schemas.microsoft.com/Message");

// The registries are shared by all tests of the process, so a test may start with them already
// filled by an earlier one. That works because a repeated registerAll() adds nothing, which the
// last test of this suite checks.
class SoapBindings : public testing::Test {
protected:
    void SetUp() override { veska::soap::registerAll(); }
};

// ---- the service table ----

struct ServiceCase {
    // Serves three purposes: the key for the registry lookup, the text printed on a failure and
    // the suffix of the generated test name. It must therefore be unique among the rows.
    const char* interfaceName;
    const char* nameSpace; // nullptr: the provider's (not checked here)
    // Compared exactly, so case counts: LeitorCarnesWS expects "UTF-8" while most rows expect
    // "utf-8". An empty string means that the registered encoding must be empty too.
    const char* encoding;
    InvokeStyle style;
    const char* firstOperation;
    // An empty string is not the same as nullptr here: it expects an empty action. The test checks
    // the pointer, so "" takes the branch that compares with the given text.
    const char* firstAction; // nullptr: built from the provider's address
    // Exact number of operations. Adding an operation to a binding means raising this number and,
    // if the operation goes to either end, changing the first or last name as well.
    int operations;
    const char* lastOperation;
};

// The order of the rows matters. They are compared as a list with interfaceNames(), so a new
// binding needs its row at the position where it is registered. The 14 rows also have to agree
// with the count expected after the reload in the last test.
const ServiceCase kServices[] = {
    {"ICargas", "http://tempuri.org/", "utf-8", InvokeStyle::Document, "GerarEncaixeRetira",
     "http://tempuri.org/ICargas/GerarEncaixeRetira", 101, "AtualizarPrevisaoEntrega"},
    {"INFe", "http://tempuri.org/", "utf-8", InvokeStyle::Document, "BuscarNotasFiscaisVinculadas",
     "http://tempuri.org/INFe/BuscarNotasFiscaisVinculadas", 34, "VincularNotaFiscal"},
    {"ICTe", "http://tempuri.org/", "utf-8", InvokeStyle::Document, "BuscarAverbacaoCTes",
     "http://tempuri.org/ICTe/BuscarAverbacaoCTes", 42, "EnviarCTe"},
    {"IMDFe", "http://tempuri.org/", "utf-8", InvokeStyle::Document, "BuscarMDFes",
     "http://tempuri.org/IMDFe/BuscarMDFes", 11, "AtualizarSituacaoMDFeAquaviario"},
    {"InvoiceCareServicesSoap", "http://tempuri.org/", "utf-8", InvokeStyle::Document,
     "ObterDadosNFe", "http://tempuri.org/ObterDadosNFe", 2, "ObterListagemNFe"},
    {"VisiLog_Rotas_PRO_WSSoap", "http://tempuri.org/", "utf-8", InvokeStyle::Document, "getRotas",
     "http://tempuri.org/getRotas", 3, "getRotasPer"},
    {"SiviraFullWebServiceSoap", nullptr, "utf-8", InvokeStyle::Document, "sgrImportarProgramacao",
     nullptr, 27, "CancelarViagemPlanejada"},
    {"SiviraFullWebServiceHttpGet", nullptr, "utf-8", InvokeStyle::Rpc, "sgrCancelaProgramacao", "",
     11, "CancelarViagemPlanejada"},
    {"SiviraFullWebServiceHttpPost", nullptr, "utf-8", InvokeStyle::Rpc, "sgrCancelaProgramacao",
     "", 11, "CancelarViagemPlanejada"},
    {"LeitorCarnesWS", nullptr, "UTF-8", InvokeStyle::Document, "xml", "", 1, "xml"},
    {"WSTransacional", nullptr, "", InvokeStyle::Document, "execute", "", 1, "execute"},
    {"ISDM", "urn:U_SDM-ISDM", "utf-8", InvokeStyle::Rpc, "AS_ApplyUpdates",
     "urn:U_SDM-ISDM#AS_ApplyUpdates", 9, "ConsultaNotasDestinadas"},
    {"ISDMCep", "urn:U_SDM-ISDMCep", "utf-8", InvokeStyle::Rpc, "AS_ApplyUpdates",
     "urn:U_SDM-ISDMCep#AS_ApplyUpdates", 9, "ConsultaEndereco"},
    {"ATMWebSvrPortType", "urn:ATMWebSvr", "ISO-8859-1", InvokeStyle::Rpc, "averbaCTe",
     "urn:ATMWebSvr#averbaCTe", 7, "AddBackMail"},
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ServiceCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const ServiceCase& row, std::ostream* out) {
    *out << row.interfaceName;
}

// Combines the loading SetUp() of SoapBindings with the row supplied by GoogleTest, so each row
// runs as a separate test against loaded registries.
class SoapServiceTable : public SoapBindings, public testing::WithParamInterface<ServiceCase> {};

TEST_P(SoapServiceTable, RegistersTheRowAsGiven) {
    const ServiceCase& row = GetParam();
    const InvokableRegistry& registry = invokableRegistry();
    const InterfaceRegistration* entry = registry.find(QString::fromLatin1(row.interfaceName));
    // A fatal check, because entry is dereferenced from here on. An unregistered interface ends
    // this row and leaves the others to run.
    ASSERT_NE(entry, nullptr);
    // Rows without a namespace still require that one was registered. The action built further
    // down starts with it, and an empty one would reduce the expected action to a slash and the
    // operation.
    if (row.nameSpace)
        EXPECT_EQ(entry->nameSpace, QString::fromLatin1(row.nameSpace));
    else
        EXPECT_FALSE(entry->nameSpace.isEmpty());
    EXPECT_EQ(entry->encoding, QString::fromLatin1(row.encoding));
    EXPECT_EQ(entry->style, row.style);
    EXPECT_TRUE(entry->documentation.isEmpty());
    EXPECT_TRUE(entry->externalName.isEmpty());

    // A local, non-const copy, since removeDuplicates() below changes the list it is called on.
    QStringList operations = registry.operations(QString::fromLatin1(row.interfaceName));
    EXPECT_EQ(operations.size(), row.operations);
    EXPECT_EQ(operations.first(), QString::fromLatin1(row.firstOperation));
    EXPECT_EQ(operations.last(), QString::fromLatin1(row.lastOperation));
    // removeDuplicates() returns how many strings it took out, so 0 proves that the names are
    // distinct. It comes last because it could change the size and the last element tested above.
    EXPECT_EQ(operations.removeDuplicates(), 0);

    const QString action = registry.soapAction(QString::fromLatin1(row.interfaceName),
                                               QString::fromLatin1(row.firstOperation));
    if (row.firstAction)
        EXPECT_EQ(action, QString::fromLatin1(row.firstAction));
    else // the provider's address, a slash and the operation
        EXPECT_EQ(action, entry->nameSpace + u'/' + QString::fromLatin1(row.firstOperation));
}

// The name generator replaces the default numeric suffixes. GoogleTest needs unique suffixes that
// can be part of an identifier, which these interface names are, underscores included.
INSTANTIATE_TEST_SUITE_P(Rows, SoapServiceTable, testing::ValuesIn(kServices),
                         [](const auto& info) { return std::string(info.param.interfaceName); });

// List equality covers three mistakes at once: a row without a registration, a registration
// without a row, and a changed registration order.
TEST_F(SoapBindings, EveryServiceOfTheTableAndNoOtherIsRegistered) {
    QStringList expected;
    for (const ServiceCase& row : kServices)
        expected << QString::fromLatin1(row.interfaceName);
    EXPECT_EQ(invokableRegistry().interfaceNames(), expected);
}

// Checks both halves of the mechanism: the pattern stored with the interface and the text
// soapAction() makes of it. The marker %operationName% is replaced by the operation, so
// ".../ICargas/%operationName%" becomes ".../ICargas/AdicionarCarga".
TEST_F(SoapBindings, TheSoapActionOfAdicionarCargaIsThePatternFilledIn) {
    const InvokableRegistry& registry = invokableRegistry();
    EXPECT_EQ(registry.find(u"ICargas")->nameSpace, "http://tempuri.org/");
    EXPECT_EQ(registry.find(u"ICargas")->style, InvokeStyle::Document);
    EXPECT_EQ(registry.find(u"ICargas")->soapActionPattern,
              "http://tempuri.org/ICargas/%operationName%");
    EXPECT_EQ(registry.soapAction(u"ICargas", u"AdicionarCarga"),
              "http://tempuri.org/ICargas/AdicionarCarga");
}

// ---- method entries ----

TEST_F(SoapBindings, EveryCargoOperationReturnsItsResultElementInTheSgtNamespace) {
    const InvokableRegistry& registry = invokableRegistry();
    // Counts the operations that got through the loop body. An interface with an empty operation
    // list would otherwise pass without a single check.
    int checked = 0;
    for (const char* name : {"ICargas", "INFe", "ICTe", "IMDFe"}) {
        const QString interfaceName = QString::fromLatin1(name);
        for (const QString& operation : registry.operations(interfaceName)) {
            // Adds a label such as "ICargas.AdicionarCarga" to failures, which would otherwise
            // look the same for every pass of the loop.
            SCOPED_TRACE((interfaceName + u'.' + operation).toStdString());
            const QString result = operation + QStringLiteral("Result");
            const std::optional<MethodInfo> method = registry.methodInfo(interfaceName, operation);
            ASSERT_TRUE(method);
            // The result element is named after the operation: AdicionarCarga has to return
            // "AdicionarCargaResult". The same text is expected below as the name of the last
            // parameter entry.
            EXPECT_EQ(method->returnName, result);
            EXPECT_EQ(method->options.toInt(), 5);

            // The result entry comes after the operation's parameter entries.
            const QList<ParamInfo> params = registry.paramInfos(interfaceName, operation);
            // Has to be fatal, because last() on an empty QList is not allowed.
            ASSERT_FALSE(params.isEmpty());
            EXPECT_EQ(params.last().name, result);
            EXPECT_EQ(params.last().nameSpace, kSgt);
            EXPECT_TRUE(params.last().arrayItemName.isEmpty());
            EXPECT_EQ(params.last().options.toInt(), 4);
            ++checked;
        }
    }
    // The sum is 188, made of the operation counts that kServices gives for the same four
    // interfaces. Both places change together when a cargo operation is added.
    EXPECT_EQ(checked, 101 + 34 + 42 + 11);
}

struct ParamCase {
    const char* interfaceName;
    const char* operation;
    const char* parameter;
    // Points at one of the constants above, which live as long as the program. The options of a
    // row are compared only if this is set, so the 0 in the nullptr rows has no effect.
    const QString* nameSpace; // nullptr: no entry expected
    int options;
};

const ParamCase kParams[] = {
    {"ICargas", "AdicionarCarga", "cargaIntegracao", &kCarga, 4},
    {"ICargas", "AtualizarCarga", "cargaIntegracao", &kCarga, 4},
    {"ICargas", "AtualizarCarga", "protocolo", &kCarga, 4},
    {"ICargas", "BuscarCarga", "protocolo", &kCarga, 4},
    {"ICargas", "RemoverPedido", "protocolo", &kCarga, 4},
    {"ICargas", "ConfirmarIntegracaoCarga", "protocolo", &kCarga, 4},
    {"INFe", "EnviarArquivoXMLNFe", "arquivo", &kMessage, 0},
    {"INFe", "EnviarXMLNotaFiscal", "arquivo", &kMessage, 0},
    {"INFe", "EnviarStreamImagemCanhoto", "imagem", &kMessage, 0},
    {"INFe", "EnviarImagemOcorrencia", "imagem", &kMessage, 0},
    {"ICTe", "EnviarArquivoXMLCTe", "arquivo", &kMessage, 0},
    {"IMDFe", "EnviarArquivoXMLMDFe", "arquivo", &kMessage, 0},
    // Simple parameters stay in the interface namespace and get no entry.
    {"ICargas", "BuscarCargasPendentesIntegracao", "inicio", nullptr, 0},
    {"ICargas", "BuscarCargasPendentesIntegracao", "codigoIntegracaoFilial", nullptr, 0},
};

TEST_F(SoapBindings, CargoParametersOfAContractOrStreamTypeHaveTheirNamespace) {
    for (const ParamCase& row : kParams) {
        SCOPED_TRACE(std::string(row.operation) + "." + row.parameter);
        const std::optional<ParamInfo> info = invokableRegistry().paramInfo(
            QString::fromLatin1(row.interfaceName), QString::fromLatin1(row.operation),
            QString::fromLatin1(row.parameter));
        // A parameter without an entry is reported as an empty optional. That is the expected
        // outcome here, so the row ends before the checks that read the entry.
        if (!row.nameSpace) {
            EXPECT_FALSE(info.has_value());
            continue;
        }
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->nameSpace, *row.nameSpace);
        EXPECT_EQ(info->options.toInt(), row.options);
    }
    // Declaration order is kept: AtualizarCarga's contract, its key, then the result.
    QStringList names;
    for (const ParamInfo& info : invokableRegistry().paramInfos(u"ICargas", u"AtualizarCarga"))
        names << info.name;
    // Comparing the whole list also proves that AtualizarCarga has exactly these three entries.
    EXPECT_EQ(names, QStringList({"cargaIntegracao", "protocolo", "AtualizarCargaResult"}));
}

TEST_F(SoapBindings, ExecuteOfWSTransacionalReturnsUnqualifiedFields) {
    const InvokableRegistry& registry = invokableRegistry();
    // The name "return" is expected in two places: as the return element of the method and, below,
    // as the name of its second parameter entry. The two have to stay in step.
    EXPECT_EQ(registry.returnElement(u"WSTransacional", u"execute"), "return");
    EXPECT_EQ(registry.methodInfo(u"WSTransacional", u"execute")->options.toInt(), 9);

    const QList<ParamInfo> params = registry.paramInfos(u"WSTransacional", u"execute");
    // Fatal, since the lines below index both entries.
    ASSERT_EQ(params.size(), 2);
    EXPECT_EQ(params[0].name, "arg0");
    EXPECT_TRUE(params[0].nameSpace.isEmpty());
    EXPECT_EQ(params[0].options.toInt(), 8);
    EXPECT_EQ(params[1].name, "return");
    // The result is an array, and this is the name given to each of its items. The result entries
    // of the cargo interfaces leave it empty.
    EXPECT_EQ(params[1].arrayItemName, "fields");
    EXPECT_EQ(params[1].options.toInt(), 8);
}

TEST_F(SoapBindings, OnlyCargoInterfacesAndWSTransacionalCarryMethodEntries) {
    for (const QString& interfaceName : invokableRegistry().interfaceNames()) {
        const InterfaceRegistration* entry = invokableRegistry().find(interfaceName);
        // The result is compared in both directions: the five listed interfaces must have method
        // and parameter entries, and each other interface must have neither.
        const bool expected = QStringList({"ICargas", "INFe", "ICTe", "IMDFe", "WSTransacional"})
                                  .contains(interfaceName);
        EXPECT_EQ(!entry->methods.isEmpty(), expected) << interfaceName.toStdString();
        EXPECT_EQ(!entry->params.isEmpty(), expected) << interfaceName.toStdString();
    }
}

// ---- declared parameters ----

struct SignatureCase {
    const char* interfaceName;
    const char* operation;
    // One "name:type" pair per parameter, separated by single spaces. A parameter declared without
    // a type keeps its colon, as "codigoEmpresa:" does in the LeitorCarnesWS row.
    const char* parameters; // "name:type ..." as read back
    bool complete;
    // Filled in only for rows whose complete is false, such as averbaATM, which lists three
    // parameters and has "string" here. An incomplete declaration may also leave it empty, as
    // Autenticar does.
    const char* furtherType;
    const char* resultType;
};

const SignatureCase kSignatures[] = {
    {"InvoiceCareServicesSoap", "ObterDadosNFe", "userName:string Password:string chaveNFe:string",
     true, "", "ObterDadosNFeResult"},
    {"InvoiceCareServicesSoap", "ObterListagemNFe",
     "userName:string Password:string tipoNfe:int PeriodoMesAno:string", true, "",
     "ObterListagemNFeResult"},
    {"VisiLog_Rotas_PRO_WSSoap", "deletePedidosLote",
     "SeacAut:string Lote:string Justificativa:string", true, "", "string"},
    {"SiviraFullWebServiceSoap", "Autenticar", "Login:string Senha:string", false, "", ""},
    {"SiviraFullWebServiceSoap", "CancelarViagemPlanejada", "Login:string Senha:string", false, "",
     ""},
    {"SiviraFullWebServiceHttpPost", "GravarLog", "", false, "string", ""},
    {"LeitorCarnesWS", "xml", "xml:string codigoEmpresa: senha:string", true, "", "string"},
    {"WSTransacional", "execute", "arg0:requestTO", true, "", "responseTO"},
    {"ISDM", "XmlArmazenado", "grupo:string chave:string", true, "", "byte"},
    {"ISDM", "ConsultaNotasDestinadas",
     "grupo:string cnpj:string datainicial:string datafinal:string limit:int customwhere:string",
     true, "", "NFeStructArray"},
    {"ISDMCep", "ConsultaCep", "pHashAut:string cep:string pInfo:string", true, "",
     "CepStructArray"},
    {"ATMWebSvrPortType", "averbaATM", "usuario:string senha:string codatm:string", false, "string",
     "string"},
    {"ATMWebSvrPortType", "AddBackMail",
     "usuario:string senha:string codatm:string aplicacao:string assunto:string "
     "remetentes:string destinatarios:string corpo:string chave:string chaveresp:string",
     true, "", "string"},
    {"ICargas", "BuscarCargasPendentesIntegracao",
     "inicio:int limite:int codigoIntegracaoTipoOperacao:string codigoIntegracaoFilial:string",
     true, "", ""},
};

TEST_F(SoapBindings, DeclaredParametersAreThoseOfTheOperations) {
    for (const SignatureCase& row : kSignatures) {
        SCOPED_TRACE(std::string(row.interfaceName) + "." + row.operation);
        const auto declared = invokableRegistry().declaredParameters(
            QString::fromLatin1(row.interfaceName), QString::fromLatin1(row.operation));
        ASSERT_TRUE(declared.has_value());
        // Rebuilds the text form of the row, so names, types and order are checked in one
        // comparison. A declaration with no parameters, as for GravarLog, gives an empty string.
        QStringList read;
        for (const ParamDecl& param : declared->parameters)
            read << param.name + u':' + param.type;
        EXPECT_EQ(read.join(u' '), QString::fromLatin1(row.parameters));
        EXPECT_EQ(declared->complete, row.complete);
        EXPECT_EQ(declared->furtherType, QString::fromLatin1(row.furtherType));
        EXPECT_EQ(declared->resultType, QString::fromLatin1(row.resultType));
    }
    // The application-server operations declare nothing here.
    EXPECT_FALSE(invokableRegistry().declaredParameters(u"ISDM", u"AS_GetRecords").has_value());
}

// ---- load and unload ----

TEST_F(SoapBindings, ASecondLoadDoesNotRegisterTwiceAndUnloadEmptiesTheRegistries) {
    // Baselines taken after the load in SetUp(). The class and type totals are compared with
    // themselves later, so new contracts need no change here.
    const qsizetype classes = remotableRegistry().classCount();
    const qsizetype types = remotableRegistry().typeCount();
    const qsizetype cargoParams = invokableRegistry().find(u"ICargas")->params.size();
    // Each of the 101 operations has its result entry, which leaves 7 entries for parameters. Six
    // of those are listed in kParams.
    EXPECT_EQ(cargoParams, 101 + 7);

    // Loads while already loaded. Entries appended a second time would show up in the parameter
    // count, which would grow beyond 108.
    veska::soap::registerAll();
    EXPECT_EQ(remotableRegistry().classCount(), classes);
    EXPECT_EQ(invokableRegistry().find(u"ICargas")->params.size(), cargoParams);

    // Undoes the load as a whole: the loaded flag, the interfaces, the classes and the item names
    // are each checked, as they could be left behind separately.
    veska::soap::releaseAll();
    EXPECT_FALSE(veska::soap::isRegistered());
    EXPECT_TRUE(invokableRegistry().interfaceNames().isEmpty());
    EXPECT_EQ(remotableRegistry().classCount(), 0);
    EXPECT_EQ(remotableRegistry().itemNameCount(), 0);

    veska::soap::registerAll(); // the library loaded again
    // The same number as the rows of kServices. Getting the old totals back shows that the release
    // left nothing that blocks or doubles a new load.
    EXPECT_EQ(invokableRegistry().interfaceNames().size(), 14);
    EXPECT_EQ(remotableRegistry().classCount(), classes);
    EXPECT_EQ(remotableRegistry().typeCount(), types);
}

} // namespace
