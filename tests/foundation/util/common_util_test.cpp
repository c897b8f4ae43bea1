/*
 * Covers the small shared helpers: enum parsing, flag tests, path trimming, shuffling and
 * assignment that reports whether anything changed. Enum parsing never fails loudly; it logs an
 * error and returns the zero value, so those tests read the captured log as well as the result.
 * The path helper, by contrast, throws when nothing is left to return.
 */
#include "foundation/util/common_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/game_define_enums.h"
#include "foundation/util/random_order.h"
#include "foundation/util/value_compare.h"
#include "platform/log/log.h"
#include "platform/reflect/enum_names.h"

namespace Brevik::Util {
namespace {

// The reflection macro below supplies the names ParseEnum matches. None must stay 0, since a
// failed parse returns the zero value.
enum class TreasureRank { None = 0, Bronze = 1, Silver = 2, Gold = 3, Bonus = 4 };
ENG_REFLECT_ENUM(TreasureRank, None, Bronze, Silver, Gold, Bonus)

enum class Bits : int { None = 0, A = 1, B = 2, C = 4 };

TEST(CommonUtil, ParseEnumTakesExactNamesAndNumbers) {
    eng::log::TestSink sink;
    EXPECT_EQ(CommonUtil::ParseEnum<TreasureRank>("Gold"), TreasureRank::Gold);
    EXPECT_EQ(CommonUtil::ParseEnum<TreasureRank>("Bonus"), TreasureRank::Bonus);
    EXPECT_EQ(CommonUtil::ParseEnum<TreasureRank>("2"), TreasureRank::Silver);
    EXPECT_EQ(sink.Count(eng::log::Level::Error), 0u);
}

TEST(CommonUtil, ParseEnumLogsAndGivesZeroForAnythingElse) {
    // Matching is exact: case and surrounding spaces count, "3x" is not cut down to 3, and
    // 99999999999 does not fit a 32-bit value. A fresh sink per text ensures that the message
    // found belongs to that text.
    for (const char* text : {"gold", "", " Gold", "Gold ", "3x", "99999999999"}) {
        eng::log::TestSink sink;
        EXPECT_EQ(CommonUtil::ParseEnum<TreasureRank>(text), TreasureRank::None) << text;
        EXPECT_TRUE(sink.Contains(std::string("TreasureRank invalid cast enum : ") + text))
            << "'" << text << "'";
    }
}

TEST(CommonUtil, ParseEnumReadsMasterDataEnumerationsByTheirNames) {
    eng::log::TestSink sink;
    EXPECT_EQ(CommonUtil::ParseEnum<GameDefine::ClearRank>("Gold"), GameDefine::ClearRank::Gold);
    EXPECT_EQ(CommonUtil::ParseEnum<GameDefine::ItemKind>("SOUL_TICKET"),
              GameDefine::ItemKind::SOUL_TICKET);
    EXPECT_EQ(sink.Count(eng::log::Level::Error), 0u);
    EXPECT_EQ(CommonUtil::ParseEnum<GameDefine::ClearRank>("gold"), GameDefine::ClearRank::None);
    EXPECT_TRUE(sink.Contains("ClearRank invalid cast enum : gold"));
}

TEST(CommonUtil, HasFlag) {
    // An empty flag is contained in every value, because masking with 0 gives 0 again.
    EXPECT_TRUE(CommonUtil::HasFlag(Bits::A, Bits::None));
    EXPECT_TRUE(CommonUtil::HasFlag(static_cast<Bits>(0b0110), static_cast<Bits>(0b0110)));
    EXPECT_TRUE(CommonUtil::HasFlag(static_cast<Bits>(0b0110), Bits::B));
    // Every requested bit has to be present: 0b0110 & 0b0011 is 0b0010, which is not the 0b0011
    // asked for.
    EXPECT_FALSE(CommonUtil::HasFlag(static_cast<Bits>(0b0110), static_cast<Bits>(0b0011)));
}

TEST(CommonUtil, PathHelpers) {
    EXPECT_EQ(CommonUtil::NormalizeSlashes("a\\b/c\\d"), "a/b/c/d");
    // Both arguments are normalised first, then the base and one separator are dropped: from
    // "a/b/c.txt" the first 2 characters go, leaving "b/c.txt".
    EXPECT_EQ(CommonUtil::GetRelativePath("a\\b\\c.txt", "a"), "b/c.txt");
    EXPECT_EQ(CommonUtil::GetRelativePath("root/dir\\x", "root\\dir"), "x");
    // With path and base equal there is no separator to skip: the cut would start at 4 in a text
    // of length 3.
    EXPECT_THROW(CommonUtil::GetRelativePath("abc", "abc"), std::out_of_range);
    EXPECT_THROW(CommonUtil::GetRelativePath("a", "abc"), std::out_of_range);
    // The cast gives the null a character pointer type, so the pointer form is the one exercised.
    EXPECT_TRUE(CommonUtil::IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(CommonUtil::IsNullOrEmpty(std::optional<std::string>{}));
    EXPECT_TRUE(CommonUtil::IsNullOrEmpty(""));
    EXPECT_FALSE(CommonUtil::IsNullOrEmpty("x"));
}

TEST(CommonUtil, ShufflesArePermutations) {
    std::vector<int> items;
    for (int i = 0; i < 50; ++i) items.push_back(i);
    // Sorting each result back to 0..49 proves that no item was lost or doubled. Comparing with
    // items also proves that the input kept its order.
    for (const auto& shuffled : {CommonUtil::Shuffle(items), RandomOrder::Shuffle(items)}) {
        auto sorted = shuffled;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, items);
    }
    // 50 items left in order by chance: about 1 in 3e64.
    EXPECT_NE(RandomOrder::Shuffle(items), items);
    EXPECT_NE(CommonUtil::Shuffle(items), items);
    EXPECT_TRUE(CommonUtil::Shuffle(std::vector<int>{}).empty());
}

TEST(ValueCompare, AssignsOnlyRealChanges) {
    eng::Color color{0.1f, 0.2f, 0.3f, 1.0f};
    EXPECT_FALSE(ValueCompare::AssignColorIfChanged(color, {0.1f, 0.2f, 0.3f, 1.0f}));
    EXPECT_TRUE(ValueCompare::AssignColorIfChanged(color, {0.1f, 0.2f, 0.3f, 0.5f}));
    EXPECT_EQ(color.a, 0.5f);

    int value = 3;
    EXPECT_FALSE(ValueCompare::AssignValueIfChanged(value, 3));
    EXPECT_TRUE(ValueCompare::AssignValueIfChanged(value, 4));
    EXPECT_EQ(value, 4);

    std::shared_ptr<std::string> ref;
    EXPECT_FALSE(ValueCompare::AssignRefIfChanged(ref, std::shared_ptr<std::string>{}));
    auto hello = std::make_shared<std::string>("hello");
    EXPECT_TRUE(ValueCompare::AssignRefIfChanged(ref, hello));
    // Two separate strings with the same content count as unchanged, so the comparison looks
    // through the pointers.
    EXPECT_FALSE(ValueCompare::AssignRefIfChanged(ref, std::make_shared<std::string>("hello")))
        << "equal by the old one's equality";
    // Compares addresses: the first object is still held and the equal newcomer was not stored.
    EXPECT_EQ(ref, hello);
    EXPECT_TRUE(ValueCompare::AssignRefIfChanged(ref, std::shared_ptr<std::string>{}));
    EXPECT_EQ(ref, nullptr);
}

}  // namespace
}  // namespace Brevik::Util
