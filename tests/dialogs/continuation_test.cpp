// Account continuation on the game's road: the select, code and input dialogs opened
// through the manager, codes typed and buttons tapped through the event system, over the
// local backend with the shipped rules (its handover gives the reader of a code the claim
// of the code's account) and its fault script.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/network_loading_indicator.h"
#include "app/save_dictionary.h"
#include "app/scene_table.h"
#include "data/game_define_enums.h"
#include "data/prefs_store.h"
#include "dialogs/dlg_continue.h"
#include "dialogs/system_road.h"
#include "platform/log/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/clipboard.h"
#include "platform/services/services.h"
#include "platform/services/url_opener.h"
#include "player/user_data.h"

namespace Brevik::testing {
namespace {

using namespace Dialogs;
using eng::cloud::Operation;
using GameDefine::TextKey;

constexpr const char* kOtherUid = "0a1b2c3d-0000-4000-8000-00000000beef";
// It contains a hyphen and an underscore, so the take-over tests also prove that the input accepts
// these.
constexpr const char* kOtherCode = "-OtherDevice_Code-01";  // 20 key-safe characters

// Adds the second account, shortcuts for opening the dialogs, and readers that look at the stored
// state and not at what the running game holds in memory.
class Continuation : public SystemRoad {
  protected:
    // The other device's account: its cloud save (nick "Elder", 777 gems) and its code.
    void OtherAccount(bool withSave = true) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(std::string(kOtherCode).size(), 20u);
        // Two records make up the account: the code leads to a uid, and the uid leads to the save.
        // Without the save the code can still be found, but there is nothing to take over.
        backend->AdminSet(std::string("data_continue/") + kOtherCode,
                          {{"uid", kOtherUid}, {"code", kOtherCode}, {"ts", 1}});
        if (withSave)
            backend->AdminSet(std::string("userinfo/") + kOtherUid,
                              {{"nick", "Elder"}, {"gem", 777}, {"code", kOtherCode}});
    }
    dlg_continue_input* OpenInput() {
        auto* d = Open<dlg_continue_input>();
        d->SetData();
        Frames(30);
        return d;
    }
    // Opening the dialog starts an issue if the player has no code yet. It may still be running on
    // return, so tests that need the code wait for IsIssuing to turn false.
    dlg_continue_code* OpenCode() {
        auto* d = Open<dlg_continue_code>();
        d->SetData();
        Frames(30);
        return d;
    }
    // Loads the store anew so that the value comes from what was saved, independently of
    // AppUid::Get. The result is empty if there is no entry.
    static std::string StoredAppUid() {
        SaveDictionary store(AppUid::kStoreName);
        store.Load();
        std::string id;
        store.TryGet<std::string>(AppUid::kEntry, id);
        return id;
    }
    // Closes from the top down until the given dialog is on top; with nullptr, or a dialog that is
    // not open, everything is closed. The two frames let each close take effect before the top is
    // asked for again.
    void CloseBoxes(const Core::Dialog::DialogBase* keep) {
        while (Dialogs().TopDialog() && Dialogs().TopDialog() != keep) {
            Dialogs().TopDialog()->Close(false);
            Frames(2);
        }
    }
    // Counts the issued codes on the backend. A missing node is no object and counts as zero.
    std::size_t ContinueNodes() const {
        const auto all = backend->AdminGet("data_continue");
        return all.is_object() ? all.size() : 0;
    }
};

TEST_F(Continuation, TheSelectDialogChecksBeforeIssuingAndOpensTheInputFreely) {
    struct Case {
        const char* name;
        bool online;
        bool signedIn;
        const char* button;
        std::string shown;  // a box's text (a key's name as "#KEY"), or the dialog that opened
    };
    // Each refusal is tested with the other condition met: offline while signed in, signed out
    // while online. The input row has neither and still opens, since its checks come later, at its
    // own button.
    const Case cases[] = {
        {"issue offline", false, true, "btn_generate", "#NOT_CONNECT_INTERNET"},
        {"issue signed out", true, false, "btn_generate", "Not Ready"},
        {"issue", true, true, "btn_generate", "dlg_continue_code"},
        {"input offline", false, false, "btn_input", "dlg_continue_input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshCloud(nlohmann::json{{"nick", "Tester"}}, {}, c.signedIn);
        SetOnline(c.online);
        auto* d = Open<dlg_continue_select>();
        d->SetData();
        Frames(30);
        Tap(d, c.button);
        Frames(40);
        auto* top = Dialogs().TopDialog();
        ASSERT_NE(top, nullptr);
        // The prefix decides how the expectation is read: "dlg_" names a dialog that must now be
        // on top, "#" a text key to be translated, and anything else is the box's literal text.
        if (c.shown.rfind("dlg_", 0) == 0) {
            EXPECT_EQ(top->DlgName(), c.shown);
            EXPECT_FALSE(Dialogs().IsOpen("dlg_continue_select")) << "the select closes";
        } else if (c.shown[0] == '#') {
            EXPECT_EQ(TopBox(), Text(GameDefine::ParseEnum<TextKey>(c.shown.substr(1))));
        } else {
            EXPECT_EQ(TopBox(), c.shown);
        }
    }
}

// The code is issued once, stored, shown again without a call; copy and mail carry it.
TEST_F(Continuation, ACodeIsIssuedOnceAndCopiedAndMailed) {
    FreshCloud();
    // Placed before the code is issued so that the loop near the end can search every message
    // logged since then for the code.
    eng::log::TestSink sink;
    auto* d = OpenCode();
    ASSERT_TRUE(Until([&] { return !d->IsIssuing(); }));
    const std::string code = User().GetUserData().GetUserCode();
    ASSERT_EQ(code.size(), 20u);
    // The same code must appear in four places: the player's data, the dialog, the stored save and
    // the backend, where its node carries this device's app uid.
    EXPECT_EQ(TextAt(d, "txt_code"), code);
    EXPECT_EQ(StoredJson().value("code", ""), code);
    EXPECT_EQ(backend->AdminGet("data_continue/" + code).value("uid", ""), AppUid::Get());
    Tap(d, "btn_copy");
    EXPECT_EQ(eng::services::Services::Current().clipboard().text(), code);
    Tap(d, "btn_mail");
    const auto& opened = eng::services::Services::Current().localUrls().opened();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), "mailto:input_your_mail_adress?subject=My%20Code&body=Code%0D%0A" +
                                 code);
    // The list is compared as a whole, so it also states that copying the code reports no event.
    EXPECT_EQ(Events("DataContinue"),
              (std::vector<std::string>{"Action=GENERATE_CODE", "Action=SEND_EMAIL"}));
    d->Close(false);
    Frames(3);
    // The next visit shows the stored code and makes no node.
    auto* again = OpenCode();
    // A stored code is shown at once; an issue in progress here would mean a second code.
    EXPECT_FALSE(again->IsIssuing());
    EXPECT_EQ(TextAt(again, "txt_code"), code);
    Run(10);
    // Counted after some further running, so a late second issue would be seen as well.
    EXPECT_EQ(ContinueNodes(), 1u);
    for (const auto& r : sink.Records()) EXPECT_EQ(r.message.find(code), std::string::npos) << r.message;
    // A plus sign must be escaped and a space written as %20, because mail links, unlike web
    // forms, do not read a plus as a space.
    EXPECT_EQ(dlg_continue_code::EscapeMailText("a+b c"), "a%2Bb%20c");
}

// An issue that fails stores nothing and says so; one answered after the close is kept.
TEST_F(Continuation, AFailedIssueStoresNothingAndALateOneIsKept) {
    FreshCloud();
    // Makes writes to the code's node fail, so the issue itself goes wrong while the dialog opens
    // as usual.
    Fail(Operation::Write, "data_continue");
    eng::log::TestSink sink;
    auto* d = OpenCode();
    ASSERT_TRUE(Until([&] { return !d->IsIssuing(); }));
    Frames(5);
    EXPECT_EQ(TopBox(), "SYSTEM ERROR");
    EXPECT_TRUE(sink.Contains("data_continue/<key>")) << "the failure names its node";
    // The code is the last part of the node's path, so logging the real path would reveal it. The
    // prefix has 14 characters, which makes at + 14 the first one after the slash; it must open
    // the placeholder "<key>".
    for (const auto& r : sink.Records()) {
        const auto at = r.message.find("data_continue/");
        if (at == std::string::npos) continue;
        EXPECT_EQ(r.message[at + 14], '<') << "no code in a log";
    }
    EXPECT_EQ(User().GetUserData().GetUserCode(), "");
    EXPECT_EQ(StoredJson().value("code", ""), "");
    // The error box and the code dialog both have to go before the second half opens a new dialog.
    CloseBoxes(nullptr);
    backend->ClearFaults();
    // Closed without waiting for the answer. Storing the code must therefore not depend on the
    // dialog, and the answer must not open a box either.
    auto* late = OpenCode();
    late->Close(false);
    Frames(3);
    Run(10);
    const std::string code = User().GetUserData().GetUserCode();
    EXPECT_EQ(code.size(), 20u) << "an issued code is stored without its dialog";
    EXPECT_EQ(StoredJson().value("code", ""), code);
    EXPECT_EQ(Dialogs().TopDialog(), nullptr);
}

// Texts refused on the device send no request: only key-safe codes are looked up.
TEST_F(Continuation, OnlyAKeySafeCodeIsLookedUp) {
    struct Case {
        const char* name;
        int checkLength;  // CHECK_DATA_CONTINUE_LENGTH
        std::string code;
        TextKey shown;
    };
    const auto invalid = TextKey::INVALID_INPUT_DATA_CONTINUE;
    const auto ask = TextKey::ASK_DATA_CONTINUE;
    // Length and characters are separate rules. With the length check off, "abc" passes but "a/b"
    // does not: as part of a path, data_continue/a/b would point to a deeper node and not to a
    // code. The row with the slash has exactly 20 characters, so only the character rule can
    // refuse it.
    const Case cases[] = {
        {"19 characters", 1, std::string(19, 'a'), invalid},
        {"21 characters", 1, std::string(21, 'a'), invalid},
        {"a path, length check off", 0, "a/b", invalid},
        {"a dot, length check off", 0, ".", invalid},
        {"20 with a slash", 1, "aaaaaaaaa/aaaaaaaaaa", invalid},
        {"20 key-safe", 1, "aaaaaaaaaaaaaaaaaaaa", ask},
        {"short key-safe, length check off", 0, "abc", ask},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int check = c.checkLength;
        FreshCloud(nlohmann::json{{"nick", "Tester"}}, {}, true,
                   [check](const std::string& name, std::vector<nlohmann::json>& rows) {
                       // The hook is handed tables by name; it adds its one row to this table and
                       // leaves the others as they are.
                       if (name != "CommonValueMaster") return;
                       rows.push_back({{"CommonId", 900},
                                       {"Key", "CHECK_DATA_CONTINUE_LENGTH"},
                                       {"CommonValue", std::to_string(check)},
                                       {"CommonDisp", ""},
                                       {"ETC", ""}});
                   });
        auto* d = OpenInput();
        Type(d, "input_code", c.code);
        Tap(d, "btn_continue");
        Frames(5);
        EXPECT_EQ(TopBox(), Text(c.shown));
        // Only accepted codes reach the question and, after a yes, the backend. None of them
        // exists there, so the answer is the unknown code text.
        if (c.shown == ask) {
            Answer("button_yes");
            Run(10);
            EXPECT_EQ(TopBox(), Text(TextKey::DATA_CONTINUE_ERROR_NULL)) << "unknown code";
        }
        // Neither a refusal nor a failed lookup may alter the app id, in memory or in the store.
        EXPECT_EQ(AppUid::Get(), StoredAppUid());
    }
}

TEST_F(Continuation, TheOwnCodeIsRefusedAndChangesNothing) {
    FreshCloud();
    auto* code = OpenCode();
    ASSERT_TRUE(Until([&] { return !code->IsIssuing(); }));
    // A real code is issued first, since the refusal depends on the code leading back to this
    // device's own account.
    const std::string own = User().GetUserData().GetUserCode();
    code->Close(false);
    Frames(3);
    // Taken after the code was issued, because issuing changes the save; from here on it must stay
    // the same to the character.
    const std::string before = StoredSave();
    const std::string uid = AppUid::Get();
    auto* d = OpenInput();
    Type(d, "input_code", own);
    Tap(d, "btn_continue");
    Frames(5);
    // An own code passes the first check like any other; it is refused only after the question has
    // been answered with yes.
    Answer("button_yes");
    Run(10);
    EXPECT_EQ(TopBox(), Text(TextKey::DATA_CONTINUE_ERROR_SAME));
    EXPECT_EQ(AppUid::Get(), uid);
    EXPECT_EQ(StoredSave(), before);
}

// Offline says so; signed out starts one sign-in (no message) and the button rests until
// it answers.
TEST_F(Continuation, TheInputChecksOnlineThenSignIn) {
    FreshCloud(nlohmann::json{{"nick", "Tester"}}, {}, false);
    // The player is now both offline and signed out, so the message shown tells which check comes
    // first.
    SetOnline(false);
    auto* d = OpenInput();
    Type(d, "input_code", kOtherCode);
    Tap(d, "btn_continue");
    Frames(5);
    EXPECT_EQ(TopBox(), Text(TextKey::NOT_CONNECT_INTERNET));
    // Closes the message but keeps the input dialog and the code typed into it for the taps that
    // follow.
    CloseBoxes(d);
    SetOnline(true);
    // The sign-in request gets no answer, which holds the dialog in its waiting state for as long
    // as the test needs.
    Silence(Operation::SignIn, "");
    Tap(d, "btn_continue");
    EXPECT_TRUE(d->IsSigningIn());
    Tap(d, "btn_continue");
    // Neither tap opened a box: the first only started the sign-in and the second was ignored.
    EXPECT_EQ(Dialogs().TopDialog(), d);
    // Long enough for the dialog to give up waiting; without such a limit the button would stay
    // dead after a lost answer.
    RunSeconds(16);
    EXPECT_FALSE(d->IsSigningIn()) << "an unanswered sign-in frees the button";
    backend->ClearFaults();
    Tap(d, "btn_continue");
    ASSERT_TRUE(Until([&] { return !d->IsSigningIn(); }));
    // A successful sign-in does not continue by itself. The tap before it was spent on signing in,
    // so the question needs another one.
    Tap(d, "btn_continue");
    Frames(5);
    EXPECT_EQ(TopBox(), Text(TextKey::ASK_DATA_CONTINUE));
}

// A code whose account's save cannot be loaded changes nothing here: the app id and the
// save stay, and this device's next upload leaves the other account's cloud save alone.
TEST_F(Continuation, AFailedTakeOverLeavesTheAppIdAndTheOtherAccountsSave) {
    struct Case {
        const char* name;
        bool withSave;
        bool readFails;
    };
    // The two rows fail at the same step in different ways: in the first the code is found but its
    // account has no save, in the second the save exists and reading it fails.
    for (const Case& c : {Case{"no save", false, false}, Case{"the read fails", true, true}}) {
        SCOPED_TRACE(c.name);
        FreshCloud();
        OtherAccount(c.withSave);
        if (c.readFails) Fail(Operation::Read, "userinfo");
        const std::string uid = AppUid::Get();
        const std::string before = StoredSave();
        // Kept for the comparison after the upload. In the row without a save, the upload must not
        // create one there.
        const auto otherCloud = backend->AdminGet(std::string("userinfo/") + kOtherUid);
        auto* d = OpenInput();
        Type(d, "input_code", kOtherCode);
        Tap(d, "btn_continue");
        Frames(5);
        Answer("button_yes");
        ASSERT_TRUE(Until([&] { return !d->IsContinuing(); }));
        Frames(5);
        EXPECT_EQ(TopBox(), "SYSTEM ERROR");
        // The id is checked in memory and in the store, since a switch made before the save had
        // loaded could remain in either.
        EXPECT_EQ(AppUid::Get(), uid);
        EXPECT_EQ(StoredAppUid(), uid);
        EXPECT_EQ(StoredSave(), before);
        // The upload below has to succeed; otherwise an untouched cloud save would prove nothing.
        backend->ClearFaults();
        // Stays empty until the callback runs, so waiting for an answer is kept apart from judging
        // it.
        std::optional<UserDataManager::ServerSaveResult> saved;
        User().SaveToServer([&](auto r) { saved = r; });
        ASSERT_TRUE(Until([&] { return saved.has_value(); }));
        EXPECT_EQ(*saved, UserDataManager::ServerSaveResult::Done);
        EXPECT_EQ(backend->AdminGet(std::string("userinfo/") + kOtherUid), otherCloud);
        // The upload did arrive, under this device's own id and with its own nick.
        EXPECT_EQ(backend->AdminGet("userinfo/" + uid).value("nick", ""), "Tester");
    }
}

// While the record or the save loads, a second tap starts nothing.
TEST_F(Continuation, OneTakeOverAtATime) {
    FreshCloud();
    OtherAccount();
    auto* d = OpenInput();
    Type(d, "input_code", kOtherCode);
    Tap(d, "btn_continue");
    Frames(5);
    Answer("button_yes");
    // Checked right after the answer and before any further frames, while the take-over is certain
    // to be pending.
    ASSERT_TRUE(d->IsContinuing());
    EXPECT_FALSE(ButtonAt(d, "btn_continue")->interactable());
    Tap(d, "btn_continue");
    // The one overlay hides at another request's end; the button made tappable again
    // still starts nothing while a take-over runs.
    GameContext::NetworkLoading().Hide();
    // With the overlay hidden and the button enabled again, only the dialog's own record of a
    // running take-over is left to stop the tap.
    ButtonAt(d, "btn_continue")->SetInteractable(true);
    Tap(d, "btn_continue");
    Frames(5);
    EXPECT_EQ(TopBox(), "") << "no second question";
    ASSERT_TRUE(Until([&] { return TopBox() == Text(TextKey::DATA_CONTINUE_COMPLETE); }));
    // Exactly one event for several taps: the take-over ran once.
    EXPECT_EQ(Events("DataContinue"), (std::vector<std::string>{"Action=CONTINUE"}));
}

// The take-over: this device gets the other device's progress and app id and restarts at
// the title; its uploads now reach that account's cloud save.
TEST_F(Continuation, ATakeOverReachesTheTitleWithTheOtherDevicesProgressAndUid) {
    FreshCloud();
    // The restart at the end loads the title scene, which must be registered by then.
    Scene::RegisterScenes();
    OtherAccount();
    // Set to 1 so that the reset to 0 can be seen. The later read also uses 1 as its default, so a
    // missing entry would fail the check as well.
    GameContext::Prefs().SetInt(dlg_continue_input::kGameCenterCheckKey, 1);
    auto* d = OpenInput();
    Type(d, "input_code", kOtherCode);
    Tap(d, "btn_continue");
    Frames(5);
    Answer("button_yes");
    ASSERT_TRUE(Until([&] { return TopBox() == Text(TextKey::DATA_CONTINUE_COMPLETE); }));
    // Id and save have already changed while the completion box is still open; the restart follows
    // only when it is answered.
    EXPECT_EQ(AppUid::Get(), kOtherUid);
    EXPECT_EQ(StoredAppUid(), kOtherUid);
    EXPECT_EQ(StoredJson().value("nick", ""), "Elder");
    EXPECT_EQ(StoredJson().value("gem", 0), 777);
    EXPECT_EQ(GameContext::Prefs().GetInt(dlg_continue_input::kGameCenterCheckKey, 1), 0);
    Answer("button_ok");
    ASSERT_TRUE(
        Until([] { return eng::SceneManager::Current().GetActiveScene().name() == "ScTitle"; }));
    // The restart must leave no dialog behind, the input dialog included.
    EXPECT_EQ(Dialogs().OpenCount(), 0);
    // One gem on top of the 777 taken over makes the upload recognisable: the other account's
    // cloud save must read 778 afterwards, which shows both the new target and the right to write
    // there.
    User().AddGem(1);
    std::optional<UserDataManager::ServerSaveResult> saved;
    User().SaveToServer([&](auto r) { saved = r; });
    ASSERT_TRUE(Until([&] { return saved.has_value(); }));
    EXPECT_EQ(*saved, UserDataManager::ServerSaveResult::Done) << "the handover gave the claim";
    EXPECT_EQ(backend->AdminGet(std::string("userinfo/") + kOtherUid).value("gem", 0), 778);
}

}  // namespace
}  // namespace Brevik::testing
