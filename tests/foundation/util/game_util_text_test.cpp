// GameUtil's fonts, line wrapping and device calls, in a running game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/asset_cache.h"
#include "data/game_context.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "data/master_database_fixture.h"
#include "foundation/util/game_util.h"
#include "platform/core/core.h"
#include "platform/resources/resources.h"
#include "platform/services/services.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_types.h"
#include "player/user_data_manager.h"

namespace Brevik {
namespace {

namespace fs = std::filesystem;
using GameDefine::Language;
using nlohmann::json;

// Gives every test its own running game, with four font files under a resource root, and hands out
// text components to try GameUtil on.
class GameUtilTextComponentTest : public ::testing::Test {
  protected:
    // The font files must exist and the root must be set before a test asks for a font. An asset
    // name such as "Font/ZaviTium" is relative to that root, and the "name" written into each file
    // is what the tests read back through font()->name.
    void SetUp() override {
        eng::ui::RegisterTypes();
        fonts_ = run_.persistent().parent_path() / "resources";
        for (const char* name : {"ZaviTium", "ZaviMonsori", "JapanFont", "NotoSansCJKkr-Bold"}) {
            fs::create_directories(fonts_ / "Font");
            std::ofstream(fonts_ / "Font" / (std::string(name) + ".font.json"))
                << json{{"name", name}}.dump();
        }
        eng::Resources::SetRoot(fonts_);
    }

    // The size given here is the box that line wrapping measures against; the 100 by 100 default
    // serves tests that look only at the font.
    eng::ui::Text* MakeText(float width = 100, float height = 100) {
        auto* go = eng::GameObject::CreateUI("label");
        go->rectTransform()->SetSizeDelta({width, height});
        return go->AddComponent<eng::ui::Text>();
    }
    // Casting to a reference makes a loader of another type throw std::bad_cast instead of
    // yielding a null pointer.
    Core::AssetCache& Cache() {
        return dynamic_cast<Core::AssetCache&>(GameContext::AssetLoader());
    }

    testing::DataRun run_;
    fs::path fonts_;
};

// Chinese and French share one font here. Each case makes a new text, so the font set by the
// previous case cannot influence the next one.
TEST_F(GameUtilTextComponentTest, TheFontFollowsThePlayersLanguage) {
    struct Case {
        Language language;
        std::string font;
    };
    for (const Case& c :
         {Case{Language::Eng, "ZaviTium"}, Case{Language::Kor, "ZaviMonsori"},
          Case{Language::Jpn, "JapanFont"}, Case{Language::Chn, "NotoSansCJKkr-Bold"},
          Case{Language::Fr, "NotoSansCJKkr-Bold"}}) {
        GameContext::UserDataManager().SetLanguage(c.language);
        auto* text = MakeText();
        GameUtil::SetFontForLanguage(text);
        ASSERT_NE(text->font(), nullptr) << c.font;
        EXPECT_EQ(text->font()->name, c.font);
    }
    // A null component must be accepted; the call has nothing to check but that it returns.
    GameUtil::SetFontForLanguage(nullptr);
}

// The text already carries a font with the right name but different metrics. Comparing the
// pointers shows that this very object stays, and the cache lookup shows that no font of that name
// was loaded on the way.
TEST_F(GameUtilTextComponentTest, AFontAlreadyShownIsNotLoadedAgain) {
    GameContext::UserDataManager().SetLanguage(Language::Eng);
    auto* text = MakeText();
    auto own = std::make_shared<const eng::ui::Font>(eng::ui::Font{"ZaviTium", 1.1f, 1.3f});
    text->SetFont(own);
    GameUtil::SetFontForLanguage(text);
    EXPECT_EQ(text->font(), own);
    EXPECT_FALSE(Cache().IsCached("Font/ZaviTium"));
}

// Kana select the Japanese font and Hangul the Korean one, while Latin letters and an empty name
// both end at the Noto font.
TEST_F(GameUtilTextComponentTest, TypedNamesGetTheFontOfTheirCharacters) {
    struct Case {
        std::string value, font;
    };
    for (const Case& c : {Case{"さくら", "JapanFont"}, Case{"하늘", "ZaviMonsori"},
                          Case{"Lumi", "NotoSansCJKkr-Bold"}, Case{"", "NotoSansCJKkr-Bold"}}) {
        auto* text = MakeText();
        GameUtil::SetTextWithFont(text, c.value);
        ASSERT_NE(text->font(), nullptr) << c.value;
        EXPECT_EQ(text->font()->name, c.font) << c.value;
        EXPECT_EQ(text->text(), c.value);
    }
}

// At 50 px, "aaaa bbbb " takes 45 px and "cccc" would bring it to 65, so the break falls before
// "cccc" and the space stays on the first line. Five kana fill the 50 px exactly; the comma that
// would open the next line is absent from the result.
TEST_F(GameUtilTextComponentTest, WrapTextLinesBreaksWhereTheComponentWould) {
    auto* text = MakeText(50, 200);
    text->SetFontSize(10);  // ASCII letters 5 px, spaces 2.5 px, CJK 10 px
    EXPECT_EQ(GameUtil::WrapTextLines(text, "aaaa bbbb cccc"), "aaaa bbbb \ncccc");
    // With the mode at Overflow after the call, the component does not wrap the broken text a
    // second time.
    EXPECT_EQ(text->horizontalOverflow(), eng::ui::HorizontalWrapMode::Overflow);
    // Explicit breaks stay single.
    EXPECT_EQ(GameUtil::WrapTextLines(text, "ab\ncd"), "ab\ncd");
    // A wrapped line does not start with a Japanese comma or a comma.
    EXPECT_EQ(GameUtil::WrapTextLines(text, "あいうえお、かき"), "あいうえお\nかき");
    EXPECT_EQ(GameUtil::WrapTextLines(nullptr, "left alone"), "left alone");
}

// Mobile data and a local network both count as online; only NotReachable gives false.
TEST_F(GameUtilTextComponentTest, OnlineFollowsTheReachability) {
    auto& app = run_.runtime().application();
    app.SetInternetReachability(eng::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(GameUtil::IsOnline());
    app.SetInternetReachability(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(GameUtil::IsOnline());
    app.SetInternetReachability(eng::NetworkReachability::NotReachable);
    EXPECT_FALSE(GameUtil::IsOnline());
}

TEST_F(GameUtilTextComponentTest, TheStorePageIsTheConfiguredAddress) {
    auto& urls = eng::services::Services::Current().localUrls();
    GameUtil::OpenStorePage();  // no master data: no address, nothing opened
    EXPECT_TRUE(urls.opened().empty());

    // The row has to be on disk before Open, which is what makes the address available to the
    // second call.
    run_.WriteDataFile(
        "masterdb.db",
        {{"CommonValueMaster",
          {json{{"Key", "URL_STORE_AOS"}, {"CommonValue", "market://details?id=com.example"}}}}});
    GameContext::MasterDatabase().Open();
    GameUtil::OpenStorePage();
    // Exactly one entry also confirms that the earlier call added none, and the assertion guards
    // the index below.
    ASSERT_EQ(urls.opened().size(), 1u);
    EXPECT_EQ(urls.opened()[0], "market://details?id=com.example");
}

}  // namespace
}  // namespace Brevik
