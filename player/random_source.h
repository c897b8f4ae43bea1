#pragma once
// A seeded source of random numbers, as the weighted picks draw with it.
namespace Brevik {

class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // Starts a new sequence from the seed.
    virtual void SetSeed(int seed) = 0;
    // An integer in [min, max); min when they are equal; std::invalid_argument when min > max.
    virtual int Range(int min, int max) = 0;
    // min + (max - min) * a uniform number in [0, 1), below max.
    virtual float Range(float min, float max) = 0;
};

}  // namespace Brevik
