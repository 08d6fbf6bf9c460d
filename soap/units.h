#pragma once
// The start-up sections of the binding units, each registering its interfaces and
// types with the SOAP runtime. registerAll() runs them; nothing else should.
namespace veska::soap {

namespace WSCargas {
void initialization();
}
namespace WSNFe {
void initialization();
}
namespace WSCTe {
void initialization();
}
namespace WSMDFe {
void initialization();
}
namespace InvoiceCareServices1 {
void initialization();
}
namespace U_RoterizacaoVisilogWS {
void initialization();
}
namespace WSIntegracaoRavex {
void initialization();
}
namespace WSIntegracaoSafeTrace {
void initialization();
}
namespace WS_PamCard {
void initialization();
}
namespace WS_MDE {
void initialization();
}
namespace WS_CEP {
void initialization();
}
namespace U_AverbacaoSeguroATM {
void initialization();
}

} // namespace veska::soap
