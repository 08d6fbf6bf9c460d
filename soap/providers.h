#pragma once
// Namespaces of the three outside providers that publish them only in their own
// service descriptions (delivery tracking, meat traceability, freight payment). Those
// descriptions are not at hand, so the values here are placeholders of the "urn:"
// form, plainly not a peer's namespace: a request built with them is refused by the
// peer instead of reaching a wrong service. Replace each with the targetNamespace of
// the provider's WSDL before any code calls the service.
namespace veska::soap {

// Ravex, product Sivira Full (SiviraFullWebServiceSoap/HttpGet/HttpPost). Its SOAP
// action is this address followed by "/" and the operation name.
inline constexpr const char* kRavexServiceAddress = "urn:veska-placeholder:ravex:SiviraFull";
// SafeTrace (LeitorCarnesWS).
inline constexpr const char* kSafeTraceNamespace = "urn:veska-placeholder:safetrace:LeitorCarnes";
// PamCard (WSTransacional).
inline constexpr const char* kPamCardNamespace = "urn:veska-placeholder:pamcard:WSTransacional";

} // namespace veska::soap
