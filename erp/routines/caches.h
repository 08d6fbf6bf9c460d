#pragma once
// What the financial routines keep per SQLite connection between calls: the
// holiday calendar, the index rates and, for a report that asks the open
// amount of every title at one date, those amounts worked out in one pass.
//
// Each cache remembers the DataStamp it was built on and is rebuilt when the
// connection's stamp differs: a commit of any connection and every row this
// connection changes give a new stamp. Inside an explicit transaction there
// is no stamp and the routines read the tables directly (a rollback would
// otherwise leave a cache of rows that never were); nor in a statement that
// reads no table, "SELECT routine(...)", which has not checked the file yet.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace erp::routines {

struct DataStamp {
    unsigned version = 0;   // the file's data version (SQLITE_FCNTL_DATA_VERSION)
    long long changes = -1; // rows this connection has changed (sqlite3_total_changes64)
    bool operator==(const DataStamp&) const = default;
};

// "veska_fin.feriado": the national holidays and each company's own, by day.
struct HolidayCalendar {
    DataStamp stamp;
    std::unordered_set<long long> national;
    std::unordered_map<long long, std::unordered_set<long long>> byCompany;
};

// "veska_fin.indice" and "veska_fin.cotacao_indice", one index at a time as
// the routines ask for it.
struct IndexRates {
    bool known = false;                           // a row in veska_fin.indice
    bool local = false;                           // moeda_local = 1
    std::vector<std::pair<double, double>> rates; // (day serial, rate), by date
};
struct RateTable {
    DataStamp stamp;
    std::unordered_map<long long, IndexRates> byIndex;
};

// The open amounts of one kind of document at one date, by document key.
// Built once a report has asked for a good part of the documents at the same
// date (a single call keeps reading its document alone).
struct OpenAmount {
    std::optional<double> amount; // NULL: no amount at the date
    std::optional<double> indice; // the document's currency (payables)
};
struct OpenAmounts {
    DataStamp stamp;
    double date = 0;
    long long calls = 0;     // calls at this date and stamp so far
    long long threshold = 0; // the calls after which every document is read
    bool built = false;
    // Every document's key in ascending order and its amount at the same
    // place; when the keys are consecutive (as a sequence gives them) a key
    // finds its place by subtraction, else by binary search.
    std::vector<long long> keys;
    std::vector<OpenAmount> amounts;

    const OpenAmount* find(long long key) const {
        if (keys.empty())
            return nullptr;
        std::size_t at;
        if (keys.back() - keys.front() + 1 == static_cast<long long>(keys.size())) {
            if (key < keys.front() || key > keys.back())
                return nullptr;
            at = static_cast<std::size_t>(key - keys.front());
        } else {
            const auto found = std::lower_bound(keys.begin(), keys.end(), key);
            if (found == keys.end() || *found != key)
                return nullptr;
            at = static_cast<std::size_t>(found - keys.begin());
        }
        return &amounts[at];
    }
};

struct RoutineCaches {
    HolidayCalendar holidays;
    RateTable rates;
    OpenAmounts receivables; // pkg_titulo_receber.valor_aberto
    OpenAmounts payables;    // pkg_titulo_pagar.valor_atualizado, before the index factor
};

} // namespace erp::routines
