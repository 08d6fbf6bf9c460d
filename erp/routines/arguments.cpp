/*
 * Carries a call from SQLite to a routine body and its values both ways. Registration pairs a
 * declaration with a reference to the connection's state, and SQLite hands that pair back to the
 * dispatcher on each call. The dispatcher checks the argument count, wraps the raw values in a
 * Call that lives for this one invocation, and runs the body. Arguments are converted only when
 * the body asks for them, so one it never reads is never checked. Refusals travel as C++
 * exceptions up to the dispatcher, which turns them into an SQL error before control returns to
 * SQLite's C code.
 */
#include "erp/routines/arguments.h"

#include "erp/routines/oracleconversion.h"

#include <QStringList>

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace erp::routines {

namespace {

const char* kindName(ArgKind kind) {
    switch (kind) {
    case ArgKind::Number:
        return "NUMBER";
    case ArgKind::Date:
        return "DATE";
    case ArgKind::Text:
        return "VARCHAR2";
    }
    return "?";
}

// The text belongs to SQLite and may go away with the next conversion of the value, so it is
// copied into a QString at once.
QString valueText(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QString::fromUtf8(text ? text : "");
}

// The binding of one registered function: the connection's state and the routine.
struct Binding {
    // A counted reference, taken in registerRoutine and given back in destroyBinding.
    ConnectionState* state;
    // Borrowed: the declaration must outlive the registration.
    const RoutineDeclaration* routine;
};

// SQLite calls this when the function is replaced or dropped with its connection, and also when
// registering it fails.
void destroyBinding(void* p) {
    auto* binding = static_cast<Binding*>(p);
    ConnectionState::release(binding->state);
    delete binding;
}

void dispatch(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const auto* binding = static_cast<const Binding*>(sqlite3_user_data(ctx));
    const RoutineDeclaration& routine = *binding->routine;
    try {
        if (argc != static_cast<int>(routine.params.size())) {
            throw oracle::OracleError(
                QStringLiteral("PLS-00306: número ou tipos de argumentos errados na chamada a "
                               "'%1'; esperado %2, recebidos %3 argumento(s)")
                    .arg(QString::fromUtf8(routine.name), routine.signature())
                    .arg(argc));
        }
        // Counted after the argument check and before the body: a call with the wrong count is not
        // counted, one whose body throws is.
        if (binding->state->countCalls)
            ++binding->state->calls[routine.name];
        Call call(ctx, routine, *binding->state, argv);
        routine.body(call);
    } catch (const std::exception& error) {
        sqlite3_result_error(ctx, error.what(), -1);
    }
}

} // namespace

QString RoutineDeclaration::signature() const {
    QStringList parts;
    for (const Param& p : params)
        parts << QStringLiteral("%1 %2").arg(QString::fromUtf8(p.name),
                                             QString::fromUtf8(kindName(p.kind)));
    return QStringLiteral("%1(%2)").arg(QString::fromUtf8(name), parts.join(QStringLiteral(", ")));
}

// The index is not checked here; dispatch has made sure that argv_ holds one value for each
// declared parameter.
bool Call::isNull(int i) const {
    return sqlite3_value_type(argv_[i]) == SQLITE_NULL;
}

void Call::failArgument(int i, const QString& problem) const {
    throw oracle::OracleError(
        QStringLiteral("%1 (argumento %2, %3, de %4)")
            .arg(problem)
            .arg(i + 1)
            .arg(QString::fromUtf8(routine_.params[i].name), QString::fromUtf8(routine_.name)));
}

void Call::failBlob(int i, ArgKind expected) const {
    failArgument(i,
                 QStringLiteral("PLS-00306: número ou tipos de argumentos errados na "
                                "chamada a '%1': esperado %2, recebido BLOB")
                     .arg(QString::fromUtf8(routine_.name), QString::fromUtf8(kindName(expected))));
}

// A number and a date arrive alike: a stored value as it is, a text through
// Oracle's implicit conversion of that kind.
std::optional<double> Call::numeric(int i, ArgKind kind) const {
    sqlite3_value* v = argv_[i];
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        // Integers beyond 2^53 lose their last digits here: 9007199254740993 arrives as
        // 9007199254740992.
        return sqlite3_value_double(v);
    case SQLITE_TEXT:
        try {
            return kind == ArgKind::Date ? oracle::dateSerialFromText(valueText(v))
                                         : oracle::numberFromText(valueText(v));
        } catch (const oracle::OracleError& error) {
            // Thrown again so that the message also gives the offending text, the argument's
            // position (counted from 1) and the routine.
            failArgument(
                i, QStringLiteral("%1: '%2'").arg(QString::fromUtf8(error.what()), valueText(v)));
        }
    // Only a BLOB is left among SQLite's storage classes.
    default:
        failBlob(i, kind);
    }
}

std::optional<double> Call::number(int i) const {
    return numeric(i, ArgKind::Number);
}

std::optional<double> Call::date(int i) const {
    return numeric(i, ArgKind::Date);
}

std::optional<QString> Call::text(int i) const {
    sqlite3_value* v = argv_[i];
    // The type is read before valueText, because a conversion may change what SQLite reports for
    // the value.
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_BLOB:
        failBlob(i, ArgKind::Text);
    default:
        // The integer 42 comes back as "42". An empty text is still a value; only SQL NULL gives
        // nullopt.
        return valueText(v);
    }
}

void Call::resultNull() {
    sqlite3_result_null(ctx_);
}

bool Call::resultNullIf(bool anyNull) {
    if (anyNull)
        resultNull();
    return anyNull;
}

void Call::resultNumber(std::optional<double> value) {
    if (!value || std::isnan(*value)) {
        sqlite3_result_null(ctx_);
        return;
    }
    const double v = *value;
    // Below 9.0e15, just under 2^53, a double holds whole numbers exactly: 2.0 leaves as INTEGER
    // 2, 2.5 as REAL. The bound also keeps infinity, which equals its own floor, away from the
    // integer cast.
    if (v == std::floor(v) && std::fabs(v) < 9.0e15)
        sqlite3_result_int64(ctx_, static_cast<sqlite3_int64>(v));
    else
        sqlite3_result_double(ctx_, v);
}

void Call::resultText(const std::optional<QString>& value) {
    if (!value) {
        sqlite3_result_null(ctx_);
        return;
    }
    const QByteArray utf8 = value->toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, as utf8 is gone when this method returns.
    sqlite3_result_text(ctx_, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void registerRoutine(sqlite3* db, const RoutineDeclaration& routine) {
    auto* binding = new Binding{ConnectionState::acquire(db), &routine};
    // nArg -1: the dispatcher checks the count itself and names the routine.
    const int rc =
        sqlite3_create_function_v2(db, routine.name, -1, SQLITE_UTF8 | routine.flags, binding,
                                   &dispatch, nullptr, nullptr, &destroyBinding);
    if (rc != SQLITE_OK) // SQLite has already called destroyBinding
        throw std::runtime_error(std::string("erp::installSqliteRoutines: ") + routine.name + ": " +
                                 sqlite3_errmsg(db));
}

double roundMoney(double value) {
    const double scaled = value * 100.0;
    // Nudge by a few units in the last place so that a decimal .5 that the
    // binary double holds as .4999... rounds the way the decimal would.
    const double nudge = std::fabs(scaled) * 4 * std::numeric_limits<double>::epsilon();
    // 1.005 * 100 gives 100.49999999999999; the nudge of about 9e-14 lifts it past 100.5, so it
    // rounds to 101 and returns 1.01. The nudge takes the sign of the value, so -1.005 gives
    // -1.01.
    return std::round(scaled + std::copysign(nudge, scaled)) / 100.0;
}

void bindNumber(sqlite3_stmt* stmt, int index, std::optional<double> value) {
    if (!value) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    const double v = *value;
    // The same split as in resultNumber, so that 2.0 compared with a text column matches '2' and
    // not '2.0'. NaN fails the first test and goes to the double branch, where SQLite stores it as
    // NULL.
    if (v == std::floor(v) && std::fabs(v) < 9.0e15)
        sqlite3_bind_int64(stmt, index, static_cast<sqlite3_int64>(v));
    else
        sqlite3_bind_double(stmt, index, v);
}

} // namespace erp::routines
