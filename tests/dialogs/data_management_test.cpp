// The cloud save and load dialog on the game's road, over the local backend's fault script:
// taps through the event system, effects read back from the stored save and the backend.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/scene_table.h"
#include "dialogs/dlg_data_management.h"
#include "dialogs/system_road.h"
#include "foundation/time/cooldown_manager.h"
#include "foundation/util/game_util.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/local_device_info.h"
#include "platform/services/services.h"
#include "player/user_data.h"

namespace Brevik::testing {
namespace {

using namespace Dialogs;
using eng::cloud::Operation;
using GameDefine::CooldownKind;
using GameDefine::TextKey;

class DataManagement : public SystemRoad {
  protected:
    dlg_data_management* OpenData() {
        auto* d = Open<dlg_data_management>();
        d->SetData();
        Frames(30);
        return d;
    }
    static bool Ready(CooldownKind kind) { return GameContext::Cooldowns().IsReady(kind); }
    nlohmann::json CloudCopy() const {
        return backend->AdminGet(std::string("userinfo/") + AppUid::Get());
    }
    static std::int64_t StoredSaveTs() {
        const auto j = StoredJson();
        if (!j.contains("save_ts")) return 0;
        return j["save_ts"].is_string() ? std::stoll(j["save_ts"].get<std::string>())
                                        : j["save_ts"].get<std::int64_t>();
    }
    void CloseBoxes() {
        while (Dialogs().TopDialog() &&
               !dynamic_cast<dlg_data_management*>(Dialogs().TopDialog())) {
            Dialogs().TopDialog()->Close(false);
            Frames(2);
        }
    }
};

TEST_F(DataManagement, NeverUploadedShowsADashAndASaveShowsItsLocalTimeAtOnce) {
    FreshCloud();
    // A device nine hours east of UTC shows the save time in its own clock.
    eng::services::Services::Current().localDevice().SetUtcOffsetMinutes(9 * 60);
    auto* d = OpenData();
    EXPECT_EQ(TextAt(d, "latest_save_text"), "-");
    EXPECT_EQ(TextAt(d, "title"), Text(TextKey::DATA_MANAGEMENT));
    Tap(d, "button_save");
    ASSERT_TRUE(Until([&] { return !d->IsSaving(); }));
    EXPECT_EQ(TopBox(), Text(TextKey::DATA_SAVE_COMPLETE));
    const auto& data = User().GetUserData();
    ASSERT_NE(data.GetSaveTimestamp(), 0);
    EXPECT_EQ(TextAt(d, "latest_save_text"),
              GameUtil::FormatSaveDataTime(data.GetSaveTime() + std::chrono::hours(9)));
    EXPECT_EQ(StoredSaveTs(), data.GetSaveTimestamp());
    EXPECT_EQ(CloudCopy().value("nick", ""), "Tester");
    EXPECT_FALSE(Ready(CooldownKind::DATA_SAVE));
    EXPECT_FALSE(Ready(CooldownKind::AUTO_SAVE));
    EXPECT_EQ(Events("DataCloud"), (std::vector<std::string>{"Action=SAVE"}));
}

// Both buttons start alike: offline says so; nobody signed in starts one sign-in and says
// nothing, the buttons resting until it answers (or its time limit ends it).
TEST_F(DataManagement, OfflineAndSignedOutStopBothButtons) {
    for (const char* button : {"button_save", "button_load"}) {
        SCOPED_TRACE(button);
        FreshCloud(nlohmann::json{{"nick", "Tester"}}, {}, false);
        SetOnline(false);
        auto* d = OpenData();
        Tap(d, button);
        Frames(5);
        EXPECT_EQ(TopBox(), Text(TextKey::NOT_CONNECT_INTERNET));
        CloseBoxes();
        SetOnline(true);
        Silence(Operation::SignIn, "");
        Tap(d, button);
        Frames(5);
        EXPECT_TRUE(d->IsSigningIn());
        EXPECT_EQ(Dialogs().TopDialog(), d) << "no message";
        Tap(d, button);
        EXPECT_EQ(Dialogs().TopDialog(), d);
        RunSeconds(16);  // the sign-in's time limit
        EXPECT_FALSE(d->IsSigningIn()) << "an unanswered sign-in frees the buttons";
        backend->ClearFaults();
        Tap(d, button);
        ASSERT_TRUE(Until([&] { return !d->IsSigningIn(); }));
        EXPECT_TRUE(GameContext::CloudBackend().IsSignedIn());
        EXPECT_EQ(CloudCopy(), nlohmann::json()) << "the sign-in tap sends nothing";
    }
}

// A failed or unanswered upload claims nothing: no stamps, no save time, the button works
// and the next tap uploads.
TEST_F(DataManagement, AFailedUploadLeavesCooldownsAndSaveTimeAndTheButtonUsable) {
    struct Case {
        const char* name;
        std::function<void()> fault;
        std::string reason;
        float wait;
    };
    const Case cases[] = {
        {"failed", [this] { Fail(Operation::Write, "userinfo"); }, "failed", 0},
        {"no answer", [this] { Silence(Operation::Write, "userinfo"); }, "no answer", 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshCloud();
        const auto before = StoredSaveTs();
        c.fault();
        auto* d = OpenData();
        Tap(d, "button_save");
        EXPECT_FALSE(ButtonAt(d, "button_save")->interactable()) << "one upload at a time";
        if (c.wait > 0) RunSeconds(c.wait);
        ASSERT_TRUE(Until([&] { return !d->IsSaving(); }));
        Frames(5);
        EXPECT_EQ(TopBox(), GameContext::LocalizeManager().FormatSystemText(
                                TextKey::MSG_ERROR_EXECUTE, c.reason));
        EXPECT_TRUE(Ready(CooldownKind::DATA_SAVE));
        EXPECT_TRUE(Ready(CooldownKind::AUTO_SAVE));
        EXPECT_EQ(StoredSaveTs(), before);
        EXPECT_EQ(TextAt(d, "latest_save_text"), "-");
        EXPECT_TRUE(ButtonAt(d, "button_save")->interactable());
        CloseBoxes();
        backend->ClearFaults();
        Tap(d, "button_save");
        ASSERT_TRUE(Until([&] { return !d->IsSaving(); }));
        EXPECT_EQ(TopBox(), Text(TextKey::DATA_SAVE_COMPLETE));
        EXPECT_NE(StoredSaveTs(), before);
    }
}

// The save waits its cooldown unless the device is on "as_users"; the load likewise.
TEST_F(DataManagement, TheCooldownsHoldUnlessTheDeviceIsAnAsUser) {
    for (bool asUser : {false, true}) {
        SCOPED_TRACE(asUser ? "as user" : "plain");
        FreshCloud(nlohmann::json{{"nick", "Tester"}},
                   asUser ? nlohmann::json{{"as_users", {{"fenn", {"$UID"}}}}}
                          : nlohmann::json::object());
        ASSERT_EQ(GameContext::CloudBackend().IsAsUser(), asUser);
        auto* d = OpenData();
        for (int i = 0; i < 2; ++i) {
            Tap(d, "button_save");
            ASSERT_TRUE(Until([&] { return !d->IsSaving(); }));
            Frames(5);
            EXPECT_EQ(TopBox(), Text(i == 1 && !asUser ? TextKey::DATA_SAVE_WAIT
                                                       : TextKey::DATA_SAVE_COMPLETE))
                << i;
            CloseBoxes();
        }
        GameContext::Cooldowns().Stamp(CooldownKind::DATA_LOAD);
        Tap(d, "button_load");
        Frames(5);
        EXPECT_EQ(TopBox(), Text(asUser ? TextKey::ASK_DATA_LOAD : TextKey::DATA_LOAD_WAIT));
        CloseBoxes();
    }
}

// An upload answered after the dialog closed keeps its stamps and opens nothing.
TEST_F(DataManagement, AnUploadAnsweredAfterTheCloseKeepsItsStamps) {
    FreshCloud();
    auto* d = OpenData();
    Tap(d, "button_save");
    d->Close(false);
    Frames(3);  // the backend is not polled: no answer yet
    ASSERT_EQ(Dialogs().TopDialog(), nullptr);
    Run(10);
    EXPECT_NE(StoredSaveTs(), 0);
    EXPECT_FALSE(Ready(CooldownKind::DATA_SAVE));
    EXPECT_EQ(CloudCopy().value("nick", ""), "Tester");
    EXPECT_EQ(Dialogs().TopDialog(), nullptr);
}

// Nothing in the cloud, or a read that fails: DATA_LOAD_NULL, then DATA_LOAD_FAIL on top;
// the data and the DATA_LOAD cooldown stay.
TEST_F(DataManagement, ALoadFindingNothingSaysNullThenFailAndStampsNothing) {
    for (bool readFails : {false, true}) {
        SCOPED_TRACE(readFails ? "read fails" : "nothing stored");
        FreshCloud();
        if (readFails) Fail(Operation::Read, "userinfo");
        auto* d = OpenData();
        Tap(d, "button_load");
        Frames(5);
        ASSERT_EQ(TopBox(), Text(TextKey::ASK_DATA_LOAD));
        Answer("button_yes");
        EXPECT_FALSE(ButtonAt(d, "button_load")->interactable());
        ASSERT_TRUE(Until([&] { return !d->IsLoading(); }));
        Frames(5);
        EXPECT_EQ(TopBox(), Text(TextKey::DATA_LOAD_FAIL));
        Dialogs().TopDialog()->Close(false);
        Frames(2);
        EXPECT_EQ(TopBox(), Text(TextKey::DATA_LOAD_NULL));
        CloseBoxes();
        EXPECT_TRUE(Ready(CooldownKind::DATA_LOAD));
        EXPECT_TRUE(ButtonAt(d, "button_load")->interactable());
        EXPECT_EQ(User().GetNick(), "Tester");
    }
}

// The copy comes back: progress made since the upload is gone, the game restarts at the
// title, DATA_LOAD is stamped; No changes nothing.
TEST_F(DataManagement, ALoadAppliesTheCopyAndRestartsAtTheTitle) {
    FreshCloud(nlohmann::json{{"nick", "Tester"}, {"gem", 5}});
    Scene::RegisterScenes();
    auto* d = OpenData();
    Tap(d, "button_save");
    ASSERT_TRUE(Until([&] { return !d->IsSaving(); }));
    CloseBoxes();
    User().AddGem(100);
    ASSERT_EQ(StoredJson().value("gem", 0), 105);
    GameContext::Cooldowns().ResetLastRun("DATA_LOAD");

    Tap(d, "button_load");
    Frames(5);
    Answer("button_no");
    EXPECT_EQ(User().GetGem(), 105);

    Tap(d, "button_load");
    Frames(5);
    Answer("button_yes");
    ASSERT_TRUE(Until([&] { return TopBox() == Text(TextKey::DATA_LOAD_COMPLETE); }));
    EXPECT_EQ(User().GetGem(), 5);
    EXPECT_EQ(StoredJson().value("gem", 0), 5);
    EXPECT_FALSE(Ready(CooldownKind::DATA_LOAD));
    EXPECT_EQ(Events("DataCloud"), (std::vector<std::string>{"Action=SAVE", "Action=LOAD"}));
    Answer("button_ok");
    ASSERT_TRUE(
        Until([] { return eng::SceneManager::Current().GetActiveScene().name() == "ScTitle"; }));
    EXPECT_EQ(Dialogs().OpenCount(), 0);
}

}  // namespace
}  // namespace Brevik::testing
