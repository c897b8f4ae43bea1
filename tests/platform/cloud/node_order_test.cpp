/*
 * Checks the ordering and addressing rules of the cloud database: how keys and values compare, how
 * a query orders, bounds and limits the children of a node, how a tree is normalized, rendered and
 * changed, and how paths parse. The tests build JSON in memory and call the functions directly,
 * without a backend. Query tests go through Selected, which reduces a result to its keys, so that
 * one list comparison checks both which children were chosen and their order.
 */
#include "platform/cloud/node_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/cloud/database.h"
#include "platform/cloud/node_tree.h"

using eng::cloud::CompareKeys;
using eng::cloud::CompareValues;
using eng::cloud::EvaluateQuery;
using eng::cloud::OrderBy;
using eng::cloud::Path;
using eng::cloud::QueryBound;
using eng::cloud::QuerySpec;
using nlohmann::json;

namespace {

// std::sort needs a strict less-than, so the three-way result of CompareKeys is turned into one by
// testing for a negative value; equal keys give false both ways.
std::vector<std::string> SortKeys(std::vector<std::string> keys) {
    std::sort(keys.begin(), keys.end(),
              [](const std::string& a, const std::string& b) { return CompareKeys(a, b) < 0; });
    return keys;
}

// Keeps the keys in the order EvaluateQuery returned them and doesn't sort them again, since that
// order is part of what is tested.
std::vector<std::string> Selected(const json& node, const QuerySpec& q) {
    std::vector<std::string> keys;
    for (const auto& c : EvaluateQuery(&node, q)) keys.push_back(c.key);
    return keys;
}

// The parse result is dereferenced unchecked, so child has to be a path that Path::Parse accepts.
QuerySpec ByChild(const std::string& child) {
    QuerySpec q;
    q.orderBy = OrderBy::Child;
    q.childPath = *Path::Parse(child);
    return q;
}

// Players with a battle rate; ties on 20 are broken by key.
json Players() {
    // Ordered by rate and then key this is u0, u2, u3, u5, u1, u4. That differs from plain key
    // order, so a query that ignored the rate would be noticed.
    return {{"u5", {{"rate", 20}}}, {"u1", {{"rate", 30}}}, {"u3", {{"rate", 20}}},
            {"u2", {{"rate", 10}}}, {"u4", {{"rate", 40}}}, {"u0", {{"name", "no rate"}}}};
}

}  // namespace

TEST(CloudKeyOrder, IntegerKeysComeFirstInNumericOrderThenTexts) {
    // "-0" and "007" aren't the usual spelling of an integer and "2147483648" is one past the
    // int32 range, so all three sort as texts, in byte order, after the integer 10.
    EXPECT_EQ(SortKeys({"b", "10", "a", "2", "-3", "1a", "007", "2147483648", "-0", "0"}),
              (std::vector<std::string>{"-3", "0", "2", "10", "-0", "007", "1a", "2147483648", "a",
                                        "b"}));
}

TEST(CloudKeyOrder, Int32LimitsAreIntegersAndOneBeyondIsText) {
    EXPECT_LT(CompareKeys("2147483647", "a"), 0);
    // Compared as texts these two would come out the other way round, because '8' sorts after '7';
    // the result shows that both are read as numbers.
    EXPECT_LT(CompareKeys("-2147483648", "-2147483647"), 0);
    // In byte order '-' comes before '5', so the positive result can only come from ranking texts
    // after integers.
    EXPECT_GT(CompareKeys("-2147483649", "5"), 0);  // text: after every integer key
}

TEST(CloudValueOrder, TypesRankNullBoolsNumbersTextsObjects) {
    const std::vector<json> ascending = {json(), false, true, -1.5, 0,    2,
                                         2.5,    "",    "A",  "a",  "ab", json::object({{"x", 1}})};
    // Compares all 12 by 12 pairs, so each pair is seen in both directions and each value also
    // against itself. An order that isn't antisymmetric fails here.
    for (std::size_t i = 0; i < ascending.size(); ++i) {
        for (std::size_t j = 0; j < ascending.size(); ++j) {
            const int c = CompareValues(ascending[i], ascending[j]);
            const int expected = i < j ? -1 : (i > j ? 1 : 0);
            // Reduces the result to -1, 0 or 1, because just the sign of CompareValues matters.
            EXPECT_EQ((c > 0) - (c < 0), expected) << ascending[i] << " vs " << ascending[j];
        }
    }
}

TEST(CloudValueOrder, LargeIntegersCompareExactly) {
    // Tick counts are beyond the 53 bits a double holds exactly.
    EXPECT_LT(CompareValues(json(638412345678901234LL), json(638412345678901235LL)), 0);
    // An integer and a floating-point number of the same value are equal; the JSON number type is
    // no tie-breaker.
    EXPECT_EQ(CompareValues(json(2), json(2.0)), 0);
    // Converting -1 to unsigned 64 bits would give exactly the right-hand value, so mixed signs
    // can't be compared by a plain cast.
    EXPECT_LT(CompareValues(json(-1), json(18446744073709551615ULL)), 0);
}

TEST(CloudQuery, OrderByChildWithBoundsAndLimits) {
    const json players = Players();
    struct Case {
        const char* name;
        QuerySpec query;
        std::vector<std::string> expected;
    };
    std::vector<Case> cases;
    // u0 has no rate and is ordered as if it held null, which ranks before every number.
    cases.push_back({"order only: missing child first, ties by key",
                     ByChild("rate"),
                     {"u0", "u2", "u3", "u5", "u1", "u4"}});
    {
        auto q = ByChild("rate");
        // Without a key in the bound, all children tied on 20 are inside, so both u3 and u5 are
        // kept.
        q.start = QueryBound{20, std::nullopt};
        cases.push_back({"startAt 20", q, {"u3", "u5", "u1", "u4"}});
    }
    {
        auto q = ByChild("rate");
        // An end bound alone leaves the lower side open, so u0 with its missing rate is still
        // selected.
        q.end = QueryBound{20, std::nullopt};
        cases.push_back({"endAt 20", q, {"u0", "u2", "u3", "u5"}});
    }
    {
        auto q = ByChild("rate");
        q.start = QueryBound{20, std::nullopt};
        // The limit applies after the bound: u3, u5, u1, u4 remain from 20 upwards and the first
        // three of those are taken.
        q.limitFirst = 3;
        cases.push_back({"startAt 20, first 3", q, {"u3", "u5", "u1"}});
    }
    {
        auto q = ByChild("rate");
        q.end = QueryBound{30, std::nullopt};
        // Up to 30 there are u0, u2, u3, u5, u1. The last two are kept and still come back in
        // ascending order, not reversed.
        q.limitLast = 2;
        cases.push_back({"endAt 30, last 2", q, {"u5", "u1"}});
    }
    {
        auto q = ByChild("rate");
        // The key narrows only the ties on the bound's value: u3 at 20 lies before u4 and drops
        // out, u5 at 20 stays. Children with a higher rate are kept whatever their key, such as u1
        // at 30.
        q.start = QueryBound{20, std::string("u4")};
        cases.push_back({"startAt 20 after key u4", q, {"u5", "u1", "u4"}});
    }
    {
        auto q = ByChild("rate");
        // The key end is inclusive: of the ties on 20, u3 is kept and u5 is cut off.
        q.end = QueryBound{20, std::string("u3")};
        cases.push_back({"endAt 20 up to key u3", q, {"u0", "u2", "u3"}});
    }
    {
        auto q = ByChild("rate");
        // Equality is expressed as a start and an end on the same value.
        q.start = QueryBound{20, std::nullopt};
        q.end = QueryBound{20, std::nullopt};
        cases.push_back({"equalTo 20", q, {"u3", "u5"}});
    }
    {
        auto q = ByChild("rate");
        q.limitLast = 100;
        cases.push_back({"last N larger than the node", q, {"u0", "u2", "u3", "u5", "u1", "u4"}});
    }
    {
        auto q = ByChild("rate");
        q.start = QueryBound{50, std::nullopt};
        cases.push_back({"start past every value", q, {}});
    }
    for (const auto& c : cases) EXPECT_EQ(Selected(players, c.query), c.expected) << c.name;
}

TEST(CloudQuery, OrderByKeyAndByValue) {
    const json node = {
        {"b", 3}, {"10", 1}, {"2", true}, {"a", "x"}, {"c", json::object({{"k", 1}})}};
    QuerySpec byKey;
    byKey.orderBy = OrderBy::Key;
    // Integer keys go first by number, so 2 precedes 10 although "10" is the smaller text.
    EXPECT_EQ(Selected(node, byKey), (std::vector<std::string>{"2", "10", "a", "b", "c"}));
    // With key order the bound's value is itself a key and must be a text, even for an integer key
    // like "10".
    byKey.start = QueryBound{"10", std::nullopt};
    byKey.limitFirst = 2;
    EXPECT_EQ(Selected(node, byKey), (std::vector<std::string>{"10", "a"}));

    QuerySpec byValue;
    byValue.orderBy = OrderBy::Value;
    // The values in this order are true, 1, 3, "x" and an object, following the type ranks.
    EXPECT_EQ(Selected(node, byValue), (std::vector<std::string>{"2", "10", "b", "a", "c"}));
}

TEST(CloudQuery, DeepChildPathAndTextValues) {
    const json node = {{"x", {{"p", {{"score", "b"}}}}},
                       {"y", {{"p", {{"score", "a"}}}}},
                       {"z", {{"p", {{"score", 5}}}}}};
    // The number 5 ranks before the texts, then "a" before "b", which is the reverse of the key
    // order.
    EXPECT_EQ(Selected(node, ByChild("p/score")), (std::vector<std::string>{"z", "y", "x"}));
}

TEST(CloudQuery, BuilderMisuseIsReportedNotThrown) {
    using eng::cloud::ValidateQuery;
    QuerySpec boundsWithoutOrder;
    boundsWithoutOrder.start = QueryBound{1, std::nullopt};
    // ValidateQuery returns a description of the problem, and an empty text when the query is
    // usable.
    EXPECT_FALSE(ValidateQuery(boundsWithoutOrder).empty());
    QuerySpec keyWithNumber;
    keyWithNumber.orderBy = OrderBy::Key;
    keyWithNumber.end = QueryBound{5, std::nullopt};
    EXPECT_FALSE(ValidateQuery(keyWithNumber).empty());
    EXPECT_TRUE(ValidateQuery(ByChild("rate")).empty());
}

TEST(CloudTree, ArraysAreStoredAsIndexedObjectsAndRenderedBack) {
    std::string why;
    auto stored = eng::cloud::tree::Normalize(json{{"list", {1, nullptr, 3}},
                                                   {"empty", json::array()},
                                                   {"gone", nullptr},
                                                   {"obj", json::object()}},
                                              &why);
    ASSERT_TRUE(stored) << why;
    // Null, empty array and empty object aren't stored at all, so just "list" remains, and its
    // null element leaves index 1 out.
    EXPECT_EQ(*stored, (json{{"list", {{"0", 1}, {"2", 3}}}}));
    // Rendering fills the gap at index 1 with null again, so the list gets its old shape back.
    EXPECT_EQ(eng::cloud::tree::Render(*stored), (json{{"list", {1, nullptr, 3}}}));
    // Sparse index keys stay an object.
    EXPECT_EQ(eng::cloud::tree::Render(json{{"0", 1}, {"7", 2}}), (json{{"0", 1}, {"7", 2}}));
}

TEST(CloudTree, BadKeysAndDepthAreRefused) {
    std::string why;
    EXPECT_FALSE(eng::cloud::tree::Normalize(json{{"a.b", 1}}, &why));
    EXPECT_NE(why.find("key"), std::string::npos);
    json deep = 1;
    // Each round wraps the value in one more object, giving 40 nested levels.
    for (int i = 0; i < 40; ++i) deep = json{{"d", deep}};
    EXPECT_FALSE(eng::cloud::tree::Normalize(deep, &why));
}

TEST(CloudTree, PutReplacesLeavesAndPrunesEmptyParents) {
    json root = json::object();
    eng::cloud::tree::Put(root, *Path::Parse("a/b"), 1);
    eng::cloud::tree::Put(root, *Path::Parse("a/b/c"), 2);  // the leaf b becomes an object
    EXPECT_EQ(root, (json{{"a", {{"b", {{"c", 2}}}}}}));
    // Writing null removes c; b and then a become empty and disappear with it, up to the root,
    // which stays an empty object.
    eng::cloud::tree::Put(root, *Path::Parse("a/b/c"), nullptr);
    EXPECT_EQ(root, json::object());
}

TEST(CloudPath, ParsingAndValidation) {
    // Empty segments are dropped, so leading, doubled and trailing slashes don't matter.
    EXPECT_EQ(Path::Parse("/a//b/")->ToString(), "a/b");
    EXPECT_TRUE(Path::Parse("")->isRoot());
    for (const char* bad : {"a.b", "a#", "$x", "a[0]", "x]", "tab\there"}) {
        EXPECT_FALSE(Path::Parse(bad)) << bad;
    }
    EXPECT_FALSE(Path::Parse(std::string(769, 'k')));
    EXPECT_TRUE(Path::Parse("a")->IsPrefixOf(*Path::Parse("a/b")));
    EXPECT_FALSE(Path::Parse("a/b")->IsPrefixOf(*Path::Parse("a")));
    // Prefixes are compared segment by segment; a text comparison with the slash ignored would be
    // wrong here.
    EXPECT_FALSE(Path::Parse("ab")->IsPrefixOf(*Path::Parse("a/b")));
}
