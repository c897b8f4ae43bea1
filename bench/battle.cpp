// Whole battles through the driver, headless: how many times faster than real time a story
// battle of the sample content plays (the harness run, fresh runtime included), and one
// driver frame (the runtime's whole frame: the battle screen with its HUD, 60 monsters in
// contact, 100 projectiles of the four movement kinds, their floating texts) with the
// allocations per steady frame and the time of each frame segment.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "alloc_counter.h"
#include "app/save_dictionary.h"
#include "battle/battle_main.h"
#include "battle/battle_side_controller.h"
#include "battle/harness/battle_driver_port.h"
#include "battle/harness/battle_harness.h"
#include "battle/missile_manager.h"
#include "battle/monster_manager.h"
#include "battle/monster_skill.h"
#include "battle/summon_scheduler.h"
#include "battle_view/battle_main_canvas.h"
#include "battle_view/go_missile.h"
#include "battle_view/go_monster.h"
#include "data/game_context.h"
#include "data/master_database.h"
#include "platform/runtime/fixed_step_runner.h"
#include "platform/runtime/frame_profile.h"
#include "platform/runtime/runtime.h"
#include "player/owned_monster.h"
#include "player/user_data_manager.h"

namespace {

using namespace Brevik;

std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

HarnessPaths Paths() {
    HarnessPaths paths;
    paths.streamingAssets = std::filesystem::path(BREVIK_BINARY_DIR) / "StreamingAssets";
    paths.resources = std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";
    paths.scratch = std::filesystem::temp_directory_path();
    return paths;
}

// Opens the session's battle as the harness run does: the scenario's save stored first.
bool OpenBattle(BattleHarnessSession& session, BattleDriverPort& port, std::string& error) {
    GameContext::MasterDatabase().Open();
    if (!CheckBattleScenario(session.scenario(), GameContext::MasterDatabase(), "story", error))
        return false;
    if (session.scenario().player.is_object()) {
        SaveDictionary store(UserDataManager::kStoreName);
        store.SetRaw(UserDataManager::kPlayerDataKey, session.scenario().player.dump());
        store.Save();
    }
    return port.Open(session, error);
}

const std::filesystem::path kStory =
    std::filesystem::path(BREVIK_SOURCE_DIR) / "tests/battle/scenarios/story_1_1.json";

void BM_StoryBattle(benchmark::State& state) {
    const std::string text = ReadText(kStory);
    const HarnessPaths paths = Paths();
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        auto port = MakeBattleDriverPort();
        const auto start = std::chrono::steady_clock::now();
        const BattleRunResult r = BattleHarness::RunText(text, "story_1_1.json", paths, port.get());
        wallSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (r.status != RunStatus::WIN && r.status != RunStatus::LOSE) {
            state.SkipWithError(BattleHarness::FormatLine(r).c_str());
            return;
        }
        gameSeconds += static_cast<double>(r.gameTime);
        frames = r.frames;
    }
    state.counters["x_real_time"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_StoryBattle)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same battle, timed from the open scene to its result dialog (the fresh runtime, the
// master data's key derivation and the saves around it left out).
void BM_StoryBattlePlay(benchmark::State& state) {
    const HarnessPaths paths = Paths();
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string error;
        auto scenario = ParseBattleScenario(ReadText(kStory), "story_1_1.json", error);
        BattleHarnessSession session(*scenario, paths);
        auto port = MakeBattleDriverPort();
        if (!OpenBattle(session, *port, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (std::int64_t f = 0; !port->Result() && f < scenario->frameLimit; ++f) {
            port->BeforeFrame(session);
            session.runner().Run(1);
        }
        wallSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += static_cast<double>(port->GameTime());
        state.PauseTiming();
        port.reset();
        state.ResumeTiming();
    }
    state.counters["x_real_time"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
}
BENCHMARK(BM_StoryBattlePlay)->Unit(benchmark::kMillisecond)->Iterations(5);

// A story battle opened through the driver, then held at full load: 30 monsters a side in
// contact (nobody dies) and 100 projectiles in flight; one runtime frame per iteration.
void BM_DriverFrame(benchmark::State& state) {
    std::string error;
    auto scenario = ParseBattleScenario(ReadText(kStory), "story_1_1.json", error);
    if (!scenario) {
        state.SkipWithError(error.c_str());
        return;
    }
    scenario->frameLimit = 1;
    const HarnessPaths paths = Paths();
    BattleHarnessSession session(*scenario, paths);
    auto port = MakeBattleDriverPort();
    if (!OpenBattle(session, *port, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    BattleMain* battle = BattleMain::Instance();
    const auto& db = GameContext::MasterDatabase();
    BattleSideController* player = battle->player();
    BattleSideController* enemy = battle->enemy();
    player->GetLeaderMonster()->SetEffectMode(1'000'000'000);
    enemy->GetLeaderMonster()->SetEffectMode(1'000'000'000);
    player->GetSummonScheduler()->Stop();
    enemy->GetSummonScheduler()->Stop();
    auto place = [&db](BattleSideController* side, const char* id, float x) {
        auto monster = std::make_shared<OwnedMonster>(db, id, 10, 0, 0);
        GoMonster* m = side->GetMonsterManager()->SpawnMonster(
            monster, GameDefine::SummonOrigin::BoardStart, 1.0f, false);
        m->SetPosition({x, 0, 0});
        m->SetEffectMode(1'000'000'000);
        return m;
    };
    const char* kinds[] = {"mon_goblin", "mon_wolf", "mon_slime", "mon_knight", "mon_ogre"};
    for (int i = 0; i < 29; ++i) {
        place(player, kinds[i % 5], -20.0f - static_cast<float>(i));
        place(enemy, kinds[(i + 2) % 5], 20.0f + static_cast<float>(i));
    }
    place(enemy, "mon_goblin", 50.0f);
    GoMonster* archer = place(player, "mon_archer", -60.0f);
    auto shot = MonsterSkill::Create(archer, "sk_range_basic", 0, 0, db);
    // The four movement kinds in turn, as the sample's missiles fly them.
    struct Kind {
        std::string name;
        GameDefine::MissileMoveType move;
    };
    const Kind missileKinds[] = {{"arrow", GameDefine::MissileMoveType::Trajectory},
                                 {"magic_ball", GameDefine::MissileMoveType::Linear},
                                 {"fire_breath", GameDefine::MissileMoveType::LinearPenetration},
                                 {"dark_bolt", GameDefine::MissileMoveType::Direct}};
    // Arg 0: the four in turn; 1-4: that kind alone.
    const long kindArg = state.range(0);
    std::size_t nextKind = 0;
    eng::FrameProfile profile;
    bool profiling = false;
    auto frame = [&] {
        const eng::RunReport r = session.runner().Run(1);
        if (profiling) {
            for (int i = 0; i < eng::kFrameSegmentCount; ++i) profile.seconds[i] += r.profile.seconds[i];
            profile.frames += r.profile.frames;
        }
        auto& missiles = battle->missile();
        while (missiles.LiveCount() < 100) {
            const Kind& k = missileKinds[kindArg == 0 ? nextKind++ % 4 : kindArg - 1];
            GoMissile* m = missiles.Spawn(k.name, k.move,
                                          archer->GetCenterPosition() - eng::Vector3(600, 0, 0));
            m->Init(archer, shot, enemy->GetLeaderMonster(), enemy->GetMonsterManager(), 10,
                    GameDefine::DamageType::PHYSICAL);
        }
    };
    // Warm the pools: ten seconds of battle fill them to their steady sizes.
    for (int i = 0; i < 600; ++i) frame();
    profiling = true;
    long long frames = 0;
    const long long before = gAllocations.load();
    for (auto _ : state) {
        frame();
        ++frames;
    }
    const long long allocations = gAllocations.load() - before;  // before the counters' own
    profiling = false;
    state.SetLabel("aim: 150 us and 0 allocs per frame");
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1);
    state.counters["monsters"] = player->GetMonsterManager()->GetMonsterCount() +
                                 enemy->GetMonsterManager()->GetMonsterCount();
    state.counters["missiles"] = battle->missile().LiveCount();
    if (const BattleMainCanvas* canvas = BattleMainCanvas::Find())
        state.counters["texts"] = canvas->playerTextCount + canvas->enemyTextCount;
    // Per frame segment, µs per frame (the segments of no cost left out).
    const double perFrame = profile.frames > 0 ? 1e6 / static_cast<double>(profile.frames) : 0.0;
    for (int i = 0; i < eng::kFrameSegmentCount; ++i)
        if (const double us = profile.seconds[i] * perFrame; us >= 1.0)
            state.counters[std::string(eng::FrameSegmentName(static_cast<eng::FrameSegment>(i))) + "_us"] = us;
}
// The same 3,000 frames (50 s of play) each run: the load of hits and texts moves as the
// battle goes on, so a run of its own length would time another stretch of it.
BENCHMARK(BM_DriverFrame)->DenseRange(0, 4)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
