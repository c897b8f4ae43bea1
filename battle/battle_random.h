#pragma once
// BattleRandom: the one random source of a battle, seeded explicitly (never the clock).
// Its own generator (xoshiro128**) and its own mapping of the generator's words to ranges,
// so a seed gives the same rolls with every standard library. A battle owns two: the rules
// stream and a cosmetic stream, so visual draws never shift a roll of the rules.
#include <cstdint>

#include "player/random_source.h"

namespace Brevik {

class BattleRandom : public RandomSource {
  public:
    explicit BattleRandom(int seed = 1) { SetSeed(seed); }

    void SetSeed(int seed) override;
    // [min, max); min when equal or reversed.
    int Range(int min, int max) override;
    // min + (max - min) * u with u in [0, 1) on 24 bits.
    float Range(float min, float max) override;

    // Uniform in [0, 100], both ends included: 100 k / 2^24 with k in 0..2^24.
    virtual float Percent();
    // p <= 0 never, p >= 100 always, else Percent() <= p.
    bool Roll(float probability);

    std::uint32_t NextWord();
    // Words drawn since the last seed (the battle hash follows it).
    std::uint64_t drawCount() const { return draws_; }

  private:
    std::uint32_t s_[4] = {};
    std::uint64_t draws_ = 0;
};

}  // namespace Brevik
