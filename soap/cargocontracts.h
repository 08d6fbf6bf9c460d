#pragma once
// Data contracts of the cargo platform as the unit WSCargas carries them: the result
// envelope every operation returns, the page of the paged queries, the protocol key
// and the contracts nested in CargaIntegracao2 (its own header).
//
// What is exact and what is partial. The envelope (RetornoOf…: CodigoMensagem,
// DataRetorno, Mensagem, Objeto, Status), the page (PaginacaoOf…: Itens,
// NumeroTotalDeRegistro) and the protocol key (Protocolos4) are complete. The
// element lists of the party (Pessoa2) and of the contracts that only appear nested
// in CargaIntegracao2 belong to the platform's service description, which is not at
// hand: those classes are declared with no elements and marked partial, and those
// not named by the platform's item names (Endereco, Filial, Viagem, ValorFrete,
// FaixaTemperatura, Container, Produto, BlocoCarregamento, Distribuicao,
// Transbordo) carry the platform's habit of naming a type after its element.
//
// Namespaces. The envelopes live in SGT.WebService, where the result elements point.
// Protocolos shares the namespace of CargaIntegracao: the platform's mangled names
// PaginacaoOfProtocolosVQbIXuKl and RetornoOfArrayOfCargaIntegracaoVQbIXuKl carry
// the same digest of their argument's namespace. The namespaces of the page and of
// the partial contracts are not known: they are registered without one and their
// elements are written in the enclosing element's namespace.
#include "platform/soap/remotable.h"
#include "soap/partialcontract.h"

#include <memory>

namespace veska::soap::WSCargas {

namespace rt = veska::platform::soap;

class CargaIntegracao2;

using Pessoa2 = PartialContract<"Pessoa2">;
using Veiculo2 = PartialContract<"Veiculo2">;
using Endereco = PartialContract<"Endereco">;
using Filial = PartialContract<"Filial">;
using TipoOperacao = PartialContract<"TipoOperacao">;
using ModeloVeicular = PartialContract<"ModeloVeicular">;
using Viagem = PartialContract<"Viagem">;
using ValorFrete = PartialContract<"ValorFrete">;
using FaixaTemperatura = PartialContract<"FaixaTemperatura">;
using Container = PartialContract<"Container">;
using Motorista = PartialContract<"Motorista">;
using NotaFiscal = PartialContract<"NotaFiscal">;
using CTe = PartialContract<"CTe">;
using Produto = PartialContract<"Produto">;
using BlocoCarregamento = PartialContract<"BlocoCarregamento">;
using Distribuicao = PartialContract<"Distribuicao">;
using Transbordo = PartialContract<"Transbordo">;

// The protocol key that most operations take to address a cargo or an order.
class Protocolos4 final : public rt::Contract<Protocolos4> {
public:
    rt::Property<std::unique_ptr<Pessoa2>> Destinatario;
    rt::Property<QString> ParametroIdentificacaoCliente;
    rt::Property<QString> RastreamentoPedido;
    rt::Property<std::unique_ptr<Pessoa2>> Remetente;
    rt::Property<qint32> protocoloIntegracaoCarga;
    rt::Property<qint32> protocoloIntegracaoPedido;

    static const rt::ClassType& staticType();
};

// The result envelope; Payload is the type of Objeto.
template <class Payload> class RetornoOf : public rt::Remotable {
public:
    rt::Property<qint32> CodigoMensagem;
    rt::Property<QString> DataRetorno;
    rt::Property<QString> Mensagem;
    rt::Property<Payload> Objeto;
    rt::Property<bool> Status;
};

// A page of a paged query; Items is the array type of Itens.
template <class Items> class PaginacaoOf : public rt::Remotable {
public:
    rt::Property<Items> Itens;
    rt::Property<qint32> NumeroTotalDeRegistro;
};

class PaginacaoOfProtocolosVQbIXuKl final
    : public rt::Contract<PaginacaoOfProtocolosVQbIXuKl,
                          PaginacaoOf<rt::ObjectArray<Protocolos4>>> {
public:
    static const rt::ClassType& staticType();
};

class RetornoOfboolean2 final : public rt::Contract<RetornoOfboolean2, RetornoOf<bool>> {
public:
    static const rt::ClassType& staticType();
};

class RetornoOfint2 final : public rt::Contract<RetornoOfint2, RetornoOf<qint32>> {
public:
    static const rt::ClassType& staticType();
};

class RetornoOfstring2 final : public rt::Contract<RetornoOfstring2, RetornoOf<QString>> {
public:
    static const rt::ClassType& staticType();
};

class RetornoOfArrayOfCargaIntegracaoVQbIXuKl2 final
    : public rt::Contract<RetornoOfArrayOfCargaIntegracaoVQbIXuKl2,
                          RetornoOf<rt::ObjectArray<CargaIntegracao2>>> {
public:
    static const rt::ClassType& staticType();
};

class RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2 final
    : public rt::Contract<RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2,
                          RetornoOf<std::unique_ptr<PaginacaoOfProtocolosVQbIXuKl>>> {
public:
    static const rt::ClassType& staticType();
};

} // namespace veska::soap::WSCargas
