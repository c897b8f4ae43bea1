#pragma once
// DummyProfileGenerator: random three-syllable Korean personal names for test data (a family
// name and two given-name syllables, each drawn uniformly from its table; repeats in the
// tables make some more likely). MakeNames draws again a name whose two given syllables are
// the same. Nothing in the game calls it.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace Brevik::Util {

class DummyProfileGenerator {
  public:
    static const std::vector<std::string>& FamilyNames();
    static const std::vector<std::string>& GivenSyllables();

    // With a generator of the default seed.
    static std::string MakeName();
    // n names from one generator (none for n <= 0).
    static std::vector<std::string> MakeNames(int n);
    static std::vector<std::string> MakeNames(int n, std::mt19937& random);
    static std::string MakeName(std::mt19937& random);
};

}  // namespace Brevik::Util
