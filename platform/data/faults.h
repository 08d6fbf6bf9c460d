#pragma once
// Fault injection for tests: a hook the data layer asks before it connects by
// itself and before it sends each statement to the engine. When the hook
// answers with a message, the data layer fails there with a DatabaseError
// carrying that message, exactly as if the engine had refused: nothing of that
// statement reaches the database, and the statements before it have run.
//
// Only tests install a hook. Without one the data layer pays a single test of
// an empty function per statement.
//
//   veska::data::setFaultHook([](const veska::data::FaultSite& site) -> std::optional<QString> {
//       if (site.kind == veska::data::FaultSite::Statement && site.sql.contains("clausula_in"))
//           return QStringLiteral("ORA-00001: unique constraint (VESKA.PK_CLAUSULA_IN) violated");
//       return std::nullopt;
//   });
//   ...
//   veska::data::setFaultHook(nullptr);
#include <QString>
#include <functional>
#include <optional>

namespace veska::data {

struct FaultSite {
    enum Kind { Connect, Statement };
    Kind kind = Statement;
    // Connect: the database component's name. Statement: the statement as the
    // caller wrote it (before any dialect rewrite); a text that the data layer
    // splits into several statements asks once per statement, `step` counting
    // from 0.
    QString text;
    int step = 0;
};

using FaultHook = std::function<std::optional<QString>(const FaultSite&)>;

// Replaces the hook; an empty function removes it.
void setFaultHook(FaultHook hook);

// Called by the data layer: throws DatabaseError with the hook's message when
// the hook asks for a fault at `site`.
void checkFault(const FaultSite& site);
bool faultHookInstalled();

} // namespace veska::data
