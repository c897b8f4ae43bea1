/*
 * Holds the built-in defaults of the game's tunable values and reads the live values from a
 * MasterDatabase. One compile-time table pairs a key with its kind of value and its default. The
 * Get functions first fetch the default through the matching Default function, which relies on
 * Require and Find, and then hand key and default to the database. Because the default is fetched
 * first, a key that has no row, or is read as the wrong kind, throws before the database is asked.
 * Nothing here changes at run time, so the lookups share no mutable state.
 */
#include "data/game_constants.h"

#include <algorithm>
#include <stdexcept>

#include "data/game_define_enums.h"
#include "data/master_database.h"

namespace Brevik {

namespace {

using K = GameDefine::CommonValueKey;

// A row holds the key, the kind, the numbers, how many numbers are given, and the text. The kind
// column, not the look of the number, decides which reader accepts a row: CT_HEROSUMMON is an Int
// of 20 but CT_HEROSUMMON_FOR_DUNGEON a Float of 15, so DefaultInt throws for the second. Keep the
// count in step with the braces: 0 for a Text row, 1 for {8}, 2 for {3, 100}. Lookup does not
// depend on row order unless a key is repeated. Being constexpr, the table is ready before any
// dynamic initialiser runs.
constexpr CommonValueDefault kTable[] = {
    {K::BGM_PVP, CommonValueKind::Text, {}, 0, "bgm_pvp"},
    {K::PVP_MONSTER_HP_RATE, CommonValueKind::Float, {2}, 1, ""},
    {K::PENETRAIT_REDUCE_COUNT, CommonValueKind::Float, {8}, 1, ""},
    {K::PENETRAIT_REDUCE_RATE, CommonValueKind::Float, {0.8}, 1, ""},
    {K::SPLASH_REDUCE_RATE, CommonValueKind::Float, {0.7}, 1, ""},
    {K::SPLASH_REDUCE_COUNT, CommonValueKind::Float, {8}, 1, ""},
    {K::PVP_TARGETS_RIVAL_COUNT, CommonValueKind::Int, {4}, 1, ""},
    {K::PVP_TARGETS_DEFEAT_COUNT, CommonValueKind::Int, {4}, 1, ""},
    {K::PVP_TARGETS_DEFEAT_RATE, CommonValueKind::Float, {0.9}, 1, ""},
    {K::PVP_TARGETS_RIVAL_MAX, CommonValueKind::Int, {10}, 1, ""},
    {K::PVP_TARGETS_DEFEAT_MAX, CommonValueKind::Int, {10}, 1, ""},
    {K::PVP_SUMMON_UP_MIN, CommonValueKind::Int, {10}, 1, ""},
    {K::PVP_SUMMON_UP_MAX, CommonValueKind::Int, {20}, 1, ""},
    {K::BOSS_MODE_ATK_RATE, CommonValueKind::Float, {5}, 1, ""},
    {K::BOSS_MODE_HP_RATE, CommonValueKind::Float, {50}, 1, ""},
    {K::BOSS_MODE_ATK_BONUS, CommonValueKind::Int, {300}, 1, ""},
    {K::BOSS_MODE_HP_BONUS, CommonValueKind::Int, {2500}, 1, ""},
    {K::PLAYER_EQUIP_RANDOM_BOX_PRICE, CommonValueKind::Int, {150}, 1, ""},
    {K::MAX_EVOLUTION_LEVEL, CommonValueKind::Int, {2}, 1, ""},
    {K::CR_MONDIE_ADD_TIME, CommonValueKind::Float, {0.2}, 1, ""},
    {K::REST_GAME_PER_MINUTE, CommonValueKind::Int, {5}, 1, ""},
    {K::REST_COIN_RATE, CommonValueKind::Float, {0.5}, 1, ""},
    {K::REST_COIN_MAX_TIME, CommonValueKind::Int, {12}, 1, ""},
    {K::REST_SCENE_MOVE_TIME, CommonValueKind::Int, {300}, 1, ""},
    {K::ADS_REWARD_GEM_COUNT, CommonValueKind::Int, {5}, 1, ""},
    {K::ADS_REWARD_COIN_RATE, CommonValueKind::Float, {3, 100}, 2, ""},
    {K::ADS_REWARD_RUBY_COUNT, CommonValueKind::Int, {5}, 1, ""},
    {K::OLD_BOSS_CONDITION, CommonValueKind::Int, {2}, 1, ""},
    {K::BOSS_BATTLE_SCALE, CommonValueKind::Float, {2}, 1, ""},
    {K::STAGE_BATTLE_BOSS_SCALE, CommonValueKind::Float, {1.6}, 1, ""},
    {K::STAGE_BATTLE_MIDBOSS_SCALE, CommonValueKind::Float, {1.3}, 1, ""},
    {K::HEROBOOK_RETURN_PRICE, CommonValueKind::Int, {2}, 1, ""},
    {K::PVP_BACKGROUND_NAME, CommonValueKind::Text, {}, 0, "vault"},
    {K::PVP_BACKGROUND_DISTANCE, CommonValueKind::Float, {1000}, 1, ""},
    {K::BATTERY_SAVE_FRAME, CommonValueKind::Int, {30}, 1, ""},
    {K::DEFAULT_TARGET_FRAME, CommonValueKind::Int, {60}, 1, ""},
    {K::BOSS_STATUS_ATTACK_REDUCE, CommonValueKind::Float, {0.5}, 1, ""},
    {K::MASTER_DATA_INTERVAL, CommonValueKind::Int, {0}, 1, ""},
    {K::LOCALIZE_DATA_INTERVAL, CommonValueKind::Int, {0}, 1, ""},
    {K::UNLOCK_SKILL_FROZEN, CommonValueKind::Int, {0, 5}, 2, ""},
    {K::UNLOCK_SKILL_RECOVERY_HP, CommonValueKind::Int, {0, 30}, 2, ""},
    {K::UNLOCK_SKILL_TORNADO, CommonValueKind::Int, {0, 50}, 2, ""},
    {K::UNLOCK_CHALLENGE_BOSS, CommonValueKind::Int, {5, 0}, 2, ""},
    {K::UNLOCK_CHALLENGE_DEFENCE, CommonValueKind::Int, {5, 0}, 2, ""},
    {K::UNLOCK_CHALLENGE_DUNGEON, CommonValueKind::Int, {25}, 1, ""},
    {K::UNLOCK_LEAGUE, CommonValueKind::Int, {10, 0}, 2, ""},
    {K::UNLOCK_GACHA_MENU, CommonValueKind::Int, {3}, 1, ""},
    {K::CT_HEROSUMMON, CommonValueKind::Int, {20}, 1, ""},
    {K::TORNADO_SPEED, CommonValueKind::Float, {300}, 1, ""},
    {K::PVP_WIN_REWARD, CommonValueKind::Int, {0}, 1, ""},
    {K::PVP_LOSE_REWARD, CommonValueKind::Int, {0}, 1, ""},
    {K::CHECK_DATA_CONTINUE_LENGTH, CommonValueKind::Int, {1}, 1, ""},
    {K::PVP_RANKING_COUNT, CommonValueKind::Int, {100}, 1, ""},
    {K::BOSS_MODE_CHANGE_DISTANCE, CommonValueKind::Float, {200}, 1, ""},
    {K::ENEMY_TOWER_LEVEL_BONUS, CommonValueKind::Int, {5}, 1, ""},
    {K::DISINTEGRATE_PRICE, CommonValueKind::Int, {15}, 1, ""},
    {K::CHALLENGE_RECOVERY_GEM, CommonValueKind::Int, {10}, 1, ""},
    {K::PVP_BONUS_MAX_RATE, CommonValueKind::Float, {0.2}, 1, ""},
    {K::PVP_BONUS_BATTLE_RATE, CommonValueKind::Float, {0.4}, 1, ""},
    {K::PVP_BONUS_BATTLE_RATE_CHECK_MAX, CommonValueKind::Int, {30000}, 1, ""},
    {K::PVP_TIME_MIN, CommonValueKind::Int, {20}, 1, ""},
    {K::PVP_TIME_MAX, CommonValueKind::Int, {300}, 1, ""},
    {K::SHOW_CAFE_INGAME, CommonValueKind::Int, {0}, 1, ""},
    {K::CLEAR_BATTLE_COUNT, CommonValueKind::Int, {5}, 1, ""},
    {K::CLEAR_CACHE_INGAME_BATTLE_AND, CommonValueKind::Int, {0}, 1, ""},
    {K::DUNGEON_RECOVERY_PRICE, CommonValueKind::Int, {100}, 1, ""},
    {K::CT_HEROSUMMON_FOR_DUNGEON, CommonValueKind::Float, {15}, 1, ""},
    {K::CLOSE_TILE_OVERABLE, CommonValueKind::Int, {0}, 1, ""},
    {K::MAX_TOTAL_UPGRADE_LEVEL, CommonValueKind::Int, {1000, 10000}, 2, ""},
    {K::CHECK_TILE_SPAWN_TIMESTAMP, CommonValueKind::Int, {300}, 1, ""},
    {K::MAX_STAGE, CommonValueKind::Int, {10}, 1, ""},
    {K::BOSS_STATUS_LIMIT_COUNT, CommonValueKind::Int, {10}, 1, ""},
    {K::BOSS_STATUS_IGNORE_TIME, CommonValueKind::Float, {5}, 1, ""},
    {K::LIMIT_COUPON_USE_COUNT, CommonValueKind::Int, {10}, 1, ""},
    {K::ALLOW_COUPON_DAY, CommonValueKind::Int, {3}, 1, ""},
    {K::CHAT_CHANNEL, CommonValueKind::Int, {1}, 1, ""},
    {K::CHAT_LIMIT_LINE_COUNT, CommonValueKind::Int, {100}, 1, ""},
    {K::CHAT_GET_COUNT, CommonValueKind::Int, {2}, 1, ""},
    {K::SOUL_RANDOMBOX_PRICE, CommonValueKind::Int, {200}, 1, ""},
    {K::SOUL_RANDOMBOX_GEM_OPEN, CommonValueKind::Int, {0}, 1, ""},
    {K::TOWER_IGNORE_SPLASH_ATTACK, CommonValueKind::Int, {0}, 1, ""},
    {K::CHALLENGE_COLOR_CHANGE_START, CommonValueKind::Int, {20}, 1, ""},
    {K::EQUIP_SELL_PRICE, CommonValueKind::Int, {80}, 1, ""},
    {K::PONG_BACK_POWER, CommonValueKind::Float, {120}, 1, ""},
    {K::PONG_BACK_TIME, CommonValueKind::Float, {0.4}, 1, ""},
    {K::MONSTERKILL_SOUL_GET_RATE, CommonValueKind::Float, {0.5}, 1, ""},
    {K::ADDITIONAL_LEVEL_FORMAT, CommonValueKind::Text, {}, 0, "<color=yellow>+{0}</color>"},
    {K::REST_REWARD_MIN_MINUTE, CommonValueKind::Int, {5}, 1, ""},
    {K::SPECIAL_SKILL_START_COOLTIME_RATE, CommonValueKind::Float, {0.5}, 1, ""},
    {K::MAX_LEVEL_FOR_UPGRADE, CommonValueKind::Int, {50}, 1, ""},
    {K::MAX_ADD_LEVEL, CommonValueKind::Int, {50}, 1, ""},
    {K::MAX_DECK_COUNT, CommonValueKind::Int, {3}, 1, ""},
    {K::RECOVERY_PLAYTICKET_GEM, CommonValueKind::Int, {100}, 1, ""},
    {K::START_COIN, CommonValueKind::Int, {3000}, 1, ""},
    {K::LEVEL_DESIGN_POW_HP, CommonValueKind::Float, {1.2}, 1, ""},
    {K::LEVEL_DESIGN_POW_ATK, CommonValueKind::Float, {1}, 1, ""},
    {K::TREASURE_PICK_BONUS_PLAYCOUNT_MAX, CommonValueKind::Float, {10}, 1, ""},
    {K::MONSTER_COST_MIN_RATE, CommonValueKind::Float, {0.5}, 1, ""},
    {K::URL_STORE_AOS, CommonValueKind::Text, {}, 0, ""},
    {K::STAMINA_NOTIFICATION_RATE, CommonValueKind::Float, {0.5}, 1, ""},
    {K::BGM_VOLUME, CommonValueKind::Float, {0.3}, 1, ""},
    {K::SE_VOLUME, CommonValueKind::Float, {0.5}, 1, ""},
    {K::PVP_SOUL_RATE, CommonValueKind::Float, {1}, 1, ""},
    {K::BATTLE_CAMERA_DEFAULT_SIZE, CommonValueKind::Int, {265}, 1, ""},
    {K::HEAL_CUSTOM_ADD_FACTOR, CommonValueKind::Float, {10}, 1, ""},
    {K::MAX_TEAM_NUMBER, CommonValueKind::Int, {7}, 1, ""},
    {K::TUTORIAL_LOSE_SKILL_LEVEL, CommonValueKind::Int, {3}, 1, ""},
    {K::TUTORIAL_LOSE_UPGRADE_LEVEL, CommonValueKind::Int, {3}, 1, ""},
    {K::RANDOM_SOUL_RENZOKU_COUNT, CommonValueKind::Int, {10}, 1, ""},
    {K::RANDOM_EQUIP_RENZOKU_COUNT, CommonValueKind::Int, {10}, 1, ""},
    {K::OPEN_10_GACHA, CommonValueKind::Int, {1}, 1, ""},
    {K::BOSS_MODE_AI_CHANGE_TIME, CommonValueKind::Int, {20}, 1, ""},
    {K::MONSTER_COOLTIME_MIN_RATE, CommonValueKind::Float, {0.3}, 1, ""},
    {K::MONSTER_SKILL_DELAY_REDUCE_RATE, CommonValueKind::Float, {1}, 1, ""},
    {K::UNLOCK_LAN_CHN, CommonValueKind::Int, {1}, 1, ""},
    {K::UNLOCK_LAN_ES, CommonValueKind::Int, {1}, 1, ""},
    {K::UNLOCK_LAN_RU, CommonValueKind::Int, {1}, 1, ""},
    {K::UNLOCK_LAN_DE, CommonValueKind::Int, {1}, 1, ""},
    {K::UNLOCK_LAN_FR, CommonValueKind::Int, {1}, 1, ""},
    {K::BATTLE_RATE_BATTLE_SKILL, CommonValueKind::Float, {5}, 1, ""},
    {K::BATTLE_RATE_SOUL, CommonValueKind::Float, {0.5}, 1, ""},
    {K::BATTLE_RATE_MONSTER_COUNT, CommonValueKind::Int, {5}, 1, ""},
    {K::BATTLE_RATE_EV_RATE, CommonValueKind::Float, {0.1}, 1, ""},
    {K::CRDIE_SOUL_RATE, CommonValueKind::Float, {0.2}, 1, ""},
    {K::AI_EMERGENCY_COUNT, CommonValueKind::Int, {3}, 1, ""},
    {K::AI_EMERGENCY_DISTANCE_RATE, CommonValueKind::Float, {0.8}, 1, ""},
    {K::BATTLE_RATE_KEY, CommonValueKind::Text, {}, 0, "battlerate"},
    {K::STAGE_EXP_REDUCE_FIRST, CommonValueKind::Int, {5}, 1, ""},
    {K::STAGE_EXP_REDUCE_FIRST_RATE, CommonValueKind::Float, {0.7}, 1, ""},
    {K::STAGE_EXP_REDUCE_SECOND, CommonValueKind::Int, {15}, 1, ""},
    {K::STAGE_EXP_REDUCE_SECOND_RATE, CommonValueKind::Float, {0.5}, 1, ""},
    {K::LEAGUE_WEEKEND_COUNT, CommonValueKind::Float, {2}, 1, ""},
    {K::PVP_TOWER_HP_RATE, CommonValueKind::Float, {1.5}, 1, ""},
    {K::ADS_STAGE_CLEAR_UNITY, CommonValueKind::Int, {1}, 1, ""},
    {K::UPGRADE_LEVEL_ATK_BONUS_FACTOR, CommonValueKind::Float, {1}, 1, ""},
    {K::UPGRADE_LEVEL_HP_BONUS_FACTOR, CommonValueKind::Float, {2}, 1, ""},
    {K::PVP_AI_SELF_DIE_SOUL_RATE, CommonValueKind::Float, {0.2}, 1, ""},
    {K::PVP_AI_SELF_DIE_OVERCOUNT, CommonValueKind::Int, {2}, 1, ""},
};

// The single gate through which the Default functions reach a row, so they can read its number or
// text without checks of their own. Kinds must match exactly, with no widening from Int to Float:
// asking for PVP_TARGETS_RIVAL_COUNT, an Int of 4, as a Float throws. The returned reference
// points into the static table and stays valid for the whole run.
const CommonValueDefault& Require(GameDefine::CommonValueKey key, CommonValueKind kind) {
    const auto* entry = GameConstants::Find(key);
    // The null test has to come first, as the kind is read through the pointer. A missing row and
    // a wrong kind give the same exception, so its message alone does not tell which one happened.
    if (!entry || entry->kind != kind)
        throw std::invalid_argument("the constant " + GameDefine::EnumName(key) +
                                    " is not read as that kind of value");
    return *entry;
}

}  // namespace

// The span views the static table itself, so nothing is copied and it does not expire. Together
// with Find it gives access to a row's second number, which the Default functions leave out.
std::span<const CommonValueDefault> GameConstants::Table() {
    return kTable;
}

// Unlike the Default functions this does not throw: a key without a row gives null, which the
// caller must test. It also leaves the kind unchecked, so look at the entry's kind before using
// its numbers or text.
const CommonValueDefault* GameConstants::Find(GameDefine::CommonValueKey key) {
    // A linear scan from the top, repeated on every lookup. The rows therefore need no sorting,
    // and if a key were listed twice the first row would win.
    auto it = std::find_if(std::begin(kTable), std::end(kTable),
                           [key](const CommonValueDefault& entry) { return entry.key == key; });
    // The end position must not be dereferenced, so it is turned into null; otherwise the address
    // of the row in the table is returned.
    return it == std::end(kTable) ? nullptr : &*it;
}

int GameConstants::DefaultInt(GameDefine::CommonValueKey key) {
    // Only the first number is returned. For MAX_TOTAL_UPGRADE_LEVEL, with {1000, 10000}, the
    // result is 1000, and for UNLOCK_SKILL_FROZEN, with {0, 5}, it is 0. The cast would cut off a
    // fraction, so rows of kind Int should hold whole numbers.
    return static_cast<int>(Require(key, CommonValueKind::Int).numbers[0]);
}

float GameConstants::DefaultFloat(GameDefine::CommonValueKey key) {
    // As with the integers, a pair yields its first number: ADS_REWARD_COIN_RATE, with {3, 100},
    // gives 3. A value such as 0.8 comes back as the nearest float, so compare it with 0.8f rather
    // than 0.8.
    return static_cast<float>(Require(key, CommonValueKind::Float).numbers[0]);
}

// The view refers to a string literal in the table, so it may be kept without copying. Numeric
// keys throw here, even though their rows have a text column too.
std::string_view GameConstants::DefaultText(GameDefine::CommonValueKey key) {
    return Require(key, CommonValueKind::Text).text;
}

int GameConstants::GetInt(const MasterDatabase& database, GameDefine::CommonValueKey key) {
    // DefaultInt runs before the database call because it is an argument of it. A new key thus
    // needs a row in the table even when the database already has a value for it; without one the
    // call throws at run time, not at compile time.
    return database.GetCommonInt(key, DefaultInt(key));
}

float GameConstants::GetFloat(const MasterDatabase& database, GameDefine::CommonValueKey key) {
    // The key's row must be of kind Float, whatever the database holds: BOSS_BATTLE_SCALE passes 2
    // as its default, while MAX_STAGE throws.
    return database.GetCommonFloat(key, DefaultFloat(key));
}

std::string GameConstants::GetText(const MasterDatabase& database, GameDefine::CommonValueKey key) {
    // The default goes in as a view, but the result is a string of its own, which the caller may
    // keep or change without touching the table.
    return database.GetCommonString(key, DefaultText(key));
}

}  // namespace Brevik
