/*
 * Keeps the stars and play counts of one story map's stages and turns them into the bonus of that
 * map's treasure; the summary adds the bonuses up over the recorded maps. Lookup ties a record to
 * its master rows at construction, and completion, rate and points are worked out on demand from
 * the stars and the stage count found there. Stages count from 1 and are stored at index stage -
 * 1. The lists may be shorter or longer than the stage count, so readers check the length first.
 */
#include "player/treasure_progress.h"

#include <algorithm>

#include "data/game_context.h"
#include "foundation/util/game_util.h"
#include "platform/log/log.h"
#include "player/game_math.h"

namespace Brevik {

namespace {

auto TreasureProgressLog() {
    return eng::log::Get("TreasureProgress");
}

}  // namespace

float TreasureProgress::StarWeight(int stars) {
    switch (stars) {
        case 1:
            return static_cast<float>(30) * 0.01f;
        case 2:
            return static_cast<float>(60) * 0.01f;
        case 3:
            return static_cast<float>(100) * 0.01f;
        default:
            return 0.0f;
    }
}

TreasureProgress::TreasureProgress(const MasterDatabase& database, int mapId) : map_(mapId) {
    Lookup(database);
}

TreasureProgress::TreasureProgress(const MasterDatabase& database, const DTO& dto) : map_(dto.map) {
    stars_.assign(dto.treasure.begin(), dto.treasure.end());
    playCounts_.assign(dto.play_count.begin(), dto.play_count.end());
    Lookup(database);
}

TreasureProgress::TreasureProgress(int mapId)
    : TreasureProgress(GameContext::MasterDatabase(), mapId) {}

TreasureProgress::TreasureProgress(const DTO& dto)
    : TreasureProgress(GameContext::MasterDatabase(), dto) {}

void TreasureProgress::Lookup(const MasterDatabase& database) {
    const int mapId = map_.Get();
    mapRow_ = database.GetMap(mapId, GameDefine::MapType::Story);
    treasure_ = database.GetTreasure(mapId);
    int stages = 0;
    if (mapRow_) {
        if (const auto* groups = database.StageGroupsById.Find(mapRow_->StageGroupId))
            stages = static_cast<int>(groups->size());
    }
    // Stays 0 when the map or its stage group is not found, which makes IsAllStagesCleared false
    // and so every bonus of the record 0.
    stageCount_.Set(stages);
    if (treasure_)
        effectType_ = GameUtil::ParseEnum<GameDefine::TreasureEffectType>(treasure_->TreasureType);
    if (!HasMaster())
        TreasureProgressLog()->error(
            "treasure of map {}: the master data has no {}; kept without a bonus", mapId,
            mapRow_ ? "TreasureMaster row" : "story map row");
}

TreasureProgress::DTO TreasureProgress::ToDto() const {
    DTO dto;
    dto.map = map_.Get();
    dto.treasure.reserve(stars_.size());
    for (const auto& s : stars_) dto.treasure.push_back(s.Get());
    dto.play_count.reserve(playCounts_.size());
    for (const auto& c : playCounts_) dto.play_count.push_back(c.Get());
    return dto;
}

// Must pass before stage - 1 is cast to an unsigned index: stage 0 would wrap round to a huge one.
bool TreasureProgress::CheckStage(int stage, const char* operation) const {
    if (stage >= 1) return true;
    TreasureProgressLog()->error("treasure of map {}: {} of stage {} ignored", map_.Get(),
                                 operation, stage);
    return false;
}

// Grows both lists to reach the stage and never shrinks them, so entries of a longer saved list
// stay and are written back.
void TreasureProgress::EnsureStage(int stage) {
    const auto n = static_cast<std::size_t>(stage);
    if (stars_.size() < n) stars_.resize(n);
    if (playCounts_.size() < n) playCounts_.resize(n);
}

// A stage past the end of the list reads as 0 stars, and reading does not grow the list.
int TreasureProgress::GetStageStars(int stage) const {
    if (!CheckStage(stage, "stars")) return 0;
    const auto i = static_cast<std::size_t>(stage - 1);
    return i < stars_.size() ? stars_[i].Get() : 0;
}

// Stars can only rise: a replay with 2 stars leaves an earlier 3 in place.
void TreasureProgress::SetStageStars(int stage, int stars) {
    if (!CheckStage(stage, "setting stars")) return;
    EnsureStage(stage);
    auto& held = stars_[static_cast<std::size_t>(stage - 1)];
    if (stars > held.Get()) held.Set(stars);
}

int TreasureProgress::GetPlayCount(int stage) const {
    if (!CheckStage(stage, "play count")) return 0;
    const auto i = static_cast<std::size_t>(stage - 1);
    return i < playCounts_.size() ? playCounts_[i].Get() : 0;
}

void TreasureProgress::AddPlayCount(int stage) {
    if (!CheckStage(stage, "counting a play")) return;
    EnsureStage(stage);
    playCounts_[static_cast<std::size_t>(stage - 1)] += 1;
}

// Looks at the first count entries alone; stars saved for stages beyond the master data's count do
// not matter here.
bool TreasureProgress::IsAllStagesCleared() const {
    const int count = stageCount_.Get();
    if (count <= 0 || stars_.size() < static_cast<std::size_t>(count)) return false;
    return std::all_of(stars_.begin(), stars_.begin() + count,
                       [](const auto& s) { return s.Get() != 0; });
}

// Zero until each stage has a star, then the average star weight. Four stages with 3, 3, 2 and 1
// stars give (1 + 1 + 0.6 + 0.3) / 4 = 0.725.
float TreasureProgress::GetCompletion() const {
    if (!IsAllStagesCleared()) return 0.0f;
    const int count = stageCount_.Get();
    const auto end = stars_.begin() + count;
    if (std::all_of(stars_.begin(), end, [](const auto& s) { return s.Get() == 3; })) return 1.0f;
    float sum = 0.0f;
    for (auto it = stars_.begin(); it != end; ++it) sum += StarWeight(it->Get());
    return sum / static_cast<float>(count);
}

// Rate is in thousandths: a Rate of 50 gives 0.05 at full completion and half of that at a
// completion of 0.5.
float TreasureProgress::GetRateValue() const {
    if (!HasMaster() || treasure_->Rate == 0) return 0.0f;
    return GetCompletion() * static_cast<float>(treasure_->Rate) * 0.001f;
}

// Rounded down for each map before the summary adds the maps up: 10 points at a completion of
// 0.725 give 7.
int TreasureProgress::GetPointValue() const {
    if (!HasMaster()) return 0;
    return FloorToInt(GetCompletion() * static_cast<float>(treasure_->Point));
}

// Null records are skipped. Records of maps 1, 2, 1, 3 come out as 2, 3, 1: the second record of
// map 1 is dropped, then map 1 moves behind the maps that were recorded once.
TreasureProgressSummary::TreasureProgressSummary(const Records& records) {
    // A map recorded twice counts once, with its first record, moved to the end.
    for (const auto& record : records) {
        if (!record) continue;
        const int map = record->GetMapId();
        int seen = 0;
        for (const auto& other : records)
            if (other && other->GetMapId() == map) ++seen;
        if (seen == 1) {
            records_.push_back(record);
            continue;
        }
        const bool placed = std::any_of(records_.begin(), records_.end(),
                                        [&](const auto& r) { return r->GetMapId() == map; });
        if (!placed) records_.push_back(record);
    }
    // Maps with duplicates go after the others, in the order of their first record.
    std::vector<int> duplicated;
    for (const auto& record : records_) {
        int seen = 0;
        for (const auto& other : records)
            if (other && other->GetMapId() == record->GetMapId()) ++seen;
        if (seen > 1) duplicated.push_back(record->GetMapId());
    }
    std::stable_partition(records_.begin(), records_.end(), [&](const auto& r) {
        return std::find(duplicated.begin(), duplicated.end(), r->GetMapId()) == duplicated.end();
    });
}

float TreasureProgressSummary::GetRateSum(GameDefine::TreasureEffectType kind) const {
    float sum = 0.0f;
    for (const auto& record : records_)
        if (record->GetEffectType() == kind) sum += record->GetRateValue();
    return sum;
}

int TreasureProgressSummary::GetPointSum(GameDefine::TreasureEffectType kind) const {
    int sum = 0;
    for (const auto& record : records_)
        if (record->GetEffectType() == kind) sum += record->GetPointValue();
    return sum;
}

// Returns the bonus alone, without the base. With a base of 200, a rate sum of 0.15 and a point
// sum of 7 it is 7 + 30 = 37. The rate part is rounded once, after the rates of the maps are
// summed.
int TreasureProgressSummary::ApplyBonus(GameDefine::TreasureEffectType kind, int base) const {
    return GetPointSum(kind) + RoundToInt(GetRateSum(kind) * static_cast<float>(base));
}

// The same sum for a float base, without the rounding.
float TreasureProgressSummary::ApplyBonus(GameDefine::TreasureEffectType kind, float base) const {
    return GetRateSum(kind) * base + static_cast<float>(GetPointSum(kind));
}

float TreasureProgressSummary::GetMapCompletion(int mapId) const {
    for (const auto& record : records_)
        if (record->GetMapId() == mapId) return record->GetCompletion();
    return 0.0f;
}

}  // namespace Brevik
