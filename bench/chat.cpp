// The world chat's cost: 10,000 channel lines read by the chat service (held at its 100-line
// cap) and shown by the battle screen's chat panel, each reloading its list of recycled
// cells at the bottom, on the sample content. Microseconds and heap allocations per line;
// printed only.
// The dungeon ranking's cost: a week of 10,000 rows in no order (many equal scores), the
// player's row placed into it and the whole sorted and shown by dlg_dungeon_ranking's
// SetData. Milliseconds and heap allocations per filling; printed only.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <memory>
#include <random>
#include <nlohmann/json.hpp>
#include <string>

#include "app/battle/sc_battle.h"
#include "app/save_dictionary.h"
#include "battle/battle_main.h"
#include "battle/harness/battle_harness.h"
#include "bench/alloc_counter.h"
#include "data/game_context.h"
#include "data/master_database.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "net/chat_channel_service.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/runtime/fixed_step_runner.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/list_view.h"
#include "player/user_data_manager.h"
#include "pvp/dlg_dungeon_ranking.h"
#include "pvp/pnl_chat.h"

namespace {

using namespace Brevik;

// Boots a battle on the sample content for one benchmark and looks up the chat panel on its
// screen. The constructor can't return an error, so a missing scene, component or panel shows only
// as a null panel, which a benchmark that needs it has to test first.
struct Run {
    HarnessPaths paths;
    std::unique_ptr<BattleHarnessSession> session;
    pnl_chat* panel = nullptr;

    Run() {
        paths.streamingAssets = std::filesystem::path(BREVIK_BINARY_DIR) / "StreamingAssets";
        paths.resources = std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";
        paths.scratch = std::filesystem::temp_directory_path() /
                        ("brevik-bench-chat-" + std::to_string(::getpid()));
        std::filesystem::create_directories(paths.scratch);
        BattleScenario scenario;
        session = std::make_unique<BattleHarnessSession>(scenario, paths);
        GameContext::OpenDatabases();
        // The save is stored before InitManagers, so the player is already there when the managers
        // start. Its cur_dungeon of 500 goes with the own score of 500 that the ranking benchmark
        // counts on.
        SaveDictionary store(UserDataManager::kStoreName);
        store.SetRaw(UserDataManager::kPlayerDataKey,
                     nlohmann::json{{"nick", "Bench"}, {"cur_map", 1}, {"last_map", 1}, {"cur_dungeon", 500}}.dump());
        store.Save();
        GameContext::InitManagers();
        GameContext::DialogManager().Init();
        // The main scene's name gets a builder that makes one empty object, so a load of that name
        // needs nothing of the real main scene.
        eng::SceneManager::Current().Register(
            ScBattle::kMainSceneName, [](eng::Scene) { eng::GameObject::Create("main_root"); });
        ScBattle::Register();
        eng::SceneManager::Current().LoadScene(ScBattle::kSceneName);
        session->runner().Run(1);
        eng::GameObject* root = eng::GameObject::Find("ScBattle(Clone)");
        auto* scene = root ? root->GetComponent<ScBattle>() : nullptr;
        // Leaves panel null, which the chat benchmark turns into a skip. The ranking benchmark
        // doesn't read panel.
        if (scene == nullptr) return;
        BattleSceneArgs args;
        args.mode = GameDefine::BattleMode::NORMAL;
        args.id = 1;
        args.subId = 1;
        args.seed = 5;
        scene->Init(args);
        session->runner().Run(2);
        if (eng::Transform* t = root->transform()->Find("MainCanvas/pnl_chat"))
            panel = t->gameObject()->GetComponent<pnl_chat>();
        if (panel) panel->Show();
        // These steps run before any benchmark's loop, so what the panel does in its first frames
        // after Show stays out of the measured time.
        session->runner().Run(20);
        // Logging goes off last: messages of the start-up can still appear, while the timed loops
        // don't pay for any.
        eng::log::SetLevel(eng::log::Level::Off);
    }
    // The session goes first because it works on files in the scratch folder. The error_code form
    // of remove_all reports a failure through ec; a filesystem exception leaving a destructor
    // would end the process.
    ~Run() {
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(paths.scratch, ec);
    }
};

void BM_ChatLinesIntoThePanel(benchmark::State& state) {
    Run run;
    if (run.panel == nullptr) {
        state.SkipWithError("no chat panel on the battle screen");
        return;
    }
    auto& chat = GameContext::ChatChannel();
    // front() needs at least one indexed monster in the sample content.
    const int icon = GameContext::MasterDatabase().IndexedMonsters.front()->MonsterIndex;
    // The children as the backend hands them over, made before the clock runs.
    std::vector<std::pair<std::string, nlohmann::json>> children;
    for (int i = 0; i < 10'000; ++i)
        children.emplace_back(std::to_string(638'500'000'000'000'000LL + i),
                              nlohmann::json{{"uid", "peer-" + std::to_string(i % 7)},
                                             {"nick", "Rin"},
                                             {"msg", "line " + std::to_string(i) + " of the bench"},
                                             {"t_id", i % 3 == 0 ? 4242 : icon}});
    std::size_t next = 0;
    const long long before = gAllocations.load();
    for (auto _ : state) {
        // The modulo only keeps the index in range. With 10,000 iterations over 10,000 children
        // each line is delivered once; an iteration 10,001 would send the first key again.
        const auto& [key, value] = children[next++ % children.size()];
        chat.OnChild(key, value);
    }
    const long long allocations = gAllocations.load() - before;
    state.counters["lines_held"] = static_cast<double>(chat.GetMessages().size());
    // Compare this with the 10,000 lines sent: cells that are reused keep it far below that
    // number.
    state.counters["cells_made"] = static_cast<double>(run.panel->scroller_()->cellsCreated());
    state.counters["allocs_per_line"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ChatLinesIntoThePanel)->Iterations(10'000)->Unit(benchmark::kMicrosecond);

void BM_DungeonRankingSetData(benchmark::State& state) {
    Run run;
    dlg_dungeon_ranking::RegisterType();
    auto* dialog = GameContext::DialogManager().GetOrAddDialog<dlg_dungeon_ranking>(
        Core::Dialog::DialogOption::BLACK_MASK);
    if (dialog == nullptr) {
        state.SkipWithError("no dungeon ranking dialog");
        return;
    }
    // 10,000 rows of 1,000 distinct scores, shuffled; the player's own score (500) is among
    // them, so its row is placed.
    std::vector<RankingEntry> week;
    // i % 1000 gives every score to ten rows: 500 belongs to rows 500, 1500 and so on up to 9500.
    for (int i = 0; i < 10'000; ++i)
        week.emplace_back("player-uid-" + std::to_string(i),
                          RankingEntry::DTO{i % 1000, "Name " + std::to_string(i), 0});
    // The fixed seed gives the same shuffled order on each run of the same build, so timings can
    // be compared.
    std::mt19937 random(7);
    std::shuffle(week.begin(), week.end(), random);
    dialog->SetData(week);  // the cell template and the first cells are made once
    run.session->runner().Run(2);
    long long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each filling needs its own unsorted copy, as the rows are moved into the dialog. The
        // copy is made with the clock paused and before the allocation count is read, so it weighs
        // on neither figure.
        std::vector<RankingEntry> rows = week;
        const long long before = gAllocations.load();
        state.ResumeTiming();
        dialog->SetData(std::move(rows));
        state.PauseTiming();
        allocations += gAllocations.load() - before;
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(dialog->Rows().size());
    state.counters["own_rank"] = dialog->MyRank();
    state.counters["allocs_per_fill"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DungeonRankingSetData)->Iterations(20)->Unit(benchmark::kMillisecond);

// The placing and sorting alone, without the dialog's texts and cells.
void BM_DungeonRankingPlaceAndSort(benchmark::State& state) {
    // The same rows and the same seed as in the benchmark above, so the difference between the two
    // times is roughly the cost of the dialog's texts and cells.
    std::vector<RankingEntry> week;
    for (int i = 0; i < 10'000; ++i)
        week.emplace_back("player-uid-" + std::to_string(i),
                          RankingEntry::DTO{i % 1000, "Name " + std::to_string(i), 0});
    std::mt19937 random(7);
    std::shuffle(week.begin(), week.end(), random);
    // This uid matches none of the rows. Its score ties with ten of them, and 4,990 rows score
    // higher (501 to 999, ten rows each).
    const RankingEntry own("own-uid", RankingEntry::DTO{500, "Bench", 0});
    long long allocations = 0;
    int rank = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<RankingEntry> rows = week;
        const long long before = gAllocations.load();
        state.ResumeTiming();
        rank = dlg_dungeon_ranking::PlaceAndSort(rows, own);
        state.PauseTiming();
        allocations += gAllocations.load() - before;
        state.ResumeTiming();
    }
    state.counters["own_rank"] = rank;
    state.counters["allocs_per_sort"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DungeonRankingPlaceAndSort)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
