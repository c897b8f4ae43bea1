/*
 * Builds made-up names by joining one random family name with two random given syllables. The bulk
 * and single-name calls share the tables and Pick, and the caller's generator carries the random
 * state from one draw to the next.
 */
#include "foundation/util/dummy_profile_generator.h"

namespace Brevik::Util {

namespace {
const std::string& Pick(const std::vector<std::string>& table, std::mt19937& random) {
    // Both bounds are inclusive, hence size() - 1. The table must not be empty, since the
    // subtraction would wrap to the largest size_t.
    std::uniform_int_distribution<std::size_t> d(0, table.size() - 1);
    return table[d(random)];
}
}  // namespace

const std::vector<std::string>& DummyProfileGenerator::FamilyNames() {
    // A repeated entry is a weight: "김" fills 3 of the 19 places and is drawn with a chance of
    // 3/19.
    static const std::vector<std::string> names = {"박", "박", "이", "이", "김", "김", "김",
                                                   "유", "장", "오", "노", "윤", "강", "최",
                                                   "우", "정", "하", "민", "옥"};
    return names;
}

const std::vector<std::string>& DummyProfileGenerator::GivenSyllables() {
    static const std::vector<std::string> syllables = {
        "지", "훈", "용", "덕", "종", "은", "남", "준", "석", "영", "현", "정",
        "준", "상", "택", "협", "서", "희", "지", "훈", "진", "우", "성"};
    return syllables;
}

std::string DummyProfileGenerator::MakeName(std::mt19937& random) {
    std::string name = Pick(FamilyNames(), random);
    name += Pick(GivenSyllables(), random);
    name += Pick(GivenSyllables(), random);
    return name;
}

std::string DummyProfileGenerator::MakeName() {
    // A default-constructed mt19937 starts from a fixed seed, so this overload gives the same name
    // on each call.
    std::mt19937 random;
    return MakeName(random);
}

std::vector<std::string> DummyProfileGenerator::MakeNames(int n, std::mt19937& random) {
    std::vector<std::string> names;
    if (n <= 0) return names;
    names.reserve(static_cast<std::size_t>(n));
    while (static_cast<int>(names.size()) < n) {
        const std::string& family = Pick(FamilyNames(), random);
        const std::string& given1 = Pick(GivenSyllables(), random);
        const std::string& given2 = Pick(GivenSyllables(), random);
        // The texts are compared, not the places, so the two "지" entries also count as equal. The
        // family name is drawn anew too.
        if (given1 == given2) continue;  // the same place is drawn again
        names.push_back(family + given1 + given2);
    }
    return names;
}

std::vector<std::string> DummyProfileGenerator::MakeNames(int n) {
    std::mt19937 random;
    return MakeNames(n, random);
}

}  // namespace Brevik::Util
