/*
 * Counts the contracts alive, finds a contract's property row by element name, and implements the
 * decimal and date-time wrappers. Both wrappers check their input on the way in and throw
 * std::invalid_argument, so text() has no failure case of its own. Each wrapper's static ClassType
 * has an empty property list and the scalar flag set.
 */
#include "platform/soap/remotable.h"

#include <QRegularExpression>
#include <atomic>
#include <stdexcept>

namespace veska::platform::soap {

namespace {
std::atomic<long> live{0};
} // namespace

Remotable::Remotable() {
    ++live;
}
Remotable::~Remotable() {
    --live;
}
long Remotable::liveInstances() {
    return live.load();
}

const PropertyInfo* ClassType::property(std::string_view element) const {
    for (const PropertyInfo& info : properties)
        if (info.element == element)
            return &info;
    return nullptr;
}

XSDecimal::XSDecimal(const QString& decimal) {
    setDecimal(decimal);
}

void XSDecimal::setDecimal(const QString& decimal) {
    // xsd:decimal has no exponent and no thousands separator; a comma as the decimal
    // point (the pt_BR habit) is refused rather than guessed at.
    static const QRegularExpression form(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    // The match runs before the assignment, so a refused text leaves the earlier value in place.
    // "5." and ".5" pass; "1,5", "1e3" and an empty text throw.
    if (!form.match(decimal).hasMatch())
        throw std::invalid_argument(
            QStringLiteral("\"%1\" is not a decimal number").arg(decimal).toStdString());
    decimal_ = decimal;
}

const ClassType& XSDecimal::staticType() {
    static constexpr ClassType type{"XSDecimal", {}, true};
    return type;
}

XSDateTime::XSDateTime(const QDateTime& value) : value_(value) {
    if (!value.isValid())
        throw std::invalid_argument("an invalid date-time cannot travel as xsd:dateTime");
}

QString XSDateTime::text() const {
    return value_.toString(Qt::ISODateWithMs);
}

const ClassType& XSDateTime::staticType() {
    static constexpr ClassType type{"XSDateTime", {}, true};
    return type;
}

} // namespace veska::platform::soap
