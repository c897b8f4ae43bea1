// Storage, remote configuration, analytics and push messaging of the local backend.
#include <gtest/gtest.h>

#include <fstream>

#include "cloud_test_support.h"
#include "platform/settings/settings.h"

using namespace eng::cloud;
using cloudtest::PollUntil;
using nlohmann::json;

namespace {

// Turns a callback call into a plain return value: start gets a callback that stores the result,
// and the backend is polled until it has run. The caller must name T, as it can't be deduced from
// a lambda. If no answer comes, the test is marked failed and a default T is returned. The
// callback refers to locals of this function, so it must not run after the return.
template <class T>
T Await(LocalBackend& backend, const std::function<void(std::function<void(const T&)>)>& start) {
    bool done = false;
    T out{};
    start([&](const T& r) {
        out = r;
        done = true;
    });
    PollUntil(backend, [&] { return done; });
    EXPECT_TRUE(done);
    return out;
}

// A file that can't be opened gives an empty list, and a last line without a line break still
// counts.
std::vector<std::string> Lines(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

}  // namespace

TEST(CloudStorage, BytesByPathWithASizeLimit) {
    cloudtest::ScratchFolder folder;
    LocalBackend backend(folder.path(), cloudtest::Polled());
    cloudtest::SignIn(backend);
    auto& storage = backend.Storage();
    // Fills the content with a byte that isn't ASCII, so any treatment as text would show up in
    // the comparison.
    const std::string png(2000, '\x89');
    auto put =
        Await<Error>(backend, [&](auto cb) { storage.PutBytes("images/heal.png", png, cb); });
    ASSERT_TRUE(put.ok()) << put.ToString();
    // Stored bytes are an ordinary file whose place below storageFolder() is the storage path.
    EXPECT_TRUE(std::filesystem::exists(backend.storageFolder() / "images" / "heal.png"));

    using Bytes = Result<std::string>;
    EXPECT_EQ(
        Await<Bytes>(backend, [&](auto cb) { storage.GetBytes("images/heal.png", 1 << 20, cb); })
            .value,
        png);
    // The limit is one byte below the 2000 stored ones. The answer is an error, not a shortened
    // content.
    auto tooBig =
        Await<Bytes>(backend, [&](auto cb) { storage.GetBytes("images/heal.png", 1999, cb); });
    EXPECT_EQ(tooBig.error.code(), ErrorCode::SizeLimitExceeded);
    auto missing =
        Await<Bytes>(backend, [&](auto cb) { storage.GetBytes("images/none.png", 100, cb); });
    EXPECT_EQ(missing.error.code(), ErrorCode::NotFound);
    EXPECT_NE(missing.error.message().find("does not exist"), std::string::npos);

    // Paths that climb out, are empty or absolute, or use a backslash are refused. The refusal
    // arrives through the callback like any other result.
    for (const char* bad : {"../outside", "a/../../b", "", "/abs", "a\\b"}) {
        auto e = Await<Error>(backend, [&](auto cb) { storage.PutBytes(bad, "x", cb); });
        EXPECT_EQ(e.code(), ErrorCode::InvalidArgument) << bad;
    }
    // Being refused isn't enough: the attempt must also have left no file behind.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "outside"));

    EXPECT_TRUE(
        Await<Error>(backend, [&](auto cb) { storage.Delete("images/heal.png", cb); }).ok());
    // Deleting is not idempotent; the second call reports that the object is gone.
    EXPECT_EQ(Await<Error>(backend, [&](auto cb) { storage.Delete("images/heal.png", cb); }).code(),
              ErrorCode::NotFound);
}

TEST(CloudRemoteConfig, DefaultsFetchActivateAndTypedValues) {
    cloudtest::ScratchFolder folder;
    LocalBackend backend(folder.path(), cloudtest::Polled());
    auto& config = backend.RemoteConfig();
    config.SetDefaults({{"open_close", ""}, {"limit", "5"}});
    // The source tells where a value came from: Default for one given by SetDefaults, Static for a
    // key nobody has set.
    EXPECT_EQ(config.GetValue("limit").source, ValueSource::Default);
    EXPECT_EQ(config.GetLong("limit"), 5);
    EXPECT_EQ(config.GetValue("unknown").source, ValueSource::Static);
    EXPECT_EQ(config.GetInfo().lastFetchStatus, FetchStatus::NoFetchYet);

    // The values have mixed JSON types here, but readers get them as text: the object comes back
    // as JSON text and is parsed again below, and the number 12 is read with GetLong.
    backend.WriteRemoteConfig({{"open_close", {{"close_shop_all", 1}}},
                               {"limit", 12},
                               {"ratio", "0.25"},
                               {"flag", true},
                               {"name", "spring"}});
    EXPECT_TRUE(
        Await<Error>(backend, [&](auto cb) { config.Fetch(std::chrono::minutes(15), cb); }).ok());
    EXPECT_EQ(config.GetInfo().lastFetchStatus, FetchStatus::Success);
    EXPECT_EQ(config.GetLong("limit"), 5) << "fetched values wait for Activate";

    // Activate is what makes fetched values visible, and its result says whether that changed
    // anything.
    auto changed = Await<Result<bool>>(backend, [&](auto cb) { config.Activate(cb); });
    EXPECT_TRUE(changed.value);
    EXPECT_EQ(json::parse(config.GetString("open_close")), (json{{"close_shop_all", 1}}));
    EXPECT_EQ(config.GetLong("limit"), 12);
    EXPECT_DOUBLE_EQ(config.GetDouble("ratio"), 0.25);
    EXPECT_TRUE(config.GetBool("flag"));
    // "spring" isn't a word that reads as true, so the flag is false and no error is raised.
    EXPECT_FALSE(config.GetBool("name"));
    EXPECT_EQ(config.GetValue("name").source, ValueSource::Remote);
    // Nothing was fetched since the last activation, so the second call reports no change.
    EXPECT_EQ(Await<Result<bool>>(backend, [&](auto cb) { config.Activate(cb); }).value, false);
}

TEST(CloudRemoteConfig, CacheExpirationFailuresAndTheNextRun) {
    cloudtest::ScratchFolder folder;
    auto now = std::chrono::system_clock::time_point(std::chrono::hours(480000));
    auto options = cloudtest::Polled();
    // Captures now by reference, so adding to it below moves the backend's clock without any
    // waiting.
    options.utcNow = [&] { return now; };
    {
        LocalBackend backend(folder.path(), options);
        auto& config = backend.RemoteConfig();
        backend.WriteRemoteConfig({{"v", "one"}});
        ASSERT_TRUE(Await<Error>(backend, [&](auto cb) {
                        config.Fetch(std::chrono::minutes(15), cb);
                    }).ok());
        Await<Result<bool>>(backend, [&](auto cb) { config.Activate(cb); });

        backend.WriteRemoteConfig({{"v", "two"}});
        // Five minutes is less than the 15 asked for, so Fetch succeeds from its cache and the
        // changed "two" isn't picked up.
        now += std::chrono::minutes(5);
        ASSERT_TRUE(Await<Error>(backend, [&](auto cb) {
                        config.Fetch(std::chrono::minutes(15), cb);
                    }).ok());
        Await<Result<bool>>(backend, [&](auto cb) { config.Activate(cb); });
        EXPECT_EQ(config.GetString("v"), "one") << "within the cache expiration nothing is fetched";

        { std::ofstream(backend.remoteConfigFile()) << "{broken"; }
        // Now 25 minutes have passed since the first fetch, so the cache has expired and the
        // broken file is really read. The inner block above closed the stream, which puts the text
        // on disk first.
        now += std::chrono::minutes(20);
        auto failed =
            Await<Error>(backend, [&](auto cb) { config.Fetch(std::chrono::minutes(15), cb); });
        EXPECT_FALSE(failed.ok());
        EXPECT_NE(failed.message().find("remote_config.json"), std::string::npos);
        EXPECT_EQ(config.GetInfo().lastFetchStatus, FetchStatus::Failure);
        // A failed attempt is recorded with its time too, not just a successful one.
        EXPECT_EQ(config.GetInfo().lastFetchTime, now);
        EXPECT_EQ(config.GetString("v"), "one") << "a failed fetch keeps the values";
    }
    // The server's file is still broken at this point, so "one" can only come from what the device
    // saved. The status of the last fetch also survives the restart.
    LocalBackend next(folder.path(), options);
    EXPECT_EQ(next.RemoteConfig().GetString("v"), "one") << "the device keeps what was activated";
    EXPECT_EQ(next.RemoteConfig().GetInfo().lastFetchStatus, FetchStatus::Failure);
}

TEST(CloudRemoteConfig, TextReadingRules) {
    struct Case {
        const char* text;
        double number;
        std::int64_t integer;
        bool flag;
    };
    // Number, integer and flag are read independently. "true" is a flag but reads as the number 0,
    // and 7 is a number but no true flag. "2.9" is cut to 2, not rounded, and spaces around a
    // number are ignored. The long tick count must come out exact as an integer, so it can't be
    // read through a double, which holds 53 bits. Unreadable and empty texts give zero and false.
    const Case cases[] = {{"1", 1, 1, true},
                          {"0", 0, 0, false},
                          {"true", 0, 0, true},
                          {"Yes", 0, 0, true},
                          {"off", 0, 0, false},
                          {"2.9", 2.9, 2, false},
                          {"638412345678901234", 638412345678901234.0, 638412345678901234LL, false},
                          {" 7 ", 7, 7, false},
                          {"abc", 0, 0, false},
                          {"", 0, 0, false}};
    for (const auto& c : cases) {
        ConfigValue v{c.text, ValueSource::Remote};
        EXPECT_DOUBLE_EQ(v.AsDouble(), c.number) << c.text;
        EXPECT_EQ(v.AsLong(), c.integer) << c.text;
        EXPECT_EQ(v.AsBool(), c.flag) << c.text;
    }
}

TEST(CloudAnalytics, EventsGoToAJsonLinesLogAndAreRecorded) {
    cloudtest::ScratchFolder folder;
    {
        LocalBackend backend(folder.path(), cloudtest::Polled());
        // The id set here is written with the events that follow, as the "user" entry checked
        // below.
        backend.Analytics().SetUserId("dev1");
        backend.Analytics().LogEvent({"StageProgress", {{"Map 3", std::string("Stage 7")}}});
        // Coin is above the 32-bit range on purpose, to see that it stays a 64-bit integer both in
        // memory and in the log.
        backend.Analytics().LogEvent({"PlayerEquipComplete",
                                      {{"User", std::string("dev1")},
                                       {"Coin", std::int64_t{9000000000}},
                                       {"Gem", std::int64_t{3}}}});
        const auto recorded = backend.RecordedEvents();
        ASSERT_EQ(recorded.size(), 2u);
        EXPECT_EQ(recorded[1].parameters[1].name, "Coin");
        // std::get throws if the parameter holds another type, so this checks the stored type
        // along with the value.
        EXPECT_EQ(std::get<std::int64_t>(recorded[1].parameters[1].value), 9000000000);
    }
    // The first backend is closed by now; the new one must append to its log and not start it
    // afresh.
    LocalBackend again(folder.path(), cloudtest::Polled());
    again.Analytics().LogEvent("Third");
    const auto lines = Lines(again.analyticsFile());
    ASSERT_EQ(lines.size(), 3u) << "appended across runs";
    // ordered_json keeps the order of the file. Plain json sorts its keys and would show Coin,
    // Gem, User, hiding the order being checked.
    const auto second = nlohmann::ordered_json::parse(lines[1]);
    EXPECT_EQ(second["name"], "PlayerEquipComplete");
    EXPECT_EQ(second["user"], "dev1");
    EXPECT_EQ(second["params"].dump(), R"({"User":"dev1","Coin":9000000000,"Gem":3})")
        << "in the order given";
    EXPECT_EQ(json::parse(lines[0])["params"]["Map 3"], "Stage 7");
    // The log holds all three events, but RecordedEvents covers this backend object's own run
    // only.
    EXPECT_EQ(again.RecordedEvents().size(), 1u);
}

TEST(CloudMessaging, TokenAndMessageHooks) {
    cloudtest::ScratchFolder folder;
    std::string firstToken;
    {
        LocalBackend backend(folder.path(), cloudtest::Polled());
        std::vector<std::string> tokens;
        std::vector<std::string> bodies;
        // No hook is set yet, so the message has to be held back and then handed over before later
        // ones.
        backend.DeliverPushMessage({"server", "m1", "Hi", "early", {}});  // waits for a hook
        backend.Messaging().SetTokenHook([&](const std::string& t) { tokens.push_back(t); });
        backend.Messaging().SetMessageHook([&](const PushMessage& m) { bodies.push_back(m.body); });
        // With polled delivery, setting a hook never calls it directly, although a message is
        // already waiting. The calls come from PollUntil below.
        EXPECT_TRUE(tokens.empty() && bodies.empty()) << "hooks run through the delivery policy";
        backend.DeliverPushMessage({"server", "m2", "Hi", "late", {{"k", "v"}}});
        // The token hook is called once with the current token, without any refresh having been
        // asked for.
        PollUntil(backend, [&] { return bodies.size() == 2 && tokens.size() == 1; });
        EXPECT_EQ(bodies, (std::vector<std::string>{"early", "late"}));
        ASSERT_EQ(tokens.size(), 1u);
        firstToken = tokens[0];
        EXPECT_EQ(firstToken, backend.pushToken());
        backend.RefreshPushToken();
        PollUntil(backend, [&] { return tokens.size() == 2; });
        ASSERT_EQ(tokens.size(), 2u);
        EXPECT_NE(tokens[1], firstToken);
        // Remembers the refreshed token, so the reopened backend is checked against the latest one
        // and not the first.
        firstToken = tokens[1];
    }
    LocalBackend again(folder.path(), cloudtest::Polled());
    EXPECT_EQ(again.pushToken(), firstToken) << "the token belongs to the device";
}

TEST(CloudBackendInterface, TheGameSeesOnlyTheInterface) {
    cloudtest::ScratchFolder folder;
    auto local = std::make_unique<LocalBackend>(folder.path(), cloudtest::Polled());
    // The calls under test go through the interface; the local pointer is kept for polling and for
    // adding a fault, which the interface isn't used for.
    Backend& backend = *local;
    bool available = false;
    backend.CheckDependencies([&](const Error& e) { available = e.ok(); });
    PollUntil(*local, [&] { return available; });
    EXPECT_TRUE(available);

    // Makes the next dependency check fail with the given error, which must reach the caller with
    // its code unchanged.
    local->AddFault({Operation::CheckDependencies, "", FaultAction::Fail,
                     Error(ErrorCode::Unavailable, "no services on this device"), 0, 1});
    Error error;
    backend.CheckDependencies([&](const Error& e) { error = e; });
    // A default Error counts as ok, so a failed state is the sign that the callback has run.
    PollUntil(*local, [&] { return !error.ok(); });
    EXPECT_EQ(error.code(), ErrorCode::Unavailable);
}

TEST(CloudBackendSettings, OptionsComeFromSettings) {
    // The options are read from the nested "cloud" and "local" sections; latencyMs is a plain
    // number of milliseconds.
    eng::Settings settings(json{{"cloud",
                                 {{"local",
                                   {{"delivery", "Polled"},
                                    {"latencyMs", 250},
                                    {"maxWriteBytes", 4096},
                                    {"maxDatabaseBytes", 1 << 20},
                                    {"rules", {{"owner", {"users/$owner"}}}}}}}}});
    auto options = LocalBackendOptionsFromSettings(settings);
    EXPECT_EQ(options.delivery, Delivery::Polled);
    EXPECT_EQ(options.latency, std::chrono::milliseconds(250));
    EXPECT_EQ(options.rules.owner, std::vector<std::string>{"users/$owner"});
    EXPECT_EQ(options.maxWriteBytes, 4096u);
    EXPECT_EQ(options.maxDatabaseBytes, std::size_t{1} << 20);

    // Empty settings are valid: delivery then runs on a worker thread and writing needs a
    // signed-in user.
    auto defaults = LocalBackendOptionsFromSettings(eng::Settings());
    EXPECT_EQ(defaults.delivery, Delivery::WorkerThread);
    EXPECT_TRUE(defaults.rules.signedInToWrite);

    eng::Settings bad(json{{"cloud", {{"local", {{"delivery", "Sometimes"}}}}}});
    // An unknown delivery name is an error and doesn't fall back to the default.
    EXPECT_THROW(LocalBackendOptionsFromSettings(bad), std::invalid_argument);
}
