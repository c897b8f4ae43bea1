#pragma once
// The remembered hit points of the enemy on one dungeon board tile (save list
// "dungeontile" and the dungeon tile sets).
#include <cstdint>

#include "platform/codec/fields.h"

namespace Brevik {

class TileRecord {
  public:
    struct DTO {
        std::int32_t r = 0;
        std::int32_t c = 0;
        std::int32_t h = 0;
        std::int32_t mh = 0;
        // 1: the hit points were recorded.
        std::int32_t set = 0;
        bool operator==(const DTO&) const = default;
    };

    TileRecord() = default;
    // A max below the hit points is raised to them; hp set exactly when `set` is 1.
    explicit TileRecord(const DTO& dto)
        : row_(dto.r),
          column_(dto.c),
          hp_(dto.h),
          maxHp_(dto.mh < dto.h ? dto.h : dto.mh),
          hpSet_(dto.set == 1) {}

    void SetHp(int hp, int maxHp) {
        hp_ = hp;
        maxHp_ = maxHp;
        hpSet_ = true;
    }
    void SetHp(int hp) {
        hp_ = hp;
        hpSet_ = true;
    }
    void ClearHpSet() { hpSet_ = false; }
    void SetHpSet(bool set) { hpSet_ = set; }
    bool IsHpSet() const { return hpSet_; }
    void SetPosition(int column, int row) {
        column_ = column;
        row_ = row;
    }

    int GetRow() const { return row_; }
    int GetColumn() const { return column_; }
    int GetHp() const { return hp_; }
    int GetMaxHp() const { return maxHp_; }

    DTO ToDto() const { return DTO{row_, column_, hp_, maxHp_, hpSet_ ? 1 : 0}; }

  private:
    std::int32_t row_ = 0;
    std::int32_t column_ = 0;
    std::int32_t hp_ = 0;
    std::int32_t maxHp_ = 0;
    bool hpSet_ = false;
};

constexpr auto EngFields(eng::codec::Tag<TileRecord::DTO>) {
    using D = TileRecord::DTO;
    using eng::codec::Member;
    return eng::codec::Fields(Member("r", &D::r), Member("c", &D::c), Member("h", &D::h),
                              Member("mh", &D::mh), Member("set", &D::set));
}

}  // namespace Brevik
