#include "data/localize_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/game_define_enums.h"
#include "localize_test_fixture.h"
#include "platform/log/log.h"

namespace Brevik {
namespace {

using GameDefine::Language;
using GameDefine::TextKey;
using json = nlohmann::json;

const Language kAllLanguages[] = {Language::Eng, Language::Kor, Language::Jpn, Language::Chn,
                                  Language::Es,  Language::Ru,  Language::De,  Language::Fr};

// A row whose column for each suffix holds prefix + suffix ("CLOSE-KR").
json Row8(json row, const std::string& prefix, const std::vector<std::string>& suffixes,
          const std::string& valuePrefix) {
    for (const auto& s : suffixes) row[prefix + s] = valuePrefix + "-" + s;
    return row;
}
const std::vector<std::string> kSuffixes{"KR", "JPN", "ENG", "CHN", "ES", "RU", "DE", "FR"};
const std::vector<std::string> kCnSuffixes{"KR", "JPN", "ENG", "CN", "ES", "RU", "DE", "FR"};

// The suffix each language reads in a table with all eight columns.
std::string Suffix(Language language, bool cn = false) {
    switch (language) {
        case Language::Kor:
            return "KR";
        case Language::Jpn:
            return "JPN";
        case Language::Chn:
            return cn ? "CN" : "CHN";
        case Language::Es:
            return "ES";
        case Language::Ru:
            return "RU";
        case Language::De:
            return "DE";
        case Language::Fr:
            return "FR";
        default:
            return "ENG";
    }
}

// The tables every test of the suite reads.
std::vector<std::pair<std::string, std::vector<json>>> SampleTables() {
    return {
        {"L_System",
         {Row8({{"Key", "CLOSE"}}, "", kSuffixes, "close"),
          json{{"Key", "CONFIRM"}, {"ENG", "a//b\\nc"}, {"KR", "x///y"}, {"JPN", ""}},
          json{{"Key", "SCORE"}, {"ENG", "{0} has {1:N0} points"}},
          json{{"Key", "BATTLE_WIN"}, {"ENG", "won {0} and {2}"}},
          json{{"Key", "CONFIRM"}, {"ENG", "second row, never read"}}}},
        {"L_Item",
         {Row8(Row8({{"itemId", 2}}, "Name_", kSuffixes, "gem"), "Desc_", kSuffixes, "gemdesc"),
          Row8(Row8({{"itemId", 40}}, "Name_", kSuffixes, "sword"), "Desc_", kSuffixes,
               "sworddesc")}},
        {"L_Monster", {Row8({{"MonsterId", "m001"}}, "Name_", kCnSuffixes, "slime")}},
        {"L_Map",
         {json{{"pid", 1},
               {"MapType", "Story"},
               {"MapId", 1},
               {"Name_KR", "k"},
               {"Name_JPN", "j"},
               {"Name_ENG", "Forest"},
               {"Desc_KR", "kd"},
               {"Desc_JPN", "jd"},
               {"Desc_ENG", "Green//trees"}},
          json{{"pid", 2}, {"MapType", "Boss"}, {"MapId", 1}, {"Name_ENG", "Lair"}}}},
        {"L_MonsterSkill",
         {Row8(Row8({{"Key", "sk_fire"}}, "Name_", kSuffixes, "fire"), "Desc_", kSuffixes,
               "firedesc")}},
        {"L_Mission",
         {Row8({{"pid", 1}, {"MissionType", "PVP_COUNT"}}, "Name_", kSuffixes, "pvp")}},
        {"L_MonsterPassive",
         {Row8(Row8({{"Key", "StunUp"}}, "Self_", kCnSuffixes, "self"), "Team_", kCnSuffixes,
               "team")}},
        {"L_Treasure",
         {Row8({{"pid", 1}, {"TreasureType", "TOWER_HP"}}, "Tip_", kSuffixes, "tower")}},
        {"L_PlayerUpgrade",
         {json{{"Key", "TOWER_HP"},     {"Name_KR", "n-KR"},         {"Name_JPN", "n-JPN"},
               {"Name_ENG", "n-ENG"},   {"Name_CHN", "n-CHN"},       {"Name_ES", "n-ES"},
               {"Name_RU", "n-RU"},     {"Name_DE", "n-DE"},         {"Name_FR", "n-FR"},
               {"Desc_KR", "d-KR"},     {"Desc_JPN", "d-JPN"},       {"Desc_ENG", "d-ENG"},
               {"Desc_CHN", "d-CHN"},   {"Desc_ES", "d-ES"},         {"Desc_RU", "d-RU"},
               {"Desc_DE", "d-DE"},     {"Desc_FR", "d-FR"},         {"FValue_KR", "f-KR"},
               {"FValue_JPN", "f-JPN"}, {"FValue_ENG", "f-ENG {0}"}, {"Value_KR", "v-KR"},
               {"Value_JPN", "v-JPN"},  {"Value_ENG", "v-ENG {0}"}}}},
        {"L_Tip",
         {json{{"pid", 1}, {"start_map", 1}, {"end_world", 2}, {"ENG", "tip-a"}},
          json{{"pid", 2},
               {"start_map", 5},
               {"end_world", 9},
               {"ENG", "tip-b"},
               {"CHN", "tip-b-chn"}}}},
        {"L_Tutorial",
         {json{{"index", 1}, {"tutorial_group_id", 2}, {"type", "MSG"}},
          json{{"index", 2}, {"tutorial_group_id", 1}, {"type", "BUTTON"}},
          json{{"index", 3}, {"tutorial_group_id", 2}, {"type", "DELAY"}}}},
        {"L_Help",
         {json{{"pid", 1}, {"Key", "Dungeon"}, {"Desc_ENG", "d1"}},
          json{{"pid", 2}, {"Key", "Monster"}, {"Desc_ENG", "m1"}},
          json{{"pid", 3}, {"Key", "Dungeon"}, {"Desc_ENG", "d2"}}}},
    };
}

// One data file and one open manager for the suite (each open derives a key: slow).
class LocalizeManagerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = new testing::LocalizeFolder();
        folder_->Write(SampleTables());
        manager_ = new LocalizeManager();
        manager_->SetPassword(testing::kLocalizeTestPassword);
        manager_->Open();
    }
    static void TearDownTestSuite() {
        delete manager_;
        manager_ = nullptr;
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override {
        manager_->SetLanguageSource([this] { return language_; });
        manager_->ClearCache();
    }
    void TearDown() override { manager_->SetLanguageSource(nullptr); }

    static inline testing::LocalizeFolder* folder_ = nullptr;
    static inline LocalizeManager* manager_ = nullptr;
    LocalizeManager& m() { return *manager_; }
    Language language_ = Language::Eng;
};

TEST_F(LocalizeManagerTest, SystemTextInEveryLanguage) {
    for (Language language : kAllLanguages) {
        language_ = language;
        EXPECT_EQ(m().GetSystemText(TextKey::CLOSE), "close-" + Suffix(language))
            << GameDefine::EnumName(language);
    }
}

TEST_F(LocalizeManagerTest, SystemTextIsFixedUpAndTheFirstRowWins) {
    EXPECT_EQ(m().GetSystemText(TextKey::CONFIRM), "a/b\nc");
    language_ = Language::Kor;
    EXPECT_EQ(m().GetSystemText(TextKey::CONFIRM), "x//y") << "the first pair becomes one";
}

TEST_F(LocalizeManagerTest, EmptyOrMissingColumnStaysEmpty) {
    language_ = Language::Jpn;
    EXPECT_EQ(m().GetSystemText(TextKey::CONFIRM), "");
    language_ = Language::Fr;
    EXPECT_EQ(m().GetSystemText(TextKey::CONFIRM), "") << "no fallback to English";
}

TEST_F(LocalizeManagerTest, MissingSystemTextAnswersTheKeyName) {
    EXPECT_EQ(m().GetSystemText(TextKey::OK), "OK");
    EXPECT_EQ(m().GetCachedSystemText(TextKey::NETWORK_ERROR_TITLE), "NETWORK_ERROR_TITLE");
    EXPECT_EQ(m().GetSystemTextByName("NO_SUCH_TEXT"), "NO_SUCH_TEXT");
    EXPECT_EQ(m().GetSystemTextByName("CLOSE"), "close-ENG");
    EXPECT_EQ(m().GetSystemText(static_cast<TextKey>(987654)), "987654")
        << "a number that names no key reads as its decimal text";
}

TEST_F(LocalizeManagerTest, CachedTextsFollowTheLanguageAfterClearCache) {
    EXPECT_EQ(m().GetCachedSystemText(TextKey::CLOSE), "close-ENG");
    language_ = Language::Jpn;
    EXPECT_EQ(m().GetCachedSystemText(TextKey::CLOSE), "close-ENG") << "still cached";
    EXPECT_EQ(m().GetSystemText(TextKey::CLOSE), "close-JPN") << "uncached follows at once";
    m().ClearCache();
    EXPECT_EQ(m().GetCachedSystemText(TextKey::CLOSE), "close-JPN");
    language_ = Language::De;
    m().Open();
    EXPECT_EQ(m().GetCachedSystemText(TextKey::CLOSE), "close-DE") << "Open empties it";
}

TEST_F(LocalizeManagerTest, FormatSystemText) {
    EXPECT_EQ(m().FormatSystemText(TextKey::SCORE, "Aya", 12345), "Aya has 12,345 points");
    eng::log::TestSink sink;
    EXPECT_EQ(m().FormatSystemText(TextKey::BATTLE_WIN, 1, 2), "won {0} and {2}")
        << "a text that needs more arguments is answered unformatted";
    EXPECT_TRUE(sink.Contains("BATTLE_WIN"));
}

TEST_F(LocalizeManagerTest, ItemTexts) {
    language_ = Language::Chn;
    const auto gem = m().GetItemText(2);
    ASSERT_TRUE(gem);
    EXPECT_EQ(*gem, (LocalizeManager::NamePair("gem-CHN", "gemdesc-CHN")));
    EXPECT_EQ(m().GetItemTextByKind(GameDefine::ItemKind::GEM, 777), gem)
        << "a currency uses its fixed text id";
    language_ = Language::Ru;
    EXPECT_EQ(m().GetItemTextByKind(GameDefine::ItemKind::PLAYER_EQUIP, 40)->name, "sword-RU");
    EXPECT_FALSE(m().GetItemText(3));
    EXPECT_FALSE(m().GetItemTextByKind(GameDefine::ItemKind::COIN, 2)) << "coin is id 1";
    ASSERT_NE(m().GetItemRow(40), nullptr);
    EXPECT_EQ(m().GetItemRow(40)->Name_ENG, "sword-ENG");
    EXPECT_EQ(m().GetItemRow(41), nullptr);
}

TEST_F(LocalizeManagerTest, MonsterNamesUseTheirOwnChineseColumn) {
    for (Language language : kAllLanguages) {
        language_ = language;
        const auto pair = m().GetMonsterText("m001");
        EXPECT_EQ(pair.name, "slime-" + Suffix(language, true)) << GameDefine::EnumName(language);
        EXPECT_EQ(pair.desc, "");
    }
    EXPECT_EQ(m().GetMonsterText("m999").name, "Unknown");
}

TEST_F(LocalizeManagerTest, MapTextsHaveKoreanJapaneseAndEnglishOnly) {
    language_ = Language::Es;
    EXPECT_EQ(m().GetMapText(GameDefine::MapKind::Story, 1),
              (LocalizeManager::NamePair("Forest", "Green/trees")));
    language_ = Language::Kor;
    EXPECT_EQ(m().GetMapText(GameDefine::MapKind::Story, 1).name, "k");
    EXPECT_EQ(m().GetMapText(GameDefine::MapKind::Boss, 1).name, "");
    language_ = Language::Eng;
    EXPECT_EQ(m().GetMapText(GameDefine::MapKind::Boss, 1).name, "Lair");
    EXPECT_EQ(m().GetMapText(GameDefine::MapKind::Defence, 1), LocalizeManager::NamePair());
}

TEST_F(LocalizeManagerTest, RowTextsInEveryLanguage) {
    for (Language language : kAllLanguages) {
        language_ = language;
        const std::string s = Suffix(language);
        const std::string cn = Suffix(language, true);
        const std::string name = GameDefine::EnumName(language);
        EXPECT_EQ(m().GetSkillName("sk_fire"), "fire-" + s) << name;
        EXPECT_EQ(m().GetSkillDescription("sk_fire"), "firedesc-" + s) << name;
        EXPECT_EQ(m().GetMissionName("PVP_COUNT"), "pvp-" + s) << name;
        EXPECT_EQ(m().GetPassiveSelfText("StunUp"), "self-" + cn) << name;
        EXPECT_EQ(m().GetPassiveTeamText("StunUp"), "team-" + cn) << name;
        EXPECT_EQ(m().GetTreasureTip("TOWER_HP"), "tower-" + s) << name;
    }
    EXPECT_EQ(m().GetSkillName("sk_none"), "");
    EXPECT_EQ(m().GetSkillDescription("sk_none"), "");
    EXPECT_EQ(m().GetMissionName("BOSS_COUNT"), "");
    EXPECT_EQ(m().GetPassiveSelfText("HpStealUp"), "");
    EXPECT_EQ(m().GetPassiveTeamText("HpStealUp"), "");
    EXPECT_EQ(m().GetTreasureTip("SOUL_MAX"), "");
}

TEST_F(LocalizeManagerTest, PlayerUpgradeValueFormatsWithoutOwnColumnsAreEnglish) {
    struct Case {
        Language language;
        const char* name;
        const char* current;
        const char* next;
    };
    const Case cases[] = {
        {Language::Eng, "n-ENG", "f-ENG {0}", "v-ENG {0}"},
        {Language::Kor, "n-KR", "f-KR", "v-KR"},
        {Language::Jpn, "n-JPN", "f-JPN", "v-JPN"},
        {Language::Chn, "n-CHN", "f-ENG {0}", "v-ENG {0}"},
        {Language::Es, "n-ES", "f-ENG {0}", "v-ENG {0}"},
        {Language::Ru, "n-RU", "f-ENG {0}", "v-ENG {0}"},
        {Language::De, "n-DE", "f-ENG {0}", "v-ENG {0}"},
        {Language::Fr, "n-FR", "f-ENG {0}", "v-ENG {0}"},
    };
    for (const auto& c : cases) {
        language_ = c.language;
        const auto text = m().GetPlayerUpgradeText(GameDefine::PlayerUpgradeKind::TOWER_HP);
        ASSERT_TRUE(text) << c.name;
        EXPECT_EQ(text->name, c.name);
        EXPECT_EQ(text->desc, std::string("d-") + (c.name + 2));
        EXPECT_EQ(text->currentValueFormat, c.current) << c.name;
        EXPECT_EQ(text->nextValueFormat, c.next) << c.name;
    }
    EXPECT_FALSE(m().GetPlayerUpgradeText(GameDefine::PlayerUpgradeKind::COIN_ADD));
}

TEST_F(LocalizeManagerTest, RandomTipPrefersTipsOfTheMap) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) seen.insert(m().GetRandomTip(3));
    EXPECT_EQ(seen, (std::set<std::string>{"tip-a", "tip-b"})) << "map 3 matches no range";
    for (int i = 0; i < 50; ++i) ASSERT_EQ(m().GetRandomTip(9), "tip-b");
    for (int i = 0; i < 50; ++i) ASSERT_EQ(m().GetRandomTip(1), "tip-a");
    language_ = Language::Chn;
    EXPECT_EQ(m().GetRandomTip(5), "tip-b-chn");
}

TEST_F(LocalizeManagerTest, RowListsKeepStoredOrder) {
    const auto group2 = m().GetTutorialRows(2);
    ASSERT_EQ(group2.size(), 2u);
    EXPECT_EQ(group2[0].index, 1);
    EXPECT_EQ(group2[1].index, 3);
    EXPECT_TRUE(m().GetTutorialRows(5).empty());
    const auto help = m().GetHelpRows(GameDefine::HelpKind::Dungeon);
    ASSERT_EQ(help.size(), 2u);
    EXPECT_EQ(help[0].Desc_ENG, "d1");
    EXPECT_EQ(help[1].Desc_ENG, "d2");
    EXPECT_TRUE(m().GetHelpRows(GameDefine::HelpKind::BattleLose).empty());
    EXPECT_EQ(m().tips().size(), 2u);
    EXPECT_EQ(m().items().size(), 2u);
    EXPECT_EQ(m().monsters().size(), 1u);
}

TEST(LocalizeManager, FailedOpenKeepsWhatWasRead) {
    testing::LocalizeFolder folder;
    folder.Write({{"L_Item", {json{{"itemId", 2}, {"Name_ENG", "gem"}}}},
                  {"L_System", {json{{"Key", "CLOSE"}, {"ENG", "close-old"}}}}});
    LocalizeManager manager;
    manager.SetPassword(testing::kLocalizeTestPassword);
    manager.SetLanguageSource([] { return Language::Eng; });
    manager.Open();
    folder.Write({{"L_Item", {json{{"itemId", "not a number"}}}},
                  {"L_System", {json{{"Key", "CLOSE"}, {"ENG", "close-rejected"}}}}});
    EXPECT_THROW(manager.Open(), AutoGenerated::RecordError);
    EXPECT_EQ(manager.items().size(), 1u);
    EXPECT_EQ(manager.GetItemText(2)->name, "gem");
    EXPECT_EQ(manager.GetSystemText(TextKey::CLOSE), "close-old")
        << "lookups keep reading the file the lists came from";
}

TEST(LocalizeManager, LookupsBeforeOpenAnswerTheirMissingValues) {
    testing::LocalizeFolder folder;
    LocalizeManager manager;
    manager.SetLanguageSource([] { return Language::Eng; });
    eng::log::TestSink sink;
    EXPECT_EQ(manager.GetSystemText(TextKey::CLOSE), "CLOSE");
    EXPECT_EQ(manager.GetCachedSystemText(TextKey::CLOSE), "CLOSE");
    EXPECT_EQ(manager.GetSkillName("sk_fire"), "");
    EXPECT_TRUE(manager.GetTutorialRows(1).empty());
    EXPECT_FALSE(manager.GetPlayerUpgradeText(GameDefine::PlayerUpgradeKind::TOWER_HP));
    EXPECT_EQ(manager.GetMonsterText("m001").name, "Unknown");
    EXPECT_EQ(manager.GetRandomTip(1), "");
    EXPECT_EQ(sink.Count(eng::log::Level::Warn), 1u) << "reported once";
}

}  // namespace
}  // namespace Brevik
