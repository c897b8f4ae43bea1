#pragma once
// BlackListSet: players barred from the world chat (remote value "chat_stop").
#include <string_view>
#include <vector>

#include "data/black_list_entry.h"
#include "platform/codec/fields.h"

namespace Brevik {

class BlackListSet {
  public:
    struct DTO {
        std::vector<BlackListEntry::DTO> black;
    };

    BlackListSet() = default;
    explicit BlackListSet(const DTO& dto);

    // The first entry for the user id, or null.
    const BlackListEntry* FindByUid(std::string_view uid) const;
    const std::vector<BlackListEntry>& GetEntries() const { return entries_; }

  private:
    std::vector<BlackListEntry> entries_;
};

ENG_FIELDS(BlackListSet::DTO, black);

}  // namespace Brevik
