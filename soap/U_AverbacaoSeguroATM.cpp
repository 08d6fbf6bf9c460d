// The cargo-insurance endorsement service (ATM): endorsement of a CT-e or NF-e from
// its XML, of a shipment described field by field, the list of error codes, and a
// mail back-channel. Every parameter and result is a text.
#include "soap/bindingtables.h"
#include "soap/units.h"

namespace veska::soap::U_AverbacaoSeguroATM {

namespace {

constexpr const char* kOperations[] = {
    "averbaCTe", "averbaCTe20", "averbaNFe",   "averbaNFe20",
    "averbaATM", "listaErros",  "AddBackMail",
};

// The four document endorsements take the document's XML after codatm; averbaATM
// takes 46 fields of the shipment, from Serie to TipoDeViagem, whose full list is
// the provider's.
constexpr rt::OperationSignature kSignatures[] = {
    {"averbaCTe", "usuario:string senha:string codatm:string ...:string", "string"},
    {"averbaCTe20", "usuario:string senha:string codatm:string ...:string", "string"},
    {"averbaNFe", "usuario:string senha:string codatm:string ...:string", "string"},
    {"averbaNFe20", "usuario:string senha:string codatm:string ...:string", "string"},
    {"averbaATM", "usuario:string senha:string codatm:string ...:string", "string"},
    {"listaErros", "usuario:string senha:string codatm:string", "string"},
    {"AddBackMail",
     "usuario:string senha:string codatm:string aplicacao:string assunto:string "
     "remetentes:string destinatarios:string corpo:string chave:string chaveresp:string",
     "string"},
};

constexpr rt::InterfaceType ATMWebSvrPortType{"ATMWebSvrPortType", kOperations, kSignatures};

} // namespace

void initialization() {
    registerService(
        {ATMWebSvrPortType, "urn:ATMWebSvr", "ISO-8859-1", "urn:ATMWebSvr#%operationName%", false});
}

} // namespace veska::soap::U_AverbacaoSeguroATM
