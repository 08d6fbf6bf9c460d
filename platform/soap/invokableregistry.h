#pragma once
// The invokable-interface registry: what the runtime knows of each SOAP interface a
// client may call (namespace, encoding, style, SOAP action of each operation, the
// element that carries a result, the namespace and item name of a parameter).
//
// A binding describes its interface once, as constant data, and registers it:
//
//   constexpr const char* kOperations[] = {"Somar", "Subtrair"};
//   constexpr InterfaceType ICalc{"ICalc", kOperations};
//
//   auto& registry = invokableRegistry();
//   registry.RegisterInterface(ICalc, "urn:calc", "utf-8", "", "");
//   registry.RegisterDefaultSOAPAction(ICalc, "urn:calc#%operationName%");
//   registry.RegisterMethodInfo(ICalc, "Somar", "", "[ReturnName=\"total\"]", XmlOption::None);
//
//   registry.soapAction("ICalc", "Somar")     == "urn:calc#Somar"
//   registry.returnElement("ICalc", "Somar")  == "total"
//
// Registration happens at load, on one thread, before anything reads the registry.
// Registering an interface again replaces everything known of it, so running a
// binding's registrations twice leaves the registry as after the first run.
#include "platform/soap/xmloptions.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace veska::platform::soap {

// The parameters of an operation as its declaration gives them. `parameters` holds
// name:type tokens separated by spaces (a bare name where the type is not known); a
// last token "..." or "...:type" says that further parameters follow whose names the
// binding does not know (of that type).
//
//   {"ObterDadosNFe", "userName:string Password:string chaveNFe:string", "ObterDadosNFeResult"}
//   {"Autenticar", "Login:string Senha:string ..."}
struct OperationSignature {
    std::string_view operation;
    std::string_view parameters;
    std::string_view result = {};
};

// The type of an invokable interface: its name and its operations in declaration
// order, with the signatures the binding knows. `commonParameters` describes, in the
// signature form, what every operation without a signature of its own takes.
struct InterfaceType {
    std::string_view name;
    std::span<const char* const> operations;
    std::span<const OperationSignature> signatures = {};
    std::string_view commonParameters = {};
};

struct ParamDecl {
    QString name;
    QString type; // empty when not known
    bool operator==(const ParamDecl&) const = default;
};

struct DeclaredParameters {
    QList<ParamDecl> parameters; // the known ones, in order
    bool complete = true;        // false when further, unnamed parameters follow
    QString furtherType;         // their type when the declaration gives it
    QString resultType;          // empty when not known
};

struct MethodInfo {
    QString operation;
    QString externalName;
    QString returnName;
    XmlOptions options;
};

struct ParamInfo {
    QString operation;
    QString name; // a parameter, or the element that carries the result
    QString externalName;
    QString nameSpace;
    QString arrayItemName;
    XmlOptions options;
};

struct InterfaceRegistration {
    const InterfaceType* type = nullptr;
    QString nameSpace;
    QString encoding;
    QString documentation;
    QString externalName;
    QString soapActionPattern; // contains "%operationName%"; empty when none
    InvokeStyle style = InvokeStyle::Rpc;
    QHash<QString, MethodInfo> methods;
    QList<ParamInfo> params; // in registration order
};

class InvokableRegistry {
public:
    // Registration, argument order as the runtime takes it. Every operation named must
    // be one of the interface's; every interface but in RegisterInterface must have been
    // registered. A fault throws std::invalid_argument.
    void RegisterInterface(const InterfaceType& type, const QString& nameSpace,
                           const QString& wsdlEncoding, const QString& documentation,
                           const QString& externalName);
    void RegisterDefaultSOAPAction(const InterfaceType& type, const QString& pattern);
    void RegisterInvokeOptions(const InterfaceType& type, InvokeOptions options);
    void RegisterMethodInfo(const InterfaceType& type, const QString& operation,
                            const QString& externalName, const QString& attributes,
                            XmlOptions options);
    void RegisterParamInfo(const InterfaceType& type, const QString& operation,
                           const QString& paramName, const QString& externalName,
                           const QString& attributes, XmlOptions options);

    // Look-ups by interface name; nullptr or nullopt when nothing was registered.
    const InterfaceRegistration* find(QStringView interfaceName) const;
    QStringList interfaceNames() const; // in registration order
    QStringList operations(QStringView interfaceName) const;

    // The default SOAP action with the operation name in place of "%operationName%";
    // empty when the interface has no default action. Throws for an unknown
    // interface or operation.
    QString soapAction(QStringView interfaceName, QStringView operation) const;
    std::optional<MethodInfo> methodInfo(QStringView interfaceName, QStringView operation) const;
    // The ReturnName of the operation's method info.
    std::optional<QString> returnElement(QStringView interfaceName, QStringView operation) const;
    QList<ParamInfo> paramInfos(QStringView interfaceName, QStringView operation) const;
    std::optional<ParamInfo> paramInfo(QStringView interfaceName, QStringView operation,
                                       QStringView paramName) const;
    // What the interface's declaration says of an operation's parameters; nullopt
    // when it gives nothing.
    std::optional<DeclaredParameters> declaredParameters(QStringView interfaceName,
                                                         QStringView operation) const;

    void clear();

private:
    InterfaceRegistration& registered(const InterfaceType& type, const char* what);
    const InterfaceRegistration& existing(QStringView interfaceName) const;

    // Owned one by one so that a pointer handed out by find() stays valid.
    std::vector<std::unique_ptr<InterfaceRegistration>> interfaces_;
};

// The process-wide registry.
InvokableRegistry& invokableRegistry();

// Parses the parameter text of an OperationSignature; throws std::invalid_argument
// for a token with an empty name or type, or a "..." that is not last.
DeclaredParameters parseSignature(const OperationSignature& signature);

} // namespace veska::platform::soap
