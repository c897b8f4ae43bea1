/*
 * Resolves one stage of a map to its stage group and derives the stage's numbers by interpolating
 * between the min and max columns of the map row. Construction ends in Build, which throws when
 * the map row or the stage is absent, so the getters dereference both without a check. Build also
 * sorts the stage's events into three lists. Ticking, picking and the running count work on the
 * regular list; a picked event is returned as a pointer into that list and is valid only until the
 * list changes.
 */
#include "battle/stage_group_progress.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "battle/game_formula.h"
#include "data/game_context.h"
#include "data/game_define_enums.h"
#include "foundation/time/server_time.h"
#include "player/game_event_list.h"
#include "player/game_math.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik {

StageGroupProgress::StageGroupProgress(const MasterDatabase& database, int mapNumber, int stage,
                                       GameDefine::MapType kind)
    : map_(database, mapNumber, kind), stage_(stage) {
    Build(database);
}

StageGroupProgress::StageGroupProgress(MapIndex map, int stage)
    : map_(std::move(map)), stage_(stage) {
    Build(GameContext::MasterDatabase());
}

StageGroupProgress::StageGroupProgress(int mapNumber, int stage, GameDefine::MapType kind)
    : StageGroupProgress(GameContext::MasterDatabase(), mapNumber, stage, kind) {}

// The number of stage groups is an input as well as the stage, so adding a stage to a map can
// change the numbers of its existing stages.
int StageGroupProgress::StageLerp(int min, int max) const {
    return GameFormula::LerpByLevel(stage_, static_cast<int>(map_.GetStageGroups().size()), min,
                                    max);
}

void StageGroupProgress::Build(const MasterDatabase& database) {
    const auto& row = map_.GetMap();
    if (!row)
        throw std::invalid_argument("stage progress: no " +
                                    GameDefine::EnumName(map_.GetMapKind()) +
                                    " map in the master data");
    // The first group with this stage_id wins; a duplicate further down is ignored.
    for (const auto& group : map_.GetStageGroups()) {
        if (group->stage_id == stage_) {
            stageGroup_ = group;
            break;
        }
    }
    if (!stageGroup_)
        throw std::invalid_argument("stage progress: map " + std::to_string(row->MapId) +
                                    " has no stage " + std::to_string(stage_));
    // Must come before the event loop, since each event instance is built with this level.
    level_ = StageLerp(row->LevelMin, row->LevelMax);
    for (auto& event : database.GetStageEvents(stageGroup_->stage_event_id)) {
        StageEventInstance instance(database, row, stage_, std::move(event), level_);
        // The order of the tests matters: an event that has a start condition and is also always
        // checked goes to startEvents_ only.
        if (instance.HasStartCondition())
            startEvents_.push_back(std::move(instance));
        else if (instance.IsAlwaysCheck())
            alwaysEvents_.push_back(std::move(instance));
        else
            regularEvents_.push_back(std::move(instance));
    }
    // SoulRate is a percentage: 150 in the row becomes a rate of 1.5.
    soulRate_.Set(static_cast<float>(row->SoulRate) * 0.01f);
    gold_ = StageLerp(row->GoldMin, row->GoldMax);
}

int StageGroupProgress::GetTowerHp() const {
    return StageLerp(map_.GetMap()->TowerHpMin, map_.GetMap()->TowerHpMax);
}

namespace {
float Lerp(float a, float b, float t) {
    // Clamping t keeps the result between a and b even for a rate outside 0 to 1.
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

int StageGroupProgress::GetTicketCost() const {
    const auto& m = *map_.GetMap();
    // With CostMin 10, CostMax 20 and a CostRate of 0.3 the cost is 10 + 10 * 0.3 = 13.
    // GetClearExp uses the same CostRate, so editing it moves both the price and the experience of
    // the stage.
    return RoundToInt(
        Lerp(static_cast<float>(m.CostMin), static_cast<float>(m.CostMax), stageGroup_->CostRate));
}

int StageGroupProgress::GetClearExp() const {
    const auto& m = *map_.GetMap();
    return RoundToInt(
        Lerp(static_cast<float>(m.ExpMin), static_cast<float>(m.ExpMax), stageGroup_->CostRate));
}

int StageGroupProgress::GetClearCoin(float rate, int points, float coinAddValue, int coinAddLevel,
                                     float eventCoinPercent) const {
    // Percentages become fractions while rate already is one. For gold_ 200, points 15, rate 0.5,
    // coinAddValue 10, coinAddLevel 3 and an event of 20 percent, a is 0.8 and the total is 15 + 3
    // + 200 + 160 = 378, paid out as 370.
    const float a = 0.01f * coinAddValue + rate + 0.01f * eventCoinPercent;
    const long long total = static_cast<long long>(points) + coinAddLevel + gold_ +
                            RoundToInt(a * static_cast<float>(gold_));
    // Integer division drops the last digit, so the payout is a multiple of ten.
    return static_cast<int>(total / 10 * 10);
}

int StageGroupProgress::GetClearCoin(float rate, int points) const {
    using Kind = GameDefine::PlayerUpgradeKind;
    const auto& user = GameContext::UserDataManager().GetUserData();
    // One time stamp serves both event queries, so an event cannot end between the active check
    // and the read of its value.
    const auto now = GameContext::ServerTime().GetNow();
    const auto& events = GameContext::GameEvents();
    const float eventPercent =
        events.IsActiveAt(GameDefine::EventKind::COIN, now)
            ? static_cast<float>(events.GetValueAt(GameDefine::EventKind::COIN, now))
            : 0.0f;
    return GetClearCoin(rate, points, user.GetPlayerUpgradeValue(Kind::COIN_ADD),
                        user.GetUpgradeLevel(Kind::COIN_ADD), eventPercent);
}

int StageGroupProgress::GetRunningCount() const {
    return static_cast<int>(std::count_if(regularEvents_.begin(), regularEvents_.end(),
                                          [](const auto& e) { return e.IsRunning(); }));
}

StageEventInstance* StageGroupProgress::PickEvent(std::vector<StageEventInstance>& list,
                                                  float hpRate, float distanceRatio, int ownCount,
                                                  int otherCount, int runCount, float gameTime) {
    // List order is the priority: the first ready event that passes its conditions is taken, and
    // marked running here so that the next call skips it.
    for (auto& e : list) {
        if (!e.IsReady() || e.IsRunning()) continue;
        if (!e.CheckConditions(hpRate, distanceRatio, ownCount, otherCount, runCount, gameTime))
            continue;
        e.MarkRunning();
        return &e;
    }
    return nullptr;
}

StageEventInstance* StageGroupProgress::PickEvent(float hpRate, float distanceRatio, int ownCount,
                                                  int otherCount, int runCount, float gameTime) {
    return PickEvent(regularEvents_, hpRate, distanceRatio, ownCount, otherCount, runCount,
                     gameTime);
}

void StageGroupProgress::RemoveSpentEvents() {
    // Erasing moves the remaining elements, so a pointer from PickEvent must not be kept across
    // this call. Start events are left alone.
    std::erase_if(regularEvents_, [](const auto& e) { return !e.CanReuse(); });
    std::erase_if(alwaysEvents_, [](const auto& e) { return !e.CanReuse(); });
}

void StageGroupProgress::TickEvents(float dt) {
    for (auto& e : regularEvents_) e.Tick(dt);
}

}  // namespace Brevik
