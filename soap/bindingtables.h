#pragma once
// The registration rules shared by the binding units, applied to each unit's tables.
// A unit's start-up section is its tables handed to these functions in this order:
// registerService, then registerCargoOperations or the unit's own method entries,
// then registerTypes.
#include "platform/soap/invokableregistry.h"
#include "platform/soap/remotableregistry.h"

#include <array>
#include <span>

namespace veska::soap {

namespace rt = veska::platform::soap;

// Namespaces that several units share.
inline constexpr const char* kTempuri = "http://tempuri.org/";
// Where the cargo platform keeps its result envelopes.
inline constexpr const char* kSgtWebService =
    "http://schemas.datacontract.org/2004/07/SGT.WebService";
// The cargo-integration model: CargaIntegracao and the protocol key Protocolos.
inline constexpr const char* kCargaModel =
    "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Carga";
// Stream parameters (files and images) of the cargo platform.
inline constexpr const char* kMessageNamespace = "http://schemas.microsoft.com/Message";
// Arrays of integers and texts.
inline constexpr const char* kArraysNamespace =
    "http://schemas.microsoft.com/2003/10/Serialization/Arrays";

// One row of the service table.
struct ServiceRow {
    const rt::InterfaceType& type;
    QString nameSpace;
    QString encoding;   // empty where the service gives none
    QString soapAction; // the default action pattern; empty where the service has none
    bool document;
};

// RegisterInterface, RegisterDefaultSOAPAction and, for document services,
// RegisterInvokeOptions.
void registerService(const ServiceRow& row);

// A parameter entry: the namespace and array item name of one parameter's element.
struct ParamRow {
    const char* operation;
    const char* parameter;
    const char* nameSpace;     // "" for none
    const char* arrayItemName; // "" for none
    unsigned options;
};

void registerParam(const rt::InterfaceType& type, const ParamRow& row);

// The method entries of a cargo-platform interface, operation by operation in
// declaration order: the method info (ReturnName operation + "Result", options 5),
// the operation's parameter rows, then the result element (operation + "Result" in
// the SGT.WebService namespace, options 4).
void registerCargoOperations(const rt::InterfaceType& type, std::span<const ParamRow> params);

// A document service of the cargo platform: in the tempuri namespace, utf-8, the
// action "http://tempuri.org/" + the interface's name + "/%operationName%", then
// its method entries (registerCargoOperations).
void registerCargoService(const rt::InterfaceType& type, std::span<const ParamRow> params);

// The seven operations every application server of the data-module kind offers,
// in the order the servers declare them, ahead of the server's own.
inline constexpr std::array<const char*, 7> kDataModuleOperations = {
    "AS_ApplyUpdates", "AS_GetRecords", "AS_DataRequest", "AS_GetProviderNames",
    "AS_GetParams",    "AS_RowRequest", "AS_Execute"};

// A data-module server's operations: the seven shared ones, then its own.
template <std::size_t N>
constexpr std::array<const char*, kDataModuleOperations.size() + N>
dataModuleOperations(const char* const (&own)[N]) {
    std::array<const char*, kDataModuleOperations.size() + N> all{};
    std::size_t i = 0;
    for (const char* name : kDataModuleOperations)
        all[i++] = name;
    for (const char* name : own)
        all[i++] = name;
    return all;
}

// An rpc service of the data-module kind: utf-8, the action nameSpace +
// "#%operationName%"; then its result rows, an array of one row class, both
// registered in typesNamespace (registerTypes).
void registerDataModuleService(const rt::InterfaceType& type, const QString& nameSpace,
                               const rt::XSType& rowArray, const char* typesNamespace);

struct ClassRow {
    const rt::ClassType& (*type)();
    const char* nameSpace;
    const char* xmlTypeName; // "" when it is the class name
};

struct TypeRow {
    const rt::XSType& type;
    const char* nameSpace;
    const char* xmlTypeName; // "" when it is the type name
};

struct ItemNameRow {
    const rt::ClassType& (*type)();
    const char* property;
    const char* itemName;
};

// RegisterXSInfo for each type row, RegisterXSClass for each class row, then
// RegisterExternalPropName for each item name.
void registerTypes(std::span<const ClassRow> classes, std::span<const TypeRow> types,
                   std::span<const ItemNameRow> itemNames);

} // namespace veska::soap
