#pragma once
// The one error type of the system: a message for the user (Portuguese for the
// library's own messages, the database's own wording for database errors).
// what() returns the message in UTF-8.
//
//   throw veska::Error(QStringLiteral("Tipo de dado inválido!"));
//
// An error that comes from the engine or the operating system may also carry
// that source's own code, by which the table of system failures
// (platform/i18n/systemerrors.h) words it for the user:
//
//   throw veska::Error(text, {ErrorCode::Source::Postgres, QStringLiteral("57014")});
#include <QString>
#include <stdexcept>

namespace veska {

struct ErrorCode {
    enum class Source { None, Sqlite, Postgres, System };
    Source source = Source::None;
    // SQLite's result code ("11"), PostgreSQL's SQLSTATE ("57014") or errno
    // ("28"); empty when the source gave none.
    QString value;
};

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    Error(const QString& message, ErrorCode code)
        : std::runtime_error(message.toStdString()), message_(message), code_(std::move(code)) {}
    QString message() const { return message_; }
    const ErrorCode& code() const { return code_; }

private:
    QString message_;
    ErrorCode code_;
};

} // namespace veska
