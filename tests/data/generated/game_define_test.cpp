// GameDefine enumerations: parsing by value name, names of values, and agreement with the
// enumerations the content schema checks the data against.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <string>

#include "data/game_define_enums.h"
#include "data/generated/db_records.h"
#include "data/generated/localize_records.h"
#include "platform/log/log.h"

namespace {

using namespace GameDefine;

// Every enumeration of GameDefine by name.
std::map<std::string, std::span<const EnumValueName>> AllEnumerations() {
    std::map<std::string, std::span<const EnumValueName>> all;
#define BREVIK_ADD(E) all.emplace(#E, EnumNames<E>::Values())
    BREVIK_ADD(MonsterClass);
    BREVIK_ADD(DamageKind);
    BREVIK_ADD(EvolutionKind);
    BREVIK_ADD(PassiveKind);
    BREVIK_ADD(PassiveScope);
    BREVIK_ADD(SkillTarget);
    BREVIK_ADD(BuffKind);
    BREVIK_ADD(AttachPoint);
    BREVIK_ADD(MissileMoveKind);
    BREVIK_ADD(ScaleAnimKind);
    BREVIK_ADD(TileKind);
    BREVIK_ADD(TileMergeKind);
    BREVIK_ADD(MapKind);
    BREVIK_ADD(StageEventCondition);
    BREVIK_ADD(EnemySlot);
    BREVIK_ADD(EnemyKind);
    BREVIK_ADD(TreasureKind);
    BREVIK_ADD(ClearRank);
    BREVIK_ADD(PvpDifficulty);
    BREVIK_ADD(ItemKind);
    BREVIK_ADD(PayKind);
    BREVIK_ADD(ShopLimitKind);
    BREVIK_ADD(SpecialShopKind);
    BREVIK_ADD(ConsumeKind);
    BREVIK_ADD(SummonKind);
    BREVIK_ADD(EquipSkillKind);
    BREVIK_ADD(PlayerUpgradeKind);
    BREVIK_ADD(PvpRankKind);
    BREVIK_ADD(EventKind);
    BREVIK_ADD(MissionKind);
    BREVIK_ADD(LeaderboardKind);
    BREVIK_ADD(CooldownLogic);
    BREVIK_ADD(CooldownKind);
    BREVIK_ADD(Language);
    BREVIK_ADD(HelpKind);
    BREVIK_ADD(TutorialStepKind);
    BREVIK_ADD(TutorialGroup);
    BREVIK_ADD(CommonValueKey);
    BREVIK_ADD(TextKey);
#undef BREVIK_ADD
    return all;
}

// Enumerations of the schema that other subsystems own.
const std::set<std::string> kOwnedElsewhere = {"SoulStatKind", "LoginBonusRepeatKind"};

nlohmann::json LoadSchema() {
    std::ifstream in(BREVIK_SOURCE_DIR "/content/schema.json");
    EXPECT_TRUE(in) << "content/schema.json";
    return nlohmann::json::parse(in);
}

TEST(GameDefineEnum, ParsesExactValueNames) {
    EXPECT_EQ(ParseEnum<MonsterClass>("RANGE_SPLASH"), MonsterClass::RANGE_SPLASH);
    EXPECT_EQ(ParseEnum<ClearRank>("Gold"), ClearRank::Gold);
    EXPECT_EQ(ParseEnum<TextKey>("CLOSE"), TextKey::CLOSE);
    EXPECT_EQ(ParseEnum<CommonValueKey>("MAX_ADD_LEVEL"), CommonValueKey::MAX_ADD_LEVEL);
    EXPECT_EQ(ParseEnum<PassiveKind>("MagicRecuce"), PassiveKind::MagicRecuce);  // spelled so
    EXPECT_EQ(TryParseEnum<ScaleAnimKind>("none"), ScaleAnimKind::none);
}

TEST(GameDefineEnum, AcceptsDecimalNumbers) {
    EXPECT_EQ(TryParseEnum<MonsterClass>("7"), MonsterClass::RANGE_SPLASH);
    EXPECT_EQ(TryParseEnum<MonsterClass>("+2"), MonsterClass::ATK);
    // As the standard parse: a number names its value even when the value has no name.
    EXPECT_EQ(TryParseEnum<MonsterClass>("42"), static_cast<MonsterClass>(42));
    EXPECT_EQ(TryParseEnum<MonsterClass>("-1"), static_cast<MonsterClass>(-1));
}

TEST(GameDefineEnum, RejectsEverythingElse) {
    for (const char* text : {"gold", "GOLD", " Gold", "Gold ", "", "1.0", "1e2", "0x1", "+-1", "-",
                             "+", "99999999999", "Bronze,Gold"}) {
        EXPECT_FALSE(TryParseEnum<ClearRank>(text).has_value()) << '"' << text << '"';
    }
}

TEST(GameDefineEnum, UnknownNameIsLoggedAndReadsAsZero) {
    eng::log::TestSink sink;
    EXPECT_EQ(ParseEnum<ClearRank>("gold"), ClearRank::None);
    EXPECT_EQ(ParseEnum<MonsterClass>("Hp"), MonsterClass::DEFAULT);
    EXPECT_TRUE(sink.Contains("ClearRank invalid cast enum : gold"));
    EXPECT_TRUE(sink.Contains("MonsterClass invalid cast enum : Hp"));
    EXPECT_EQ(sink.Count(eng::log::Level::Error), 2u);
    sink.Clear();
    EXPECT_EQ(ParseEnum<ClearRank>("Silver"), ClearRank::Silver);
    EXPECT_EQ(sink.Count(eng::log::Level::Warn), 0u);
}

TEST(GameDefineEnum, NamesValuesAndNumbersWithoutName) {
    EXPECT_EQ(EnumName(TextKey::CLOSE), "CLOSE");
    EXPECT_EQ(EnumName(Language::Fr), "Fr");
    EXPECT_EQ(EnumName(CommonValueKey::PVP_AI_SELF_DIE_OVERCOUNT), "PVP_AI_SELF_DIE_OVERCOUNT");
    EXPECT_EQ(EnumName(static_cast<TextKey>(100000)), "100000");
    EXPECT_EQ(EnumName(static_cast<CommonValueKey>(100)), "100");  // a gap in the numbers
    EXPECT_TRUE(IsNamedValue(CommonValueKey::URL_STORE_IOS));
    EXPECT_FALSE(IsNamedValue(static_cast<CommonValueKey>(153)));
    // Aliases are the same enumerations.
    EXPECT_EQ(EnumName(MapType::Defence), "Defence");
    EXPECT_EQ(EnumNames<SystemTextKey>::kTypeName, "TextKey");
}

TEST(GameDefineEnum, NumbersTheDataAndCallersRelyOn) {
    EXPECT_EQ(static_cast<int>(CommonValueKey::BGM_PVP), 0);
    EXPECT_EQ(static_cast<int>(CommonValueKey::BATTERY_SAVE_FRAME), 51);
    EXPECT_EQ(static_cast<int>(CommonValueKey::DEFAULT_TARGET_FRAME), 52);
    EXPECT_EQ(static_cast<int>(CommonValueKey::PVP_WIN_REWARD), 78);
    EXPECT_EQ(static_cast<int>(CommonValueKey::PVP_LOSE_REWARD), 79);
    EXPECT_EQ(static_cast<int>(CommonValueKey::ADS_STAGE_CLEAR_UNITY), 213);
    EXPECT_EQ(static_cast<int>(CommonValueKey::PVP_AI_SELF_DIE_OVERCOUNT), 217);
    EXPECT_EQ(static_cast<int>(PassiveKind::RangeRateUp), 34);
    EXPECT_EQ(static_cast<int>(EquipSkillKind::COOLTIME_REDUCE), 16);
    EXPECT_EQ(static_cast<int>(PlayerUpgradeKind::P_EQUIP_SLOT), 18);
    EXPECT_EQ(static_cast<int>(TutorialStepKind::SET_SOUL_COST), 18);
    EXPECT_EQ(static_cast<int>(ItemKind::SOUL_TICKET), 10);
    EXPECT_EQ(static_cast<int>(PayKind::ADS), 8);
    EXPECT_EQ(static_cast<int>(Language::Kor), 1);
    EXPECT_EQ(EnumNames<TextKey>::Values().size(), 725u);
    EXPECT_EQ(EnumNames<CommonValueKey>::Values().size(), 198u);
}

TEST(GameDefineEnum, TablesAreInNumberOrderWithDistinctNames) {
    for (const auto& [name, values] : AllEnumerations()) {
        std::set<std::string_view> names;
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_TRUE(names.insert(values[i].name).second) << name << "." << values[i].name;
            if (i > 0) {
                EXPECT_LT(values[i - 1].value, values[i].value) << name;
            }
        }
    }
}

TEST(GameDefineEnum, AgreesWithTheSchemaEnumerations) {
    const nlohmann::json schema = LoadSchema();
    const auto all = AllEnumerations();
    ASSERT_TRUE(schema.contains("$enums"));
    for (const auto& [name, values] : schema["$enums"].items()) {
        if (kOwnedElsewhere.contains(name)) continue;
        auto it = all.find(name);
        ASSERT_NE(it, all.end()) << name << " is in the schema but not in GameDefine";
        ASSERT_EQ(values.size(), it->second.size()) << name;
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_EQ(values[i].get<std::string>(), it->second[i].name) << name << " " << i;
            EXPECT_EQ(static_cast<std::size_t>(it->second[i].value), i) << name;
        }
    }
    // Every enumeration a record field names is checked by the schema.
    for (auto types : {AutoGenerated::DB::RecordTypes(), AutoGenerated::Localize::RecordTypes()}) {
        for (const auto& type : types) {
            for (const auto& field : type.fields) {
                if (field.enumName.empty()) continue;
                EXPECT_TRUE(schema["$enums"].contains(std::string(field.enumName)))
                    << type.collection << "." << field.name;
            }
        }
    }
}

}  // namespace
