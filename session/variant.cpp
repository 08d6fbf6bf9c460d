/*
 * Renders a tagged value as text, choosing the format by its kind and the decimal mark by the
 * default locale; GravaClausulaIn binds this text.
 */
#include "variant.h"

#include "platform/data/displayformat.h"
#include "platform/data/field.h"

#include <QLocale>

namespace veska::session {

QString Variant::toText() const {
    switch (kind_) {
    case Kind::Empty:
    case Kind::Null:
        return {};
    case Kind::Smallint:
    case Kind::Integer:
    case Kind::ShortInt:
    case Kind::Byte:
    case Kind::Word:
    case Kind::LongWord:
    case Kind::Int64:
    case Kind::UInt64:
        return QString::number(value_.toLongLong());
    case Kind::Single:
    case Kind::Double:
    case Kind::Currency: {
        // Up to 15 significant digits, no grouping, the workstation's mark.
        const QLocale locale;
        QString s = QString::number(value_.toDouble(), 'g', kind_ == Kind::Single ? 7 : 15);
        // The 'g' format turns to an exponent for very large or small values, and this redoes them
        // in fixed notation with four decimals: 1e+15 becomes 1000000000000000.0000.
        if (s.contains(u'e'))
            s = QString::number(value_.toDouble(), 'f', 4);
        return s.replace(u'.', locale.decimalPoint());
    }
    case Kind::Date: {
        const QDateTime dt = value_.toDateTime();
        // Midnight counts as no time, so a date-time at 00:00:00 prints as the date alone.
        const bool hasTime = dt.time().isValid() && dt.time() != QTime(0, 0);
        return data::formatDateTime(
            dt, data::shortDateFormat() + (hasTime ? QStringLiteral(" hh:nn:ss") : QString()),
            QLocale());
    }
    case Kind::Boolean:
        return value_.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value_.toString();
    }
}

} // namespace veska::session
