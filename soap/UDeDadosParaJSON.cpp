/*
 * Turns constant tables of field names into five owned lists and hands them out by position.
 * initialization() passes each table to build(), where the row type decides what goes into an
 * entry, and stores the results in the array behind fieldMaps(); list() reads a slot and
 * finalization() empties them all. A pointer from list() is therefore valid only until
 * finalization(). The array has no lock, so neither of those two calls may overlap with use of the
 * lists on another thread.
 */
#include "soap/UDeDadosParaJSON.h"

#include <array>
#include <span>

namespace veska::soap::UDeDadosParaJSON {

namespace {

using enum TJSONTipoCampo;

struct ColumnRow {
    const char* column; // also the key
    const char* jsonName;
    TJSONTipoCampo type;
};

struct KeyRow {
    const char* jsonName; // the key; the entry's column and JSON name stay empty
    TJSONTipoCampo type;
};

// A row with an empty column still makes an entry, which keeps its JSON name and type in the list.
// Such entries are reached by position, since indexOf() with an empty key stops at the first of
// them, index 25 (TituloCodDesconto). VALOR is the one row typed as money; the dates and the other
// amounts are strings.
constexpr ColumnRow kBoleto[] = {
    {"LOCAL_PAGAMENTO", "TituloLocalPagamento", tpString},
    {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", tpString},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", tpString},
    {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", tpString},
    {"CODIGO_BANCO", "CedenteContaCodigoBanco", tpString},
    {"CNPJ_CLIENTE", "SacadoCPFCNPJ", tpString},
    {"EMAIL_FINANCEIRO", "SacadoEmail", tpString},
    {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", tpString},
    {"BAIRRO", "SacadoEnderecoBairro", tpString},
    {"CEP", "SacadoEnderecoCep", tpString},
    {"CIDADE", "SacadoEnderecoCidade", tpString},
    {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", tpString},
    {"ENDERECO", "SacadoEnderecoLogradouro", tpString},
    {"SacadoEnderecoPais", "SacadoEnderecoPais", tpString},
    {"UF", "SacadoEnderecoUf", tpString},
    {"NOME_CLIENTE", "SacadoNome", tpString},
    {"SacadoTelefone", "SacadoTelefone", tpString},
    {"SacadoCelular", "SacadoCelular", tpString},
    {"DATA_EMISSAO", "TituloDataEmissao", tpString},
    {"DATA_VENCIMENTO", "TituloDataVencimento", tpString},
    {"NUMERO_TITULO_BANCO", "TituloNossoNumero", tpString},
    {"NUMERO_TITULO", "TituloNumeroDocumento", tpString},
    {"VALOR", "TituloValor", tpMoney},
    {"ACEITE_COBRANCA", "TituloAceite", tpString},
    {"TituloDocEspecie", "TituloDocEspecie", tpString},
    {"", "TituloCodDesconto", tpString},
    {"DATA_DESCONTO", "TituloDataDesconto", tpString},
    {"DESCONTO", "TituloValorDescontoTaxa", tpString},
    {"", "TituloCodDesconto2", tpString},
    {"", "TituloDataDesconto2", tpString},
    {"", "TituloValorDescontoTaxa2", tpString},
    {"", "TituloCodigoJuros", tpString},
    {"", "TituloDataJuros", tpString},
    {"", "TituloValorJuros", tpString},
    {"TituloCodigoMulta", "TituloCodigoMulta", tpString},
    {"TituloDataMulta", "TituloDataMulta", tpString},
    {"MULTA", "TituloValorMultaTaxa", tpString},
    {"TituloCodProtesto", "TituloCodProtesto", tpString},
    {"DIAS_PROTESTO", "TituloPrazoProtesto", tpString},
    {"", "TituloCodBaixaDevolucao", tpString},
    {"", "TituloPrazoBaixa", tpString},
    {"", "TituloSacadorAvalista", tpString},
    {"", "TituloSacadorAvalistaEndereco", tpString},
    {"", "TituloSacadorAvalistaCidade", tpString},
    {"", "TituloSacadorAvalistaCEP", tpString},
    {"", "TituloSacadorAvalistaUF", tpString},
    {"", "TituloInscricaoSacadorAvalista", tpString},
    {"", "TituloEmissaoBoleto", tpString},
    {"", "TituloCategoria", tpString},
    {"", "TituloPostagemBoleto", tpString},
    {"", "TituloCodEmissaoBloqueto", tpString},
    {"", "TituloOutrosAcrescimos", tpString},
    {"", "TituloInformacoesAdicionais", tpString},
    {"", "TituloInstrucoes", tpString},
    {"", "TituloParcela", tpString},
    {"", "TituloVariacaoCarteira", tpString},
    {"", "TituloCodigoReferencia", tpString},
    {"", "TituloTipoCobranca", tpString},
};

constexpr ColumnRow kPrintOption[] = {
    {"TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", tpInteger},
};

constexpr KeyRow kBeneficiary[] = {
    {"CedenteRazaoSocial", tpString},
    {"CedenteNomeFantasia", tpString},
    {"CedenteCPFCNPJ", tpString},
    {"CedenteEnderecoLogradouro", tpString},
    {"CedenteEnderecoNumero", tpString},
    {"CedenteEnderecoComplemento", tpString},
    {"CedenteEnderecoBairro", tpString},
    {"CedenteEnderecoCEP", tpString},
    {"CedenteEnderecoCidadeIBGE", tpString},
    {"CedenteTelefone", tpString},
    {"CedenteEmail", tpString},
};

// The order runs across each line and then down: ContaAgencia is index 1 and ContaAgenciaDV index
// 2.
constexpr KeyRow kAccount[] = {
    {"ContaCodigoBanco", tpString},        {"ContaAgencia", tpString},
    {"ContaAgenciaDV", tpString},          {"ContaNumero", tpString},
    {"ContaNumeroDV", tpString},           {"ContaTipo", tpString},
    {"ContaCodigoBeneficiario", tpString}, {"ContaCodigoEmpresa", tpString},
    {"ContaValidacaoAtiva", tpBoolean},    {"ContaImpressaoAtualizada", tpBoolean},
};

constexpr KeyRow kAgreement[] = {
    {"ConvenioNumero", tpString},
    {"ConvenioDescricao", tpString},
    {"ConvenioCarteira", tpString},
    {"ConvenioEspecie", tpString},
    {"ConvenioPadraoCNAB", tpString},
    {"ConvenioReiniciarDiariamente", tpBoolean},
    {"ConvenioNumeroRemessa", tpString},
    {"ConvenioUtilizaVan", tpBoolean},
    {"Conta", tpInteger},
    {"ConvenioDensidaDeRemessa", tpInteger},
    {"ConvenioApiId", tpString},
    {"ConvenioApiKey", tpString},
    {"ConvenioApiSecret", tpString},
    {"ConvenioEstacao", tpString},
    {"ConvenioNossoNumeroBanco", tpBoolean},
};

// Created on first use, at load, so that it outlives whatever the library
// registers to run at unload after that.
std::array<std::unique_ptr<TDeDadosParaJSONList>, 5>& fieldMaps() {
    // The slots start out null, which is why list() gives nullptr before initialization() has run.
    static std::array<std::unique_ptr<TDeDadosParaJSONList>, 5> maps;
    return maps;
}

std::unique_ptr<TDeDadosParaJSONList> build(std::span<const ColumnRow> rows) {
    auto result = std::make_unique<TDeDadosParaJSONList>();
    for (const ColumnRow& row : rows) {
        // One string serves as both the key and the entry's column name, so the two agree when the
        // list is built. Changing the entry later through SetNomeColunaDataSet() leaves the key as
        // it was.
        const QString column = QString::fromLatin1(row.column);
        result->add(column, std::make_unique<TDeDadosParaJSON>(
                                column, QString::fromLatin1(row.jsonName), row.type));
    }
    return result;
}

// Here the entry carries only the type, and a reader takes the JSON name from key(i):
// "ContaValidacaoAtiva" is the key of an entry with two empty names and the type tpBoolean.
std::unique_ptr<TDeDadosParaJSONList> build(std::span<const KeyRow> rows) {
    auto result = std::make_unique<TDeDadosParaJSONList>();
    for (const KeyRow& row : rows)
        result->add(QString::fromLatin1(row.jsonName),
                    std::make_unique<TDeDadosParaJSON>(QString(), QString(), row.type));
    return result;
}

} // namespace

TDeDadosParaJSON::TDeDadosParaJSON(const QString& ANomeColunaDataSet, const QString& ANomeColunaAPI,
                                   TJSONTipoCampo ATipoDoCampoJSon)
    : FNomeColunaDataSet(ANomeColunaDataSet), FNomeColunaAPI(ANomeColunaAPI),
      FTipoDoCampoJSON(ATipoDoCampoJSon) {}

// Takes ownership of the entry and appends without looking for an equal key, so an index in the
// list is the row's index in its table.
void TDeDadosParaJSONList::add(const QString& key, std::unique_ptr<TDeDadosParaJSON> entry) {
    items_.push_back({key, std::move(entry)});
}

// Walks the list from the start and compares keys exactly, case included: in the boleto list "UF"
// gives 14 and "uf" gives -1.
qsizetype TDeDadosParaJSONList::indexOf(const QString& key) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].key == key)
            return qsizetype(i);
    return -1;
}

void TDeDadosParaJSONList::freeObjects() {
    // Freeing one entry cannot fail (the destructor does not throw), so the walk
    // always goes on to the last entry.
    for (Item& item : items_)
        item.entry.reset();
}

void initialization() {
    auto& lists = fieldMaps();
    // The first slot speaks for all five, because they are filled together. If a build() throws,
    // the assignment below has not begun, so the slots stay null and a later call can try again.
    if (lists[0])
        return;
    // A braced list is evaluated left to right: the lists are built in list order.
    lists = {build(kBoleto), build(kPrintOption), build(kBeneficiary), build(kAccount),
             build(kAgreement)};
}

void finalization() {
    // The loop takes each slot by reference, so reset() empties the array itself. A second call
    // then finds only null slots, and initialization() may build the lists anew.
    for (auto& each : fieldMaps()) {
        if (!each)
            continue;
        each->freeObjects();
        each.reset();
    }
}

const TDeDadosParaJSONList* list(FieldMapList which) {
    // The enumerator's value is the slot number, so the order of FieldMapList must match the build
    // order in initialization(): Agreement is 4, the slot of kAgreement. A further list needs an
    // enumerator, a larger array and a build() call in the same position. A value outside the
    // array makes at() throw std::out_of_range.
    return fieldMaps().at(std::size_t(which)).get();
}

} // namespace veska::soap::UDeDadosParaJSON
