#pragma once
// Oracle's implicit conversion of text to NUMBER and DATE under the session
// settings of a pt_BR installation (NLS_NUMERIC_CHARACTERS ',.' and
// NLS_DATE_FORMAT 'DD/MM/YYYY'), for the SQLite stand-in: the library binds
// values as text where Oracle converts them (the selection-key table).
//
//   numberFromText(u"15")                   == 15
//   numberFromText(u"1,5")                  == 1.5      (a point is accepted too)
//   numberFromText(u"")                     == nullopt  (Oracle's '' is NULL)
//   numberFromText(u"1.234,5")              throws "ORA-01722: número inválido"
//   dateSerialFromText(u"05/03/2024")       == 45356
//   dateSerialFromText(u"05/03/2024 12:00") == 45356.5
//   dateSerialFromText(u"31/02/2024")       throws "ORA-01839: ..."
#include <QString>
#include <QStringView>

#include <optional>
#include <stdexcept>

namespace erp::oracle {

// An error with Oracle's code and Portuguese wording ("ORA-01722: número inválido").
class OracleError : public std::runtime_error {
public:
    explicit OracleError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Text to number: optional blanks, an optional sign, digits with at most one
// decimal separator (comma or point), an optional exponent. Empty → nullopt.
std::optional<double> numberFromText(QStringView text);

// Text to a day serial: d/m/yyyy (one or two digits for day and month, four for
// the year), then optionally blanks and hh:mi or hh:mi:ss. Empty → nullopt. The
// error names the part that is wrong with Oracle's code (ORA-01858, -01843, -01847, -01839,
// -01841, -01850, -01851, -01852, -01861).
std::optional<double> dateSerialFromText(QStringView text);

} // namespace erp::oracle
