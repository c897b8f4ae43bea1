// The missing-currency prompts, the shop they open, and the checks that gate the stage-clear
// advertisement, rewarded advertisements and PVP, on the game's dialog templates.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "data/game_context.h"
#include "foundation/time/cooldown_manager.h"
#include "foundation/time/remote_config_manager.h"
#include "foundation/time/server_time.h"
#include "foundation/ui/top_bar_world.h"
#include "foundation/util/game_services.h"
#include "foundation/util/game_util.h"
#include "net/cloud_backend.h"
#include "net/master_data_versions.h"
#include "net/remote_switches.h"
#include "platform/cloud/local_backend.h"
#include "platform/core/transform.h"
#include "platform/runtime/application.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "shop/dlg_shop.h"

namespace Brevik::testing {
namespace {

using GameDefine::PayKind;

// The cooldown rule for the stage-clear advertisement, which PromptTest loads: 180 seconds counted
// from the last stamp.
Tables StampTables() {
    return {{"TimeStamp",
             {{{"pid", 17},
               {"StampType", "ADS_GAMECLEAR"},
               {"Time", 180},
               {"DevTime", 60},
               {"LogicType", "ElapsedSec"}}}}};
}

// Builds the world with a top bar and a given save for the prompt tests. Derived fixtures vary the
// save through the constructor, because the world is already built from it when a derived
// constructor body or SetUp runs.
class PromptTest : public ::testing::Test {
  protected:
    explicit PromptTest(const std::string& save = R"({"last_map": 2, "last_stage": 1})")
        : top(save, StampTables()) {
        // The rules are read from the tables that top has just put in place, so this cannot run
        // earlier.
        GameContext::Cooldowns().LoadStampRules();
    }
    // The shown dialog's name and message ("" and "" with none open).
    std::pair<std::string, std::string> Shown() {
        // The dialog, its "txt_desc" child and the text component are looked up in turn. A dialog
        // without a readable text gives "?", which no expected message equals, and so differs from
        // no dialog at all.
        auto* d = TopBarWorld::Dialogs().TopDialog();
        if (!d) return {"", ""};
        auto* t = d->transform()->Find("txt_desc");
        auto* text = t ? t->gameObject()->GetComponent<eng::ui::Text>() : nullptr;
        return {d->gameObject()->name(), text ? text->text() : "?"};
    }
    void CloseAll() {
        TopBarWorld::Dialogs().CloseAll(false);
        // The frames let the closing take effect, so that the next case does not see the old
        // dialog.
        top.world.Frames(2);
    }
    TopBarWorld top;
};

TEST_F(PromptTest, NotEnoughCurrencyAsksForTheShopOrTells) {
    using P = std::pair<std::string, std::string>;
    struct Case {
        PayKind kind;
        bool noStore;
        P shown;
    };
    // Gold and gems alone lead to the shop, and noStore turns their question into a plain notice.
    // Rubies get the same notice with either flag. DIAMOND, PURCHASE and ADS open nothing.
    const Case cases[] = {
        {PayKind::COIN, false, {"DefaultYesNo", "Buy gold in the market?"}},
        {PayKind::COIN, true, {"DefaultOk", "Not enough gold"}},
        {PayKind::GEM, false, {"DefaultYesNo", "Buy gems in the market?"}},
        {PayKind::GEM, true, {"DefaultOk", "Not enough gems"}},
        {PayKind::RUBY, false, {"DefaultOk", "Not enough rubies"}},
        {PayKind::RUBY, true, {"DefaultOk", "Not enough rubies"}},
        {PayKind::MEDAL, false, {"DefaultOk", "Not enough medals"}},
        {PayKind::STONE, false, {"DefaultOk", "Not enough stones"}},
        {PayKind::SOUL_TICKET, true, {"DefaultOk", "Not enough soul tickets"}},
        {PayKind::DIAMOND, false, {"", ""}},
        {PayKind::PURCHASE, false, {"", ""}},
        {PayKind::ADS, true, {"", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << GameDefine::EnumName(c.kind) << " " << c.noStore);
        GameUtil::ShowNotEnoughCurrency(c.kind, c.noStore);
        top.world.Frames(2);
        EXPECT_EQ(Shown(), c.shown);
        // The upper bound also fits the kinds that open no dialog, and it catches a second one
        // stacked on the first.
        EXPECT_LE(TopBarWorld::Dialogs().OpenCount(), 1);
        CloseAll();
    }
}

TEST_F(PromptTest, YesOpensTheShopAtItsPageAndNoOpensNothing) {
    struct Case {
        PayKind kind;
        bool yes;
        Shop::dlg_shop::ShopFocus focus;  // NONE: no shop
    };
    using Focus = Shop::dlg_shop::ShopFocus;
    for (const Case c : {Case{PayKind::COIN, true, Focus::COIN}, Case{PayKind::GEM, true, Focus::GEM},
                         Case{PayKind::GEM, false, Focus::NONE}}) {
        SCOPED_TRACE(::testing::Message() << GameDefine::EnumName(c.kind) << " " << c.yes);
        GameUtil::ShowNotEnoughCurrency(c.kind, false);
        // The question gets time to open before the tap, and the 60 frames after it cover closing
        // the question and opening the shop.
        top.world.Frames(30);
        auto* ask =
            dynamic_cast<Core::Dialog::UGUI::DefaultYesNo*>(TopBarWorld::Dialogs().TopDialog());
        // The cast gives null for no dialog and for a dialog of another class, so this also proves
        // that the question was a yes/no one.
        ASSERT_NE(ask, nullptr);
        top.world.Tap(*(c.yes ? ask->button_yes_() : ask->button_no_())->gameObject());
        top.world.Frames(60);
        auto* shop = dynamic_cast<Shop::dlg_shop*>(TopBarWorld::Dialogs().TopDialog());
        if (c.focus == Focus::NONE) {
            EXPECT_EQ(shop, nullptr);
            // The question itself has to be gone too, not just the shop absent.
            EXPECT_EQ(TopBarWorld::Dialogs().OpenCount(), 0);
        } else {
            ASSERT_NE(shop, nullptr);
            // Each currency opens the shop at its own page: gold at COIN, gems at GEM.
            EXPECT_EQ(shop->GetFocus(), c.focus);
            EXPECT_EQ(TopBarWorld::Dialogs().OpenCount(), 1) << "the question closed";
        }
        CloseAll();
    }
}

TEST_F(PromptTest, RewardAdsTellWhyNot) {
    // No advertisement component in this run: nothing is ready.
    EXPECT_FALSE(GameUtil::CanShowRewardAd());
    // CanShowRewardAd is more than a query: when it answers false it also opens a notice with the
    // reason, which is visible after a few frames.
    top.world.Frames(2);
    EXPECT_EQ(Shown(), (std::pair<std::string, std::string>{"DefaultOk", "No video yet"}));
}

TEST_F(PromptTest, PvpWaitsForTheServerTimeWhateverTheSignIn) {
    auto& time = GameContext::ServerTime();
    auto& services = GameContext::GameServices();
    time.SetSynced(false);
    EXPECT_FALSE(GameUtil::IsPvpOpen()) << "unsynced, signed out";
    bool signedIn = false;
    // The answer arrives through a callback that writes to a local variable, so the frames below
    // must run before the flag is read and while it is in scope.
    services.SignIn([&](bool ok) { signedIn = ok; });
    top.world.Frames(3);
    ASSERT_TRUE(signedIn);
    // The sign-in has succeeded at this point, so the missing server time alone keeps PVP closed.
    EXPECT_FALSE(GameUtil::IsPvpOpen()) << "unsynced, signed in";
    time.SetSynced(true);
    EXPECT_TRUE(GameUtil::IsPvpOpen()) << "synced, signed in";
    time.SetSynced(false);
}

TEST_F(PromptTest, TheClearAdFollowsItsCooldownAfterTheFirstStages) {
    EXPECT_TRUE(GameUtil::ShouldShowGameClearAd());
    // Showing the advertisement stamps the cooldown. Asked again at once, hardly any of the 180
    // seconds have passed, so the answer turns to false.
    GameUtil::ShowGameClearAd();
    EXPECT_FALSE(GameUtil::ShouldShowGameClearAd()) << "stamped: 180 s to wait";
}

class EarlyStagePromptTest : public PromptTest {
  protected:
    // Map 1, stage 5 is the last position that is still too early. No advertisement has been
    // shown, so the cooldown cannot cause the refusal.
    EarlyStagePromptTest() : PromptTest(R"({"last_map": 1, "last_stage": 5})") {}
};

TEST_F(EarlyStagePromptTest, NoClearAdBeforeStageSix) {
    EXPECT_FALSE(GameUtil::ShouldShowGameClearAd());
}

class BuyerPromptTest : public PromptTest {
  protected:
    // The position, map 3 stage 2, is past the early stages, so the recorded purchase is the
    // single reason left to hold the advertisement back.
    BuyerPromptTest()
        : PromptTest(R"({"last_map": 3, "last_stage": 2,
                         "iap": [{"key": "gem_100", "order": "o-1", "ts": 638000000000000000}]})") {
    }
};

TEST_F(BuyerPromptTest, NoClearAdAfterAPurchase) {
    EXPECT_FALSE(GameUtil::ShouldShowGameClearAd());
}

// The remote configuration closes the shop and lists this app version as an update target.
class RemoteGateTest : public PromptTest {
  protected:
    // The base has already built the world here. The backend must be in use before the
    // configuration object is fetched from it, and the values must be written before Fetch asks
    // for them.
    RemoteGateTest() {
        backend = std::make_shared<eng::cloud::LocalBackend>(
            top.world.runtime->application().persistentDataPath() / "cloud");
        GameContext::CloudBackend().UseBackend(backend);
        // Taking the version from the running application makes it an update target whatever its
        // number, and listing it for both platforms makes the result independent of where the test
        // runs.
        const std::string version = top.world.runtime->application().version();
        backend->WriteRemoteConfig({{"open_close", {{"close_shop_all", 1}}},
                                    {"master_version",
                                     {{"app_update_target_and", {version}},
                                      {"app_update_target_ios", {version}},
                                      {"datas", {{{"app", version}, {"master", "v1"}}}}}}});
        auto& config = GameContext::CloudBackend().GetRemoteConfig();
        config.Init();
        config.Fetch();
        // The local backend answers on its worker thread, in real time.
        for (int i = 0; i < 3000 && !config.IsFetchDone(); ++i) {
            // The sleep gives the worker thread real time, and the frame lets the game side take
            // up its answer. After 3000 rounds, at least 3 seconds, the loop gives up and does not
            // hang.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            top.world.Frames(1);
        }
        top.world.Frames(3);
    }
    std::shared_ptr<eng::cloud::LocalBackend> backend;
};

TEST_F(RemoteGateTest, AClosedShopRefusesRewardAdsAndAnUpdateTargetPvp) {
    auto& config = GameContext::CloudBackend().GetRemoteConfig();
    // Fatal assertions cannot be used in a constructor, so a fetch that did not finish is caught
    // here.
    ASSERT_TRUE(config.IsFetchDone());
    // The switches may be null, so the pointer is tested before it is used.
    ASSERT_TRUE(config.GetSwitches() && config.GetSwitches()->IsShopClosed());
    EXPECT_FALSE(GameUtil::CanShowRewardAd());
    top.world.Frames(2);
    // This run has no advertisement ready either, yet the message names the market: the closed
    // shop is checked first.
    EXPECT_EQ(Shown(), (std::pair<std::string, std::string>{"DefaultOk", "The market is closed"}));

    // Sets the scene for the last check. With the time synced and the sign-in done, being an
    // update target is what remains to close PVP.
    ASSERT_TRUE(config.GetMasterVersions() && config.GetMasterVersions()->IsUpdateTarget());
    GameContext::ServerTime().SetSynced(true);
    bool signedIn = false;
    GameContext::GameServices().SignIn([&](bool ok) { signedIn = ok; });
    top.world.Frames(3);
    ASSERT_TRUE(signedIn);
    EXPECT_FALSE(GameUtil::IsPvpOpen()) << "synced and signed in, but an update target";
    GameContext::ServerTime().SetSynced(false);
}

}  // namespace
}  // namespace Brevik::testing
