#pragma once
// AccountLink: a platform game-centre account linked to the app unique id of the save that
// owns it (kept by the backend under "gamecenter_key"). Save form: {"gamecenter", "uid"}.
#include <string>
#include <string_view>

#include "platform/codec/fields.h"
#include "platform/protect/masked.h"

namespace Brevik {

class AccountLink {
  public:
    struct DTO {
        std::string gamecenter;
        std::string uid;
        bool operator==(const DTO&) const = default;
    };

    AccountLink(std::string_view gameCenterId, std::string_view uid)
        : gameCenterId_(gameCenterId), uid_(uid) {}
    explicit AccountLink(const DTO& dto) : AccountLink(dto.gamecenter, dto.uid) {}

    DTO ToDto() const { return DTO{gameCenterId_.Get(), uid_.Get()}; }
    std::string GetGameCenterId() const { return gameCenterId_.Get(); }
    std::string GetUid() const { return uid_.Get(); }
    bool HasUid() const { return !uid_.empty(); }

  private:
    eng::Masked<std::string> gameCenterId_;
    eng::Masked<std::string> uid_;
};

ENG_FIELDS(AccountLink::DTO, gamecenter, uid);

}  // namespace Brevik
