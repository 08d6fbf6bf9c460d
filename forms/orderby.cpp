#include "forms/orderby.h"

namespace veska::forms {

QString quotedIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

int orderBySection(const QStringList& lines) {
    const QString marker = QString::fromLatin1(kOrderByMarker);
    int found = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(marker))
            found = i;
    // A marker on the first line is taken as absent: no statement starts
    // with its ordering, and the consultation windows have always read
    // position 0 as "not found".
    return found > 0 ? found : -1;
}

QStringList orderedByField(const QStringList& lines, const QString& fieldName) {
    QStringList result = lines;
    const int section = orderBySection(result);
    if (section >= 0)
        result.erase(result.begin() + section, result.end());
    else
        result << QString::fromLatin1(kWhereMarker);
    result << QString::fromLatin1(kOrderByMarker)
           << QStringLiteral("ORDER BY ") + quotedIdentifier(fieldName);
    return result;
}

} // namespace veska::forms
