// Electronic fiscal notes (NF-e) of the cargo platform: notes, their images and the
// delivery receipts (canhotos). Files and images travel as streams.
//
// Parameter entries exist for the stream parameters only; the other parameters of
// these operations, and the unit's own copies of the platform's contracts, come from
// the platform's service description and are not registered here.
#include "soap/bindingtables.h"
#include "soap/units.h"

namespace veska::soap::WSNFe {

namespace {

constexpr const char* kOperations[] = {
    "BuscarNotasFiscaisVinculadas",
    "EnviarStreamImagemCanhoto",
    "EnviarImagemCanhotoLeituraOCR",
    "EnviarImagemCanhoto",
    "BuscarCargasAguardandoNotasFiscais",
    "ConfirmarRecebimentoCargaAguardandoNotasFiscais",
    "EnviarArquivoXMLNFe",
    "IntegrarNotasFiscais",
    "IntegrarNotasFiscaisComAverbacaoeValePedagio",
    "IntegrarNotaFiscal",
    "InformarCancelamentoNotaFiscal",
    "IntegrarNotaFiscalPorPedido",
    "SolicitarNotasFiscais",
    "BuscarCanhotosAvulsos",
    "BuscarNotasFiscaisComRecebimentoConfirmadoNoDestinatario",
    "ConfirmarRecebimentoNotaFiscalComRecebimentoConfirmadoNoDestinatario",
    "ExcluirNotaFiscalPorChave",
    "ExcluirNotaFiscal",
    "RemoverNotaFiscal",
    "InformarNotasFiscaisPorNumeroControle",
    "InformarDadosContabeisNotaFiscal",
    "IntegrarDadosNotasFiscais",
    "EnviarStreamImagemOcorrencia",
    "EnviarDigitalizacaoCanhoto",
    "EnviarImagemOcorrencia",
    "BuscarCanhotosNotasFiscaisDigitalizados",
    "ConfirmarIntegracaoDigitalizacaoCanhotoNotasFiscais",
    "BuscarCanhoto",
    "BuscarCanhotoPorChaveNFe",
    "SolicitarCancelamentoDoPedido",
    "EnvioNFeColeta",
    "BuscarNotasPorNumeroCarga",
    "EnviarXMLNotaFiscal",
    "VincularNotaFiscal",
};

constexpr rt::InterfaceType INFe{"INFe", kOperations};

constexpr ParamRow kParams[] = {
    {"EnviarStreamImagemCanhoto", "imagem", kMessageNamespace, "", 0},
    {"EnviarImagemCanhotoLeituraOCR", "imagem", kMessageNamespace, "", 0},
    {"EnviarImagemCanhoto", "imagem", kMessageNamespace, "", 0},
    {"EnviarArquivoXMLNFe", "arquivo", kMessageNamespace, "", 0},
    {"EnviarStreamImagemOcorrencia", "imagem", kMessageNamespace, "", 0},
    {"EnviarImagemOcorrencia", "imagem", kMessageNamespace, "", 0},
    {"EnviarXMLNotaFiscal", "arquivo", kMessageNamespace, "", 0},
};

} // namespace

void initialization() {
    registerCargoService(INFe, kParams);
}

} // namespace veska::soap::WSNFe
