// The application server of addressed NF-e (notes issued against the company): the
// seven data-module operations on named providers with their variant data packets,
// a stored XML by group and key, and the addressed notes of a period.
//
// The parameters of the data-module operations belong to the data-module protocol
// and are not declared here.
#include "soap/appservercontracts.h"
#include "soap/bindingtables.h"
#include "soap/units.h"

namespace veska::soap::WS_MDE {

namespace {

constexpr const char* kOwnOperations[] = {"XmlArmazenado", "ConsultaNotasDestinadas"};
constexpr auto kOperations = dataModuleOperations(kOwnOperations);

constexpr rt::OperationSignature kSignatures[] = {
    {"XmlArmazenado", "grupo:string chave:string", "byte"},
    {"ConsultaNotasDestinadas",
     "grupo:string cnpj:string datainicial:string datafinal:string limit:int customwhere:string",
     "NFeStructArray"},
};

constexpr rt::InterfaceType ISDM{"ISDM", kOperations, kSignatures};

constexpr rt::XSType kNFeStructArray{"NFeStructArray", rt::XSTypeKind::Array,
                                     &NFeStruct::staticType};

} // namespace

void initialization() {
    registerDataModuleService(ISDM, QStringLiteral("urn:U_SDM-ISDM"), kNFeStructArray, "urn:U_SDM");
}

} // namespace veska::soap::WS_MDE
