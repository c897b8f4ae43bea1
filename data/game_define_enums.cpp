/*
 * Converts enumeration values to their names and back. Each enumeration listed here has a constant
 * table of number and name pairs, and its EnumNames specialisation near the end hands that table
 * out as a span. FindEnumValue and FindEnumName work on such spans and need no knowledge of the
 * enumeration itself: text is tried as a name first and as a decimal number second, while a number
 * is tried as a table position first and by a scan second. Both report a miss as an empty
 * optional, and LogInvalidEnum writes the error line for text that did not convert.
 */
#include "data/game_define_enums.h"

#include <charconv>

#include "platform/log/log.h"

namespace GameDefine {

namespace detail {

// Names are compared whole, case included, and the first match wins. Only when none matches is the
// text read as a number, and that number is returned without being looked up: with a three-entry
// table numbered 0 to 2, "7" still yields 7 and "-3" yields -3. A result is therefore no proof
// that the table has such an entry. An empty optional means the text is neither a listed name nor
// a whole int.
std::optional<int> FindEnumValue(std::span<const EnumValueName> values, std::string_view text) {
    for (const auto& entry : values)
        if (entry.name == text) return entry.value;
    // A decimal number names its value, as the standard enumeration parse has it.
    std::string_view digits = text;
    // std::from_chars accepts a leading minus but no leading plus, so the plus is taken off by
    // hand: "+5" becomes "5" and gives 5.
    const bool plus = !digits.empty() && digits.front() == '+';
    if (plus) digits.remove_prefix(1);
    // Catches the empty text and a lone "+". It also refuses "+-5", which would otherwise parse as
    // -5 once the plus is gone. "++5" needs no test of its own, since from_chars fails on the
    // second plus.
    if (digits.empty() || (plus && digits.front() == '-')) return std::nullopt;
    int value = 0;
    // from_chars works between two pointers and needs no terminating zero, which a string_view
    // does not promise. It skips no white space and ignores the locale. A number outside the range
    // of int sets an error instead of wrapping: with a 32-bit int, 2147483647 is accepted and
    // 2147483648 is refused.
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text has to be consumed: "12" gives 12, while "12a" stops at the letter and is
    // refused although from_chars itself reports no error.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// Tries the entry at position value first, so a table without gaps answers in one step however
// long it is. For the tables below, the returned view points at a string literal and stays valid
// for the whole run.
std::optional<std::string_view> FindEnumName(std::span<const EnumValueName> values, int value) {
    // Tables are in number order; most are numbered 0, 1, 2, ... without gaps.
    if (value >= 0 && static_cast<std::size_t>(value) < values.size() &&
        values[static_cast<std::size_t>(value)].value == value)
        return values[static_cast<std::size_t>(value)].name;
    // Reached for tables with gaps and for numbers that no entry has. In kCommonValueKey, 115 sits
    // at position 100 while position 115 holds 133, so the direct test fails and this scan finds
    // PVP_BONUS_MAX_RATE. For 217 the position lies beyond the 198 entries, and the scan finds
    // that one too.
    for (const auto& entry : values)
        if (entry.value == value) return entry.name;
    // A number without an entry, such as 105 in kCommonValueKey, is an ordinary result for the
    // caller to handle, not an exception.
    return std::nullopt;
}

// Only writes to the log: it neither throws nor supplies a fallback value, so what to use instead
// is left to the caller. FindEnumValue does not call it, which lets a caller test a text without
// leaving an error line.
void LogInvalidEnum(std::string_view typeName, std::string_view text) {
    // The type name comes first so that the line tells which enumeration refused the text: with
    // "MapKind" and "Desert" it reads "MapKind invalid cast enum : Desert".
    eng::log::Get("GameDefine")->error("{} invalid cast enum : {}", typeName, text);
}

}  // namespace detail

namespace {

// The layout is the same in all the tables: number first, name second, in ascending order. Where
// the position equals the number, FindEnumName needs no scan; an entry out of place would still be
// found, only more slowly. Changing a name changes both the text FindEnumValue accepts and the
// text FindEnumName answers. HP, ATK, DEF and RES are names in kTextKey as well, with other
// numbers: HP is 1 here and 425 there.
constexpr EnumValueName kMonsterClass[] = {
    {0, "DEFAULT"}, {1, "HP"},    {2, "ATK"},          {3, "DEF"},          {4, "RES"},
    {5, "SPEED"},   {6, "RANGE"}, {7, "RANGE_SPLASH"}, {8, "MELEE_SPLASH"}, {9, "BALANCE"},
};

// Text may hold either form: "MAGIC" matches a name and "2" goes through the number parse, and
// both give 2. In the other direction 2 always comes back as "MAGIC".
constexpr EnumValueName kDamageKind[] = {
    {0, "DEFAULT"},
    {1, "PHYSICAL"},
    {2, "MAGIC"},
};

// NONE has an entry of its own, so the text "NONE" converts successfully to 0. That is a different
// result from the empty optional an unknown text gives.
constexpr EnumValueName kEvolutionKind[] = {
    {0, "NONE"},
    {1, "SKILL_UNLOCK_1"},
    {2, "SKILL_UNLOCK_2"},
};

// The exact spelling is the key: "MagicRecuce" gives 8 and "StartCriticalUP" gives 24 only when
// written as they are here, capitals included. Numbers 0 to 34 equal the positions. An entry added
// after 34 leaves the existing numbers alone, whereas one inserted and renumbered in the middle
// would give each later name a new number.
constexpr EnumValueName kPassiveKind[] = {
    {0, "RangeAvoid"},
    {1, "MeleeAvoid"},
    {2, "SplashAvoid"},
    {3, "MagicAvoid"},
    {4, "PhysicalAvoid"},
    {5, "RangeReduce"},
    {6, "MeleeReduce"},
    {7, "SplashReduce"},
    {8, "MagicRecuce"},
    {9, "PhysicalReduce"},
    {10, "AttackRateUp"},
    {11, "DefenceRateUp"},
    {12, "ResRateUp"},
    {13, "AttackUp"},
    {14, "DefenceUp"},
    {15, "ResUp"},
    {16, "CriticalUp"},
    {17, "KnockbackUp"},
    {18, "StunUp"},
    {19, "HpStealUp"},
    {20, "HpUnderAttackRateUp"},
    {21, "HpUnderDamageReduce"},
    {22, "HpUnderCriticalUp"},
    {23, "HpUnderSpeedUp"},
    {24, "StartCriticalUP"},
    {25, "StartKnockbackUp"},
    {26, "StartSpeedUp"},
    {27, "StartStunUp"},
    {28, "StartHpStealUp"},
    {29, "StartAttackRateUp"},
    {30, "StartDefUp"},
    {31, "StartResUp"},
    {32, "StartDamageReduce"},
    {33, "StartHpRecovery"},
    {34, "RangeRateUp"},
};

// The direct test in FindEnumName answers for 0 and 1. A 2 or a negative number fails its range
// check, goes through the scan and ends as an empty optional.
constexpr EnumValueName kPassiveScope[] = {
    {0, "Self"},
    {1, "Team"},
};

// Target, TargetRange and TargetAll begin alike and are 4, 5 and 6. Whole strings are compared, so
// the shorter name cannot answer for a longer one, whatever the order of the entries.
constexpr EnumValueName kSkillTarget[] = {
    {0, "Me"},     {1, "OurAll"},      {2, "OurRange"},  {3, "OurFront"},
    {4, "Target"}, {5, "TargetRange"}, {6, "TargetAll"}, {7, "DamagedTarget"},
};

// DEF_UP and RES_UP also occur in kEquipSkillKind with other numbers: DEF_UP is 1 here and 3
// there, RES_UP is 2 here and 5 there. A number means something only together with the enumeration
// it came from.
constexpr EnumValueName kBuffKind[] = {
    {0, "ATK_UP"},   {1, "DEF_UP"},   {2, "RES_UP"}, {3, "HEAL"}, {4, "DEF_DOWN"},
    {5, "RES_DOWN"}, {6, "ATK_DOWN"}, {7, "SLOW"},   {8, "FAST"}, {9, "INVINCIBLE"},
};

// DEFAULT is the last entry here, number 5, whereas in kMonsterClass and kDamageKind it is 0. A
// value that was merely set to zero therefore reads as CENTER, not as DEFAULT.
constexpr EnumValueName kAttachPoint[] = {
    {0, "CENTER"}, {1, "TOP"}, {2, "BOTTOM"}, {3, "BONE_1"}, {4, "BONE_2"}, {5, "DEFAULT"},
};

// Case counts: "Direct" gives 2, while "DIRECT" matches no name, is no number either, and gives an
// empty optional.
constexpr EnumValueName kMissileMoveKind[] = {
    {0, "Linear"},
    {1, "Trajectory"},
    {2, "Direct"},
    {3, "LinearPenetration"},
};

// Unlike in the other tables, the names are all lower case, so the entry for nothing is "none"
// here, "None" in kClearRank and "NONE" in kItemKind; text in the wrong case is not found. A digit
// at the end belongs to the name: "normal1" gives 2, whereas "1" alone is parsed as a number and
// gives 1, which is "normal".
constexpr EnumValueName kScaleAnimKind[] = {
    {0, "none"},     {1, "normal"},  {2, "normal1"}, {3, "normal2"},
    {4, "pingpong"}, {5, "outback"}, {6, "inback"},
};

// "Monster" is 0 here and in kHelpKind, but 1 is "Skill" here and "HeroBook" there, so one equal
// number does not make the two enumerations interchangeable.
constexpr EnumValueName kTileKind[] = {
    {0, "Monster"},
    {1, "Skill"},
};

// Plain numbers, not bit flags: 3 is not SPECIAL combined with SPECIAL_NOMERGE but a number
// without a name, for which FindEnumName gives an empty optional.
constexpr EnumValueName kTileMergeKind[] = {
    {0, "NORMAL"},
    {1, "SPECIAL"},
    {2, "SPECIAL_NOMERGE"},
};

// "Boss" and "Defence" are mixed case here, while kCommonValueKey holds "BOSS" at 93 and "DEFENCE"
// at 95. Since the comparison is exact, neither spelling is found in the other's table.
constexpr EnumValueName kMapKind[] = {
    {0, "Story"},
    {1, "Boss"},
    {2, "Defence"},
};

// The order within the pairs varies: DISTANCE_UNDER and HP_UNDER come before their OVER forms, but
// COUNT_OVER, 6, comes before COUNT_UNDER, 7. The direction of a comparison therefore cannot be
// worked out from whether a number is the first or second of its pair.
constexpr EnumValueName kStageEventCondition[] = {
    {0, "START"},   {1, "DISTANCE_UNDER"}, {2, "DISTANCE_OVER"}, {3, "TIME"},   {4, "HP_UNDER"},
    {5, "HP_OVER"}, {6, "COUNT_OVER"},     {7, "COUNT_UNDER"},   {8, "ALL_OK"},
};

// The digit in a ZAKO name is one ahead of the entry's number: ZAKO_1 is 0 and ZAKO_5 is 4. Code
// that computes a slot from a one-based count has to subtract one and stop at ZAKO_5, because 5 is
// already BOSS_MID.
constexpr EnumValueName kEnemySlot[] = {
    {0, "ZAKO_1"}, {1, "ZAKO_2"},   {2, "ZAKO_3"},     {3, "ZAKO_4"},
    {4, "ZAKO_5"}, {5, "BOSS_MID"}, {6, "BOSS_MID_2"}, {7, "BOSS_LAST"},
};

// NORMAL is 0 here and in kTileMergeKind but 1 in kPvpDifficulty, so a text has to be looked up in
// the table of the enumeration it was written for.
constexpr EnumValueName kEnemyKind[] = {
    {0, "NORMAL"},
    {1, "BOSS"},
};

// SOUL_MAX, MONSTER_COOLTIME and TOWER_HP are names in kPlayerUpgradeKind too. Only
// MONSTER_COOLTIME has the same number, 3, in both; SOUL_MAX is 1 here and 0 there, TOWER_HP is 5
// here and 4 there. Going from one enumeration to the other works by name, not by number.
constexpr EnumValueName kTreasureKind[] = {
    {0, "SOUL_RECOVERY"},  {1, "SOUL_MAX"},     {2, "MONSTER_COST"},      {3, "MONSTER_COOLTIME"},
    {4, "CLEAR_COIN"},     {5, "TOWER_HP"},     {6, "KILL_SOUL_UP"},      {7, "MONSTER_HP"},
    {8, "MONSTER_ATTACK"}, {9, "MONSTER_MOVE"}, {10, "MONSTER_CRITICAL"},
};

// The numbers rise from None at 0 through Bronze, Silver and Gold to Bonus at 4, so a comparison
// of the numbers puts Bonus above Gold.
constexpr EnumValueName kClearRank[] = {
    {0, "None"}, {1, "Bronze"}, {2, "Silver"}, {3, "Gold"}, {4, "Bonus"},
};

// MAX is an entry like the others, number 6, and converts both ways. It is not the count of the
// entries, which is 7.
constexpr EnumValueName kPvpDifficulty[] = {
    {0, "EASY"},   {1, "NORMAL"},   {2, "HARD"}, {3, "VERY_HARD"},
    {4, "LEGEND"}, {5, "ULTIMATE"}, {6, "MAX"},
};

// The NONE at 0 moves COIN to STONE one place up compared with kPayKind: GEM is 2 here and 1
// there, STONE is 6 here and 5 there. SOUL_TICKET is further apart, 10 against 7. A bare cast
// between the two would change the meaning: item 2, GEM, would read as pay kind 2, RUBY.
constexpr EnumValueName kItemKind[] = {
    {0, "NONE"},         {1, "COIN"},       {2, "GEM"},          {3, "RUBY"},
    {4, "DIAMOND"},      {5, "MEDAL"},      {6, "STONE"},        {7, "CONSUME"},
    {8, "PLAYER_EQUIP"}, {9, "COIN_LEVEL"}, {10, "SOUL_TICKET"},
};

// COIN to STONE follow the order of kItemKind without its NONE, so subtracting one maps item
// numbers 1 to 6 onto 0 to 5. The rule ends there: item 7 is CONSUME, while 6 here is PURCHASE.
constexpr EnumValueName kPayKind[] = {
    {0, "COIN"},  {1, "GEM"},      {2, "RUBY"},        {3, "DIAMOND"}, {4, "MEDAL"},
    {5, "STONE"}, {6, "PURCHASE"}, {7, "SOUL_TICKET"}, {8, "ADS"},
};

// No entry stands for the absence of a limit: 0 is DAILY, so a value that was merely set to zero
// reads as DAILY.
constexpr EnumValueName kShopLimitKind[] = {
    {0, "DAILY"},
    {1, "REPEAT"},
    {2, "COUNT_LIMIT"},
};

// MEDAL and STONE are 0 and 1 here, 5 and 6 in kItemKind, and 4 and 5 in kPayKind. The number 5
// alone would thus be MEDAL as an item, STONE as a pay kind and nameless here.
constexpr EnumValueName kSpecialShopKind[] = {
    {0, "MEDAL"},
    {1, "STONE"},
};

// The 2X and 3X forms take consecutive numbers with the 2X first: 3 and 4, 5 and 6, 7 and 8. The
// factor is only part of the name; "SPEED_UP_2X" converts to 3, not to 2.
constexpr EnumValueName kConsumeKind[] = {
    {0, "MONSTER_UPGRADE"}, {1, "GOLD_UP"},         {2, "MONSTER_SOUL"},
    {3, "SPEED_UP_2X"},     {4, "SPEED_UP_3X"},     {5, "MERGE_BOOST_2X"},
    {6, "MERGE_BOOST_3X"},  {7, "CREATE_SPEED_2X"}, {8, "CREATE_SPEED_3X"},
};

// A search by name walks from the top, so "DEF_ALL" is found after four failed comparisons,
// whereas the number 4 reaches the same entry directly.
constexpr EnumValueName kSummonKind[] = {
    {0, "NONE"}, {1, "MANUAL_SUMMON"}, {2, "BOARD_SUMMON"}, {3, "HERO_SUMMON"}, {4, "DEF_ALL"},
};

// COST_REDUCE and COOLTIME_REDUCE are kTextKey names as well, 2 and 3 there against 15 and 16
// here, so the name can be carried over to a text key but the number cannot. Similar names in
// kBuffKind do not match either: its entry is "ATK_UP", while this table has "ATTACK_UP".
constexpr EnumValueName kEquipSkillKind[] = {
    {0, "SPLASH_REDUCE"},
    {1, "ATTACK_UP"},
    {2, "HP_UP"},
    {3, "DEF_UP"},
    {4, "ATTACK_SPEED_UP"},
    {5, "RES_UP"},
    {6, "RANGE_DAMAGE_REDUCE"},
    {7, "MELEE_DAMAGE_REDUCE"},
    {8, "MAGIC_DAMAGE_REDUCE"},
    {9, "PHYSICAL_DAMAGE_REDUCE"},
    {10, "FROZEN_UP"},
    {11, "RANGE_UP"},
    {12, "MOVE_SPEED_UP"},
    {13, "ATK_HP_UP"},
    {14, "DEF_RES_UP"},
    {15, "COST_REDUCE"},
    {16, "COOLTIME_REDUCE"},
};

// The rows hold four entries each and the last one three, so an entry is best found by its number.
// The names ending in _CT directly follow the entry they share a stem with: 12 and 13 for FROZEN,
// 14 and 15 for RECOVERY_HP, 16 and 17 for TORNADO.
constexpr EnumValueName kPlayerUpgradeKind[] = {
    {0, "SOUL_MAX"},     {1, "SOUL_SPEED"},   {2, "MONSTER_KILL_SOUL_UP"}, {3, "MONSTER_COOLTIME"},
    {4, "TOWER_HP"},     {5, "MAX_HEART_UP"}, {6, "CREATE_MAX"},           {7, "CREATE_TIME"},
    {8, "COIN_ADD"},     {9, "REST_BONUS"},   {10, "SAME_SUMMON"},         {11, "CR_MONDIE"},
    {12, "FROZEN_TIME"}, {13, "FROZEN_CT"},   {14, "RECOVERY_HP"},         {15, "RECOVERY_HP_CT"},
    {16, "TORNADO"},     {17, "TORNADO_CT"},  {18, "P_EQUIP_SLOT"},
};

// White space is trimmed neither in the name comparison nor in the number parse, so "TOP" gives 0
// while "TOP" with a trailing blank is a miss.
constexpr EnumValueName kPvpRankKind[] = {
    {0, "TOP"},
    {1, "RATE"},
};

// COIN is 0 here, as in kPayKind, but 1 in kItemKind. RANDOM_SOUL as a complete name occurs in
// this table alone.
constexpr EnumValueName kEventKind[] = {
    {0, "COIN"},
    {1, "RANDOM_SOUL"},
};

// NONE takes 0, so the counted kinds start at 1. An array with one slot for each of those four
// would need the number minus one: STAGE_COUNT, 1, goes to slot 0 and PVP_COUNT, 4, to slot 3.
constexpr EnumValueName kMissionKind[] = {
    {0, "NONE"}, {1, "STAGE_COUNT"}, {2, "BOSS_COUNT"}, {3, "DEFENCE_COUNT"}, {4, "PVP_COUNT"},
};

// A single entry takes the same path as a long table: 0 passes the range check against a size of
// 1, while 1 fails it, goes through the scan and gives an empty optional.
constexpr EnumValueName kLeaderboardKind[] = {
    {0, "BEST_STAGE"},
};

// "Daily" here and "DAILY" in kShopLimitKind are different texts with different numbers, 1 against
// 0.
constexpr EnumValueName kCooldownLogic[] = {
    {0, "ElapsedSec"},
    {1, "Daily"},
};

// PVP_REFRESH and PVP_RANKING are 1 and 2 here but 237 and 233 in kTextKey. The ADS_ names are not
// all neighbours: ADS_GEM, ADS_RUBY and ADS_COIN are 7 to 9, while ADS_GAMECLEAR and ADS_SPEED are
// 16 and 17, so a range test from 7 to 9 does not cover them all.
constexpr EnumValueName kCooldownKind[] = {
    {0, "LOGIN_BONUS"},
    {1, "PVP_REFRESH"},
    {2, "PVP_RANKING"},
    {3, "SHOP_DAILY"},
    {4, "DATA_SAVE"},
    {5, "DATA_LOAD"},
    {6, "REMOTE_CONFIG_FETCH"},
    {7, "ADS_GEM"},
    {8, "ADS_RUBY"},
    {9, "ADS_COIN"},
    {10, "AUTO_SAVE"},
    {11, "FIREBASE_LOG"},
    {12, "SEND_LEADERBOARD"},
    {13, "CHECK_DB"},
    {14, "DUNGEON_RANKING"},
    {15, "NICK_NAME_CHANGE"},
    {16, "ADS_GAMECLEAR"},
    {17, "ADS_SPEED"},
};

// The names have three letters up to Chn, 3, and two from Es, 4, on, so they have no fixed width.
// The exact comparison applies here too: "Es" gives 4, while "ES" and "es" are not found.
constexpr EnumValueName kLanguage[] = {
    {0, "Eng"}, {1, "Kor"}, {2, "Jpn"}, {3, "Chn"}, {4, "Es"}, {5, "Ru"}, {6, "De"}, {7, "Fr"},
};

// Words are joined without a separator, so "PlayerEquip" gives 4 here, while "PLAYER_EQUIP" is a
// name of kItemKind and is not found in this table.
constexpr EnumValueName kHelpKind[] = {
    {0, "Monster"},    {1, "HeroBook"},    {2, "BattleWin"},
    {3, "BattleLose"}, {4, "PlayerEquip"}, {5, "Dungeon"},
};

// Related names are not neighbours: BOX_AUTO_CLEAR_1S is 6, but the 2S and 3S forms are 11 and 12.
// The seconds cannot be computed from the number: minus five gives 1 for number 6 but 6 for number
// 11. Each form has to be handled as its own case.
constexpr EnumValueName kTutorialStepKind[] = {
    {0, "MSG"},
    {1, "MSG_TIMESTOP"},
    {2, "DELAY"},
    {3, "BUTTON"},
    {4, "BUTTON_TIMESTOP"},
    {5, "BOX_CLICK"},
    {6, "BOX_AUTO_CLEAR_1S"},
    {7, "BOX"},
    {8, "BOX_CLEAR"},
    {9, "WAIT_SCENE_MOVE"},
    {10, "SHOW_SKIP_DLG"},
    {11, "BOX_AUTO_CLEAR_2S"},
    {12, "BOX_AUTO_CLEAR_3S"},
    {13, "WAIT_SHOW_DLG"},
    {14, "WAIT_CLOSE_DLG"},
    {15, "WAIT_MERGE_LEFT"},
    {16, "WAIT_MERGE_DOWN"},
    {17, "WAIT_SOUL_COST"},
    {18, "SET_SOUL_COST"},
};

// UPGRADE is 2 here and 118 in kTextKey; NONE is 0 here and 352 there.
constexpr EnumValueName kTutorialGroup[] = {
    {0, "NONE"}, {1, "FIRST"}, {2, "UPGRADE"}, {3, "TEAM_EDIT"}, {4, "GACHA"}, {5, "LOSE"},
};

// The one table whose numbers have gaps: 100 to 114, 120 to 122, 153 and 163 have no entry. Its
// 198 entries reach number 217, so from 115 on the position lags behind the number and
// FindEnumName has to scan. Closing a gap by renumbering would change the meaning of each later
// number. BOSS, TUTORIAL_REWARD and MAX_ADD_LEVEL are also names in kTextKey, with other numbers:
// MAX_ADD_LEVEL is 169 here and 24 there.
constexpr EnumValueName kCommonValueKey[] = {
    {0, "BGM_PVP"},
    {1, "MONSTER_CREATE_START_COUNT"},
    {2, "MONSTER_CREATE_START_TIME"},
    {3, "MONSTER_SAME_SUMMON_TIME_RATE"},
    {4, "PVP_MONSTER_HP_RATE"},
    {5, "PENETRAIT_REDUCE_COUNT"},
    {6, "PENETRAIT_REDUCE_RATE"},
    {7, "SPLASH_REDUCE_RATE"},
    {8, "SPLASH_REDUCE_COUNT"},
    {9, "SUMMON_SPEED_UP_TIME"},
    {10, "REFRESH_OPEN_DEBUG"},
    {11, "PVP_TARGETS_RIVAL_COUNT"},
    {12, "PVP_TARGETS_DEFEAT_COUNT"},
    {13, "PVP_TARGETS_DEFEAT_RATE"},
    {14, "PVP_TARGETS_RIVAL_MAX"},
    {15, "PVP_TARGETS_DEFEAT_MAX"},
    {16, "PVP_SUMMON_UP_MIN"},
    {17, "PVP_SUMMON_UP_MAX"},
    {18, "BOSS_MODE_ATK_RATE"},
    {19, "BOSS_MODE_HP_RATE"},
    {20, "BOSS_MODE_ATK_BONUS"},
    {21, "BOSS_MODE_HP_BONUS"},
    {22, "PLAYER_EQUIP_SLOT_COUNT"},
    {23, "PLAYER_EQUIP_RANDOM_BOX_PRICE"},
    {24, "MAX_EVOLUTION_LEVEL"},
    {25, "CREATE_TILE_LEVEL2_TIMMING"},
    {26, "CR_MONDIE_ADD_TIME"},
    {27, "MAX_MERGE_GRADE"},
    {28, "REST_GAME_PER_MINUTE"},
    {29, "REST_COIN_1MINUTE_COUNT"},
    {30, "REST_COIN_RATE"},
    {31, "REST_COIN_MAX_TIME"},
    {32, "REST_SCENE_MOVE_TIME"},
    {33, "SHOP_COIN_RATE"},
    {34, "ADS_REWARD_GEM_COUNT"},
    {35, "ADS_REMOVE_TIP_SHOW_IOS"},
    {36, "ADS_REMOVE_TIP_SHOW_AND"},
    {37, "ADS_REWARD_COIN_RATE"},
    {38, "ADS_REWARD_RUBY_COUNT"},
    {39, "OLD_BOSS_TIME_RATE"},
    {40, "OLD_BOSS_CONDITION"},
    {41, "STAGE_BOSS_ATK_RATE"},
    {42, "STAGE_BOSS_HP_RATE"},
    {43, "STAGE_BOSS_ATK_BONUS"},
    {44, "STAGE_BOSS_HP_BONUS"},
    {45, "BOSS_BATTLE_SCALE"},
    {46, "STAGE_BATTLE_BOSS_SCALE"},
    {47, "STAGE_BATTLE_MIDBOSS_SCALE"},
    {48, "HEROBOOK_RETURN_PRICE"},
    {49, "PVP_BACKGROUND_NAME"},
    {50, "PVP_BACKGROUND_DISTANCE"},
    {51, "BATTERY_SAVE_FRAME"},
    {52, "DEFAULT_TARGET_FRAME"},
    {53, "BOSS_STATUS_ATTACK_REDUCE"},
    {54, "DATA_BACKUP_LIMIT_TIME_MINUTE"},
    {55, "MASTER_DATA_INTERVAL"},
    {56, "LOCALIZE_DATA_INTERVAL"},
    {57, "ADS_FREE_SHOW_COOLTIME_SEC"},
    {58, "SHOW_SHARE_BUTTONS"},
    {59, "SHOW_SHARE_BUTTONS_FOR_AND"},
    {60, "ADS_REWARD_GEM_PLAYTIME_CHECK"},
    {61, "UNLOCK_PLAYER_EQUIP"},
    {62, "UNLOCK_SKILL_FROZEN"},
    {63, "UNLOCK_SKILL_SUMMON_SPEED_UP"},
    {64, "UNLOCK_SKILL_RECOVERY_HP"},
    {65, "UNLOCK_SKILL_TORNADO"},
    {66, "UNLOCK_CHALLENGE_BOSS"},
    {67, "UNLOCK_CHALLENGE_DEFENCE"},
    {68, "UNLOCK_CHALLENGE_ARENA"},
    {69, "UNLOCK_CHALLENGE_DUNGEON"},
    {70, "UNLOCK_LEAGUE"},
    {71, "UNLOCK_GACHA_MENU"},
    {72, "CT_FROZEN"},
    {73, "CT_HEROSUMMON"},
    {74, "CT_SUMMON_SPD_UP"},
    {75, "CT_HEAL"},
    {76, "CT_TORNADO"},
    {77, "TORNADO_SPEED"},
    {78, "PVP_WIN_REWARD"},
    {79, "PVP_LOSE_REWARD"},
    {80, "PLAYER_TOWER_HP"},
    {81, "CHECK_DATA_CONTINUE_LENGTH"},
    {82, "PVP_RANKING_COUNT"},
    {83, "BOSS_MODE_CHANGE_DISTANCE"},
    {84, "ENEMY_TOWER_LEVEL_BONUS"},
    {85, "ENEMY_TOWER_MON_SCALE"},
    {86, "ENEMY_TOWER_HP_RATE"},
    {87, "ENEMY_TOWER_ATK_RATE"},
    {88, "GAME_SPEED_UP_TIME_BY_ADS"},
    {89, "GAME_SPEED_UP_BY_ADS"},
    {90, "UNLOCK_BOARD_4X5"},
    {91, "UNLOCK_BOARD_5X5"},
    {92, "DISINTEGRATE_PRICE"},
    {93, "BOSS"},
    {94, "BOSS_TIME"},
    {95, "DEFENCE"},
    {96, "DEFENCE_TIME"},
    {97, "DUNGEON"},
    {98, "DUNGEON_TIME"},
    {99, "CHALLENGE_RECOVERY_GEM"},
    {115, "PVP_BONUS_MAX_RATE"},
    {116, "PVP_BONUS_BATTLE_RATE"},
    {117, "PVP_BONUS_BATTLE_RATE_CHECK_MAX"},
    {118, "PVP_TIME_MIN"},
    {119, "PVP_TIME_MAX"},
    {123, "ADS_REWARD_ADMOB"},
    {124, "ADS_REWARD_ADMOB_IOS"},
    {125, "SHOW_CAFE_INGAME"},
    {126, "SHOW_CAFE_OPTION"},
    {127, "CLEAR_BATTLE_COUNT"},
    {128, "CLEAR_CACHE_INGAME_BATTLE_IOS"},
    {129, "CLEAR_CACHE_INGAME_BATTLE_AND"},
    {130, "DUNGEON_SEARCH_RATE"},
    {131, "DUNGEON_RECOVERY_PRICE"},
    {132, "CT_HEROSUMMON_FOR_DUNGEON"},
    {133, "TUTORIAL_REWARD"},
    {134, "VIP_FIRST_REWARD"},
    {135, "CLOSE_TILE_OVERABLE"},
    {136, "MAX_TOTAL_UPGRADE_LEVEL"},
    {137, "DUNGEON_TOWER_HP"},
    {138, "ENEMY_TOWER_HP"},
    {139, "AI_TOWER_HP"},
    {140, "CHECK_TILE_SPAWN_TIMESTAMP"},
    {141, "START_TILE_COUNT"},
    {142, "MAX_STAGE"},
    {143, "TORNADO_STUN_TIME"},
    {144, "BOSS_STATUS_LIMIT_COUNT"},
    {145, "BOSS_STATUS_IGNORE_TIME"},
    {146, "LIMIT_COUPON_USE_COUNT"},
    {147, "ALLOW_COUPON_DAY"},
    {148, "UNLOCK_CHAT"},
    {149, "CHAT_CHANNEL"},
    {150, "CHAT_LIMIT_LINE_COUNT"},
    {151, "CHAT_GET_COUNT"},
    {152, "SOUL_RANDOMBOX_PRICE"},
    {154, "SOUL_RANDOMBOX_GEM_OPEN"},
    {155, "UNLOCK_RANDOM_BOX_SOUL"},
    {156, "TOWER_IGNORE_SPLASH_ATTACK"},
    {157, "CHALLENGE_COLOR_CHANGE_START"},
    {158, "EQUIP_SELL_PRICE"},
    {159, "PONG_BACK_POWER"},
    {160, "PONG_BACK_TIME"},
    {161, "PLAYTICKET"},
    {162, "PLAYTICKET_TIME"},
    {164, "MONSTERKILL_SOUL_GET_RATE"},
    {165, "ADDITIONAL_LEVEL_FORMAT"},
    {166, "REST_REWARD_MIN_MINUTE"},
    {167, "SPECIAL_SKILL_START_COOLTIME_RATE"},
    {168, "MAX_LEVEL_FOR_UPGRADE"},
    {169, "MAX_ADD_LEVEL"},
    {170, "MAX_DECK_COUNT"},
    {171, "RECOVERY_PLAYTICKET_GEM"},
    {172, "START_COIN"},
    {173, "LEVEL_DESIGN_POW_HP"},
    {174, "LEVEL_DESIGN_POW_ATK"},
    {175, "TREASURE_PICK_BONUS_PLAYCOUNT_MAX"},
    {176, "MONSTER_COST_MIN_RATE"},
    {177, "URL_STORE_IOS"},
    {178, "URL_STORE_AOS"},
    {179, "STAMINA_NOTIFICATION_RATE"},
    {180, "BGM_VOLUME"},
    {181, "SE_VOLUME"},
    {182, "PVP_SOUL_RATE"},
    {183, "BATTLE_CAMERA_DEFAULT_SIZE"},
    {184, "HEAL_CUSTOM_ADD_FACTOR"},
    {185, "MAX_TEAM_NUMBER"},
    {186, "TUTORIAL_LOSE_SKILL_LEVEL"},
    {187, "TUTORIAL_LOSE_UPGRADE_LEVEL"},
    {188, "RANDOM_SOUL_RENZOKU_COUNT"},
    {189, "RANDOM_EQUIP_RENZOKU_COUNT"},
    {190, "OPEN_10_GACHA"},
    {191, "BOSS_MODE_AI_CHANGE_TIME"},
    {192, "MONSTER_COOLTIME_MIN_RATE"},
    {193, "MONSTER_SKILL_DELAY_REDUCE_RATE"},
    {194, "UNLOCK_LAN_CHN"},
    {195, "UNLOCK_LAN_ES"},
    {196, "UNLOCK_LAN_RU"},
    {197, "UNLOCK_LAN_DE"},
    {198, "UNLOCK_LAN_FR"},
    {199, "BATTLE_RATE_BATTLE_SKILL"},
    {200, "BATTLE_RATE_SOUL"},
    {201, "BATTLE_RATE_MONSTER_COUNT"},
    {202, "BATTLE_RATE_EV_RATE"},
    {203, "CRDIE_SOUL_RATE"},
    {204, "AI_EMERGENCY_COUNT"},
    {205, "AI_EMERGENCY_DISTANCE_RATE"},
    {206, "BATTLE_RATE_KEY"},
    {207, "STAGE_EXP_REDUCE_FIRST"},
    {208, "STAGE_EXP_REDUCE_FIRST_RATE"},
    {209, "STAGE_EXP_REDUCE_SECOND"},
    {210, "STAGE_EXP_REDUCE_SECOND_RATE"},
    {211, "LEAGUE_WEEKEND_COUNT"},
    {212, "PVP_TOWER_HP_RATE"},
    {213, "ADS_STAGE_CLEAR_UNITY"},
    {214, "UPGRADE_LEVEL_ATK_BONUS_FACTOR"},
    {215, "UPGRADE_LEVEL_HP_BONUS_FACTOR"},
    {216, "PVP_AI_SELF_DIE_SOUL_RATE"},
    {217, "PVP_AI_SELF_DIE_OVERCOUNT"},
};

// Numbered 0 to 724 without a gap, so FindEnumName answers at once, but FindEnumValue walks the
// list: "COUPON_STOP_BY_CHEAT" takes 725 comparisons, and a text that is no name takes as many
// before the number parse begins. Code that converts the same text often can keep the number
// instead. Most names are upper case; "MusicBy" and "MsgVerifyEmailSend", 626 and 627, are not and
// have to be asked for as written.
constexpr EnumValueName kTextKey[] = {
    {0, "DLG_RELEASE_NEW_MONSTER_TITLE"},
    {1, "DLG_RELEASE_NEW_MONSTER_DESC"},
    {2, "COST_REDUCE"},
    {3, "COOLTIME_REDUCE"},
    {4, "ASK_CHANGE_LANG_AUTO"},
    {5, "SOUL_RANDOM_BUY_BUTTON10"},
    {6, "NEXT"},
    {7, "ADS"},
    {8, "AUTO"},
    {9, "NOTIFICATION_TITLE"},
    {10, "NOTIFICATION_DESC"},
    {11, "COIN_2X"},
    {12, "NEED_HEART_ASK_RECOVERY_PLAYTICKET"},
    {13, "MENU_STAGE"},
    {14, "MENU_TEAM"},
    {15, "STAGE_FORMAT"},
    {16, "WARRNING_NOT_ENOUGH_SOUL_MAX"},
    {17, "RECOVERY_PLAYTICKET_COMPLETE"},
    {18, "ASK_RECOVERY_PLAYTICKET"},
    {19, "SOUL_LEVEL_TEXT_FORMAT"},
    {20, "DLG_LOSE_DESC"},
    {21, "MONSTER_ADDED_BY_LIMITUP"},
    {22, "EVOLUTION_BONUS_MAXLEVEL"},
    {23, "MAX_LEVEL_FORMAT"},
    {24, "MAX_ADD_LEVEL"},
    {25, "RANDOM_SOUL_TIP"},
    {26, "TREASURE_ACTIVATE_FORMAT"},
    {27, "PVP_BATTLE_RATE"},
    {28, "EQUIPMENT_CANNOT_SELL"},
    {29, "SUMMONING_COST_FORMAT"},
    {30, "DLG_BATTLE_START_TITLE"},
    {31, "BATTLE_START"},
    {32, "TREASURE_GET_INFO"},
    {33, "BATTLE_SOUL_RATE"},
    {34, "DLG_ITEM_MONSTER_DESC"},
    {35, "DLG_ITEM_MONSTER_TITLE"},
    {36, "DLG_MONSTER_MAX_UP_TITLE"},
    {37, "DLG_MONSTER_MAX_UP_DESC"},
    {38, "ITEM_MONSTER_USE_LEVELUP"},
    {39, "STAGE_CLEAR_TITLE"},
    {40, "NOT_ENOUGH_STAMINA"},
    {41, "REWARD_EXP"},
    {42, "REWARD_BY_LEVELUP"},
    {43, "HEART_FULL_BY_LEVELUP"},
    {44, "STAMINA_UP_BY_LEVELUP"},
    {45, "TREASURE_GET_TITLE"},
    {46, "TREASURE_GET_DESC"},
    {47, "BOSS_HARD"},
    {48, "EVENT_POST_COIN"},
    {49, "EVENT_POST_RANDOM_SOUL"},
    {50, "COIN_BONUS_EVENT"},
    {51, "EVENT_SOUL_RANDOM"},
    {52, "CANT_MERGE_MONSTER_MAX_INVEN_COUNT_SPECIAL"},
    {53, "SOLD_OUT"},
    {54, "REMAIN_COUNT"},
    {55, "LIMITED_ITEM"},
    {56, "NEED_SOUL_TICKET"},
    {57, "SOUL_RANDOM_BOX_BUTTON"},
    {58, "SOUL_RANDOM_BOX_INFO_TITLE"},
    {59, "SOUL_RANDOM_BOX_INFO_DESC"},
    {60, "SOUL_RANDOM_BOX_INFO_APPEAR"},
    {61, "SOUL_RANDOM_BOX_TITLE"},
    {62, "SOUL_RANDOM_BOX_DESC"},
    {63, "SOUL_RANDOM_BUY_BUTTON"},
    {64, "ASK_SOUL_RANDOM"},
    {65, "NICKNAME_ONLY_ONCE"},
    {66, "CHAT_BLOCKED"},
    {67, "BUTTON_CHAT_MUTE_USER"},
    {68, "BUTTON_CHAT_MUTE_USER_RELEASE"},
    {69, "BUTTON_CHAT_REPORT"},
    {70, "ASK_CHAT_MUTE"},
    {71, "ASK_CHAT_REPORT"},
    {72, "CHAT_CONNECTED"},
    {73, "CHAT_DISCONNECTED"},
    {74, "REPORT_COMPLETE"},
    {75, "RECONNECT"},
    {76, "DISCONNECT"},
    {77, "CHAT_NOTICE_1"},
    {78, "CHAT_NOTICE_2"},
    {79, "WAIT_CHAT"},
    {80, "SEND"},
    {81, "INPUT_MESSAGE"},
    {82, "BUTTON_CHAT"},
    {83, "AUTO_SORT_HP"},
    {84, "AUTO_SORT_ATK"},
    {85, "DUNGEON_RANKING_TITLE"},
    {86, "MENU_SUMMON_ORDER"},
    {87, "DLG_SUMMON_ORDER_CURRENT"},
    {88, "DLG_SUMMON_ORDER_SELECT"},
    {89, "DLG_SUMMON_ORDER_TITLE"},
    {90, "DLG_SUMMON_ORDER_DESC"},
    {91, "ASK_SUMMON_ORDER_RESET"},
    {92, "DUNGEON_STAGE_SELECT"},
    {93, "EMPTY_BATTLE_MONSTER"},
    {94, "USE_LIMIT_ONCE_DAY"},
    {95, "ASK_DUNGEON_RECOVERY"},
    {96, "DUNGEON_READY_TARGET"},
    {97, "DUNGEON_RANKING_DESC"},
    {98, "UNTIL_DUNGEON_RESET"},
    {99, "DUNGEON_END"},
    {100, "DUNGEON_CLEAR_REWARD_MSG"},
    {101, "DUNGEON_STAGE_FORMAT"},
    {102, "MENU_DUNGEON"},
    {103, "WAIT_FOR_DUNGEON_CLEAR"},
    {104, "MONSTER_DIE"},
    {105, "TUTORIAL_REWARD"},
    {106, "ASK_MOVE_CAFE"},
    {107, "BUTTON_CAFE"},
    {108, "GAMECENTER_LOGIN_FAIL"},
    {109, "NEED_APP_UPDATE_FORCE"},
    {110, "SELECT"},
    {111, "DLG_USER_DECK_INFO_TITLE"},
    {112, "ASK_USE_TIME_ITEM"},
    {113, "RETRY"},
    {114, "CLOSE_GAMECENTER"},
    {115, "CHALLENGEABLE_COUNT"},
    {116, "ASK_RECOVERY_CHALLENGE_TICKET"},
    {117, "NEED_CHALLENGE_PLAY_COUNT"},
    {118, "UPGRADE"},
    {119, "STONE_SHOP_BUTTON"},
    {120, "MEDAL_SHOP_BUTTON"},
    {121, "RANDOM_BOX_BUTTON"},
    {122, "BUY_RANDOMBOX"},
    {123, "GET"},
    {124, "DISINTEGRATE_COMPLETE"},
    {125, "DISINTEGRATE"},
    {126, "ASK_MONSTER_DISINTEGRATE"},
    {127, "CANT_DISINTEGRATE"},
    {128, "MONSTER_MAX_INVEN_COUNT"},
    {129, "CANT_MERGE_MONSTER_MAX_INVEN_COUNT"},
    {130, "ASK_PLAYER_SKILL_UPGRADE"},
    {131, "REQUIRE_EVOLUTION"},
    {132, "PVP_REWARD_INFO_DESC"},
    {133, "BOSS"},
    {134, "CHALLENGE_SELECT_DESC"},
    {135, "FIRST_LEAGUE_CAUTION"},
    {136, "PASSIVE_SKILL"},
    {137, "TYPE_ALL"},
    {138, "LOGIN_BONUS_REWARD_MSG"},
    {139, "BOSS_CLEAR_REWARD_MSG"},
    {140, "DEFENCE_CLEAR_REWARD_MSG"},
    {141, "UNLOCK_BOARD_SIZE_FORMAT"},
    {142, "GAME_SPEED_NOT_PVP"},
    {143, "GAME_SPEED_FORMAT"},
    {144, "NEED_NETWORK_FUNC"},
    {145, "RANDOM_BOX_PROB_FORMAT"},
    {146, "RANDOM_BOX_COUNT_LIMIT_CAUTION"},
    {147, "RANDOM_BOX_COUNT_LIMIT_FORMAT"},
    {148, "ASK_BATTLE_SPEED_ADS"},
    {149, "PVP_DUPLICATE_DEVICE"},
    {150, "UID_TOUCH_TIP"},
    {151, "PVP_BATTLE_RATE_BONUS"},
    {152, "RANKING"},
    {153, "UPGRADE_LEVEL_DESC"},
    {154, "DLG_LANG_SELECT_TITLE"},
    {155, "LANG_KOR"},
    {156, "LANG_ENG"},
    {157, "LANG_JPN"},
    {158, "ASK_CHANGE_LANG"},
    {159, "INPUT_DATA_CODE_PLACEHOLDER"},
    {160, "LAST_WAVE"},
    {161, "INPUT_NICK_BAD_WORD"},
    {162, "INPUT_NICK_MAX"},
    {163, "DLG_SHOP_DESC_IOS"},
    {164, "DLG_SHOP_DESC_AND"},
    {165, "DLG_GIFT_DESC"},
    {166, "DLG_BOSS_DESC"},
    {167, "DLG_DEFENCE_DESC"},
    {168, "DLG_INVENTORY_DESC"},
    {169, "PURCHASE_ITEM_INFO_TITLE"},
    {170, "ASK_USE_MONSTER_SOUL_MERGE_SPECIAL"},
    {171, "ASK_SPECIAL_MONSTER_MERGE"},
    {172, "NEED_LEADERBOARD_SIGN_AND"},
    {173, "NEED_LEADERBOARD_SIGN_IOS"},
    {174, "NTP_LOADING_WAIT"},
    {175, "NEED_APP_UPDATE"},
    {176, "UPDATE"},
    {177, "ASK_APP_UPDATE"},
    {178, "MY_BATTLE_RATE_SCORE"},
    {179, "ENEMY_BATTLE_RATE_SCORE"},
    {180, "INVALID_INPUT_DATA_CONTINUE"},
    {181, "BOARD_SELECT_BY_MON_SOUL"},
    {182, "BOARD_SELECT_BY_UPGRADE"},
    {183, "CANCEL"},
    {184, "PAUSE"},
    {185, "PVP_LEAGUE_END"},
    {186, "PVP_RESTART_TO"},
    {187, "WAIT_FOR_NEXT_PVP_REFRESH"},
    {188, "SUMMONING_TIME_FORMAT"},
    {189, "PLAYER"},
    {190, "ENEMY"},
    {191, "DIRECT_START"},
    {192, "BATTLE_WIN"},
    {193, "BATTLE_LOSE"},
    {194, "AUTO_MOVE_BATTLE"},
    {195, "MENU_CHALLENGE"},
    {196, "TIP_TOUCH_TO_RETURN_GAME"},
    {197, "REST_ING"},
    {198, "PLAYER_EQUIP_INFO"},
    {199, "BOARD_MONSTER"},
    {200, "MONSTER_UPGRADE_LEVEL"},
    {201, "ADS_VIEW"},
    {202, "STONE_SHOP_TITLE"},
    {203, "STONE_SHOP_DESC"},
    {204, "DLG_REWARD_INFO_TITLE"},
    {205, "DLG_REWARD_TITLE"},
    {206, "REST_TITLE"},
    {207, "REST_DESC"},
    {208, "REST_TIP"},
    {209, "REST_TIME"},
    {210, "REST_BONUS"},
    {211, "GET_COIN"},
    {212, "EQUIP_RANDOM_BOX_INFO_TITLE"},
    {213, "EQUIP_RANDOM_BOX_INFO_DESC"},
    {214, "EQUIP_RANDOM_BOX_INFO_APPEAR"},
    {215, "EQUIP_RANDOM_BOX_TITLE"},
    {216, "EQUIP_RANDOM_BOX_DESC"},
    {217, "PVP_SELECT_LEVEL_TITLE"},
    {218, "PVP_SELECT_LEVEL_DESC"},
    {219, "PVP_RANKING_REWARD_TITLE"},
    {220, "PVP_RANKING_REWARD_DESC"},
    {221, "PVP_BASE_SCORE"},
    {222, "PVP_REMAIN_MON_BONUS"},
    {223, "PVP_KILL_BONUS"},
    {224, "PVP_TIME_BONUS"},
    {225, "PVP_RESULT_SCORE"},
    {226, "PVP_LEAGUE_TOTAL"},
    {227, "PVP_RESULT_TITLE"},
    {228, "PVP_RANKING_DESC"},
    {229, "MY_RANK"},
    {230, "MY_BATTLE_RESULT"},
    {231, "BATTLE_RATE"},
    {232, "WIN_RATE"},
    {233, "PVP_RANKING"},
    {234, "PVP_LEAGUE_END_TO"},
    {235, "PVP_NEXT_REFRESH"},
    {236, "DLG_PVP_TITLE"},
    {237, "PVP_REFRESH"},
    {238, "PVP_SELECT_TARGET"},
    {239, "REWARD_VIEW"},
    {240, "PVP_NEXT_LEAGUE_TO"},
    {241, "DLG_PLAYER_EQUIP_TITLE"},
    {242, "DLG_PLAYER_EQUIP_DESC"},
    {243, "PRICE"},
    {244, "BATTERY_SAFE_MODE"},
    {245, "REVIEW_BUTTON"},
    {246, "DATA_CLOUD_NAME"},
    {247, "NICKNAME_DESC"},
    {248, "CHANGE_NICKNAME"},
    {249, "NICKNAME_PLACE_HOLDER"},
    {250, "NICKNAME_TITLE"},
    {251, "NETWORK_ERROR_TITLE"},
    {252, "DETAIL_VIEW"},
    {253, "BTN_DELETE"},
    {254, "BTN_RETURN_BOARD"},
    {255, "BTN_RETURN_INVENTORY"},
    {256, "EVOLUTION_COUNT"},
    {257, "GET_REWARD"},
    {258, "MISSION_DLG_TITLE"},
    {259, "MISSION_DLG_DESC"},
    {260, "BUY"},
    {261, "MEDAL_SHOP_TITLE"},
    {262, "MEDAL_SHOP_DESC"},
    {263, "MY_COUNT"},
    {264, "LOGIN_BONUS_TITLE"},
    {265, "LOGIN_BONUS_DESC"},
    {266, "USE_ITEM"},
    {267, "ITEM_DETAIL"},
    {268, "POST_BOX"},
    {269, "EVOLUTION_BONUS"},
    {270, "EVOLUTION_INFO_DESC"},
    {271, "EXECUTE_EVOLUTION"},
    {272, "LATEST_SAVE_TIME"},
    {273, "DATA_SAVE"},
    {274, "DATA_LOAD"},
    {275, "DATA_CLOUD_DESC"},
    {276, "DATA_CONTINUE_DESC"},
    {277, "MENU_DATA_CONTINUE"},
    {278, "MENU_DATA_CODE_INPUT"},
    {279, "DATA_CONTINUE_INPUT_DESC"},
    {280, "CAUTION"},
    {281, "MENU_DATA_CODE_GENERATE"},
    {282, "COPY"},
    {283, "DATA_CONTINUE_CODE_DESC_IOS"},
    {284, "DATA_CONTINUE_CODE_DESC_AND"},
    {285, "MAIL_SEND"},
    {286, "CHALLENGE_SELECT"},
    {287, "MOVE_OUT"},
    {288, "SUMMON_BOOK_FULL"},
    {289, "ASK_MERGE_BOARD"},
    {290, "ASK_BOARD_RETURN_CONFIRM"},
    {291, "ASK_GAMECENTER_DATA_LOAD"},
    {292, "ASK_GAMECENTER_DATA_DELETE"},
    {293, "ASK_BOSS_BATTLE"},
    {294, "ASK_DEFENCE_BATTLE"},
    {295, "ASK_DATA_CONTINUE"},
    {296, "DATA_CONTINUE_COMPLETE"},
    {297, "DATA_CONTINUE_ERROR_SAME"},
    {298, "DATA_CONTINUE_ERROR_NULL"},
    {299, "DATA_SAVE_WAIT"},
    {300, "ASK_DATA_LOAD"},
    {301, "DATA_LOAD_WAIT"},
    {302, "DATA_LOAD_COMPLETE"},
    {303, "DATA_LOAD_FAIL"},
    {304, "ASK_MONSTER_EVOLUTION"},
    {305, "MONSTER_EVOLUTION_COMPLETE"},
    {306, "NEED_RUBY"},
    {307, "MONSTER_EVOLUTION_NEED_LEVEL"},
    {308, "ASK_ITEM_USE_UPGRADE"},
    {309, "ASK_ITEM_USE_MON_SOUL"},
    {310, "ASK_ITEM_USE"},
    {311, "ASK_BUY"},
    {312, "NEED_MEDAL"},
    {313, "ASK_RETURN_BOARD"},
    {314, "ASK_RETURN_INVENTORY"},
    {315, "ASK_SUMMON_BOOK_DELETE"},
    {316, "NEED_INPUT_NICKNAME"},
    {317, "NEED_SUMMON_BOOK_SLOT_UPGRADE"},
    {318, "CANT_MERGE_SAMEGRADE"},
    {319, "GAMECENTER_DATA_LOAD_COMPLETE"},
    {320, "MERGE_LOCK_MONSTER"},
    {321, "MERGE_MAX"},
    {322, "CANT_MERGE_TYPE"},
    {323, "DATA_SAVE_COMPLETE"},
    {324, "DATA_LOAD_NULL"},
    {325, "REWARD_MISSION_CLEAR"},
    {326, "INPUT_INVALID_CHR"},
    {327, "INPUT_NICK_MORE_2"},
    {328, "ASK_NICK_CONFIRM"},
    {329, "NO_MORE_EQUIP_SLOT"},
    {330, "ADS_WAIT_TIME"},
    {331, "SHOPITEM_LIMIT_COUNT"},
    {332, "CLOSE_SHOP_FUNC"},
    {333, "ADS_NOT_READY"},
    {334, "NEED_STONE"},
    {335, "SHOP_NOT_READY"},
    {336, "ASK_USE_MONSTER_SOUL"},
    {337, "ASK_USE_MONSTER_SOUL_MERGE"},
    {338, "ASK_USE_MONSTER_UPGRADE"},
    {339, "MAX_LEVEL_PLAYER_SKILL"},
    {340, "ASK_PLAYER_UNEQUIP"},
    {341, "ASK_PVP_BATTLE"},
    {342, "ASK_PLAYER_EQUIP_RANDOM"},
    {343, "ASK_GIVE_UP"},
    {344, "REWARD_MERGE_BONUS"},
    {345, "REWARD_COUPON"},
    {346, "REWARD_RANK"},
    {347, "REWARD_RATE"},
    {348, "REWARD_LEAGUE_UP"},
    {349, "REWARD_LEAGUE_WIN"},
    {350, "REWARD_LEAGUE_LOSE"},
    {351, "REWARD_ADS"},
    {352, "NONE"},
    {353, "TIP_HERO_ADD"},
    {354, "TIP_HERO_RETURN_BOARD"},
    {355, "TYPE_HP"},
    {356, "TYPE_ATK"},
    {357, "TYPE_DEF"},
    {358, "TYPE_RES"},
    {359, "TYPE_DEF_RES"},
    {360, "TYPE_SPEED"},
    {361, "TYPE_RANGE"},
    {362, "TYPE_RANGE_SPLASH"},
    {363, "TYPE_MELEE_SPLASH"},
    {364, "TYPE_BALANCE"},
    {365, "TYPE_PHYSICAL"},
    {366, "TYPE_MAGIC"},
    {367, "ATTACK_TYPE"},
    {368, "BATTLE_RESULT"},
    {369, "BATTLE_RESULT_FORMAT"},
    {370, "PVP_DIFFICULTY_DESC"},
    {371, "REQUIRE_CONDITION"},
    {372, "EVOLUTION_COUNT_FORMAT"},
    {373, "MONSTER_SKILL_FORMAT"},
    {374, "DEF_REDUCE_FORMAT"},
    {375, "RES_REDUCE_FORMAT"},
    {376, "DLG_AUTO_CLOSE"},
    {377, "BATTLE_CLEAR_AUTO_MOVE"},
    {378, "PLAYER_EQUIP_COUNT_FORMAT"},
    {379, "EVOLUTION_BONUS_RATE"},
    {380, "SKILL_UNLOCK_FORMAT"},
    {381, "ITEM_COUNT_FORMAT"},
    {382, "TIME_COMPLETE"},
    {383, "TIME_FORMAT_DAY"},
    {384, "TIME_FORMAT_HOUR"},
    {385, "TIME_FORMAT_MINUTE"},
    {386, "REMAIN_TIME_FORMAT_DAY_HOUR"},
    {387, "REMAIN_TIME_FORMAT_HOUR_MINUTE_SEC"},
    {388, "REMAIN_TIME_FORMAT_MINUTE_SEC"},
    {389, "REQUIRE_UNLOCK_STAGE"},
    {390, "SKILL_HERO_SUMMON_EMPTY"},
    {391, "UNLOCK_BY_STAGE"},
    {392, "MENU_HEROBOOK"},
    {393, "MENU_GIFT"},
    {394, "MENU_INVEN"},
    {395, "MENU_CHALLENGE_BOSS"},
    {396, "MENU_CHALLENGE_DEFENCE"},
    {397, "MENU_PLAYER_EQUIP"},
    {398, "MENU_PLAYER_SKILL_UPGRADE"},
    {399, "MENU_MON_UPGRADE"},
    {400, "MENU_PVP"},
    {401, "MENU_SHOP"},
    {402, "PLAYER_UTIL_SKILL"},
    {403, "P_SKILL_FROZEN"},
    {404, "P_SKILL_SUMMON_SPEED_UP"},
    {405, "P_SKILL_RECOVERY_HP"},
    {406, "P_SKILL_TORNADO"},
    {407, "BLACK_LIST_PVP"},
    {408, "BLACK_LIST_PVP_PERIOD"},
    {409, "LOGIN_DAY_FORMAT"},
    {410, "PVP_RATE"},
    {411, "PVP_RATE_MIN_MAX"},
    {412, "PVP_RANK_1"},
    {413, "PVP_RANK_2"},
    {414, "PVP_RANK_3"},
    {415, "PVP_RANK"},
    {416, "PVP_RANK_MIN_MAX"},
    {417, "SAVE_DATA_TIME_FORMAT"},
    {418, "PLAYTIME_FORMAT"},
    {419, "ATK"},
    {420, "DEF"},
    {421, "CRITICAL"},
    {422, "RES"},
    {423, "ATK_RANGE"},
    {424, "ATK_SPEED"},
    {425, "HP"},
    {426, "MP"},
    {427, "SPD"},
    {428, "LUK"},
    {429, "MOV"},
    {430, "CACHE_CLEAR"},
    {431, "LANGUAGE_CHANGE_CONFIRM"},
    {432, "ASK_DATA_SAVE_SLOT"},
    {433, "ASK_DATA_SAVE_OVERWRITE"},
    {434, "TIP_DATA_LOAD"},
    {435, "TIP_DATA_SAVE"},
    {436, "ASK_GO_TITLE"},
    {437, "TIP_SELECT_CHARACTER"},
    {438, "LOADING"},
    {439, "CLICK_TO_START"},
    {440, "MONSTER_KILL"},
    {441, "PLAYER_DAMAGE_COUNT"},
    {442, "BOSS_CLEAR_TIME"},
    {443, "SCORE"},
    {444, "TIME_SEC"},
    {445, "MONSTER_COUNT"},
    {446, "COUNT"},
    {447, "STAGE_CHALLENGE_COUNT"},
    {448, "CLICK_TO_MOVE"},
    {449, "BUTTON_CHANGE"},
    {450, "PASSWORD"},
    {451, "LOGIN_EMAIL"},
    {452, "LOGIN_FAIL"},
    {453, "INPUT_EMAIL"},
    {454, "INPUT_EMAIL_FIELD"},
    {455, "INPUT_PASSWORD"},
    {456, "INPUT_CONFIRM_PASSWORD"},
    {457, "REGIST_DLG_TIP"},
    {458, "CREATE_NEW_ACCOUNT"},
    {459, "CREATE_ACCOUNT"},
    {460, "CREATE_ACCOUNT_FAIL"},
    {461, "CREATE_ACCOUNT_FAIL_ALREADY_ACCOUNT"},
    {462, "LOGIN"},
    {463, "LOGIN_DLG_TIP"},
    {464, "CONNECTED_ACCOUNT"},
    {465, "LATEST_BACKUP_DATE"},
    {466, "DATA_BACKUP"},
    {467, "DATA_BACKUP_BUTTON"},
    {468, "DATA_MANAGEMENT"},
    {469, "DATA_RESTORE"},
    {470, "ASK_DATA_RESTORE_CONFIRM"},
    {471, "ASK_DATA_BACKUP_CONFIRM"},
    {472, "DATA_BACKUP_COMPLETE"},
    {473, "DATA_BACKUP_FAIL"},
    {474, "CANT_DATA_BACKUP_BY_TIME"},
    {475, "DATA_RESTORE_COMPLETE"},
    {476, "DATA_RESTORE_FAIL"},
    {477, "CANT_DATA_RESTORE_BY_ONE_DAY"},
    {478, "LOGIN_NEED_INPUT"},
    {479, "PWD_CONFIRM_INCORRECT"},
    {480, "OPTION_DLG_NAME"},
    {481, "NOTHING"},
    {482, "ASK_PASSWORD_RESET"},
    {483, "PASSWORD_RESET_COMPLETE"},
    {484, "TIP_FORGOT_PASSWORD"},
    {485, "LOGOUT"},
    {486, "ASK_LOGOUT"},
    {487, "PASSWORD_RESET_DLG_TITLE"},
    {488, "PASSWORD_RESET_BUTTON"},
    {489, "TIP_PASSWORD_RESET_DLG"},
    {490, "YES"},
    {491, "NO"},
    {492, "CONFIRM"},
    {493, "OK"},
    {494, "DPS"},
    {495, "ASK_BUY_ITEM"},
    {496, "EXP_UP"},
    {497, "COIN_UP"},
    {498, "NEED_COIN"},
    {499, "NEED_COIN_ASK_STORE"},
    {500, "NEED_GEM"},
    {501, "NEED_GEM_ASK_STORE"},
    {502, "REQUIRE_LEVEL_FORMAT"},
    {503, "TALK_RECHALLENGE"},
    {504, "TALK_GOLOBBY"},
    {505, "DIFFICULT_NORMAL"},
    {506, "DIFFICULT_NIGHTMARE"},
    {507, "DIFFICULT_HELL"},
    {508, "ASK_CHALLENGE_STAGE"},
    {509, "CHALLENGE_MISSION_NODAMAGE"},
    {510, "CHALLENGE_MISSION_CLEARTIME"},
    {511, "CHALLENGE_MISSION_DAMAGECOUNT"},
    {512, "MISSION_CLEAR_REWARD"},
    {513, "STATIC_MISSION_CLEAR_REWARD"},
    {514, "EQUIP_ITEM_EVOLUTON_COMPLETE"},
    {515, "EQUIP_EVOLUTION"},
    {516, "CHALLENGE"},
    {517, "MAX_POTION"},
    {518, "MENU_STORY"},
    {519, "MENU_CHARACTER"},
    {520, "MENU_EVOLUTION"},
    {521, "MENU_OPTION"},
    {522, "MAP_CLEAR_REWARD"},
    {523, "MAP_CLEAR_REWARD_WITHOUT_NUM"},
    {524, "ASK_UPGRADE_EQUIPITEM"},
    {525, "EXP_UP_FORMAT"},
    {526, "COIN_UP_FORMAT"},
    {527, "ACCOUNT_USE_BY_HELPERITEM"},
    {528, "ACCOUNT_USE_BY_EQUIP"},
    {529, "CHARACTER_USE_ONLY_BY_EQUIP"},
    {530, "CHARACTER_USE_ONLY_BY_HELPERITEM"},
    {531, "ITEM_BUY_COMPLETE_MARK"},
    {532, "GAME_MODE_NORMAL"},
    {533, "GAME_MODE_HARDCORE"},
    {534, "GAME_MODE_HARDCORE_TIP"},
    {535, "GAME_MODE_SELECT_TIP"},
    {536, "HARDCORE_GAMEOVER_TIP"},
    {537, "HARDCORE_GAMEOVER_REWARD"},
    {538, "ASK_INGAME_RETIRE"},
    {539, "ASK_INGAME_RETIRE_HARDCORE"},
    {540, "TITLE_NEWGAME"},
    {541, "TITLE_CONTINUE"},
    {542, "TITLE_LOAD"},
    {543, "TITLE_OPTION"},
    {544, "UNLOCK"},
    {545, "CHARACTER_UNLOCK_TIP"},
    {546, "CHARACTER_UNLOCK_TIP_FULL"},
    {547, "ASK_UNLOCK"},
    {548, "UNLOCK_COMPLETE"},
    {549, "SPECIAL_SHOP_TITLE"},
    {550, "GEM_SHOP_TITLE"},
    {551, "SALES_LIMIT_COUNT_ONE"},
    {552, "SALES_LIMIT_TIME"},
    {553, "PURCHASE_BUTTON_LABEL"},
    {554, "ASK_PURCHASE"},
    {555, "SALES_DATE_NAME"},
    {556, "HARDCORE_RE_STAGE"},
    {557, "HARDCORE_NEXT_STAGE"},
    {558, "HARDCORE_NEXT_STAGE_TIP"},
    {559, "ASK_NEXT_STAGE"},
    {560, "FROM"},
    {561, "UNTIL"},
    {562, "TO"},
    {563, "DATA_TIME_FORMAT_SHORT"},
    {564, "PERIOD_EXPIRED"},
    {565, "REMAIN"},
    {566, "PASS_BY"},
    {567, "REMAIN_TIME_FORMAT_DAY"},
    {568, "REMAIN_TIME_FORMAT_HOUR"},
    {569, "REMAIN_TIME_FORMAT_MINUTE"},
    {570, "PASS_BY_TIME_FORMAT_DAY"},
    {571, "PASS_BY_TIME_FORMAT_HOUR"},
    {572, "PASS_BY_TIME_FORMAT_MINUTE"},
    {573, "ABILLITY"},
    {574, "STR"},
    {575, "AGI"},
    {576, "INT"},
    {577, "CHARACTER_LEVEL_UP_BONUS"},
    {578, "LEVEL_PER_BONUS_FORMAT"},
    {579, "START_ABILLITY_POINT"},
    {580, "NEW_GAME_CHARACTER_SELECT"},
    {581, "POTION_NAME"},
    {582, "POTION_DESC"},
    {583, "BUY_COMPLETE"},
    {584, "HELPER_ITEM_BUY_COMPLETE"},
    {585, "EQUIP_DLG_EMPTY_TIP"},
    {586, "EMPTY"},
    {587, "ACC"},
    {588, "CANT_CHANGE_EQUIP_INGAME"},
    {589, "EQUIPED"},
    {590, "NEED_LEVEL_FOR_EQUIP"},
    {591, "MSG_NEED_LEVEL"},
    {592, "ALL_STATUS_POINT"},
    {593, "TIME"},
    {594, "CANDY_COUNT"},
    {595, "FIRST_CLEAR_REWARD"},
    {596, "FIRST_CLEAR_REWARD_TEXT"},
    {597, "ENTRY_LEVEL_OVER_TEXT"},
    {598, "ENTRY_LEVEL_LIMIT_FORMAT"},
    {599, "BEST_SCORE"},
    {600, "SEASON_BATTLE"},
    {601, "RANK_FOR_SEASONBATTLE"},
    {602, "NEED_LEVEL"},
    {603, "RECORD"},
    {604, "RECORD_TIP_TEXT_BONUS"},
    {605, "RECORD_TIP_TEXT"},
    {606, "RECORD_BONUS_GET"},
    {607, "ASK_RECORD_UPLOAD"},
    {608, "ASK_RECORD_UPLOAD_BONUS"},
    {609, "WATCH_REPLAY_HOME_BUTTON"},
    {610, "SHARE_BUTTON"},
    {611, "SHARE_FACEBOOK_TEXT"},
    {612, "SHARE_TWITTER_TEXT"},
    {613, "NEED_SIGN_IN_LEADERBOARD"},
    {614, "LEADERBOARD_BUTTON"},
    {615, "NETWORK_ERROR"},
    {616, "NOT_CONNECT_INTERNET"},
    {617, "RE_CONNECT"},
    {618, "BACK"},
    {619, "MSG_ERROR_EXECUTE"},
    {620, "PURCHASE_COMPLETE"},
    {621, "PURCHASE_FAILD"},
    {622, "PURCHASE_CANCEL"},
    {623, "PURCHASE_FAILD_WITH_ERROR"},
    {624, "ASK_NOT_COMPLETE_CONSUME"},
    {625, "CREDITS"},
    {626, "MusicBy"},
    {627, "MsgVerifyEmailSend"},
    {628, "STORE_NOT_ENABLE"},
    {629, "UNLOCK_MESSAGE"},
    {630, "EQUIP_SLOT"},
    {631, "ACC_RING"},
    {632, "ACC_NECKLACE"},
    {633, "DIFFICULTY"},
    {634, "MODE"},
    {635, "MAX_EVOLUTION_TIME"},
    {636, "BUY_COMPLETE_ASK_EQUIP"},
    {637, "EQUIP_COMPLETE"},
    {638, "EQUIP_UNLOCK_BY_MAXLEVEL"},
    {639, "STATUS_RESET_MSG"},
    {640, "STATUS_RESET_BUTTON"},
    {641, "CANT_STATUS_RESET_INGAME"},
    {642, "SELL"},
    {643, "ASK_SELL"},
    {644, "CLOSE"},
    {645, "NEED_MP_INGAME"},
    {646, "NEED_HP_INGAME"},
    {647, "UNLOCK_FINISH_SKILL"},
    {648, "SELL_COMPLETE"},
    {649, "SMALL_FOR_EQUIP_SKILL"},
    {650, "MEDIUM_FOR_EQUIP_SKILL"},
    {651, "LARGE_FOR_EQUIP_SKILL"},
    {652, "HOME_AUTOPLAY_STOP_BY_TIME"},
    {653, "ASK_APP_QUIT"},
    {654, "ASK_SHOP_QUIT"},
    {655, "SHOP_TITLE"},
    {656, "ACT"},
    {657, "COUPON"},
    {658, "COUPON_DLG_TIP"},
    {659, "COUPON_INPUT_FIELD"},
    {660, "COUPON_BUTTON"},
    {661, "INPUT_COUPON"},
    {662, "COUPON_COMPLETE"},
    {663, "COUPON_FAIL_USED"},
    {664, "COUPON_FAIL_INVALID"},
    {665, "COUPON_FAIL_PERIOD"},
    {666, "COUPON_INPUT_INVALID"},
    {667, "UPDATE_MASTER"},
    {668, "ASK_RATE_UP_TEXT"},
    {669, "ASK_RATE_UP_TITLE"},
    {670, "RATE_UP_YES"},
    {671, "RATE_UP_LATER"},
    {672, "RATE_UP_NO"},
    {673, "SHARE_COMPLETE"},
    {674, "GEM_COUNT"},
    {675, "BOSS_TIMER_STATIC"},
    {676, "ADS_REWARDED_COIN"},
    {677, "ADS_BUTTON"},
    {678, "ADS_COIN_DESC"},
    {679, "ADS_COIN_TITLE"},
    {680, "ADS_REWARDED_GEM"},
    {681, "ADS_GEM_DESC"},
    {682, "ADS_GEM_TITLE"},
    {683, "FIRST_START_GEM_REWARD"},
    {684, "PAUSE_RESUME"},
    {685, "PAUSE_RETIRE"},
    {686, "CONTROL_SPEED"},
    {687, "SE"},
    {688, "BGM"},
    {689, "ALREADY_EQUIPED"},
    {690, "ACTIONBUTTON_FLIP"},
    {691, "NOT_ENOUGH_POINT"},
    {692, "ASK_REVIEW"},
    {693, "POTION_SLOT_UP"},
    {694, "POTION_SLOT_UP_FORMAT"},
    {695, "GEM_BUY_TIP_BY_FREE_ADS"},
    {696, "MENU_SPECIAL_STAGE"},
    {697, "SPECIAL_STAGE_TITLE"},
    {698, "SELECT_STAGE"},
    {699, "DEFAULT_SPECIAL_MAP_NAME"},
    {700, "DEFAULT_SPECIAL_STAGE_NAME"},
    {701, "CLEAR_REWARD"},
    {702, "REQUIRE_LEVEL_TEXT"},
    {703, "ENDS_IN"},
    {704, "EMPTY_SPECIAL_STAGE"},
    {705, "CANT_CHANGE_INGAME"},
    {706, "UNEQUIP_BUTTON"},
    {707, "KILL_BULLET"},
    {708, "KOCKBACK_BULLET"},
    {709, "PENETRATE_BULLET"},
    {710, "SHOOTCIRCLE_SPEED"},
    {711, "MULTI_BULLET"},
    {712, "EXPLOSION_BULLET"},
    {713, "DEFAULT_SHOOTCIRCLE_DESC"},
    {714, "DEFAULT_SHOOTCIRCLE_NAME"},
    {715, "GAME_ENDING_MSG_1"},
    {716, "GAME_ENDING_MSG_2"},
    {717, "GAME_ENDING_MSG_3"},
    {718, "DEVELOP"},
    {719, "DEVELOPER"},
    {720, "SP_THANKS"},
    {721, "ASK_SUMMON_BOOK_ADD_CONFIRM"},
    {722, "ASK_SUMMON_BOOK_SAME_MON"},
    {723, "ASK_TUTORIAL_SKIP"},
    {724, "COUPON_STOP_BY_CHEAT"},
};

}  // namespace

// Hands out the table itself as a span whose length comes from the array type, so an added entry
// is picked up without a count to maintain. Nothing is copied, and the span stays valid because
// the tables live for the whole run. The specialisations below work the same way. Each has to
// return the table of its own enumeration, and the compiler cannot check that, since the tables
// share one element type.
std::span<const EnumValueName> EnumNames<MonsterClass>::Values() {
    return kMonsterClass;
}
std::span<const EnumValueName> EnumNames<DamageKind>::Values() {
    return kDamageKind;
}
std::span<const EnumValueName> EnumNames<EvolutionKind>::Values() {
    return kEvolutionKind;
}
std::span<const EnumValueName> EnumNames<PassiveKind>::Values() {
    return kPassiveKind;
}
std::span<const EnumValueName> EnumNames<PassiveScope>::Values() {
    return kPassiveScope;
}
std::span<const EnumValueName> EnumNames<SkillTarget>::Values() {
    return kSkillTarget;
}
// Returning kEquipSkillKind here by mistake would compile, and "DEF_UP" would then convert to 3
// instead of 1.
std::span<const EnumValueName> EnumNames<BuffKind>::Values() {
    return kBuffKind;
}
std::span<const EnumValueName> EnumNames<AttachPoint>::Values() {
    return kAttachPoint;
}
std::span<const EnumValueName> EnumNames<MissileMoveKind>::Values() {
    return kMissileMoveKind;
}
std::span<const EnumValueName> EnumNames<ScaleAnimKind>::Values() {
    return kScaleAnimKind;
}
std::span<const EnumValueName> EnumNames<TileKind>::Values() {
    return kTileKind;
}
std::span<const EnumValueName> EnumNames<TileMergeKind>::Values() {
    return kTileMergeKind;
}
std::span<const EnumValueName> EnumNames<MapKind>::Values() {
    return kMapKind;
}
std::span<const EnumValueName> EnumNames<StageEventCondition>::Values() {
    return kStageEventCondition;
}
std::span<const EnumValueName> EnumNames<EnemySlot>::Values() {
    return kEnemySlot;
}
std::span<const EnumValueName> EnumNames<EnemyKind>::Values() {
    return kEnemyKind;
}
std::span<const EnumValueName> EnumNames<TreasureKind>::Values() {
    return kTreasureKind;
}
std::span<const EnumValueName> EnumNames<ClearRank>::Values() {
    return kClearRank;
}
std::span<const EnumValueName> EnumNames<PvpDifficulty>::Values() {
    return kPvpDifficulty;
}
// Easily mixed up with the PayKind table: with that one returned here, 1 would read as GEM instead
// of COIN.
std::span<const EnumValueName> EnumNames<ItemKind>::Values() {
    return kItemKind;
}
std::span<const EnumValueName> EnumNames<PayKind>::Values() {
    return kPayKind;
}
std::span<const EnumValueName> EnumNames<ShopLimitKind>::Values() {
    return kShopLimitKind;
}
std::span<const EnumValueName> EnumNames<SpecialShopKind>::Values() {
    return kSpecialShopKind;
}
std::span<const EnumValueName> EnumNames<ConsumeKind>::Values() {
    return kConsumeKind;
}
std::span<const EnumValueName> EnumNames<SummonKind>::Values() {
    return kSummonKind;
}
std::span<const EnumValueName> EnumNames<EquipSkillKind>::Values() {
    return kEquipSkillKind;
}
std::span<const EnumValueName> EnumNames<PlayerUpgradeKind>::Values() {
    return kPlayerUpgradeKind;
}
std::span<const EnumValueName> EnumNames<PvpRankKind>::Values() {
    return kPvpRankKind;
}
// This table and the PvpRankKind one have two entries each, so comparing sizes would not reveal a
// swap; comparing a name would.
std::span<const EnumValueName> EnumNames<EventKind>::Values() {
    return kEventKind;
}
std::span<const EnumValueName> EnumNames<MissionKind>::Values() {
    return kMissionKind;
}
std::span<const EnumValueName> EnumNames<LeaderboardKind>::Values() {
    return kLeaderboardKind;
}
std::span<const EnumValueName> EnumNames<CooldownLogic>::Values() {
    return kCooldownLogic;
}
std::span<const EnumValueName> EnumNames<CooldownKind>::Values() {
    return kCooldownKind;
}
std::span<const EnumValueName> EnumNames<Language>::Values() {
    return kLanguage;
}
std::span<const EnumValueName> EnumNames<HelpKind>::Values() {
    return kHelpKind;
}
std::span<const EnumValueName> EnumNames<TutorialStepKind>::Values() {
    return kTutorialStepKind;
}
std::span<const EnumValueName> EnumNames<TutorialGroup>::Values() {
    return kTutorialGroup;
}
// The span has 198 entries although the numbers reach 217, so its size is no upper bound for the
// key numbers. Walking the span visits the listed keys only and skips the gaps.
std::span<const EnumValueName> EnumNames<CommonValueKey>::Values() {
    return kCommonValueKey;
}
// Size and highest number agree here: 725 entries, the last numbered 724. An index into this span
// is therefore also the key's number, which does not hold for the CommonValueKey span.
std::span<const EnumValueName> EnumNames<TextKey>::Values() {
    return kTextKey;
}

}  // namespace GameDefine
