#include "player/seeded_random.h"

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>

#include "foundation/util/game_clock.h"

namespace Brevik {

SeededRandom::SeededRandom() {
    SeedFromClock();
}

SeededRandom::SeededRandom(int seed) {
    Seed(seed);
}

void SeededRandom::SeedFromClock() {
    static std::atomic<std::uint32_t> seeds{0};
    const auto ticks = static_cast<std::uint64_t>(Util::ToTicks(Util::GameClock::UtcNow()));
    const std::uint32_t count = seeds.fetch_add(1, std::memory_order_relaxed);
    // An odd multiplier spreads consecutive counts over the whole word.
    const std::uint32_t mixed =
        static_cast<std::uint32_t>(ticks & 0xFFFF'FFFFu) ^ (count * 0x9E3779B9u);
    Seed(static_cast<int>(mixed));
}

void SeededRandom::Seed(int seed) {
    generator_ = Generator(static_cast<std::uint32_t>(seed));
}

double SeededRandom::NextDouble(Generator& generator) {
    const std::uint32_t a = generator() >> 5;
    const std::uint32_t b = generator() >> 6;
    return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}

double SeededRandom::RangeDouble(Generator& generator, double min, double max) {
    return min + (max - min) * NextDouble(generator);
}

int SeededRandom::Range(int min, int max) {
    if (min > max) {
        throw std::invalid_argument("SeededRandom::Range: min " + std::to_string(min) +
                                    " is greater than max " + std::to_string(max));
    }
    if (min == max) return min;
    const auto span = static_cast<std::int64_t>(max) - min;
    auto offset = static_cast<std::int64_t>(NextDouble(generator_) * static_cast<double>(span));
    if (offset >= span) offset = span - 1;
    return static_cast<int>(min + offset);
}

float SeededRandom::Range(float min, float max) {
    const double value =
        RangeDouble(generator_, static_cast<double>(min), static_cast<double>(max));
    auto result = static_cast<float>(value);
    // Rounding to single precision can reach max itself (a double just below 1 rounds to
    // 1.0f); the range stays half-open, so a weighted pick never runs past its table.
    if (min < max && result >= max) result = std::nextafter(max, min);
    return result;
}

}  // namespace Brevik
