/*
 * Checks two ways of cutting a list into runs of n items, ListChunker::Split and
 * CommonUtil::Chunk, against the same expected lists. They agree on non-empty input, where the
 * last run may be shorter, and differ on an empty list. Numbered items make a lost or reordered
 * element visible.
 */
#include "foundation/util/list_chunker.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "foundation/util/common_util.h"

namespace Brevik::Util {
namespace {

using Lists = std::vector<std::vector<int>>;

std::vector<int> Items(int count) {
    std::vector<int> items;
    for (int i = 1; i <= count; ++i) items.push_back(i);
    return items;
}

TEST(ListChunker, BothSplitsAgreeOnNonEmptyLists) {
    struct Case {
        int count, n;
        Lists expected;
    };
    const Case cases[] = {
        {7, 3, {{1, 2, 3}, {4, 5, 6}, {7}}},
        {6, 3, {{1, 2, 3}, {4, 5, 6}}},
        {3, 1, {{1}, {2}, {3}}},
        {2, 5, {{1, 2}}},
        {1, 1, {{1}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ListChunker::Split(Items(c.count), c.n), c.expected)
            << c.count << " items, n = " << c.n;
        EXPECT_EQ(CommonUtil::Chunk(Items(c.count), c.n), c.expected)
            << c.count << " items, n = " << c.n;
    }
}

TEST(ListChunker, EmptyListGivesNoneFromSplitAndOneEmptyFromChunk) {
    EXPECT_TRUE(ListChunker::Split(std::vector<int>{}, 3).empty());
    // The inner braces are one empty list, so a caller of Chunk gets a single run with nothing in
    // it.
    EXPECT_EQ(CommonUtil::Chunk(std::vector<int>{}, 3), Lists{{}});
}

TEST(ListChunker, SizeBelowOneIsAnError) {
    for (int n : {0, -1, -100}) {
        EXPECT_THROW(ListChunker::Split(Items(4), n), std::invalid_argument) << n;
        // An empty list does not excuse a bad size: Split still throws instead of returning no
        // runs.
        EXPECT_THROW(ListChunker::Split(std::vector<int>{}, n), std::invalid_argument) << n;
        EXPECT_THROW(CommonUtil::Chunk(Items(4), n), std::invalid_argument) << n;
    }
}

}  // namespace
}  // namespace Brevik::Util
