/*
 * Builds keys from a clock reading and twelve base-64 digits, remembering the last time and digits
 * under the mutex so that each call can continue from the one before.
 */
#include "platform/cloud/push_id.h"

namespace eng::cloud {

const char PushIdGenerator::kAlphabet[65] =
    "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";

PushIdGenerator::PushIdGenerator(UtcNow now, std::uint64_t seed)
    : now_(std::move(now)), random_(seed ? seed : std::random_device{}()) {
    if (!now_) now_ = [] { return std::chrono::system_clock::now(); };
}

std::string PushIdGenerator::Next() {
    const std::int64_t clockMillis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now_().time_since_epoch()).count();
    std::lock_guard lock(mutex_);
    std::int64_t millis = clockMillis < 0 ? 0 : clockMillis;
    // lastMillis_ starts at -1 and the time is clamped to 0 or more, so the first call always
    // draws fresh digits.
    if (millis > lastMillis_) {
        for (int& r : lastRandom_) r = static_cast<int>(random_() % 64);
    } else {
        millis = lastMillis_;
        // Adds one to a base-64 number whose last digit counts least: an ending of 5, 63 becomes
        // 6, 0.
        int i = 11;
        while (i >= 0 && lastRandom_[i] == 63) lastRandom_[i--] = 0;
        if (i >= 0) {
            ++lastRandom_[i];
        } else {
            ++millis;  // the random part ran out within this millisecond
            for (int& r : lastRandom_) r = static_cast<int>(random_() % 64);
        }
    }
    lastMillis_ = millis;

    std::string key(kLength, '-');
    std::int64_t t = millis;
    // Filled from the right so that the most significant digit comes first, as text order needs.
    for (int i = 7; i >= 0; --i) {
        key[static_cast<std::size_t>(i)] = kAlphabet[t % 64];
        t /= 64;
    }
    for (int i = 0; i < 12; ++i) key[8 + static_cast<std::size_t>(i)] = kAlphabet[lastRandom_[i]];
    return key;
}

}  // namespace eng::cloud
