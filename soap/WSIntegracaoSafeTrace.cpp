// The meat-traceability reader service (SafeTrace): one operation that takes an XML
// document with the company's code and password and answers with a text.
#include "soap/bindingtables.h"
#include "soap/providers.h"
#include "soap/units.h"

namespace veska::soap::WSIntegracaoSafeTrace {

namespace {

constexpr const char* kOperations[] = {"xml"};
// The type of codigoEmpresa is the provider's to say.
constexpr rt::OperationSignature kSignatures[] = {
    {"xml", "xml:string codigoEmpresa senha:string", "string"},
};
constexpr rt::InterfaceType LeitorCarnesWS{"LeitorCarnesWS", kOperations, kSignatures};

} // namespace

void initialization() {
    registerService({LeitorCarnesWS, kSafeTraceNamespace, "UTF-8", "", true});
}

} // namespace veska::soap::WSIntegracaoSafeTrace
