/*
 * Checks random names built from lists of boys', girls' and last names. Each generator gets two
 * seeded random sources, so equal seeds must give equal sequences, and the results are split into
 * words to see which list each part came from. The lists are either passed in or read from the
 * shipped resource, which needs a running engine.
 */
#include "foundation/util/random_name_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/runtime/runtime.h"
#include "player/seeded_random.h"

namespace Brevik {
namespace {

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool In(const std::vector<std::string>& list, const std::string& word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// No name appears in two lists and none contains a space, so a word count and a lookup are enough
// to identify each part.
NameList Sample() {
    NameList names;
    names.boys = std::vector<std::string>{"Arvid", "Bastian", "Corin"};
    names.girls = std::vector<std::string>{"Astrid", "Brita", "Cecilie"};
    names.last = std::vector<std::string>{"Aasen", "Berg", "Dahl", "Eide"};
    return names;
}

// The second source gets seed + 1, so the two do not run through the same sequence.
RandomNameGenerator Make(int seed, NameList names = Sample()) {
    return RandomNameGenerator(std::make_shared<SeededRandom>(seed),
                               std::make_shared<SeededRandom>(seed + 1), names);
}

TEST(RandomNameGenerator, SameSeedSameNames) {
    auto a = Make(17);
    auto b = Make(17);
    EXPECT_EQ(a.GenerateMany(20, 3), b.GenerateMany(20, 3));
    // Also shows that both generators are in the same state after the twenty names before it.
    EXPECT_EQ(a.GetRandomName(), b.GetRandomName());
}

// The number is the count of middle names and the flag turns them into initials: 0 gives "first
// last", and 2 with the flag gives four words, the middle two a capital and a dot.
TEST(RandomNameGenerator, NameShapes) {
    const NameList names = Sample();
    auto gen = Make(3);
    for (int i = 0; i < 20; ++i) {
        auto female = Words(gen.Generate(RandomNameGenerator::NameSex::Female, 0, false));
        ASSERT_EQ(female.size(), 2u);
        EXPECT_TRUE(In(*names.girls, female[0]));
        EXPECT_TRUE(In(*names.last, female[1]));
        auto male = Words(gen.Generate(RandomNameGenerator::NameSex::Male, 2, true));
        ASSERT_EQ(male.size(), 4u);
        EXPECT_TRUE(In(*names.boys, male[0]));
        for (int m : {1, 2}) {
            ASSERT_EQ(male[m].size(), 2u);
            EXPECT_TRUE(male[m][0] >= 'A' && male[m][0] <= 'Z');
            EXPECT_EQ(male[m][1], '.');
        }
    }
    EXPECT_TRUE(gen.GenerateMany(0, 2).empty());
    EXPECT_EQ(gen.GenerateMany(5, 1, RandomNameGenerator::NameSex::Male).size(), 5u);
}

// All three lists are required. Even a male name is "unknown" when only the girls' list is absent.
TEST(RandomNameGenerator, MissingOrEmptyListsAnswerUnknown) {
    NameList missing = Sample();
    missing.girls.reset();
    NameList empty = Sample();
    empty.last = std::vector<std::string>{};
    for (const NameList& names : {missing, empty, NameList{}}) {
        auto gen = Make(1, names);
        EXPECT_FALSE(gen.IsLoaded());
        EXPECT_EQ(gen.GetRandomName(), "unknown");
        EXPECT_EQ(gen.Generate(RandomNameGenerator::NameSex::Male, 1, false), "unknown");
    }
}

TEST(RandomNameGenerator, ReadsTheShippedResource) {
    eng::RuntimeOptions options;
    options.resourcesPath = std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";
    // Must exist before the generator, which is given no lists and reads them through the engine's
    // resources.
    eng::Runtime runtime(options);
    RandomNameGenerator gen(std::make_shared<SeededRandom>(5), std::make_shared<SeededRandom>(6));
    EXPECT_TRUE(gen.IsLoaded());
    EXPECT_NE(gen.GetRandomName(), "unknown");
}

}  // namespace
}  // namespace Brevik
