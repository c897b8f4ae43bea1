#pragma once
// LoginBonusState: the save model's login-bonus progress (save key "lb"): the running
// LoginBonusMap, the days claimed on it, the one-time maps that have run and the last
// claim time (UTC). Transfer record: {"once_log": [int], "cur": int (default 1),
// "day": int, "ts": ticks}; ticks that are no date-time read as the zero time.
#include <cstdint>
#include <vector>

#include "foundation/util/date_time.h"
#include "platform/codec/fields.h"

namespace Brevik {

class LoginBonusState {
  public:
    static constexpr const char* kSaveKey = "lb";

    struct DTO {
        std::vector<int> once_log;
        int cur = 1;
        int day = 0;
        std::int64_t ts = 0;
        bool operator==(const DTO&) const = default;
    };

    LoginBonusState() = default;
    explicit LoginBonusState(const DTO& dto);

    DTO ToDto() const;
    int GetCurrentMap() const { return currentMap_; }
    void SetCurrentMap(int map) { currentMap_ = map; }
    int GetDay() const { return dayCount_; }
    const std::vector<int>& GetOnceLog() const { return onceLog_; }
    Util::DateTime GetLastClaimTime() const { return lastClaimTime_; }
    void SetLastClaimTime(Util::DateTime time) { lastClaimTime_ = time; }

  private:
    std::vector<int> onceLog_;
    int currentMap_ = 1;
    int dayCount_ = 0;
    Util::DateTime lastClaimTime_ = Util::MinDateTime();
};

ENG_FIELDS(LoginBonusState::DTO, once_log, cur, day, ts);

}  // namespace Brevik
