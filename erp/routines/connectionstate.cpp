/*
 * Keeps one state per SQLite connection in a process-wide map and lends out that connection's
 * prepared statements. Functions and the close hook's module each hold a counted reference; the
 * last release removes the state from the map and deletes it. A prepared statement is lent as a
 * Statement, whose destructor makes it ready for the next caller. The close hook is a virtual
 * table connected by a small query, and its disconnect finalizes the cache while the connection is
 * closing. The mutex guards the map and the counts alone, so the rest of a state relies on its
 * connection being used by one thread at a time.
 */
#include "erp/routines/connectionstate.h"

#include "erp/routines/caches.h"
#include "erp/routines/oracleconversion.h"
#include "platform/sql/sqlitesession.h"

#include <sqlite3.h>

#include <map>
#include <mutex>

namespace erp::routines {

namespace {

std::mutex& statesMutex() {
    static std::mutex m;
    return m;
}

std::map<sqlite3*, ConnectionState*>& states() {
    static std::map<sqlite3*, ConnectionState*> s;
    return s;
}

// armCloseHook spells this name out again in its SELECT; the two must stay the same.
constexpr const char* kCloseHookModule = "veska_erp_conexao";

} // namespace

// The eponymous virtual table of the close hook: no rows, one column; it
// exists for its xDisconnect.
struct CloseHook {
    struct Table {
        // Must stay the first member: SQLite keeps a pointer to base, and disconnect casts it back
        // to Table.
        sqlite3_vtab base{};
        ConnectionState* state = nullptr;
    };
    struct Cursor {
        sqlite3_vtab_cursor base{};
    };

    static int connect(sqlite3* db, void* aux, int, const char* const*, sqlite3_vtab** out,
                       char**) {
        const int rc = sqlite3_declare_vtab(db, "CREATE TABLE x(estado INTEGER)");
        if (rc != SQLITE_OK)
            return rc;
        // Allocated only after the declaration has succeeded, so the early return leaves nothing
        // to free.
        auto* table = new Table;
        table->state = static_cast<ConnectionState*>(aux);
        table->state->hookArmed_ = true;
        *out = &table->base;
        return SQLITE_OK;
    }
    static int disconnect(sqlite3_vtab* vtab) {
        auto* table = reinterpret_cast<Table*>(vtab);
        table->state->finalizeStatements();
        // If the close is then refused, because some other statement is still open, the next
        // prepare() sees the flag down and connects the table again.
        table->state->hookArmed_ = false;
        delete table;
        return SQLITE_OK;
    }
    static int bestIndex(sqlite3_vtab*, sqlite3_index_info* info) {
        info->estimatedCost = 1;
        info->estimatedRows = 0;
        return SQLITE_OK;
    }
    static int open(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
        *out = &(new Cursor)->base;
        return SQLITE_OK;
    }
    static int close(sqlite3_vtab_cursor* cursor) {
        delete reinterpret_cast<Cursor*>(cursor);
        return SQLITE_OK;
    }
    static int filter(sqlite3_vtab_cursor*, int, const char*, int, sqlite3_value**) {
        return SQLITE_OK;
    }
    static int next(sqlite3_vtab_cursor*) { return SQLITE_OK; }
    // At the end from the start, so a scan yields no row and never gets as far as next, column or
    // rowid.
    static int eof(sqlite3_vtab_cursor*) { return 1; }
    static int column(sqlite3_vtab_cursor*, sqlite3_context* ctx, int) {
        sqlite3_result_null(ctx);
        return SQLITE_OK;
    }
    static int rowid(sqlite3_vtab_cursor*, sqlite3_int64* rowid) {
        *rowid = 0;
        return SQLITE_OK;
    }

    static const sqlite3_module& module() {
        // Static because SQLite keeps the pointer to the module and not a copy of it.
        static const sqlite3_module m = [] {
            sqlite3_module mod{};
            mod.iVersion = 0;
            mod.xCreate = nullptr; // eponymous only: it cannot be CREATEd
            mod.xConnect = &CloseHook::connect;
            mod.xBestIndex = &CloseHook::bestIndex;
            mod.xDisconnect = &CloseHook::disconnect;
            mod.xDestroy = &CloseHook::disconnect;
            mod.xOpen = &CloseHook::open;
            mod.xClose = &CloseHook::close;
            mod.xFilter = &CloseHook::filter;
            mod.xNext = &CloseHook::next;
            mod.xEof = &CloseHook::eof;
            mod.xColumn = &CloseHook::column;
            mod.xRowid = &CloseHook::rowid;
            return mod;
        }();
        return m;
    }
};

ConnectionState* ConnectionState::acquire(sqlite3* db) {
    std::lock_guard lock(statesMutex());
    // A reference into the map: a missing entry is inserted as null and filled in below, under the
    // same lock.
    ConnectionState*& slot = states()[db];
    if (!slot)
        slot = new ConnectionState(db);
    ++slot->references_;
    return slot;
}

// The pointer is good only while a registration still holds its reference; the lock is gone once
// this returns.
ConnectionState* ConnectionState::find(sqlite3* db) {
    std::lock_guard lock(statesMutex());
    const auto found = states().find(db);
    return found == states().end() ? nullptr : found->second;
}

void ConnectionState::release(void* state) {
    auto* s = static_cast<ConnectionState*>(state);
    {
        std::lock_guard lock(statesMutex());
        // With two routines and the module registered the count is 3: two releases only lower it,
        // the third goes on to delete the state.
        if (--s->references_ > 0)
            return;
        // Erased before the handle is freed, so a later connection that gets the same address
        // starts with a state of its own.
        states().erase(s->db_);
    }
    // Outside the lock, as is the delete: the mutex is not recursive, and a path from here back to
    // acquire or release would deadlock.
    veska::sql::SqliteSession::forget(s->db_);
    delete s;
}

ConnectionState::ConnectionState(sqlite3* db) : db_(db) {}

ConnectionState::~ConnectionState() {
    // Does nothing when the close hook has already emptied the cache.
    finalizeStatements();
}

std::optional<DataStamp> ConnectionState::dataStamp() const {
    // The file's data version is brought up to date when a read transaction
    // starts: a statement that reads no table has none, and gets no stamp.
    if (!sqlite3_get_autocommit(db_) || sqlite3_txn_state(db_, "main") != SQLITE_TXN_READ)
        return std::nullopt;
    DataStamp stamp;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_DATA_VERSION, &stamp.version) != SQLITE_OK)
        return std::nullopt;
    // Both fields are compared: a cache built at 12 changes is stale once this reads 13, even with
    // an equal version.
    stamp.changes = sqlite3_total_changes64(db_);
    return stamp;
}

RoutineCaches& ConnectionState::caches() {
    if (!caches_)
        caches_ = std::make_unique<RoutineCaches>();
    return *caches_;
}

// No Statement may still hold a cached entry when this runs, since its destructor would reset a
// finalized statement.
void ConnectionState::finalizeStatements() {
    for (auto& [sql, cached] : cache_)
        sqlite3_finalize(cached.stmt);
    cache_.clear();
}

void ConnectionState::installCloseHook() {
    if (!moduleRegistered_) {
        // Taken before the call because SQLite runs release even when registering the module
        // fails; the error path below therefore drops nothing itself.
        acquire(db_); // the module's reference, dropped by SQLite with the module
        const int rc = sqlite3_create_module_v2(db_, kCloseHookModule, &CloseHook::module(), this,
                                                &ConnectionState::release);
        if (rc != SQLITE_OK)
            throw oracle::OracleError(QStringLiteral("erp: close hook not registered: %1")
                                          .arg(QString::fromUtf8(sqlite3_errmsg(db_))));
        moduleRegistered_ = true;
    }
    armCloseHook();
}

void ConnectionState::armCloseHook() {
    if (hookArmed_ || !moduleRegistered_)
        return;
    char* message = nullptr;
    // Naming the table makes SQLite connect it, and CloseHook::connect sets hookArmed_; that is
    // why the flag is not set here.
    if (sqlite3_exec(db_, "SELECT estado FROM veska_erp_conexao", nullptr, nullptr, &message) !=
        SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : sqlite3_errmsg(db_));
        sqlite3_free(message);
        throw oracle::OracleError(QStringLiteral("erp: close hook not connected: %1").arg(text));
    }
}

ConnectionState::Statement ConnectionState::prepare(const char* sql) {
    armCloseHook(); // first: a reconnect after a failed close starts with an empty cache
    const auto found = cache_.find(sql);
    if (found != cache_.end() && !found->second.inUse) {
        found->second.inUse = true;
        return Statement(this, found->second.stmt, true);
    }
    // Only the first statement for a text is cached. If a routine running it is entered again, the
    // inner call finds the entry in use and gets a temporary second statement; once the outer call
    // ends, the cached one is lent again.
    const bool cache = found == cache_.end();
    sqlite3_stmt* stmt = nullptr;
    const int rc =
        sqlite3_prepare_v3(db_, sql, -1, cache ? SQLITE_PREPARE_PERSISTENT : 0, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw oracle::OracleError(QString::fromUtf8(sqlite3_errmsg(db_)));
    }
    if (!cache)
        return Statement(this, stmt, false);
    cache_[sql] = Cached{stmt, true};
    return Statement(this, stmt, true);
}

ConnectionState::Statement::Statement(Statement&& other) noexcept
    : owner_(other.owner_), stmt_(other.stmt_), cached_(other.cached_) {
    // Without this both objects would release the same statement, and the cached one could be lent
    // out while still in use.
    other.stmt_ = nullptr;
}

ConnectionState::Statement::~Statement() {
    if (!stmt_)
        return;
    if (!cached_) {
        sqlite3_finalize(stmt_);
        return;
    }
    // Reset ends the run, so an unfinished SELECT does not keep its read transaction open; it
    // leaves the bindings in place, so they are cleared separately and no value reaches the next
    // caller.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    // Searched by handle, as a Statement does not keep the cache key. The entry is freed for
    // lending only after the reset above.
    for (auto& [sql, cached] : owner_->cache_) {
        if (cached.stmt == stmt_) {
            cached.inUse = false;
            break;
        }
    }
}

} // namespace erp::routines
