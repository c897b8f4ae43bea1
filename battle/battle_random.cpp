/*
 * Turns a seed into a repeatable stream of 32-bit words and maps those words to ranges and percent
 * rolls. SetSeed fills the four state words, and NextWord advances them and counts the draw.
 * Changing how many words a call takes shifts every later result of the same seed.
 */
#include "battle/battle_random.h"

namespace Brevik {
namespace {
// k must stay within 1 to 31; a shift by 32 is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
}  // namespace

void BattleRandom::SetSeed(int seed) {
    // Going through uint32 avoids sign extension: -1 becomes 0xFFFFFFFF.
    std::uint64_t state = static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed));
    const std::uint64_t a = SplitMix(state);
    const std::uint64_t b = SplitMix(state);
    s_[0] = static_cast<std::uint32_t>(a);
    s_[1] = static_cast<std::uint32_t>(a >> 32);
    s_[2] = static_cast<std::uint32_t>(b);
    s_[3] = static_cast<std::uint32_t>(b >> 32);
    // An all-zero state would yield zeros forever.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
    draws_ = 0;
}

std::uint32_t BattleRandom::NextWord() {
    ++draws_;
    const std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int BattleRandom::Range(int min, int max) {
    // An empty range draws no word.
    if (max <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Multiply-shift: no modulo bias worth noticing for battle spans, and no division.
    const std::uint64_t pick = (static_cast<std::uint64_t>(NextWord()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(pick));
}

float BattleRandom::Range(float min, float max) {
    const float u = static_cast<float>(NextWord() >> 8) * (1.0f / 16777216.0f);
    const float v = min + (max - min) * u;
    // Rounding can lift v to max, which is excluded.
    return v < max || max <= min ? v : min;
}

float BattleRandom::Percent() {
    constexpr std::uint64_t kSteps = (1u << 24) + 1;  // k in 0..2^24
    const std::uint64_t k = (static_cast<std::uint64_t>(NextWord()) * kSteps) >> 32;
    return static_cast<float>(static_cast<double>(k) * 100.0 / 16777216.0);
}

bool BattleRandom::Roll(float probability) {
    // Without this exit, a roll of exactly 0 would pass at probability 0.
    if (probability <= 0.0f) return false;
    return Percent() <= probability;  // one draw for every live roll, so streams stay aligned
}

}  // namespace Brevik
