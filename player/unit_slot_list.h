#pragma once
// UnitSlotList: one team: its number and the uids of its monsters in slot order (0 = an
// empty slot), at most MAX_TEAM_NUMBER (default 7) of them. Each team owns its list.
// Transfer record: {"unitId": int, "units": [64-bit]}; a saved team keeps only its first
// MAX_TEAM_NUMBER uids.
#include <cstdint>
#include <vector>

#include "platform/codec/fields.h"
#include "platform/protect/masked.h"

namespace Brevik {

class MasterDatabase;

class UnitSlotList {
  public:
    struct DTO {
        int unitId = 0;
        std::vector<std::int64_t> units;
        bool operator==(const DTO&) const = default;
    };

    UnitSlotList(const MasterDatabase& database, int unitId, std::vector<std::int64_t> units);
    UnitSlotList(const MasterDatabase& database, const DTO& dto);
    // Over GameContext's master database.
    UnitSlotList(int unitId, std::vector<std::int64_t> units);
    explicit UnitSlotList(const DTO& dto);

    // Into the first empty slot, or appended; nothing when full or already held.
    void AddUnit(std::int64_t uid);
    // The first slot of the uid becomes empty; the length stays.
    void RemoveUnit(std::int64_t uid);
    // MAX_TEAM_NUMBER entries or more, none of them empty.
    bool IsFull() const;
    bool Contains(std::int64_t uid) const;
    DTO ToDto() const { return DTO{unitId_.Get(), units_}; }

    int GetUnitId() const { return unitId_.Get(); }
    void SetUnitId(int unitId) { unitId_.Set(unitId); }
    const std::vector<std::int64_t>& GetUnits() const { return units_; }

  private:
    int MaxTeamNumber() const;

    const MasterDatabase* database_;
    eng::Masked<int> unitId_;
    std::vector<std::int64_t> units_;
};

ENG_FIELDS(UnitSlotList::DTO, unitId, units);

}  // namespace Brevik
