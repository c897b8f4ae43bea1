#pragma once
// RechargeCounter: a named pool of points that refills by itself, one point per refill
// period up to a maximum (play tickets, boss/defence/dungeon entry tickets). The refill is
// never ticked: the count is computed from the last charge time whenever it is asked.
// - max = the constant named by the key (default 5) + bonus; period = the constant
//   key + "_TIME" in seconds (default 1800). A period of 0 or less means the counter does
//   not refill by time (logged once per counter); it fills only by Refill.
// - No timer (ts 0) means full, whatever the stored count. Time before the last charge
//   (a clock set back) gains nothing; the refill resumes when time passes it again.
// - Saved through ToDto by the owner; the counter never writes anything.
// "Now" and the constants come from the game (GameClock, the master data) unless an
// Environment is given (tests, tools). Frame-loop only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/util/date_time.h"
#include "platform/codec/fields.h"

namespace Brevik {

class RechargeCounter {
  public:
    static constexpr int defaultRefillSeconds = 1800;
    static constexpr int defaultMax = 5;

    // An element of the save list "ticket".
    struct DTO {
        std::string key;
        std::int32_t cur = 0;
        std::int64_t ts = 0;
        bool operator==(const DTO&) const = default;
    };

    struct Environment {
        // A constant by name with the caller's default.
        std::function<int(const std::string& key, int defaultValue)> commonInt;
        std::function<Util::DateTime()> now;
    };

    RechargeCounter(std::string key, int bonus,
                    std::shared_ptr<const Environment> environment = {});
    RechargeCounter(const DTO& dto, int bonus, std::shared_ptr<const Environment> environment = {});

    DTO ToDto() const;

    const std::string& GetKey() const { return key_; }
    void SetKey(std::string key) { key_ = std::move(key); }
    Util::DateTime GetLastChargeTime() const { return lastChargeTime_; }
    // While a timer runs the saved ticks follow.
    void SetLastChargeTime(Util::DateTime time);
    void SetBonus(int bonus) { bonus_ = bonus; }
    int GetBonus() const { return bonus_; }

    int GetMax() const;
    int GetCurrent() const;
    bool IsFull() const { return GetCurrent() >= GetMax(); }
    // Whether the pool refills over time (a period above 0).
    bool RefillsByTime() const { return Period() > 0; }

    // Takes n points when there are enough; false (nothing taken) otherwise and for n < 0.
    bool Use(int n);
    // Full at once; the timer stops.
    void Refill();

    // Seconds until the next point; 0 when full or when the pool does not refill by time.
    int GetSecondsToNext() const;
    // Seconds until full; 0 when full or when the pool does not refill by time.
    int GetSecondsToFull() const;
    // The time to the next point (GameUtil::FormatSeconds), "FULL" when full, and the empty
    // text for a pool that is not full and does not refill by time.
    std::string GetTimeText() const;
    // "current/max".
    std::string ToText() const;

  private:
    int CommonInt(const std::string& key, int defaultValue) const;
    Util::DateTime Now() const;
    int Period() const;
    // Whole periods since the last charge (0 when time is before it or no refill).
    std::int64_t GainedPeriods(Util::DateTime now, int period) const;
    int CurrentAt(Util::DateTime now) const;

    std::string key_;
    std::int32_t count_ = 0;
    std::int64_t chargeTicks_ = 0;
    Util::DateTime lastChargeTime_ = Util::MinDateTime();
    int bonus_ = 0;
    std::shared_ptr<const Environment> environment_;
    mutable bool reportedNoRefill_ = false;
};

constexpr auto EngFields(eng::codec::Tag<RechargeCounter::DTO>) {
    using D = RechargeCounter::DTO;
    return eng::codec::Fields(eng::codec::Member("key", &D::key),
                              eng::codec::Member("cur", &D::cur), eng::codec::Member("ts", &D::ts));
}

}  // namespace Brevik
