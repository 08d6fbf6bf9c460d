// The query composition of the lookup dialogs. Whatever the user types and
// whatever a field is called, the search condition holds the value as one
// text literal and the field as one quoted name: nothing typed changes what
// the statement does. The rewrites of the WHERE and ORDER BY sections and the
// sort toggle take any text.
//
// Input: operator choice byte, case mode byte, then field NUL value NUL query text.
#include "lookup/querycomposition.h"
#include "platform/sql/tokenizer.h"
#include "tests/fuzz/fuzzinput.h"

using namespace veska::lookup;
using veska::sql::TokenKind;

namespace {

void checkCondition(const QString& line, const QString& field, const QString& op) {
    std::vector<veska::sql::Token> tokens;
    try {
        tokens = veska::sql::tokenize(line);
    } catch (const veska::sql::SqlSyntaxError&) {
        veska::fuzz::fail("the search condition does not tokenize", line);
    }
    int literals = 0;
    int names = 0;
    TokenKind previous = TokenKind::Space;
    for (const auto& t : tokens) {
        if (t.kind == TokenKind::String)
            ++literals;
        // A doubled quote inside a name splits it into two tokens that the
        // engine reads as one name: "a""b" is the name a"b.
        else if (t.kind == TokenKind::QuotedName && previous != TokenKind::QuotedName)
            ++names;
        else if (t.kind == TokenKind::LineComment || t.kind == TokenKind::BlockComment)
            veska::fuzz::fail("the search condition carries a comment", line);
        previous = t.kind;
    }
    if (literals != 1 || names != 1)
        veska::fuzz::fail("the value or the field escaped its quotes",
                          line + u'\n' + field + u'\n' + op);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const QStringList all = operators(OperatorList::Global2) + operators(OperatorList::Standard);
    const QString op = all.at(data[0] % all.size());
    const CaseMode mode = static_cast<CaseMode>(data[1] % 3);
    const QStringList in = veska::fuzz::pieces(data + 2, size - 2, 3);
    const QString& field = in[0];
    const QString& value = in[1];
    const QString& query = in[2];

    const QString condition = searchConditionLine({field, op, value, mode});
    checkCondition(condition, field, op);

    QStringList lines = outerQueryGlobal5(query, field);
    lines = withSearchCondition(lines, condition);
    lines = withTitleOrdering(lines, field);
    lines = withSearchCondition(lines, condition);
    const MarkerLines markers = lastMarkerLines(lines);
    if (markers.where < 0 || markers.where >= lines.size() || markers.orderBy < 0 ||
        markers.orderBy >= lines.size())
        veska::fuzz::fail("a marker line outside the text", lines.join(u'\n'));
    // The caller's own text, markers and all, rewritten as the dialogs do.
    QStringList raw = query.split(u'\n');
    raw = withSearchCondition(raw, condition);
    raw = withTitleOrdering(raw, field);
    outerQueryGlobal2(query);
    outerQueryMultipla(query, field);
    outerQueryReport(query);
    toggledColumnOrdering(query + u'\n', field);
    toggledColumnOrdering(query, field);
    wordSearchPattern(value, static_cast<WordSearchMode>(data[1] % 3));
    activeFlagLine(quotedIdentifier(field), data[0] & 1, data[0] & 2);
    return 0;
}
