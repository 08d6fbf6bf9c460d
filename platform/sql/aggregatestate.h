#pragma once
// The state of a SQLite aggregate (or window) function kept as a C++ object.
// SQLite hands each group a zeroed block aligned for 8 bytes; a state that
// wants more (a 128-bit sum wants 16) or that owns memory (a list of texts)
// lives on the heap, and the block holds its address:
//
//   void step(sqlite3_context* ctx, int, sqlite3_value** argv) {
//       auto* s = aggregateState<Listagg>(ctx, true);
//       if (!s) return sqlite3_result_error_nomem(ctx);
//       ...
//   }
//   void final(sqlite3_context* ctx) {
//       ... aggregateState<Listagg>(ctx, false) ...  // null: the group had no row
//       releaseAggregateState<Listagg>(ctx);
//   }

#include <sqlite3.h>

#include <new>

namespace veska::sql {

// The group's state; with create, made on the first call (null when memory
// runs out), without it null when no row has made one.
template <class State> State* aggregateState(sqlite3_context* ctx, bool create) {
    auto** slot = static_cast<State**>(sqlite3_aggregate_context(ctx, create ? sizeof(State*) : 0));
    if (!slot)
        return nullptr;
    if (!*slot && create)
        *slot = new (std::nothrow) State();
    return *slot;
}

// Frees the group's state; the final step calls it once the result is given.
template <class State> void releaseAggregateState(sqlite3_context* ctx) {
    if (auto** slot = static_cast<State**>(sqlite3_aggregate_context(ctx, 0))) {
        delete *slot;
        *slot = nullptr;
    }
}

} // namespace veska::sql
