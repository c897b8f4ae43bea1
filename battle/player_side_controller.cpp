/*
 * Runs a computer-played side from another player's team, equipment, upgrades and treasures. The
 * constructor applies the difficulty, hands the soul system, scheduler and monster manager to
 * Setup, and builds the summon order once. BeginBattle arms the summoner, and Tick then calls
 * SummonStep at a fixed interval until the game ends or the side is stopped. The summoner's state
 * is position_, a place in order_, and next_, the monster waiting there; a null next_ means the
 * soul gauge has to be levelled up before going on.
 */
#include "battle/player_side_controller.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/battle_main.h"
#include "battle/game_formula.h"
#include "battle/monster_manager.h"
#include "battle/soul_system.h"
#include "battle/stage_group_progress.h"
#include "battle/tile_spawner.h"
#include "battle/virtual_summon_scheduler.h"
#include "battle_view/go_monster.h"
#include "data/game_context.h"
#include "data/master_database.h"
#include "foundation/util/game_util.h"
#include "platform/codec/json_record.h"
#include "platform/core/game_object.h"
#include "platform/runtime/runtime.h"
#include "player/game_math.h"
#include "player/monster_save_entry.h"
#include "player/monster_stat.h"
#include "player/owned_monster.h"
#include "player/player_equip_item.h"
#include "pvp/pvp_opponent_snapshot.h"

namespace Brevik {

using GameDefine::PlayerSkillKind;
using GameDefine::PlayerUpgradeKind;
using GameDefine::TreasureEffectType;

namespace {

// The difficulty's state for this battle: a dungeon reads the row's dungeon speed on a copy.
PvpDifficultyState DifficultyFor(const MasterDatabase& db, GameDefine::PvpDifficultyLevel level,
                                 GameDefine::BattleMode mode) {
    // Both returns give the caller its own state object, so nothing done with it reaches the
    // database's shared one.
    const auto shared = db.GetPvpDifficulty(level);
    if (mode == GameDefine::BattleMode::DUNGEON) return shared->ForDungeon();
    return *shared;
}

}  // namespace

// The order of the steps matters: the team is filtered before anything reads its monsters, the
// summon team is set before its modifiers, and Setup runs before GetSoulSystem is used.
PlayerSideController::PlayerSideController(
    BattleMain& battle, const StageGroupProgress& progress, eng::Vector3 root,
    std::vector<std::shared_ptr<MonsterSaveEntry>> team, std::vector<PlayerEquipItem> equipment,
    std::vector<ItemAmount> upgrades,
    std::vector<std::shared_ptr<const TreasureProgress>> treasures, std::vector<int> summonOrder,
    GameDefine::PvpDifficultyLevel difficulty, std::vector<TileRecord> tileRecords)
    : PlayerSideBase(battle, root),
      upgrades_(std::move(upgrades)),
      equipment_(std::move(equipment)),
      summonOrder_(std::move(summonOrder)),
      treasures_(treasures),
      team_(std::move(team)),
      level_(difficulty),
      difficulty_(DifficultyFor(battle.Database(), difficulty, battle.mode())) {
    const auto& db = battle.Database();
    using K = GameDefine::CommonValueKey;
    // An entry without a monster (a master id the data lacks) cannot be played.
    std::erase_if(team_, [](const auto& e) { return !e || !e->GetOwnedMonster(); });
    SetAttackRate(difficulty_.GetAttack());
    SetHpRate(difficulty_.GetHp());

    std::vector<std::shared_ptr<OwnedMonster>> monsters;
    // Entries without a monster are gone by now, which is why the code from here on uses
    // GetOwnedMonster() without a null test.
    for (const auto& entry : team_) monsters.push_back(entry->GetOwnedMonster());
    SetSummonTeam(std::move(monsters));
    // Reads the treasure sums through this class's overrides, which works because treasures_ is
    // already built when the constructor body runs.
    ApplySummonModifiers(progress, GetUpgradeValue(PlayerUpgradeKind::MONSTER_COOLTIME),
                         equipment_);
    ApplyUpgradeLevel(GameContext::GameFormula().GetTotalUpgradeLevel(team_));

    auto soul =
        std::make_unique<SoulSystem>(db, treasures_, GetUpgradeLevel(PlayerUpgradeKind::SOUL_MAX),
                                     GetUpgradeLevel(PlayerUpgradeKind::SOUL_SPEED), 1, 0);
    auto scheduler = std::make_unique<VirtualSummonScheduler>(
        this, GetUpgradeValue(PlayerUpgradeKind::SAME_SUMMON));
    auto manager = std::make_unique<MonsterManager>(this, battle);
    Setup(std::move(soul), std::move(scheduler), std::move(manager),
          std::make_shared<OwnedMonster>(db, "tower_monster", 10, 0, 0));
    CreateHost();
    // The local soul pointer was moved into Setup, so the system is reached through the getter.
    GetSoulSystem()->SetSpeedFactor(difficulty_.GetSummonSpeed());

    // The opponent's board lives in memory: the stored preferences are the local player's.
    tileSpawner_ = std::make_unique<TileSpawner>(
        TileSpawnerSettings::FromUpgrades(GameContext::GameFormula(), upgrades_, db), nullptr,
        Util::DateTime{});
    if (battle.mode() == GameDefine::BattleMode::DUNGEON) tileRecords_ = std::move(tileRecords);

    // The members' initial values, 0.8 and 3, serve as fallbacks when the data has no such key.
    emergencyRate_ = db.GetCommonFloat(K::AI_EMERGENCY_DISTANCE_RATE, emergencyRate_);
    emergencyCount_ = db.GetCommonInt(K::AI_EMERGENCY_COUNT, emergencyCount_);
    BuildSummonOrder();
}

PlayerSideController::~PlayerSideController() = default;

std::unique_ptr<PlayerSideController> PlayerSideController::FromSnapshot(
    BattleMain& battle, const StageGroupProgress& progress, eng::Vector3 root,
    const PvpOpponentSnapshot& snapshot, GameDefine::PvpDifficultyLevel difficulty,
    std::vector<TileRecord> tileRecords) {
    const auto& db = battle.Database();
    // The profile was read with the peer checks: its lists hold only what may be played.
    const PvpProfile& profile = snapshot.profile;
    // Each entry is built anew from the profile's data, so the cost changes and summon timers of
    // this battle fall on these monsters and not on the snapshot's.
    std::vector<std::shared_ptr<MonsterSaveEntry>> team;
    for (const auto& m : profile.GetMonsters())
        team.push_back(std::make_shared<MonsterSaveEntry>(db, m->ToDto()));
    std::vector<ItemAmount> upgrades = profile.GetUpgrades();
    std::vector<std::shared_ptr<const TreasureProgress>> treasures = profile.GetTreasures();
    std::vector<PlayerEquipItem> equipment = profile.GetEquipments();
    std::vector<int> order = profile.GetSummonOrder();
    return std::make_unique<PlayerSideController>(
        battle, progress, root, std::move(team), std::move(equipment), std::move(upgrades),
        std::move(treasures), std::move(order), difficulty, std::move(tileRecords));
}

int PlayerSideController::GetTreasurePointSum(TreasureKind kind) const {
    return treasures_.GetPointSum(kind);
}
float PlayerSideController::GetTreasureRateSum(TreasureKind kind) const {
    return treasures_.GetRateSum(kind);
}
int PlayerSideController::ApplyTreasureBonus(TreasureKind kind, int value) const {
    return treasures_.ApplyBonus(kind, value);
}

int PlayerSideController::GetUpgradeLevel(PlayerUpgradeKind kind) const {
    return GameFormula::GetUpgradeLevel(kind, upgrades_);
}

float PlayerSideController::GetUpgradeValue(PlayerUpgradeKind kind) const {
    return GameContext::GameFormula().GetPlayerUpgradeValue(kind, GetUpgradeLevel(kind));
}

// Suppose the affordable monsters are 1, 2 and 3 with costs 3, 5 and 4, and the profile's order is
// 2, 9. eligible_ becomes 1, 3, 2 and order_ becomes 2, 1, 3, with 9 skipped.
void PlayerSideController::BuildSummonOrder() {
    eligible_.clear();
    for (const auto& entry : team_)
        if (GameUtil::IsCostWithinSoulMax(entry->GetOwnedMonster()->GetCost(), upgrades_))
            eligible_.push_back(entry);
    // Cheapest first, which the emergency branch of SummonStep depends on. The stable sort keeps
    // the team's order among equal costs.
    std::stable_sort(eligible_.begin(), eligible_.end(), [](const auto& a, const auto& b) {
        return a->GetOwnedMonster()->GetCost() < b->GetOwnedMonster()->GetCost();
    });
    order_.clear();
    // An index listed twice gets two places, so that monster comes up twice per round.
    for (int index : summonOrder_) {
        auto it = std::find_if(eligible_.begin(), eligible_.end(), [&](const auto& e) {
            return e->GetOwnedMonster()->GetMonsterIndex() == index;
        });
        if (it == eligible_.end()) {
            // A place the summoner could never fill would hold it there for good.
            GameContext::Log()->info("opponent summon order: no monster {} to summon, skipped",
                                     index);
            continue;
        }
        order_.push_back(*it);
    }
    for (const auto& entry : eligible_) {
        const int index = entry->GetOwnedMonster()->GetMonsterIndex();
        if (std::find(summonOrder_.begin(), summonOrder_.end(), index) == summonOrder_.end())
            order_.push_back(entry);
    }
}

void PlayerSideController::BeginBattle() {
    BattleSideController::BeginBattle();
    if (auto* tower = GetLeaderMonster()) {
        tower->Play();
        // With an upgrade value of 1000, a treasure bonus of 200, a mode rate of 1.5 and an HP
        // rate of 1.2, the tower gets 1200 * 1.5 * 1.2 = 2160. The 1.5 here is also the fallback
        // when the data has no rate.
        const float v = GetUpgradeValue(PlayerUpgradeKind::TOWER_HP);
        const float rate =
            Battle().Database().GetCommonFloat(GameDefine::CommonValueKey::PVP_TOWER_HP_RATE, 1.5f);
        tower->SetEffectMode(RoundToInt(
            (v + treasures_.ApplyBonus(TreasureEffectType::TOWER_HP, v)) * rate * GetHpRate()));
    }
    BeginTimedWork();
    GetMonsterManager()->BeginTracking();
    GetSoulSystem()->Begin();

    // Cleared first, so that both early returns leave the summoner off. SummonStep needs a
    // non-empty order, since it indexes order_ and divides by its size.
    summoning_ = false;
    if (team_.empty()) return;
    if (order_.empty()) {
        GameContext::Log()->info("opponent has no monster its gauge can pay: no summons");
        return;
    }
    position_ = 0;
    next_ = order_.front();
    emergencies_ = 0;
    // The first summon comes a full step after the start, not on the first frame.
    stepWait_ = kStepSeconds;
    summoning_ = true;
}

void PlayerSideController::Tick(float dt) {
    // Runs before the summoner's checks, so cool times and tiles go on even when the summoner is
    // off.
    PlayerSideBase::Tick(dt);
    if (!summoning_) return;
    if (Battle().isGameEnd()) {
        summoning_ = false;
        return;
    }
    stepWait_ -= dt;
    if (stepWait_ > 0.0001f) return;  // the summed frame steps fall a hair short
    // Adding the step instead of resetting keeps the overshoot: frames of 0.03 bring the wait to
    // -0.02 on the fourth, and the next wait is 0.08. A frame of 0.25 leaves -0.05 after the
    // addition, so the wait is set back to 0.1 and the backlog is dropped.
    stepWait_ += kStepSeconds;
    if (stepWait_ <= 0.0f) stepWait_ = kStepSeconds;  // a long frame takes one step only
    SummonStep();
}

// Pays first and spawns after. The cool time is not tested here; SummonStep does that before it
// calls.
bool PlayerSideController::Spawn(const std::shared_ptr<MonsterSaveEntry>& entry) {
    const auto& monster = entry->GetOwnedMonster();
    if (!GetSoulSystem()->TrySpend(monster->GetCost())) return false;
    if (!GetMonsterManager()->SpawnMonster(monster, GameDefine::SummonOrigin::BoardStart, 1.0f,
                                           false)) {
        // The spawn was refused, so the cost goes back to the gauge.
        GetSoulSystem()->AddSouls(monster->GetCost());
        return false;
    }
    return true;
}

// One decision per call: an emergency summon, a gauge level-up, or the next monster of the order.
// An emergency leaves position_ and next_ alone, so the order resumes where it was.
void PlayerSideController::SummonStep() {
    auto* soul = GetSoulSystem();
    const int count = static_cast<int>(order_.size());
    // Emergency: the local front is at the gate and only this tower stands.
    if (OtherFrontAdvanceRatio() > emergencyRate_ && GetMonsterManager()->GetMonsterCount() <= 1 &&
        emergencies_ < emergencyCount_) {
        for (const auto& entry : eligible_) {
            if (entry->GetOwnedMonster()->IsSummonCoolingDown()) continue;
            // Only a successful spawn uses up the allowance. The cheapest ready monster is the
            // only one tried; if the souls are short, a later step tries again.
            if (Spawn(entry)) ++emergencies_;
            break;
        }
        return;
    }
    if (!next_) {
        // Nothing is summoned while waiting here, so souls can gather for the level-up.
        if (!soul->CanLevelUp()) return;
        soul->LevelUp();
        const int cost = order_[static_cast<std::size_t>(position_)]->GetOwnedMonster()->GetCost();
        // If the raised maximum is still too small, the place before is tried. With costs 3, 5, 9
        // and a new maximum of 8, position 2 drops to 1; the 5 is summoned, and coming back to the
        // 9 asks for another level. From place 0 the step back gives -1, which the next line turns
        // into 0 again.
        if (soul->GetMaxSouls() < cost) --position_;
        if (position_ < 0 || position_ >= count) position_ = 0;
        next_ = order_[static_cast<std::size_t>(position_)];
        return;
    }
    const auto& monster = next_->GetOwnedMonster();
    // A cooling monster holds its place: the order waits for it rather than skipping ahead.
    if (monster->IsSummonCoolingDown()) return;
    // This compares with the gauge's maximum, not its present souls. Too few souls for now make
    // Spawn fail below, and the same monster is tried on the next step.
    if (soul->GetMaxSouls() < monster->GetCost()) {
        next_.reset();  // level the gauge up first
        return;
    }
    if (!Spawn(next_)) return;
    // The order is a circle: with three places, 2 is followed by 0.
    position_ = (position_ + 1) % count;
    next_ = order_[static_cast<std::size_t>(position_)];
}

bool PlayerSideController::CanStillSummon() const {
    // Summoning does not use up order_, so once it has an entry the answer stays true, even while
    // the summoner is off.
    return BattleSideController::CanStillSummon() || !order_.empty();
}

// FROZEN is the only skill this side acts on; other kinds are ignored.
void PlayerSideController::DoAction(PlayerSkillKind action) {
    if (action == PlayerSkillKind::FROZEN) FreezeEnemies();
}

void PlayerSideController::FreezeEnemies() {
    auto* other = Battle().GetEnemyController(this);
    auto* manager = other ? other->GetMonsterManager() : nullptr;
    if (!manager) return;
    // A reference whose monster is gone yields null and is skipped.
    for (const auto& ref : manager->Monsters())
        if (GoMonster* m = ref.get()) m->Frozen(kFreezeSeconds);
}

void PlayerSideController::StopBattle() {
    BattleSideController::StopBattle();
    StopTimedWork();
    summoning_ = false;
}

void PlayerSideController::OnTowerDestroyed() {
    Battle().GameClear();
}

// Calls the base class's StopBattle rather than this class's own, so StopTimedWork does not run:
// the cool times pause, but the tile refill stays as it was. BeginBattle arms the summoner again.
void PlayerSideController::ResetForNextStage() {
    BattleSideController::StopBattle();
    BattleSideController::ResetForNextStage();
    GetSummonScheduler()->Clear();
    summoning_ = false;
    PauseCooldowns();
}

// Returns the first entry with that index, or null when the team has none.
std::shared_ptr<MonsterSaveEntry> PlayerSideController::FindMonsterEntry(int monsterIndex) const {
    for (const auto& entry : team_)
        if (entry->GetOwnedMonster()->GetMonsterIndex() == monsterIndex) return entry;
    return nullptr;
}

}  // namespace Brevik
