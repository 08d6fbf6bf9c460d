#pragma once
// How an ERP routine is declared, called and checked on SQLite.
//
// Each routine is a RoutineDeclaration: its SQLite function name, its parameters with
// their Oracle types, its SQLite flags and a body that reads its arguments
// through a Call and sets one result. A single dispatcher checks the number of
// arguments before the body runs; the Call converts each argument as Oracle
// would (numeric text to NUMBER, 'dd/mm/yyyy' text to DATE) and rejects what
// Oracle would reject, so a wrong call fails with an error that names the routine:
//
//   select "veska_fin.valor_indice"(2)
//     PLS-00306: número ou tipos de argumentos errados na chamada a
//     'veska_fin.valor_indice'; esperado veska_fin.valor_indice(codigo_indice
//     NUMBER, data DATE), recebidos 1 argumento(s)
//   select "veska_fin.valor_indice"(2, 'ontem')
//     ORA-01858: ... (argumento 2, data, de veska_fin.valor_indice: 'ontem')
#include "erp/routines/connectionstate.h"

#include <QString>

#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace erp::routines {

enum class ArgKind { Number, Date, Text };

struct Param {
    const char* name;
    ArgKind kind;
};

class Call;

struct RoutineDeclaration {
    const char* name; // the SQLite function name, lower case: "veska_fin.valor_indice"
    std::vector<Param> params;
    int flags; // SQLITE_DETERMINISTIC, SQLITE_INNOCUOUS, SQLITE_DIRECTONLY
    void (*body)(Call& call);

    QString signature() const; // "veska_fin.valor_indice(codigo_indice NUMBER, data DATE)"
};

// One invocation of a routine: typed access to the arguments (0-based) and the result.
class Call {
public:
    Call(sqlite3_context* ctx, const RoutineDeclaration& routine, ConnectionState& state,
         sqlite3_value** argv)
        : ctx_(ctx), routine_(routine), state_(state), argv_(argv) {}

    ConnectionState& state() { return state_; }
    sqlite3* db() { return state_.db(); }
    const RoutineDeclaration& routine() const { return routine_; }

    bool isNull(int i) const;
    std::optional<double> number(int i) const; // integer, real or numeric text
    std::optional<double> date(int i) const;   // day serial, or 'dd/mm/yyyy[ hh:mi[:ss]]'
    std::optional<QString> text(int i) const;  // text, or a number written as text

    void resultNull();
    // A routine answers NULL when an argument or row it needs is missing: true
    // (and the result NULL) when anyNull holds.
    bool resultNullIf(bool anyNull);
    void resultNumber(std::optional<double> value); // integral values as INTEGER
    void resultText(const std::optional<QString>& value);

private:
    [[noreturn]] void failArgument(int i, const QString& problem) const;
    [[noreturn]] void failBlob(int i, ArgKind expected) const;
    std::optional<double> numeric(int i, ArgKind kind) const;

    sqlite3_context* ctx_;
    const RoutineDeclaration& routine_;
    ConnectionState& state_;
    sqlite3_value** argv_;
};

// Registers routine on db; the registration holds a reference to the
// connection's state. Throws std::runtime_error when SQLite refuses.
void registerRoutine(sqlite3* db, const RoutineDeclaration& routine);

// Rounds half away from zero to two decimals, as Oracle's round(x, 2) on a
// decimal NUMBER (1.005 → 1.01 although the double is slightly below).
double roundMoney(double value);

// Binds an optional number (NULL when absent) or a day serial to a statement.
void bindNumber(sqlite3_stmt* stmt, int index, std::optional<double> value);

} // namespace erp::routines
