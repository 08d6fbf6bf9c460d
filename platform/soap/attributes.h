#pragma once
// The attribute texts that accompany a registration: a bracketed, comma-separated
// list of name="value" pairs. The runtime knows three names.
//
//   parseAttributes(u"[Namespace=\"urn:a\", ArrayItemName=\"int\"]")
//       == Attributes{.returnName = {}, .nameSpace = "urn:a", .arrayItemName = "int"}
//   parseAttributes(u"") == Attributes{}
//   parseAttributes(u"[Color=\"red\"]")  -> throws std::invalid_argument
#include <QString>
#include <QStringView>

namespace veska::platform::soap {

struct Attributes {
    QString returnName;    // ReturnName: the element that carries an operation's result
    QString nameSpace;     // Namespace: the namespace of a parameter's element
    QString arrayItemName; // ArrayItemName: the element name of each item of an array

    bool operator==(const Attributes&) const = default;
};

// Throws std::invalid_argument naming the fault when the text is not a bracketed
// list of known name="value" pairs, or names one attribute twice.
Attributes parseAttributes(QStringView text);

// The text form of the given attributes, in the order ReturnName, Namespace,
// ArrayItemName; empty when none is set.
QString formatAttributes(const Attributes& attributes);

} // namespace veska::platform::soap
