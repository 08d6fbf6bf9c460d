// Electronic transport documents (CT-e) of the cargo platform.
//
// Parameter entries exist for the stream parameters only; the other parameters of
// these operations, and the unit's own copies of the platform's contracts, come from
// the platform's service description and are not registered here.
#include "soap/bindingtables.h"
#include "soap/units.h"

namespace veska::soap::WSCTe {

namespace {

constexpr const char* kOperations[] = {
    "BuscarAverbacaoCTes",
    "BuscarCTes",
    "BuscarCTesTk",
    "BuscarCTesPorCarga",
    "BuscarCTesPorOcorrencia",
    "BuscarCTesPorBoleto",
    "BuscarCTesPorPeriodo",
    "BuscarCTesPorPeriodoTk",
    "BuscarCTesComplementaresAguardandoIntegracao",
    "ConfirmarIntegracaoCTeComplementar",
    "GerarCCe",
    "EnviarCCe",
    "ConfirmarRecebimentoCancelamentoCTeComplementar",
    "BuscarCTePorProtocolo",
    "InformarPrevisaoPagamentoCTe",
    "ConfirmarPagamentoCTe",
    "BuscarProtocoloCTesCanceladosAguardandoConfirmacaoConsulta",
    "BuscarTitulosPorPeriodo",
    "BuscarCTeCanceladoPorProtocolo",
    "ConfirmarConsultaCTeCancelado",
    "BuscarOutrosDocsPorPeriodo",
    "BuscarFaturaCTes",
    "QuitarTituloCTe",
    "BuscarFaturasCTePorProtocolo",
    "BuscarNotaFiscal",
    "BuscarCTesFaturadosPendenteDeIntegracao",
    "ConfirmarIntegracaoCTeFaturado",
    "VerificarSituacaoCTe",
    "EnviarArquivoXMLCTe",
    "AnularCTe",
    "IntegrarDadosCTesAnteriores",
    "IntegrarCTesAnteriores",
    "ReemitirCTesRejeitados",
    "RetornarIntegracaoPagamento",
    "BuscarCTePorChave",
    "EnviarCTeAnterior",
    "EnviarDadosAverbacao",
    "BuscarDadosAverbacao",
    "SalvarDadosDoMercante",
    "IntegrarDadosCTeAnteriores",
    "RealizarAnulacaoGerencial",
    "EnviarCTe",
};

constexpr rt::InterfaceType ICTe{"ICTe", kOperations};

constexpr ParamRow kParams[] = {
    {"EnviarArquivoXMLCTe", "arquivo", kMessageNamespace, "", 0},
};

} // namespace

void initialization() {
    registerCargoService(ICTe, kParams);
}

} // namespace veska::soap::WSCTe
