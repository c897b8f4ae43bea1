/*
 * Plays the enemy side of a stage from its event data. The constructor builds the parts and the
 * tower record, and BeginBattle starts two routines that Tick steps each frame: the wave, which
 * launches the start events and then keeps picking regular ones, and a periodic check of the
 * always events. Both hand an event to LaunchEvent, which turns it into an EventRun that spawns
 * monsters over time and ends in FinishEvent. Moving to another stage replaces progress_ and the
 * limits and tower record read from it. StopRoutines ends both routines and drops the running
 * events.
 */
#include "battle/enemy_stage_controller.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <stdexcept>

#include "battle/battle_main.h"
#include "battle/game_formula.h"
#include "battle/monster_manager.h"
#include "battle/soul_system.h"
#include "battle/stage_group_progress.h"
#include "battle/virtual_summon_scheduler.h"
#include "battle_view/go_monster.h"
#include "data/game_context.h"
#include "data/master_database.h"
#include "foundation/resources/game_resource_manager.h"
#include "foundation/sound/sound_player.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "player/game_math.h"
#include "player/monster_save_entry.h"
#include "player/owned_monster.h"
#include "player/player_equip_item.h"

namespace Brevik {

using GameDefine::EnemySlot;
using GameDefine::MapKind;
using K = GameDefine::CommonValueKey;

namespace {

// Frame steps summed in single precision fall a hair short of a whole wait: a wait this
// close to its end is over (it would otherwise last one frame more).
constexpr float kWaitSlack = 0.0001f;

// A wait of whole milliseconds, as the summon tasks count them.
float Millis(float seconds) {
    // Rounds to the nearest millisecond: 1.2346 becomes 1.235, and anything under half a
    // millisecond becomes no wait at all.
    return static_cast<float>(RoundToInt(seconds * 1000.0f)) * 0.001f;
}

}  // namespace

EnemyStageController::EnemyStageController(BattleMain& battle, eng::Vector3 root,
                                           std::shared_ptr<StageGroupProgress> progress,
                                           bool lastStage)
    : BattleSideController(battle, root), progress_(std::move(progress)), lastStage_(lastStage) {
    // The map is dereferenced without further checks here and in later methods, so a side without
    // one must not come into being.
    if (!progress_ || !progress_->GetMapIndex().GetMap())
        throw std::invalid_argument("enemy stage side: no stage to play");
    const auto& db = battle.Database();
    // Each member's initial value is passed as the fallback for its own setting.
    towerLevelBonus_ = db.GetCommonInt(K::ENEMY_TOWER_LEVEL_BONUS, towerLevelBonus_);
    midBossScale_ = db.GetCommonFloat(K::STAGE_BATTLE_MIDBOSS_SCALE, midBossScale_);
    bossScale_ = db.GetCommonFloat(K::STAGE_BATTLE_BOSS_SCALE, bossScale_);
    maxStage_ = db.GetCommonInt(K::MAX_STAGE, maxStage_);
    const auto& map = *progress_->GetMapIndex().GetMap();
    auto soul = std::make_unique<SoulSystem>(db, TreasureProgressSummary{}, 1, 1, 1, 0);
    auto scheduler = std::make_unique<VirtualSummonScheduler>(
        this, GameContext::GameFormula().GetPlayerUpgradeValue(
                  GameDefine::PlayerUpgradeKind::SAME_SUMMON, 1));
    auto manager = std::make_unique<MonsterManager>(this, battle);
    // The tower record given here is a first value; BuildTower below replaces it with the one that
    // fits the battle mode.
    Setup(std::move(soul), std::move(scheduler), std::move(manager),
          std::make_shared<OwnedMonster>(db, map.EnemyTower,
                                         progress_->GetLevel() + towerLevelBonus_, 0, 0));
    SetAttackBonus(map.AtkBonus);
    SetHpBonus(map.HpBonus);
    host_ = eng::GameObject::Create("plain_mono_enemy_stage", battle.WorldRoot());
    // The given progress is the stage already: keep it (the driver holds the same one).
    BuildTower();
    // Without a stage group both limits are 0. GateOpen then stays shut, because a running count
    // of 0 is not below 0, and the wave launches nothing.
    limitMonsters_ = progress_->GetStageGroup() ? progress_->GetStageGroup()->LimitMonsterCount : 0;
    limitParallel_ =
        progress_->GetStageGroup() ? progress_->GetStageGroup()->LimitParallelCount : 0;
    // A missing table is logged and the battle goes on with the table the member already holds.
    if (auto table = db.GetEnemySoulTable(map.EnemySoulTable))
        soulTable_ = std::move(*table);
    else
        GameContext::Log()->error("map {}: no enemy soul table '{}': enemies drop no soul",
                                  map.MapId, map.EnemySoulTable);
}

EnemyStageController::~EnemyStageController() {
    // The host object hangs under the battle's world root, so it does not go away with this object
    // by itself.
    if (auto* host = host_.get()) eng::Object::Destroy(host);
}

// Makes the tower's record, not its actor: SpawnTower has to run afterwards for the change to show
// on the lane. It reads progress_, so it must follow any replacement of it.
void EnemyStageController::BuildTower() {
    const auto& db = Battle().Database();
    const auto& map = *progress_->GetMapIndex().GetMap();
    const int level = progress_->GetLevel();
    // In defence mode the tower has the plain stage level, with no level bonus, evolution or stat
    // modifiers. In the other modes a stage level of 10 with a bonus of 2 makes a level 12 tower.
    if (Battle().mode() == GameDefine::BattleMode::DEFENCE) {
        SetTowerOwnedMonster(std::make_shared<OwnedMonster>(db, map.EnemyTower, level, 0, 0));
        return;
    }
    auto tower = std::make_shared<OwnedMonster>(db, map.EnemyTower, level + towerLevelBonus_,
                                                map.EvolutionTower, 0);
    tower->ApplyStatModifiers(map.LastBossAtkRate, map.LastBossHpRate, 0, 0, map.TowerSpeed);
    SetTowerOwnedMonster(std::move(tower));
}

// Moves to a stage of the current map, or past its last stage to the next map. On map 5 with
// stages 1 to 3, stage 4 leads to map 6, stage 1.
void EnemyStageController::SetStage(int stage) {
    if (stage == 0) stage = 1;
    // This may refer into the current progress, so it is not read again once progress_ has been
    // replaced.
    const auto& index = progress_->GetMapIndex();
    bool found = false;
    for (const auto& group : index.GetStageGroups())
        if (group->stage_id == stage) found = true;
    if (found) {
        progress_ = std::make_shared<StageGroupProgress>(index, stage);
    } else {
        const int nextMap = index.GetMap()->MapId + 1;
        const auto& db = Battle().Database();
        // If the next map does not exist or lies above the maximum, progress_ stays as it is and
        // the current stage is kept.
        if (db.GetMap(nextMap, MapKind::Story) && maxStage_ >= nextMap)
            progress_ = std::make_shared<StageGroupProgress>(db, nextMap, 1, MapKind::Story);
    }
    limitMonsters_ = progress_->GetStageGroup() ? progress_->GetStageGroup()->LimitMonsterCount : 0;
    limitParallel_ =
        progress_->GetStageGroup() ? progress_->GetStageGroup()->LimitParallelCount : 0;
    BuildTower();
}

std::shared_ptr<StageGroupProgress> EnemyStageController::AdvanceStage() {
    // Running off the end of the map is left to SetStage. The result is returned so that the
    // caller can hold the same progress object as this side.
    SetStage(progress_->GetStage() + 1);
    return progress_;
}

std::shared_ptr<StageGroupProgress> EnemyStageController::RestartStageGroup() {
    // From a later stage this goes back to stage 1 of the same map. From stage 1 it goes back one
    // map, so map 5 leads to map 4, while map 1 restarts itself.
    if (progress_->GetStage() == 1) {
        const int map = progress_->GetMapIndex().GetMap()->MapId;
        progress_ = std::make_shared<StageGroupProgress>(Battle().Database(), map < 2 ? 1 : map - 1,
                                                         1, MapKind::Story);
        limitMonsters_ = progress_->GetStageGroup()->LimitMonsterCount;
        limitParallel_ = progress_->GetStageGroup()->LimitParallelCount;
        BuildTower();
    } else {
        SetStage(1);
    }
    return progress_;
}

void EnemyStageController::BeginBattle() {
    BattleSideController::BeginBattle();
    if (auto* tower = GetLeaderMonster()) {
        // SpawnTower left the tower stopped; this sets it going.
        tower->Play();
        // On a Boss map the tower is the boss itself, with its own HP.
        if (progress_->GetMapIndex().GetMapKind() != MapKind::Boss)
            tower->SetEffectMode(progress_->GetTowerHp());
    }
    // The first wave step happens in the next Tick. With no start delay, that one call can pass
    // through the start events and on to the first pick.
    wave_ = WavePhase::StartDelay;
    waveWait_ = progress_->GetStageGroup()
                    ? static_cast<float>(progress_->GetStageGroup()->StartDelay)
                    : 0.0f;
    startIndex_ = 0;
    GetMonsterManager()->BeginTracking();
    alwaysRunning_ = true;
    // The first check comes after a full interval, not at the start of the battle.
    alwaysWait_ = kAlwaysCheckSeconds;
    alwaysRunPid_ = 0;
    eventTick_ = true;
}

bool EnemyStageController::IsOver() const {
    return Battle().isGameEnd();
}

// The monster limit is inclusive here but not in TickEntryRun. With a limit of 5 and 5 monsters
// present, a new event may still start and bring its first monster as the sixth; its second then
// waits until fewer than 5 are left.
bool EnemyStageController::GateOpen() const {
    return GetMonsterManager()->GetMonsterCount() <= limitMonsters_ &&
           progress_->GetRunningCount() < limitParallel_;
}

void EnemyStageController::ConditionInputs(float& hpRate, float& distanceRatio, int& own,
                                           int& other) const {
    // Whatever is missing counts as 0: the HP rate without a tower, the other side's count without
    // a manager.
    GoMonster* tower = GetLeaderMonster();
    hpRate = tower ? tower->HpRate() : 0.0f;
    auto* otherSide = Battle().GetEnemyController(this);
    MonsterManager* theirs = otherSide ? otherSide->GetMonsterManager() : nullptr;
    distanceRatio = OtherFrontAdvanceRatio();
    own = GetMonsterManager()->GetMonsterCount();
    other = theirs ? theirs->GetMonsterCount() : 0;
}

// Runs keep the event's pid instead of a pointer, because removing spent events can move or
// destroy the list elements. The returned pointer is good until the lists next change, and null
// means the event is gone.
StageEventInstance* EnemyStageController::FindEvent(int pid) const {
    for (auto* list : {&progress_->GetStartEvents(), &progress_->GetRegularEvents(),
                       &progress_->GetAlwaysEvents()})
        for (auto& e : *list)
            if (e.GetMaster().pid == pid) return &e;
    return nullptr;
}

// The run may finish inside this call, and FinishEvent then removes spent events. Callers should
// not touch the event afterwards.
void EnemyStageController::LaunchEvent(StageEventInstance& event, bool fromAlwaysCheck) {
    const auto& row = event.GetMaster();
    EventRun run;
    run.pid = row.pid;
    run.fromAlwaysCheck = fromAlwaysCheck;
    run.parallel = row.Parallel != 0;
    const auto& entries = event.GetSummonEntries();
    run.entries.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EntryRun entry{entries[i]};
        // The first entry carries the push-back, so an event pushes once however many entries it
        // has.
        entry.knockback = i == 0 ? row.Knockback : 0;
        // Parallel is both a switch and a spacing: with a value of 2, three entries get extra
        // delays of 0, 2 and 4 on top of their own start delays. Entries run in sequence get none.
        entry.delay =
            run.parallel ? static_cast<float>(i) * static_cast<float>(row.Parallel) : 0.0f;
        entry.wait = Millis(entry.entry.GetMaster().StartDelay);
        run.entries.push_back(std::move(entry));
    }
    // A started run goes at once up to its first wait.
    const bool done = TickEventRun(run, 0.0f);
    // An event with no entries, or with no waits and room on the lane, is already over and must be
    // finished here, since Tick would not see it.
    if (done)
        FinishEvent(run);
    else
        events_.push_back(std::move(run));
}

void EnemyStageController::Tick(float dt) {
    BattleSideController::Tick(dt);
    if (eventTick_) TickEvents(dt);
    // Running events first, so a run launched in this frame is not stepped twice.
    for (std::size_t i = 0; i < events_.size();) {
        if (TickEventRun(events_[i], dt)) {
            // Moved out before the erase, because FinishEvent still needs the run. The index stays
            // put, as the next run has slid into this place.
            EventRun finished = std::move(events_[i]);
            events_.erase(events_.begin() + static_cast<std::ptrdiff_t>(i));
            FinishEvent(finished);
        } else {
            ++i;
        }
    }
    TickWave(dt);
    TickAlwaysCheck(dt);
}

void EnemyStageController::TickEvents(float dt) {
    progress_->TickEvents(dt);
    // The always-check events cool down like the others, so a CoolTime lets them fire again.
    for (auto& e : progress_->GetAlwaysEvents()) e.Tick(dt);
}

void EnemyStageController::TickWave(float dt) {
    // The frame's time is spent on the first wait and then set to 0, so passing through several
    // phases in one call does not count it twice. Time left over from a wait is dropped.
    float step = dt;
    for (;;) {
        switch (wave_) {
            case WavePhase::Idle:
            case WavePhase::Done:
                return;
            case WavePhase::StartDelay:
                waveWait_ -= step;
                step = 0.0f;
                if (waveWait_ > kWaitSlack) return;
                wave_ = WavePhase::StartEvents;
                break;
            case WavePhase::StartEvents: {
                auto& starts = progress_->GetStartEvents();
                // Also taken at once when there are no start events. The wait of 0 lets the first
                // pick happen in this same call.
                if (startIndex_ >= starts.size()) {
                    wave_ = WavePhase::Picking;
                    waveWait_ = 0.0f;
                    break;
                }
                // Asked before each start event, so several can launch in one frame until a limit
                // is reached. The rest wait here, and picking does not begin until all have been
                // launched.
                if (!GateOpen()) return;
                if (IsOver()) {
                    wave_ = WavePhase::Done;
                    return;
                }
                ++runCount_;
                LaunchEvent(starts[startIndex_++], false);
                break;
            }
            case WavePhase::Picking: {
                if (IsOver()) {
                    wave_ = WavePhase::Done;
                    return;
                }
                waveWait_ -= step;
                step = 0.0f;
                if (waveWait_ > kWaitSlack) return;
                // The wait has run out by now and is not reset, so the gate is tried again every
                // frame and the pick comes in the first frame it opens.
                if (!GateOpen()) return;
                float hp = 0, distance = 0;
                int own = 0, other = 0;
                ConditionInputs(hp, distance, own, other);
                // The condition check sees the number of events launched before this one.
                if (auto* event = progress_->PickEvent(hp, distance, own, other, runCount_,
                                                       Battle().gameTime())) {
                    ++runCount_;
                    LaunchEvent(*event, false);
                }
                // A full pause follows whether or not an event was found.
                waveWait_ = kPickSeconds;
                return;
            }
        }
    }
}

void EnemyStageController::TickAlwaysCheck(float dt) {
    // One always event runs at a time; FinishEvent sets the pid back to 0 and so allows the next
    // check.
    if (!alwaysRunning_ || alwaysRunPid_ != 0) return;
    // Once the list is empty the check switches itself off until the next BeginBattle.
    if (progress_->GetAlwaysEvents().empty()) {
        alwaysRunning_ = false;
        return;
    }
    alwaysWait_ -= dt;
    if (alwaysWait_ > kWaitSlack) return;
    alwaysWait_ = kAlwaysCheckSeconds;
    float hp = 0, distance = 0;
    int own = 0, other = 0;
    ConditionInputs(hp, distance, own, other);
    // Neither the monster limit nor the parallel limit is asked here, so always events can come on
    // a full lane. Their first monster comes regardless, and later ones wait for room.
    auto* event = StageGroupProgress::PickEvent(progress_->GetAlwaysEvents(), hp, distance, own,
                                                other, runCount_, Battle().gameTime());
    if (!event) return;
    ++runCount_;
    // Set before the launch: an event without waits finishes inside LaunchEvent, and FinishEvent
    // releases the lock by comparing this pid. Set afterwards, it would never be cleared and the
    // check would stay blocked.
    alwaysRunPid_ = event->GetMaster().pid;
    LaunchEvent(*event, true);
}

// Returns true once all entries are done. Parallel entries are each stepped every frame, even
// after one has reported that it is still busy; otherwise the later ones would lose time.
// Sequential entries hand over to one another.
bool EnemyStageController::TickEventRun(EventRun& run, float dt) {
    if (run.parallel) {
        bool all = true;
        for (auto& entry : run.entries)
            if (!TickEntryRun(entry, dt)) all = false;
        return all;
    }
    float step = dt;
    while (run.current < run.entries.size()) {
        if (!TickEntryRun(run.entries[run.current], step)) return false;
        ++run.current;
        step = 0.0f;  // the next group starts in the same frame
    }
    return true;
}

// Steps one entry through its two opening waits, then alternates between spawning a monster and
// waiting. It returns false while something is still pending and keeps its place in phase, next
// and wait for the following call.
bool EnemyStageController::TickEntryRun(EntryRun& run, float dt) {
    using Phase = EntryRun::Phase;
    float step = dt;
    for (;;) {
        switch (run.phase) {
            case Phase::StartDelay:
                run.wait -= step;
                step = 0.0f;
                if (run.wait > kWaitSlack) return false;
                run.phase = Phase::Delay;
                // The parallel offset starts after the entry's own start delay: a start delay of 1
                // and an offset of 2 bring the first monster after 3.
                run.wait = run.delay > 0.0f ? Millis(run.delay) : 0.0f;
                break;
            case Phase::Delay:
                run.wait -= step;
                step = 0.0f;
                if (run.wait > kWaitSlack) return false;
                run.phase = Phase::Begin;
                break;
            case Phase::Begin: {
                const auto& m = run.entry.GetMaster();
                // Drawn once per entry, so all its monsters come at the same spacing.
                run.interval = Battle().Random().Range(m.SummonDelayMin, m.SummonDelayMax);
                if (IsOver()) {
                    run.phase = Phase::Done;
                    return true;
                }
                if (run.knockback > 0) Pongback(run.knockback);
                run.phase = Phase::Monster;
                run.next = 0;
                break;
            }
            case Phase::Monster: {
                const auto& monsters = run.entry.GetMonsters();
                if (run.next >= monsters.size() || IsOver()) {
                    run.phase = Phase::Done;
                    return true;
                }
                // The first monster skips this check, so a launched entry is not held up by a full
                // lane. Staying in this phase repeats the check every frame.
                if (run.next > 0 && GetMonsterManager()->GetMonsterCount() >= limitMonsters_)
                    return false;  // wait for room on the lane
                const auto& [kind, monster] = monsters[run.next];
                const auto& map = *progress_->GetMapIndex().GetMap();
                float scale = 1.0f;
                // The evolution count is set before the stat modifiers are applied and the monster
                // is spawned.
                if (kind == EnemySlot::BOSS_LAST) monster->SetEvolutionCount(map.EvolutionBoss);
                if (kind == EnemySlot::BOSS_MID || kind == EnemySlot::BOSS_MID_2) {
                    monster->ApplyStatModifiers(map.MidBossAtkRate, map.MidBossHpRate, 0, 0, 100);
                    scale = midBossScale_;
                } else if (kind == EnemySlot::BOSS_LAST) {
                    monster->ApplyStatModifiers(map.LastBossAtkRate, map.LastBossHpRate, 0, 0,
                                                map.BossSpeed);
                    scale = bossScale_;
                }
                // A failed spawn costs its monster but does not stop the entry: the interval runs
                // and the next one follows.
                if (GoMonster* spawned = GetMonsterManager()->SpawnMonster(
                        monster, GameDefine::SummonOrigin::BoardStart, scale,
                        kind == EnemySlot::BOSS_LAST)) {
                    // The map's rate is a percentage: a table value of 4 at a rate of 150 gives 6
                    // souls.
                    spawned->SetSoulPoint(
                        RoundToInt(static_cast<float>(map.SoulRate) * 0.01f *
                                   static_cast<float>(GetEnemySoul(soulTable_, kind))));
                }
                // The wait also follows the last monster. Three monsters at an interval of 2 keep
                // the entry busy for 6, and a sequential successor starts after that. With no
                // interval they all come in one frame while there is room.
                run.wait = Millis(run.interval);
                run.phase = Phase::Interval;
                break;
            }
            case Phase::Interval:
                run.wait -= step;
                step = 0.0f;
                if (run.wait > kWaitSlack) return false;
                ++run.next;
                run.phase = Phase::Monster;
                break;
            case Phase::Done:
                return true;
        }
    }
}

void EnemyStageController::FinishEvent(const EventRun& run) {
    // The use is recorded before the spent events are removed, so an event that has just had its
    // last use can go in the same call.
    if (auto* event = FindEvent(run.pid)) {
        event->MarkUsed();
        event->ClearRunning();
    }
    progress_->RemoveSpentEvents();
    // The pid check keeps a run from releasing a lock that belongs to another one.
    if (run.fromAlwaysCheck && run.pid == alwaysRunPid_) {
        // One use per run: the always routine only looks again after its next second.
        alwaysRunPid_ = 0;
        alwaysWait_ = kAlwaysCheckSeconds;
    }
}

// Pushes back the other side's monsters at the start of an event. Sound and effect are optional:
// without a ready player, a tower or an effect object, the push still happens.
void EnemyStageController::Pongback(int knockback) {
    auto& sound = GameContext::SoundPlayer();
    if (sound.IsReady()) sound.PlaySoundNamed("se_wave_pongback");
    ++pongbacks_;
    auto& resources = GameContext::ResourceManager();
    if (GoMonster* tower = GetMonsterManager()->GetTowerMonster()) {
        if (eng::GameObject* fx = resources.Spawn("Effect/fx_wave_pongback")) {
            fx->transform()->SetPosition(tower->GetCenterPosition());
            // The effect is handed back after 1 second, so nothing here has to keep track of it.
            resources.DespawnAfter(fx, 1.0f);
        }
    }
    auto* other = Battle().GetEnemyController(this);
    auto* manager = other ? other->GetMonsterManager() : nullptr;
    if (!manager) return;
    for (const auto& ref : manager->Monsters())
        if (GoMonster* m = ref.get()) m->Pongback(static_cast<float>(knockback));
}

int EnemyStageController::GetEnemySoul(const AutoGenerated::DB::EnemySoulTable& table,
                                       EnemySlot kind) {
    switch (kind) {
        case EnemySlot::ZAKO_2:
            return table.Zako2;
        case EnemySlot::ZAKO_3:
            return table.Zako3;
        case EnemySlot::ZAKO_4:
            return table.Zako4;
        case EnemySlot::ZAKO_5:
            return table.Zako5;
        case EnemySlot::BOSS_MID:
            return table.MidBoss;
        case EnemySlot::BOSS_LAST:
            return table.LastBoss;
        case EnemySlot::ZAKO_1:
        // The second mid boss shares the first one's stat modifiers and scale but yields the Zako1
        // souls.
        case EnemySlot::BOSS_MID_2:
            break;
    }
    // Also serves a value outside the enum, so the function has a result in every case.
    return table.Zako1;
}

// Running events are dropped without FinishEvent, so they do not count as used. Calling this twice
// leaves the same state.
void EnemyStageController::StopRoutines() {
    wave_ = WavePhase::Done;
    alwaysRunning_ = false;
    alwaysRunPid_ = 0;
    events_.clear();
    eventTick_ = false;
}

void EnemyStageController::StopBattle() {
    BattleSideController::StopBattle();
    StopRoutines();
}

void EnemyStageController::OnTowerDestroyed() {
    // StopBattle is virtual, so the base already reaches this class's version: waves and events
    // are halted before the monsters are killed and before the battle is told it is won.
    BattleSideController::OnTowerDestroyed();
    Battle().GameClear();
    StopBattle();
}

void EnemyStageController::ResetForNextStage() {
    BattleSideController::ResetForNextStage();
    StopRoutines();
    // StopRoutines leaves the wave at Done; Idle marks a side waiting for its next BeginBattle.
    wave_ = WavePhase::Idle;
    // The base stops the scheduler but leaves its queue, and orders left there would keep
    // CanStillSummon true.
    GetSummonScheduler()->Clear();
    // The count is an input to the event conditions, so the next stage has to begin at 0.
    runCount_ = 0;
}

bool EnemyStageController::CanStillSummon() const {
    // While the wave is in progress this stays true even on an empty lane, because another event
    // may still be picked. It turns false once the wave is idle or done, the running events have
    // ended and no orders are queued.
    return BattleSideController::CanStillSummon() || !events_.empty() ||
           wave_ == WavePhase::StartDelay || wave_ == WavePhase::StartEvents ||
           wave_ == WavePhase::Picking;
}

// No caller asks this side; an order given to it anyway is refused, not a crash.
std::shared_ptr<MonsterSaveEntry> EnemyStageController::FindMonsterEntry(int monsterIndex) const {
    GameContext::Log()->error("the enemy stage side has no team (monster {} asked)", monsterIndex);
    return nullptr;
}

std::vector<std::shared_ptr<MonsterSaveEntry>> EnemyStageController::GetMonsterEntries() const {
    GameContext::Log()->error("the enemy stage side has no team");
    return {};
}

const std::vector<PlayerEquipItem>& EnemyStageController::GetEquipments() const {
    // Returned by reference, so the empty list has to be a member; a local one would be gone when
    // the caller reads it.
    return noEquipment_;
}

}  // namespace Brevik
