// The NF-e retrieval service: a note's data by its access key, and the list of notes
// of a month. Both answers are XML documents carried as text.
#include "soap/bindingtables.h"
#include "soap/units.h"

namespace veska::soap::InvoiceCareServices1 {

namespace {

constexpr const char* kOperations[] = {"ObterDadosNFe", "ObterListagemNFe"};

constexpr rt::OperationSignature kSignatures[] = {
    {"ObterDadosNFe", "userName:string Password:string chaveNFe:string", "ObterDadosNFeResult"},
    {"ObterListagemNFe", "userName:string Password:string tipoNfe:int PeriodoMesAno:string",
     "ObterListagemNFeResult"},
};

constexpr rt::InterfaceType InvoiceCareServicesSoap{"InvoiceCareServicesSoap", kOperations,
                                                    kSignatures};

constexpr rt::XSType kObterDadosNFeResult{"ObterDadosNFeResult", rt::XSTypeKind::ScalarAlias,
                                          nullptr, "string"};
constexpr rt::XSType kObterListagemNFeResult{"ObterListagemNFeResult", rt::XSTypeKind::ScalarAlias,
                                             nullptr, "string"};

constexpr TypeRow kTypes[] = {
    {kObterDadosNFeResult, kTempuri, ""},
    {kObterListagemNFeResult, kTempuri, ""},
};

} // namespace

void initialization() {
    registerService(
        {InvoiceCareServicesSoap, kTempuri, "utf-8", "http://tempuri.org/%operationName%", true});
    registerTypes({}, kTypes, {});
}

} // namespace veska::soap::InvoiceCareServices1
