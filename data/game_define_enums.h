#pragma once
// Value names of the GameDefine enumerations: the data files and saves hold values by name.
// - TryParseEnum<E>(text): the value whose name is exactly the text (case-sensitive), or
//   the value of a decimal number text (as the standard enumeration parse: any int, named
//   or not); nullopt otherwise.
// - ParseEnum<E>(text): the same, but a text that names no value is logged as an error
//   ("<Type> invalid cast enum : <text>") and reads as the value numbered 0.
// - EnumName(value): the value's name; the decimal text for a number that names no value.
// - EnumNames<E>::Values(): every (number, name) pair in declaration order;
//   EnumNames<E>::kTypeName: the enumeration's name.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/game_define.h"

namespace GameDefine {

struct EnumValueName {
    int value;
    std::string_view name;
};

// Specialised for every enumeration of GameDefine (below); other subsystems add theirs the
// same way, with Values() in number order.
template <class E>
struct EnumNames;

namespace detail {
std::optional<int> FindEnumValue(std::span<const EnumValueName> values, std::string_view text);
std::optional<std::string_view> FindEnumName(std::span<const EnumValueName> values, int value);
void LogInvalidEnum(std::string_view typeName, std::string_view text);
}  // namespace detail

template <class E>
std::optional<E> TryParseEnum(std::string_view text) {
    auto value = detail::FindEnumValue(EnumNames<E>::Values(), text);
    if (!value) return std::nullopt;
    return static_cast<E>(*value);
}

template <class E>
E ParseEnum(std::string_view text) {
    if (auto value = TryParseEnum<E>(text)) return *value;
    detail::LogInvalidEnum(EnumNames<E>::kTypeName, text);
    return static_cast<E>(0);
}

template <class E>
std::string EnumName(E value) {
    auto name = detail::FindEnumName(EnumNames<E>::Values(), static_cast<int>(value));
    return name ? std::string(*name) : std::to_string(static_cast<int>(value));
}

// True when the value has a name.
template <class E>
bool IsNamedValue(E value) {
    return detail::FindEnumName(EnumNames<E>::Values(), static_cast<int>(value)).has_value();
}

#define BREVIK_GAME_DEFINE_ENUM_NAMES(E)                  \
    template <>                                           \
    struct EnumNames<E> {                                 \
        static constexpr std::string_view kTypeName = #E; \
        static std::span<const EnumValueName> Values();   \
    }

BREVIK_GAME_DEFINE_ENUM_NAMES(MonsterClass);
BREVIK_GAME_DEFINE_ENUM_NAMES(DamageKind);
BREVIK_GAME_DEFINE_ENUM_NAMES(EvolutionKind);
BREVIK_GAME_DEFINE_ENUM_NAMES(PassiveKind);
BREVIK_GAME_DEFINE_ENUM_NAMES(PassiveScope);
BREVIK_GAME_DEFINE_ENUM_NAMES(SkillTarget);
BREVIK_GAME_DEFINE_ENUM_NAMES(BuffKind);
BREVIK_GAME_DEFINE_ENUM_NAMES(AttachPoint);
BREVIK_GAME_DEFINE_ENUM_NAMES(MissileMoveKind);
BREVIK_GAME_DEFINE_ENUM_NAMES(ScaleAnimKind);
BREVIK_GAME_DEFINE_ENUM_NAMES(TileKind);
BREVIK_GAME_DEFINE_ENUM_NAMES(TileMergeKind);
BREVIK_GAME_DEFINE_ENUM_NAMES(MapKind);
BREVIK_GAME_DEFINE_ENUM_NAMES(StageEventCondition);
BREVIK_GAME_DEFINE_ENUM_NAMES(EnemySlot);
BREVIK_GAME_DEFINE_ENUM_NAMES(EnemyKind);
BREVIK_GAME_DEFINE_ENUM_NAMES(TreasureKind);
BREVIK_GAME_DEFINE_ENUM_NAMES(ClearRank);
BREVIK_GAME_DEFINE_ENUM_NAMES(PvpDifficulty);
BREVIK_GAME_DEFINE_ENUM_NAMES(ItemKind);
BREVIK_GAME_DEFINE_ENUM_NAMES(PayKind);
BREVIK_GAME_DEFINE_ENUM_NAMES(ShopLimitKind);
BREVIK_GAME_DEFINE_ENUM_NAMES(SpecialShopKind);
BREVIK_GAME_DEFINE_ENUM_NAMES(ConsumeKind);
BREVIK_GAME_DEFINE_ENUM_NAMES(SummonKind);
BREVIK_GAME_DEFINE_ENUM_NAMES(EquipSkillKind);
BREVIK_GAME_DEFINE_ENUM_NAMES(PlayerUpgradeKind);
BREVIK_GAME_DEFINE_ENUM_NAMES(PvpRankKind);
BREVIK_GAME_DEFINE_ENUM_NAMES(EventKind);
BREVIK_GAME_DEFINE_ENUM_NAMES(MissionKind);
BREVIK_GAME_DEFINE_ENUM_NAMES(LeaderboardKind);
BREVIK_GAME_DEFINE_ENUM_NAMES(CooldownLogic);
BREVIK_GAME_DEFINE_ENUM_NAMES(CooldownKind);
BREVIK_GAME_DEFINE_ENUM_NAMES(Language);
BREVIK_GAME_DEFINE_ENUM_NAMES(HelpKind);
BREVIK_GAME_DEFINE_ENUM_NAMES(TutorialStepKind);
BREVIK_GAME_DEFINE_ENUM_NAMES(TutorialGroup);
BREVIK_GAME_DEFINE_ENUM_NAMES(CommonValueKey);
BREVIK_GAME_DEFINE_ENUM_NAMES(TextKey);

}  // namespace GameDefine
