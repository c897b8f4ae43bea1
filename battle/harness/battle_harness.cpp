/*
 * Turns a scenario's text into one played battle and a printable result. RunText parses the text,
 * builds a BattleHarnessSession, opens the master data, checks the scenario against it, stores the
 * scenario's save and only then lets the driver open and play the battle. Each stage relies on the
 * ones before it, and a failure ends the run through Error. FormatLine and ExitCode need just the
 * returned BattleRunResult, not the session.
 */
#include "battle/harness/battle_harness.h"

#include <cstdio>
#include <random>

#include "app/save_dictionary.h"
#include "data/game_context.h"
#include "data/master_database.h"
#include "platform/core/stable_hash.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/fixed_step_runner.h"
#include "platform/runtime/runtime.h"
#include "player/user_data_manager.h"

namespace Brevik {

namespace {

std::filesystem::path FreshRoot(const std::filesystem::path& scratch) {
    std::random_device rd;
    std::filesystem::path root;
    do {
        root = scratch / ("brevik-battle-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    } while (std::filesystem::exists(root));
    std::filesystem::create_directories(root);
    return root;
}

std::string Signed(std::int64_t v) {
    return (v >= 0 ? "+" : "") + std::to_string(v);
}

const char* StatusName(RunStatus s) {
    switch (s) {
        case RunStatus::WIN:
            return "WIN";
        case RunStatus::LOSE:
            return "LOSE";
        case RunStatus::TIMEOUT:
            return "TIMEOUT";
        case RunStatus::ERROR:
            break;
    }
    return "ERROR";
}

// Takes the result by copy so that fields filled before the failure survive: a scenario that
// parsed but did not pass its check still prints its mode.
BattleRunResult Error(BattleRunResult r, std::string why) {
    r.status = RunStatus::ERROR;
    r.error = std::move(why);
    return r;
}

}  // namespace

std::chrono::system_clock::time_point BattleHarnessSession::kStartUtc() {
    using namespace std::chrono;
    return sys_days{year{2026} / January / 5};
}

BattleHarnessSession::BattleHarnessSession(const BattleScenario& scenario,
                                           const HarnessPaths& paths)
    : scenario_(scenario), dataRoot_(FreshRoot(paths.scratch)) {
    clock_ = std::make_shared<eng::ManualClock>(kStartUtc(), 0.0);
    eng::RuntimeOptions options;
    options.clock = clock_;
    options.persistentDataPath = dataRoot_ / "persistent";
    options.streamingAssetsPath = paths.streamingAssets;
    options.resourcesPath = paths.resources;
    options.productName = "brevik";
    runtime_ = std::make_unique<eng::Runtime>(options);
    runner_ = std::make_unique<eng::FixedStepRunner>(*runtime_, scenario.step);
}

// The runner was built on a reference to the runtime, so it goes first, and both go before their
// folder is deleted. The error_code overload keeps remove_all from throwing out of a destructor; a
// folder that cannot be removed stays behind.
BattleHarnessSession::~BattleHarnessSession() {
    runner_.reset();
    runtime_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataRoot_, ec);
}

BattleRunResult BattleHarness::RunText(std::string_view text, std::string_view source,
                                       const HarnessPaths& paths, BattleDriverPort* driver) {
    BattleRunResult result;
    std::string error;
    auto scenario = ParseBattleScenario(text, source, error);
    if (!scenario) return Error(result, error);
    result.mode = scenario->mode;
    result.modeKnown = true;

    BattleHarnessSession session(*scenario, paths);
    try {
        GameContext::MasterDatabase().Open();
    } catch (const std::exception& e) {
        return Error(result, std::string("cannot open the master data: ") + e.what());
    }
    // A reference to the session's own copy, because the check fills in the opponent there and the
    // driver is given the session, not the parsed local.
    BattleScenario& checked = session.scenario();
    if (!CheckBattleScenario(checked, GameContext::MasterDatabase(), source, error)) {
        return Error(result, error);
    }
    if (driver == nullptr) return Error(result, "battle driver not available");
    if (checked.player.is_object()) {
        // The run starts from the scenario's save, as the device would hold it.
        SaveDictionary store(UserDataManager::kStoreName);
        store.SetRaw(UserDataManager::kPlayerDataKey, checked.player.dump());
        store.Save();
    }
    if (!driver->Open(session, error))
        return Error(result, std::string(source) + ": the battle refused to start: " + error);

    // Read after Open, so the reported changes leave out whatever opening the battle did to the
    // player data.
    result.before = driver->ReadPlayerData();
    std::uint64_t chain = 0;
    // Each link hashes the previous one, so a difference at frame 60 carries into the final hash
    // even if the states agree again later. A run of 150 frames links at 60, 120 and 150.
    auto link = [&](std::int64_t frame) {
        eng::StableHash h;
        h.Add(chain).Add(frame);
        driver->HashState(h);
        chain = h.value();
    };
    std::optional<BattleOutcome> outcome;
    // The result is asked for before the limit is tested, so a dialog opened by the last permitted
    // frame still counts as WIN or LOSE, not TIMEOUT.
    while (!(outcome = driver->Result()) && result.frames < checked.frameLimit) {
        driver->BeforeFrame(session);
        session.runner().Run(1);
        ++result.frames;
        if (result.frames % kHashEvery == 0) link(result.frames);
    }
    link(result.frames);
    result.gameTime = driver->GameTime();
    eng::StableHash final;
    final.Add(chain);
    result.hash = final.hex();
    if (!outcome) {
        result.status = RunStatus::TIMEOUT;
    } else {
        result.status = *outcome == BattleOutcome::WIN ? RunStatus::WIN : RunStatus::LOSE;
        // The extra frame gives the answer time to act before the player data is read again. It is
        // not counted in frames, and the hash and game time were taken before it.
        driver->AnswerResult();
        session.runner().Run(1);
    }
    result.after = driver->ReadPlayerData();
    return result;
}

std::string BattleHarness::FormatLine(const BattleRunResult& r) {
    const std::string mode = r.modeKnown ? std::string(ScenarioModeName(r.mode)) : "-";
    if (r.status == RunStatus::ERROR) return mode + " ERROR " + r.error;
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", static_cast<double>(r.gameTime));
    return mode + " " + StatusName(r.status) + " frames=" + std::to_string(r.frames) +
           " time=" + time + " coin=" + Signed(r.after.coin - r.before.coin) +
           " exp=" + Signed(r.after.exp - r.before.exp) +
           " stars=" + Signed(r.after.stars - r.before.stars) +
           " progress=" + std::to_string(r.before.lastMap) + "-" +
           std::to_string(r.before.lastStage) + ">" + std::to_string(r.after.lastMap) + "-" +
           std::to_string(r.after.lastStage) + " hash=" + r.hash;
}

// A lost battle is still a completed run, so it exits 0 like a win; 3 marks a run stopped by the
// frame limit and 2 an error.
int BattleHarness::ExitCode(const BattleRunResult& r) {
    switch (r.status) {
        case RunStatus::WIN:
        case RunStatus::LOSE:
            return 0;
        case RunStatus::TIMEOUT:
            return 3;
        case RunStatus::ERROR:
            break;
    }
    return 2;
}

}  // namespace Brevik
