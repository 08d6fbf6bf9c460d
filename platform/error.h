#pragma once
// The one error type of the system: a message for the user (Portuguese for the
// library's own messages, the database's own wording for database errors).
// what() returns the message in UTF-8.
//
//   throw veska::Error(QStringLiteral("Tipo de dado inválido!"));
#include <QString>
#include <stdexcept>

namespace veska {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

} // namespace veska
