// The cargo-integration interface of the cargo platform: cargos, orders, loadings,
// cancellations, tolls and trips. The unit's contracts are in cargocontracts.h and
// CargaIntegracao2.h.
//
// Parameter entries exist for the parameters named below (the cargo contract, the
// protocol key); a plain integer or text parameter needs none. The parameters of the
// other operations come from the platform's service description.
#include "soap/CargaIntegracao2.h"
#include "soap/bindingtables.h"
#include "soap/units.h"

namespace veska::soap::WSCargas {

namespace {

// registerCargoService walks this list and registers each name exactly as spelled, so a
// "corrected" AtualizarPLPeObejtoPostalCorreios would be a different operation. The name also
// yields the result name, BuscarCarga giving BuscarCargaResult, and is the text that the rows of
// kParams are matched against. A kParams row whose operation is absent from this list is passed
// over silently, so rename both together.
constexpr const char* kOperations[] = {
    "GerarEncaixeRetira",
    "AtualizarPLPeObejtoPostalCorreios",
    "RecebimentoBooking",
    "SolicitarPreCalculoCarga",
    "InformarRotaCarga",
    "IntegrarValePedagioCarga",
    "InformarDadosTransporteCarga",
    "InformarEmbarqueContainer",
    "GerarCarregamento",
    "AjustarDatasPedido",
    "CallbackIntegracaoBooking",
    "SalvarDocumentoTransporte",
    "AdicionarCargaCompleta",
    "EnviarCancelamentoCarga",
    "EnviarCargaDocumentos",
    "ConfirmarFrete",
    "InformarSeparacaoMercadoria",
    "SalvarNavioViagemDirecao",
    "AlterarQuantidadeContainerBooking",
    "BuscarCargasPorTransportador",
    "BuscarCargasPorTransportadorV2",
    "ConfirmarIntegracaoCargaTransportador",
    "EncerrarCarga",
    "BuscaTiposDeOperacao",
    "BuscarModelosVeiculares",
    "BuscarTiposDeCargaEmbarcador",
    "ConsultarCargaAtivaPorNumero",
    "AtualizarPedido",
    "AdicionarCarga",
    "AdicionarAgrupamentoDeCargas",
    "AgruparCargas",
    "AtualizarCarga",
    "AtualizarValorFrete",
    "AtualizarStatusPreCarga",
    "AtualizarRolagemCarga",
    "BuscarCarga",
    "BuscarCargasAgrupadasAguardandoIntegracao",
    "ConfirmarIntegracaoCargasAgrupadas",
    "BuscarSituacaoCarga",
    "BuscarDocumentacao",
    "BuscarDocumentacoesPendentesIntegracao",
    "BuscarCargasPendentesIntegracao",
    "BuscarCargasRedespachoPendenteIntegracao",
    "AdicionarPedido",
    "TransferirPedidoEntreCargas",
    "RemoverPedido",
    "ConfirmarIntegracaoCarga",
    "FecharCarga",
    "AverbarCarga",
    "BloquearCancelamentoCarga",
    "InformarSinitroAvariaCarga",
    "BuscarCargasAguardandoConfirmacaoCancelamento",
    "ConfirmarRecebimentoCancelamentoCarga",
    "SolicitarCancelamentoDaCarga",
    "SolicitarCancelamentoDosDocumentosDaCarga",
    "SolicitarCancelamentoDoPedido",
    "ConsultarDetalhesCancelamentoDaCarga",
    "ConsultarDetalhesCancelamentoDocumentosDaCarga",
    "ConsultarRateioFreteProdutos",
    "BuscarCargaPorCodigosIntegracao",
    "BuscarResumoCargaPorCodigosIntegracao",
    "BuscarCarregamentoEmMontagemPendenteIntegracao",
    "BuscarCarregamentosPendentesIntegracao",
    "BuscarPreCarga",
    "ConfirmarIntegracaoCarregamento",
    "ConfirmarIntegracaoCarregamentoEmMontagem",
    "VincularCargas",
    "BloquearCargaFilaCarregamento",
    "LiberarCargaFilaCarregamento",
    "LiberarEmissaoSemNFe",
    "SolicitarEnvioEmailDocumentosDaCarga",
    "ConfirmarImpressaoCarga",
    "ConfirmarIntegracaoCargaComCanhotosDigitalizados",
    "AlterarNumeroCarga",
    "RemoverOutrosNumerosCarga",
    "ConsultarCargaPedido",
    "InformarInicioViagemCarga",
    "BuscarCargasCanceladasPorTransportador",
    "ConfirmarIntegracaoCancelamentoTransportador",
    "BuscarDiarioBordo",
    "AlterarPedido",
    "AtualizarModeloVeicularCarga",
    "BuscarReciboValePedagio",
    "BuscarListaReciboValePedagio",
    "BuscarDocumentoCIOT",
    "ConsultarAlteracoesPedidosFinalizadas",
    "BuscarCargasComCanhotosDigitalizados",
    "CriarFaixaTemperatura",
    "AtualizarFaixaTemperatura",
    "BuscarEDINotfisCargas",
    "BuscarAgrupamentoCarga",
    "ConfirmarConsultaAlteracoesPedidosFinalizadas",
    "BuscarCargaPedidoDestinado",
    "BuscarDetalhesValePedagio",
    "ConfirmarIntegracaoCargaPedidoDestinado",
    "DisponibilizarCargaPedidosDestinadoParaSeparacao",
    "BuscarCargaPorTransportador",
    "SalvarProduto",
    "IniciarViagem",
    "FinalizarViagem",
    "AtualizarPrevisaoEntrega",
};

// Signatures are given for seven of the operations, as space-separated name:type pairs; the third
// text, the result type that other units fill in, is left out. The types are the C++ contract
// names, such as Protocolos4, while the XML name Protocolos is set in kClasses. A parameter that
// also has a row in kParams carries the same name in both tables, for example cargaIntegracao
// under AdicionarCarga. BuscarCargasPendentesIntegracao has only int and string parameters and
// therefore no row there.
constexpr rt::OperationSignature kSignatures[] = {
    {"AdicionarCarga", "cargaIntegracao:CargaIntegracao2"},
    {"AtualizarCarga", "cargaIntegracao:CargaIntegracao2 protocolo:Protocolos4"},
    {"AtualizarValorFrete", "protocolo:Protocolos4 valorFrete:ValorFrete"},
    {"BuscarCarga", "protocolo:Protocolos4"},
    {"BuscarCargasPendentesIntegracao",
     "inicio:int limite:int codigoIntegracaoTipoOperacao:string codigoIntegracaoFilial:string"},
    {"RemoverPedido", "protocolo:Protocolos4"},
    {"ConfirmarIntegracaoCarga", "protocolo:Protocolos4"},
};

// The name is more than a label: registerCargoService puts it into the SOAP action, as kTempuri
// followed by ICargas/%operationName%, so changing it changes the action of every operation above.
constexpr rt::InterfaceType ICargas{"ICargas", kOperations, kSignatures};

// valorFrete of AtualizarValorFrete has no entry: the namespace of ValorFrete is not known.
constexpr ParamRow kParams[] = {
    {"AdicionarCarga", "cargaIntegracao", kCargaModel, "", 4},
    {"AtualizarCarga", "cargaIntegracao", kCargaModel, "", 4},
    {"AtualizarCarga", "protocolo", kCargaModel, "", 4},
    {"AtualizarValorFrete", "protocolo", kCargaModel, "", 4},
    {"BuscarCarga", "protocolo", kCargaModel, "", 4},
    {"RemoverPedido", "protocolo", kCargaModel, "", 4},
    {"ConfirmarIntegracaoCarga", "protocolo", kCargaModel, "", 4},
};

// An array of a simple type has no item class, so the class pointer is null and the item type is
// given by name instead.
constexpr rt::XSType kArrayOfint{"ArrayOfint", rt::XSTypeKind::Array, nullptr, "int"};
constexpr rt::XSType kArrayOfstring{"ArrayOfstring", rt::XSTypeKind::Array, nullptr, "string"};
// For an array of contracts the item is given as the address of staticType, not as its result: a
// function's address is a constant that the table can hold at compile time, and the class
// description is fetched when the function is called.
constexpr rt::XSType kArrayOfCargaIntegracao{"ArrayOfCargaIntegracao", rt::XSTypeKind::Array,
                                             &CargaIntegracao2::staticType};
constexpr rt::XSType kArrayOfProtocolos{"ArrayOfProtocolos", rt::XSTypeKind::Array,
                                        &Protocolos4::staticType};

// The two arrays of simple types go under kArraysNamespace, the two arrays of contracts under
// kCargaModel, which is also the namespace kClasses gives to CargaIntegracao2 and Protocolos4.
// Changing one table without the other would put an array and its items in different namespaces.
constexpr TypeRow kTypes[] = {
    {kArrayOfint, kArraysNamespace, ""},
    {kArrayOfstring, kArraysNamespace, ""},
    {kArrayOfCargaIntegracao, kCargaModel, ""},
    {kArrayOfProtocolos, kCargaModel, ""},
};

// The partial contracts and the page are registered without a namespace (see
// cargocontracts.h).
constexpr ClassRow kClasses[] = {
    {&RetornoOfboolean2::staticType, kSgtWebService, "RetornoOfboolean"},
    {&RetornoOfint2::staticType, kSgtWebService, "RetornoOfint"},
    {&RetornoOfstring2::staticType, kSgtWebService, "RetornoOfstring"},
    {&RetornoOfArrayOfCargaIntegracaoVQbIXuKl2::staticType, kSgtWebService,
     "RetornoOfArrayOfCargaIntegracaoVQbIXuKl"},
    {&RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2::staticType, kSgtWebService,
     "RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU"},
    {&PaginacaoOfProtocolosVQbIXuKl::staticType, "", ""},
    {&Protocolos4::staticType, kCargaModel, "Protocolos"},
    {&CargaIntegracao2::staticType, kCargaModel, "CargaIntegracao"},
    {&Pessoa2::staticType, "", "Pessoa"},
    {&Veiculo2::staticType, "", "Veiculo"},
    {&Endereco::staticType, "", ""},
    {&Filial::staticType, "", ""},
    {&TipoOperacao::staticType, "", ""},
    {&ModeloVeicular::staticType, "", ""},
    {&Viagem::staticType, "", ""},
    {&ValorFrete::staticType, "", ""},
    {&FaixaTemperatura::staticType, "", ""},
    {&Container::staticType, "", ""},
    {&Motorista::staticType, "", ""},
    {&NotaFiscal::staticType, "", ""},
    {&CTe::staticType, "", ""},
    {&Produto::staticType, "", ""},
    {&BlocoCarregamento::staticType, "", ""},
    {&Distribuicao::staticType, "", ""},
    {&Transbordo::staticType, "", ""},
};

// Item names of the other arrays of CargaIntegracao2 (BlocosCarregamento, CTes,
// DiasRestricaoEntrega, Distribuicoes, Produtos, Transbordo) are not known.
constexpr ItemNameRow kItemNames[] = {
    {&PaginacaoOfProtocolosVQbIXuKl::staticType, "Itens", "Protocolos"},
    {&RetornoOfArrayOfCargaIntegracaoVQbIXuKl2::staticType, "Objeto", "CargaIntegracao"},
    {&CargaIntegracao2::staticType, "CNPJsDestinatariosNaoAutorizados", "string"},
    {&CargaIntegracao2::staticType, "ChavesCTes", "string"},
    {&CargaIntegracao2::staticType, "Lacres", "string"},
    {&CargaIntegracao2::staticType, "Motoristas", "Motorista"},
    {&CargaIntegracao2::staticType, "NotasFiscais", "NotaFiscal"},
};

} // namespace

// registerAll calls this before the other units and guards it with its flag; nothing here checks
// for a second run. The two calls fill different registries: the interface with its operations and
// parameters goes into one, the classes, arrays and item names into the other.
void initialization() {
    // For AtualizarCarga this registers the method, then the kParams rows cargaIntegracao and
    // protocolo, then AtualizarCargaResult. An operation with no row, such as FecharCarga, gets
    // just the method and its result.
    registerCargoService(ICargas, kParams);
    // The arguments come in the order classes, arrays, item names, but registerTypes enters the
    // arrays first. A class whose C++ name ends in an extra digit, such as CargaIntegracao2, has
    // its XML type name, here CargaIntegracao, in the third column of its row. The class of each
    // item-name row also has a row in kClasses; keep it so when adding one.
    registerTypes(kClasses, kTypes, kItemNames);
}

} // namespace veska::soap::WSCargas
