#pragma once
// RemoteGiftList: the gifts for all players (remote value "gift"), in the order given.
#include <vector>

#include "net/remote_gift_entry.h"
#include "platform/codec/fields.h"

namespace Brevik {

class RemoteGiftList {
  public:
    struct DTO {
        std::vector<RemoteGiftEntry> gifts;
    };

    RemoteGiftList() = default;
    explicit RemoteGiftList(const DTO& dto) : gifts_(dto.gifts) {}

    const std::vector<RemoteGiftEntry>& GetGifts() const { return gifts_; }
    bool IsEmpty() const { return gifts_.empty(); }

  private:
    std::vector<RemoteGiftEntry> gifts_;
};

ENG_FIELDS(RemoteGiftList::DTO, gifts);

}  // namespace Brevik
