#pragma once
// CargaIntegracao2, XML name CargaIntegracao: the cargo the platform receives in
// AdicionarCarga, AtualizarCarga, AdicionarPedido and AtualizarPedido and returns
// from BuscarCarga and BuscarCargaPorCodigosIntegracao.
//
// Partial. The platform's type has 269 elements (106 texts, 85 nested contracts of
// which 24 decimals, 29 booleans, 21 integers and one 64-bit integer, 16
// enumerations, 11 arrays). The 59 below are those this binding knows by name, each
// with its kind; the others come from the platform's service description. Dates
// travel as texts (DataColeta, DataPrevisaoEntrega). Enumeration values are held as
// their XML literals, the enumerations' values being part of that description too.
//
// Every element is optional: a CargaIntegracao2 sends only what was set.
//
//   CargaIntegracao2 carga;
//   carga.CodigoPedidoCliente.set("PED-1");
//   carga.PesoBruto.set(std::make_unique<rt::XSDecimal>("1250.500"));
//   carga.Lacres.set({"L1", "L2"});
#include "soap/cargocontracts.h"

#include <QList>
#include <QStringList>

namespace veska::soap::WSCargas {

class CargaIntegracao2 final : public rt::Contract<CargaIntegracao2> {
public:
    rt::Property<rt::Enumerated> AcondicionamentoCarga;
    rt::Property<QString> Adicional1;
    rt::Property<QString> Adicional2;
    rt::Property<QString> Adicional3;
    rt::Property<QString> Adicional4;
    rt::Property<QString> Adicional5;
    rt::Property<QString> Adicional6;
    rt::Property<QString> Adicional7;
    rt::Property<rt::ObjectArray<WSCargas::BlocoCarregamento>> BlocosCarregamento;
    rt::Property<qint32> CFOP;
    rt::Property<QStringList> CNPJsDestinatariosNaoAutorizados;
    rt::Property<rt::ObjectArray<WSCargas::CTe>> CTes;
    rt::Property<bool> CargaPaletizada;
    rt::Property<QStringList> ChavesCTes;
    rt::Property<qint32> CodigoBooking;
    rt::Property<qint32> CodigoOrdemServico;
    rt::Property<QString> CodigoPedidoCliente;
    rt::Property<std::unique_ptr<WSCargas::Container>> Container;
    rt::Property<bool> ContemCargaPerigosa;
    rt::Property<bool> ContemCargaRefrigerada;
    rt::Property<std::unique_ptr<rt::XSDecimal>> CubagemTotal;
    rt::Property<QString> DataColeta;
    rt::Property<QString> DataPrevisaoEntrega;
    rt::Property<std::unique_ptr<WSCargas::Pessoa2>> Destinatario;
    rt::Property<std::unique_ptr<WSCargas::Endereco>> Destino;
    rt::Property<qint32> DiasItinerario;
    rt::Property<QList<rt::Enumerated>> DiasRestricaoEntrega;
    rt::Property<std::unique_ptr<rt::XSDecimal>> Distancia;
    rt::Property<rt::ObjectArray<WSCargas::Distribuicao>> Distribuicoes;
    rt::Property<QString> ETA;
    rt::Property<QString> ETS;
    rt::Property<bool> EntregaAgendada;
    rt::Property<std::unique_ptr<WSCargas::Pessoa2>> Expedidor;
    rt::Property<std::unique_ptr<WSCargas::FaixaTemperatura>> FaixaTemperatura;
    rt::Property<bool> FecharCargaAutomaticamente;
    rt::Property<std::unique_ptr<WSCargas::Filial>> Filial;
    rt::Property<rt::Enumerated> FormaAverbacaoCTE;
    rt::Property<rt::Enumerated> IndicativoColetaEntrega;
    rt::Property<QStringList> Lacres;
    rt::Property<QString> MasterBL;
    rt::Property<std::unique_ptr<WSCargas::ModeloVeicular>> ModeloVeicular;
    rt::Property<rt::ObjectArray<WSCargas::Motorista>> Motoristas;
    rt::Property<rt::ObjectArray<WSCargas::NotaFiscal>> NotasFiscais;
    rt::Property<std::unique_ptr<WSCargas::Endereco>> Origem;
    rt::Property<std::unique_ptr<rt::XSDecimal>> PesoBruto;
    rt::Property<std::unique_ptr<rt::XSDecimal>> PesoLiquido;
    rt::Property<rt::ObjectArray<WSCargas::Produto>> Produtos;
    rt::Property<std::unique_ptr<WSCargas::Pessoa2>> Recebedor;
    rt::Property<std::unique_ptr<WSCargas::Pessoa2>> Remetente;
    rt::Property<std::unique_ptr<WSCargas::TipoOperacao>> TipoOperacao;
    rt::Property<std::unique_ptr<WSCargas::Pessoa2>> Tomador;
    rt::Property<rt::ObjectArray<WSCargas::Transbordo>> Transbordo;
    rt::Property<std::unique_ptr<rt::XSDecimal>> ValorCustoFrete;
    rt::Property<std::unique_ptr<WSCargas::ValorFrete>> ValorFrete;
    rt::Property<std::unique_ptr<rt::XSDecimal>> ValorFreteCobradoCliente;
    rt::Property<std::unique_ptr<rt::XSDecimal>> ValorPedagio;
    rt::Property<std::unique_ptr<rt::XSDecimal>> ValorTotalPedido;
    rt::Property<std::unique_ptr<WSCargas::Veiculo2>> Veiculo;
    rt::Property<std::unique_ptr<WSCargas::Viagem>> Viagem;

    static const rt::ClassType& staticType();
};

} // namespace veska::soap::WSCargas
