// The boleto JSON field map built at load and freed at unload.
#include "soap/UDeDadosParaJSON.h"
#include "soap/bindings.h"

#include <gtest/gtest.h>

using namespace veska::soap::UDeDadosParaJSON;
using enum TJSONTipoCampo;

namespace {

// Expected content of one list position. The key belongs to the list, while the other three values
// are read from the object stored under it.
struct Entry {
    const char* key;
    const char* column;
    const char* jsonName;
    TJSONTipoCampo type;
};

// The size and both ends of a list. Together they reveal an entry that was added, dropped or moved
// at either end; places in between are checked by a separate test.
struct ListCase {
    const char* name;
    FieldMapList list;
    int count;
    Entry first;
    Entry last;
};

// PrintOption has one entry, so its first and last are the same. Beneficiary, Account and
// Agreement expect keys with an empty column and JSON name at both ends, whereas Boleto ends with
// an entry that has only a JSON name.
const ListCase kLists[] = {
    {"Boleto",
     FieldMapList::Boleto,
     58,
     {"LOCAL_PAGAMENTO", "LOCAL_PAGAMENTO", "TituloLocalPagamento", tpString},
     {"", "", "TituloTipoCobranca", tpString}},
    {"PrintOption",
     FieldMapList::PrintOption,
     1,
     {"TIPO_IMPRESSAO_PLUGBOLETO", "TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", tpInteger},
     {"TIPO_IMPRESSAO_PLUGBOLETO", "TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", tpInteger}},
    {"Beneficiary",
     FieldMapList::Beneficiary,
     11,
     {"CedenteRazaoSocial", "", "", tpString},
     {"CedenteEmail", "", "", tpString}},
    {"Account",
     FieldMapList::Account,
     10,
     {"ContaCodigoBanco", "", "", tpString},
     {"ContaImpressaoAtualizada", "", "", tpBoolean}},
    {"Agreement",
     FieldMapList::Agreement,
     15,
     {"ConvenioNumero", "", "", tpString},
     {"ConvenioNossoNumeroBanco", "", "", tpBoolean}},
};

void PrintTo(const ListCase& row, std::ostream* out) {
    *out << row.name;
}

// Returns void because GoogleTest's fatal assertions require it. A null entry ends this helper
// only; the calling test goes on with its next check.
void expectEntry(const TDeDadosParaJSONList& list, qsizetype index, const Entry& expected) {
    SCOPED_TRACE(index);
    EXPECT_EQ(list.key(index), QLatin1String(expected.key));
    const TDeDadosParaJSON* entry = list.object(index);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->NomeColunaDataSet(), QLatin1String(expected.column));
    EXPECT_EQ(entry->NomeColunaAPI(), QLatin1String(expected.jsonName));
    EXPECT_EQ(entry->TipoDoCampoJSON(), expected.type);
}

class SoapBoletoFieldMap : public testing::TestWithParam<ListCase> {
protected:
    void SetUp() override { veska::soap::registerAll(); }
};

TEST_P(SoapBoletoFieldMap, HoldsItsEntriesInOrder) {
    const ListCase& row = GetParam();
    // The qualified name is needed: the variable being declared is also called list and would hide
    // the function inside its own initializer.
    const TDeDadosParaJSONList* list = veska::soap::UDeDadosParaJSON::list(row.list);
    ASSERT_NE(list, nullptr);
    // Fatal, so that the positions used below, 0 and count() - 1, are known to exist.
    ASSERT_EQ(list->count(), row.count);
    expectEntry(*list, 0, row.first);
    expectEntry(*list, list->count() - 1, row.last);
}

INSTANTIATE_TEST_SUITE_P(Lists, SoapBoletoFieldMap, testing::ValuesIn(kLists),
                         [](const auto& info) { return std::string(info.param.name); });

class SoapBoletoFieldMapEntries : public testing::Test {
protected:
    void SetUp() override { veska::soap::registerAll(); }
    // Dereferences the pointer directly, so it may be used only while the bindings are loaded. The
    // reference ends with releaseAll(), which frees the lists.
    static const TDeDadosParaJSONList& get(FieldMapList which) {
        return *veska::soap::UDeDadosParaJSON::list(which);
    }
};

TEST_F(SoapBoletoFieldMapEntries, EntriesWithinTheListsKeepTheirTypesAndPlaces) {
    const TDeDadosParaJSONList& boleto = get(FieldMapList::Boleto);
    // Columns and JSON names differ, except where the column is named after the field.
    expectEntry(boleto, boleto.indexOf("VALOR"), {"VALOR", "VALOR", "TituloValor", tpMoney});
    expectEntry(boleto, boleto.indexOf("SacadoEnderecoPais"),
                {"SacadoEnderecoPais", "SacadoEnderecoPais", "SacadoEnderecoPais", tpString});
    // Position 38 is the last one before the closing run of entries without a column: 58 entries
    // less 19 leaves 39, where that run starts.
    expectEntry(boleto, 38, {"DIAS_PROTESTO", "DIAS_PROTESTO", "TituloPrazoProtesto", tpString});
    // The first entry without a column, and the first of the 19 at the end.
    expectEntry(boleto, 25, {"", "", "TituloCodDesconto", tpString});
    expectEntry(boleto, 39, {"", "", "TituloCodBaixaDevolucao", tpString});
    // The empty key occurs many times, at 25 and again from 39 on. indexOf() returns the first
    // match, so entries without a column can't be told apart by key and are reached by position.
    EXPECT_EQ(boleto.indexOf(""), 25);

    // Only VALOR is money; every other boleto field is a text.
    int money = 0;
    for (qsizetype i = 0; i < boleto.count(); ++i) {
        // In this list the key repeats the column name, even where both are empty. The other lists
        // don't follow this rule: CedenteRazaoSocial is a key whose column is empty.
        EXPECT_EQ(boleto.key(i), boleto.object(i)->NomeColunaDataSet()) << i;
        // The comparison yields 0 or 1, so the sum is the number of money fields.
        money += boleto.object(i)->TipoDoCampoJSON() == tpMoney;
    }
    EXPECT_EQ(money, 1);

    const TDeDadosParaJSONList& agreement = get(FieldMapList::Agreement);
    struct Typed {
        const char* key;
        TJSONTipoCampo type;
    };
    for (const Typed& typed :
         {Typed{"ConvenioReiniciarDiariamente", tpBoolean}, Typed{"ConvenioUtilizaVan", tpBoolean},
          Typed{"Conta", tpInteger}, Typed{"ConvenioDensidaDeRemessa", tpInteger},
          Typed{"ConvenioApiSecret", tpString}}) {
        const qsizetype index = agreement.indexOf(QLatin1String(typed.key));
        // indexOf() gives -1 for an unknown key, which must not reach object() below.
        ASSERT_GE(index, 0) << typed.key;
        EXPECT_EQ(agreement.object(index)->TipoDoCampoJSON(), typed.type) << typed.key;
    }
    EXPECT_EQ(get(FieldMapList::Account).object(8)->TipoDoCampoJSON(),
              tpBoolean); // ContaValidacaoAtiva
    EXPECT_EQ(get(FieldMapList::Beneficiary).indexOf("CedenteEnderecoCidadeIBGE"), 8);
}

// Needs no load, since the entry is a plain object built here. The first two arguments are both
// strings, so swapping them would compile; this test is what notices it.
TEST(SoapBoletoEntry, TakesItsArgumentsInOrderAndHasASetterPerField) {
    TDeDadosParaJSON entry(QStringLiteral("CEP"), QStringLiteral("SacadoEnderecoCep"), tpString);
    EXPECT_EQ(entry.NomeColunaDataSet(), "CEP");
    EXPECT_EQ(entry.NomeColunaAPI(), "SacadoEnderecoCep");
    entry.SetNomeColunaDataSet(QStringLiteral("CEP_ENTREGA"));
    entry.SetNomeColunaAPI(QStringLiteral("Cep"));
    entry.SetTipoDoCampoJSON(tpNumeric);
    EXPECT_EQ(entry.NomeColunaDataSet(), "CEP_ENTREGA");
    EXPECT_EQ(entry.NomeColunaAPI(), "Cep");
    EXPECT_EQ(entry.TipoDoCampoJSON(), tpNumeric);
    // The JSON types in their declared order.
    EXPECT_EQ(int(tpString), 0);
    EXPECT_EQ(int(tpDateTime), 5);
    EXPECT_EQ(int(tpMoney), 6);
}

TEST(SoapBoletoLifecycle, BuiltOnceFreedAtUnloadAndBuiltAgainOnReload) {
    veska::soap::registerAll();
    const TDeDadosParaJSONList* first = list(FieldMapList::Agreement);
    ASSERT_NE(first, nullptr);

    initialization(); // a second start-up does not rebuild
    // Comparing addresses, not contents, shows that the list was left alone: a rebuilt list could
    // hold equal entries at another place.
    EXPECT_EQ(list(FieldMapList::Agreement), first);

    veska::soap::releaseAll();
    // After the release first points at freed memory, so the lists are asked for again instead of
    // using it.
    for (FieldMapList which :
         {FieldMapList::Boleto, FieldMapList::PrintOption, FieldMapList::Beneficiary,
          FieldMapList::Account, FieldMapList::Agreement})
        EXPECT_EQ(list(which), nullptr);
    finalization(); // nothing left to free: no harm

    veska::soap::registerAll();
    ASSERT_NE(list(FieldMapList::Boleto), nullptr);
    EXPECT_EQ(list(FieldMapList::Boleto)->count(), 58);
}

TEST(SoapBoletoLifecycle, FreeingEntriesKeepsTheKeysAndVisitsEveryEntry) {
    TDeDadosParaJSONList owned;
    for (const char* key : {"A", "B", "C"})
        owned.add(QLatin1String(key),
                  std::make_unique<TDeDadosParaJSON>(QString(), QString(), tpString));
    // Destroys the objects but leaves their positions, so count() stays at 3 and each object()
    // becomes null. Code that walks a list after this call has to expect null entries.
    owned.freeObjects();
    ASSERT_EQ(owned.count(), 3);
    for (qsizetype i = 0; i < owned.count(); ++i)
        EXPECT_EQ(owned.object(i), nullptr);
    // The last key is still in its place, while a key that was never added gives -1.
    EXPECT_EQ(owned.key(2), "C");
    EXPECT_EQ(owned.indexOf("Z"), -1);
}

} // namespace
