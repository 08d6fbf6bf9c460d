#pragma once
// Contracts of the two application servers of the SOAP data-module kind: the
// addressed NF-e rows (WS_MDE) and the postal-code rows (WS_CEP). Their element lists
// are the servers' own and are not at hand, so both are partial.
#include "soap/partialcontract.h"

namespace veska::soap {

namespace WS_MDE {
using NFeStruct = PartialContract<"NFeStruct">;
}

namespace WS_CEP {
using CepStruct = PartialContract<"CepStruct">;
}

} // namespace veska::soap
