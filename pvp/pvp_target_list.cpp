/*
 * Builds an ordered list of match entries from a uid-keyed profile map or from its saved form, and
 * answers lookups and the all-fought question by scanning that list.
 */
#include "pvp/pvp_target_list.h"

namespace Brevik {

PvpTargetList::PvpTargetList(const std::map<std::string, PvpProfile::DTO>& profiles,
                             Util::DateTime fetched)
    : fetched_(fetched) {
    for (const auto& [uid, dto] : profiles) entries_.emplace_back(uid, PvpProfile(dto), 0, 0, 0);
}

// A saved ts that is no valid tick count loads as the minimum date instead of being converted.
PvpTargetList::PvpTargetList(const DTO& dto)
    : fetched_(Util::IsValidTicks(dto.ts) ? Util::FromTicks(dto.ts) : Util::MinDateTime()) {
    for (const auto& entry : dto.list) entries_.emplace_back(entry);
}

PvpTargetList::DTO PvpTargetList::ToDto() const {
    DTO dto;
    for (const auto& entry : entries_) dto.list.push_back(entry.ToDto());
    dto.ts = Util::ToTicks(fetched_);
    return dto;
}

// The pointer aims into entries_, so adding or removing entries can invalidate it.
PvpHistoryEntry* PvpTargetList::Find(const std::string& uid) {
    for (auto& entry : entries_)
        if (entry.GetUid() == uid) return &entry;
    return nullptr;
}

bool PvpTargetList::AllFought() const {
    if (entries_.empty()) return false;
    for (const auto& entry : entries_)
        if (entry.GetResult() <= 0) return false;
    return true;
}

}  // namespace Brevik
