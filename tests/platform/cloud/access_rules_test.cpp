// Access rules of the local database, with the owner-keyed layout the game uses.
#include <gtest/gtest.h>

#include "cloud_test_support.h"

using namespace eng::cloud;
using cloudtest::GetNow;
using cloudtest::PollUntil;
using cloudtest::SetNow;
using nlohmann::json;

namespace {

// The game's nodes: the owner key is the device id that the node layout names.
AccessRules GameLayoutRules() {
    return AccessRules::FromJson(json::parse(R"({
        "signedInToWrite": true,
        "owner": ["userinfo/$owner", "pvp_user/$owner", "*/pvp_user/$owner",
                  "pvp_score/*/*/$owner", "*/pvp_score/*/*/$owner",
                  "dungeon_score/*/*/$owner", "*/dungeon_score/*/*/$owner",
                  "chat_report/$owner", "log/$owner"],
        "ownerField": [{"path": "data_continue/*", "field": "uid"},
                       {"path": "gamecenter_key/*", "field": "uid"},
                       {"path": "chat/*/*/*", "field": "uid"}],
        "readOnly": ["dungeon_data"],
        "handover": [{"path": "data_continue/*", "field": "uid"},
                     {"path": "gamecenter_key/*", "field": "uid"}]
    })"));
}

// Runs a backend on a scratch folder that outlives it, so a test can close the backend and open it
// again as another device with the stored data, accounts and claims still there.
class CloudAccessRules : public ::testing::Test {
  protected:
    void SetUp() override { Open("devA"); }
    // The backend as the device `deviceId` runs it (the folder stands for the server).
    void Open(const std::string& deviceId) {
        // The old backend must be gone before the new one opens the same folder; assigning
        // straight to backend_ would build the new one while the old one still lived.
        backend_.reset();
        auto options = cloudtest::Polled();
        options.rules = GameLayoutRules();
        options.deviceId = deviceId;
        options.seed += ++opened_;  // each run makes other user ids
        backend_ = std::make_unique<LocalBackend>(folder_.path(), options);
    }
    // Signs out, and in as a new anonymous user on another device.
    std::string BecomeNewUser(const std::string& deviceId = "devB") {
        // The session is kept in the folder, so without this sign-out the reopened backend would
        // start with the former user and the anonymous sign-in would return that same user.
        backend_->Auth().SignOut();
        Open(deviceId);
        return cloudtest::SignIn(*backend_);
    }
    // Writes as whoever is signed in now and waits for the completion; the Admin calls in the
    // tests go round the rules instead.
    ErrorCode Write(const std::string& path, json value) {
        return SetNow(*backend_, path, std::move(value)).code();
    }

    // Declared before backend_ so that it is destroyed after it: the backend closes first, then
    // the folder is deleted.
    cloudtest::ScratchFolder folder_;
    std::unique_ptr<LocalBackend> backend_;
    // Number of backends opened so far. It is added to the seed, so the first run uses 43 and the
    // second 44.
    int opened_ = 0;
};

}  // namespace

TEST_F(CloudAccessRules, AUserCannotWriteAnotherUsersOwnerKeyedNodes) {
    const std::string alice = cloudtest::SignIn(*backend_);
    ASSERT_EQ(Write("userinfo/devA", {{"nick", "alice"}}), ErrorCode::None);
    // No claim was asked for: the first accepted write under a key, made on the device of that
    // name, records the user as its holder.
    EXPECT_EQ(backend_->AdminClaims().at("devA"), std::set<std::string>{alice});

    BecomeNewUser();
    struct Case {
        const char* path;
        ErrorCode expected;
    };
    const Case cases[] = {
        {"userinfo/devA", ErrorCode::PermissionDenied},
        {"userinfo/devA/nick", ErrorCode::PermissionDenied},
        {"pvp_user/devA", ErrorCode::PermissionDenied},     // one claim covers every node of devA
        {"s2/pvp_user/devA", ErrorCode::PermissionDenied},  // under a season root
        {"pvp_score/year_2020/week_007/devA", ErrorCode::PermissionDenied},
        {"chat_report/devA", ErrorCode::PermissionDenied},
        {"userinfo/devB", ErrorCode::None},
        {"pvp_user/devB", ErrorCode::None},
        // Only the device a key names may claim it: no squatting on another device's key.
        {"userinfo/devC", ErrorCode::PermissionDenied},
        {"s2/pvp_user/devC", ErrorCode::PermissionDenied},
        // Default deny: no rule covers these.
        {"open_node/anything", ErrorCode::PermissionDenied},
        {"", ErrorCode::PermissionDenied},
    };
    // These run in order as the second user on devB. The devB rows succeed because the device
    // matches the key, the devA rows fail on the first user's claim, and the empty path is the
    // root of the database.
    for (const auto& c : cases) {
        EXPECT_EQ(Write(c.path, {{"v", 1}}), c.expected) << c.path;
    }
    EXPECT_EQ(backend_->AdminGet("userinfo/devA"), (json{{"nick", "alice"}})) << "left untouched";

    // Writes above owner nodes are checked for every owner node they change.
    EXPECT_EQ(Write("userinfo", {{"devB", {{"v", 2}}}}), ErrorCode::PermissionDenied)
        << "replacing the whole node would delete devA";
    bool updated = false;
    Error updateError;
    // An update touches just the paths it lists. Here that is devB/v, so devA is not affected and
    // the write is allowed, unlike the replacement of the whole node above.
    backend_->Database()
        .GetReference("userinfo")
        .UpdateChildren({{"devB/v", 3}}, [&](const Error& e) {
            updateError = e;
            updated = true;
        });
    // The completion is delivered by polling, so the error may be read only after this has
    // returned true.
    ASSERT_TRUE(PollUntil(*backend_, [&] { return updated; }));
    EXPECT_TRUE(updateError.ok()) << updateError.ToString();
}

TEST_F(CloudAccessRules, ClaimsSurviveARestart) {
    cloudtest::SignIn(*backend_);
    ASSERT_EQ(Write("userinfo/devA", {{"nick", "alice"}}), ErrorCode::None);
    const std::string bob = BecomeNewUser();
    // Reopened without signing out: bob is still the user, and what the backend knows about devA
    // now has to come from the folder.
    Open("devB");
    EXPECT_EQ(Write("userinfo/devA", {{"nick", "bob"}}), ErrorCode::PermissionDenied);
    // A grant adds bob to the holders of devA, so the very write that was just refused goes
    // through, although his device is devB.
    ASSERT_TRUE(backend_->AdminGrant("devA", bob).ok()) << "an operator moves the account";
    EXPECT_EQ(Write("userinfo/devA", {{"nick", "bob"}}), ErrorCode::None);
}

TEST_F(CloudAccessRules, WritesNeedASignedInUserAndReadOnlyNodesRefuseEveryone) {
    EXPECT_EQ(Write("open_node", 1), ErrorCode::PermissionDenied);
    cloudtest::SignIn(*backend_);
    EXPECT_EQ(Write("dungeon_data/week_001/bot", {{"battle_rate", 5}}),
              ErrorCode::PermissionDenied);
    EXPECT_TRUE(backend_->AdminSet("dungeon_data/week_001/bot", {{"battle_rate", 5}}).ok())
        << "operators fill it";
    // Read-only limits writes alone: the signed-in player can still read what the operator stored.
    auto r = GetNow(*backend_, backend_->Database().GetReference("dungeon_data/week_001"));
    EXPECT_TRUE(r.ok() && r.value.exists());
}

TEST_F(CloudAccessRules, ValuesThatNameTheirOwnerMustNameTheWriter) {
    cloudtest::SignIn(*backend_);
    // This write claims devA for the first user; the chat message after it is accepted because its
    // uid names a key that the writer holds.
    ASSERT_EQ(Write("userinfo/devA", {{"nick", "alice"}}), ErrorCode::None);
    EXPECT_EQ(Write("chat/Eng/channel_1/100", {{"uid", "devA"}, {"msg", "hi"}}), ErrorCode::None);

    BecomeNewUser();
    // Three refusals with different causes: the uid names another user's key, there is no uid at
    // all, and the stored message belongs to devA. In the last one the new value does name devB,
    // so the value being replaced must be checked as well as the new one.
    EXPECT_EQ(Write("chat/Eng/channel_1/101", {{"uid", "devA"}, {"msg", "fake"}}),
              ErrorCode::PermissionDenied);
    EXPECT_EQ(Write("chat/Eng/channel_1/101", {{"msg", "no sender"}}), ErrorCode::PermissionDenied);
    EXPECT_EQ(Write("chat/Eng/channel_1/100", {{"uid", "devB"}, {"msg", "overwrite"}}),
              ErrorCode::PermissionDenied);
    // The new user has written nothing under devB before this, so a uid naming the user's own
    // device is enough.
    EXPECT_EQ(Write("chat/Eng/channel_1/102", {{"uid", "devB"}, {"msg", "mine"}}), ErrorCode::None);
}

TEST_F(CloudAccessRules, ReadingACodeHandsItsOwnerKeyOverButCodesCannotBeListed) {
    cloudtest::SignIn(*backend_);
    ASSERT_EQ(Write("userinfo/devA", {{"nick", "alice"}}), ErrorCode::None);
    // Push only makes a new key here; the record is stored by the write that follows.
    auto code = backend_->Database().GetReference("data_continue").Push();
    ASSERT_EQ(Write("data_continue/" + code.key(), {{"uid", "devA"}, {"code", code.key()}}),
              ErrorCode::None);

    const std::string bob = BecomeNewUser();
    auto& db = backend_->Database();
    // Whoever reads a code gets the account, so codes must not be found by browsing. The whole
    // list, a query for its last entry and a read of the root, which contains the list, are all
    // refused.
    EXPECT_EQ(GetNow(*backend_, db.GetReference("data_continue")).error.code(),
              ErrorCode::PermissionDenied);
    EXPECT_EQ(GetNow(*backend_, db.GetReference("data_continue").OrderByKey().LimitToLast(1))
                  .error.code(),
              ErrorCode::PermissionDenied);
    EXPECT_EQ(GetNow(*backend_, db.GetReference("")).error.code(), ErrorCode::PermissionDenied);
    // Tried before the code is read, to show that it is the read that changes the outcome of the
    // same write further down.
    EXPECT_EQ(Write("userinfo/devA", {{"nick", "bob"}}), ErrorCode::PermissionDenied);

    auto record = GetNow(*backend_, db.GetReference("data_continue/" + code.key()));
    ASSERT_TRUE(record.ok());
    EXPECT_EQ(record.value.Child("uid").value(), "devA");
    EXPECT_EQ(Write("userinfo/devA", {{"nick", "bob"}}), ErrorCode::None)
        << "the code moved the account";
    // Checks that bob is now among the holders; it does not say whether the first user still is.
    EXPECT_TRUE(backend_->AdminClaims().at("devA").count(bob));
}

TEST(CloudAccessRulesParsing, BadRulesAreRefusedWithTheReason) {
    // In order: no $owner segment, two of them, an empty path segment, an entry without its field,
    // a string in place of a boolean, and an array in place of the rules object.
    const char* bad[] = {
        R"({"owner": ["userinfo/x"]})",  R"({"owner": ["a/$owner/$owner"]})",
        R"({"readOnly": ["a//b"]})",     R"({"ownerField": [{"path": "a/*"}]})",
        R"({"signedInToWrite": "yes"})", R"([])",
    };
    for (const char* text : bad) {
        EXPECT_THROW(AccessRules::FromJson(json::parse(text)), std::invalid_argument) << text;
    }
    cloudtest::ScratchFolder folder;
    LocalBackendOptions options;
    // Rules filled in directly never pass through FromJson, so the constructor has to check them
    // too.
    options.rules.owner = {"no_owner_segment"};
    EXPECT_THROW(LocalBackend(folder.path(), options), std::invalid_argument);
}

// The operator's key: even the device that the key names, or a user an operator granted
// it, may not write as "gm"; the operator's own writes still land.
TEST(CloudReservedKeys, NoPlayerWritesAsAReservedOwner) {
    cloudtest::ScratchFolder folder;
    auto options = cloudtest::Polled();
    options.rules = GameLayoutRules();
    // The game layout has no reserved list, so it is added here. The device id and the grant below
    // are the two ways a player could otherwise come to hold the key.
    options.rules.reserved = {"gm"};
    options.deviceId = "gm";
    LocalBackend backend(folder.path(), options);
    const std::string user = cloudtest::SignIn(backend);
    ASSERT_TRUE(backend.AdminGrant("gm", user).ok());
    struct Case {
        const char* path;
        json value;
    };
    // One case each for a key named by a field, by the path and by a handover record.
    const Case cases[] = {
        {"chat/Eng/channel_1/100", {{"uid", "gm"}, {"msg", "Maintenance"}}},
        {"userinfo/gm", {{"nick", "op"}}},
        {"data_continue/code1", {{"uid", "gm"}, {"code", "code1"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SetNow(backend, c.path, c.value).code(), ErrorCode::PermissionDenied) << c.path;
        // The refusal must also leave nothing behind in the database.
        EXPECT_TRUE(backend.AdminGet(c.path).is_null()) << c.path;
    }
    EXPECT_TRUE(backend.AdminSet("chat/Eng/channel_1/100", cases[0].value).ok());
}

TEST(CloudReservedKeys, RulesReadAndCheckTheReservedList) {
    EXPECT_EQ(AccessRules::FromJson(json::parse(R"({"reserved": ["gm"]})")).reserved,
              std::vector<std::string>{"gm"});
    // Parsed, written out and parsed again: the list must survive ToJson.
    EXPECT_EQ(AccessRules::FromJson(AccessRules::FromJson(json::parse(R"({"reserved": ["gm"]})"))
                                        .ToJson())
                  .reserved,
              std::vector<std::string>{"gm"});
    // A key is a single path segment, so one with a slash is refused, and so is a bare string
    // where a list is expected.
    EXPECT_THROW(AccessRules::FromJson(json::parse(R"({"reserved": ["a/b"]})")),
                 std::invalid_argument);
    EXPECT_THROW(AccessRules::FromJson(json::parse(R"({"reserved": "gm"})")),
                 std::invalid_argument);
}
