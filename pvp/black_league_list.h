#pragma once
// BlackLeagueList: players barred from leagues (remote value "black_league").
#include <string_view>
#include <vector>

#include "data/black_list_entry.h"
#include "platform/codec/fields.h"

namespace Brevik {

class BlackLeagueList {
  public:
    struct DTO {
        std::vector<BlackListEntry::DTO> black;
    };

    BlackLeagueList() = default;
    explicit BlackLeagueList(const DTO& dto);

    // The first entry for the user id, or null.
    const BlackListEntry* FindByUid(std::string_view uid) const;
    const std::vector<BlackListEntry>& GetEntries() const { return entries_; }

  private:
    std::vector<BlackListEntry> entries_;
};

ENG_FIELDS(BlackLeagueList::DTO, black);

}  // namespace Brevik
