/*
 * Gives a SQLite connection the scalar functions and the LISTAGG aggregate that Oracle SQL
 * expects. The functions follow one pattern: answer NULL for NULL input where Oracle does, convert
 * the arguments, compute, and set the result through a helper that keeps Oracle's conventions.
 * Dates travel as plain serial numbers, so only the function or the format model tells a date from
 * a number. User, decimal mark and date language come from a session found through the connection
 * handle. Installing also switches a few connection settings and ties the end of the session to
 * the closing of the connection.
 */
#include "sqlitefunctions.h"

#include "aggregatestate.h"
#include "dateserial.h"
#include "decimal.h"
#include "oracleformat.h"
#include "sqlitesession.h"

#include <QDateTime>
#include <QString>
#include <algorithm>
#include <cmath>
#include <sqlite3.h>
#include <vector>

namespace veska::sql {

namespace {

SqliteSession& session(sqlite3_context* ctx) {
    return SqliteSession::of(sqlite3_context_db_handle(ctx));
}

QString textArg(sqlite3_value* v) {
    // The text must be fetched before its byte count: sqlite3_value_text may convert the value,
    // and sqlite3_value_bytes then measures the converted form. A NULL value gives a null pointer
    // and so a null QString.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

bool isNull(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_NULL;
}
// Looks at the storage class only: the text '12' is not numeric here and goes through numberArg
// instead.
bool isNumeric(sqlite3_value* v) {
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

void resultText(sqlite3_context* ctx, const QString& s) {
    if (s.isEmpty()) { // Oracle has no empty text: it is NULL
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray utf8 = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because utf8 is gone when
    // this function returns.
    sqlite3_result_text(ctx, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context* ctx, const QString& message) {
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), static_cast<int>(utf8.size()));
}

void resultNumber(sqlite3_context* ctx, double v) {
    // A whole result goes back as an integer, so it reads 3 and not 3.0. The limit lies below
    // 2^53, where a double still holds each whole number exactly. NaN fails the comparison and
    // reaches sqlite3_result_double, which SQLite turns into NULL.
    if (v == std::floor(v) && std::fabs(v) < 9e15)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(v));
    else
        sqlite3_result_double(ctx, v);
}

// A value as text the way Oracle converts it implicitly.
QString valueText(sqlite3_context* ctx, sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        // Fractions take the session's decimal mark, so 0.5 reads ,5 where that mark is a comma.
        return numberToText(sqlite3_value_double(v), session(ctx).decimalMark);
    default:
        return textArg(v);
    }
}

// Callers test for NULL first: a NULL here reads as empty text, which is no number, and would end
// as an error instead of a NULL answer.
std::optional<double> numberArg(sqlite3_context* ctx, sqlite3_value* v) {
    if (isNumeric(v))
        return sqlite3_value_double(v);
    QString s = textArg(v).trimmed();
    if (session(ctx).decimalMark != u'.')
        s.replace(session(ctx).decimalMark, u'.');
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d;
}

// Oracle's functions answer NULL when an argument they need is NULL: true (and
// the result set to NULL) when anyNull holds.
bool answeredNull(sqlite3_context* ctx, bool anyNull) {
    if (anyNull)
        sqlite3_result_null(ctx);
    return anyNull;
}

// The number an argument holds; a text that is no number fails the call with
// ORA-01722 and gives nullopt (the result is then set).
std::optional<double> numberOrFail(sqlite3_context* ctx, sqlite3_value* v) {
    const std::optional<double> d = numberArg(ctx, v);
    if (!d)
        resultError(ctx, QStringLiteral("ORA-01722: invalid number"));
    return d;
}

void oraSysdate(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_double(ctx, toSerial(serverNow()));
}

void oraUser(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, session(ctx).user.toUpper());
}

// A NULL adds nothing, because valueText returns an empty text for it: 'a' with NULL gives 'a',
// where SQLite's own || gives NULL. If nothing is left, resultText answers NULL.
void oraConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    QString s;
    for (int i = 0; i < argc; ++i)
        s += valueText(ctx, argv[i]);
    resultText(ctx, s);
}

void toChar(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (answeredNull(ctx, isNull(argv[0])))
        return;
    // A NULL model counts as no model at all.
    if (argc == 1 || isNull(argv[1])) {
        resultText(ctx, valueText(ctx, argv[0]));
        return;
    }
    const QString model = textArg(argv[1]);
    // The first argument must be a number even for a date model, since a date arrives as its
    // serial. A date written as text fails here with ORA-01722.
    const std::optional<double> number = numberOrFail(ctx, argv[0]);
    if (!number)
        return;
    std::optional<QString> out;
    // The model alone decides how the number is read: DD writes the serial as a day, 99 writes it
    // as digits. The group mark is whichever of comma and full stop the decimal mark leaves free.
    if (isDateFormatModel(model))
        out = formatDate(dateTimeFromSerial(*number), model, session(ctx).dateLanguage);
    else
        out = formatNumber(*number, model, session(ctx).decimalMark,
                           session(ctx).decimalMark == u',' ? QChar(u'.') : QChar(u','));
    if (!out) {
        resultError(ctx, QStringLiteral("ORA-01821: date format not recognized: %1").arg(model));
        return;
    }
    resultText(ctx, *out);
}

void toDate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (answeredNull(ctx, isNull(argv[0])))
        return;
    if (isNumeric(argv[0]) && argc == 1) { // already a date serial
        sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
        return;
    }
    // With a model, a number is parsed by its digits: 20240305 under YYYYMMDD is 5 March 2024.
    const QString text = valueText(ctx, argv[0]);
    std::optional<QDateTime> dt;
    if (argc > 1 && !isNull(argv[1])) {
        dt = parseDate(text, textArg(argv[1]));
    } else {
        // The longer model goes first and fails on a bare date for want of an hour; the shorter
        // one then takes it. A time without seconds fits neither and ends in the error below.
        dt = parseDate(text, QStringLiteral("DD/MM/YYYY HH24:MI:SS"));
        if (!dt)
            dt = parseDate(text, QStringLiteral("DD/MM/YYYY"));
    }
    if (!dt) {
        resultError(ctx, QStringLiteral("ORA-01858: a non-numeric character was found where a "
                                        "numeric was expected: '%1'")
                             .arg(text));
        return;
    }
    sqlite3_result_double(ctx, toSerial(*dt));
}

void toNumber(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (answeredNull(ctx, isNull(argv[0])))
        return;
    const std::optional<double> d = numberOrFail(ctx, argv[0]);
    if (!d)
        return;
    resultNumber(ctx, *d);
}

void truncFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (answeredNull(ctx, isNull(argv[0])))
        return;
    const std::optional<double> x = numberOrFail(ctx, argv[0]);
    if (!x)
        return;
    // A text as second argument means a date unit, a number means a count of digits. 15 March 2024
    // cut by MM gives 1 March, by YYYY 1 January. The time of day goes too, because the serial is
    // built from a date alone.
    if (argc == 2 && sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
        const QString model = textArg(argv[1]).toUpper();
        const QDate d = dateFromSerial(*x);
        QDate out;
        if (model == "DD" || model == "DDD" || model == "J")
            out = d;
        else if (model == "MM" || model == "MON" || model == "MONTH")
            out = QDate(d.year(), d.month(), 1);
        else if (model == "YYYY" || model == "YEAR" || model == "YY")
            out = QDate(d.year(), 1, 1);
        else {
            resultError(ctx, QStringLiteral("ORA-01899: bad precision specifier: %1").arg(model));
            return;
        }
        sqlite3_result_double(ctx, toSerial(out));
        return;
    }
    const int digits = argc == 2 ? sqlite3_value_int(argv[1]) : 0;
    resultNumber(ctx, truncDecimal(*x, digits));
}

void roundFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // Unlike a missing second argument, which means 0 digits, a NULL one makes the result NULL.
    if (answeredNull(ctx, isNull(argv[0]) || (argc == 2 && isNull(argv[1]))))
        return;
    const std::optional<double> x = numberOrFail(ctx, argv[0]);
    if (!x)
        return;
    const int digits = argc == 2 ? sqlite3_value_int(argv[1]) : 0;
    resultNumber(ctx, roundDecimal(*x, digits));
}

// Takes the place of SQLite's own upper, which changes ASCII letters only; QString also turns
// 'ação' into 'AÇÃO'.
void upperFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]))
        sqlite3_result_null(ctx);
    else
        resultText(ctx, valueText(ctx, argv[0]).toUpper());
}

void lowerFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]))
        sqlite3_result_null(ctx);
    else
        resultText(ctx, valueText(ctx, argv[0]).toLower());
}

// Oracle counts from 1, takes 0 as 1 and a negative start from the end.
void substrFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (answeredNull(ctx, isNull(argv[0]) || isNull(argv[1]) || (argc == 3 && isNull(argv[2]))))
        return;
    const QString s = valueText(ctx, argv[0]);
    qsizetype start = static_cast<qsizetype>(sqlite3_value_int64(argv[1]));
    if (start == 0)
        start = 1;
    if (start < 0)
        start = s.size() + start + 1;
    if (start < 1 || start > s.size()) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc == 3) {
        const qsizetype len = static_cast<qsizetype>(sqlite3_value_int64(argv[2]));
        if (len < 1) {
            sqlite3_result_null(ctx);
            return;
        }
        // mid() stops at the end of the text, so a length that is too large is harmless.
        resultText(ctx, s.mid(start - 1, len));
    } else {
        resultText(ctx, s.mid(start - 1));
    }
}

void instrFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (isNull(argv[i])) {
            sqlite3_result_null(ctx);
            return;
        }
    const QString s = valueText(ctx, argv[0]);
    const QString sub = valueText(ctx, argv[1]);
    qsizetype start = argc >= 3 ? sqlite3_value_int64(argv[2]) : 1;
    const qsizetype occurrence = argc >= 4 ? sqlite3_value_int64(argv[3]) : 1;
    if (start == 0 || occurrence < 1) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    qsizetype found = -1;
    qsizetype count = 0;
    if (start > 0) {
        qsizetype from = start - 1;
        // Stepping on by one character, not by the length of sub, lets matches overlap: in 'AAAA'
        // the second 'AA' is found at position 2.
        while ((found = s.indexOf(sub, from)) >= 0 && ++count < occurrence)
            from = found + 1;
    } else {
        // A negative start searches backward from that character: -1 is the last one. For
        // 'ABCABC', 'B', -1, 2 the matches are at index 4 and then 1, and the answer is position
        // 2.
        qsizetype from = s.size() + start;
        // The test on from must come first: after a match at index 0 it is -1, which lastIndexOf
        // would take as the end of the text and start over.
        while (from >= 0 && (found = s.lastIndexOf(sub, from)) >= 0 && ++count < occurrence)
            from = found - 1;
    }
    // found alone is not enough: a backward search can stop on its last match with count still
    // short of occurrence, and must then answer 0.
    sqlite3_result_int64(ctx, found >= 0 && count == occurrence ? found + 1 : 0);
}

void padFn(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left) {
    if (answeredNull(ctx, isNull(argv[0]) || isNull(argv[1]) || (argc == 3 && isNull(argv[2]))))
        return;
    const QString s = valueText(ctx, argv[0]);
    const qsizetype width = sqlite3_value_int64(argv[1]);
    const QString pad = argc == 3 ? valueText(ctx, argv[2]) : QStringLiteral(" ");
    // An empty pad has to leave here, as the loop below would never grow fill.
    if (width <= 0 || pad.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    // A text that is too long loses its right end, for lpad as well as rpad.
    if (s.size() >= width) {
        resultText(ctx, s.left(width));
        return;
    }
    QString fill;
    while (fill.size() < width - s.size())
        fill += pad;
    // The last repeat may overshoot: padding 'x' to 6 with 'ab' builds 'ababab' and cuts it to the
    // 5 characters needed.
    fill.truncate(width - s.size());
    resultText(ctx, left ? fill + s : s + fill);
}
void lpadFn(sqlite3_context* c, int n, sqlite3_value** v) {
    padFn(c, n, v, true);
}
void rpadFn(sqlite3_context* c, int n, sqlite3_value** v) {
    padFn(c, n, v, false);
}

// Two numbers compare by value, so integer 1 equals 1.0. If either is not a number, both compare
// as SQLite's text for them, which makes 1 equal to '1'.
bool sameValue(sqlite3_value* a, sqlite3_value* b) {
    if (isNull(a) || isNull(b))
        return isNull(a) && isNull(b); // DECODE matches NULL with NULL
    if (isNumeric(a) && isNumeric(b))
        return sqlite3_value_double(a) == sqlite3_value_double(b);
    return textArg(a) == textArg(b);
}

void decodeFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < 3) {
        resultError(ctx, QStringLiteral("ORA-00938: not enough arguments for function DECODE"));
        return;
    }
    int i = 1;
    // Search values and results come in pairs after the first argument. With four arguments the
    // loop tests one pair and stops at i = 3, the default; with three, i equals argc and there is
    // no default.
    for (; i + 1 < argc; i += 2) {
        if (sameValue(argv[0], argv[i])) {
            sqlite3_result_value(ctx, argv[i + 1]);
            return;
        }
    }
    if (i < argc)
        sqlite3_result_value(ctx, argv[i]);
    else
        sqlite3_result_null(ctx);
}

// Numbers compare by value only when both are numbers, otherwise by their characters: 10 is above
// 9, but '10' is below '9'.
int compareValues(sqlite3_value* a, sqlite3_value* b) {
    if (isNumeric(a) && isNumeric(b)) {
        const double x = sqlite3_value_double(a), y = sqlite3_value_double(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(textArg(a), textArg(b));
}

// sign is 1 for the greatest and -1 for the least, which turns the comparison round. The strict
// test keeps the first of equal values, with its own type.
void extremeFn(sqlite3_context* ctx, int argc, sqlite3_value** argv, int sign) {
    sqlite3_value* best = argv[0];
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i])) { // Oracle: any NULL argument gives NULL
            sqlite3_result_null(ctx);
            return;
        }
        // argv[0] has passed the NULL test by the time it is compared, since the loop starts
        // there.
        if (compareValues(argv[i], best) * sign > 0)
            best = argv[i];
    }
    sqlite3_result_value(ctx, best);
}
void greatestFn(sqlite3_context* c, int n, sqlite3_value** v) {
    extremeFn(c, n, v, 1);
}
void leastFn(sqlite3_context* c, int n, sqlite3_value** v) {
    extremeFn(c, n, v, -1);
}

// Picks the second argument when the first holds a value, else the third. SQLite has worked out
// both before the call.
void nvl2Fn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[2] : argv[1]);
}

using UnaryMath = double (*)(double);
// The operation is a template argument, so each instance is a plain function pointer that fits the
// table kScalars and needs no user data.
template <UnaryMath F> void mathFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (answeredNull(ctx, isNull(argv[0])))
        return;
    const std::optional<double> x = numberOrFail(ctx, argv[0]);
    if (!x)
        return;
    resultNumber(ctx, F(*x));
}
double signOf(double x) {
    return x > 0 ? 1 : (x < 0 ? -1 : 0);
}
double floorOf(double x) {
    return std::floor(x);
}
double ceilOf(double x) {
    return std::ceil(x);
}

void modFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (answeredNull(ctx, isNull(argv[0]) || isNull(argv[1])))
        return;
    const double a = sqlite3_value_double(argv[0]), b = sqlite3_value_double(argv[1]);
    // Cutting the quotient toward zero gives the result the sign of a: for -7 and 3 it is -7 - 3 *
    // -2 = -1.
    resultNumber(ctx, b == 0 ? a : a - b * std::trunc(a / b)); // Oracle: mod(a, 0) = a
}

void powerFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (answeredNull(ctx, isNull(argv[0]) || isNull(argv[1])))
        return;
    // A negative base with a fractional exponent makes std::pow return NaN, which ends as NULL.
    resultNumber(ctx, std::pow(sqlite3_value_double(argv[0]), sqlite3_value_double(argv[1])));
}

void addMonthsFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (answeredNull(ctx, isNull(argv[0]) || isNull(argv[1])))
        return;
    const double serial = sqlite3_value_double(argv[0]);
    const QDateTime dt = dateTimeFromSerial(serial);
    const QDate d = dt.date();
    QDate out = d.addMonths(sqlite3_value_int(argv[1]));
    // addMonths already shortens a day that is too late: 31 January 2024 plus one month is 29
    // February. This covers the other direction, where 29 February plus one month becomes 31 March
    // instead of 29 March.
    if (d.day() == d.daysInMonth()) // Oracle keeps the last day of the month
        out = QDate(out.year(), out.month(), out.daysInMonth());
    sqlite3_result_double(ctx, toSerial(QDateTime(out, dt.time())));
}

void lastDayFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (answeredNull(ctx, isNull(argv[0])))
        return;
    const QDateTime dt = dateTimeFromSerial(sqlite3_value_double(argv[0]));
    const QDate d = dt.date();
    // Only the day changes; the time of day stays, unlike in truncFn.
    sqlite3_result_double(
        ctx, toSerial(QDateTime(QDate(d.year(), d.month(), d.daysInMonth()), dt.time())));
}

// What one group gathers: each value as text with its sort key, held until the final call because
// rows arrive in no set order.
struct Listagg {
    std::vector<std::pair<QVariant, QString>> items;
    QString separator;
    // Needed beside separator, because an empty separator is a valid choice and must not be read
    // again on the next row.
    bool separatorSet = false;
};

void listaggStep(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    Listagg* state = aggregateState<Listagg>(ctx, true);
    if (!state) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    // The first row of the group fixes the separator, even when its value is NULL and is then left
    // out.
    if (!state->separatorSet && argc >= 2) {
        state->separator = isNull(argv[1]) ? QString() : textArg(argv[1]);
        state->separatorSet = true;
    }
    if (isNull(argv[0]))
        return; // LISTAGG leaves NULLs out
    // Without a third argument the value is its own sort key. A NULL key stays an empty QVariant,
    // which listaggFinal sorts to the end.
    sqlite3_value* key = argc >= 3 ? argv[2] : argv[0];
    QVariant k;
    if (isNumeric(key))
        k = sqlite3_value_double(key);
    else if (!isNull(key))
        k = textArg(key);
    state->items.push_back({k, valueText(ctx, argv[0])});
}

void listaggFinal(sqlite3_context* ctx) {
    Listagg* state = aggregateState<Listagg>(ctx, false);
    if (!state) {
        sqlite3_result_null(ctx);
        return;
    }
    auto& items = state->items;
    // The stable sort keeps rows with equal keys in the order they arrived. Numeric keys compare
    // as numbers, so 9 comes before 10.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        if (a.first.isNull() != b.first.isNull())
            return b.first.isNull(); // NULL keys last
        if (a.first.typeId() == QMetaType::Double && b.first.typeId() == QMetaType::Double)
            return a.first.toDouble() < b.first.toDouble();
        return a.first.toString() < b.first.toString();
    });
    QStringList parts;
    for (const auto& item : items)
        parts << item.second;
    // A group whose values were all NULL joins to an empty text, which resultText answers as NULL.
    // The state is released only after this line has read it.
    resultText(ctx, parts.join(state->separator));
    releaseAggregateState<Listagg>(ctx);
}

struct Scalar {
    const char* name;
    // -1 accepts any number of arguments. A function with optional arguments has one row for each
    // count it takes.
    int argc;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
    // True lets SQLite reuse a result for the same arguments within a statement. It is false for
    // ora_sysdate, which reads the clock, and for ora_user, to_char and to_number, which read the
    // session.
    bool deterministic;
};

const Scalar kScalars[] = {
    {"ora_sysdate", 0, oraSysdate, false},
    {"ora_user", 0, oraUser, false},
    {"ora_concat", -1, oraConcat, true},
    {"to_char", 1, toChar, false},
    {"to_char", 2, toChar, false},
    {"to_date", 1, toDate, true},
    {"to_date", 2, toDate, true},
    {"to_number", 1, toNumber, false},
    {"trunc", 1, truncFn, true},
    {"trunc", 2, truncFn, true},
    {"round", 1, roundFn, true},
    {"round", 2, roundFn, true},
    {"upper", 1, upperFn, true},
    {"lower", 1, lowerFn, true},
    {"substr", 2, substrFn, true},
    {"substr", 3, substrFn, true},
    {"instr", 2, instrFn, true},
    {"instr", 3, instrFn, true},
    {"instr", 4, instrFn, true},
    {"lpad", 2, lpadFn, true},
    {"lpad", 3, lpadFn, true},
    {"rpad", 2, rpadFn, true},
    {"rpad", 3, rpadFn, true},
    {"decode", -1, decodeFn, true},
    {"greatest", -1, greatestFn, true},
    {"least", -1, leastFn, true},
    {"nvl2", 3, nvl2Fn, true},
    {"sign", 1, mathFn<signOf>, true},
    {"floor", 1, mathFn<floorOf>, true},
    {"ceil", 1, mathFn<ceilOf>, true},
    {"mod", 2, modFn, true},
    {"power", 2, powerFn, true},
    {"add_months", 2, addMonthsFn, true},
    {"last_day", 1, lastDayFn, true},
};

// db comes back as the user data given at registration. It serves only to find the session, as the
// connection is already closing.
void forgetSession(void* db) {
    SqliteSession::forget(static_cast<sqlite3*>(db));
}

} // namespace

// Functions and settings belong to the connection, not to the database file, so each new
// connection needs this call. A second call on the same one would replace ora_session_anchor, and
// SQLite would then run forgetSession while the connection is still in use.
void installSqliteFunctions(sqlite3* db) {
    for (const Scalar& s : kScalars) {
        const int flags = SQLITE_UTF8 | (s.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(db, s.name, s.argc, flags, nullptr, s.fn, nullptr, nullptr,
                                   nullptr);
    }
    // Has a step and a final function in place of a scalar one, so it cannot be a row of kScalars.
    // The third argument is the sort key.
    for (int argc : {2, 3})
        sqlite3_create_function_v2(db, "ora_listagg", argc, SQLITE_UTF8, nullptr, nullptr,
                                   listaggStep, listaggFinal, nullptr);
    // The session state goes when the connection closes: the destroy callback
    // of this otherwise unused function runs at sqlite3_close.
    sqlite3_create_function_v2(db, "ora_session_anchor", 0, SQLITE_UTF8, db, oraUser, nullptr,
                               nullptr, forgetSession);
    // Oracle sums decimals; SQLite's own sum() adds doubles, whose noise a
    // total of many rows carries into its cents.
    installDecimalSum(db);
    // By default SQLite's LIKE ignores the case of ASCII letters; Oracle tells 'A' from 'a'.
    sqlite3_exec(db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
    // In Oracle a double-quoted word is always a name: an unknown column in
    // ORDER BY "X" is an error, never the text 'X' that SQLite would take.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
}

} // namespace veska::sql
