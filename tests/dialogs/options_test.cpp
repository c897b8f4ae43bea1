// The option dialogs on the game's road: switches tapped in one dialog are seen by the other
// and by the engine at once, the nickname, id, leaderboard and language screens answer as
// the player expects.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/app_uid.h"
#include "app/save_dictionary.h"
#include "dialogs/dialog_road.h"
#include "dialogs/dlg_language_select.h"
#include "dialogs/dlg_option.h"
#include "dialogs/dlg_option_simple.h"
#include "foundation/time/cooldown_manager.h"
#include "foundation/time/remote_config_manager.h"
#include "net/cloud_backend.h"
#include "net/remote_switches.h"
#include "platform/services/clipboard.h"
#include "platform/services/local_social_platform.h"
#include "platform/services/services.h"

namespace Brevik::testing {
namespace {

using namespace Dialogs;
using Core::Dialog::UGUI::DefaultOk;
using Core::Dialog::UGUI::DefaultYesNo;
using GameDefine::Language;
using GameDefine::TextKey;

// Taps through the option dialogs and compares what they show with the settings in memory, the
// saved store, the engine and the local services. The helpers open a dialog, fill it and let
// thirty frames pass, so a test can tap at once, but it must have called Fresh() before.
// LanguageSelect extends this fixture and reaches the language choice through the full dialog's
// button. Apart from the slider values, loops over cases begin each round with a new save, so that
// one round's changes do not decide the next.
class Options : public DialogRoad {
  protected:
    dlg_option* OpenFull() {
        auto* d = Open<dlg_option>();
        d->SetData();
        Frames(30);
        return d;
    }
    dlg_option_simple* OpenSimple() {
        auto* d = Open<dlg_option_simple>();
        d->SetData();
        Frames(30);
        return d;
    }
    void CloseTop(const Core::Dialog::DialogBase* d) {
        Tap(d, "btn_ok");
        Frames(40);
    }
    static int FrameRate() { return eng::Runtime::Current()->application().targetFrameRate(); }
    // Loads the store into a new SaveDictionary instead of asking User(), so a test sees what was
    // really saved and not just the value in memory.
    static std::optional<std::string> StoredBattery() {
        SaveDictionary store(UserDataManager::kStoreName);
        store.Load();
        return store.GetRaw(UserDataManager::kBatteryModeKey);
    }
};

// Each switch tapped in either dialog changes its setting at once and the other dialog
// shows it; a second tap turns it back.
TEST_F(Options, EachSwitchWritesAtTheTapAndBothDialogsShowIt) {
    struct Case {
        const char* name;
        std::function<bool()> setting;  // what the switch shows as on
    };
    // The two sound settings are read as mutes, so they are negated to match the switch:
    // IsBgmMuted() false means bgm/on is shown.
    const Case cases[] = {
        {"battery", [] { return User().IsBatteryMode(); }},
        {"bgm", [] { return !User().IsBgmMuted(); }},
        {"se", [] { return !User().IsEffectMuted(); }},
    };
    // Each setting is tried in both directions, first tap in one dialog and second tap in the
    // other, which makes six rounds.
    for (bool fromSimple : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (fromSimple ? " from the pause options" : " from the options"));
            Fresh();
            // Taken from the new save rather than assumed, so the test works whichever default a
            // setting has. If it is true, the first tap must give false and the second true again.
            const bool before = c.setting();
            // The cast gives both branches one type; the conditional operator cannot join two
            // unrelated dialog pointers by itself.
            Core::Dialog::DialogBase* first =
                fromSimple ? static_cast<Core::Dialog::DialogBase*>(OpenSimple()) : OpenFull();
            EXPECT_EQ(Active(first, std::string(c.name) + "/on"), before);
            // Catches a SetData() that would write the setting while it fills the switch.
            EXPECT_EQ(c.setting(), before) << "opening writes nothing";
            Tap(first, std::string(c.name) + "/button");
            EXPECT_EQ(c.setting(), !before) << "written at the tap";
            EXPECT_EQ(Active(first, std::string(c.name) + "/on"), !before);
            EXPECT_EQ(Active(first, std::string(c.name) + "/off"), before);
            CloseTop(first);
            // The first dialog is already closed here, so this checks what the second one reads on
            // opening, not a live update between two open dialogs.
            Core::Dialog::DialogBase* second =
                fromSimple ? static_cast<Core::Dialog::DialogBase*>(OpenFull()) : OpenSimple();
            EXPECT_EQ(Active(second, std::string(c.name) + "/on"), !before);
            Tap(second, std::string(c.name) + "/button");
            EXPECT_EQ(c.setting(), before);
        }
    }
}

TEST_F(Options, BatterySavingSetsTheFrameRateAndIsStored) {
    Fresh();
    auto* d = OpenSimple();
    // The steps below count on starting with battery saving off: the first tap gives 30 frames per
    // second and stores 1, the second 60 and 0.
    ASSERT_FALSE(User().IsBatteryMode());
    Tap(d, "battery/button");
    EXPECT_EQ(FrameRate(), 30);
    EXPECT_EQ(StoredBattery(), "1");
    Tap(d, "battery/button");
    EXPECT_EQ(FrameRate(), 60);
    EXPECT_EQ(StoredBattery(), "0");
    // The slider handler of the full dialog follows the same rule.
    auto* full = OpenFull();
    // Anything above zero means on: 0.5 gives 30 frames per second, 0 and -1 give 60. The taps
    // above left the mode off, so 0.5 has to change it, and -1 repeats an off that 0 has already
    // set. Only the first element names std::pair, as the list's type is deduced from it.
    for (const auto& [value, on] :
         {std::pair{0.5f, true}, {0.0f, false}, {-1.0f, false}, {1.0f, true}}) {
        full->OnBatteryValue(value);
        EXPECT_EQ(User().IsBatteryMode(), on) << value;
        EXPECT_EQ(FrameRate(), on ? 30 : 60) << value;
    }
}

TEST_F(Options, ShowsNicknameOrDashAndTheAppId) {
    // An empty nickname is shown as a dash, just like one that was never saved, which the last
    // check covers with an object that has no nick key.
    for (const auto& [nick, shown] : {std::pair{"Tester", "Tester"}, {"", "-"}}) {
        Fresh(nlohmann::json{{"nick", nick}});
        auto* d = OpenFull();
        EXPECT_EQ(TextAt(d, "txt_my_nick"), shown);
        EXPECT_EQ(TextAt(d, "btn_uid/uid"), AppUid::Get());
        EXPECT_EQ(TextAt(d, "title"), Text(TextKey::OPTION_DLG_NAME));
        EXPECT_EQ(TextAt(d, "button_cafe/txt_cafe"), Text(TextKey::BUTTON_CAFE));
    }
    Fresh(nlohmann::json::object());
    EXPECT_EQ(TextAt(OpenFull(), "txt_my_nick"), "-") << "no nickname stored";
}

TEST_F(Options, IdTapCopiesTheAppId) {
    Fresh();
    auto* d = OpenFull();
    Tap(d, "btn_uid");
    EXPECT_EQ(eng::services::Services::Current().clipboard().text(), AppUid::Get());
}

TEST_F(Options, NicknameBeforeItsCooldownIsReadySaysOnlyOnce) {
    Fresh();
    // Stamping starts the cooldown, and the assertion after it confirms that the change is not
    // ready. Without that, the tap would not reach the refusal tested here.
    GameContext::Cooldowns().Stamp(GameDefine::CooldownKind::NICK_NAME_CHANGE);
    ASSERT_FALSE(GameContext::Cooldowns().IsReady(GameDefine::CooldownKind::NICK_NAME_CHANGE));
    auto* d = OpenFull();
    Tap(d, "button_nick");
    Frames(5);
    auto* box = Top<DefaultOk>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->txt_desc_()->text(), Text(TextKey::NICKNAME_ONLY_ONCE));
    EXPECT_FALSE(Dialogs().IsOpen(dlg_option::kNicknameDialog));
}

TEST_F(Options, LeaderboardFollowsTheRemoteSwitch) {
    for (bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "switched off remotely" : "open");
        Fresh();
        RemoteSwitches::DTO dto;
        dto.close_gamecenter_and = closed ? 1 : 0;
        // The switches are set after Fresh() and before the tap, so the button has this round's
        // value to go by.
        GameContext::CloudBackend().GetRemoteConfig().SetSwitches(
            std::make_shared<RemoteSwitches>(dto));
        auto& social = eng::services::Services::Current().localSocial();
        // Only the growth of the list is compared, so screens already recorded do not matter:
        // closed must leave the count as it is, open must add exactly one.
        const auto shownBefore = social.screensShown().size();
        auto* d = OpenFull();
        Tap(d, "button_leader");
        Frames(5);
        auto* box = Top<DefaultOk>();
        if (closed) {
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->txt_desc_()->text(), Text(TextKey::CLOSE_GAMECENTER));
            EXPECT_EQ(social.screensShown().size(), shownBefore);
        } else {
            // Top() gives null when the top dialog is of another type, so this means no message
            // box came up.
            EXPECT_EQ(box, nullptr);
            EXPECT_EQ(social.screensShown().size(), shownBefore + 1);
        }
    }
}

class LanguageSelect : public Options {
  protected:
    dlg_language_select* OpenLanguages() {
        auto* full = OpenFull();
        Tap(full, "button_language");
        Frames(30);
        auto* d = Top<dlg_language_select>();
        // Throws because the fatal ASSERT macros work only in functions returning void. GoogleTest
        // reports the exception as a failure of the running test.
        if (!d) throw std::runtime_error("no language dialog");
        return d;
    }
};

TEST_F(LanguageSelect, AsksByKindAndIgnoresTheCurrentOne) {
    struct Case {
        const char* button;
        bool asks;
        TextKey question;
    };
    // The kind of question depends on the language: Korean and Japanese get the plain one, French
    // and Russian the AUTO one. The question in the first row is never read, since the loop moves
    // on before comparing it.
    const Case cases[] = {
        {"btn_eng", false, TextKey::ASK_CHANGE_LANG},  // the current language
        {"btn_kor", true, TextKey::ASK_CHANGE_LANG},
        {"btn_jpn", true, TextKey::ASK_CHANGE_LANG},
        {"btn_fr", true, TextKey::ASK_CHANGE_LANG_AUTO},
        {"btn_ru", true, TextKey::ASK_CHANGE_LANG_AUTO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Fresh();
        ASSERT_EQ(User().GetLanguage(), Language::Eng);
        auto* d = OpenLanguages();
        Tap(d, c.button);
        Frames(5);
        auto* ask = Top<DefaultYesNo>();
        if (!c.asks) {
            EXPECT_EQ(ask, nullptr);
            // The same dialog object must still be on top, so tapping the current language neither
            // closes nor replaces the choice.
            EXPECT_EQ(Top<dlg_language_select>(), d);
            continue;
        }
        ASSERT_NE(ask, nullptr);
        EXPECT_EQ(TextAt(ask, "txt_desc"), Text(c.question));
        Tap(ask, "button_no");
        Frames(40);
        EXPECT_EQ(User().GetLanguage(), Language::Eng) << "no changes nothing";
    }
}

TEST_F(LanguageSelect, UnlockConstantsShowOrHideTheLaterLanguages) {
    struct Case {
        const char* what;
        std::function<void()> fresh;
        bool ruShown;
    };
    // Russian is hidden only by a constant of "0"; with the row absent it counts as unlocked. The
    // other four buttons must stay visible in each case.
    const Case cases[] = {
        {"constant 0",
         [this] {
             Fresh(nlohmann::json{{"nick", "Tester"}},
                   [](const std::string& name, std::vector<nlohmann::json>& rows) {
                       // The callback is given a table's name and rows, so other tables are left
                       // alone. The check for empty rows protects front(), which is undefined on
                       // an empty vector.
                       if (name != "CommonValueMaster" || rows.empty()) return;
                       // A copy, so the first row keeps its values while the new one inherits its
                       // remaining columns. It gets an id of its own to avoid repeating the copied
                       // one.
                       auto row = rows.front();
                       row["CommonId"] = 9001;
                       row["Key"] = "UNLOCK_LAN_RU";
                       row["CommonValue"] = "0";
                       rows.push_back(row);
                   });
         },
         false},
        {"row missing",
         [this] {
             Fresh(nlohmann::json{{"nick", "Tester"}}, "UNLOCK_LAN_RU");
         },
         true},
        {"sample data", [this] { Fresh(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.fresh();
        auto* d = OpenLanguages();
        EXPECT_EQ(Active(d, "btn_ru"), c.ruShown);
        for (const char* always : {"btn_eng", "btn_kor", "btn_jpn", "btn_fr"})
            EXPECT_TRUE(Active(d, always)) << always;
    }
}

TEST_F(LanguageSelect, YesStoresTheLanguageAndClosesTheChoice) {
    Fresh();
    auto* d = OpenLanguages();
    Tap(d, "btn_kor");
    Frames(5);
    auto* ask = Top<DefaultYesNo>();
    ASSERT_NE(ask, nullptr);
    Tap(ask, "button_yes");
    Frames(60);
    EXPECT_EQ(User().GetLanguage(), Language::Kor);
    // Read back through a separate SaveDictionary, which shows that the choice was saved and not
    // merely set in memory.
    SaveDictionary store(UserDataManager::kStoreName);
    store.Load();
    // The raw text is JSON, so the quotes belong to the value: the language is saved as the string
    // "Kor", not as a number.
    EXPECT_EQ(store.GetRaw(UserDataManager::kLanguageKey), "\"Kor\"")
        << "its name, as the next start reads it";
    // Looked up by name, so the pointer to the closed dialog is not touched.
    EXPECT_FALSE(Dialogs().IsOpen(dlg_language_select::kDialogName));
}

}  // namespace
}  // namespace Brevik::testing
