#pragma once
// The random source of the client-side draws (treasure grade, random boxes). A new one
// seeds itself from the low 32 bits of the clock's tick count mixed with a per-process
// count of clock seeds, so two made within one tick (ten boxes opened in one frame) draw
// different sequences. The seeded constructor is deterministic. One instance per draw or
// series of draws; not thread-safe.
#include <cstdint>
#include <random>

#include "player/random_source.h"

namespace Brevik {

class SeededRandom final : public RandomSource {
  public:
    using Generator = std::mt19937;

    SeededRandom();
    explicit SeededRandom(int seed);

    void SeedFromClock();
    void Seed(int seed);

    void SetSeed(int seed) override { Seed(seed); }
    int Range(int min, int max) override;
    float Range(float min, float max) override;

    // min + (max - min) * the generator's next double in [0, 1).
    static double RangeDouble(Generator& generator, double min, double max);
    // The generator's next double in [0, 1), with 53 random bits.
    static double NextDouble(Generator& generator);

  private:
    Generator generator_;
};

}  // namespace Brevik
