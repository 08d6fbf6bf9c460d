/*
 * Converts between the bracketed attribute text and the Attributes struct. Parsing eats the text
 * from the left, one pair per round, through views into the caller's string, and copies only the
 * values it stores. Each fault goes through fail(), which quotes the whole text in the exception.
 */
#include "platform/soap/attributes.h"

#include <QStringList>
#include <stdexcept>

namespace veska::platform::soap {

namespace {

[[noreturn]] void fail(QStringView text, const char* why) {
    throw std::invalid_argument(QStringLiteral("attribute text %1: %2")
                                    .arg(text.toString(), QLatin1String(why))
                                    .toStdString());
}

// Names match exactly, letter case included; null means the name is unknown.
QString* slotFor(Attributes& attributes, QStringView name) {
    if (name == u"ReturnName")
        return &attributes.returnName;
    if (name == u"Namespace")
        return &attributes.nameSpace;
    if (name == u"ArrayItemName")
        return &attributes.arrayItemName;
    return nullptr;
}

} // namespace

Attributes parseAttributes(QStringView text) {
    Attributes result;
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return result;
    if (!trimmed.startsWith(u'[') || !trimmed.endsWith(u']'))
        fail(text, "not enclosed in brackets");

    // Both brackets are present, so the length is at least 2. "[]" leaves nothing here and gives
    // the same result as an empty text.
    QStringView rest = trimmed.mid(1, trimmed.size() - 2).trimmed();
    bool seen[3] = {false, false, false};
    while (!rest.isEmpty()) {
        const qsizetype equals = rest.indexOf(u'=');
        if (equals <= 0)
            fail(text, "a pair has no name");
        const QStringView name = rest.first(equals).trimmed();
        rest = rest.sliced(equals + 1).trimmed();
        if (!rest.startsWith(u'"'))
            fail(text, "a value is not quoted");
        // The next quote ends the value, as there is no escape for one; commas, equals signs and
        // brackets inside are plain text. For "urn:a" in quotes, close is 6 and the five
        // characters from 1 are kept.
        const qsizetype close = rest.indexOf(u'"', 1);
        if (close < 0)
            fail(text, "a value has no closing quote");
        QString* slot = slotFor(result, name);
        if (!slot)
            fail(text, "unknown attribute name");
        // Repeats are tracked apart from the values, since an empty value would look like a field
        // not yet given.
        const int index = slot == &result.returnName ? 0 : slot == &result.nameSpace ? 1 : 2;
        if (seen[index])
            fail(text, "an attribute is given twice");
        seen[index] = true;
        *slot = rest.sliced(1, close - 1).toString();
        rest = rest.sliced(close + 1).trimmed();
        if (rest.isEmpty())
            break;
        if (!rest.startsWith(u','))
            fail(text, "pairs are not separated by commas");
        rest = rest.sliced(1).trimmed();
        // Without this check the loop would simply end and accept the trailing comma.
        if (rest.isEmpty())
            fail(text, "a comma ends the list");
    }
    return result;
}

QString formatAttributes(const Attributes& attributes) {
    QStringList pairs;
    // Both arguments go into one arg() call, so a "%1" inside a value is not taken for a
    // placeholder.
    const auto add = [&pairs](const char* name, const QString& value) {
        if (!value.isEmpty())
            pairs << QStringLiteral("%1=\"%2\"").arg(QLatin1String(name), value);
    };
    add("ReturnName", attributes.returnName);
    add("Namespace", attributes.nameSpace);
    add("ArrayItemName", attributes.arrayItemName);
    return pairs.isEmpty() ? QString() : u'[' + pairs.join(u", ") + u']';
}

} // namespace veska::platform::soap
