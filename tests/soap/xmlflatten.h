#pragma once
// Reads an XML document back into one line per element, in document order:
//   "{ns}Root/{ns}Child=text", "{ns}Root/{ns}Empty", "{ns}Root/{ns}Gone nil"
// Prefixes do not show, so a test states what a reader sees, not how the writer
// chose to spell it.
#include <QByteArray>
#include <QStringList>
#include <QXmlStreamReader>

inline QStringList flattenXml(const QByteArray& xml) {
    const QString schemaInstance = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
    QXmlStreamReader reader(xml);
    QStringList path;
    QStringList lines;
    QList<qsizetype> open;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            path << u'{' + reader.namespaceUri().toString() + u'}' + reader.name().toString();
            QString line = path.join(u'/');
            if (reader.attributes().value(schemaInstance, QStringLiteral("nil")) == u"true")
                line += QStringLiteral(" nil");
            lines << line;
            open << lines.size() - 1;
        } else if (reader.isCharacters() && !reader.isWhitespace()) {
            lines[open.last()] += u'=' + reader.text().toString();
        } else if (reader.isEndElement()) {
            path.removeLast();
            open.removeLast();
        }
    }
    if (reader.hasError())
        lines << QStringLiteral("XML ERROR: ") + reader.errorString();
    return lines;
}
