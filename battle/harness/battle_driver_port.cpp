/*
 * Plays battles without a person at the controls, either from a scenario or from a battle the game
 * has already entered. GameBattleDriver prepares the managers and mode state in Open, loads the
 * battle scene, and then works once per frame in BeforeFrame: it closes step dialogs, acts by a
 * fixed policy and watches for the end. A result is reported only after a result dialog is open,
 * and AnswerResult then presses its way out. PlayEnteredBattle runs its own frame loop with the
 * same policy and dialog helpers. HashState and ReadPlayerData only read, for comparing runs and
 * checking what a battle changed.
 */
#include "battle/harness/battle_driver_port.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "app/battle/sc_battle.h"
#include "battle/battle_control_panel.h"
#include "battle/battle_main.h"
#include "battle/battle_player_side.h"
#include "battle/battle_side_controller.h"
#include "battle/harness/battle_harness.h"
#include "battle/missile_manager.h"
#include "battle/monster_manager.h"
#include "battle/soul_system.h"
#include "battle/stage_group_progress.h"
#include "battle/summon_scheduler.h"
#include "battle/tile_spawner.h"
#include "data/game_context.h"
#include "data/game_define_enums.h"
#include "data/master_database.h"
#include "data/pvp_history_entry.h"
#include "foundation/time/time_scale_control.h"
#include "foundation/ui/scene_mover.h"
#include "foundation/ui/dialog_base.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/stable_hash.h"
#include "platform/core/transform.h"
#include "platform/runtime/fixed_step_runner.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "player/dungeon_map_state.h"
#include "player/owned_monster.h"
#include "player/stage_group_progress_pair.h"
#include "player/treasure_progress.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"
#include "pvp/dungeon_ranking_manager.h"
#include "pvp/pvp_ranking_manager.h"

namespace Brevik {

namespace {

using GameDefine::BattleMode;

// Dialogs a result flow shows before its result (each waits for its close).
constexpr std::array<const char*, 3> kStepDialogs = {"dlg_levelup", "dlg_reward",
                                                     "dlg_get_treasure"};

// The dialogs a battle's result flow ends on (the clear, the defeat, and the modes' own).
constexpr std::array<const char*, 6> kResultDialogs = {"dlg_clear",          "dlg_lose",
                                                       "dlg_pvp_result",     "dlg_boss_battle",
                                                       "dlg_defence_battle", "dlg_dungeon"};

eng::GameObject* FindDialog(std::string_view name) {
    auto& dialogs = GameContext::DialogManager();
    eng::Transform* canvas = dialogs.Canvas();
    if (canvas == nullptr) return nullptr;
    // Walks from the last child to the first, so of two active dialogs with the same name the
    // later sibling is found. Inactive ones are passed over, which is why a dialog that is merely
    // hidden counts as closed.
    for (int i = canvas->childCount() - 1; i >= 0; --i) {
        eng::GameObject* go = canvas->GetChild(i)->gameObject();
        if (!go->activeInHierarchy()) continue;
        const std::string& n = go->name();
        // The whole name must match, with or without the suffix; a longer name that only starts
        // the same is not accepted.
        if (n == name || n == std::string(name) + "(Clone)") return go;
    }
    return nullptr;
}

// Presses the first of the named buttons the dialog has that answers a click; a dialog
// without one is closed as its close would close it. Whether it was answered.
bool Press(eng::GameObject* dialog, std::initializer_list<const char*> names) {
    if (dialog == nullptr) return false;
    // The order of the names is the order of preference. A button that is absent, inactive or
    // without listeners passes the turn to the next name.
    for (const char* n : names) {
        eng::Transform* t = dialog->transform()->Find(n);
        if (t == nullptr) continue;
        auto* b = t->gameObject()->GetComponent<eng::ui::Button>();
        if (b == nullptr || !b->gameObject()->activeInHierarchy()) continue;
        // Invoking a button nobody listens to would do nothing, yet report the dialog as answered
        // and leave it open.
        if (b->onClick().runtimeListenerCount() + b->onClick().GetPersistentEventCount() == 0)
            continue;
        b->onClick().Invoke();
        return true;
    }
    if (auto* d = dialog->GetComponent<Core::Dialog::DialogBase>()) {
        GameContext::Log()->warn("harness: {} has no answering button, closed", dialog->name());
        d->Close(false);
        return true;
    }
    // Reached when the object has neither an answering button nor a DialogBase; callers can tell
    // from false that nothing was done.
    return false;
}

int SumStars(const UserData& user) {
    int stars = 0;
    // Adds up the treasure values of every map entry; null entries are skipped.
    for (const auto& t : user.GetTreasureProgressList())
        if (t)
            for (int s : t->ToDto().treasure) stars += s;
    return stars;
}

// The policy: the soul button when no team slot is affordable at the current maximum,
// else the cheapest affordable slot (ties: the lower slot) through SummonSlot.
void ActPolicy(BattleMain& b) {
    BattleSideController* side = b.player();
    SoulSystem* soul = side ? side->GetSoulSystem() : nullptr;
    if (soul == nullptr) return;
    const auto& team = b.team();
    // Measured against the soul maximum, not the souls in hand. With a maximum of 100, a cheapest
    // cost of 120 leads to the soul button, while a cost of 80 with 30 souls means waiting for
    // more.
    bool anyWithinMax = false;
    for (const auto& m : team)
        if (m && m->GetCost() <= soul->GetMaxSouls()) anyWithinMax = true;
    if (!anyWithinMax) {
        // The panel is preferred, so the press takes the same handler as the soul button. Only the
        // direct path needs its own CanLevelUp check here.
        if (auto* panel = b.controlPanel())
            panel->OnSoulButtonClick();
        else if (soul->CanLevelUp())
            soul->LevelUp();
        return;
    }
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(team.size()); ++i)
        if (team[static_cast<std::size_t>(i)] &&
            static_cast<float>(team[static_cast<std::size_t>(i)]->GetCost()) <=
                soul->GetSouls())
            order.push_back(i);
    // Indices go in ascending and the sort is stable, which gives the tie rule: affordable costs
    // 30, 20, 20 are tried as slots 1, 2, 0. An unstable sort could make runs differ.
    std::stable_sort(order.begin(), order.end(), [&team](int a, int c) {
        return team[static_cast<std::size_t>(a)]->GetCost() <
               team[static_cast<std::size_t>(c)]->GetCost();
    });
    // A slot can be affordable and still be refused, so the next one is tried. The first accepted
    // summon ends the turn, at most one per call.
    for (int i : order)
        if (side->SummonSlot(i)) return;
}

// Closes the flows' intermediate dialogs as they come.
void CloseStepDialogs() {
    // Handles each name at most once per call and ignores the answer; the callers run this every
    // frame, so a dialog that is still open gets another try.
    for (const char* name : kStepDialogs)
        if (eng::GameObject* d = FindDialog(name)) Press(d, {"btn_close", "btn_ok"});
}

// The open result dialog's name, or empty.
std::string OpenResultDialog() {
    // If several are open at once, the order of the array decides which name is returned.
    for (const char* name : kResultDialogs)
        if (FindDialog(name)) return name;
    return {};
}

class GameBattleDriver final : public BattleDriverPort {
  public:
    bool Open(BattleHarnessSession& session, std::string& error) override {
        const BattleScenario& s = session.scenario();
        // Clears what an earlier battle left, so a driver can be opened again. A stale result_
        // would otherwise be reported for the new battle at once.
        scene_ = nullptr;
        battle_ = nullptr;
        outcome_.reset();
        result_.reset();
        resultDialog_.clear();
        debugFrames_ = 0;
        // Cast by number, so the scenario's mode enum and BattleMode must keep the same values.
        mode_ = static_cast<BattleMode>(static_cast<int>(s.mode));
        const MasterDatabase& db = GameContext::MasterDatabase();
        GameContext::InitManagers();
        // A scenario's save that does not read is an error, never a first-run player.
        const auto& report = GameContext::UserDataManager().GetLoadReport();
        if (s.player.is_object() && (!report.loaded || report.keptAside)) {
            error = "the scenario's player save does not read: " +
                    (report.keptAsideReason.empty() ? std::string("a new player was made")
                                                    : report.keptAsideReason);
            return false;
        }
        GameContext::DialogManager().Init();
        // The mode's own state, as its lobby dialog would leave it.
        switch (mode_) {
            case BattleMode::BOSS:
                GameContext::StageGroupProgress().SetBoss(std::make_shared<StageGroupProgress>(
                    db, s.map, s.stage, GameDefine::MapType::Boss));
                break;
            case BattleMode::DEFENCE:
                GameContext::StageGroupProgress().SetDefence(std::make_shared<StageGroupProgress>(
                    db, s.map, s.stage, GameDefine::MapType::Defence));
                break;
            case BattleMode::PVP:
            case BattleMode::DUNGEON: {
                // Both modes need an opponent, so a scenario without one stops here, before any
                // scene is loaded.
                if (!s.opponent) {
                    error = "no opponent snapshot";
                    return false;
                }
                // The opponent's profile is rebuilt from its DTO for the match record, and the
                // scenario's difficulty is set on it just below.
                auto match = std::make_shared<PvpHistoryEntry>(
                    std::string(), PvpProfile(s.opponent->profile.ToDto()), 0, 0, 0);
                match->SetDiff(s.difficulty);
                if (mode_ == BattleMode::PVP) {
                    GameContext::PvpRanking().SetCurrentMatchRecord(match);
                } else {
                    auto row = db.GetDungeonMap(s.dungeonMap);
                    if (!row) {
                        error = "unknown dungeon map " + std::to_string(s.dungeonMap);
                        return false;
                    }
                    // The scenario's difficulty has to be in the row before DungeonMapState is
                    // built from it; set afterwards, the state would have been built from the
                    // row's earlier value.
                    row->Difficulty = GameDefine::EnumName(s.difficulty);
                    GameContext::DungeonRanking().SetCurrentMap(
                        std::make_shared<DungeonMapState>(*row));
                    GameContext::DungeonRanking().SetCurrentMatchRecord(match);
                }
                break;
            }
            case BattleMode::NORMAL:
                break;
        }

        // The battle scene opens as the game opens it: built, then ScBattle.Init.
        ScBattle::Register();
        eng::SceneManager::Current().LoadScene(ScBattle::kSceneName);
        // One frame is run between the load and the search. A scene that is not there after this
        // frame is treated as a failed load, with no further waiting.
        session.runner().Run(1);
        scene_ = FindScene();
        if (scene_ == nullptr) {
            error = "the battle scene did not load";
            return false;
        }
        BattleSceneArgs args;
        args.mode = mode_;
        args.id = s.map;
        args.subId = s.stage;
        // The seed is handed over with the mode, map and stage, so it is known before Init sets
        // the battle up.
        args.seed = s.BattleSeed();
        scene_->Init(args);
        // After set-up: the speed widget's start-up puts the base scale to 1 without an item.
        Util::TimeScaleControl::SetBaseScale(static_cast<float>(s.battleSpeed));
        battle_ = scene_->battle();
        // Init reports no failure by return value, so a refused set-up is detected here and its
        // reason is taken from the battle, if there is one.
        if (scene_->refused() || battle_ == nullptr) {
            error = battle_ ? battle_->InitError() : "no battle driver in the scene";
            return false;
        }
        nextAct_ = 0.0f;
        return true;
    }

    void BeforeFrame(BattleHarnessSession&) override {
        BattleMain* b = battle_.get();
        if (b == nullptr) return;
        // Must run on ended battles too, because the flow towards the result waits for these
        // dialogs to close.
        CloseStepDialogs();
        // This test comes before the outcome is recorded below, so the result is set at the
        // earliest one frame after the end is first seen, and only with a result dialog open.
        if (!result_ && b->isGameEnd() && outcome_) {
            for (const char* name : kResultDialogs)
                if (FindDialog(name)) {
                    result_ = *outcome_;
                    resultDialog_ = name;
                    break;
                }
        }
        // Recorded once, on the first frame that has an outcome; a later change in the battle
        // would not be picked up.
        if (!outcome_ && b->isGameEnd()) outcome_ = b->outcome();
        // The counter moves only with the variable set and the battle over, which logs on frames
        // 1, 601, 1201 and so on. A plus marks an active dialog, a minus an inactive one.
        if (std::getenv("BREVIK_BATTLE_DEBUG") && b->isGameEnd() && ++debugFrames_ % 600 == 1) {
            std::string open;
            if (eng::Transform* c = GameContext::DialogManager().Canvas())
                for (int i = 0; i < c->childCount(); ++i)
                    open += c->GetChild(i)->gameObject()->name() +
                            (c->GetChild(i)->gameObject()->activeInHierarchy() ? "+ " : "- ");
            GameContext::Log()->info("harness: ended, outcome {}, dialogs: {}",
                                     outcome_.value_or(-1), open);
        }
        if (b->isGameEnd()) return;
        // Every 0.2 s of game time (the clock of the actions, paused or not).
        if (b->LevelTime() + 1e-6f < nextAct_) return;
        // Adding a fixed step keeps the 0.2 s schedule instead of drifting with frame length.
        // After a long frame the policy catches up with one action per frame. The small tolerance
        // in the test above absorbs float error in the accumulated times.
        nextAct_ += kActSeconds;
        ActPolicy(*b);
    }

    std::optional<BattleOutcome> Result() const override {
        // Stays empty after the battle has ended until BeforeFrame has seen a result dialog, so
        // callers can poll it.
        if (!result_) return std::nullopt;
        return *result_ ? BattleOutcome::WIN : BattleOutcome::LOSE;
    }

    void AnswerResult() override {
        if (!result_) return;
        // Looked up again by name rather than kept as a pointer, since the dialog may be gone by
        // now; Press then returns false and the warning is logged.
        eng::GameObject* d = FindDialog(resultDialog_);
        if (!Press(d, {"btn_home", "btn_close"}))
            GameContext::Log()->warn("harness: the result dialog has no home or close button");
    }

    float GameTime() const override { return battle_.get() ? battle_->gameTime() : 0.0f; }

    void HashState(eng::StableHash& hash) const override {
        const BattleMain* b = battle_.get();
        if (b == nullptr) return;
        hash.Add(b->gameTime()).Add(b->isGameEnd());
        // The player's side is hashed before the enemy's. The order of all these additions is part
        // of the hash, so reordering them changes the values.
        for (const BattleSideController* side : {b->player(), b->enemy()}) {
            if (side == nullptr) continue;
            if (const SoulSystem* soul = side->GetSoulSystem())
                hash.Add(soul->GetSouls()).Add(soul->GetLevel()).Add(soul->GetMaxSouls());
            const SummonScheduler* q = side->GetSummonScheduler();
            hash.Add(q ? q->GetQueuedCount() : 0);
            const auto* local = dynamic_cast<const BattlePlayerSide*>(side);
            const TileSpawner* tiles = local ? local->GetTileSpawner() : nullptr;
            // -1 keeps a side without a tile spawner apart from one whose spawner holds 0 tiles.
            hash.Add(tiles ? tiles->GetCount() : -1);
            if (const MonsterManager* m = side->GetMonsterManager()) m->HashInto(hash);
        }
        hash.Add(b->missile().LiveCount());
        // Random() is not const, hence the cast, but only the draw count is read and no number is
        // drawn. Two runs that look alike but have drawn a different number of times still hash
        // differently.
        hash.Add(const_cast<BattleMain*>(b)->Random().drawCount());
    }

    PlayerDataFacts ReadPlayerData() const override {
        PlayerDataFacts f;
        auto& users = GameContext::UserDataManager();
        // Without a loaded user the default facts are returned, so callers cannot tell that case
        // from the values alone.
        if (!users.IsLoaded()) return f;
        const UserData& u = users.GetUserData();
        f.coin = u.GetCoin();
        f.exp = u.GetExp();
        f.stars = SumStars(u);
        f.lastMap = u.GetLastMap();
        f.lastStage = u.GetLastStage();
        return f;
    }

  private:
    // PlayEnteredBattle uses the same interval as a literal; change both together or the two ways
    // of playing will act at different rates.
    static constexpr float kActSeconds = 0.2f;

    static ScBattle* FindScene() {
        // The name with the suffix is tried first, then the plain one. A root without an ScBattle
        // component also gives null.
        eng::GameObject* root =
            eng::GameObject::Find(std::string(ScBattle::kSceneName) + "(Clone)");
        if (root == nullptr) root = eng::GameObject::Find(ScBattle::kSceneName);
        return root ? root->GetComponent<ScBattle>() : nullptr;
    }

    BattleMode mode_ = BattleMode::NORMAL;
    ScBattle* scene_ = nullptr;
    eng::Ref<BattleMain> battle_;
    float nextAct_ = 0.0f;
    long debugFrames_ = 0;
    // Holds what the battle reported at its end; result_ takes the same value once a result dialog
    // is open.
    std::optional<bool> outcome_;
    std::optional<bool> result_;
    std::string resultDialog_;
};

}  // namespace

std::unique_ptr<BattleDriverPort> MakeBattleDriverPort() {
    return std::make_unique<GameBattleDriver>();
}

EnteredBattleResult PlayEnteredBattle(const std::function<void()>& frame,
                                      std::int64_t frameLimit) {
    EnteredBattleResult result;
    eng::Ref<BattleMain> battle;
    float nextAct = 0.0f;
    std::optional<bool> outcome;
    // The limit covers the wait for the scene as well as the battle itself, so a slow load leaves
    // fewer frames to play.
    for (; result.frames < frameLimit; ++result.frames) {
        if (!battle) {
            if (auto* scene = dynamic_cast<ScBattle*>(GameContext::SceneMover().GetCurrentScene()))
                if (BattleMain* b = scene->battle(); b && !GameContext::SceneMover().IsLoading()) {
                    battle = b;
                    // Starts at the battle's own clock. From 0, a battle already at 10 s would be
                    // some 50 actions behind and would act on every frame until it caught up.
                    nextAct = b->LevelTime();
                }
        }
        if (BattleMain* b = battle.get()) {
            CloseStepDialogs();
            if (b->isGameEnd()) {
                if (!outcome) outcome = b->outcome();
                // Unlike in BeforeFrame, the outcome and the dialog can be matched in the same
                // frame.
                const std::string open = OpenResultDialog();
                if (outcome && !open.empty()) {
                    result.outcome = *outcome ? BattleOutcome::WIN : BattleOutcome::LOSE;
                    result.resultDialog = open;
                    // Returns with the result dialog still open; answering it is left to the
                    // caller. The current frame has not been run and is not counted.
                    return result;
                }
            } else if (b->LevelTime() + 1e-6f >= nextAct) {
                nextAct += 0.2f;
                ActPolicy(*b);
            }
        }
        frame();
    }
    // The text tells the two waits apart: a battle was held but never reached its result dialog,
    // or no battle was taken up.
    result.error = battle ? "no result dialog within the frame limit"
                          : "the battle scene did not open within the frame limit";
    return result;
}

}  // namespace Brevik
