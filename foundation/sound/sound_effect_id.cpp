/*
 * Translates between effect ids and clip names through one table indexed by the id's number, so
 * both directions read the same data.
 */
#include "foundation/sound/sound_effect_id.h"

#include <array>

namespace Brevik::Core {

namespace {

// The order must follow the enum's values: se_click is 9 and sits at index 9. A new effect needs
// an enum value, a higher count and an entry here.
constexpr std::array<std::string_view, kSoundEffectIdCount> kNames = {
    "se_hit_01",        "se_coin",          "se_critical_slash", "se_dead",
    "se_hit_tower",     "se_get_coin_1",    "se_get_coin_2",     "se_cash_regist_1",
    "se_cash_regist_2", "se_click",         "se_close",          "se_popup",
    "se_upgrade",       "se_page_swap_1",   "se_page_swap_2",    "se_equip_1",
    "se_unequip",       "se_merge",         "se_monster_create", "se_cheer_1",
    "se_cheer_2",       "se_flying_order",  "se_start",          "se_heal",
    "se_frozen",        "se_hit_frozen",    "se_tornado",        "se_summon_speed",
    "se_gamestart",     "se_battle_win",    "se_limit_upgrade",  "se_lose",
    "se_soul_upgrade",  "se_wave_pongback",
};

}  // namespace

// The enum can hold any int through a cast, so -1 or 34 is caught before it indexes the table.
std::string_view SoundEffectName(SoundEffectId id) {
    const int i = static_cast<int>(id);
    return i >= 0 && i < kSoundEffectIdCount ? kNames[static_cast<std::size_t>(i)]
                                             : std::string_view();
}

// The match is exact and case-sensitive.
std::optional<SoundEffectId> SoundEffectFromName(std::string_view name) {
    for (int i = 0; i < kSoundEffectIdCount; ++i)
        if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<SoundEffectId>(i);
    return std::nullopt;
}

}  // namespace Brevik::Core
