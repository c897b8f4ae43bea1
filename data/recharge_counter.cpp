/*
 * Works out how many points a pool holds from a saved count and the time at which that count was
 * true. CurrentAt adds the whole periods elapsed since then and caps the sum at the maximum; the
 * getters go through it and change neither count nor timer. Use folds the gained points into the
 * count and moves the charge time on, so the two must change together. Zero ticks stand for a full
 * pool with no timer running.
 */
#include "data/recharge_counter.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

#include "data/game_context.h"
#include "data/master_database.h"
#include "foundation/util/game_clock.h"
#include "foundation/util/game_util.h"
#include "platform/codec/format.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"

namespace Brevik {

namespace {

auto RechargeCounterLog() {
    return eng::log::Get("RechargeCounter");
}

int ClampToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// The constants of the master data.
int DefaultCommonInt(const std::string& key, int defaultValue) {
    if (eng::Runtime::Current() == nullptr) return defaultValue;
    return GameContext::MasterDatabase().GetCommonIntByName(key, defaultValue);
}

}  // namespace

RechargeCounter::RechargeCounter(std::string key, int bonus,
                                 std::shared_ptr<const Environment> environment)
    : key_(std::move(key)), bonus_(bonus), environment_(std::move(environment)) {
    // The bonus is left out here without effect: with no timer running, CurrentAt answers GetMax,
    // bonus included.
    count_ = std::max(0, CommonInt(key_, defaultMax));
}

RechargeCounter::RechargeCounter(const DTO& dto, int bonus,
                                 std::shared_ptr<const Environment> environment)
    : key_(dto.key),
      count_(std::max<std::int32_t>(0, dto.cur)),
      chargeTicks_(dto.ts),
      bonus_(bonus),
      environment_(std::move(environment)) {
    if (chargeTicks_ != 0 && !Util::IsValidTicks(chargeTicks_)) {
        // Not a date-time at all: keep the stored count and restart the period now.
        RechargeCounterLog()->warn(
            "counter '{}': stored charge time {} is not a date-time; the period restarts now", key_,
            chargeTicks_);
        lastChargeTime_ = Now();
        chargeTicks_ = Util::ToTicks(lastChargeTime_);
    } else if (chargeTicks_ != 0) {
        lastChargeTime_ = Util::FromTicks(chargeTicks_);
    }
}

RechargeCounter::DTO RechargeCounter::ToDto() const {
    // The count as of the last charge, not the current one; the ticks saved with it let a later
    // load add the periods in between.
    return DTO{key_, count_, chargeTicks_};
}

void RechargeCounter::SetLastChargeTime(Util::DateTime time) {
    lastChargeTime_ = time;
    // A full pool stays full: writing ticks here would start a timer.
    if (chargeTicks_ != 0) chargeTicks_ = Util::ToTicks(time);
}

// Read anew at each call, so a changed constant takes effect without rebuilding the counter.
int RechargeCounter::CommonInt(const std::string& key, int defaultValue) const {
    try {
        if (environment_ && environment_->commonInt)
            return environment_->commonInt(key, defaultValue);
        return DefaultCommonInt(key, defaultValue);
    } catch (const std::exception& e) {
        RechargeCounterLog()->error("counter '{}': constant '{}' unreadable ({}); using {}", key_,
                                    key, e.what(), defaultValue);
        return defaultValue;
    }
}

Util::DateTime RechargeCounter::Now() const {
    if (environment_ && environment_->now) return environment_->now();
    return Util::GameClock::UtcNow();
}

int RechargeCounter::GetMax() const {
    return CommonInt(key_, defaultMax) + bonus_;
}

int RechargeCounter::Period() const {
    const int period = CommonInt(key_ + "_TIME", defaultRefillSeconds);
    if (period <= 0 && !reportedNoRefill_) {
        reportedNoRefill_ = true;
        RechargeCounterLog()->warn(
            "counter '{}': refill period {} is not positive; it does not refill by time", key_,
            period);
    }
    return period;
}

std::int64_t RechargeCounter::GainedPeriods(Util::DateTime now, int period) const {
    // Must leave here for a period of 0, before the division below.
    if (period <= 0) return 0;
    const std::int64_t elapsed = (now - lastChargeTime_).count();
    if (elapsed <= 0) return 0;
    return elapsed / (static_cast<std::int64_t>(period) * Util::kTicksPerSecond);
}

int RechargeCounter::CurrentAt(Util::DateTime now) const {
    const int max = GetMax();
    if (chargeTicks_ == 0) return max;
    // Summed in 64 bits, as a long absence can gain more than an int holds. Count 2, period 1800
    // and 4000 seconds elapsed give 2 + 2 = 4 of 5.
    const std::int64_t total = static_cast<std::int64_t>(count_) + GainedPeriods(now, Period());
    return total <= max ? static_cast<int>(total) : max;
}

int RechargeCounter::GetCurrent() const {
    return CurrentAt(Now());
}

bool RechargeCounter::Use(int n) {
    if (n < 0) {
        RechargeCounterLog()->error("counter '{}': cannot use a negative number of points ({})",
                                    key_, n);
        return false;
    }
    const Util::DateTime now = Now();
    const int max = GetMax();
    int current = CurrentAt(now);
    // Settles a full pool before anything is taken, even when the call then fails or n is 0;
    // wasFull below relies on count_ being max here.
    if (current >= max) {
        chargeTicks_ = 0;
        count_ = max;
        current = max;
    }
    if (current < n) return false;
    if (n == 0) return true;
    const bool wasFull = count_ == max;
    count_ = current - n;
    if (wasFull) {
        // A full pool was not waiting, so its first period starts with this use.
        lastChargeTime_ = now;
    } else {
        // Keep the part of a period already waited: move on by the whole periods gained,
        // which are now part of the count.
        const int period = Period();
        // With count 2, period 1800 and 4000 seconds elapsed, using 1 leaves 3 and moves the time
        // on by 3600 seconds; the other 400 still count towards the next point.
        lastChargeTime_ +=
            Util::TickDuration(GainedPeriods(now, period) * period * Util::kTicksPerSecond);
    }
    chargeTicks_ = Util::ToTicks(lastChargeTime_);
    return true;
}

void RechargeCounter::Refill() {
    chargeTicks_ = 0;
    count_ = GetMax();
}

int RechargeCounter::GetSecondsToNext() const {
    const Util::DateTime now = Now();
    if (chargeTicks_ == 0 || CurrentAt(now) >= GetMax()) return 0;
    const int period = Period();
    if (period <= 0) return 0;
    const std::int64_t elapsed = (now - lastChargeTime_).count() / Util::kTicksPerSecond;
    // A clock set back before the last charge: the next point is a whole period after it.
    if (elapsed < 0) return ClampToInt(period - elapsed);
    // Lies between 1 and the period: 4000 seconds into periods of 1800 leaves 1400, and an exact
    // multiple gives a whole period.
    return ClampToInt(period - elapsed % period);
}

int RechargeCounter::GetSecondsToFull() const {
    const int current = GetCurrent();
    const int max = GetMax();
    if (current >= max) return 0;
    const int period = Period();
    if (period <= 0) return 0;
    // The running period plus a whole one for each further missing point: 2 of 5 with 1400 seconds
    // to go is 1400 + 1800 * 2 = 5000.
    return ClampToInt(static_cast<std::int64_t>(GetSecondsToNext()) +
                      static_cast<std::int64_t>(period) * (max - current - 1));
}

std::string RechargeCounter::GetTimeText() const {
    const int next = GetSecondsToNext();
    if (next != 0) return GameUtil::FormatSeconds(next);
    return IsFull() ? "FULL" : "";
}

std::string RechargeCounter::ToText() const {
    return eng::codec::Format("{0}/{1}", GetCurrent(), GetMax());
}

}  // namespace Brevik
