// Electronic cargo manifests (MDF-e) of the cargo platform.
//
// Parameter entries exist for the stream parameters only; the other parameters of
// these operations, and the unit's own copies of the platform's contracts, come from
// the platform's service description and are not registered here.
#include "soap/bindingtables.h"
#include "soap/units.h"

namespace veska::soap::WSMDFe {

namespace {

constexpr const char* kOperations[] = {
    "BuscarMDFes",
    "BuscarMDFesPorCarga",
    "BuscarMDFesPorPeriodo",
    "BuscarMDFePorProtocolo",
    "SolicitarEncerramentoMDFePorChaveCTe",
    "EnviarArquivoXMLMDFe",
    "ConsultaStatusMDFePorChaveCTe",
    "SolicitarEmissaoMDFe",
    "BuscarMDFesPorMDFeManual",
    "EnviarMDFeAquaviario",
    "AtualizarSituacaoMDFeAquaviario",
};

constexpr rt::InterfaceType IMDFe{"IMDFe", kOperations};

constexpr ParamRow kParams[] = {
    {"EnviarArquivoXMLMDFe", "arquivo", kMessageNamespace, "", 0},
};

} // namespace

void initialization() {
    registerCargoService(IMDFe, kParams);
}

} // namespace veska::soap::WSMDFe
