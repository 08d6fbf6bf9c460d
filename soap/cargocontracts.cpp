/*
 * Builds the constant type descriptions through which the cargo platform's contracts are handled
 * as XML elements. Each contract class gets a table pairing its member pointers with element
 * names, and its staticType() joins that table to the class name. Two templates produce the tables
 * for envelopes and pages, whose members come from shared bases. The descriptions are compile-time
 * constants, so staticType() can be called during start-up without depending on initialization
 * order.
 */
#include "soap/cargocontracts.h"

#include "soap/CargaIntegracao2.h"

#include <array>

namespace veska::soap::WSCargas {

namespace {

// Entries stand in ordinal name order, so a new element goes in at its sorted place and the array
// size grows with it. Instantiated per envelope because the type of Objeto, and so its member
// pointer, differs with the payload.
template <class Envelope> constexpr std::array<rt::PropertyInfo, 5> envelopeProperties() {
    return {rt::property<&Envelope::CodigoMensagem>("CodigoMensagem"),
            rt::property<&Envelope::DataRetorno>("DataRetorno"),
            rt::property<&Envelope::Mensagem>("Mensagem"),
            rt::property<&Envelope::Objeto>("Objeto"), rt::property<&Envelope::Status>("Status")};
}

template <class Page> constexpr std::array<rt::PropertyInfo, 2> pageProperties() {
    return {rt::property<&Page::Itens>("Itens"),
            rt::property<&Page::NumeroTotalDeRegistro>("NumeroTotalDeRegistro")};
}

// Lowercase names sort after uppercase ones: the platform orders elements ordinally.
constexpr rt::PropertyInfo kProtocolos[] = {
    rt::property<&Protocolos4::Destinatario>("Destinatario"),
    rt::property<&Protocolos4::ParametroIdentificacaoCliente>("ParametroIdentificacaoCliente"),
    rt::property<&Protocolos4::RastreamentoPedido>("RastreamentoPedido"),
    rt::property<&Protocolos4::Remetente>("Remetente"),
    rt::property<&Protocolos4::protocoloIntegracaoCarga>("protocoloIntegracaoCarga"),
    rt::property<&Protocolos4::protocoloIntegracaoPedido>("protocoloIntegracaoPedido"),
};

constexpr auto kPaginacaoOfProtocolos = pageProperties<PaginacaoOfProtocolosVQbIXuKl>();
constexpr auto kRetornoOfboolean = envelopeProperties<RetornoOfboolean2>();
constexpr auto kRetornoOfint = envelopeProperties<RetornoOfint2>();
constexpr auto kRetornoOfstring = envelopeProperties<RetornoOfstring2>();
// Objeto is an array of CargaIntegracao2, which the contracts header only forward-declares, hence
// the separate include above.
constexpr auto kRetornoOfArrayOfCargaIntegracao =
    envelopeProperties<RetornoOfArrayOfCargaIntegracaoVQbIXuKl2>();
constexpr auto kRetornoOfPaginacaoOfProtocolos =
    envelopeProperties<RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2>();

} // namespace

const rt::ClassType& Protocolos4::staticType() {
    // The C++ class name, suffix included; a ClassRow gives xmlTypeName where the XML name
    // differs.
    static constexpr rt::ClassType type{"Protocolos4", kProtocolos};
    return type;
}

const rt::ClassType& PaginacaoOfProtocolosVQbIXuKl::staticType() {
    static constexpr rt::ClassType type{"PaginacaoOfProtocolosVQbIXuKl", kPaginacaoOfProtocolos};
    return type;
}

const rt::ClassType& RetornoOfboolean2::staticType() {
    static constexpr rt::ClassType type{"RetornoOfboolean2", kRetornoOfboolean};
    return type;
}

const rt::ClassType& RetornoOfint2::staticType() {
    static constexpr rt::ClassType type{"RetornoOfint2", kRetornoOfint};
    return type;
}

const rt::ClassType& RetornoOfstring2::staticType() {
    static constexpr rt::ClassType type{"RetornoOfstring2", kRetornoOfstring};
    return type;
}

const rt::ClassType& RetornoOfArrayOfCargaIntegracaoVQbIXuKl2::staticType() {
    static constexpr rt::ClassType type{"RetornoOfArrayOfCargaIntegracaoVQbIXuKl2",
                                        kRetornoOfArrayOfCargaIntegracao};
    return type;
}

// Describes the outermost of three levels: Objeto owns a page, whose Itens holds the Protocolos4
// keys.
const rt::ClassType& RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2::staticType() {
    static constexpr rt::ClassType type{"RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2",
                                        kRetornoOfPaginacaoOfProtocolos};
    return type;
}

} // namespace veska::soap::WSCargas
