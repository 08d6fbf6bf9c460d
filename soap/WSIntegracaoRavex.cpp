// The delivery-tracking provider Ravex (product Sivira Full): programmes, trips,
// people and products sent to it, deliveries and anomalies read back. The SOAP
// interface takes the provider's login and password first in every operation; the
// HTTP GET and POST interfaces offer a subset with every parameter as a text.
//
// Partial: the further parameters, and the unit's 35 contract classes, 16 array and
// enumeration types and 6 array item names, come from the provider's service
// description, as does its address (providers.h).
#include "soap/bindingtables.h"
#include "soap/providers.h"
#include "soap/units.h"

namespace veska::soap::WSIntegracaoRavex {

namespace {

constexpr const char* kSoapOperations[] = {
    "sgrImportarProgramacao",
    "sgrAdicionarProgramacao",
    "sgrCancelaProgramacao",
    "sgrEditarProgramacao",
    "sgrRetornaReservasCliente",
    "Autenticar",
    "ImportarViagem",
    "ImportarVendedor",
    "ImportarGerente",
    "ImportarSupervisor",
    "ImportarPromotor",
    "ImportarMotorista",
    "GravarLog",
    "ImportarCliente",
    "ImportarTransportadora",
    "ImportarProduto",
    "RetornarViagemDevolucao",
    "CancelarViagem",
    "ConsultaIndicadores",
    "ImportarRoteiroViagem",
    "RetornarAnomalias",
    "RetornarNFsEntregues",
    "RetornarStatusVeiculo",
    "ConsultarPlacaDisponivel",
    "ImportarViagemFaturada",
    "ImportarViagemPlanejada",
    "CancelarViagemPlanejada",
};

constexpr const char* kHttpOperations[] = {
    "sgrCancelaProgramacao",
    "sgrRetornaReservasCliente",
    "Autenticar",
    "GravarLog",
    "RetornarViagemDevolucao",
    "CancelarViagem",
    "RetornarAnomalias",
    "RetornarNFsEntregues",
    "RetornarStatusVeiculo",
    "ConsultarPlacaDisponivel",
    "CancelarViagemPlanejada",
};

constexpr rt::InterfaceType SiviraFullWebServiceSoap{
    "SiviraFullWebServiceSoap", kSoapOperations, {}, "Login:string Senha:string ..."};
constexpr rt::InterfaceType SiviraFullWebServiceHttpGet{
    "SiviraFullWebServiceHttpGet", kHttpOperations, {}, "...:string"};
constexpr rt::InterfaceType SiviraFullWebServiceHttpPost{
    "SiviraFullWebServiceHttpPost", kHttpOperations, {}, "...:string"};

} // namespace

void initialization() {
    const QString address = QString::fromLatin1(kRavexServiceAddress);
    registerService(
        {SiviraFullWebServiceSoap, address, "utf-8", address + "/%operationName%", true});
    registerService({SiviraFullWebServiceHttpGet, address, "utf-8", "", false});
    registerService({SiviraFullWebServiceHttpPost, address, "utf-8", "", false});
}

} // namespace veska::soap::WSIntegracaoRavex
