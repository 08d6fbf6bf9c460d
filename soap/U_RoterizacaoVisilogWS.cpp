// The route-planning service (VisiLog Rotas PRO): routes of a batch, by day or by
// period, and the removal of a batch's orders. Every parameter and result is a text.
#include "soap/bindingtables.h"
#include "soap/units.h"

namespace veska::soap::U_RoterizacaoVisilogWS {

namespace {

constexpr const char* kOperations[] = {"getRotas", "deletePedidosLote", "getRotasPer"};

constexpr rt::OperationSignature kSignatures[] = {
    {"getRotas", "SeacAut:string Lote:string status:string codRota:string date:string", "string"},
    {"deletePedidosLote", "SeacAut:string Lote:string Justificativa:string", "string"},
    {"getRotasPer",
     "SeacAut:string Lote:string status:string codRota:string dateI:string dateF:string", "string"},
};

constexpr rt::InterfaceType VisiLog_Rotas_PRO_WSSoap{"VisiLog_Rotas_PRO_WSSoap", kOperations,
                                                     kSignatures};

} // namespace

void initialization() {
    registerService(
        {VisiLog_Rotas_PRO_WSSoap, kTempuri, "utf-8", "http://tempuri.org/%operationName%", true});
}

} // namespace veska::soap::U_RoterizacaoVisilogWS
