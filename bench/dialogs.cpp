// The list dialogs' cost: a dlg_reward of 30 rows and an inventory of 200 items, each opened
// through the dialog manager, filled, shown for a frame and closed, on the sample content;
// the gift box over 300 posts built, and scrolled end to end and back.
// Microseconds and heap allocations per cycle; printed only.
// The monster detail's cycle, for its heaviest monster (six equipment rows, two skills,
// three passive rows), also prints the live objects, components, playing tweens and waiting
// routines before and after 1,000 cycles.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/routine_host.h"
#include "app/save_dictionary.h"
#include "battle/harness/battle_harness.h"
#include "bench/alloc_counter.h"
#include "data/game_context.h"
#include "dialogs/dlg_gift_list.h"
#include "dialogs/dlg_inventory.h"
#include "dialogs/dlg_monster_detail.h"
#include "dialogs/dlg_reward.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/ui/ugui_dialogs.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/scene/scene_manager.h"
#include "platform/tween/dotween.h"
#include "platform/runtime/runtime.h"
#include "net/remote_gift_entry.h"
#include "platform/ui/list_view.h"
#include "player/gift_info.h"
#include "player/monster_save_entry.h"
#include "player/player_equip_item.h"
#include "player/reward_item.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace {

using namespace Brevik;
constexpr float kFrame = 1.0f / 60;

// Boots the game's data, managers and dialogs for one benchmark on the save it is given. The types
// of the reward and inventory dialogs are registered here; a benchmark for another dialog has to
// register its type itself before it calls GetOrAddDialog.
struct Run {
    HarnessPaths paths;
    std::unique_ptr<BattleHarnessSession> session;

    explicit Run(const nlohmann::json& save) {
        paths.streamingAssets = std::filesystem::path(BREVIK_BINARY_DIR) / "StreamingAssets";
        paths.resources = std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";
        paths.scratch = std::filesystem::temp_directory_path() /
                        ("brevik-bench-dialogs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(paths.scratch);
        BattleScenario scenario;
        session = std::make_unique<BattleHarnessSession>(scenario, paths);
        Core::Dialog::UGUI::RegisterTypes();
        Util::RoutineHost::RegisterType();
        GameContext::OpenDatabases();
        // The save must be in the store before InitManagers: the monster benchmark reads its
        // monster from the user data right after this constructor.
        SaveDictionary store(UserDataManager::kStoreName);
        store.SetRaw(UserDataManager::kPlayerDataKey, save.dump());
        store.Save();
        GameContext::InitManagers();
        GameContext::DialogManager().Init();
        Dialogs::dlg_reward::RegisterType();
        Dialogs::dlg_inventory::RegisterType();
        // The cells of unknown items log each time; the cost measured is the dialog's.
        eng::log::SetLevel(eng::log::Level::Off);
    }
    // The session ends before its scratch folder is removed, and a failed removal is dropped into
    // ec so that no filesystem exception leaves the destructor.
    ~Run() {
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(paths.scratch, ec);
    }
    // Moves the game on by a fixed step, however long the frame really took, so each cycle sees
    // the same game time.
    void Tick() { session->runtime().Tick(kFrame); }
};

// Needs the finished loop's iteration count, so call it after the loop. The caller passes a
// difference whose first reading was taken after its warm-up, which leaves the warm-up's
// allocations out.
void Report(benchmark::State& state, long long allocations) {
    state.counters["allocs_per_cycle"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_Reward30Rows(benchmark::State& state) {
    Run run(nlohmann::json{{"nick", "Bench"}});
    std::vector<RewardItem> rewards;
    // Ten rows of each kind in turn: row 0 is 100 coins, row 1 is 1 gem, row 2 is one consumable
    // 151, row 3 is 103 coins.
    for (int i = 0; i < 30; ++i)
        rewards.emplace_back(i % 3 == 0   ? RewardItem(GameDefine::ItemKind::COIN, 100 + i)
                             : i % 3 == 1 ? RewardItem(GameDefine::ItemKind::GEM, i)
                                          : RewardItem(GameDefine::ItemKind::CONSUME, 151, 1));
    auto& dialogs = GameContext::DialogManager();
    // Opens, fills and shows the dialog, then closes it. The frame after Close lets work left for
    // the next frame fall into this cycle and not into the following one.
    auto cycle = [&] {
        auto* d =
            dialogs.GetOrAddDialog<Dialogs::dlg_reward>(Core::Dialog::DialogOption::BLACK_MASK);
        d->SetData(rewards, GameDefine::TextKey::REWARD_ADS, 0, 0);
        run.Tick();
        d->Close(false);
        run.Tick();
    };
    cycle();  // templates and atlases loaded once
    const long long before = gAllocations.load();
    for (auto _ : state) cycle();
    Report(state, gAllocations.load() - before);
}
BENCHMARK(BM_Reward30Rows)->Unit(benchmark::kMicrosecond);

void BM_Inventory200Items(benchmark::State& state) {
    nlohmann::json save = {{"nick", "Bench"}, {"coin", 1000}, {"gem", 50}};
    nlohmann::json items = nlohmann::json::array();
    for (int id = 101; id <= 108; ++id)
        items.push_back({{"type", "CONSUME"}, {"id", id}, {"count", 3}});
    for (int id = 151; id <= 160; ++id)
        items.push_back({{"type", "CONSUME"}, {"id", id}, {"count", 2}});
    // Fills the list up to 200: ids 101 to 108 and 151 to 160 make 18 items, so 182 more follow,
    // with ids 1000 to 1181.
    for (int id = 1000; items.size() < 200; ++id)
        items.push_back({{"type", "CONSUME"}, {"id", id}, {"count", 1}});
    // The items have to be in the save before Run is made, as its constructor is what stores it.
    save["inven"] = items;
    Run run(save);
    auto& dialogs = GameContext::DialogManager();
    auto cycle = [&] {
        auto* d =
            dialogs.GetOrAddDialog<Dialogs::dlg_inventory>(Core::Dialog::DialogOption::BLACK_MASK);
        d->SetData();
        run.Tick();
        d->Close(false);
        run.Tick();
    };
    // An untimed first cycle, so that one-time loading isn't spread over the measured ones.
    cycle();
    const long long before = gAllocations.load();
    for (auto _ : state) cycle();
    Report(state, gAllocations.load() - before);
}
BENCHMARK(BM_Inventory200Items)->Unit(benchmark::kMicrosecond);

// --- the gift box over 300 posts -------------------------------------------------------

std::vector<GiftInfo> RemoteGifts(int count) {
    // Mixes the posts so that the cells don't all look alike: odd ones have a description, and
    // every third has an r_id in place of an item. Post 3 has a description and r_id 1801; post 4
    // has no description and gives 104 coins.
    std::vector<GiftInfo> gifts;
    for (int i = 0; i < count; ++i) {
        RemoteGiftEntry e;
        e.uid = 100 + i;
        e.title = e.titleJp = e.titleEng = "gift " + std::to_string(i);
        if (i % 2) e.desc = e.descJp = e.descEng = "with thanks";
        e.r_id = i % 3 == 0 ? 1801 : 0;
        if (e.r_id == 0) {
            e.item_category = "COIN";
            e.item_id = 1;
            e.item_count = 100 + i;
        }
        e.starttime = "2020-01-01 00:00:00";
        e.endtime = "2035-01-01 00:00:00";
        gifts.emplace_back(e);
    }
    return gifts;
}

void BM_GiftBox300Build(benchmark::State& state) {
    Run run(nlohmann::json{{"nick", "Bench"}});
    Dialogs::dlg_gift_list::RegisterType();
    // Built once, outside the cycle, so the figures hold the dialog's work and not the making of
    // the 300 posts.
    const auto gifts = RemoteGifts(300);
    auto& dialogs = GameContext::DialogManager();
    auto cycle = [&] {
        auto* d =
            dialogs.GetOrAddDialog<Dialogs::dlg_gift_list>(Core::Dialog::DialogOption::BLACK_MASK);
        d->SetData(gifts);
        run.Tick();
        d->Close(false);
        run.Tick();
    };
    cycle();
    const long long before = gAllocations.load();
    for (auto _ : state) cycle();
    Report(state, gAllocations.load() - before);
}
BENCHMARK(BM_GiftBox300Build)->Unit(benchmark::kMicrosecond);

// One pass from the first post to the last and back, a frame per step of a quarter of the
// view: the cost of the recycled cells being refilled.
void BM_GiftBox300ScrollEndToEnd(benchmark::State& state) {
    Run run(nlohmann::json{{"nick", "Bench"}});
    Dialogs::dlg_gift_list::RegisterType();
    auto* d = GameContext::DialogManager().GetOrAddDialog<Dialogs::dlg_gift_list>(
        Core::Dialog::DialogOption::BLACK_MASK);
    d->SetData(RemoteGifts(300));
    // Half a second of game time passes before the list's sizes are read, so the opening is over
    // before the steps are worked out from them.
    for (int i = 0; i < 30; ++i) run.Tick();
    eng::ui::ListView* list = d->Scroller();
    // A list whose content fits its view has nothing to scroll, and the passes would then time
    // idle frames.
    if (!list || list->scrollSize() <= 0) {
        state.SkipWithError("no scrolling list");
        return;
    }
    const float step = list->viewportSize() / 4;
    // The extra step makes sure the end is reached when the length isn't a whole number of steps.
    // With a view of 800 and a scroll size of 1,900 the step is 200 and steps is 9 + 1 = 10, so
    // the last position asked for is 2,000, past the end.
    const int steps = static_cast<int>(list->scrollSize() / step) + 1;
    // Ends at position 0, where it began, so each pass covers the same way and meets the same
    // cells.
    auto pass = [&] {
        for (int i = 0; i <= steps; ++i) {
            list->SetScrollPosition(static_cast<float>(i) * step);
            run.Tick();
        }
        for (int i = steps; i >= 0; --i) {
            list->SetScrollPosition(static_cast<float>(i) * step);
            run.Tick();
        }
    };
    // The first pass is untimed: cells created on the way are then there for the measured passes
    // to reuse.
    pass();
    const long long before = gAllocations.load();
    for (auto _ : state) pass();
    Report(state, gAllocations.load() - before);
    // Both directions include their two ends: 10 steps make 11 frames down and 11 back, 22 in all.
    state.counters["frames_per_pass"] = 2.0 * (steps + 1);
    state.counters["cells_made"] = list->cellsCreated();
}
BENCHMARK(BM_GiftBox300ScrollEndToEnd)->Unit(benchmark::kMicrosecond);

// ---- the monster detail ----

struct LiveCount {
    // The zeros matter: CountTree adds to objects and components and doesn't set them.
    std::size_t objects = 0, components = 0, tweens = 0, routines = 0;
    bool operator==(const LiveCount&) const = default;
};

// Adds go and everything below it to c, parent first. It never clears c, so one count can run over
// many roots; go must not be null.
void CountTree(const eng::GameObject* go, LiveCount& c) {
    ++c.objects;
    c.components += static_cast<std::size_t>(go->componentCount());
    for (int i = 0; i < go->childCount(); ++i) CountTree(go->GetChildObject(i), c);
}

// Every object of the active scene and of the dialogs' own (kept across loads) scene.
LiveCount CountLive() {
    LiveCount c;
    eng::GameObject* root = GameContext::DialogManager().Root();
    // The dialogs' root has to live in a scene other than the active one. Were the two the same,
    // each object would be counted twice.
    for (eng::Scene scene : {eng::SceneManager::Current().GetActiveScene(), root->scene()})
        for (eng::GameObject* go : scene.GetRootGameObjects()) CountTree(go, c);
    // The tweens and routines are totals taken from their own systems, not sums over the two
    // scenes.
    c.tweens = static_cast<std::size_t>(eng::tween::DOTween::TotalPlayingTweens());
    c.routines = eng::RoutineScheduler::Current().waitingCount();
    return c;
}

void PrintLive(const char* when, const LiveCount& c) {
    std::printf("monster detail, %s: %zu objects, %zu components, %zu tweens, %zu routines\n",
                when, c.objects, c.components, c.tweens, c.routines);
}

void BM_MonsterDetailCycle(benchmark::State& state) {
    // The dragon: two skills, two passives and its chain's locked one.
    Run run(nlohmann::json{
        {"nick", "Bench"},
        {"monsters",
         {{{"uid", 1}, {"id", "mon_dragon"}, {"level", 5}, {"ev_count", 0}, {"add_lv", 0}}}}});
    Dialogs::dlg_monster_detail::RegisterType();
    auto& dialogs = GameContext::DialogManager();
    // front() relies on the save above holding a monster.
    const auto entry = GameContext::UserDataManager().GetUserData().GetMonsterEntries().front();
    // Six items that apply to every monster.
    std::vector<PlayerEquipItem> equipment;
    // Items 201 and 202 take turns, three of each, with 1 to 6 as the second argument.
    for (int i = 0; i < 6; ++i) equipment.emplace_back(i % 2 == 0 ? 201 : 202, 1 + i);
    auto cycle = [&] {
        auto* d = dialogs.GetOrAddDialog<Dialogs::dlg_monster_detail>(
            Core::Dialog::DialogOption::BLACK_MASK);
        d->SetData(entry, equipment, 100, 1, 0, 1);
        run.Tick();
        d->Close(false);
        run.Tick();
    };
    cycle();  // templates and atlases loaded once
    run.Tick();
    // Taken after the warm-up and one more frame, so objects that are made once and kept belong to
    // the starting count and don't look like growth.
    const LiveCount start = CountLive();
    const long long before = gAllocations.load();
    for (auto _ : state) cycle();
    Report(state, gAllocations.load() - before);

    const LiveCount settled = CountLive();
    // These cycles come after Report, so they change neither the time nor allocs_per_cycle; they
    // only give a slow growth more room to show.
    for (int i = 0; i < 1000; ++i) cycle();
    // The same extra frame as before the first count, so both are taken at the same point after a
    // close.
    run.Tick();
    const LiveCount after = CountLive();
    PrintLive("at the start", start);
    PrintLive("after the timed cycles", settled);
    PrintLive("after 1,000 more cycles", after);
    state.counters["live_objects_start"] = static_cast<double>(start.objects);
    // Equal to the start when cycles leave nothing behind. One object left per cycle would put it
    // 1,500 higher: 500 timed cycles and 1,000 more.
    state.counters["live_objects_after_1000"] = static_cast<double>(after.objects);
}
// One run: the 1,000 untimed cycles after it are part of what it shows.
BENCHMARK(BM_MonsterDetailCycle)->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace

BENCHMARK_MAIN();
