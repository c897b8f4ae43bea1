// The texts, tutorial steps, upgrade entries and counters over the built sample content,
// reached through the game context as the game reaches them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "data/game_context.h"
#include "data/game_define_enums.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "data/player_upgrade_entry.h"
#include "data/recharge_counter.h"
#include "data/tutorial_step.h"
#include "foundation/util/game_util.h"
#include "master_database_fixture.h"
#include "platform/log/log.h"
#include "player/user_data_manager.h"

namespace Brevik {
namespace {

using GameDefine::Language;
using GameDefine::TextKey;

class SampleContentTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        run_ = new testing::DataRun(BREVIK_BINARY_DIR "/StreamingAssets",
                                    BREVIK_SOURCE_DIR "/assets/Resources");
        GameContext::OpenDatabases();
        GameContext::InitManagers();
    }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }
    void TearDown() override { GameContext::UserDataManager().SetLanguage(Language::Eng); }

    static inline testing::DataRun* run_ = nullptr;
};

// Texts of the title, the main menu, the battle result and the common dialogs are
// translated; the rest of the sample keeps its English text in every column.
struct LanguageCase {
    Language language;
    TextKey key;
    const char* text;
};

void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << GameDefine::EnumName(c.language) << ' ' << GameDefine::EnumName(c.key);
}

class SampleLanguageChange : public SampleContentTest,
                             public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(SampleLanguageChange, TheCachedTextFollowsTheNewLanguage) {
    const LanguageCase& c = GetParam();
    auto& texts = GameContext::LocalizeManager();
    const std::string english = texts.GetCachedSystemText(c.key);
    ASSERT_EQ(texts.CurrentLanguage(), Language::Eng);
    GameContext::UserDataManager().SetLanguage(c.language);
    EXPECT_EQ(texts.CurrentLanguage(), c.language);
    EXPECT_EQ(texts.GetCachedSystemText(c.key), c.text);
    EXPECT_EQ(texts.GetSystemText(c.key), c.text);
    GameContext::UserDataManager().SetLanguage(Language::Eng);
    EXPECT_EQ(texts.GetCachedSystemText(c.key), english);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SampleLanguageChange,
    ::testing::Values(LanguageCase{Language::Jpn, TextKey::CLOSE, "閉じる"},
                      LanguageCase{Language::Kor, TextKey::CLOSE, "닫기"},
                      LanguageCase{Language::De, TextKey::CLOSE, "Schließen"},
                      LanguageCase{Language::Kor, TextKey::CLICK_TO_START, "터치하여 시작"},
                      LanguageCase{Language::Jpn, TextKey::MENU_SHOP, "ショップ"},
                      LanguageCase{Language::De, TextKey::BATTLE_WIN, "Sieg!"},
                      LanguageCase{Language::Kor, TextKey::NETWORK_ERROR_TITLE, "네트워크 오류"},
                      // Untranslated: the English text in every column.
                      LanguageCase{Language::Fr, TextKey::CLOSE, "Close"},
                      LanguageCase{Language::Kor, TextKey::ADS, "Ad"}),
    [](const auto& info) {
        return GameDefine::EnumName(info.param.language) + "_" +
               GameDefine::EnumName(info.param.key);
    });

TEST_F(SampleContentTest, TranslatedTextsFillTheirPlaceholdersInEveryLanguage) {
    auto& texts = GameContext::LocalizeManager();
    const std::pair<Language, const char*> cases[] = {{Language::Eng, "3W 1L"},
                                                      {Language::Kor, "3승 1패"},
                                                      {Language::Jpn, "3勝 1敗"},
                                                      {Language::De, "3 Siege, 1 Niederlagen"}};
    for (const auto& [language, text] : cases) {
        GameContext::UserDataManager().SetLanguage(language);
        EXPECT_EQ(texts.FormatSystemText(TextKey::BATTLE_RESULT_FORMAT, 3, 1), text);
    }
}

TEST_F(SampleContentTest, DurationsReadAsMinutesAndSeconds) {
    EXPECT_EQ(GameUtil::FormatSeconds(3725), "62:05");
    EXPECT_EQ(GameUtil::FormatSeconds(59), "0:59");
}

TEST_F(SampleContentTest, EveryTutorialRowMakesAStep) {
    auto& texts = GameContext::LocalizeManager();
    eng::log::TestSink sink;
    int steps = 0;
    for (int group = 1; group <= 5; ++group) {
        const auto rows = texts.GetTutorialRows(group);
        EXPECT_FALSE(rows.empty()) << "group " << group;
        for (const auto& row : rows) {
            EXPECT_EQ(GameDefine::EnumName(TutorialStep(row).GetStepType()), row.type);
            EXPECT_EQ(TutorialStep(row, Language::Fr).GetMessage().empty(), row.msg_en.empty())
                << "index " << row.index;
            ++steps;
        }
    }
    EXPECT_GT(steps, 5);
    EXPECT_EQ(sink.Count(eng::log::Level::Error), 0u) << "every step type is a known one";
}

TEST_F(SampleContentTest, EveryPlayerUpgradeHasItsRowAndTexts) {
    auto& texts = GameContext::LocalizeManager();
    for (const auto& [value, name] :
         GameDefine::EnumNames<GameDefine::PlayerUpgradeKind>::Values()) {
        const auto kind = static_cast<GameDefine::PlayerUpgradeKind>(value);
        const PlayerUpgradeEntry entry(kind);
        ASSERT_TRUE(entry.GetMaster()) << name;
        EXPECT_EQ(PlayerUpgradeEntry(entry.GetMaster()).GetKind(), kind) << name;
        const auto text = texts.GetPlayerUpgradeText(kind);
        ASSERT_TRUE(text) << name;
        EXPECT_FALSE(text->name.empty()) << name;
    }
}

TEST_F(SampleContentTest, CountersReadTheirConstants) {
    auto env = std::make_shared<RechargeCounter::Environment>();
    const auto start = Util::FromTicks(638'500'000'000'000'000);
    env->now = [start] { return start; };
    RechargeCounter tickets("PLAYTICKET", 2, env);
    EXPECT_EQ(tickets.GetMax(), 20 + 2);
    ASSERT_TRUE(tickets.Use(1));
    EXPECT_EQ(tickets.GetSecondsToNext(), 300);
    EXPECT_EQ(tickets.GetTimeText(), "5:00");
    RechargeCounter boss("BOSS", 0, env);
    EXPECT_EQ(boss.ToText(), "3/3");
}

}  // namespace
}  // namespace Brevik
