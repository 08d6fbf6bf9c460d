/*
 * Builds the invented parties, document numbers and goods of the demo data from constant word
 * lists. Domestic companies are composed from an index: companyName shuffles it through permute,
 * splits the result into a kind and a base name, and adds a city and a legal suffix drawn from the
 * caller's Random. Person names and container owners are drawn from lists, and the document
 * numbers are completed with computed check digits. The draws share one Random, so adding,
 * dropping or swapping one shifts what follows for a given seed.
 */
#include "erp/demo/names.h"

#include <QStringList>

namespace erp::demo::names {

namespace {

// A permutation of [0, n) by a multiplier prime to n, so that consecutive
// indexes do not walk the name lists in order.
int permute(int index, int n) {
    // The product is taken in 64 bits because index * 7919 would overflow an int above about
    // 271,000. For n = 560 the multiplier acts as 79, so indexes 0, 1 and 2 go to 0, 79 and 158.
    const qint64 multiplier = 7919; // prime, and no list product here is a multiple of it
    return static_cast<int>((static_cast<qint64>(index) * multiplier) % n);
}

// These 14 kinds times the 40 names below give 560 combinations before companyName has to number
// them. Changing the length of either list changes n in permute and so moves names to other
// indexes.
const std::vector<const char*> kCustomerKinds = {
    "Supermercado",
    "Açougue",
    "Casa de Carnes",
    "Churrascaria",
    "Restaurante",
    "Distribuidora de Alimentos",
    "Mercearia",
    "Atacadão",
    "Empório",
    "Hipermercado",
    "Boutique de Carnes",
    "Comercial",
    "Frigorífico",
    "Padaria e Confeitaria",
};

const std::vector<const char*> kBusinessNames = {
    "São José",
    "Bom Preço",
    "Santa Luzia",
    "Boa Vista",
    "Irmãos Andrade",
    "Dois Irmãos",
    "Aparecida",
    "Estrela do Sul",
    "Paraíso",
    "Central",
    "Pioneiro",
    "Serrano",
    "Gaúcho",
    "Mineiro",
    "Bandeirante",
    "Nova Esperança",
    "Três Marias",
    "Santo Antônio",
    "Primavera",
    "Ipê Amarelo",
    "Cerrado",
    "Araguaia",
    "Buriti",
    "Vale Verde",
    "Sertanejo",
    "Real",
    "Popular",
    "Família Conceição",
    "Irmãos Gonçalves",
    "Pantanal",
    "Serra Dourada",
    "Jatobá",
    "São Cristóvão",
    "Rio Vermelho",
    "Planalto",
    "Boa Sorte",
    "Canaã",
    "Lagoa Santa",
    "Monte Sião",
    "União",
};

// Repetition is the weighting: "Ltda." holds three of the six slots.
const std::vector<const char*> kSuffixes = {"Ltda.", "Ltda.", "Ltda.", "ME", "EIRELI", "S.A."};

const std::vector<const char*> kMaterialKinds = {
    "Embalagens",        "Química Industrial",  "Papelão Ondulado", "Plásticos",
    "Comércio de Peças", "Metalúrgica",         "Uniformes e EPIs", "Combustíveis",
    "Sal e Condimentos", "Etiquetas e Rótulos", "Madeireira",       "Rolamentos e Correias",
};

const std::vector<const char*> kServiceKinds = {
    "Transportadora",          "Manutenção Elétrica",     "Serviços de Limpeza",
    "Laboratório de Análises", "Refrigeração Industrial", "Segurança Patrimonial",
    "Engenharia e Montagens",  "Consultoria Ambiental",   "Dedetizadora",
    "Assistência Técnica",     "Locadora de Máquinas",    "Serviços Contábeis",
};

// Shared by material and service suppliers. The two kind lists have no entry in common, so the
// same base name still gives different companies; either list times these 24 names makes 288
// combinations.
const std::vector<const char*> kSupplierNames = {
    "Paraná",    "Goiás",     "Centro-Oeste", "Brasília", "Rio Verde", "Anápolis",
    "Triângulo", "Ipiranga",  "Guaporé",      "Xingu",    "Tocantins", "São Francisco",
    "Itaipu",    "Paranaíba", "Cuiabano",     "Maracaju", "Jaraguá",   "Catalão",
    "Sudoeste",  "Horizonte", "Litoral",      "Aliança",  "Confiança", "Progresso",
};

const std::vector<const char*> kFirstNames = {
    "José",   "João",      "Antônio", "Francisco", "Luís",     "Sebastião", "Márcio",
    "Célia",  "Conceição", "Lúcia",   "Raimundo",  "Benedito", "Geraldo",   "Joaquim",
    "Otávio", "Valéria",   "Mônica",  "Vitória",   "Inês",     "Glória",    "Cláudio",
    "Sérgio", "Rogério",   "Andréia", "Cássio",    "Fábio",    "Irineu",    "Tânia",
};

// Keep the entries distinct: personName relies on that to give a person two different surnames.
const std::vector<const char*> kSurnames = {
    "Silva",     "Souza",    "Araújo",   "Gonçalves", "Conceição", "Magalhães",   "Brandão",
    "Guimarães", "Mendonça", "Assunção", "Patrício",  "Simões",    "Galvão",      "Lemos",
    "Peixoto",   "Romão",    "Barbosa",  "Fagundes",  "Nóbrega",   "Caldeira",    "Rezende",
    "Falcão",    "Sant'Ana", "Loureiro", "Tavares",   "Quintão",   "Vasconcelos", "Damião",
};

const std::vector<const char*> kFarms = {
    "Fazenda Santa Rita",     "Fazenda Boa Esperança",  "Fazenda São João",
    "Fazenda Três Barras",    "Fazenda Água Limpa",     "Fazenda Pontal",
    "Fazenda Santa Fé",       "Fazenda Barreirão",      "Fazenda Campo Alegre",
    "Fazenda Ribeirão Fundo", "Fazenda Piracema",       "Fazenda Vereda Grande",
    "Fazenda Sucupira",       "Fazenda Estância Velha", "Fazenda Cachoeirinha",
    "Fazenda Lajeado",        "Fazenda Mimoso",         "Fazenda Paraíso do Araguaia",
};

struct Importer {
    const char* name;
    const char* city;
    const char* country;
};

const std::vector<Importer> kImporters = {
    {"Al Watania Foods LLC", "Dubai", "Emirados Árabes Unidos"},
    {"Hong Kong Prime Meat Co. Ltd.", "Hong Kong", "China"},
    {"Shanghai Ocean Trading Co. Ltd.", "Xangai", "China"},
    {"Santiago Carnes del Pacífico SpA", "Santiago", "Chile"},
    {"Cairo Food Industries S.A.E.", "Cairo", "Egito"},
    {"Riyadh Fresh Meat Est.", "Riade", "Arábia Saudita"},
    {"Manila Cold Storage Inc.", "Manila", "Filipinas"},
    {"Hamburger Fleischhandel GmbH", "Hamburgo", "Alemanha"},
    {"Rotterdam Meat Traders B.V.", "Roterdã", "Países Baixos"},
    {"Tashkent Go'sht Import LLC", "Tashkent", "Uzbequistão"},
    {"Singapore Chilled Foods Pte. Ltd.", "Singapura", "Singapura"},
    {"Valparaíso Alimentos Ltda.", "Valparaíso", "Chile"},
    {"Jeddah Halal Meats Co.", "Jidá", "Arábia Saudita"},
    {"Beirut Butchers Trading S.A.L.", "Beirute", "Líbano"},
};

// The result is one digit, despite the plural. Digits and weights are paired by position, so
// weights must be at least as long as digits. A remainder of 6 gives 11 - 6 = 5.
QString checkDigits(const std::vector<int>& digits, const std::vector<int>& weights) {
    int sum = 0;
    for (size_t i = 0; i < digits.size(); ++i)
        sum += digits[i] * weights[i];
    const int rest = sum % 11;
    // Remainders 0 and 1 would give 11 and 10, which do not fit in one digit, so both become 0.
    return QString::number(rest < 2 ? 0 : 11 - rest);
}

} // namespace

const std::vector<City>& cities() {
    static const std::vector<City> list = {
        {"Goiânia", "GO"},         {"Anápolis", "GO"},
        {"Rio Verde", "GO"},       {"Jataí", "GO"},
        {"Campo Grande", "MS"},    {"Dourados", "MS"},
        {"Três Lagoas", "MS"},     {"Cuiabá", "MT"},
        {"Rondonópolis", "MT"},    {"Sinop", "MT"},
        {"Barra do Garças", "MT"}, {"Araguaína", "TO"},
        {"Palmas", "TO"},          {"Gurupi", "TO"},
        {"Araçatuba", "SP"},       {"Presidente Prudente", "SP"},
        {"São Paulo", "SP"},       {"Ribeirão Preto", "SP"},
        {"Uberlândia", "MG"},      {"Uberaba", "MG"},
        {"Belo Horizonte", "MG"},  {"Brasília", "DF"},
        {"Marabá", "PA"},          {"Redenção", "PA"},
        {"Londrina", "PR"},        {"Maringá", "PR"},
        {"Porto Velho", "RO"},     {"Ji-Paraná", "RO"},
        {"Imperatriz", "MA"},      {"Goianésia", "GO"},
    };
    return list;
}

namespace {

// The index-th name of kinds × bases in a shuffled order; beyond that product
// a number keeps the names unique.
Party companyName(int index, Random& r, const std::vector<const char*>& kinds,
                  const std::vector<const char*>& bases, const char* repeatFormat) {
    const int k = static_cast<int>(kinds.size());
    const int b = static_cast<int>(bases.size());
    // Modulo and division split the shuffled number into a kind and a base. Customer index 1
    // becomes 79: kind 79 % 14 = 9, base 79 / 14 = 5. Different numbers give different pairs, so
    // no pair repeats within the first k * b indexes.
    const int combo = permute(index % (k * b), k * b);
    const City& city = r.pick(cities());
    QString trade =
        QStringLiteral("%1 %2").arg(QString::fromUtf8(kinds[static_cast<size_t>(combo % k)]),
                                    QString::fromUtf8(bases[static_cast<size_t>(combo / k)]));
    // Customer 560 is combination 0 again and gets " - Loja 2". The number is added to trade
    // before the legal suffix, so both the full name and the trade name carry it.
    if (index >= k * b)
        trade += QString::fromUtf8(repeatFormat).arg(index / (k * b) + 1);
    return {trade + u' ' + QString::fromUtf8(r.pick(kSuffixes)), trade,
            QString::fromUtf8(city.name), QString::fromUtf8(city.uf), QStringLiteral("Brasil")};
}

} // namespace

Party domesticCustomer(int index, Random& r) {
    return companyName(index, r, kCustomerKinds, kBusinessNames, " - Loja %1");
}

// Takes no random draws, so an index gives the same party whatever was generated before. The 14
// importers come round again from index 14 with " (2)" and from 28 with " (3)". The uf stays
// empty, and both name fields are equal.
Party foreignCustomer(int index) {
    const int n = static_cast<int>(kImporters.size());
    const Importer& imp = kImporters[static_cast<size_t>(index % n)];
    QString name = QString::fromUtf8(imp.name);
    if (index >= n)
        name += QStringLiteral(" (%1)").arg(index / n + 1);
    return {name, name, QString::fromUtf8(imp.city), QString(), QString::fromUtf8(imp.country)};
}

Party materialSupplier(int index, Random& r) {
    return companyName(index, r, kMaterialKinds, kSupplierNames, " - Unidade %1");
}

Party serviceSupplier(int index, Random& r) {
    return companyName(index, r, kServiceKinds, kSupplierNames, " - Unidade %1");
}

QString personName(Random& r) {
    const char* first = r.pick(kFirstNames);
    const char* middle = r.pick(kSurnames);
    const char* last = r.pick(kSurnames);
    // Comparing pointers is enough because both come from the same list; the loop needs at least
    // two surnames to end. The first name is not compared, so a word found in both lists, such as
    // "Conceição", can occur twice.
    while (last == middle)
        last = r.pick(kSurnames);
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromUtf8(first), QString::fromUtf8(middle), QString::fromUtf8(last));
}

// The index chooses just the farm. The 18 farms come round every 18 indexes, with a newly drawn
// person and city. permute gets the index unreduced, which works because its own modulo brings the
// result into range.
Party cattleBreeder(int index, Random& r) {
    const City& city = r.pick(cities());
    const QString farm = QString::fromUtf8(
        kFarms[static_cast<size_t>(permute(index, static_cast<int>(kFarms.size())))]);
    const QString name = QStringLiteral("%1 - %2").arg(farm, personName(r));
    return {name, farm, QString::fromUtf8(city.name), QString::fromUtf8(city.uf),
            QStringLiteral("Brasil")};
}

// Eight random digits, the fixed block 0001 and two check digits. The second check digit also
// covers the first, so the two calls cannot be swapped. 12345678 0001 sums to 222, remainder 2,
// digit 9; then to 237, remainder 6, digit 5: 12.345.678/0001-95.
QString cnpj(Random& r) {
    std::vector<int> d;
    for (int i = 0; i < 8; ++i)
        d.push_back(r.between(0, 9));
    for (int x : {0, 0, 0, 1})
        d.push_back(x);
    d.push_back(checkDigits(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}).toInt());
    d.push_back(checkDigits(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}).toInt());
    QString s;
    for (int x : d)
        s += QChar(u'0' + x);
    return QStringLiteral("%1.%2.%3/%4-%5")
        .arg(s.mid(0, 2), s.mid(2, 3), s.mid(5, 3), s.mid(8, 4), s.mid(12, 2));
}

// Works like cnpj with nine random digits and its own weights. 123456789 sums to 210, remainder 1,
// digit 0; with that 0 appended the sum is 255, remainder 2, digit 9: 123.456.789-09.
QString cpf(Random& r) {
    std::vector<int> d;
    for (int i = 0; i < 9; ++i)
        d.push_back(r.between(0, 9));
    d.push_back(checkDigits(d, {10, 9, 8, 7, 6, 5, 4, 3, 2}).toInt());
    d.push_back(checkDigits(d, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}).toInt());
    QString s;
    for (int x : d)
        s += QChar(u'0' + x);
    return QStringLiteral("%1.%2.%3-%4").arg(s.mid(0, 3), s.mid(3, 3), s.mid(6, 3), s.mid(9, 2));
}

// In each row the low price and quantity lie below the high ones; new rows should keep to that.
const std::vector<Material>& materials() {
    static const std::vector<Material> list = {
        {"Caixa de papelão ondulado 60x40x20 cm", "UN", 3.10, 5.90, 2000, 20000},
        {"Filme stretch 500 mm x 25 micras", "RL", 38.00, 62.00, 50, 400},
        {"Saco plástico para vácuo 30x50 cm", "MIL", 310.00, 520.00, 10, 120},
        {"Sal grosso (saco 25 kg)", "SC", 19.90, 32.00, 100, 900},
        {"Detergente alcalino clorado (bombona 50 L)", "BB", 210.00, 340.00, 10, 80},
        {"Luva nitrílica descartável (caixa 100 un.)", "CX", 28.00, 49.00, 50, 600},
        {"Óleo diesel S10", "L", 5.49, 6.39, 2000, 30000},
        {"Etiqueta térmica 100x50 mm (rolo 1.000)", "RL", 21.00, 35.00, 50, 500},
        {"Faca de desossa 6 polegadas", "UN", 42.00, 89.00, 20, 200},
        {"Bota de PVC branca cano longo", "PR", 48.00, 79.00, 30, 300},
        {"Avental de PVC branco", "UN", 19.00, 35.00, 50, 400},
        {"Gás refrigerante R-404A (cilindro 10,9 kg)", "CL", 690.00, 1150.00, 2, 20},
        {"Rolamento 6205-2RS", "UN", 18.00, 42.00, 10, 120},
        {"Correia transportadora modular (metro)", "M", 320.00, 610.00, 5, 60},
        {"Ácido peracético 15% (bombona 50 kg)", "BB", 380.00, 590.00, 4, 40},
        {"Lenha de eucalipto (m³)", "M3", 95.00, 160.00, 50, 600},
        {"Palete PBR 1,00 x 1,20 m", "UN", 48.00, 85.00, 100, 1200},
        {"Fita adesiva 48 mm x 100 m", "UN", 5.20, 9.80, 200, 3000},
    };
    return list;
}

QString containerNumber(Random& r) {
    static const std::vector<const char*> owners = {"MSKU", "MSCU", "CMAU", "HLXU", "MRKU", "TGHU"};
    const QString owner = QString::fromUtf8(r.pick(owners));
    const QString serial = r.digits(6);
    // ISO 6346 check digit: letters valued 10.. skipping multiples of 11.
    auto letterValue = [](QChar c) {
        // Counting up from A = 10 jumps over 11, 22 and 33, so B is 12, K 21, L 23, U 32 and V 34.
        // The argument must be an upper-case letter.
        int v = 10;
        for (QChar x = u'A'; x < c; x = QChar(x.unicode() + 1)) {
            ++v;
            if (v % 11 == 0)
                ++v;
        }
        return v;
    };
    int sum = 0;
    int weight = 1;
    for (QChar c : owner + serial) {
        // The weight doubles with the position, from 1 for the first letter to 512 for the last of
        // the ten characters.
        sum += (c.isDigit() ? c.digitValue() : letterValue(c)) * weight;
        weight *= 2;
    }
    // The second modulo turns a remainder of 10 into 0. MSKU with serial 000000 sums to 24 + 60 +
    // 84 + 256 = 424, remainder 6, hence "MSKU 000000-6".
    return QStringLiteral("%1 %2-%3").arg(owner, serial).arg(sum % 11 % 10);
}

} // namespace erp::demo::names
