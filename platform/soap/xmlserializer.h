#pragma once
// Writes data contracts as XML with QXmlStreamWriter, under the names and namespaces
// of the remotable-type registry.
//
// The contract's element is its XML type name in its namespace, unless the caller
// names the element; each specified property is an element of the contract's
// namespace, in the order of the class's table; a property never set is left out;
// a nested contract set to null is written empty with xsi:nil="true".
//
//   RetornoOfboolean2 r;  r.Status.set(true);
//   contractToXml(r) ==
//       <RetornoOfboolean xmlns="http://schemas.datacontract.org/2004/07/SGT.WebService">
//           <Status>true</Status>
//       </RetornoOfboolean>
//
// Arrays: each item is an element named by the property's registered item name, else
// by the item class's XML name; items of a contract array are in the item class's
// namespace, items of integer and text arrays in kScalarArrayNamespace. A class
// registered without a namespace writes its elements in the enclosing element's.
//
// A class that was never registered, or an enumeration array without an item name,
// cannot be written: std::invalid_argument says which.
#include "platform/soap/remotable.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>

namespace veska::platform::soap {

// Where the peers (WCF services) expect the items of arrays of integers and texts.
inline constexpr const char* kScalarArrayNamespace =
    "http://schemas.microsoft.com/2003/10/Serialization/Arrays";
inline constexpr const char* kSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";

// Writes the contract as one element under its registered XML type name.
void writeContract(QXmlStreamWriter& writer, const Remotable& contract);
// Writes the contract as the element `name` of `nameSpace` (a parameter or result element).
void writeContract(QXmlStreamWriter& writer, const Remotable& contract, const QString& nameSpace,
                   const QString& name);
// The contract as a whole XML document, indented.
QByteArray contractToXml(const Remotable& contract);

} // namespace veska::platform::soap
