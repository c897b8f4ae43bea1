// The endings of a battle: the clear flow (the common start, the stage branch with its
// rewards and clear dialog, the other modes' wins), the defeat flow, and the close actions
// of the result dialogs. Every branch saves the player data once after its last change.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "app/ads_provider.h"
#include "app/battle/battle_scene_args.h"
#include "app/go_app_watcher.h"
#include "battle/battle_main.h"
#include "battle/battle_player_side.h"
#include "battle/battle_side_controller.h"
#include "battle/enemy_stage_controller.h"
#include "battle/monster_manager.h"
#include "battle/player_side_controller.h"
#include "battle/stage_group_progress.h"
#include "battle/summon_scheduler.h"
#include "battle_view/battle_main_canvas.h"
#include "battle_view/dlg_clear.h"
#include "battle_view/dlg_lose.h"
#include "data/game_context.h"
#include "data/game_define_enums.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "data/prefs_store.h"
#include "dialogs/dlg_get_treasure.h"
#include "dialogs/dlg_levelup.h"
#include "dialogs/dlg_reward.h"
#include "foundation/sound/sound_player.h"
#include "foundation/time/cooldown_manager.h"
#include "foundation/time/remote_config_manager.h"
#include "foundation/time/server_time.h"
#include "foundation/ui/scene_mover.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/game_services.h"
#include "foundation/util/game_util.h"
#include "foundation/util/reward_grant.h"
#include "foundation/util/weighted_picker.h"
#include "net/analytics_logger.h"
#include "net/cloud_backend.h"
#include "net/remote_switches.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/task/delay.h"
#include "platform/ui/button.h"
#include "player/game_event_list.h"
#include "player/seeded_random.h"
#include "player/treasure_progress.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"
#include "pvp/dlg_boss_battle.h"
#include "pvp/dlg_defence_battle.h"
#include "pvp/dlg_dungeon.h"
#include "pvp/dlg_pvp_list.h"
#include "pvp/dlg_pvp_result.h"
#include "pvp/dungeon_ranking_manager.h"
#include "pvp/pvp_ranking_manager.h"

namespace Brevik {

using Core::Dialog::DialogBase;
using Core::Dialog::DialogOption;
using GameDefine::BattleMode;
using GameDefine::CommonValueKey;
using GameDefine::TextKey;
using Draw = GameDefine::TreasureDrawResult;

namespace {

auto Log() {
    return eng::log::Get("BattleResult");
}

template <class T>
T* Open(DialogOption option) {
    T::RegisterType();
    return GameContext::DialogManager().OpenDialogAs<T>(T::kDialogName, option);
}

constexpr DialogOption kBlack = DialogOption::BLACK_MASK;

// Completes when the dialog has closed (or is gone without closing).
eng::Task<> WaitClosed(DialogBase* dialog) {
    if (!dialog) co_return;
    auto closed = std::make_shared<bool>(false);
    dialog->AddOnClose([closed] { *closed = true; });
    eng::Ref<DialogBase> ref(dialog);
    auto done = [closed, ref] { return *closed || !ref; };
    co_await eng::WaitUntil(done, {});
}

// Halves to the even neighbour.
int RoundHalfEven(float value) {
    return static_cast<int>(std::nearbyint(value));
}

// The reward road of the player data: the manager's operations where it has them (they
// publish and save), the model's otherwise, saved once at the end.
class RewardSink {
  public:
    explicit RewardSink(UserDataManager& manager) : manager_(manager) {}
    ~RewardSink() {
        if (dirty_) manager_.Save();
    }
    bool AddCoin(std::int64_t amount) { return manager_.AddCoin(amount); }
    bool AddGem(int amount) { return manager_.AddGem(amount); }
    bool AddRuby(int amount) { return Mark(data().AddRuby(amount)); }
    bool AddDiamond(int amount) { return Mark(data().AddDiamond(amount)); }
    bool AddMedal(int amount) { return Mark(data().AddMedal(amount)); }
    bool AddStone(int amount) { return Mark(data().AddStone(amount)); }
    bool AddSoulTicket(int amount) { return Mark(data().AddSoulTicket(amount)); }
    void AddInventoryItem(GameDefine::ItemKind kind, int id, int count) {
        Mark(data().AddInventoryItem(kind, id, count) != nullptr);
    }
    void AddTimeItem(GameDefine::TimeItemKind kind, int amount) {
        Mark(data().AddTimeItem(kind, amount));
    }
    void AddMonster(const std::string& id) { manager_.AddMonster(id); }
    UserData& GetUserData() { return data(); }

  private:
    UserData& data() { return manager_.GetUserData(); }
    bool Mark(bool changed) {
        dirty_ = dirty_ || changed;
        return changed;
    }
    UserDataManager& manager_;
    bool dirty_ = false;
};

bool CanShowRewardAd() {
    AdsProvider* ads = GameContext::Ads();
    if (ads && ads->IsReady()) return true;
    Log()->info("no rewarded video is ready");
    GameContext::DialogManager().ShowOk(TextKey::ADS);
    return false;
}

void ShowGameClearAd() {
    AdsProvider* ads = GameContext::Ads();
    if (!ads) return;
    if (!GameContext::Cooldowns().IsReady(GameDefine::CooldownKind::ADS_GAMECLEAR)) return;
    GameContext::Cooldowns().Stamp(GameDefine::CooldownKind::ADS_GAMECLEAR);
    ads->ShowInterstitialAd();
}

// PVP can be entered now: the league is not switched off remotely and the server time is
// known.
bool IsPvpOpen() {
    if (const auto switches = GameContext::CloudBackend().GetRemoteConfig().GetSwitches())
        if (switches->IsLeagueClosed()) return false;
    return GameContext::ServerTime().IsSynced();
}

int CommonInt(CommonValueKey key, int fallback) {
    return GameContext::MasterDatabase().GetCommonInt(key, fallback);
}

}  // namespace

// The clear dialog and what its buttons need: the cleared stage (before the advance) and
// its stage-clear reward row.
struct BattleMain::ClearDialogHandlers {
    BattleMain* battle = nullptr;
    eng::Ref<BattleMain> self;
    int map = 0;
    int stage = 0;
    eng::Ref<dlg_clear> dialog;
    MasterRow<AutoGenerated::DB::StageClearRewardMaster> reward;
    std::shared_ptr<StageGroupProgress> cleared;

    void HandleRewardDouble() {
        if (!self || !CanShowRewardAd()) return;
        if (dialog) dialog->SetAdsEnable(false);
        AdsProvider* ads = GameContext::Ads();
        eng::Ref<BattleMain> ref = self;
        auto done = [ref](bool finished) {
            if (ref) ref->OnRewardAdFinished(finished);
        };
        if (CommonInt(CommonValueKey::ADS_STAGE_CLEAR_UNITY, 1) == 1)
            ads->ShowAdsOtherNetwork(done);
        else
            ads->ShowAds(done);
    }
    void HandleHome() {
        if (!self) return;
        if (!battle->adRewardTaken_ && !reward) ShowGameClearAd();
        battle->MoveScene("ScMain", std::any());
    }
    void Go(const StageGroupProgress& stage) {
        if (!self) return;
        auto& user = GameContext::UserDataManager();
        const int cost = stage.GetTicketCost();
        if (user.GetStamina() < cost) {
            GameContext::DialogManager().ShowOk(TextKey::NOT_ENOUGH_STAMINA);
            return;
        }
        user.UseStamina(cost);
        BattleSceneArgs args;
        args.mode = battle->mode_;
        args.id = stage.GetMapIndex().GetMap()->MapId;
        args.subId = stage.GetStage();
        battle->MoveScene("ScLoading", std::any(args));
    }
    void HandleNext() {
        if (self && battle->stageInfo_) Go(*battle->stageInfo_);
    }
    void HandleRestart() {
        if (cleared) Go(*cleared);
    }
};

void BattleMain::UseResultFlows() {
    endHook_ = [this](bool cleared) {
        if (cleared)
            GameClearFlow().Forget();
        else
            GameOverFlow().Forget();
    };
}

bool BattleMain::MoveScene(const std::string& scene, std::any argument) {
    if (sceneMoveHook_) return sceneMoveHook_(scene, std::move(argument));
    return GameContext::SceneMover().MoveSceneWithFade(scene, std::move(argument));
}

void BattleMain::SetPauseInteractable(bool interactable) {
    if (auto* canvas = eng::Object::FindObjectOfType<BattleMainCanvas>(true)) {
        canvas->SetPauseInteractable(interactable);
        return;
    }
    if (auto* go = eng::GameObject::Find("pause_button"))
        if (auto* button = go->GetComponent<eng::ui::Button>())
            button->SetInteractable(interactable);
}

void BattleMain::GrantRewards(const std::vector<RewardItem>& rewards) {
    RewardSink sink(GameContext::UserDataManager());
    GrantRewardsTo(sink, rewards);
}

int BattleMain::MapStageCount() const {
    return stageInfo_ ? static_cast<int>(stageInfo_->GetMapIndex().GetStageGroups().size()) : 0;
}

// ---- rules ------------------------------------------------------------------------------

int BattleMain::ClearExperience(const MasterDatabase& db, int base, int cleared, int frontier) {
    const int first = db.GetCommonInt(CommonValueKey::STAGE_EXP_REDUCE_FIRST, 5);
    const int second = db.GetCommonInt(CommonValueKey::STAGE_EXP_REDUCE_SECOND, 15);
    if (cleared >= frontier - first) return base;
    if (cleared < frontier - second)
        return RoundHalfEven(db.GetCommonFloat(CommonValueKey::STAGE_EXP_REDUCE_SECOND_RATE, 0.5f) *
                             static_cast<float>(base));
    return RoundHalfEven(db.GetCommonFloat(CommonValueKey::STAGE_EXP_REDUCE_FIRST_RATE, 0.7f) *
                         static_cast<float>(base));
}

std::vector<BattleMain::TreasureEntry> BattleMain::TreasureDrawTable(int stars, int bronze,
                                                                     int silver, int gold,
                                                                     int playCount,
                                                                     float maxCount) {
    std::vector<TreasureEntry> table;
    if (stars <= 0) table.push_back({Draw::Bronze, std::max(0, bronze)});
    if (stars <= 1) table.push_back({Draw::Silver, std::max(0, silver)});
    if (stars <= 2) table.push_back({Draw::Gold, std::max(0, gold)});
    long long total = 0;
    for (const auto& e : table) total += e.weight;
    // Weights above 1000 in all leave nothing for the rest (never a negative weight).
    int rest = static_cast<int>(std::max(0LL, 1000 - total));
    int bonus = 0;
    if (playCount >= 1 && maxCount > 0.0f) {
        const float count = std::min(maxCount, static_cast<float>(playCount));
        bonus = static_cast<int>(std::floor((1.0f / maxCount) * static_cast<float>(rest) * count));
        bonus = std::clamp(bonus, 0, rest);
        rest -= bonus;
    }
    table.push_back({Draw::Bonus, bonus});
    table.push_back({Draw::None, rest});
    return table;
}

int BattleMain::TreasureStars(int stars, Draw drawn) {
    if (drawn == Draw::Bonus) return std::min(3, stars + 1);
    return static_cast<int>(drawn);
}

bool BattleMain::IsEarlyTutorialClear(bool atFrontier, int map, int stage) {
    return atFrontier && map == 1 && (stage < 3 || stage == 5);
}

bool BattleMain::IsLastStoryClear(int map, int stage, int stageCount, int maxStage) {
    return map >= maxStage && stage >= stageCount;
}

int BattleMain::PvpRemaining(bool win, int entries, int queued) {
    return win ? std::max(0, entries - 1) + queued : entries;
}

BattleMain::PvpResultValues BattleMain::PvpResult(bool win) const {
    PvpResultValues v;
    v.win = win;
    if (const auto* match = GameContext::PvpRanking().GetCurrentMatchRecord()) {
        v.difficulty = match->GetDiff();
        const auto& heroes = match->GetProfile().ToDto().heroes;
        v.opponentHeroes = heroes.is_array() ? static_cast<int>(heroes.size()) : 0;
    }
    v.ownHeroes = static_cast<int>(GameContext::UserDataManager().GetUserData().GetDecks().size());
    auto* own = player_ ? player_->GetMonsterManager() : nullptr;
    auto* other = enemy_ ? enemy_->GetMonsterManager() : nullptr;
    const int queued = win && player_ && player_->GetSummonScheduler()
                           ? player_->GetSummonScheduler()->GetQueuedCount()
                           : 0;
    v.ownRemaining = PvpRemaining(win, own ? own->GetMonsterCount() : 0, queued);
    v.opponentRemaining = PvpRemaining(win, other ? other->GetMonsterCount() : 0, 0);
    v.time = gameTime_;
    if (const auto* side = dynamic_cast<const BattlePlayerSide*>(player_.get()))
        v.summonLog = side->GetSummonLog();
    return v;
}

// ---- the clear flow ---------------------------------------------------------------------

eng::Task<> BattleMain::GameClearFlow() {
    eng::Ref<BattleMain> self(this);
    // GameClear has set the end flag (the first ending wins); the pause button goes now.
    SetPauseInteractable(false);
    const int map = stageInfo_ && stageInfo_->GetMapIndex().GetMap()
                        ? stageInfo_->GetMapIndex().GetMap()->MapId
                        : 0;
    const int stage = stageInfo_ ? stageInfo_->GetStage() : 0;
    auto& sound = GameContext::SoundPlayer();
    sound.StopBgm(false);
    sound.PlaySoundNamed("se_battle_win");
    auto& user = GameContext::UserDataManager();

    switch (mode_) {
        case BattleMode::NORMAL: {
            user.RecordStageWin(map, stage);
            const auto& data = user.GetUserData();
            const int cleared = GameUtil::GetStageNumber(map, stage);
            if (cleared >= GameUtil::GetStageNumber(data.GetLastMap(), data.GetLastStage()))
                GameContext::GameServices().ReportScore(GameDefine::LeaderboardKind::BEST_STAGE,
                                                        cleared);
            bool firstMapClear = false;
            if (stage >= MapStageCount()) {
                firstMapClear = user.UnlockNextMap(map);
                if (firstMapClear) {
                    GoAppWatcher::Log("MapClear");
                    GrantRewards(stageInfo_->GetMapIndex().GetRewardItems());
                }
            }
            co_await CelebrateFlow();
            if (!self) co_return;
            co_await StageClearRewardFlow(firstMapClear);
            if (!self) co_return;
            AfterBattleChecks();
            break;
        }
        case BattleMode::PVP: {
            const PvpResultValues values = PvpResult(true);
            user.CountPvpPlay();
            user.Save();  // the play count is kept even when the player quits now
            co_await CelebrateFlow();
            if (!self) co_return;
            auto* dialog = Open<dlg_pvp_result>(kBlack);
            dialog->SetData(true, values.difficulty, values.ownHeroes, values.opponentHeroes,
                            values.ownRemaining, values.opponentRemaining, values.time,
                            values.summonLog);
            eng::Ref<BattleMain> ref = self;
            dialog->AddOnClose([ref] {
                if (ref) ref->BackToPvpLobbyWithAd();
            });
            AfterBattleChecks();
            break;
        }
        case BattleMode::BOSS:
        case BattleMode::DEFENCE: {
            const bool boss = mode_ == BattleMode::BOSS;
            if (boss) {
                user.CountBossClear();
                user.UpdateLastBoss(map);  // saves, after the count
                AnalyticsLogger::LogBossBattle(map, true);
            } else {
                user.CountDefenceClear();
                user.UpdateLastDefense(map);
                AnalyticsLogger::LogDefenceBattle(map, true);
            }
            co_await CelebrateFlow();
            if (!self) co_return;
            GoAppWatcher::Log(boss ? "BossClear" : "DefenceClear");
            const auto rewards = stageInfo_->GetMapIndex().GetRewardItems();
            GrantRewards(rewards);
            auto* dialog = Open<Dialogs::dlg_reward>(kBlack);
            dialog->SetData(
                rewards, boss ? TextKey::BOSS_CLEAR_REWARD_MSG : TextKey::DEFENCE_CLEAR_REWARD_MSG,
                0, 0);
            eng::Ref<BattleMain> ref = self;
            dialog->AddOnClose([ref, boss] {
                if (!ref) return;
                if (boss)
                    ref->OpenBossDialog();
                else
                    ref->OpenDefenceDialog();
            });
            AfterBattleChecks();
            break;
        }
        case BattleMode::DUNGEON: {
            // A won dungeon battle shows the dungeon map as the defeat does (no tile set is
            // kept: the opponent is beaten).
            co_await CelebrateFlow();
            if (!self) co_return;
            user.Save();
            auto* dialog = Open<dlg_dungeon>(kBlack);
            dialog->SetData(true);
            AfterBattleChecks();
            break;
        }
    }
}

eng::Task<> BattleMain::CelebrateFlow() {
    eng::Ref<BattleMain> self(this);
    if (auto* root = eng::GameObject::Find("confetti_root")) {
        const auto camera = eng::GameObject::Find("BattleCamera");
        auto p = root->transform()->position();
        if (camera) p.x = camera->transform()->position().x;
        root->transform()->SetPosition(p);
        if (auto* fx = root->transform()->Find("fx_confertti")) fx->gameObject()->SetActive(true);
    }
    if (player_) player_->StopBattle();
    if (enemy_) enemy_->StopBattle();
    if (player_ && player_->GetMonsterManager()) player_->GetMonsterManager()->SetWinPoseAll();
    if (enemy_ && enemy_->GetMonsterManager()) enemy_->GetMonsterManager()->Clear();
    GameContext::SoundPlayer().PlaySoundNamed("se_cheer_1");
    co_await eng::DelayRealtime(1.0f);
}

eng::Task<> BattleMain::StageClearRewardFlow(bool firstMapClear) {
    eng::Ref<BattleMain> self(this);
    auto& user = GameContext::UserDataManager();
    const auto& db = GameContext::MasterDatabase();
    auto handlers = std::make_shared<ClearDialogHandlers>();
    handlers->battle = this;
    handlers->self = self;
    handlers->cleared = stageInfo_;
    const int map = stageInfo_->GetMapIndex().GetMap()->MapId;
    const int stage = stageInfo_->GetStage();
    handlers->map = map;
    handlers->stage = stage;

    // Clear coin.
    {
        auto& data = user.GetUserData();
        const auto kind = GameDefine::TreasureEffectType::CLEAR_COIN;
        const float rate = player_ ? player_->GetTreasureRateSum(kind) : 0.0f;
        const int points = player_ ? player_->GetTreasurePointSum(kind) : 0;
        const float eventCoin = static_cast<float>(GameContext::GameEvents().GetValueAt(
            GameDefine::EventKind::COIN, GameContext::ServerTime().GetNow()));
        clearCoin_.Set(stageInfo_->GetClearCoin(
            rate, points, data.GetPlayerUpgradeValue(GameDefine::PlayerUpgradeKind::COIN_ADD),
            data.GetUpgradeLevel(GameDefine::PlayerUpgradeKind::COIN_ADD), eventCoin));
    }
    const auto& data = user.GetUserData();
    const int frontier = GameUtil::GetStageNumber(data.GetLastMap(), data.GetLastStage());
    const int cleared = GameUtil::GetStageNumber(map, stage);
    user.AddCoin(clearCoin_.Get());

    const int exp = ClearExperience(db, stageInfo_->GetClearExp(), cleared, frontier);
    const bool levelUp = user.AddExp(exp);

    if (db.GetTreasure(map)) {
        co_await TreasureDrawFlow(map, stage);
        if (!self) co_return;
    }

    if (levelUp) {
        const int level = user.GetUserLevel();
        const auto row = db.GetUserLevel(level);
        const auto previous = db.GetUserLevel(level - 1);
        auto* up = Open<Dialogs::dlg_levelup>(DialogOption::NO_MASK);
        up->SetData(level, previous ? previous->MaxStamina : 0, row ? row->MaxStamina : 0);
        co_await WaitClosed(up);
        if (!self) co_return;
        if (row && row->RewardId != 0) {
            GoAppWatcher::Log("UserLevelUp");
            const auto rewards = db.GetRewardItems(row->RewardId);
            GrantRewards(rewards);
            auto* dialog = Open<Dialogs::dlg_reward>(kBlack);
            dialog->SetData(rewards, TextKey::REWARD_BY_LEVELUP, 0, 0);
            co_await WaitClosed(dialog);
            if (!self) co_return;
        }
        co_await ShowUnlockNoticesFlow();
        if (!self) co_return;
    }

    if (firstMapClear) {
        auto* dialog = Open<Dialogs::dlg_reward>(kBlack);
        dialog->SetData(stageInfo_->GetMapIndex().GetRewardItems(),
                        TextKey::FIRST_CLEAR_REWARD_TEXT, 0, 0);
        co_await WaitClosed(dialog);
        if (!self) co_return;
    }

    // The stage-clear reward, only at the frontier (read now: after the map unlock).
    const bool atFrontier =
        user.GetUserData().GetLastMap() == map && user.GetUserData().GetLastStage() == stage;
    handlers->reward = db.GetStageClearReward(stageInfo_->GetMapIndex().GetMapKind(), map, stage);
    if (handlers->reward && atFrontier && handlers->reward->ClearStageRewardId >= 1) {
        const auto rewards = db.GetRewardItems(handlers->reward->ClearStageRewardId);
        GrantRewards(rewards);
        auto* dialog = Open<Dialogs::dlg_reward>(kBlack);
        dialog->SetData(rewards, TextKey::FIRST_CLEAR_REWARD_TEXT, 0, 0);
        co_await WaitClosed(dialog);
        if (!self) co_return;
    }
    const bool earlyTutorial = IsEarlyTutorialClear(atFrontier, map, stage);

    // Advance: the next stage of the map, else stage 1 of the next story map (up to
    // MAX_STAGE), else the same stage.
    const int maxStage = CommonInt(CommonValueKey::MAX_STAGE, 10);
    std::shared_ptr<StageGroupProgress> next = stageInfo_;
    if (auto* stageSide = dynamic_cast<EnemyStageController*>(enemy_.get())) {
        if (auto advanced = stageSide->AdvanceStage()) next = std::move(advanced);
    } else if (stage < MapStageCount()) {
        next = std::make_shared<StageGroupProgress>(db, map, stage + 1, GameDefine::MapType::Story);
    } else if (map + 1 <= maxStage && db.GetMap(map + 1, GameDefine::MapKind::Story)) {
        next = std::make_shared<StageGroupProgress>(db, map + 1, 1, GameDefine::MapType::Story);
    }
    stageInfo_ = next;
    user.UpdateLastStage(next->GetMapIndex().GetMap()->MapId, next->GetStage());
    // The treasure result and the advance are kept: one save after the last change.
    user.Save();

    auto* dialog = Open<dlg_clear>(kBlack | DialogOption::OUT_SIDE_TOUCH_NOT_CLOSE);
    dialog->SetData(clearCoin_.Get(), exp, handlers->cleared->GetTicketCost(),
                    next->GetTicketCost(), earlyTutorial);
    const int stageCount =
        static_cast<int>(handlers->cleared->GetMapIndex().GetStageGroups().size());
    if (IsLastStoryClear(map, stage, stageCount, maxStage)) dialog->HideNextButton();
    handlers->dialog = eng::Ref<dlg_clear>(dialog);
    std::weak_ptr<ClearDialogHandlers> weak = handlers;
    resultSubscriptions_.push_back(dialog->OnClickRewardDouble().Subscribe([weak](eng::rx::Unit) {
        if (auto h = weak.lock()) h->HandleRewardDouble();
    }));
    resultSubscriptions_.push_back(dialog->OnHome().Subscribe([weak](eng::rx::Unit) {
        if (auto h = weak.lock()) h->HandleHome();
    }));
    resultSubscriptions_.push_back(dialog->OnNext().Subscribe([weak](eng::rx::Unit) {
        if (auto h = weak.lock()) h->HandleNext();
    }));
    resultSubscriptions_.push_back(dialog->OnRestart().Subscribe([weak](eng::rx::Unit) {
        if (auto h = weak.lock()) h->HandleRestart();
    }));
    clearHandlers_ = std::move(handlers);
}

eng::Task<> BattleMain::TreasureDrawFlow(int map, int stage) {
    eng::Ref<BattleMain> self(this);
    auto& data = GameContext::UserDataManager().GetUserData();
    const auto& db = GameContext::MasterDatabase();
    const auto row = db.GetTreasure(map);
    auto progress = data.GetTreasureProgress(map);
    const int stars = progress->GetStageStars(stage);
    if (stars >= 3) co_return;
    const auto table = TreasureDrawTable(
        stars, row->ProbBronze, row->ProbSilver, row->ProbGold, progress->GetPlayCount(stage),
        db.GetCommonFloat(CommonValueKey::TREASURE_PICK_BONUS_PLAYCOUNT_MAX, 10.0f));
    SeededRandom fresh(static_cast<int>(CosmeticRandom().NextWord()));
    RandomSource& random = treasureRandom_ ? *treasureRandom_ : fresh;
    Util::WeightedPicker<Draw> picker(random);
    for (const auto& e : table) picker.Add(e.result, e.weight);
    const Draw drawn = picker.Draw().first;
    if (drawn == Draw::None) {
        // Stores the map's record first when the player had none.
        data.SetTreasureState(map, stage, stars);
        data.GetTreasureProgress(map)->AddPlayCount(stage);
        co_return;
    }
    const int won = TreasureStars(stars, drawn);
    data.SetTreasureState(map, stage, won);
    auto* dialog = Open<Dialogs::dlg_get_treasure>(kBlack);
    dialog->SetData(won);
    co_await WaitClosed(dialog);
}

eng::Task<> BattleMain::ShowUnlockNoticesFlow() {
    eng::Ref<BattleMain> self(this);
    unlockNotices_.clear();
    auto& texts = GameContext::LocalizeManager();
    auto& prefs = GameContext::Prefs();
    const int level = GameContext::UserDataManager().GetUserLevel();
    const auto at = [&](CommonValueKey key) { return CommonInt(key, 0) == level; };
    const auto unlock = [&](TextKey menu) {
        unlockNotices_.push_back(
            texts.FormatSystemText(TextKey::UNLOCK_BY_STAGE, texts.GetSystemText(menu)));
    };
    const auto skill = [&](TextKey name) {
        unlockNotices_.push_back(texts.FormatSystemText(
            TextKey::UNLOCK_BY_STAGE,
            texts.GetSystemText(TextKey::PLAYER_UTIL_SKILL) + " " + texts.GetSystemText(name)));
    };
    if (at(CommonValueKey::UNLOCK_LEAGUE)) {
        unlock(TextKey::MENU_PVP);
        prefs.SetBool("PVP_NEW", true);
    }
    if (at(CommonValueKey::UNLOCK_CHALLENGE_BOSS)) {
        unlock(TextKey::MENU_CHALLENGE_BOSS);
        prefs.SetBool("BOSS_NEW", true);
    }
    if (at(CommonValueKey::UNLOCK_CHALLENGE_DEFENCE)) unlock(TextKey::MENU_CHALLENGE_DEFENCE);
    if (at(CommonValueKey::UNLOCK_SKILL_FROZEN)) skill(TextKey::P_SKILL_FROZEN);
    if (at(CommonValueKey::UNLOCK_SKILL_RECOVERY_HP)) skill(TextKey::P_SKILL_RECOVERY_HP);
    if (at(CommonValueKey::UNLOCK_SKILL_TORNADO)) skill(TextKey::P_SKILL_TORNADO);
    const std::vector<std::string> notices = unlockNotices_;
    for (const auto& notice : notices) {
        auto* box = GameContext::DialogManager().ShowOk(notice, std::string_view(), 42);
        co_await WaitClosed(box);
        if (!self) co_return;
    }
}

void BattleMain::OnRewardAdFinished(bool finished) {
    if (!finished) return;
    const int coin = clearCoin_.Get();
    GrantRewards({RewardItem(GameDefine::ItemKind::COIN, coin)});
    GameContext::Cooldowns().Stamp(GameDefine::CooldownKind::ADS_GAMECLEAR);
    adRewardTaken_ = true;
    GoAppWatcher::Log("AdsStageCoin");
    AnalyticsLogger::LogShowAds("ADS_STAGE_COIN");
    auto* dialog = Open<Dialogs::dlg_reward>(kBlack);
    dialog->SetData({RewardItem(GameDefine::ItemKind::COIN, 2 * coin)}, TextKey::REWARD_ADS, 0, 0);
}

void BattleMain::AfterBattleChecks() {
    if (!GameContext::Cooldowns().IsReady(GameDefine::CooldownKind::REMOTE_CONFIG_FETCH)) return;
    try {
        GameContext::CloudBackend().GetRemoteConfig().Fetch();
    } catch (const std::exception& e) {
        Log()->warn("the remote configuration was not fetched: {}", e.what());
    }
}

// ---- the defeat flow --------------------------------------------------------------------

eng::Task<> BattleMain::GameOverFlow() {
    eng::Ref<BattleMain> self(this);
    SetPauseInteractable(false);
    auto& sound = GameContext::SoundPlayer();
    sound.StopBgm(true);
    sound.PlaySoundNamed("se_lose");
    isGameEnd_ = true;
    if (enemy_ && enemy_->GetMonsterManager()) enemy_->GetMonsterManager()->SetWinPoseAll();
    if (enemy_) enemy_->StopBattle();
    if (player_) player_->StopBattle();
    const int map = stageInfo_ && stageInfo_->GetMapIndex().GetMap()
                        ? stageInfo_->GetMapIndex().GetMap()->MapId
                        : 0;
    const int stage = stageInfo_ ? stageInfo_->GetStage() : 0;
    auto& user = GameContext::UserDataManager();
    const auto openLose = [this, self]() {
        auto* dialog = Open<dlg_lose>(DialogOption::OUT_SIDE_TOUCH_NOT_CLOSE);
        dialog->SetData();
        eng::Ref<BattleMain> ref = self;
        resultSubscriptions_.push_back(dialog->OnHome().Subscribe([ref](eng::rx::Unit) {
            if (ref) ref->BackToMain();
        }));
    };

    switch (mode_) {
        case BattleMode::NORMAL:
            co_await eng::DelayRealtime(1.5f);
            if (!self) co_return;
            user.RecordStageLose(map, stage);
            openLose();
            GameContext::Prefs().SetBool("GAMEOVER", true);
            break;
        case BattleMode::PVP: {
            const PvpResultValues values = PvpResult(false);
            user.CountPvpPlay();
            user.Save();  // the play count is kept
            auto* dialog = Open<dlg_pvp_result>(kBlack);
            dialog->SetData(false, values.difficulty, values.ownHeroes, values.opponentHeroes,
                            values.ownRemaining, values.opponentRemaining, values.time,
                            values.summonLog);
            eng::Ref<BattleMain> ref = self;
            dialog->AddOnClose([ref] {
                if (ref) ref->BackToPvpLobby();
            });
            break;
        }
        case BattleMode::DUNGEON: {
            user.RecordLose();
            auto& ranking = GameContext::DungeonRanking();
            if (const auto* match = ranking.GetCurrentMatchRecord())
                if (const auto* side = dynamic_cast<const PlayerSideController*>(enemy_.get()))
                    ranking.SaveTileSet(match->GetUid(), side->GetTileRecords());
            auto* dialog = Open<dlg_dungeon>(kBlack);
            dialog->SetData(true);
            break;
        }
        case BattleMode::BOSS:
        case BattleMode::DEFENCE:
            user.RecordStageLose(map, stage);
            if (mode_ == BattleMode::BOSS)
                AnalyticsLogger::LogBossBattle(map, false);
            else
                AnalyticsLogger::LogDefenceBattle(map, false);
            co_await eng::DelayRealtime(1.5f);
            if (!self) co_return;
            openLose();
            break;
    }
    AfterBattleChecks();
}

// ---- close actions ----------------------------------------------------------------------

void BattleMain::BackToPvpLobbyWithAd() {
    ShowGameClearAd();
    BackToPvpLobby();
}

void BattleMain::BackToPvpLobby() {
    if (IsPvpOpen()) {
        Open<dlg_pvp_list>(kBlack)->SetData(0);
        return;
    }
    BackToMain();
}

void BattleMain::OpenBossDialog() {
    Open<dlg_boss_battle>(kBlack | DialogOption::OUT_SIDE_TOUCH_NOT_CLOSE)->SetData(true);
}

void BattleMain::OpenDefenceDialog() {
    Open<dlg_defence_battle>(kBlack)->SetData(true);
}

void BattleMain::BackToMain() {
    MoveScene("ScMain", std::any());
}

}  // namespace Brevik
