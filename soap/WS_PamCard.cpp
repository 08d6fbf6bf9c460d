// The freight-payment provider PamCard. The answer type responseTO is an array of
// fieldTO whose items are named "fields", as are those of requestTO.fields.
#include "soap/WS_PamCard.h"

#include "soap/bindingtables.h"
#include "soap/providers.h"
#include "soap/units.h"

namespace veska::soap::WS_PamCard {

namespace {

// Each entry ties a member to its XML name. A new member of fieldTO needs a row here, or the
// description returned by staticType() will lack it.
constexpr rt::PropertyInfo kFieldTO[] = {
    rt::property<&fieldTO::key>("key"),
    rt::property<&fieldTO::value>("value"),
};

constexpr rt::PropertyInfo kRequestTO[] = {
    rt::property<&requestTO::context>("context"),
    rt::property<&requestTO::fields>("fields"),
};

constexpr const char* kOperations[] = {"execute"};
constexpr rt::OperationSignature kSignatures[] = {{"execute", "arg0:requestTO", "responseTO"}};
constexpr rt::InterfaceType WSTransacional{"WSTransacional", kOperations, kSignatures};

// responseTO has no C++ class of its own: it exists only as this array description, with fieldTO
// as its item.
constexpr rt::XSType kResponseTO{"responseTO", rt::XSTypeKind::Array, &fieldTO::staticType};

constexpr ClassRow kClasses[] = {
    {&requestTO::staticType, kPamCardNamespace, ""},
    {&fieldTO::staticType, kPamCardNamespace, ""},
};
constexpr TypeRow kTypes[] = {{kResponseTO, kPamCardNamespace, ""}};
constexpr ItemNameRow kItemNames[] = {{&requestTO::staticType, "fields", "fields"}};

} // namespace

const rt::ClassType& fieldTO::staticType() {
    static constexpr rt::ClassType type{"fieldTO", kFieldTO};
    return type;
}

const rt::ClassType& requestTO::staticType() {
    static constexpr rt::ClassType type{"requestTO", kRequestTO};
    return type;
}

void initialization() {
    // registerCargoService does not fit this provider, since it would name the result
    // executeResult and put it in a namespace; the steps are therefore written out one by one.
    registerService({WSTransacional, kPamCardNamespace, "", "", true});
    // The provider's messages are unqualified: arg0 and return carry no namespace.
    rt::invokableRegistry().RegisterMethodInfo(WSTransacional, QStringLiteral("execute"), QString(),
                                               QStringLiteral("[ReturnName=\"return\"]"),
                                               rt::XmlOption::Optional |
                                                   rt::XmlOption::Unqualified);
    registerParam(WSTransacional, {"execute", "arg0", "", "", 8});
    // The items of the answer get their name from this entry, whereas those of requestTO.fields
    // get it from kItemNames, since one is a result and the other a property of a class.
    registerParam(WSTransacional, {"execute", "return", "", "fields", 8});
    registerTypes(kClasses, kTypes, kItemNames);
}

} // namespace veska::soap::WS_PamCard
