/*
 * Sets up a whole game run in a scratch folder and moves it on by frames. The constructor writes
 * and opens the master database, then gives the game's CloudBackend a local backend that reads its
 * times from the runtime's clock, so both sides agree on the time. A test calls Ready first and
 * then steps with Frame, Frames or Run, each of which polls the backend before it ticks the game.
 */
#pragma once
// A run on a manual clock with the player fixture's master data (plus a boss map, a season
// root and a second dungeon map), the game's CloudBackend over a local backend that
// answers when polled (or on its worker thread), with the game's access rules.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "app/app_uid.h"
#include "data/game_context.h"
#include "data/game_settings.h"
#include "data/master_database.h"
#include "data/master_database_fixture.h"
#include "net/cloud_backend.h"
#include "platform/cloud/frame_loop_executor.h"
#include "platform/cloud/local_backend.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "player/player_fixture.h"

namespace Brevik::testing {

// Each added row starts as a copy of its table's first row, so it has every column and only the
// differences are spelled out. The tables extended this way must therefore have at least one row.
inline Tables CloudTables() {
    Tables tables = PlayerTables();
    for (auto& [name, rows] : tables) {
        if (name == "MonsterMaster") {
            // A copy rather than a reference: the edits must not change the first row, and
            // push_back may move the rows.
            nlohmann::json boss = rows.front();
            boss["MonsterId"] = "boss_tower";
            boss["MonsterIndex"] = 90;
            boss["ResourceName"] = "mon_golem";
            // Overwritten so that the boss does not carry over the evolution and passives of the
            // row it was copied from.
            boss["EvolutionId"] = "";
            boss["Passive1"] = "";
            boss["Passive2"] = "";
            rows.push_back(boss);
        } else if (name == "MapMaster") {
            nlohmann::json boss = rows.front();
            boss["pid"] = 90;
            boss["MapType"] = "Boss";
            boss["MapId"] = 6;
            // Has to match the MonsterId given to the boss row above.
            boss["EnemyTower"] = "boss_tower";
            rows.push_back(boss);
        } else if (name == "DungeonMap") {
            nlohmann::json second = rows.front();
            second["pid"] = 2;
            second["MapId"] = 13;
            rows.push_back(second);
        }
    }
    // Added after the loop, because a push_back during the walk could invalidate the loop's
    // iterators.
    tables.push_back({"PVP_Server",
                      {nlohmann::json{{"pid", 1}, {"Year", 2020}, {"Week", 7}, {"RootAND", "s2"}},
                       nlohmann::json{{"pid", 2}, {"Year", 2020}, {"Week", 8}, {"RootAND", ""}},
                       nlohmann::json{{"pid", 3}, {"Year", 2020}, {"Week", 9}, {"RootAND", "a/b"}}}});
    return tables;
}

// The access rules the game ships (assets/settings.json).
inline eng::cloud::AccessRules ShippedRules() {
    // Read from the source tree, so the tests follow the rules file as it is edited. A missing
    // file or a missing level throws in parse or at, and no test runs with rules left out.
    std::ifstream in(std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "settings.json");
    const auto settings = nlohmann::json::parse(in);
    return eng::cloud::AccessRules::FromJson(settings.at("cloud").at("local").at("rules"));
}

class CloudRun : public ::testing::Test {
  protected:
    static constexpr float kFrame = 0.1f;

    explicit CloudRun(eng::cloud::Delivery delivery = eng::cloud::Delivery::Polled) {
        std::random_device rd;
        // Two random numbers in the name keep test processes that run side by side out of each
        // other's folders.
        root_ = ScratchRoot() / ("brevik-cloud-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(root_ / "persistent");
        eng::RuntimeOptions options;
        options.clock = std::make_shared<eng::ManualClock>();
        options.persistentDataPath = root_ / "persistent";
        options.streamingAssetsPath = root_ / "package";
        runtime_ = std::make_unique<eng::Runtime>(options);
        GameSettings::Current().Use(eng::Settings(nlohmann::json{
            {"docdb", {{"password", kMasterTestPassword}}},
            {"cloud", {{"account", {{"email", "op@local.invalid"}, {"password", "s3cret-word"}}}}}}));
        // The file has to be in place before Open reads it on the next statement.
        WriteDatabase(root_ / "persistent" / LocalDatabaseFile::kDataFolderName / "masterdb.db",
                      CloudTables());
        GameContext::MasterDatabase().Open();
        uid_ = AppUid::Get();
        eng::cloud::LocalBackendOptions o;
        o.delivery = delivery;
        o.rules = ShippedRules();
        o.deviceId = uid_;
        o.seed = 7;
        // The clock lambdas keep this bare pointer, so they may be called only while runtime_ is
        // alive.
        eng::Runtime* runtime = runtime_.get();
        o.monotonicSeconds = [runtime] { return runtime->clock().Monotonic(); };
        o.utcNow = [runtime] { return runtime->clock().UtcNow(); };
        if (delivery == eng::cloud::Delivery::WorkerThread)
            o.executor = eng::cloud::FrameLoopExecutor(*runtime);
        backend = std::make_shared<eng::cloud::LocalBackend>(root_ / "cloud", o);
        cloud().UseBackend(backend);
        // Fixed seeds here and in the backend options make the random choices repeat from run to
        // run.
        cloud().SeedRandom(3);
    }
    // The fixture lets go of the backend before the runtime that the backend's clock lambdas point
    // to, and the folder is removed last. The error code overload keeps a failed removal from
    // throwing out of the destructor.
    ~CloudRun() override {
        backend.reset();
        runtime_.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    CloudBackend& cloud() { return GameContext::CloudBackend(); }
    eng::Runtime& runtime() { return *runtime_; }
    const std::string& uid() const { return uid_; }

    // One frame: the backend answers what is due, then the game's frame runs.
    void Frame(float dt = kFrame) {
        // When a worker thread makes the replies, an idle poll gives it a little real time;
        // otherwise the frame budget could run out before the thread had its turn.
        if (backend->Poll() == 0 && worker_)
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        runtime_->Tick(dt);
    }
    // The condition is tested before each frame and once more after the last, so one that already
    // holds costs no frame. With the defaults the budget is 400 frames of 0.1 s, or 40 s of game
    // time.
    bool Frames(const std::function<bool()>& done, int most = 400, float dt = kFrame) {
        for (int i = 0; i < most; ++i) {
            if (done()) return true;
            Frame(dt);
        }
        return done();
    }
    void Run(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) Frame(dt);
    }
    // Initialises the client (the dependency check passes) and signs in.
    void Ready(bool signIn = true) {
        auto init = cloud().Initialize();
        // A failed ASSERT leaves only Ready, not the test that called it; the caller's body goes
        // on unless it checks for a fatal failure.
        ASSERT_TRUE(Frames([&] { return init.IsCompleted(); }));
        ASSERT_TRUE(cloud().IsReady());
        if (!signIn) return;
        std::optional<eng::cloud::User> user;
        // Kept apart from the user because a failed sign-in may answer with an empty optional;
        // waiting on the user alone could not tell that from no answer.
        bool answered = false;
        cloud().EnsureSignedIn([&](std::optional<eng::cloud::User> u) {
            user = std::move(u);
            answered = true;
        });
        ASSERT_TRUE(Frames([&] { return answered; }));
        ASSERT_TRUE(user.has_value());
    }

    std::shared_ptr<eng::cloud::LocalBackend> backend;
    // The constructor does not derive this from the delivery: a fixture that picks the worker
    // thread sets it itself to get the pause in Frame.
    bool worker_ = false;

  private:
    std::filesystem::path root_;
    std::unique_ptr<eng::Runtime> runtime_;
    std::string uid_;
};

}  // namespace Brevik::testing
