#pragma once
// PvpTargetList: the opponents offered by the lobby (or the dungeon), in the order they
// came, with the result of each match, and the server time they were fetched at.
// Save form: {"list": [PvpHistoryEntry save forms], "ts": fetch ticks}.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/pvp_history_entry.h"
#include "foundation/util/date_time.h"

namespace Brevik {

class PvpTargetList {
  public:
    struct DTO {
        std::vector<PvpHistoryEntry::DTO> list;
        std::int64_t ts = 0;
        bool operator==(const DTO&) const = default;
    };

    PvpTargetList() = default;
    // One not-fought entry per record, in the map's order.
    PvpTargetList(const std::map<std::string, PvpProfile::DTO>& profiles, Util::DateTime fetched);
    explicit PvpTargetList(const DTO& dto);

    DTO ToDto() const;

    const std::vector<PvpHistoryEntry>& GetEntries() const { return entries_; }
    std::vector<PvpHistoryEntry>& GetEntries() { return entries_; }
    Util::DateTime GetFetchTime() const { return fetched_; }
    // The first entry of that uid; null for none.
    PvpHistoryEntry* Find(const std::string& uid);
    // Whether every entry was fought (result above 0); false for an empty list.
    bool AllFought() const;

  private:
    std::vector<PvpHistoryEntry> entries_;
    Util::DateTime fetched_ = Util::MinDateTime();
};

constexpr auto EngFields(eng::codec::Tag<PvpTargetList::DTO>) {
    using D = PvpTargetList::DTO;
    using eng::codec::Member;
    return eng::codec::Fields(Member("list", &D::list), Member("ts", &D::ts));
}

}  // namespace Brevik
