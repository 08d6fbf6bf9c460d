#pragma once
// The web-service bindings' part of the library's load and unload sequence.
//
// At load, before any form exists:   veska::soap::registerAll();
// At unload, after the last form:    veska::soap::releaseAll();
//
// registerAll() runs the start-up section of every binding unit (the SOAP interfaces
// and data contracts go into the runtime's registries) and then builds the boleto
// field map. Calling it again before releaseAll() does nothing. releaseAll() frees
// the field map and empties both registries, so a later registerAll() (the library
// loaded again into the same process) starts from nothing.
namespace veska::soap {

void registerAll();
void releaseAll();
bool isRegistered();

} // namespace veska::soap
