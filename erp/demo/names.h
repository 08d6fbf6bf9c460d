#pragma once
// Names, documents and goods of the demo ERP: Brazilian companies, people,
// farms and cities (accents included), foreign importers, materials. Names
// built from an index are unique for every index.
#include "erp/demo/random.h"

#include <QString>

#include <vector>

namespace erp::demo::names {

struct City {
    const char* name;
    const char* uf;
};
const std::vector<City>& cities();

struct Party {
    QString name;
    QString tradeName; // without the legal suffix
    QString city;
    QString uf;
    QString country;
};

// The index-th domestic customer ("Supermercado Bom Preço Ltda.").
Party domesticCustomer(int index, Random& r);
// The index-th foreign importer ("Al Watania Foods LLC", "Emirados Árabes Unidos").
Party foreignCustomer(int index);
// The index-th supplier of materials, or of services.
Party materialSupplier(int index, Random& r);
Party serviceSupplier(int index, Random& r);
// The index-th cattle breeder, a person with a farm ("Fazenda Santa Rita - José Mendonça").
Party cattleBreeder(int index, Random& r);

QString personName(Random& r);

// Formatted documents with valid check digits.
QString cnpj(Random& r);
QString cpf(Random& r);

struct Material {
    const char* description;
    const char* unit;
    double priceLow;
    double priceHigh;
    int quantityLow;
    int quantityHigh;
};
const std::vector<Material>& materials();

// An ISO 6346-like container number: owner code, serial, check digit ("MSKU 123456-7").
QString containerNumber(Random& r);

} // namespace erp::demo::names
