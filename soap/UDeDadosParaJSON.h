#pragma once
// The field map between the columns of a boleto (the Brazilian bank payment slip) and
// the JSON fields of the boleto registration service (the columns named
// *_PLUGBOLETO are that service's). Five lists, built when the library loads and
// freed when it unloads:
//
//   1 boleto fields (58)    key = data-set column = NomeColunaDataSet, NomeColunaAPI = JSON field
//   2 print option (1)      the same shape
//   3 beneficiary (11)      key = JSON field; column and JSON name empty
//   4 account (10)          likewise
//   5 agreement (15)        likewise
//
//   initialization();
//   const TDeDadosParaJSONList* boleto = list(FieldMapList::Boleto);
//   boleto->object(0)->NomeColunaAPI() == "TituloLocalPagamento"
//   finalization();
//   list(FieldMapList::Boleto) == nullptr
//
// Keys need not be unique: list 1 holds many entries with no column and so an empty key.
#include <QString>
#include <memory>
#include <vector>

namespace veska::soap::UDeDadosParaJSON {

// The JSON type of a field.
enum class TJSONTipoCampo {
    tpString,
    tpNumeric,
    tpInteger,
    tpBoolean,
    tpDate,
    tpDateTime,
    tpMoney
};

// One map entry.
class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(const QString& ANomeColunaDataSet, const QString& ANomeColunaAPI,
                     TJSONTipoCampo ATipoDoCampoJSon);

    // The column of the boleto data set; empty when no column feeds the field.
    const QString& NomeColunaDataSet() const { return FNomeColunaDataSet; }
    // The service's JSON field name; empty in the lists whose key carries it.
    const QString& NomeColunaAPI() const { return FNomeColunaAPI; }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }

    void SetNomeColunaDataSet(const QString& value) { FNomeColunaDataSet = value; }
    void SetNomeColunaAPI(const QString& value) { FNomeColunaAPI = value; }
    void SetTipoDoCampoJSON(TJSONTipoCampo value) { FTipoDoCampoJSON = value; }

private:
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

// A list of text keys, each with one owned entry, in insertion order.
class TDeDadosParaJSONList {
public:
    void add(const QString& key, std::unique_ptr<TDeDadosParaJSON> entry);
    qsizetype count() const { return qsizetype(items_.size()); }
    const QString& key(qsizetype index) const { return items_.at(std::size_t(index)).key; }
    // nullptr once freeObjects() ran.
    TDeDadosParaJSON* object(qsizetype index) const {
        return items_.at(std::size_t(index)).entry.get();
    }
    // The first entry with the key, or -1.
    qsizetype indexOf(const QString& key) const;
    // Frees every owned entry and keeps the keys.
    void freeObjects();

private:
    struct Item {
        QString key;
        std::unique_ptr<TDeDadosParaJSON> entry;
    };
    std::vector<Item> items_;
};

enum class FieldMapList { Boleto, PrintOption, Beneficiary, Account, Agreement };

// Builds the five lists in list order; a second call while they exist does nothing.
void initialization();
// Frees each existing list: its entries first, then the list.
void finalization();
// The list, or nullptr when the lists are not built.
const TDeDadosParaJSONList* list(FieldMapList which);

} // namespace veska::soap::UDeDadosParaJSON
