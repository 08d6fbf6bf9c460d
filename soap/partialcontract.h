#pragma once
// A data contract known by its class name only: it has no elements and its class
// type says so (partial). Used where the element list belongs to a provider's service
// description that this binding does not carry.
//
//   using NFeStruct = PartialContract<"NFeStruct">;
#include "platform/soap/remotable.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace veska::soap {

// A class name as a template argument.
template <std::size_t N> struct ClassName {
    constexpr ClassName(const char (&name)[N]) { std::copy_n(name, N, text); }
    constexpr std::string_view view() const { return {text, N - 1}; }
    char text[N];
};

// A contract known by name only: no elements, marked partial.
template <ClassName Name>
class PartialContract final : public platform::soap::Contract<PartialContract<Name>> {
public:
    static const platform::soap::ClassType& staticType() {
        static constexpr platform::soap::ClassType type{Name.view(), {}, false, true};
        return type;
    }
};

} // namespace veska::soap
