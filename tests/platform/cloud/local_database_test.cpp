// The local database through the public interface, with Polled delivery.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cloud_test_support.h"

using namespace eng::cloud;
using cloudtest::GetNow;
using cloudtest::Keys;
using cloudtest::PollUntil;
using cloudtest::SetNow;
using nlohmann::json;

namespace {

// Gives each test its own folder and a signed-in backend with Polled delivery, so nothing is
// answered until a test polls, directly or through helpers such as SetNow and GetNow.
class CloudDatabase : public ::testing::Test {
  protected:
    void SetUp() override {
        backend_ = std::make_unique<LocalBackend>(folder_.path(), cloudtest::Polled());
        cloudtest::SignIn(*backend_);
    }
    // Goes through the current backend_, so it must not be called after a test has reset it. A
    // reference taken earlier may still be used then.
    DatabaseReference Ref(const std::string& path) {
        return backend_->Database().GetReference(path);
    }

    // Declared before backend_ so that it is destroyed after it: the backend still has its folder
    // while it closes.
    cloudtest::ScratchFolder folder_;
    std::unique_ptr<LocalBackend> backend_;
};

}  // namespace

TEST_F(CloudDatabase, SetThenReadGivesValueRawJsonAndChildrenInKeyOrder) {
    ASSERT_TRUE(
        SetNow(*backend_, "scores", {{"b", 2}, {"10", 1}, {"a", {{"n", "x"}}}, {"2", 3}}).ok());
    auto r = GetNow(*backend_, Ref("scores"));
    ASSERT_TRUE(r.ok()) << r.error.ToString();
    EXPECT_TRUE(r.value.exists());
    EXPECT_EQ(r.value.key(), "scores");
    // Parsed before comparing, so spacing and the order of members in the text do not matter.
    EXPECT_EQ(json::parse(r.value.GetRawJsonValue()),
              (json{{"b", 2}, {"10", 1}, {"a", {{"n", "x"}}}, {"2", 3}}));
    // Keys that are whole numbers come first and sort by value, then the others as text. Plain
    // text order would put "10" before "2".
    EXPECT_EQ(Keys(r.value), (std::vector<std::string>{"2", "10", "a", "b"}));
    EXPECT_EQ(r.value.Child("a/n").value(), "x");

    // Reading a path that holds nothing is a success with an empty snapshot, so callers have to
    // ask exists() and not rely on ok().
    auto missing = GetNow(*backend_, Ref("scores/zzz"));
    ASSERT_TRUE(missing.ok());
    EXPECT_FALSE(missing.value.exists());
    EXPECT_EQ(missing.value.GetRawJsonValue(), "");
}

TEST_F(CloudDatabase, RawJsonWriteDeleteAndUpdateOfNamedChildren) {
    bool done = false;
    Ref("u/1").SetRawJsonValue(R"({"nick":"kim","coin":5,"list":[1,2]})", [&](const Error& e) {
        EXPECT_TRUE(e.ok()) << e.ToString();
        done = true;
    });
    ASSERT_TRUE(PollUntil(*backend_, [&] { return done; }));
    EXPECT_EQ(backend_->AdminGet("u/1/list"), json({1, 2}));

    // Reset before the next request, or PollUntil would return at once on the old answer.
    done = false;
    // Only the named children change: coin goes from 5 to 9, the slash in "bag/gem" reaches down
    // and creates bag, null removes nick, and list stays as it was.
    Ref("u/1").UpdateChildren({{"coin", 9}, {"bag/gem", 3}, {"nick", nullptr}},
                              [&](const Error& e) {
                                  EXPECT_TRUE(e.ok()) << e.ToString();
                                  done = true;
                              });
    ASSERT_TRUE(PollUntil(*backend_, [&] { return done; }));
    EXPECT_EQ(backend_->AdminGet("u/1"),
              (json{{"coin", 9}, {"bag", {{"gem", 3}}}, {"list", {1, 2}}}));

    ASSERT_TRUE(SetNow(*backend_, "u/1", nullptr).ok());  // set to nothing deletes
    EXPECT_TRUE(backend_->AdminGet("u").is_null()) << "empty parents disappear too";
}

TEST_F(CloudDatabase, BadInputCompletesWithInvalidArgumentLater) {
    struct Case {
        const char* name;
        std::function<void(DoneCallback)> call;
    };
    // Each call holds a single mistake. In the last one "a" and "a/b" overlap, so the result would
    // depend on which was written first, and the update is refused.
    const std::vector<Case> cases = {
        {"bad child key", [&](DoneCallback d) { Ref("codes").Child("a.b").SetValue(1, d); }},
        {"empty child", [&](DoneCallback d) { Ref("codes").Child("").SetValue(1, d); }},
        {"broken raw JSON", [&](DoneCallback d) { Ref("x").SetRawJsonValue("{\"a\":", d); }},
        {"bad key inside value",
         [&](DoneCallback d) {
             Ref("x").SetValue(json{{"a#", 1}}, d);
         }},
        {"overlapping update",
         [&](DoneCallback d) {
             Ref("x").UpdateChildren({{"a", 1}, {"a/b", 2}}, d);
         }},
    };
    for (const auto& c : cases) {
        bool called = false;
        Error error;
        c.call([&](const Error& e) {
            error = e;
            called = true;
        });
        // Even an error that is known at once is reported later, so callers may finish their own
        // setup after the call without the callback cutting in.
        EXPECT_FALSE(called) << c.name << ": completed before the call returned";
        ASSERT_TRUE(PollUntil(*backend_, [&] { return called; })) << c.name;
        EXPECT_EQ(error.code(), ErrorCode::InvalidArgument) << c.name << ": " << error.ToString();
    }
    bool called = false;
    // Keys are text, so a number as the bound of a query by key is refused, with the error
    // delivered through the read's result.
    Ref("x").OrderByKey().StartAt(5).GetValue([&](const Result<DataSnapshot>& r) {
        EXPECT_EQ(r.error.code(), ErrorCode::InvalidArgument);
        called = true;
    });
    EXPECT_TRUE(PollUntil(*backend_, [&] { return called; }));
    // None of the refused writes to x may have stored a part of its value.
    EXPECT_TRUE(backend_->AdminGet("x").is_null());
}

TEST_F(CloudDatabase, QueryResultChildrenComeInQueryOrder) {
    // Sorted by rate and then by key, this gives u2 (10), u3 (20), u5 (20), u1 (30), u4 (40), u6
    // (50). The expected lists below are cut from that order.
    for (auto [uid, rate] : std::vector<std::pair<std::string, int>>{
             {"u1", 30}, {"u2", 10}, {"u3", 20}, {"u4", 40}, {"u5", 20}, {"u6", 50}}) {
        ASSERT_TRUE(SetNow(*backend_, "pvp/" + uid, {{"battle_rate", rate}, {"nick", uid}}).ok());
    }
    // Starting at 20 drops u2, and the first three of the rest are u3, u5 and u1. The bound is
    // inclusive, and the tie at 20 is settled by key.
    auto rivals =
        GetNow(*backend_, Ref("pvp").OrderByChild("battle_rate").StartAt(20).LimitToFirst(3));
    ASSERT_TRUE(rivals.ok());
    EXPECT_EQ(Keys(rivals.value), (std::vector<std::string>{"u3", "u5", "u1"}));
    EXPECT_EQ(rivals.value.childrenCount(), 3u);

    // Up to and including 30 there are u2, u3, u5 and u1. LimitToLast keeps the last two but still
    // returns them in ascending order.
    auto weaker =
        GetNow(*backend_, Ref("pvp").OrderByChild("battle_rate").EndAt(30).LimitToLast(2));
    EXPECT_EQ(Keys(weaker.value), (std::vector<std::string>{"u5", "u1"}));

    auto top = GetNow(*backend_, Ref("pvp").OrderByChild("battle_rate").LimitToLast(2));
    EXPECT_EQ(Keys(top.value), (std::vector<std::string>{"u4", "u6"}));
    // The raw JSON holds only the children the query selected, not everything under pvp.
    EXPECT_EQ(json::parse(top.value.GetRawJsonValue()).size(), 2u);

    auto none = GetNow(*backend_, Ref("nothing").OrderByChild("battle_rate").LimitToLast(2));
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none.value.exists());
    EXPECT_TRUE(Keys(none.value).empty());
}

TEST_F(CloudDatabase, PushedChildrenReadBackInCreationOrder) {
    std::vector<std::string> pushed;
    for (int i = 0; i < 30; ++i) {
        // Push makes the key on the spot: it can be read without a poll, and nothing is stored
        // until the write that follows.
        auto child = Ref("codes").Push();
        ASSERT_EQ(child.key().size(), 20u);
        pushed.push_back(child.key());
        ASSERT_TRUE(SetNow(*backend_, "codes/" + child.key(), {{"i", i}}).ok());
    }
    // Children are read back in key order, so this holds only if each new key sorts after the one
    // before, even for keys made in quick succession.
    EXPECT_EQ(Keys(GetNow(*backend_, Ref("codes")).value), pushed);
}

TEST_F(CloudDatabase, ChildAddedListenerGetsLastNThenEachNewChildOnce) {
    for (const char* k : {"100", "101", "102", "103"}) {
        ASSERT_TRUE(SetNow(*backend_, std::string("chat/en/") + k, {{"msg", k}}).ok());
    }
    std::vector<std::string> seen;
    // LimitToLast(2) applies to the children already present: of 100 to 103 only 102 and 103 are
    // reported.
    auto registration = Ref("chat/en").LimitToLast(2).AddChildAddedListener(
        [&](const DataSnapshot& child) { seen.push_back(child.key()); });
    EXPECT_TRUE(seen.empty()) << "delivered before the call returned";
    PollUntil(*backend_, [&] { return seen.size() >= 2; });
    EXPECT_EQ(seen, (std::vector<std::string>{"102", "103"}));

    // Of the five writes from here on, only 104 and 105 give a notice. The edit of 104 adds no
    // child, 99 falls outside the last two, and jp is another branch. AdminSet counts like any
    // other write.
    ASSERT_TRUE(SetNow(*backend_, "chat/en/104", {{"msg", "new"}}).ok());
    ASSERT_TRUE(SetNow(*backend_, "chat/en/104/msg", "edited").ok());  // a change, not a new child
    ASSERT_TRUE(SetNow(*backend_, "chat/en/99", {{"msg", "old key"}}).ok());  // sorts before 100
    ASSERT_TRUE(SetNow(*backend_, "chat/jp/900", {{"msg", "other channel"}}).ok());
    ASSERT_TRUE(backend_->AdminSet("chat/en/105", {{"msg", "operator"}}).ok());
    PollUntil(*backend_, [&] { return seen.size() >= 4; });
    // One poll more than needed, so that an unwanted fifth notice would show up before the
    // comparison.
    backend_->Poll();
    EXPECT_EQ(seen, (std::vector<std::string>{"102", "103", "104", "105"}));

    registration.Remove();
    ASSERT_TRUE(SetNow(*backend_, "chat/en/106", {{"msg", "after removal"}}).ok());
    backend_->Poll();
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(CloudDatabase, OfflineRequestsWaitUntilOnline) {
    backend_->Database().GoOffline();
    EXPECT_FALSE(backend_->Database().isOnline());
    bool written = false;
    Ref("a").SetValue(1, [&](const Error& e) { written = e.ok(); });
    // Online, a request without latency would be answered by now. Offline it neither fails nor
    // touches the tree, but stays pending.
    for (int i = 0; i < 5; ++i) backend_->Poll();
    EXPECT_FALSE(written);
    EXPECT_TRUE(backend_->AdminGet("a").is_null());
    EXPECT_EQ(backend_->pendingCount(), 1u);

    backend_->Database().GoOnline();
    EXPECT_TRUE(PollUntil(*backend_, [&] { return written; }));
    EXPECT_EQ(backend_->AdminGet("a"), 1);
}

TEST_F(CloudDatabase, ReferencesOutlivingTheBackendFailWithCancelled) {
    auto ref = Ref("a");
    backend_.reset();
    Error error;
    // No poll follows, since there is no backend left to poll: the callback has to run before
    // SetValue returns.
    ref.SetValue(1, [&](const Error& e) { error = e; });
    EXPECT_EQ(error.code(), ErrorCode::Cancelled);
}

TEST(CloudDatabaseFiles, WhatOneRunWritesTheNextRunReads) {
    cloudtest::ScratchFolder folder;
    std::string uid;
    {
        LocalBackend first(folder.path(), cloudtest::Polled());
        // Kept outside the block, to be compared with the user the second backend restores from
        // the folder.
        uid = cloudtest::SignIn(first);
        // The coin value lies above 2^53 and is not a multiple of 128, the step between doubles of
        // that size. If it passed through a double on its way to the file and back, it would come
        // back changed.
        ASSERT_TRUE(
            SetNow(first, "userinfo/dev1", {{"nick", "kim"}, {"coin", 638412345678901234LL}}).ok());
    }
    LocalBackend second(folder.path(), cloudtest::Polled());
    // Must hold before the next line looks into the user, as nobody has signed in on this backend.
    ASSERT_TRUE(second.Auth().currentUser());
    EXPECT_EQ(second.Auth().currentUser()->uid, uid) << "the device stays signed in";
    auto r = GetNow(second, second.Database().GetReference("userinfo/dev1"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value.value(), (json{{"nick", "kim"}, {"coin", 638412345678901234LL}}));
    EXPECT_TRUE(second.problems().empty());
}

TEST(CloudDatabaseFiles, ABrokenTreeFileIsKeptAsideAndReported) {
    cloudtest::ScratchFolder folder;
    const auto file = folder.path() / "database.json";
    {
        // The block closes the stream, so the text is on disk before the backend opens the file.
        std::ofstream out(file);
        out << "{\"format\":1,\"tree\":{\"a\":";  // cut short
    }
    LocalBackend backend(folder.path(), cloudtest::Polled());
    ASSERT_EQ(backend.problems().size(), 1u);
    EXPECT_NE(backend.problems()[0].find("kept aside"), std::string::npos) << backend.problems()[0];

    std::vector<std::filesystem::path> kept;
    for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
        if (e.path().filename().string().rfind("database.json.corrupt-", 0) == 0)
            kept.push_back(e.path());
    }
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream in(kept[0]);
    // The extra parentheses keep this from being read as the declaration of a function. The empty
    // braces stand for the end-of-stream iterator.
    std::string content((std::istreambuf_iterator<char>(in)), {});
    // The bytes must be the ones written above, so that the damaged data can still be examined or
    // repaired by hand.
    EXPECT_EQ(content, "{\"format\":1,\"tree\":{\"a\":");

    cloudtest::SignIn(backend);
    // Makes the backend store a new tree, which must go to a new database.json and leave the kept
    // file alone.
    EXPECT_TRUE(SetNow(backend, "fresh", 1).ok());
    EXPECT_TRUE(std::filesystem::exists(kept[0])) << "the kept file is never touched";
}

TEST(CloudDatabaseFiles, AFailedWriteToDiskLeavesTheTreeAsItWas) {
    cloudtest::ScratchFolder folder;
    LocalBackend backend(folder.path(), cloudtest::Polled());
    cloudtest::SignIn(backend);
    // Puts a known value in the tree and creates the file that is removed next.
    ASSERT_TRUE(SetNow(backend, "a", 1).ok());
    // A folder standing where the file goes makes the rename fail, even for root.
    std::filesystem::remove(backend.databaseFile());
    // Creates two levels, so the folder that takes the file's name is not empty and cannot simply
    // be replaced.
    std::filesystem::create_directories(backend.databaseFile() / "blocker");
    const Error e = SetNow(backend, "a", 2);
    EXPECT_EQ(e.code(), ErrorCode::Storage) << e.ToString();
    // The value in memory must stay at 1 as well. Otherwise the caller would be told that the
    // write failed while later reads returned 2.
    EXPECT_EQ(backend.AdminGet("a"), 1);
}
