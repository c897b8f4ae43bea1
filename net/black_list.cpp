/*
 * Builds the entries once, in DTO order; a lookup scans them linearly and returns a pointer into
 * that list.
 */
#include "net/black_list.h"

namespace Brevik {

BlackList::BlackList(const DTO& dto) {
    entries_.reserve(dto.black.size());
    for (const auto& entry : dto.black) entries_.emplace_back(entry);
}

const BlackListEntry* BlackList::FindEntry(std::string_view uid) const {
    for (const auto& entry : entries_)
        if (entry.GetUid() == uid) return &entry;
    return nullptr;
}

}  // namespace Brevik
