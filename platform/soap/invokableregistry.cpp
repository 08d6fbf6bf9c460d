/*
 * Keeps what is registered about each interface and answers look-ups by interface and operation
 * name. RegisterInterface must come first: it creates the entry that the other Register calls then
 * fill in, and they throw without it. Registration finds an entry by the address of its
 * InterfaceType, look-ups find it by name. Operation names are checked against the type's declared
 * operations on both sides, so a misspelt one throws instead of yielding an empty answer.
 * Parameter declarations are not stored in parsed form; parseSignature reads them from the type's
 * text on each request.
 */
#include "platform/soap/invokableregistry.h"

#include "platform/soap/attributes.h"

#include <algorithm>
#include <stdexcept>

namespace veska::platform::soap {

namespace {

const QLatin1String kOperationPlaceholder("%operationName%");

[[noreturn]] void fail(const QString& message) {
    throw std::invalid_argument(message.toStdString());
}

QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

bool declares(const InterfaceType& type, QStringView operation) {
    return std::any_of(type.operations.begin(), type.operations.end(),
                       [operation](const char* name) { return operation == QLatin1String(name); });
}

void requireOperation(const InterfaceType& type, QStringView operation) {
    if (!declares(type, operation))
        fail(QStringLiteral("%1 has no operation %2").arg(text(type.name), operation.toString()));
}

} // namespace

// Built on the first call, so code that registers during static initialisation finds it ready
// whatever the order of the source files.
InvokableRegistry& invokableRegistry() {
    static InvokableRegistry registry;
    return registry;
}

// Keeps a pointer to `type`, not a copy, so the object must outlive its registration. All checks
// come before the list is touched; a throw leaves the registry as it was.
void InvokableRegistry::RegisterInterface(const InterfaceType& type, const QString& nameSpace,
                                          const QString& wsdlEncoding, const QString& documentation,
                                          const QString& externalName) {
    // A signature naming an operation the interface does not declare is a fault of
    // the binding's tables; it is caught here, at load, rather than at a look-up.
    for (const OperationSignature& signature : type.signatures) {
        requireOperation(type, text(signature.operation));
        parseSignature(signature);
    }
    // Parsed only for the exception a malformed text raises; the result is discarded. The
    // interface name takes the operation's place in the message.
    parseSignature({type.name, type.commonParameters});
    auto fresh = std::make_unique<InterfaceRegistration>();
    fresh->type = &type;
    fresh->nameSpace = nameSpace;
    fresh->encoding = wsdlEncoding;
    fresh->documentation = documentation;
    fresh->externalName = externalName;
    // Registering the same type again, or another type with the same name, replaces the entry at
    // its old position. The new entry starts afresh: the action pattern, style, method and
    // parameter details given earlier are gone and must be registered again.
    for (auto& entry : interfaces_) {
        if (entry->type == &type || entry->type->name == type.name) {
            entry = std::move(fresh);
            return;
        }
    }
    interfaces_.push_back(std::move(fresh));
}

// The pattern is stored as given; soapAction() fills in the operation name at each look-up.
void InvokableRegistry::RegisterDefaultSOAPAction(const InterfaceType& type,
                                                  const QString& pattern) {
    registered(type, "RegisterDefaultSOAPAction").soapActionPattern = pattern;
}

// The style is set anew on every call, so options without Document bring the interface back to
// Rpc.
void InvokableRegistry::RegisterInvokeOptions(const InterfaceType& type, InvokeOptions options) {
    registered(type, "RegisterInvokeOptions").style =
        options.testFlag(InvokeOption::Document) ? InvokeStyle::Document : InvokeStyle::Rpc;
}

// Of the parsed attributes only ReturnName is kept here; RegisterParamInfo keeps the other two. A
// malformed text throws before the entry changes.
void InvokableRegistry::RegisterMethodInfo(const InterfaceType& type, const QString& operation,
                                           const QString& externalName, const QString& attributes,
                                           XmlOptions options) {
    InterfaceRegistration& entry = registered(type, "RegisterMethodInfo");
    requireOperation(type, operation);
    const Attributes parsed = parseAttributes(attributes);
    entry.methods.insert(operation,
                         MethodInfo{operation, externalName, parsed.returnName, options});
}

void InvokableRegistry::RegisterParamInfo(const InterfaceType& type, const QString& operation,
                                          const QString& paramName, const QString& externalName,
                                          const QString& attributes, XmlOptions options) {
    InterfaceRegistration& entry = registered(type, "RegisterParamInfo");
    requireOperation(type, operation);
    if (paramName.isEmpty())
        fail(QStringLiteral("%1.%2: parameter without a name").arg(text(type.name), operation));
    const Attributes parsed = parseAttributes(attributes);
    ParamInfo info{operation, paramName, externalName, parsed.nameSpace, parsed.arrayItemName,
                   options};
    // One record per operation and parameter name: a repeat overwrites the earlier one in place,
    // so paramInfos() lists parameters in the order they were first registered.
    for (ParamInfo& existing : entry.params) {
        if (existing.operation == operation && existing.name == paramName) {
            existing = std::move(info);
            return;
        }
    }
    entry.params.append(std::move(info));
}

// Compares addresses, not names. After another type object of the same name has replaced an entry,
// calls that pass the first object throw. `what` is the caller's name, used in the message.
InterfaceRegistration& InvokableRegistry::registered(const InterfaceType& type, const char* what) {
    for (auto& entry : interfaces_)
        if (entry->type == &type)
            return *entry;
    fail(QStringLiteral("%1 before RegisterInterface of %2")
             .arg(QLatin1String(what), text(type.name)));
}

// Returns null for an unknown name; existing() is the variant that throws. The pointer is good
// until the interface is registered again or clear() runs, but not affected by adding other
// interfaces, as each entry is allocated on its own.
const InterfaceRegistration* InvokableRegistry::find(QStringView interfaceName) const {
    for (const auto& entry : interfaces_)
        if (interfaceName == text(entry->type->name))
            return entry.get();
    return nullptr;
}

const InterfaceRegistration& InvokableRegistry::existing(QStringView interfaceName) const {
    if (const InterfaceRegistration* entry = find(interfaceName))
        return *entry;
    fail(QStringLiteral("interface %1 is not registered").arg(interfaceName.toString()));
}

QStringList InvokableRegistry::interfaceNames() const {
    QStringList names;
    for (const auto& entry : interfaces_)
        names << text(entry->type->name);
    return names;
}

QStringList InvokableRegistry::operations(QStringView interfaceName) const {
    QStringList names;
    for (const char* name : existing(interfaceName).type->operations)
        names << QString::fromLatin1(name);
    return names;
}

QString InvokableRegistry::soapAction(QStringView interfaceName, QStringView operation) const {
    const InterfaceRegistration& entry = existing(interfaceName);
    requireOperation(*entry.type, operation);
    // Works on a copy, since replace() changes the string in place and the stored pattern serves
    // every operation. "urn:shop#%operationName%" with GetPrice gives "urn:shop#GetPrice".
    QString action = entry.soapActionPattern;
    return action.replace(kOperationPlaceholder, operation.toString());
}

// An empty result means the operation exists but has no registered details; an unknown interface
// or operation throws.
std::optional<MethodInfo> InvokableRegistry::methodInfo(QStringView interfaceName,
                                                        QStringView operation) const {
    const InterfaceRegistration& entry = existing(interfaceName);
    requireOperation(*entry.type, operation);
    const auto found = entry.methods.constFind(operation.toString());
    if (found == entry.methods.cend())
        return std::nullopt;
    return *found;
}

// Having no method details and having details without a ReturnName give the same empty result.
std::optional<QString> InvokableRegistry::returnElement(QStringView interfaceName,
                                                        QStringView operation) const {
    const std::optional<MethodInfo> info = methodInfo(interfaceName, operation);
    if (!info || info->returnName.isEmpty())
        return std::nullopt;
    return info->returnName;
}

QList<ParamInfo> InvokableRegistry::paramInfos(QStringView interfaceName,
                                               QStringView operation) const {
    const InterfaceRegistration& entry = existing(interfaceName);
    requireOperation(*entry.type, operation);
    QList<ParamInfo> result;
    for (const ParamInfo& info : entry.params)
        if (info.operation == operation)
            result << info;
    return result;
}

// Unlike an unknown operation, an unknown parameter name does not throw but gives an empty result.
std::optional<ParamInfo> InvokableRegistry::paramInfo(QStringView interfaceName,
                                                      QStringView operation,
                                                      QStringView paramName) const {
    for (const ParamInfo& info : paramInfos(interfaceName, operation))
        if (info.name == paramName)
            return info;
    return std::nullopt;
}

// An operation's own signature wins over the interface's common parameters; with neither, the
// result is empty. RegisterInterface has already parsed the same texts, so a malformed one is
// refused there first.
std::optional<DeclaredParameters>
InvokableRegistry::declaredParameters(QStringView interfaceName, QStringView operation) const {
    const InterfaceRegistration& entry = existing(interfaceName);
    requireOperation(*entry.type, operation);
    for (const OperationSignature& signature : entry.type->signatures)
        if (operation == text(signature.operation))
            return parseSignature(signature);
    if (!entry.type->commonParameters.empty())
        return parseSignature({entry.type->name, entry.type->commonParameters});
    return std::nullopt;
}

// Destroys the registrations, so pointers and references obtained from find() or existing() must
// not be used afterwards.
void InvokableRegistry::clear() {
    interfaces_.clear();
}

// Reads blank-separated tokens of the form name or name:type. "code:int note ...:string" gives
// code with type int, note with an empty type, then marks the list incomplete with string as the
// type of further parameters. Repeated blanks add no token, and an empty text gives no parameters.
DeclaredParameters parseSignature(const OperationSignature& signature) {
    DeclaredParameters result;
    result.resultType = text(signature.result);
    const QStringList tokens = text(signature.parameters).split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString& token = tokens[i];
        // Only the first colon separates, so "a:xs:int" is parameter a of type xs:int.
        const qsizetype colon = token.indexOf(u':');
        const QString name = colon < 0 ? token : token.left(colon);
        const QString type = colon < 0 ? QString() : token.mid(colon + 1);
        // Tested before the general case, which would otherwise accept "..." as an ordinary name.
        if (name == u"...") {
            if (i != tokens.size() - 1)
                fail(QStringLiteral("%1: \"...\" must be the last parameter")
                         .arg(text(signature.operation)));
            result.complete = false;
            result.furtherType = type;
        } else if (name.isEmpty() || (colon >= 0 && type.isEmpty())) {
            fail(QStringLiteral("%1: parameter \"%2\" is not name or name:type")
                     .arg(text(signature.operation), token));
        } else {
            result.parameters << ParamDecl{name, type};
        }
    }
    return result;
}

} // namespace veska::platform::soap
