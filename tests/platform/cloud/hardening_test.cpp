// The local backend against hostile or damaged input: depth, sizes, bad text, broken files.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "cloud_test_support.h"

using namespace eng::cloud;
using cloudtest::PollUntil;
using cloudtest::SetNow;
using nlohmann::json;

namespace {

// "<top>/k1/k2/..." with `segments` keys in all.
std::string PathOf(int segments, const std::string& top = "k") {
    // The top key counts as the first segment: PathOf(1) is "k" and PathOf(3) is "k/k1/k2".
    std::string path = top;
    for (int i = 1; i < segments; ++i) path += "/k" + std::to_string(i);
    return path;
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    // Needed for files such as device/remote_config.json, whose folder does not exist yet in a new
    // scratch folder. A folder that is already there is no error.
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps line ends from being translated, so the file holds exactly the given
    // bytes. The temporary stream closes at the end of the statement, before a backend can open
    // the file.
    std::ofstream(file, std::ios::binary) << text;
}

// rfind with position 0 can match only at the start of the name, so it works as a starts-with
// test. The comparison adds 1 for each file that was set aside under this name.
std::size_t KeptAside(const std::filesystem::path& folder, const std::string& name) {
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        n += e.path().filename().string().rfind(name + ".corrupt-", 0) == 0;
    return n;
}

// Counts completions, so that "exactly once" can be checked.
struct Completions {
    int calls = 0;
    Error last;
    DoneCallback callback() {
        // Captures this, so the object must stay alive while its request can still complete.
        return [this](const Error& e) {
            ++calls;
            last = e;
        };
    }
};

TEST(CloudHardening, WritesThatWouldMakeTheTreeUnloadableAreRefused) {
    cloudtest::ScratchFolder folder;
    {
        LocalBackend backend(folder.path(), cloudtest::Polled());
        cloudtest::SignIn(backend);
        ASSERT_TRUE(SetNow(backend, "keep/me", "claims and all").ok());
        // Three levels in the end: {"d":{"d":{"d":1}}}.
        json deep = 1;
        for (int i = 0; i < 3; ++i) deep = json{{"d", deep}};
        struct Case {
            std::string path;
            json value;
            ErrorCode expected;
        };
        // Segments and levels add up against a limit of 32: 30 + 3 = 33 is refused, 29 + 3 = 32
        // fits. The last case uses another top key because writing at PathOf(29) would replace the
        // branch that holds the value at PathOf(32), which is read back at the end.
        const Case cases[] = {
            {PathOf(33), 1, ErrorCode::InvalidArgument},     // the path alone is too deep
            {PathOf(30), deep, ErrorCode::InvalidArgument},  // path and value together
            {PathOf(32), 1, ErrorCode::None},                // exactly the limit
            {PathOf(29, "other"), deep, ErrorCode::None},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(SetNow(backend, c.path, c.value).code(), c.expected) << c.path;
        }
    }
    // The block above has closed the first backend, so what this one knows comes from the files
    // and not from memory.
    LocalBackend again(folder.path(), cloudtest::Polled());
    // The text after << is evaluated only when the check fails, so problems()[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(again.problems().empty()) << again.problems()[0];
    EXPECT_EQ(again.AdminGet("keep/me"), "claims and all") << "the tree loaded whole";
    EXPECT_EQ(again.AdminGet(PathOf(32)), 1);
}

TEST(CloudHardening, AnUpdateNestedPastTheLimitIsRefusedBeforeItsValueIsCopied) {
    cloudtest::ScratchFolder folder;
    LocalBackend backend(folder.path(), cloudtest::Polled());
    cloudtest::SignIn(backend);
    // Built by moves: copying it recursed once per level, past the end of the stack.
    json deep = json::array({1});
    for (int i = 1; i < 200000; ++i) {
        json outer = json::array();
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    std::map<std::string, json> tooDeep;
    // emplace with a move, because the elements of a braced initializer list are const and would
    // be copied into the map, with one recursion per level.
    tooDeep.emplace("a", std::move(deep));
    // Under "u/a" a value of 30 levels fits the tree's 32, one of 31 does not.
    auto nested = [](int levels) {
        // nested(2) gives {"d":{"d":1}}. The two path segments "u" and "a" come on top, so 30
        // levels make 32 and 31 make 33.
        json value = 1;
        for (int i = 0; i < levels; ++i) value = json{{"d", value}};
        return value;
    };
    Completions refused, fits, over;
    auto& db = backend.Database();
    db.GetReference("u").UpdateChildren(tooDeep, refused.callback());
    db.GetReference("u").UpdateChildren({{"a", nested(30)}}, fits.callback());
    db.GetReference("u").UpdateChildren({{"b", nested(31)}}, over.callback());
    // A fixed number of polls instead of stopping at the first answer, so that a second completion
    // of the same request would have a chance to show up.
    for (int i = 0; i < 20; ++i) backend.Poll();
    EXPECT_EQ(refused.calls, 1);
    EXPECT_EQ(refused.last.code(), ErrorCode::InvalidArgument) << refused.last.ToString();
    EXPECT_EQ(fits.calls, 1);
    EXPECT_TRUE(fits.last.ok()) << fits.last.ToString();
    EXPECT_EQ(over.calls, 1);
    EXPECT_EQ(over.last.code(), ErrorCode::InvalidArgument) << over.last.ToString();
}

TEST(CloudHardening, TextThatIsNotUtf8IsRefusedAndTheRequestCompletesOnce) {
    cloudtest::ScratchFolder folder;
    LocalBackend backend(folder.path(), cloudtest::Polled());
    cloudtest::SignIn(backend);
    auto& db = backend.Database();
    // The byte e9 opens a three-byte sequence in UTF-8, but the text ends right after it. The JSON
    // library throws when it has to write out such a string, so the request must be refused before
    // that point.
    const std::string bad = "caf\xe9";  // Latin-1, not UTF-8
    // The bad text can sit in three places, and each gets a request: a value, a key inside a
    // value, and the path of an update.
    Completions value, key, update;
    db.GetReference("ok").SetValue(json{{"name", bad}}, value.callback());
    db.GetReference("ok").SetValue(json{{bad, 1}}, key.callback());
    db.GetReference("ok").UpdateChildren({{"a/" + bad, 1}}, update.callback());
    for (int i = 0; i < 20; ++i) backend.Poll();
    for (const auto* c : {&value, &key, &update}) {
        EXPECT_EQ(c->calls, 1);
        EXPECT_EQ(c->last.code(), ErrorCode::InvalidArgument) << c->last.ToString();
    }
    // Writes to the same path again, to show that the refused requests left nothing there that
    // blocks later ones.
    EXPECT_TRUE(SetNow(backend, "ok", "still writable").ok());
}

TEST(CloudHardening, WritesAndTheWholeDatabaseHaveSizeLimits) {
    cloudtest::ScratchFolder folder;
    auto options = cloudtest::Polled();
    // The two limits apply separately: 2000 letters fail as a single write, while 900 letters pass
    // that limit and can fail only on the total.
    options.maxWriteBytes = 1000;
    options.maxDatabaseBytes = 2500;
    LocalBackend backend(folder.path(), options);
    cloudtest::SignIn(backend);
    EXPECT_EQ(SetNow(backend, "big", std::string(2000, 'x')).code(), ErrorCode::SizeLimitExceeded);
    EXPECT_TRUE(SetNow(backend, "a", std::string(900, 'a')).ok());
    EXPECT_TRUE(SetNow(backend, "b", std::string(900, 'b')).ok());
    // a and b already hold 1800 letters, and another 900 would make 2700, over the 2500 allowed
    // for the whole database.
    const Error full = SetNow(backend, "c", std::string(900, 'c'));
    EXPECT_EQ(full.code(), ErrorCode::SizeLimitExceeded) << full.ToString();
    // The refused write must leave no trace in the tree.
    EXPECT_EQ(backend.AdminGet("c"), json());
    EXPECT_TRUE(SetNow(backend, "a", nullptr).ok()) << "removing makes room";
    // With a gone, 900 + 900 = 1800 fits again, so the total follows removals and does not only
    // grow.
    EXPECT_TRUE(SetNow(backend, "c", std::string(900, 'c')).ok());
}

TEST(CloudHardening, AMultiPathUpdateIsCheckedPathByPath) {
    cloudtest::ScratchFolder folder;
    auto options = cloudtest::Polled();
    options.rules = AccessRules::FromJson(json::parse(R"({"writable": ["lobby"]})"));
    LocalBackend backend(folder.path(), options);
    // ranking is not writable under the rules set above and nobody is signed in yet, so the data
    // has to be put there by AdminSet.
    ASSERT_TRUE(backend.AdminSet("ranking", json{{"p1", 100}}).ok());
    cloudtest::SignIn(backend);
    Completions mixed, removal, root;
    auto& db = backend.Database();
    // One permitted path and one forbidden path in the same update. It has to be refused as a
    // whole, so lobby is checked below to be still empty.
    db.GetReference("").UpdateChildren({{"lobby/me", 1}, {"ranking/p1", 0}}, mixed.callback());
    // Removing counts as a write and needs the same permission.
    db.GetReference("ranking").RemoveValue(removal.callback());
    // The value names only lobby, but setting the root would replace ranking as well, so
    // permission for a child is not enough.
    db.GetReference("").SetValue(json{{"lobby", 1}}, root.callback());
    for (int i = 0; i < 20; ++i) backend.Poll();
    for (const auto* c : {&mixed, &removal, &root}) {
        EXPECT_EQ(c->calls, 1);
        EXPECT_EQ(c->last.code(), ErrorCode::PermissionDenied) << c->last.ToString();
    }
    EXPECT_EQ(backend.AdminGet("ranking"), (json{{"p1", 100}}));
    EXPECT_EQ(backend.AdminGet("lobby"), json());
    // Shows that the lobby rule does grant access, so the refusals above come from the other
    // paths.
    EXPECT_TRUE(SetNow(backend, "lobby/me", 1).ok());
}

TEST(CloudHardening, ABrokenFileIsKeptAsideAndReportedNeverThrownOrOverwritten) {
    struct Case {
        const char* file;
        std::string content;
    };
    // Some contents cannot be read as JSON numbers or nest far too deep, such as 1e999, which no
    // double can hold. Others are correct JSON with a wrong type, a missing part or a time out of
    // range, so parsing alone would not find them.
    const Case cases[] = {
        {"database.json", R"({"format":"1","tree":{}})"},
        {"database.json", R"({"format":1,"tree":{"a":1e999}})"},
        {"database.json", "{\"format\":1,\"tree\":" + std::string(100000, '[') + "}"},
        {"session.json", R"({"uid":"u1","isAnonymous":"yes"})"},
        {"accounts.json", R"({"users":{"u1":5}})"},
        {"accounts.json", R"({"users":{"u1":{"email":7}}})"},
        {"accounts.json", R"({"accounts":{}})"},
        {"device/remote_config.json", R"({"lastFetchTime":"x"})"},
        {"device/remote_config.json", R"({"lastFetchTime":9223372036854775000})"},
        // Past what the clock holds (its nanoseconds would overflow), below 2^62.
        {"device/remote_config.json", R"({"lastFetchTime":100000000000000000})"},
        {"device/remote_config.json", R"({"lastSuccessTime":100000000000000000})"},
        {"device/remote_config.json", R"({"lastFetchTime":-1})"},
        {"device/remote_config.json", R"({"haveFetched":"yes"})"},
    };
    for (const auto& c : cases) {
        // Cut to 60 characters, because one case holds 100000 brackets.
        SCOPED_TRACE(std::string(c.file) + " " + c.content.substr(0, 60));
        // A new folder for each case, so that exactly one problem and one kept file can be
        // expected.
        cloudtest::ScratchFolder folder;
        const auto file = folder.path() / c.file;
        WriteFile(file, c.content);
        // Declared apart from its creation because ASSERT_NO_THROW puts its statement in a scope
        // of its own.
        std::unique_ptr<LocalBackend> backend;
        ASSERT_NO_THROW(backend =
                            std::make_unique<LocalBackend>(folder.path(), cloudtest::Polled()));
        ASSERT_EQ(backend->problems().size(), 1u);
        EXPECT_NE(backend->problems()[0].find("kept aside"), std::string::npos)
            << backend->problems()[0];
        // The file set aside stays in the folder of the broken one, so for remote_config.json the
        // search is in device and not at the top.
        EXPECT_EQ(KeptAside(file.parent_path(), file.filename().string()), 1u);

        // Every service still answers, once.
        int signIns = 0;
        // Only the number of answers matters here. No such account was created in this folder, so
        // the outcome of the sign-in is not checked.
        backend->Auth().SignInWithEmailAndPassword("player@local.invalid", "secret-1",
                                                   [&](const Result<User>&) { ++signIns; });
        int fetches = 0;
        backend->RemoteConfig().Fetch(std::chrono::seconds(60), [&](const Error&) { ++fetches; });
        for (int i = 0; i < 20; ++i) backend->Poll();
        EXPECT_EQ(signIns, 1);
        EXPECT_EQ(fetches, 1);
        cloudtest::SignIn(*backend);
        // A write has to succeed even where database.json was the broken file, so the backend must
        // have gone on with a usable tree.
        EXPECT_TRUE(SetNow(*backend, "fresh", 1).ok());
    }
}

}  // namespace
