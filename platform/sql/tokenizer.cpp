/*
 * Cuts SQL text into tokens in one pass from left to right, the first characters of a token
 * choosing its kind. Each branch moves forward and pushes exactly the characters it passed, which
 * is what lets joinTokens give the input back. Comments, literals and := are tried before the
 * plain operators, or they would fall apart into Punct tokens. parameterNames works on the tokens,
 * so a colon inside a literal or comment is no parameter.
 */
#include "tokenizer.h"

namespace veska::sql {

bool Token::isWord(const char* upperWord) const {
    return kind == TokenKind::Word &&
           text.compare(QLatin1String(upperWord), Qt::CaseInsensitive) == 0;
}

namespace {

bool isWordStart(QChar c) {
    return c.isLetter() || c == u'_';
}
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

} // namespace

std::vector<Token> tokenize(const QString& sql) {
    std::vector<Token> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto push = [&](TokenKind kind, qsizetype from, qsizetype to) {
        out.push_back({kind, sql.mid(from, to - from)});
    };
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        const qsizetype start = i;
        if (c.isSpace()) {
            while (i < n && sql[i].isSpace())
                ++i;
            push(TokenKind::Space, start, i);
        } else if (c == u'-' && next == u'-') {
            // A newline, if there is one, is left to the Space token that follows.
            while (i < n && sql[i] != u'\n')
                ++i;
            push(TokenKind::LineComment, start, i);
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                throw SqlSyntaxError(QStringLiteral("Unterminated comment in SQL text"));
            i = end + 2;
            push(TokenKind::BlockComment, start, i);
        } else if (c == u'\'') {
            ++i;
            for (;;) {
                if (i >= n)
                    throw SqlSyntaxError(QStringLiteral("Unterminated string literal in SQL text"));
                if (sql[i] == u'\'') {
                    // A doubled quote is a quote inside the literal: 'it''s' stays one token.
                    if (i + 1 < n && sql[i + 1] == u'\'') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(TokenKind::String, start, i);
        } else if (c == u'"') {
            const qsizetype end = sql.indexOf(u'"', i + 1);
            if (end < 0)
                throw SqlSyntaxError(QStringLiteral("Unterminated quoted name in SQL text"));
            i = end + 1;
            push(TokenKind::QuotedName, start, i);
        } else if (c == u':' && next == u'=') {
            i += 2;
            push(TokenKind::Punct, start, i);
        } else if (c == u':' && (isWordStart(next) || next.isDigit())) {
            ++i;
            while (i < n && isWordChar(sql[i]))
                ++i;
            push(TokenKind::Parameter, start, i);
        } else if (isWordStart(c)) {
            while (i < n && isWordChar(sql[i]))
                ++i;
            push(TokenKind::Word, start, i);
        } else if (c.isDigit() || (c == u'.' && next.isDigit())) {
            while (i < n && sql[i].isDigit())
                ++i;
            // A second dot means a range, not a fraction: 1..n gives the Number 1, two Punct dots
            // and the Word n.
            if (i < n && sql[i] == u'.' && !(i + 1 < n && sql[i + 1] == u'.')) {
                ++i;
                while (i < n && sql[i].isDigit())
                    ++i;
            }
            if (i < n && (sql[i] == u'e' || sql[i] == u'E')) {
                qsizetype j = i + 1;
                if (j < n && (sql[j] == u'+' || sql[j] == u'-'))
                    ++j;
                // An e is an exponent only with a digit behind it: 2e-3 is one Number, while 1else
                // gives the Number 1 and the Word else.
                if (j < n && sql[j].isDigit()) {
                    i = j;
                    while (i < n && sql[i].isDigit())
                        ++i;
                }
            }
            push(TokenKind::Number, start, i);
        } else {
            static const char* const twoChar[] = {"||", "<>", "!=", "<=", ">=", "=>", "^="};
            bool matched = false;
            for (const char* op : twoChar) {
                if (c == QLatin1Char(op[0]) && next == QLatin1Char(op[1])) {
                    i += 2;
                    matched = true;
                    break;
                }
            }
            // A character no branch knows still becomes a Punct of its own, so the loop moves on.
            if (!matched)
                ++i;
            push(TokenKind::Punct, start, i);
        }
    }
    return out;
}

QString joinTokens(const std::vector<Token>& tokens) {
    QString s;
    for (const Token& t : tokens)
        s += t.text;
    return s;
}

QStringList parameterNames(const QString& sql) {
    QStringList names;
    for (const Token& t : tokenize(sql)) {
        if (t.kind != TokenKind::Parameter)
            continue;
        const QString name = t.parameterName();
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    }
    return names;
}

} // namespace veska::sql
