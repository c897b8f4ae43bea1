#pragma once
// SoundEffectId: the game's fixed sound effects; the name of each value is the clip that
// is played.
#include <optional>
#include <string_view>

namespace Brevik::Core {

enum class SoundEffectId : int {
    se_hit_01 = 0,
    se_coin = 1,
    se_critical_slash = 2,
    se_dead = 3,
    se_hit_tower = 4,
    se_get_coin_1 = 5,
    se_get_coin_2 = 6,
    se_cash_regist_1 = 7,
    se_cash_regist_2 = 8,
    se_click = 9,
    se_close = 10,
    se_popup = 11,
    se_upgrade = 12,
    se_page_swap_1 = 13,
    se_page_swap_2 = 14,
    se_equip_1 = 15,
    se_unequip = 16,
    se_merge = 17,
    se_monster_create = 18,
    se_cheer_1 = 19,
    se_cheer_2 = 20,
    se_flying_order = 21,
    se_start = 22,
    se_heal = 23,
    se_frozen = 24,
    se_hit_frozen = 25,
    se_tornado = 26,
    se_summon_speed = 27,
    se_gamestart = 28,
    se_battle_win = 29,
    se_limit_upgrade = 30,
    se_lose = 31,
    se_soul_upgrade = 32,
    se_wave_pongback = 33,
};

inline constexpr int kSoundEffectIdCount = 34;

// The clip name of the id ("se_click"); empty for a value outside the table.
std::string_view SoundEffectName(SoundEffectId id);
// The id of a clip name, if it is one of the table.
std::optional<SoundEffectId> SoundEffectFromName(std::string_view name);

}  // namespace Brevik::Core
