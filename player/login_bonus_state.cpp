/*
 * Converts login-bonus progress between its saved record and the live object; only the claim time
 * changes form.
 */
#include "player/login_bonus_state.h"

namespace Brevik {

LoginBonusState::LoginBonusState(const DTO& dto)
    : onceLog_(dto.once_log),
      currentMap_(dto.cur),
      dayCount_(dto.day),
      lastClaimTime_(Util::IsValidTicks(dto.ts) ? Util::FromTicks(dto.ts) : Util::MinDateTime()) {}

LoginBonusState::DTO LoginBonusState::ToDto() const {
    DTO dto;
    dto.once_log = onceLog_;
    dto.cur = currentMap_;
    dto.day = dayCount_;
    // Ticks rejected on loading are not preserved: the zero time's ticks are written instead.
    dto.ts = Util::ToTicks(lastClaimTime_);
    return dto;
}

}  // namespace Brevik
