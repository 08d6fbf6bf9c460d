#pragma once
// The one error type of the report engine: bad setup (a field the data does
// not have, a device without a file name), a device that cannot write, and
// database errors of a pipeline, with a text a user can read.
#include <QString>

#include <stdexcept>

namespace veska::report {

class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

} // namespace veska::report
