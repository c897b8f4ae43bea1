/*
 * Applies battle results to the player's save: experience, unlocked stages and maps, boss and
 * defence records and play counters. Every operation works on the UserData the manager holds.
 * UpdateLastStage and the plain counter forwards do not call Save themselves, so their changes
 * wait for a later saving call such as RecordStageWin. Level and maximum stamina are worked out
 * again from the experience and the level rows on every call.
 */
#include <algorithm>
#include <vector>

#include "data/game_context.h"
#include "data/master_database.h"
#include "player/level_curve.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik {

namespace {

constexpr const char* kPlayTicket = "PLAYTICKET";

// The curve of the UserLevelMaster rows; null without rows.
std::unique_ptr<LevelCurve> BuildCurve() {
    // Without level rows the result is null rather than an empty curve, so a caller has to test it
    // before Evaluate.
    std::vector<LevelPoint> points;
    for (const auto& row : GameContext::MasterDatabase().GetUserLevelList())
        points.push_back(LevelPoint{row.Level, row.Exp});
    if (points.empty()) return nullptr;
    return std::make_unique<LevelCurve>(std::move(points));
}

}  // namespace

int UserDataManager::GetUserLevel() const {
    const auto curve = BuildCurve();
    if (!curve) return 1;
    return curve->Evaluate(GetUserData().GetExp()).first;
}

// More than a getter: it also writes the bonus into the play ticket counter. A level row with
// MaxStamina 20 and an upgrade value of 5 give a bonus of 25.
int UserDataManager::GetStamina() {
    auto& data = GetUserData();
    int bonus = 0;
    if (const auto row = GameContext::MasterDatabase().GetUserLevel(GetUserLevel()))
        bonus = row->MaxStamina;
    bonus +=
        static_cast<int>(data.GetPlayerUpgradeValue(GameDefine::PlayerUpgradeKind::MAX_HEART_UP));
    auto& counter = data.GetOrAddTicket(kPlayTicket, bonus);
    // Set on every call, so a counter that already existed also follows a level or upgrade gained
    // since.
    counter.SetBonus(bonus);
    return counter.GetCurrent();
}

bool UserDataManager::AddExp(int amount) {
    // Must be read before the experience is added, as the level is derived from it.
    const int before = GetUserLevel();
    GetUserData().AddExp(amount);
    const bool changed = GetUserLevel() != before;
    if (changed) {
        GetStamina();  // the counter's bonus follows the new level first
        GetUserData().GetOrAddTicket(kPlayTicket, 0).Refill();
    }
    Save();
    return changed;
}

void UserDataManager::UpdateLastStage(int map, int stage) {
    auto& data = GetUserData();
    // Map counts before stage and progress never moves back: with map 3, stage 5 stored, (2, 9)
    // and (3, 5) are ignored while (3, 6) and (4, 1) are stored.
    if (map < data.GetLastMap()) return;
    if (map == data.GetLastMap() && stage <= data.GetLastStage()) return;
    data.SetLastStage(map, stage);
}

bool UserDataManager::UnlockNextMap(int map) {
    auto& data = GetUserData();
    // An already passed map changes nothing but still saves. With last map 3, map 2 returns false,
    // and map 3 opens map 4 at stage 1 and makes it current.
    if (map < data.GetLastMap()) {
        Save();
        return false;
    }
    data.SetLastStage(map + 1, 1);
    data.SetCurrentMap(map + 1);
    Save();
    return true;
}

bool UserDataManager::UpdateLastBoss(int map) {
    const bool raised = GetUserData().UpdateLastBoss(map);
    Save();
    return raised;
}

bool UserDataManager::UpdateLastDefense(int map) {
    const bool raised = GetUserData().UpdateLastDefense(map);
    Save();
    return raised;
}

void UserDataManager::CountBossClear() {
    GetUserData().CountBossClear();
}
void UserDataManager::CountDefenceClear() {
    GetUserData().CountDefenceClear();
}
void UserDataManager::CountPvpPlay() {
    GetUserData().CountPvpPlay();
}
void UserDataManager::AddPlayTime() {
    GetUserData().AddPlayTime();
}

void UserDataManager::RecordStageWin(int /*map*/, int /*stage*/) {
    // Map and stage are ignored here; a win raises only the total clear count.
    GetUserData().CountStageClear();
    Save();
}
void UserDataManager::RecordStageLose(int /*map*/, int /*stage*/) {
    Save();
}
void UserDataManager::RecordLose() {
    Save();
}

}  // namespace Brevik
