/*
 * Holds one team's monster uids by slot, with 0 as the mark of an empty slot. Adding fills the
 * first empty slot before it appends, and removing writes 0 in place, so the other monsters keep
 * their positions. The size limit is read from the master data at each check through a plain
 * pointer, so the database must outlive the list.
 */
#include "player/unit_slot_list.h"

#include <algorithm>
#include <utility>

#include "data/game_context.h"
#include "data/master_database.h"

namespace Brevik {

UnitSlotList::UnitSlotList(const MasterDatabase& database, int unitId,
                           std::vector<std::int64_t> units)
    : database_(&database), unitId_(unitId), units_(std::move(units)) {}

UnitSlotList::UnitSlotList(const MasterDatabase& database, const DTO& dto)
    : database_(&database), unitId_(dto.unitId) {
    const auto keep = std::min(dto.units.size(), static_cast<std::size_t>(MaxTeamNumber()));
    units_.assign(dto.units.begin(), dto.units.begin() + static_cast<std::ptrdiff_t>(keep));
}

UnitSlotList::UnitSlotList(int unitId, std::vector<std::int64_t> units)
    : UnitSlotList(GameContext::MasterDatabase(), unitId, std::move(units)) {}

UnitSlotList::UnitSlotList(const DTO& dto) : UnitSlotList(GameContext::MasterDatabase(), dto) {}

int UnitSlotList::MaxTeamNumber() const {
    // The floor of 0 matters because callers cast the result to an unsigned size, where a negative
    // limit would become a huge one.
    return std::max(0, database_->GetCommonInt(GameDefine::CommonValueKey::MAX_TEAM_NUMBER, 7));
}

bool UnitSlotList::Contains(std::int64_t uid) const {
    return std::find(units_.begin(), units_.end(), uid) != units_.end();
}

void UnitSlotList::AddUnit(std::int64_t uid) {
    if (IsFull() || Contains(uid)) return;
    auto slot = std::find(units_.begin(), units_.end(), 0);
    if (slot != units_.end())
        *slot = uid;
    else
        units_.push_back(uid);
}

void UnitSlotList::RemoveUnit(std::int64_t uid) {
    auto slot = std::find(units_.begin(), units_.end(), uid);
    if (slot != units_.end()) *slot = 0;
}

bool UnitSlotList::IsFull() const {
    return units_.size() >= static_cast<std::size_t>(MaxTeamNumber()) && !Contains(0);
}

}  // namespace Brevik
