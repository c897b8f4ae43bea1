#pragma once
// BlackList: players barred from coupons (remote value "coupon_stop").
#include <string_view>
#include <vector>

#include "data/black_list_entry.h"
#include "platform/codec/fields.h"

namespace Brevik {

class BlackList {
  public:
    struct DTO {
        std::vector<BlackListEntry::DTO> black;
    };

    BlackList() = default;
    explicit BlackList(const DTO& dto);

    // The first entry for the user id, or null.
    const BlackListEntry* FindEntry(std::string_view uid) const;
    const std::vector<BlackListEntry>& GetEntries() const { return entries_; }

  private:
    std::vector<BlackListEntry> entries_;
};

ENG_FIELDS(BlackList::DTO, black);

}  // namespace Brevik
