// The postal-code application server: the seven data-module operations, a postal
// code's address, and the addresses that match a street, district, town and state.
//
// The parameters of the data-module operations belong to the data-module protocol
// and are not declared here.
#include "soap/appservercontracts.h"
#include "soap/bindingtables.h"
#include "soap/units.h"

namespace veska::soap::WS_CEP {

namespace {

constexpr const char* kOwnOperations[] = {"ConsultaCep", "ConsultaEndereco"};
constexpr auto kOperations = dataModuleOperations(kOwnOperations);

constexpr rt::OperationSignature kSignatures[] = {
    {"ConsultaCep", "pHashAut:string cep:string pInfo:string", "CepStructArray"},
    {"ConsultaEndereco",
     "pHashAut:string endereco:string bairro:string nome_munic:string uf:string limit:int "
     "pInfo:string",
     "CepStructArray"},
};

constexpr rt::InterfaceType ISDMCep{"ISDMCep", kOperations, kSignatures};

constexpr rt::XSType kCepStructArray{"CepStructArray", rt::XSTypeKind::Array,
                                     &CepStruct::staticType};

} // namespace

void initialization() {
    registerDataModuleService(ISDMCep, QStringLiteral("urn:U_SDM-ISDMCep"), kCepStructArray,
                              "urn:ActionWebService");
}

} // namespace veska::soap::WS_CEP
