/*
 * Runs the initialization() of the binding units listed below once per load and undoes it at
 * unload. A single flag holds the state: registerAll returns early while it is set, and releaseAll
 * clears it.
 */
#include "soap/bindings.h"

#include "platform/soap/invokableregistry.h"
#include "platform/soap/remotableregistry.h"
#include "soap/UDeDadosParaJSON.h"
#include "soap/units.h"

namespace veska::soap {

namespace {
bool registered = false;
} // namespace

void registerAll() {
    if (registered)
        return;
    WSCargas::initialization();
    WSNFe::initialization();
    WSCTe::initialization();
    WSMDFe::initialization();
    InvoiceCareServices1::initialization();
    U_RoterizacaoVisilogWS::initialization();
    WSIntegracaoRavex::initialization();
    WSIntegracaoSafeTrace::initialization();
    WS_PamCard::initialization();
    WS_MDE::initialization();
    WS_CEP::initialization();
    U_AverbacaoSeguroATM::initialization();
    UDeDadosParaJSON::initialization();
    // Set last, so an exception from a unit leaves the flag false and the next call runs them all
    // again.
    registered = true;
}

void releaseAll() {
    UDeDadosParaJSON::finalization();
    platform::soap::invokableRegistry().clear();
    platform::soap::remotableRegistry().clear();
    registered = false;
}

bool isRegistered() {
    return registered;
}

} // namespace veska::soap
