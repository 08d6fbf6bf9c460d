#pragma once
// A tokenizer for Oracle SQL and PL/SQL text that keeps every character: joining
// the texts of all tokens gives back the input exactly, so a rewrite touches only
// the tokens it means to and leaves comments, hints and literals as they were.
//
//   auto tokens = tokenize("select nvl(a, '') from dual -- x");
//   // Word "select", Space, Word "nvl", Punct "(", Word "a", Punct ",", Space,
//   // String "''", Punct ")", Space, Word "from", Space, Word "dual", Space,
//   // LineComment "-- x"
#include "platform/error.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace veska::sql {

enum class TokenKind {
    Space,
    LineComment,  // -- up to the end of the line
    BlockComment, // /* ... */, hints included
    Word,         // identifier or keyword, not quoted
    QuotedName,   // "identifier"
    String,       // 'literal' with '' inside
    Number,
    Parameter, // :name or :1 (text keeps the colon)
    Punct,     // ( ) , ; . and operators, || and := as one token
};

struct Token {
    TokenKind kind;
    QString text;

    bool isWord(const char* upperWord) const;
    bool isPunct(const char* p) const {
        return kind == TokenKind::Punct && text == QLatin1String(p);
    }
    bool isTrivia() const {
        return kind == TokenKind::Space || kind == TokenKind::LineComment ||
               kind == TokenKind::BlockComment;
    }
    // The name of a parameter token without its colon.
    QString parameterName() const { return text.mid(1); }
};

class SqlSyntaxError : public Error {
public:
    using Error::Error;
};

// Throws SqlSyntaxError for an unterminated literal, quoted name or comment.
std::vector<Token> tokenize(const QString& sql);

QString joinTokens(const std::vector<Token>& tokens);

// Names of the parameters in order of first appearance, without duplicates
// (compared without regard to case; the first spelling is kept).
QStringList parameterNames(const QString& sql);

} // namespace veska::sql
