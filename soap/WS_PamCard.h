#pragma once
// Contracts of the freight-payment provider PamCard. Its one operation, execute,
// takes a context name and a list of key/value fields and answers with fields.
//
//   requestTO request;
//   request.context.set("FindCard");
//   rt::ObjectArray<fieldTO> fields;
//   auto* field = fields.append(std::make_unique<fieldTO>());
//   field->key.set("nome");
//   request.fields.set(std::move(fields));
#include "platform/soap/remotable.h"

namespace veska::soap::WS_PamCard {

namespace rt = veska::platform::soap;

class fieldTO final : public rt::Contract<fieldTO> {
public:
    rt::Property<QString> key;
    rt::Property<QString> value;

    static const rt::ClassType& staticType();
};

class requestTO final : public rt::Contract<requestTO> {
public:
    rt::Property<QString> context;
    rt::Property<rt::ObjectArray<fieldTO>> fields; // item name "fields"

    static const rt::ClassType& staticType();
};

} // namespace veska::soap::WS_PamCard
