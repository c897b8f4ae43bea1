#pragma once
// Unique, time-ordered 20-character child keys ("push" keys): 8 characters of the
// millisecond time, then 12 random characters, from an alphabet in ASCII order so that
// keys sort by creation time as texts and as keys. Within one generator keys only grow:
// in the same millisecond (or when the clock steps back) the random part is incremented.
// Thread-safe.
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <string>

namespace eng::cloud {

class PushIdGenerator {
  public:
    using UtcNow = std::function<std::chrono::system_clock::time_point()>;

    // `now` null: the system clock. `seed` 0: a random seed.
    explicit PushIdGenerator(UtcNow now = {}, std::uint64_t seed = 0);

    std::string Next();

    static constexpr std::size_t kLength = 20;
    static const char kAlphabet[65];

  private:
    UtcNow now_;
    std::mutex mutex_;
    std::mt19937_64 random_;
    std::int64_t lastMillis_ = -1;
    int lastRandom_[12] = {};
};

}  // namespace eng::cloud
