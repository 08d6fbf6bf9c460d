/*
 * Builds the SQL lines of the lookup dialogs, rewrites them between searches, and sets ticks in an
 * open query. An outerQuery function lays down the two markers; withSearchCondition and
 * withTitleOrdering find them again later and replace what stands there, so both can be repeated
 * without the text growing. The condition line itself comes from the column expression, the
 * case-mapped value and Predicado. toggledColumnOrdering does without markers and splits the text
 * at its keywords. The text functions keep no state between calls; markRows changes the query it
 * is given.
 */
#include "querycomposition.h"

#include "platform/data/query.h"

namespace veska::lookup {

QString whereMarker() {
    return QStringLiteral("/* Clausula WHERE */");
}

QString orderByMarker() {
    return QStringLiteral("/* Clausula ORDER BY */");
}

// The order of the entries is part of the contract, since dialogs pass positions: "Contendo" is
// number 1 in the Global2 list and number 3 in the other.
QStringList operators(OperatorList list) {
    const QStringList comparisons{QStringLiteral("="), QStringLiteral("<"),  QStringLiteral("<="),
                                  QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
    if (list == OperatorList::Global2)
        return QStringList{QStringLiteral("Contendo"), QStringLiteral("Iniciado"),
                           QStringLiteral("Finalizado")} +
               comparisons;
    return QStringList{QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
                       QStringLiteral("Contendo")} +
           comparisons;
}

QString trimBlanksAndControls(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Drops every character up to U+0020, tabs and line breaks included; a no-break space stays.
    // Text made of blanks alone moves begin up to end, so the second loop stops at once and the
    // result is empty.
    while (begin < end && text.at(begin).unicode() <= u' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= u' ')
        --end;
    return text.mid(begin, end - begin);
}

QString upperAsciiOnly(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return out;
}

QString lowerAsciiOnly(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return out;
}

QString quotedIdentifier(const QString& name) {
    QString inner = name;
    // The inner quotes are doubled before the outer ones are added, otherwise the delimiters would
    // be doubled too: A"B becomes "A""B".
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

QString textLiteral(const QString& value) {
    QString inner = value;
    inner.replace(u'\'', QStringLiteral("''"));
    return u'\'' + inner + u'\'';
}

QString Predicado(const QString& operador, const QString& valor) {
    // Trimming comes before the wildcards are added, so blanks typed around AB do not end up
    // inside '%AB%'. An empty value leaves '%%' or '%', which matches any text but not NULL.
    const QString value = trimBlanksAndControls(valor);
    if (operador == QLatin1String("Contendo"))
        return QStringLiteral("LIKE ") + textLiteral(u'%' + value + u'%') + u' ';
    if (operador == QLatin1String("Iniciado"))
        return QStringLiteral("LIKE ") + textLiteral(value + u'%') + u' ';
    if (operador == QLatin1String("Finalizado"))
        return QStringLiteral("LIKE ") + textLiteral(u'%' + value) + u' ';
    // The operator is copied as it stands, so it has to be one of the comparisons from
    // operators(). The value is quoted here as well, even when it looks like a number.
    return operador + u' ' + textLiteral(value) + u' ';
}

QString columnExpression(const QString& fieldName, CaseMode mode) {
    switch (mode) {
    case CaseMode::Upper:
        return QStringLiteral("Upper(") + quotedIdentifier(fieldName) + u')';
    case CaseMode::Lower:
        return QStringLiteral("Lower(") + quotedIdentifier(fieldName) + u')';
    case CaseMode::Exact:
        break;
    }
    return quotedIdentifier(fieldName);
}

QString caseMappedValue(const QString& value, CaseMode mode) {
    switch (mode) {
    case CaseMode::Upper:
        return upperAsciiOnly(value);
    case CaseMode::Lower:
        return lowerAsciiOnly(value);
    case CaseMode::Exact:
        break;
    }
    return value;
}

// Column and value must get the same case mode: Upper("NOME") compared with a value left as 'ab'
// could never match.
QString searchConditionLine(const SearchRequest& search) {
    return QStringLiteral("WHERE ") + columnExpression(search.fieldName, search.caseMode) + u' ' +
           Predicado(search.operador, caseMappedValue(search.value, search.caseMode));
}

// The last match wins because the caller's SELECT stands above the dialog's own markers and might
// contain the same comment. Without a marker the index stays 0, which cannot be told from a marker
// on the first line.
MarkerLines lastMarkerLines(const QStringList& lines) {
    MarkerLines m;
    const QString where = whereMarker();
    const QString orderBy = orderByMarker();
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(where))
            m.where = i;
        if (lines.at(i).contains(orderBy))
            m.orderBy = i;
    }
    return m;
}

QStringList withSearchCondition(QStringList lines, const QString& conditionLine) {
    const MarkerLines m = lastMarkerLines(lines);
    // Everything from the WHERE marker up to the ORDER BY marker goes: the
    // marker itself and the condition a previous search left below it.
    if (m.orderBy > m.where)
        lines.remove(m.where, m.orderBy - m.where);
    lines.insert(m.where, whereMarker());
    lines.insert(m.where + 1, conditionLine);
    return lines;
}

QStringList withTitleOrdering(QStringList lines, const QString& fieldName) {
    int last = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).contains(orderByMarker()))
            last = i;
    // The old marker line is cut along with everything below it, then written anew. Without a
    // marker nothing is cut and the ordering goes to the end.
    if (last >= 0)
        lines = lines.mid(0, last);
    lines << orderByMarker() << QStringLiteral("ORDER BY ") + quotedIdentifier(fieldName);
    return lines;
}

QStringList outerQueryGlobal2(const QString& sql) {
    // The caller's text has an entry of its own so that, with the lines joined by line breaks, a
    // "--" comment at its end cannot swallow the closing parenthesis.
    return {QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"), whereMarker(),
            orderByMarker()};
}

QStringList outerQueryGlobal5(const QString& sql, const QString& orderField) {
    QStringList lines = outerQueryGlobal2(sql);
    if (!orderField.isEmpty())
        lines << QStringLiteral("ORDER BY ") + quotedIdentifier(orderField.trimmed());
    return lines;
}

QStringList outerQueryMultipla(const QString& sql, const QString& orderField) {
    // SEL comes first so that it is field 0. The alias V qualifies the star, since some databases
    // reject a bare one beside another select item.
    QStringList lines{QStringLiteral("SELECT 0 SEL, V.* FROM ("),
                      QStringLiteral("SELECT * FROM ("),
                      sql,
                      QStringLiteral(")) V"),
                      whereMarker(),
                      orderByMarker()};
    if (!orderField.isEmpty())
        lines << QStringLiteral("ORDER BY V.") + quotedIdentifier(orderField.trimmed());
    return lines;
}

QStringList outerQueryReport(const QString& sql) {
    return {QStringLiteral("SELECT T.*  FROM ("), sql, QStringLiteral(") T "), whereMarker(),
            orderByMarker()};
}

// With neither flag set the result is empty too, just as with both: no filter on the column.
QString activeFlagLine(const QString& column, bool ativos, bool inativos) {
    if (ativos && !inativos)
        return QStringLiteral(" AND ") + column + QStringLiteral(" = 1 ");
    if (inativos && !ativos)
        return QStringLiteral(" AND ") + column + QStringLiteral(" = 0 ");
    return QString();
}

QString toggledColumnOrdering(const QString& text, const QString& fieldName) {
    // Positions are taken in the lower-cased copy and used on the original:
    // only A to Z change, so both have the same length.
    const QString lowered = lowerAsciiOnly(text);
    const qsizetype where = lowered.indexOf(QLatin1String("where"));
    const qsizetype orderBy = lowered.indexOf(QLatin1String("order by"));
    // The text ends with one line break, which neither part keeps.
    const auto withoutFinalBreak = [&](qsizetype from) {
        // For "select * from t where a = 1" plus its line break, size is 28 and "where" starts at
        // 16. Reading from 22, past the keyword and one blank, leaves 28 - 1 - 22 = 5 characters:
        // a = 1.
        const qsizetype length = text.size() - 1 - from;
        return length > 0 ? text.mid(from, length) : QString();
    };
    QString head = text;
    QString condition;
    QString ordering;
    // The keyword and the one character after it are skipped.
    if (where >= 0 && orderBy < 0) {
        condition = withoutFinalBreak(where + 6);
        head = text.left(where);
    } else if (where < 0 && orderBy >= 0) {
        ordering = withoutFinalBreak(orderBy + 9);
        head = text.left(orderBy);
    } else if (where >= 0 && orderBy >= 0) {
        const qsizetype length = orderBy - (where + 6);
        condition = length > 0 ? text.mid(where + 6, length) : QString();
        ordering = withoutFinalBreak(orderBy + 9);
        head = text.left(where);
    }

    QString result = head;
    if (!condition.isEmpty())
        result += QStringLiteral(" where ") + trimBlanksAndControls(condition);
    const QString quoted = quotedIdentifier(fieldName);
    const QString ascending = QStringLiteral(" ASC /* ORDER ASC */");
    // Looks in the original text for the exact wording this function writes. Repeated calls for
    // one field therefore alternate: ASC, then DESC because the ASC form is found, then ASC again.
    // An ordering worded differently counts as not ascending.
    const QString direction = text.contains(QStringLiteral(" order by ") + quoted + ascending)
                                  ? QStringLiteral(" DESC /* ORDER DESC */")
                                  : ascending;
    if (ordering != quoted)
        result += QStringLiteral(" order by ") + quoted + direction;
    return result;
}

QString wordSearchPattern(const QString& text, WordSearchMode mode) {
    const QString t = trimBlanksAndControls(upperAsciiOnly(text));
    switch (mode) {
    case WordSearchMode::Conteudo:
        return u'%' + t + u'%';
    case WordSearchMode::IniciadoPor:
        return t + u'%';
    case WordSearchMode::FinalizadoPor:
        break;
    }
    return u'%' + t;
}

void markRows(data::Query& query, const std::vector<int>& rows, MarkAction action) {
    if (!query.active() || query.isEmpty())
        return;
    // Taken before the loop, because moveTo changes the current row for each mark.
    const data::Query::Bookmark bookmark = query.bookmark();
    data::Field& sel = query.fieldByName(QStringLiteral("SEL"));
    // The field reads and writes the current row, so moveTo has to come before edit and setValue,
    // and post closes each row before the next move. A row listed twice would be inverted twice
    // and end as it began.
    for (int row : rows) {
        query.moveTo(row);
        query.edit();
        switch (action) {
        case MarkAction::SelecionarTodos:
            sel.setValue(QStringLiteral("1"));
            break;
        case MarkAction::DesmarcarTodos:
            sel.setValue(QStringLiteral("0"));
            break;
        case MarkAction::InverterSelecao:
            sel.setValue(sel.asString() == QLatin1String("0") ? QStringLiteral("1")
                                                              : QStringLiteral("0"));
            break;
        }
        query.post();
    }
    if (bookmark >= 0)
        query.gotoBookmark(bookmark);
}

} // namespace veska::lookup
