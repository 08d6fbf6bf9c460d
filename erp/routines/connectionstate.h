#pragma once
// What the routines keep per SQLite connection: the session's company
// (SET_EMPRESA / Get_Empresa), the enabled role, and a cache of the prepared
// statements the routines run, so that a report calling valor_aberto for every
// title does not prepare the same SELECT a hundred thousand times.
//
// Lifetime. Every registered function holds a reference (its user data); SQLite
// drops the references when the connection closes, and the last one deletes the
// state and the connection's veska::sql::SqliteSession.
//
// Closing. sqlite3_close() refuses to close a connection that still has prepared
// statements, and Qt's QSQLITE driver uses sqlite3_close(). SQLite disconnects
// every virtual table before it makes that check, so the state arms an
// eponymous virtual table ("veska_erp_conexao") whose disconnect finalizes the
// cached statements: a connection with routines installed closes like any other.
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace erp::routines {

struct DataStamp;
struct RoutineCaches;

class ConnectionState {
public:
    // The state of db, created on first use; adds one reference.
    static ConnectionState* acquire(sqlite3* db);
    // The state of db when routines are installed on it, else nullptr; adds no reference.
    static ConnectionState* find(sqlite3* db);
    // Drops one reference (the xDestroy of functions and of the module).
    static void release(void* state);

    sqlite3* db() const { return db_; }

    // A cached statement, reset and unbound when it goes out of scope. A
    // statement already running further up the stack (a routine called from a
    // statement of a routine) gets a fresh one, finalized at scope exit.
    class Statement {
    public:
        Statement(Statement&& other) noexcept;
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        Statement& operator=(Statement&&) = delete;
        ~Statement();
        sqlite3_stmt* get() const { return stmt_; }
        operator sqlite3_stmt*() const { return stmt_; }

    private:
        friend class ConnectionState;
        Statement(ConnectionState* owner, sqlite3_stmt* stmt, bool cached)
            : owner_(owner), stmt_(stmt), cached_(cached) {}
        ConnectionState* owner_;
        sqlite3_stmt* stmt_;
        bool cached_;
    };

    // sql must be a string literal (its address is the cache key). Throws
    // erp::oracle::OracleError with SQLite's message when it does not prepare.
    Statement prepare(const char* sql);

    // Registers the close hook's module and connects it (once per connection).
    void installCloseHook();

    // The stamp of the data the connection sees now (erp/routines/caches.h);
    // none inside an explicit transaction, nor in a statement that reads no
    // table (whose data version may be stale).
    std::optional<DataStamp> dataStamp() const;
    // The routines' caches of this connection, created on first use.
    RoutineCaches& caches();

    std::optional<double> empresa; // VESKA.PKG_VESKA.SET_EMPRESA; NULL until set
    QString role;                  // the role enabled by "veska.set_role", upper case

    // Calls per routine name, counted only while countCalls is set (benchmarks).
    bool countCalls = false;
    std::map<std::string, long long> calls;

private:
    explicit ConnectionState(sqlite3* db);
    ~ConnectionState();
    void armCloseHook();
    void finalizeStatements();
    friend struct CloseHook;

    struct Cached {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };
    sqlite3* db_;
    int references_ = 0;
    bool moduleRegistered_ = false;
    bool hookArmed_ = false;
    std::unordered_map<const char*, Cached> cache_;
    std::unique_ptr<RoutineCaches> caches_;
};

} // namespace erp::routines
