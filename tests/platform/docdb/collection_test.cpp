/*
 * Checks collections of a document database: lookups by field value, reading a collection that
 * does not exist, awkward names, and refusal of bad documents. The tests share one open database,
 * made before the first test and closed after the last, and keep apart by using different
 * collection names. Documents go in through Insert or InsertMany and are read back with Find,
 * FindOne, FindAll and Count, which have to agree on content and order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "docdb_test_util.h"
#include "platform/docdb/docdb.h"

namespace {

using docdb_test::kPassword;
using docdb_test::TempDir;
using eng::docdb::Database;
using eng::docdb::DatabaseError;
using eng::docdb::OpenMode;
using nlohmann::json;

// One open file for the suite (every open costs a key derivation); each test works in
// collections of its own.
class DocDbCollection : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The folder has to come first, since path() reads dir_.
        dir_ = new TempDir();
        db_ = new Database(path(), kPassword, OpenMode::Create);
    }
    static void TearDownTestSuite() {
        // The database is deleted first, so that its file is closed before the object for the
        // folder that holds it goes.
        delete db_;
        delete dir_;
        db_ = nullptr;
        dir_ = nullptr;
    }
    static std::filesystem::path path() { return *dir_ / "collections.db"; }
    static Database& db() { return *db_; }

  private:
    static TempDir* dir_;
    static Database* db_;
};

TempDir* DocDbCollection::dir_ = nullptr;
Database* DocDbCollection::db_ = nullptr;

// Reduces documents to their `row` numbers, so that a result can be compared as a short list that
// also shows its order. A document without `row` makes at() throw.
std::vector<int> Rows(const std::vector<json>& documents) {
    std::vector<int> rows;
    for (const auto& d : documents) rows.push_back(d.at("row").get<int>());
    return rows;
}

TEST_F(DocDbCollection, EqualityLookupsMatchByTypeAndValueInTableOrder) {
    // The rows differ in small ways: "MAX", "max" and "MAX " are three keys, the Ids 2 and "2" are
    // a number and a text, and the two Tags lists hold the same items in another order.
    std::vector<json> rows = {
        {{"row", 0}, {"Id", 1}, {"Key", "MAX"}, {"Flag", true}, {"Opt", nullptr}},
        {{"row", 1}, {"Id", 2}, {"Key", "max"}, {"Flag", false}, {"Rate", 0.5}},
        {{"row", 2}, {"Id", 3}, {"Key", "MAX"}, {"Flag", 1}, {"Tags", {"a", "b"}}},
        {{"row", 3}, {"Id", 4.0}, {"Key", "몬스터"}, {"Rate", 0.5}, {"Opt", "x"}},
        {{"row", 4}, {"Id", "2"}, {"Key", ""}, {"Big", std::numeric_limits<std::uint64_t>::max()}},
        {{"row", 5}, {"Id", -9}, {"Key", "MAX "}, {"Tags", {"b", "a"}}, {"Obj", {{"x", 1}}}},
    };
    auto monsters = db().Collection("Equality");
    monsters.InsertMany(rows);

    // `expected` lists the `row` numbers of the matches in table order; empty means that nothing
    // matches.
    struct Case {
        const char* field;
        json value;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {"Id", 2, {1}},
        {"Id", 4, {3}},    // stored as 4.0
        {"Id", 1.0, {0}},  // looked up as 1.0
        {"Id", 2u, {1}},
        {"Id", -9, {5}},
        {"Id", "2", {4}},  // text never meets numbers
        {"Id", 7, {}},
        {"Key", "MAX", {0, 2}},  // several, in table order
        {"Key", "max", {1}},
        {"Key", "MAX ", {5}},
        {"Key", "", {4}},
        {"Key", "몬스터", {3}},
        {"Flag", true, {0}},  // a bool is not the number 1
        {"Flag", 1, {2}},
        {"Flag", false, {1}},
        {"Opt", nullptr, {0}},  // explicit null only, not a missing field
        {"Rate", 0.5, {1, 3}},
        {"Big", std::numeric_limits<std::uint64_t>::max(), {4}},
        {"Big", 18446744073709551615.0, {}},  // 2^64 is one past the largest unsigned
        {"Tags", {"a", "b"}, {2}},
        {"Tags", {"a"}, {}},
        {"Obj", {{"x", 1}}, {5}},
        {"Obj", {{"x", 1.0}}, {5}},
        {"Missing", 1, {}},
        {"row", 5, {5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
        EXPECT_EQ(Rows(monsters.Find(c.field, c.value)), c.expected);
        // FindOne has to agree with Find: it gives the first match in table order, or nothing.
        auto one = monsters.FindOne(c.field, c.value);
        if (c.expected.empty()) {
            EXPECT_FALSE(one.has_value());
        } else {
            ASSERT_TRUE(one.has_value());
            EXPECT_EQ(one->at("row"), c.expected.front());
        }
    }
    EXPECT_EQ(Rows(monsters.FindAll()), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(DocDbCollection, MissingCollectionReadsAsEmptyAndIsNotCreatedByReading) {
    auto missing = db().Collection("NeverWritten");
    EXPECT_FALSE(db().HasCollection("NeverWritten"));
    EXPECT_FALSE(missing.Exists());
    EXPECT_TRUE(missing.FindAll().empty());
    EXPECT_TRUE(missing.Find("Key", 1).empty());
    EXPECT_FALSE(missing.FindOne("Key", 1).has_value());
    EXPECT_EQ(missing.Count(), 0u);
    // Checked after the reads, so a collection made by one of them would show up here.
    auto names = db().CollectionNames();
    EXPECT_EQ(std::find(names.begin(), names.end(), "NeverWritten"), names.end());
}

TEST_F(DocDbCollection, NamesAreDataNotSql) {
    const std::vector<std::string> names = {
        "x\"; DROP TABLE _collections; --",
        "a'b",
        "Robert'); DROP TABLE docs_1;--",
        "[brackets]",
        "docs_1",
        "_meta",
        "sqlite_master",
        "with space; and semicolon",
    };
    // Each collection gets two documents: one is found by a value equal to the collection name,
    // the other by a field name with quotes in it.
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto c = db().Collection(names[i]);
        c.Insert({{"i", i}, {"name", names[i]}});
        c.Insert({{"i", i}, {"x\"'; DROP", 1}});
    }
    EXPECT_THROW(db().Collection(""), DatabaseError);
    // The length 3 is passed because the literal alone would end at the zero byte and give the
    // plain name "a".
    EXPECT_THROW(db().Collection(std::string("a\0b", 3)), DatabaseError);

    // Another connection sees the same catalogue, and can append (read-write mode).
    Database other(path(), kPassword, OpenMode::ReadWrite);
    auto all = other.CollectionNames();
    // All names were written before the first is checked, so a name that had harmed the table of
    // another would show here.
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_NE(std::find(all.begin(), all.end(), names[i]), all.end());
        auto c = other.Collection(names[i]);
        ASSERT_EQ(c.Count(), 2u);
        EXPECT_EQ(c.FindOne("name", names[i])->at("i"), i);
        EXPECT_EQ(c.FindOne("x\"'; DROP", 1)->at("i"), i);
    }
    // The two documents from the first loop and this one make 3.
    other.Collection("a'b").Insert({{"i", 99}});
    EXPECT_EQ(other.Collection("a'b").Count(), 3u);
}

// {"d": [[[...]]]} nested `levels` deep, built by moves (a copy would recurse per level).
json Nested(std::size_t levels) {
    // The first array, levels - 2 wraps and the outer object add up to `levels`: for 4, [] becomes
    // [[[]]] in two wraps and the object is the fourth level.
    json inner = json::array();
    for (std::size_t i = 2; i < levels; ++i) {
        json outer = json::array();
        outer.push_back(std::move(inner));
        inner = std::move(outer);
    }
    json document = json::object();
    document["d"] = std::move(inner);
    return document;
}

TEST_F(DocDbCollection, BadDocumentsAreRefusedAndBatchesAreAllOrNothing) {
    auto c = db().Collection("Strict");
    auto first = c.Insert({{"n", 1}});
    auto second = c.Insert({{"n", 2}});
    EXPECT_LT(first, second);
    // Two kinds of bad document: values that are not objects at the top, and objects holding what
    // JSON text cannot carry, namely NaN, infinity (nested here) and bytes that are not UTF-8.
    const std::vector<json> bad = {
        json::array({1, 2}),
        json("text"),
        json(nullptr),
        json{{"n", std::nan("")}},
        json{{"deep", {{"x", std::numeric_limits<double>::infinity()}}}},
        json{{"s", std::string("\xff\xfe")}},
    };
    for (const auto& document : bad) {
        // dump() would throw on the text that is not UTF-8, so the trace shows only the type name.
        SCOPED_TRACE(testing::PrintToString(document.type_name()));
        EXPECT_THROW(c.Insert(document), DatabaseError);
        // The good document comes first: a batch that stored rows until it met the bad one would
        // leave an n = 3 behind for the checks below.
        std::vector<json> batch = {{{"n", 3}}, document};
        EXPECT_THROW(c.InsertMany(batch), DatabaseError);
    }
    // Refused before anything recursive (checks, encoding) walks it.
    const json deep = Nested(100000);
    EXPECT_THROW(c.Insert(deep), DatabaseError);
    // Filled with push_back, because the items of an initializer list can only be copied, and
    // copying the deep document would recurse once per level.
    std::vector<json> batch;
    batch.push_back({{"n", 3}});
    batch.push_back(Nested(100000));
    EXPECT_THROW(c.InsertMany(batch), DatabaseError);
    // Only the two documents from the start are left after all the refused inserts and batches.
    EXPECT_EQ(c.Count(), 2u);
    EXPECT_TRUE(c.Find("n", 3).empty());

    // Later batches go after earlier ones.
    std::vector<json> more = {{{"n", 3}}, {{"n", 4}}};
    c.InsertMany(more);
    std::vector<int> order;
    for (const auto& d : c.FindAll()) order.push_back(d.at("n").get<int>());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
