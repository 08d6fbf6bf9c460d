#include "faults.h"

#include "database.h"

namespace veska::data {

namespace {
FaultHook& hook() {
    static FaultHook h;
    return h;
}
} // namespace

void setFaultHook(FaultHook h) {
    hook() = std::move(h);
}

bool faultHookInstalled() {
    return static_cast<bool>(hook());
}

void checkFault(const FaultSite& site) {
    if (!hook())
        return;
    // A copy, so that a hook that removes itself does not pull the rug.
    const FaultHook h = hook();
    if (std::optional<QString> message = h(site))
        throw DatabaseError(*message);
}

} // namespace veska::data
