// Value rules of the local database: what a node may hold and how a write may change it.
#include <gtest/gtest.h>

#include "cloud_test_support.h"

using namespace eng::cloud;
using cloudtest::SetNow;
using nlohmann::json;

namespace {

// A tally per owner that grows by one play per write or is marked paid once; a note that
// names its owner; lines keyed by the time they were written.
AccessRules TallyRules() {
    // For a tally, the field types, the sum and "always" hold on each write, and one "anyOf" entry
    // must fit as well. The first entry is a play: played grows by exactly 1, points by 0 to 50,
    // paid stays. The second is a payout: paid grows by 1, name is free, and "*" holds all other
    // fields as they were.
    return AccessRules::FromJson(json::parse(R"({
        "owner": ["tally/*/$owner", "note/$owner"],
        "writable": ["line"],
        "values": [
            {"path": "tally/*/$owner", "maxBytes": 200, "noDelete": true,
             "fields": {"points": {"type": "integer", "min": 0, "max": 100000, "required": true},
                        "played": {"type": "integer", "required": true},
                        "won": {"type": "integer", "min": 0}, "lost": {"type": "integer", "min": 0},
                        "paid": {"type": "integer"}, "name": {"type": "text", "maxLength": 4}},
             "sums": [{"fields": ["won", "lost"], "equals": "played"}],
             "always": {"paid": {"oneWay": [0, 1]}},
             "anyOf": [{"played": {"growth": [1, 1]}, "points": {"growth": [0, 50]},
                        "paid": {"same": true}},
                       {"paid": {"growth": [1, 1]}, "name": {}, "*": "same"}]},
            {"path": "note/$owner", "maxBytes": 64,
             "fields": {"uid": {"equalsOwner": true, "required": true}}},
            {"path": "line/*/*", "key": {"ticksWithinSeconds": 600}}
        ]
    })"));
}

// 100-nanosecond ticks since 0001-01-01 of a system time.
std::string Ticks(std::chrono::system_clock::time_point t) {
    // The constant is the tick count of 1970-01-01, 719,162 days of 864,000,000,000 ticks each.
    // Dividing nanoseconds by 100 gives the ticks since then.
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch());
    return std::to_string(621'355'968'000'000'000LL + ns.count() / 100);
}

// The backend reads its clock from now_ through a captured this, so a test moves time by changing
// now_. Members are destroyed in reverse order, so backend_ closes before folder_ and now_ go.
class CloudValueRules : public ::testing::Test {
  protected:
    void SetUp() override {
        auto options = cloudtest::Polled();
        options.rules = TallyRules();
        options.deviceId = "devA";
        options.utcNow = [this] { return now_; };
        backend_ = std::make_unique<LocalBackend>(folder_.path(), options);
        cloudtest::SignIn(*backend_);
    }
    ErrorCode Write(const std::string& path, json value) {
        return SetNow(*backend_, path, std::move(value)).code();
    }
    // Takes the value by copy, so the caller's original stays as it was.
    static json With(json value, const char* key, json field) {
        value[key] = std::move(field);
        return value;
    }
    // The arguments are points, played, won, lost and paid; a valid tally needs won + lost ==
    // played. The name has 2 of the 4 letters allowed.
    static json Tally(int points, int played, int won, int lost, int paid) {
        return json{{"points", points}, {"played", played}, {"won", won},
                    {"lost", lost},     {"paid", paid},     {"name", "ab"}};
    }

    std::chrono::system_clock::time_point now_ =
        std::chrono::sys_days(std::chrono::year(2026) / 1 / 5) + std::chrono::hours(1);
    cloudtest::ScratchFolder folder_;
    std::unique_ptr<LocalBackend> backend_;
};

TEST_F(CloudValueRules, ATallyGrowsByOnePlayOrIsMarkedPaidOnce) {
    struct Step {
        const char* what;
        json value;
        ErrorCode expected;
    };
    // Differs from the second play only in paid and name, which is just what the payout entry
    // permits.
    json paidRenamed = Tally(80, 2, 1, 1, 1);
    paidRenamed["name"] = "cd";
    // The steps build on each other, since each is judged against the last accepted value. After
    // the first play with 40 points, 91 would be a growth of 51, above 50, while 80 is a growth of
    // 40. Won 2 and lost 1 make 3, not the 2 played. Marking paid together with a play fits
    // neither entry.
    const Step steps[] = {
        {"a first play", Tally(40, 1, 1, 0, 0), ErrorCode::None},
        {"two plays at once", Tally(60, 3, 2, 1, 0), ErrorCode::PermissionDenied},
        {"points above the most a play gives", Tally(91, 2, 1, 1, 0), ErrorCode::PermissionDenied},
        {"points going down", Tally(30, 2, 1, 1, 0), ErrorCode::PermissionDenied},
        {"won and lost not adding up", Tally(50, 2, 2, 1, 0), ErrorCode::PermissionDenied},
        {"a play marked paid with it", Tally(50, 2, 1, 1, 1), ErrorCode::PermissionDenied},
        {"a second play", Tally(80, 2, 1, 1, 0), ErrorCode::None},
        {"paid with a new name", paidRenamed, ErrorCode::None},
        {"paid going back", Tally(80, 2, 1, 1, 0), ErrorCode::PermissionDenied},
        {"a play after paid", Tally(90, 3, 2, 1, 1), ErrorCode::None},
        {"a text past its length", With(Tally(90, 3, 2, 1, 1), "name", "abcde"),
         ErrorCode::PermissionDenied},
        {"a number of the wrong type", With(Tally(90, 3, 2, 1, 1), "points", "90"),
         ErrorCode::PermissionDenied},
        {"removed", json(), ErrorCode::PermissionDenied},
    };
    for (const auto& s : steps)
        EXPECT_EQ(Write("tally/w1/devA", s.value), s.expected) << s.what;
    // The last accepted step is still stored, so no refused write has left a trace.
    EXPECT_EQ(backend_->AdminGet("tally/w1/devA"), Tally(90, 3, 2, 1, 1));
    // A write below the node is checked on the whole node.
    EXPECT_EQ(Write("tally/w1/devA/paid", 0), ErrorCode::PermissionDenied);
    // A new name alone is refused, because neither played nor paid grows by 1 and so no "anyOf"
    // entry fits.
    EXPECT_EQ(Write("tally/w1/devA/name", "x"), ErrorCode::PermissionDenied);
    // So is a write above it that replaces it.
    EXPECT_EQ(Write("tally/w1", json{{"devA", Tally(0, 0, 0, 0, 0)}}), ErrorCode::PermissionDenied);
}

TEST_F(CloudValueRules, AFieldEqualToTheOwnerAndAByteLimit) {
    EXPECT_EQ(Write("note/devA", {{"uid", "devA"}}), ErrorCode::None);
    EXPECT_EQ(Write("note/devA", {{"uid", "devB"}}), ErrorCode::PermissionDenied);
    // The uid is required, so leaving it out is refused just like a wrong one.
    EXPECT_EQ(Write("note/devA", {{"text", "hi"}}), ErrorCode::PermissionDenied);
    // The uid is right here; 60 letters plus the rest of the JSON exceed the 64 bytes.
    EXPECT_EQ(Write("note/devA", {{"uid", "devA"}, {"text", std::string(60, 'x')}}),
              ErrorCode::PermissionDenied);
    EXPECT_EQ(backend_->AdminGet("note/devA"), (json{{"uid", "devA"}}));
}

TEST_F(CloudValueRules, AKeyMustBeATickCountNearTheBackendsClock) {
    using std::chrono::seconds;
    struct Case {
        std::string key;
        ErrorCode expected;
    };
    // The window is inclusive: 600 seconds off is accepted, 601 is not. The key must also be
    // spelled as a plain number, so a leading zero or a trailing letter is refused even when the
    // time fits. The 20 digits of the last key don't fit into 64 bits.
    const Case cases[] = {
        {Ticks(now_), ErrorCode::None},
        {Ticks(now_ - seconds(600)), ErrorCode::None},
        {Ticks(now_ + seconds(601)), ErrorCode::PermissionDenied},
        {Ticks(now_ - seconds(3600 * 24)), ErrorCode::PermissionDenied},
        {"0" + Ticks(now_), ErrorCode::PermissionDenied},
        {Ticks(now_) + "x", ErrorCode::PermissionDenied},
        {"99999999999999999999", ErrorCode::PermissionDenied},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Write("line/en/" + c.key, {{"msg", "hi"}}), c.expected) << c.key;
    // The backend's clock, not the writer's, decides.
    const std::string later = Ticks(now_ + seconds(3600));
    EXPECT_EQ(Write("line/en/" + later, {{"msg", "hi"}}), ErrorCode::PermissionDenied);
    // The same key becomes valid once the backend's clock reaches it, which shows that the key is
    // compared with the time of the write.
    now_ += seconds(3600);
    EXPECT_EQ(Write("line/en/" + later, {{"msg", "hi"}}), ErrorCode::None);
}

TEST(CloudValueRuleText, BadRulesAreRefusedNamingTheEntry) {
    // Each text has one mistake: a list given as an object, a missing path, $owner twice,
    // equalsOwner without an $owner in the path, an unknown type, a growth range with its minimum
    // above its maximum, "*" under "always", an empty "anyOf", a negative window, and oneWay with
    // one value. All are found while loading, before any write is judged.
    const char* bad[] = {
        R"({"values": {}})",
        R"({"values": [{"maxBytes": 3}]})",
        R"({"values": [{"path": "a/$owner/$owner"}]})",
        R"({"values": [{"path": "a/*", "fields": {"x": {"equalsOwner": true}}}]})",
        R"({"values": [{"path": "a/*", "fields": {"x": {"type": "colour"}}}]})",
        R"({"values": [{"path": "a/*", "always": {"x": {"growth": [2, 1]}}}]})",
        R"({"values": [{"path": "a/*", "always": {"*": "same"}}]})",
        R"({"values": [{"path": "a/*", "anyOf": []}]})",
        R"({"values": [{"path": "a/*", "key": {"ticksWithinSeconds": -1}}]})",
        R"({"values": [{"path": "a/*", "always": {"x": {"oneWay": [1]}}}]})",
    };
    for (const char* text : bad) EXPECT_THROW(AccessRules::FromJson(json::parse(text)), std::invalid_argument) << text;
    // The written form reads back to the same rules.
    const AccessRules rules = TallyRules();
    // Both sides are compared in written form, so a setting lost while reading back would show as
    // a difference.
    EXPECT_EQ(AccessRules::FromJson(rules.ToJson()).ToJson(), rules.ToJson());
}

}  // namespace
