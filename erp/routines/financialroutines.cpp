// Routines of the schema veska_fin: account balances, index factors, payment
// batches, business days, and the open amounts of titles and cheques.
//
// Amounts come back rounded to two decimals, in the currency the routine
// states. NULL in a key or a date gives NULL (Oracle's rule for functions on
// NULL), except where a routine says otherwise.
#include "erp/routines/caches.h"
#include "erp/routines/oracleconversion.h"
#include "erp/routines/registration.h"
#include "platform/sql/decimal.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace erp::routines {

namespace {

std::optional<double> columnNumber(sqlite3_stmt* stmt, int column) {
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_column_double(stmt, column);
}

// Steps a statement expected to return at most one row; fails on an error.
bool stepRow(ConnectionState& state, sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        throw oracle::OracleError(QString::fromUtf8(sqlite3_errmsg(state.db())));
    return false;
}

// A key as the caches hold it: a whole number, else none (looked up directly).
std::optional<long long> wholeKey(std::optional<double> key) {
    if (!key || *key != std::floor(*key) || std::fabs(*key) > 9.0e15)
        return std::nullopt;
    return static_cast<long long>(*key);
}

// Day of the week of a day serial, Monday = 1 ... Sunday = 7 (serial 0 was a Saturday).
int weekday(double serial) {
    const auto day = static_cast<long long>(std::floor(serial));
    const int fromSaturday = static_cast<int>(((day % 7) + 7) % 7); // 0 = Saturday
    return fromSaturday == 0 ? 6 : (fromSaturday == 1 ? 7 : fromSaturday - 1);
}

// The rates of an index as the connection's rate table holds them, read on
// first use; nullptr inside an explicit transaction (no stamp).
const IndexRates* cachedRates(ConnectionState& state, long long indice) {
    const std::optional<DataStamp> stamp = state.dataStamp();
    if (!stamp)
        return nullptr;
    RateTable& table = state.caches().rates;
    if (!(table.stamp == *stamp)) {
        table.byIndex.clear();
        table.stamp = *stamp;
    }
    const auto found = table.byIndex.find(indice);
    if (found != table.byIndex.end())
        return &found->second;
    IndexRates rates;
    {
        auto stmt = state.prepare(R"(SELECT moeda_local FROM "veska_fin.indice"
                                      WHERE codigo_indice = ?1)");
        sqlite3_bind_int64(stmt, 1, indice);
        if (stepRow(state, stmt)) {
            rates.known = true;
            rates.local = sqlite3_column_int(stmt, 0) == 1;
        }
    }
    if (rates.known && !rates.local) {
        auto stmt = state.prepare(R"(SELECT data, valor FROM "veska_fin.cotacao_indice"
                                      WHERE codigo_indice = ?1 ORDER BY data)");
        sqlite3_bind_int64(stmt, 1, indice);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            rates.rates.emplace_back(sqlite3_column_double(stmt, 0),
                                     sqlite3_column_double(stmt, 1));
        if (rc != SQLITE_DONE)
            throw oracle::OracleError(QString::fromUtf8(sqlite3_errmsg(state.db())));
    }
    return &table.byIndex.emplace(indice, std::move(rates)).first->second;
}

// The factor that converts an amount of the index into the local currency at
// a date: 1 for a NULL index or one with moeda_local = 1; else the rate of the
// latest "veska_fin.cotacao_indice" row dated on or before the date; NULL for
// an unknown index, a NULL date or no rate yet.
std::optional<double> indexFactor(ConnectionState& state, std::optional<double> indice,
                                  std::optional<double> date) {
    if (!indice)
        return 1.0;
    if (const std::optional<long long> key = wholeKey(indice)) {
        if (const IndexRates* rates = cachedRates(state, *key)) {
            if (!rates->known)
                return std::nullopt;
            if (rates->local)
                return 1.0;
            if (!date)
                return std::nullopt;
            // The last rate dated on or before the date.
            const auto after = std::upper_bound(
                rates->rates.begin(), rates->rates.end(), *date,
                [](double d, const std::pair<double, double>& rate) { return d < rate.first; });
            if (after == rates->rates.begin())
                return std::nullopt;
            return std::prev(after)->second;
        }
    }
    {
        auto stmt = state.prepare(R"(SELECT moeda_local FROM "veska_fin.indice"
                                      WHERE codigo_indice = ?1)");
        bindNumber(stmt, 1, indice);
        if (!stepRow(state, stmt))
            return std::nullopt;
        if (sqlite3_column_int(stmt, 0) == 1)
            return 1.0;
    }
    if (!date)
        return std::nullopt;
    auto stmt = state.prepare(R"(SELECT valor FROM "veska_fin.cotacao_indice"
                                  WHERE codigo_indice = ?1 AND data <= ?2
                                  ORDER BY data DESC LIMIT 1)");
    bindNumber(stmt, 1, indice);
    bindNumber(stmt, 2, date);
    if (!stepRow(state, stmt))
        return std::nullopt;
    return columnNumber(stmt, 0);
}

// veska_fin.saldo_anterior(conta, data): the balance of the account at the
// start of the day of data, in the account's currency: saldo_abertura plus the
// credits less the debits of its "veska_fin.saldo_conta" rows dated from
// data_abertura up to the day before. 0 when data is before the account was
// opened; NULL for an unknown account.
void saldoAnterior(Call& call) {
    const std::optional<double> conta = call.number(0);
    const std::optional<double> date = call.date(1);
    if (call.resultNullIf(!conta || !date))
        return;
    const double day = std::floor(*date);
    auto stmt = call.state().prepare(R"(
        SELECT c.data_abertura,
               c.saldo_abertura
               + coalesce((SELECT sum(s.valor_credito - s.valor_debito)
                             FROM "veska_fin.saldo_conta" s
                            WHERE s.sequencial_conta_corrente = c.sequencial_conta_corrente
                              AND s.data >= c.data_abertura AND s.data < ?2), 0)
          FROM "veska_fin.conta_corrente" c
         WHERE c.sequencial_conta_corrente = ?1)");
    bindNumber(stmt, 1, conta);
    bindNumber(stmt, 2, day);
    if (call.resultNullIf(!stepRow(call.state(), stmt)))
        return;
    if (day < std::floor(sqlite3_column_double(stmt, 0))) {
        call.resultNumber(0);
        return;
    }
    call.resultNumber(roundMoney(sqlite3_column_double(stmt, 1)));
}

// veska_fin.valor_indice(indice, data): the factor into the local currency at
// the date (indexFactor above): 1 for the local currency, else the last rate
// on or before the date.
void valorIndice(Call& call) {
    call.resultNumber(indexFactor(call.state(), call.number(0), call.date(1)));
}

// veska_fin.total_pagar_eletronico(lote): the sum of the items of the
// electronic payment batch, 0 for a batch without items, NULL for an unknown batch.
void totalPagarEletronico(Call& call) {
    const std::optional<double> lote = call.number(0);
    if (call.resultNullIf(!lote))
        return;
    auto stmt = call.state().prepare(R"(
        SELECT (SELECT coalesce(sum(i.valor), 0) FROM "veska_fin.item_pagamento_eletronico" i
                 WHERE i.sequencial_pagamento = p.sequencial_pagamento)
          FROM "veska_fin.pagamento_eletronico" p
         WHERE p.sequencial_pagamento = ?1)");
    bindNumber(stmt, 1, lote);
    if (call.resultNullIf(!stepRow(call.state(), stmt)))
        return;
    call.resultNumber(roundMoney(sqlite3_column_double(stmt, 0)));
}

// The connection's holiday calendar, read again when the data changed;
// nullptr inside an explicit transaction (no stamp).
const HolidayCalendar* holidayCalendar(ConnectionState& state) {
    const std::optional<DataStamp> stamp = state.dataStamp();
    if (!stamp)
        return nullptr;
    HolidayCalendar& calendar = state.caches().holidays;
    if (calendar.stamp == *stamp)
        return &calendar;
    calendar = HolidayCalendar{};
    auto stmt = state.prepare(R"(SELECT data, codigo_empresa FROM "veska_fin.feriado")");
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto day = static_cast<long long>(std::floor(sqlite3_column_double(stmt, 0)));
        if (sqlite3_column_type(stmt, 1) == SQLITE_NULL)
            calendar.national.insert(day);
        else
            calendar.byCompany[sqlite3_column_int64(stmt, 1)].insert(day);
    }
    if (rc != SQLITE_DONE)
        throw oracle::OracleError(QString::fromUtf8(sqlite3_errmsg(state.db())));
    calendar.stamp = *stamp;
    return &calendar;
}

bool isHoliday(ConnectionState& state, double day, std::optional<double> empresa) {
    if (const HolidayCalendar* calendar = holidayCalendar(state)) {
        const auto d = static_cast<long long>(day);
        if (calendar->national.count(d))
            return true;
        if (!empresa)
            return false;
        const std::optional<long long> company = wholeKey(empresa);
        if (!company) // no holiday row has a company code with a fraction
            return false;
        const auto own = calendar->byCompany.find(*company);
        return own != calendar->byCompany.end() && own->second.count(d);
    }
    auto stmt = state.prepare(R"(SELECT 1 FROM "veska_fin.feriado"
                                  WHERE data = ?1 AND (codigo_empresa IS NULL OR codigo_empresa = ?2)
                                  LIMIT 1)");
    bindNumber(stmt, 1, day);
    bindNumber(stmt, 2, empresa);
    return stepRow(state, stmt);
}

// veska_fin.pkg_financeiro.vencimento_prorrogado(empresa, data): the effective
// due date of a nominal one: the date itself on a business day, else the next
// business day. Saturdays, Sundays and the holidays of "veska_fin.feriado"
// that apply to the company (national ones, codigo_empresa NULL, and its own)
// are not business days. The time of day of data is kept. NULL data gives NULL;
// a NULL company observes the national holidays only. The holidays are read
// once per connection and again after any change of the data.
void vencimentoProrrogado(Call& call) {
    const std::optional<double> empresa = call.number(0);
    const std::optional<double> date = call.date(1);
    if (call.resultNullIf(!date))
        return;
    double shift = 0;
    // A year of consecutive holidays would be a broken calendar; stop there.
    for (int guard = 0; guard < 366; ++guard) {
        const double day = std::floor(*date) + shift;
        if (weekday(day) < 6 && !isHoliday(call.state(), day, empresa))
            break;
        shift += 1;
    }
    call.resultNumber(*date + shift);
}

// veska_fin.pkg_financeiro.prorrogacao_automatica(empresa, especie, cliente):
// the days the company adds to the due date of received documents, from the
// narrowest matching rule of "veska_fin.prorrogacao_automatica" (one for
// the customer, then one for the kind of title, then the company-wide one;
// NULL arguments match only rules without that condition). 0 without a rule
// or for a NULL company.
void prorrogacaoAutomatica(Call& call) {
    const std::optional<double> empresa = call.number(0);
    const std::optional<double> especie = call.number(1);
    const std::optional<double> cliente = call.number(2);
    if (!empresa) {
        call.resultNumber(0);
        return;
    }
    auto stmt = call.state().prepare(R"(
        SELECT dias FROM "veska_fin.prorrogacao_automatica"
         WHERE codigo_empresa = ?1
           AND (sequencial_especie_titulo IS NULL OR sequencial_especie_titulo = ?2)
           AND (codigo_cliente IS NULL OR codigo_cliente = ?3)
         ORDER BY codigo_cliente IS NULL, sequencial_especie_titulo IS NULL, sequencial
         LIMIT 1)");
    bindNumber(stmt, 1, empresa);
    bindNumber(stmt, 2, especie);
    bindNumber(stmt, 3, cliente);
    call.resultNumber(stepRow(call.state(), stmt) ? sqlite3_column_double(stmt, 0) : 0.0);
}

// The open amount of a document at a date from the current row of a
// statement, whose columns from `first` on are (valor, data_cancelamento,
// settled up to the date): valor less what was settled, never below 0; 0 once
// cancelled on or before the date.
double openAmountOfRow(sqlite3_stmt* stmt, int first, double date) {
    const std::optional<double> cancelled = columnNumber(stmt, first + 1);
    if (cancelled && *cancelled <= date)
        return 0.0;
    return std::max(0.0, roundMoney(sqlite3_column_double(stmt, first) -
                                    sqlite3_column_double(stmt, first + 2)));
}

// The same from a statement that returns the document's row, when it has one.
std::optional<double> openAmount(ConnectionState& state, sqlite3_stmt* stmt, double date) {
    if (!stepRow(state, stmt))
        return std::nullopt;
    return openAmountOfRow(stmt, 0, date);
}

// The same from the row `sql` gives for the document (?1) at the date (?2).
std::optional<double> openAmountAt(Call& call, const char* sql, double document, double date) {
    auto stmt = call.state().prepare(sql);
    bindNumber(stmt, 1, document);
    bindNumber(stmt, 2, date);
    return openAmount(call.state(), stmt, date);
}

// How the open amounts of every document of one kind are read in one pass:
// `count` gives about how many documents there are (the largest key),
// `settled` one row per settlement dated on or before ?1 (document key,
// value), `documents` one row per document (key, valor, data_cancelamento
// [, codigo_indice]).
struct EveryDocument {
    const char* count;
    const char* settled;
    const char* documents;
};

// What was settled on one document, as the project's connections sum money
// in SQL: the double nearest the exact decimal sum. Values in whole cents (all
// money but the odd computed one) are summed as integer cents, whose quotient
// by 100 is that same double, without writing each value out in decimal.
class SettledSum {
public:
    void add(double value) {
        values_.push_back(value);
        const double cents = std::nearbyint(value * 100);
        if (inCents_ && std::fabs(cents) < 1e15 && cents / 100 == value)
            cents_ += static_cast<long long>(cents);
        else
            inCents_ = false;
    }
    double value() const {
        if (values_.empty())
            return 0.0;
        if (inCents_)
            return static_cast<double>(cents_) / 100;
        veska::sql::DecimalSum exact;
        for (const double v : values_)
            exact.add(v);
        return exact.value();
    }
    void clear() {
        values_.clear();
        cents_ = 0;
        inCents_ = true;
    }

private:
    std::vector<double> values_;
    long long cents_ = 0;
    bool inCents_ = true;
};

// A report asks the open amount of thousands of documents at one date. Once
// the calls at the same date (and on the same data) reach a fifth of the
// documents, reading them all in one pass costs less than reading the rest
// one by one: the amounts of every document of the kind are then worked out
// and kept. (A pass costs about what a fifth of the documents read one by one
// do, so a statement that asks for fewer pays no pass.)
constexpr int kOpenAmountsMinimumCalls = 256;

// The open amount of the document `key` at `date` from the connection's
// cache; std::nullopt when the cache does not serve this call (a transaction,
// too few calls yet, a key that is no whole number), and the caller reads the
// document itself. The amounts are those openAmount() gives.
std::optional<OpenAmount> cachedOpenAmount(ConnectionState& state, OpenAmounts& cache,
                                           std::optional<double> key, double date,
                                           const EveryDocument& every) {
    const std::optional<long long> whole = wholeKey(key);
    const std::optional<DataStamp> stamp = state.dataStamp();
    if (!whole || !stamp)
        return std::nullopt;
    if (!(cache.stamp == *stamp) || cache.date != date) {
        cache = OpenAmounts{};
        cache.stamp = *stamp;
        cache.date = date;
        auto stmt = state.prepare(every.count);
        const long long documents = stepRow(state, stmt) ? sqlite3_column_int64(stmt, 0) : 0;
        cache.threshold = std::max<long long>(kOpenAmountsMinimumCalls, documents / 5);
    }
    if (!cache.built) {
        if (++cache.calls < cache.threshold)
            return std::nullopt;
        const auto fail = [&] {
            throw oracle::OracleError(QString::fromUtf8(sqlite3_errmsg(state.db())));
        };
        // The settlements come in the documents' order (from an index that
        // holds their values too), so each document's are summed as the two
        // lists are walked side by side.
        auto settled = state.prepare(every.settled);
        sqlite3_bind_double(settled, 1, date);
        int settledRc = sqlite3_step(settled);
        SettledSum paid;
        auto stmt = state.prepare(every.documents);
        const bool withIndex = sqlite3_column_count(stmt) > 3;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const long long document = sqlite3_column_int64(stmt, 0);
            paid.clear();
            for (; settledRc == SQLITE_ROW; settledRc = sqlite3_step(settled)) {
                const long long owner = sqlite3_column_int64(settled, 0);
                if (owner > document)
                    break;
                if (owner == document)
                    paid.add(sqlite3_column_double(settled, 1));
            }
            if (settledRc != SQLITE_ROW && settledRc != SQLITE_DONE)
                fail();
            const std::optional<double> cancelled = columnNumber(stmt, 2);
            const double amount =
                cancelled && *cancelled <= date
                    ? 0.0
                    : std::max(0.0, roundMoney(sqlite3_column_double(stmt, 1) - paid.value()));
            cache.keys.push_back(document);
            cache.amounts.push_back(
                OpenAmount{amount, withIndex ? columnNumber(stmt, 3) : std::nullopt});
        }
        if (rc != SQLITE_DONE)
            fail();
        cache.built = true;
    }
    const OpenAmount* found = cache.find(*whole);
    return found ? *found : OpenAmount{};
}

const EveryDocument kEveryReceivable = {
    R"(SELECT max(sequencial_titulo_receber) FROM "veska_fin.titulo_receber")",
    R"(SELECT sequencial_titulo_receber, valor FROM "veska_fin.recebimento_titulo"
        WHERE data <= ?1 ORDER BY sequencial_titulo_receber)",
    R"(SELECT sequencial_titulo_receber, valor, data_cancelamento
         FROM "veska_fin.titulo_receber" ORDER BY sequencial_titulo_receber)",
};

const EveryDocument kEveryPayable = {
    R"(SELECT max(sequencial_titulo_pagar) FROM "veska_fin.titulo_pagar")",
    R"(SELECT sequencial_titulo_pagar, valor FROM "veska_fin.pagamento_titulo"
        WHERE data <= ?1 ORDER BY sequencial_titulo_pagar)",
    R"(SELECT sequencial_titulo_pagar, valor, data_cancelamento, codigo_indice
         FROM "veska_fin.titulo_pagar" ORDER BY sequencial_titulo_pagar)",
};

// veska_fin.pkg_titulo_receber.valor_aberto(titulo, data): what is still to be
// received on the title at the date: valor less the "veska_fin.recebimento_titulo"
// rows dated on or before it, never below 0; 0 once cancelled. In the local
// currency. NULL for an unknown title or a NULL date.
void valorAbertoReceber(Call& call) {
    const std::optional<double> titulo = call.number(0);
    const std::optional<double> date = call.date(1);
    if (call.resultNullIf(!titulo || !date))
        return;
    if (const std::optional<OpenAmount> cached = cachedOpenAmount(
            call.state(), call.state().caches().receivables, titulo, *date, kEveryReceivable)) {
        call.resultNumber(cached->amount);
        return;
    }
    call.resultNumber(openAmountAt(call, R"(
        SELECT t.valor, t.data_cancelamento,
               (SELECT coalesce(sum(r.valor), 0) FROM "veska_fin.recebimento_titulo" r
                 WHERE r.sequencial_titulo_receber = t.sequencial_titulo_receber AND r.data <= ?2)
          FROM "veska_fin.titulo_receber" t
         WHERE t.sequencial_titulo_receber = ?1)",
                                   *titulo, *date));
}

// veska_fin.pkg_titulo_pagar.valor_atualizado(titulo, data): what is still to
// be paid on the title at the date, in the local currency at that date: valor
// less the "veska_fin.pagamento_titulo" rows dated on or before it (both in the
// title's currency), times valor_indice(codigo_indice, data), rounded to two
// decimals. 0 once cancelled; NULL for an unknown title, a NULL date or an
// index without a rate.
void valorAtualizadoPagar(Call& call) {
    const std::optional<double> titulo = call.number(0);
    const std::optional<double> date = call.date(1);
    if (call.resultNullIf(!titulo || !date))
        return;
    std::optional<double> open;
    std::optional<double> indice;
    if (const std::optional<OpenAmount> cached = cachedOpenAmount(
            call.state(), call.state().caches().payables, titulo, *date, kEveryPayable)) {
        open = cached->amount;
        indice = cached->indice;
    } else {
        auto stmt = call.state().prepare(R"(
            SELECT t.valor, t.data_cancelamento,
                   (SELECT coalesce(sum(p.valor), 0) FROM "veska_fin.pagamento_titulo" p
                     WHERE p.sequencial_titulo_pagar = t.sequencial_titulo_pagar AND p.data <= ?2),
                   t.codigo_indice
              FROM "veska_fin.titulo_pagar" t
             WHERE t.sequencial_titulo_pagar = ?1)");
        bindNumber(stmt, 1, titulo);
        bindNumber(stmt, 2, date);
        open = openAmount(call.state(), stmt, *date);
        if (open)
            indice = columnNumber(stmt, 3);
    }
    if (call.resultNullIf(!open))
        return;
    const std::optional<double> factor = indexFactor(call.state(), indice, date);
    call.resultNumber(factor ? std::optional<double>(roundMoney(*open * *factor)) : std::nullopt);
}

// veska_fin.pkg_cheque_pre.valor_aberto(cheque, data): what is still to be
// received on the pre-dated cheque at the date: valor less the
// "veska_fin.baixa_cheque_pre" rows dated on or before it, never below 0.
// NULL for an unknown cheque or a NULL date.
void valorAbertoCheque(Call& call) {
    const std::optional<double> cheque = call.number(0);
    const std::optional<double> date = call.date(1);
    if (call.resultNullIf(!cheque || !date))
        return;
    call.resultNumber(openAmountAt(call, R"(
        SELECT c.valor, NULL,
               (SELECT coalesce(sum(b.valor), 0) FROM "veska_fin.baixa_cheque_pre" b
                 WHERE b.sequencial_cheque_pre = c.sequencial_cheque_pre AND b.data <= ?2)
          FROM "veska_fin.cheque_pre" c
         WHERE c.sequencial_cheque_pre = ?1)",
                                   *cheque, *date));
}

// VESKA_FIN.VALOR_ABERTO(titulo): the payable title's current open amount in
// its own currency: valor less every "veska_fin.pagamento_titulo" row, never
// below 0; 0 for a cancelled title; NULL for an unknown one.
void valorAbertoPagar(Call& call) {
    const std::optional<double> titulo = call.number(0);
    if (call.resultNullIf(!titulo))
        return;
    auto stmt = call.state().prepare(R"(
        SELECT t.valor, t.data_cancelamento,
               (SELECT coalesce(sum(p.valor), 0) FROM "veska_fin.pagamento_titulo" p
                 WHERE p.sequencial_titulo_pagar = t.sequencial_titulo_pagar)
          FROM "veska_fin.titulo_pagar" t
         WHERE t.sequencial_titulo_pagar = ?1)");
    bindNumber(stmt, 1, titulo);
    if (call.resultNullIf(!stepRow(call.state(), stmt)))
        return;
    if (sqlite3_column_type(stmt, 1) != SQLITE_NULL) {
        call.resultNumber(0);
        return;
    }
    call.resultNumber(
        std::max(0.0, roundMoney(sqlite3_column_double(stmt, 0) - sqlite3_column_double(stmt, 2))));
}

} // namespace

const std::vector<RoutineDeclaration>& financialRoutines() {
    constexpr int reader = SQLITE_INNOCUOUS;
    static const std::vector<RoutineDeclaration> routines = {
        {"veska_fin.saldo_anterior",
         {{"sequencial_conta_corrente", ArgKind::Number}, {"data", ArgKind::Date}},
         reader,
         &saldoAnterior},
        {"veska_fin.valor_indice",
         {{"codigo_indice", ArgKind::Number}, {"data", ArgKind::Date}},
         reader,
         &valorIndice},
        {"veska_fin.total_pagar_eletronico",
         {{"sequencial_pagamento", ArgKind::Number}},
         reader,
         &totalPagarEletronico},
        {"veska_fin.pkg_financeiro.vencimento_prorrogado",
         {{"codigo_empresa", ArgKind::Number}, {"data", ArgKind::Date}},
         reader,
         &vencimentoProrrogado},
        {"veska_fin.pkg_financeiro.prorrogacao_automatica",
         {{"codigo_empresa", ArgKind::Number},
          {"sequencial_especie_titulo", ArgKind::Number},
          {"codigo_cliente", ArgKind::Number}},
         reader,
         &prorrogacaoAutomatica},
        {"veska_fin.pkg_titulo_receber.valor_aberto",
         {{"sequencial_titulo_receber", ArgKind::Number}, {"data", ArgKind::Date}},
         reader,
         &valorAbertoReceber},
        {"veska_fin.pkg_titulo_pagar.valor_atualizado",
         {{"sequencial_titulo_pagar", ArgKind::Number}, {"data", ArgKind::Date}},
         reader,
         &valorAtualizadoPagar},
        {"veska_fin.pkg_cheque_pre.valor_aberto",
         {{"sequencial_cheque_pre", ArgKind::Number}, {"data", ArgKind::Date}},
         reader,
         &valorAbertoCheque},
        {"veska_fin.valor_aberto",
         {{"sequencial_titulo_pagar", ArgKind::Number}},
         reader,
         &valorAbertoPagar},
    };
    return routines;
}

} // namespace erp::routines
