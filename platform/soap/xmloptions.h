#pragma once
// Bit flags and options shared by both registries of the SOAP runtime.
//
//   XmlOptions options = XmlOption::Optional | XmlOption::Nillable;  // the value 5
//   options.toInt() == 5
#include <QFlags>

namespace veska::platform::soap {

// How an element travels: the values are the runtime's own bits, so registrations
// written as numbers (5, 4, 9, 8, 0) read the same as written with names.
enum class XmlOption : unsigned {
    None = 0,
    Optional = 1,    // the element may be absent
    Nillable = 4,    // the element may carry xsi:nil="true"
    Unqualified = 8, // the element carries no namespace
};
Q_DECLARE_FLAGS(XmlOptions, XmlOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(XmlOptions)

// Invoke options of an interface. Without Document an interface speaks RPC style
// with SOAP encoding, the runtime's default.
enum class InvokeOption : unsigned {
    None = 0,
    Document = 1, // document style, literal encoding
};
Q_DECLARE_FLAGS(InvokeOptions, InvokeOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(InvokeOptions)

enum class InvokeStyle { Rpc, Document };

// Whether a class may be sent as a multi-reference (href) value; every contract
// here uses the runtime's default.
enum class MultiRefOption { Default, Inline };

} // namespace veska::platform::soap
