/*
 * Ties the members of the contract to their element names, so that code holding only the type
 * description can reach them. Each table row pairs a member pointer, given as a template argument,
 * with a name as text, and staticType() joins the whole table to the type's name. Both are
 * compile-time constants, so nothing has to be registered or initialised first. The table holds no
 * values: those stay in each CargaIntegracao2 object.
 */
#include "soap/CargaIntegracao2.h"

namespace veska::soap::WSCargas {

namespace {

// A member declared in the header but absent here is not part of the description, so a new element
// needs both a declaration and a row. The compiler rejects a member pointer that does not exist,
// but nothing in this table compares the text with the member's name, so a renamed member needs
// its text looked at separately. Rows follow the header's declaration order, which puts capitals
// before small letters: CFOP and CTes come before CargaPaletizada.
constexpr rt::PropertyInfo kCargaIntegracao[] = {
    rt::property<&CargaIntegracao2::AcondicionamentoCarga>("AcondicionamentoCarga"),
    rt::property<&CargaIntegracao2::Adicional1>("Adicional1"),
    rt::property<&CargaIntegracao2::Adicional2>("Adicional2"),
    rt::property<&CargaIntegracao2::Adicional3>("Adicional3"),
    rt::property<&CargaIntegracao2::Adicional4>("Adicional4"),
    rt::property<&CargaIntegracao2::Adicional5>("Adicional5"),
    rt::property<&CargaIntegracao2::Adicional6>("Adicional6"),
    rt::property<&CargaIntegracao2::Adicional7>("Adicional7"),
    rt::property<&CargaIntegracao2::BlocosCarregamento>("BlocosCarregamento"),
    rt::property<&CargaIntegracao2::CFOP>("CFOP"),
    rt::property<&CargaIntegracao2::CNPJsDestinatariosNaoAutorizados>(
        "CNPJsDestinatariosNaoAutorizados"),
    rt::property<&CargaIntegracao2::CTes>("CTes"),
    rt::property<&CargaIntegracao2::CargaPaletizada>("CargaPaletizada"),
    rt::property<&CargaIntegracao2::ChavesCTes>("ChavesCTes"),
    rt::property<&CargaIntegracao2::CodigoBooking>("CodigoBooking"),
    rt::property<&CargaIntegracao2::CodigoOrdemServico>("CodigoOrdemServico"),
    rt::property<&CargaIntegracao2::CodigoPedidoCliente>("CodigoPedidoCliente"),
    rt::property<&CargaIntegracao2::Container>("Container"),
    rt::property<&CargaIntegracao2::ContemCargaPerigosa>("ContemCargaPerigosa"),
    rt::property<&CargaIntegracao2::ContemCargaRefrigerada>("ContemCargaRefrigerada"),
    rt::property<&CargaIntegracao2::CubagemTotal>("CubagemTotal"),
    rt::property<&CargaIntegracao2::DataColeta>("DataColeta"),
    rt::property<&CargaIntegracao2::DataPrevisaoEntrega>("DataPrevisaoEntrega"),
    rt::property<&CargaIntegracao2::Destinatario>("Destinatario"),
    rt::property<&CargaIntegracao2::Destino>("Destino"),
    rt::property<&CargaIntegracao2::DiasItinerario>("DiasItinerario"),
    rt::property<&CargaIntegracao2::DiasRestricaoEntrega>("DiasRestricaoEntrega"),
    rt::property<&CargaIntegracao2::Distancia>("Distancia"),
    rt::property<&CargaIntegracao2::Distribuicoes>("Distribuicoes"),
    rt::property<&CargaIntegracao2::ETA>("ETA"),
    rt::property<&CargaIntegracao2::ETS>("ETS"),
    rt::property<&CargaIntegracao2::EntregaAgendada>("EntregaAgendada"),
    rt::property<&CargaIntegracao2::Expedidor>("Expedidor"),
    rt::property<&CargaIntegracao2::FaixaTemperatura>("FaixaTemperatura"),
    rt::property<&CargaIntegracao2::FecharCargaAutomaticamente>("FecharCargaAutomaticamente"),
    rt::property<&CargaIntegracao2::Filial>("Filial"),
    rt::property<&CargaIntegracao2::FormaAverbacaoCTE>("FormaAverbacaoCTE"),
    rt::property<&CargaIntegracao2::IndicativoColetaEntrega>("IndicativoColetaEntrega"),
    rt::property<&CargaIntegracao2::Lacres>("Lacres"),
    rt::property<&CargaIntegracao2::MasterBL>("MasterBL"),
    rt::property<&CargaIntegracao2::ModeloVeicular>("ModeloVeicular"),
    rt::property<&CargaIntegracao2::Motoristas>("Motoristas"),
    rt::property<&CargaIntegracao2::NotasFiscais>("NotasFiscais"),
    rt::property<&CargaIntegracao2::Origem>("Origem"),
    rt::property<&CargaIntegracao2::PesoBruto>("PesoBruto"),
    rt::property<&CargaIntegracao2::PesoLiquido>("PesoLiquido"),
    rt::property<&CargaIntegracao2::Produtos>("Produtos"),
    rt::property<&CargaIntegracao2::Recebedor>("Recebedor"),
    rt::property<&CargaIntegracao2::Remetente>("Remetente"),
    rt::property<&CargaIntegracao2::TipoOperacao>("TipoOperacao"),
    rt::property<&CargaIntegracao2::Tomador>("Tomador"),
    rt::property<&CargaIntegracao2::Transbordo>("Transbordo"),
    rt::property<&CargaIntegracao2::ValorCustoFrete>("ValorCustoFrete"),
    rt::property<&CargaIntegracao2::ValorFrete>("ValorFrete"),
    rt::property<&CargaIntegracao2::ValorFreteCobradoCliente>("ValorFreteCobradoCliente"),
    rt::property<&CargaIntegracao2::ValorPedagio>("ValorPedagio"),
    rt::property<&CargaIntegracao2::ValorTotalPedido>("ValorTotalPedido"),
    rt::property<&CargaIntegracao2::Veiculo>("Veiculo"),
    rt::property<&CargaIntegracao2::Viagem>("Viagem"),
};

} // namespace

// Each call returns a reference to the same constant, which lives as long as the program, so a
// caller may keep the reference and need not free it.
const rt::ClassType& CargaIntegracao2::staticType() {
    // The name is that of the class, with its final 2, and not the XML name CargaIntegracao given
    // in the header.
    static constexpr rt::ClassType type{"CargaIntegracao2", kCargaIntegracao, false, true};
    return type;
}

} // namespace veska::soap::WSCargas
