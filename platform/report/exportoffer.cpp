/*
 * Keeps a process-wide list of export offers, each tied to its report by address; a scope adds one
 * and removes it at its end, and lookups run from the latest back.
 */
#include "exportoffer.h"

#include <utility>
#include <vector>

namespace veska::report {

namespace {

// The scopes alive, the latest last: only the thread of the windows uses them.
std::vector<std::pair<const Report*, ExportOffer>>& offers() {
    static std::vector<std::pair<const Report*, ExportOffer>> live;
    return live;
}

} // namespace

ExportScope::ExportScope(const Report& report, ExportOffer offer) : report_(&report) {
    offers().emplace_back(report_, std::move(offer));
}

ExportScope::~ExportScope() {
    auto& live = offers();
    for (auto it = live.rbegin(); it != live.rend(); ++it)
        if (it->first == report_) {
            // base() of a reverse iterator is one element past the one it points at, so
            // next(it).base() is the match itself.
            live.erase(std::next(it).base());
            return;
        }
}

// The pointer leads into the vector: use it before another scope begins or ends.
const ExportOffer* exportOffer(const Report& report) {
    const auto& live = offers();
    for (auto it = live.rbegin(); it != live.rend(); ++it)
        if (it->first == &report)
            return &it->second;
    return nullptr;
}

} // namespace veska::report
