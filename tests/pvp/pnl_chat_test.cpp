// The world chat panel and the chat user dialog on the battle screen the battle scene builds
// from its template, over the embedded backend with the game's rules: taps go through the
// event system, frames run on the harness's manual clock.
#include "pvp/pnl_chat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "app/app_uid.h"
#include "app/battle/sc_battle.h"
#include "app/save_dictionary.h"
#include "battle/battle_chat_line.h"
#include "battle/battle_main.h"
#include "battle/harness/battle_harness.h"
#include "data/game_context.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "data/prefs_store.h"
#include "foundation/time/remote_config_manager.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/ui/ugui_dialogs.h"
#include "net/chat_channel_service.h"
#include "net/cloud_backend.h"
#include "net/cloud_fixture.h"
#include "net/remote_switches.h"
#include "platform/cloud/local_backend.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/runtime/fixed_step_runner.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/list_view.h"
#include "platform/ui/pointer_driver.h"
#include "platform/ui/text.h"
#include "player/user_data_manager.h"
#include "pvp/dlg_chat_user.h"

namespace Brevik {
namespace {

using GameDefine::TextKey;
using nlohmann::json;

// The nick here is the name the echo test later expects on the player's own lines. Team 1 names
// monster uid 11, so the entry in "monsters" and the one in "unit_teams" must keep the same uid,
// and "cur_team" the same team id, when this save is changed.
json PlayerSave() {
    return {{"nick", "Mira"},
            {"exp", 40},
            {"cur_map", 1},
            {"last_map", 1},
            {"last_stage", 4},
            {"cur_team", 1},
            {"monsters",
             {{{"uid", 11}, {"id", "mon_goblin"}, {"level", 5}, {"ev_count", 0}, {"add_lv", 0}}}},
            {"unit_teams", {{{"unitId", 1}, {"units", {11}}}}}};
}

// Tests call Fresh, then Open, then tap, or call Shown for all three. Fresh fills backend,
// session, root, scene and panel, and Open needs the scene that Fresh found. The helpers return
// void because gtest's ASSERT macros can only be used in functions that do, so results travel
// through the fields.
class ChatPanelTest : public ::testing::Test {
  protected:
    // Seconds divides by this, so a wait is counted in steps of a sixtieth of a second and no real
    // time passes.
    static constexpr float kFrame = 1.0f / 60.0f;

    ChatPanelTest() {
        std::random_device rd;
        paths.streamingAssets = std::filesystem::path(BREVIK_BINARY_DIR) / "StreamingAssets";
        paths.resources = std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";
        // The random suffix gives each fixture its own folder, so the saves and the backend's data
        // from one test are not found by another, even when several test processes run at once.
        paths.scratch =
            std::filesystem::temp_directory_path() / ("brevik-chat-test-" + std::to_string(rd()));
        std::filesystem::create_directories(paths.scratch);
    }
    ~ChatPanelTest() override {
        // The subscription goes first because its callback writes to heard through this. The
        // fixture's share of the backend goes before the session because the backend's clock
        // functions hold a plain pointer to the session's runtime.
        sub = {};
        backend.reset();
        session.reset();
        // With an error code, remove_all reports a failure instead of throwing, which matters in a
        // destructor, where an escaping exception ends the process.
        std::error_code ec;
        std::filesystem::remove_all(paths.scratch, ec);
    }

    // A run on the battle scene (not started) over a ready, signed-in backend holding
    // `remote` as its remote configuration; `prefs` runs before the scene loads.
    void Fresh(const json& remote = json::object(), const std::function<void()>& prefs = {}) {
        BattleScenario scenario;
        scenario.frameLimit = 10;
        // The session comes before everything else in Fresh, since its runtime supplies the clock
        // handed to the backend further down.
        session = std::make_unique<BattleHarnessSession>(scenario, paths);
        GameContext::MasterDatabase().Open();
        GameContext::LocalizeManager().Open();
        // The player data is written and saved before InitManagers, so the save is already in
        // place when the managers are set up.
        SaveDictionary store(UserDataManager::kStoreName);
        store.SetRaw(UserDataManager::kPlayerDataKey, PlayerSave().dump());
        store.Save();
        GameContext::InitManagers();
        GameContext::DialogManager().Init();
        eng::cloud::LocalBackendOptions o;
        // With polled delivery, results come when Poll is called, which Frames does once per step.
        // A wait that does not go through Frames would see nothing arrive.
        o.delivery = eng::cloud::Delivery::Polled;
        o.rules = testing::ShippedRules();
        o.deviceId = AppUid::Get();
        o.seed = 7;
        eng::Runtime* runtime = &session->runtime();
        // Both clocks read the runtime, so backend time moves with the stepped frames and the five
        // second send limit can be tested without sleeping.
        o.monotonicSeconds = [runtime] { return runtime->clock().Monotonic(); };
        o.utcNow = [runtime] { return runtime->clock().UtcNow(); };
        backend = std::make_shared<eng::cloud::LocalBackend>(paths.scratch / "cloud", o);
        // The remote configuration is in place before the backend is handed over and initialized,
        // so the first fetch can already find it.
        backend->WriteRemoteConfig(WithMe(remote));
        cloud().UseBackend(backend);
        auto init = cloud().Initialize();
        ASSERT_TRUE(Until([&] { return init.IsCompleted(); }));
        ASSERT_TRUE(cloud().IsReady());
        bool signedIn = false;
        // The callback receives an empty optional when there is no user, so signedIn turns true
        // only for a real sign-in, and the wait below then fails instead of carrying on without a
        // user.
        cloud().EnsureSignedIn([&](std::optional<eng::cloud::User> u) { signedIn = u.has_value(); });
        ASSERT_TRUE(Until([&] { return signedIn; }));
        // This runs after InitManagers, so preferences and the language can be set through
        // GameContext, and before the scene loads, so the panel's set-up already sees them.
        if (prefs) prefs();
        eng::SceneManager::Current().Register(
            ScBattle::kMainSceneName, [](eng::Scene) { eng::GameObject::Create("main_root"); });
        ScBattle::Register();
        eng::SceneManager::Current().LoadScene(ScBattle::kSceneName);
        // One frame is run after the load before the scene's root is looked up by name.
        Frames(1);
        root = eng::GameObject::Find("ScBattle(Clone)");
        ASSERT_NE(root, nullptr);
        scene = root->GetComponent<ScBattle>();
        panel = Find("MainCanvas/pnl_chat")->GetComponent<pnl_chat>();
        ASSERT_NE(panel, nullptr) << "the template attaches the panel";
        // heard collects what is published from here on. Lines that are only stored in the
        // service's message list do not show up in it, so tests check the two separately.
        sub = chat().GetMessageStream().Subscribe(
            [this](const ChatMessage& m) { heard.push_back(m.GetText()); });
    }
    void Open() {
        BattleSceneArgs args;
        args.mode = GameDefine::BattleMode::NORMAL;
        args.id = 1;
        args.subId = 1;
        // A fixed seed keeps the battle behind the panel the same from run to run.
        args.seed = 5;
        scene->Init(args);
        ASSERT_NE(scene->battle(), nullptr);
        // The hook answers true to each scene move the battle asks for and loads nothing itself.
        scene->battle()->SetSceneMoveHook([](const std::string&, std::any) { return true; });
        Frames(2);
    }
    // Fresh and Open, then the panel shown by a tap on btn_chat.
    void Shown(const json& remote = json::object(), const std::function<void()>& prefs = {}) {
        Fresh(remote, prefs);
        Open();
        Tap("MainCanvas/btn_chat");
        Seconds(0.3f);
    }

    // The remote values with "<me>" standing for the device's app id.
    static json WithMe(json value) {
        if (value.is_string() && value.get<std::string>() == "<me>") return AppUid::Get();
        // Ranging over a json object visits its values, so keys are kept and only values are
        // replaced, at any depth. {"black": [{"uid": "<me>"}]} goes object, array, object, string,
        // and the last step returns the app id. Numbers, booleans and null fall through unchanged.
        if (value.is_structured())
            for (auto& item : value) item = WithMe(item);
        return value;
    }
    static CloudBackend& cloud() { return GameContext::CloudBackend(); }
    static ChatChannelService& chat() { return GameContext::ChatChannel(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Polling comes before the step, so whatever the backend delivers is there for the
            // frame that follows it.
            backend->Poll();
            session->runner().Run(1);
        }
    }
    // The condition is tested before each frame, so one that already holds costs no frames. The
    // default limit of 600 frames is ten seconds of game time. The last call to done() counts a
    // change made by the final frame.
    bool Until(const std::function<bool()>& done, int most = 600) {
        for (int i = 0; i < most && !done(); ++i) Frames(1);
        return done();
    }
    // Adding 0.5 rounds to the nearest frame: 0.3 s gives 18 frames and 5.1 s gives 306. A bare
    // cast could drop a frame when the division lands just under a whole number.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    // Paths start below the scene's root object. Inactive objects are found as well, which lets
    // tests ask whether the hidden panel is active.
    eng::GameObject* Find(const std::string& path) const {
        eng::Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // The two frames after the tap give the handlers, and any dialog they open, time to take
    // effect before the test looks.
    void TapObject(const eng::GameObject& go) {
        eng::ui::PointerDriver::ForCurrent().Tap(go);
        Frames(2);
    }
    void Tap(const std::string& path) {
        eng::GameObject* go = Find(path);
        ASSERT_NE(go, nullptr) << path;
        TapObject(*go);
    }
    // A peer's line, written as the operator tools would (the backend's own write).
    void PeerLine(const std::string& key, const std::string& text, const std::string& uid = "peer-2",
                  int icon = 0) {
        // "t_id" is left out when icon is 0, so a default line carries no icon field at all. The
        // keys used by the tests all have four digits, so their order as text matches their order
        // as numbers.
        json line{{"uid", uid}, {"msg", text}, {"nick", "Rin"}};
        if (icon != 0) line["t_id"] = icon;
        ASSERT_TRUE(backend->AdminSet(Channel() + "/" + key, line).ok());
    }
    // The path follows the language set at the time of the call: Korean has its own channel and
    // any other language uses "Eng". Call it after Fresh, once the language has been chosen.
    static std::string Channel() {
        return "chat/" +
               std::string(GameContext::UserDataManager().GetLanguage() == GameDefine::Language::Kor
                               ? "Kor"
                               : "Eng") +
               "/channel_1";
    }
    static std::string Sys(TextKey key) { return GameContext::LocalizeManager().GetSystemText(key); }
    // Tests pass a fallback that differs from the value they expect, so a preference that was
    // never written cannot pass for one that was. The -1 in the first test works the other way
    // round: getting it back shows that nothing was stored.
    static int Pref(const char* key, int fallback) { return GameContext::Prefs().GetInt(key, fallback); }
    // The cell showing line i (null when it is not shown).
    pnl_chat_item* Cell(int i) const {
        // Cells are named after the index of the line they show. An inactive cell counts as not
        // shown, even if its name still matches.
        eng::Transform* t = panel->scroller_()->transform()->Find("viewport/content/Cell_" + std::to_string(i));
        if (t == nullptr || !t->gameObject()->activeSelf()) return nullptr;
        return t->gameObject()->GetComponent<pnl_chat_item>();
    }
    // Only the topmost dialog is looked at, and its text must match in the current language. With
    // no dialog open the cast yields null and the answer is false.
    static bool BoxOpen(TextKey key) {
        auto* top = GameContext::DialogManager().TopDialog();
        auto* ok = dynamic_cast<Core::Dialog::UGUI::DefaultOk*>(top);
        return ok && ok->txt_desc_() && ok->txt_desc_()->text() == Sys(key);
    }
    static Core::Dialog::UGUI::DefaultYesNo* Question() {
        return dynamic_cast<Core::Dialog::UGUI::DefaultYesNo*>(GameContext::DialogManager().TopDialog());
    }
    // This gives null while a question or message box lies on top of the user dialog, so a test
    // that needs the dialog during a question keeps the pointer from before.
    static dlg_chat_user* UserDialog() {
        return dynamic_cast<dlg_chat_user*>(GameContext::DialogManager().TopDialog());
    }
    void CloseTop() {
        if (auto* top = GameContext::DialogManager().TopDialog()) top->Close(false);
        Frames(2);
    }

    HarnessPaths paths;
    std::unique_ptr<BattleHarnessSession> session;
    std::shared_ptr<eng::cloud::LocalBackend> backend;
    // root, scene and panel point into the loaded scene and are not owned here. Each call of Fresh
    // sets them again, and they are stale once the session is reset.
    eng::GameObject* root = nullptr;
    ScBattle* scene = nullptr;
    pnl_chat* panel = nullptr;
    std::vector<std::string> heard;
    eng::rx::Subscription sub;
};

// ---- set-up and showing ---------------------------------------------------------------

TEST_F(ChatPanelTest, AFirstBattleWithoutTheChatShownConnectsNothing) {
    Fresh();
    Open();
    EXPECT_TRUE(panel->isSetUp()) << "set up by the battle scene";
    // Eight seconds are 480 frames, enough for a delayed connect to show itself.
    Seconds(8);
    EXPECT_FALSE(chat().IsListening());
    EXPECT_FALSE(cloud().IsOnline());
    EXPECT_FALSE(Find("MainCanvas/pnl_chat")->activeSelf());
    EXPECT_EQ(Pref(pnl_chat::kDisconnectPref, -1), -1) << "never switched";
}

TEST_F(ChatPanelTest, TheFirstShowingSwitchesChatOnAndConnects) {
    Shown();
    EXPECT_TRUE(panel->IsOpen()) << "btn_chat's template action shows the panel";
    EXPECT_EQ(Pref(pnl_chat::kFirstPref, 0), 1);
    // The fallback of 1 means the preference must really have been stored as 0 by the first
    // showing.
    EXPECT_EQ(Pref(pnl_chat::kDisconnectPref, 1), 0);
    EXPECT_TRUE(chat().IsListening());
    EXPECT_TRUE(panel->input()->interactable());
    EXPECT_TRUE(panel->sendButton()->interactable());
    EXPECT_EQ(panel->switchLabel()->text(), Sys(TextKey::DISCONNECT));
    const auto& lines = chat().GetMessages();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().GetText(), Sys(TextKey::CHAT_CONNECTED));
    EXPECT_EQ(panel->cellCount(), static_cast<int>(lines.size()));
    // The last index is checked because a reload that stopped short would still have made the
    // earlier cells.
    ASSERT_NE(Cell(static_cast<int>(lines.size()) - 1), nullptr) << "every line has its cell";
    EXPECT_EQ(Cell(0)->cellIdentifier(), "chat_gm") << "notices take the operator template";
}

TEST_F(ChatPanelTest, TheTickerForwardsItsTapToTheChatButton) {
    Fresh();
    Open();
    auto* line = Find("MainCanvas/chat_line")->GetComponent<BattleChatLine>();
    ASSERT_NE(line, nullptr);
    // The tap goes to the ticker's own button, not to btn_chat, so the panel opens only if the
    // ticker passes the tap on.
    Tap("MainCanvas/chat_line/btn_main");
    Seconds(0.3f);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_FALSE(line->HasQueued()) << "showing clears the ticker";
    Tap("MainCanvas/pnl_chat/btn_close");
    Seconds(0.3f);
    EXPECT_FALSE(Find("MainCanvas/pnl_chat")->activeSelf()) << "hidden after its fade";
    EXPECT_TRUE(chat().IsListening()) << "the remote switch is off: hiding keeps the channel";
}

TEST_F(ChatPanelTest, TheSwitchDisconnectsAndReconnects) {
    Shown();
    // Text is typed first so that the later check for an empty input shows that the switch cleared
    // it.
    panel->input()->SetText("half a line");
    Tap("MainCanvas/pnl_chat/btn_disconnect");
    EXPECT_FALSE(chat().IsListening());
    EXPECT_EQ(Pref(pnl_chat::kDisconnectPref, 0), 1);
    EXPECT_EQ(panel->input()->text(), "") << "the input is emptied";
    EXPECT_FALSE(panel->input()->interactable());
    EXPECT_FALSE(panel->sendButton()->interactable());
    EXPECT_EQ(panel->switchLabel()->text(), Sys(TextKey::RECONNECT));
    EXPECT_EQ(panel->placeholder()->text(), Sys(TextKey::CHAT_DISCONNECTED));
    EXPECT_EQ(chat().GetMessages().back().GetText(), Sys(TextKey::CHAT_DISCONNECTED));
    EXPECT_EQ(heard.back(), Sys(TextKey::CHAT_DISCONNECTED)) << "published while shown";
    Tap("MainCanvas/pnl_chat/btn_disconnect");
    EXPECT_TRUE(chat().IsListening());
    EXPECT_EQ(panel->switchLabel()->text(), Sys(TextKey::DISCONNECT));
}

TEST_F(ChatPanelTest, AnOwnLineEchoesAndASecondWithinFiveSecondsWaits) {
    Shown();
    panel->input()->SetText("hello all");
    Tap("MainCanvas/pnl_chat/btn_send");
    // The own line is not expected at once: it counts as heard only when it comes back on the
    // message stream.
    ASSERT_TRUE(Until([&] { return !heard.empty() && heard.back() == "hello all"; }));
    EXPECT_EQ(chat().GetMessages().back().GetUid(), AppUid::Get());
    EXPECT_EQ(chat().GetMessages().back().GetNick(), "Mira");
    EXPECT_EQ(panel->input()->text(), "");
    panel->input()->SetText("again");
    // Only a few frames have passed since the first line, so this tap falls well inside the five
    // seconds and must bring up the waiting notice.
    Tap("MainCanvas/pnl_chat/btn_send");
    EXPECT_TRUE(BoxOpen(TextKey::WAIT_CHAT));
    EXPECT_EQ(panel->input()->text(), "again") << "the input stays";
    CloseTop();
    // 5.1 s is 306 frames, just past the 300 that make up five seconds.
    Seconds(5.1f);
    Tap("MainCanvas/pnl_chat/btn_send");
    EXPECT_TRUE(Until([&] { return heard.back() == "again"; })) << "after 5 s it goes";
}

TEST_F(ChatPanelTest, APlayerOnTheStopListWithAnEmptyTextGetsChatBlocked) {
    json remote;
    // The player is the second entry, so the search has to go past "someone". Only the list is
    // given and no text with it, which is the case where the standard blocked message is expected.
    remote["chat_stop"] = {{"black", {{{"uid", "someone"}}, {{"uid", "<me>"}}}}};
    Shown(remote);
    ASSERT_TRUE(chat().IsListening());
    panel->input()->SetText("let me speak");
    Tap("MainCanvas/pnl_chat/btn_send");
    EXPECT_TRUE(BoxOpen(TextKey::CHAT_BLOCKED));
    EXPECT_FALSE(chat().IsListening()) << "the channel is left";
    EXPECT_EQ(Pref(pnl_chat::kDisconnectPref, 0), 1);
    EXPECT_EQ(panel->input()->text(), "let me speak") << "nothing sent";
    // A path that holds nothing reads as null, and a null json value has size 0, so this shows
    // that the line never reached the channel.
    EXPECT_EQ(backend->AdminGet(Channel()).size(), 0u);
}

TEST_F(ChatPanelTest, TheRemoteSwitchKeepsTheSetUpFromConnectingAndHidingDisconnects) {
    const json closed = {{"open_close", {{"close_chat_backend", 1}}}};
    // These are the two values a first showing leaves behind, so the panel starts as it would for
    // a player who has already used the chat.
    const auto chatOn = [] {
        GameContext::Prefs().SetInt(pnl_chat::kFirstPref, 1);
        GameContext::Prefs().SetInt(pnl_chat::kDisconnectPref, 0);
    };
    Fresh(closed, chatOn);
    Open();
    EXPECT_FALSE(chat().IsListening()) << "no connect at set-up";
    Tap("MainCanvas/btn_chat");
    EXPECT_TRUE(chat().IsListening()) << "showing with chat on connects";
    Tap("MainCanvas/pnl_chat/btn_close");
    // Tap runs only two frames, fewer than the 0.3 s other tests allow for the fade, so the
    // channel has to be left early in the hiding and not at its end.
    EXPECT_FALSE(chat().IsListening()) << "hiding disconnects";
}

TEST_F(ChatPanelTest, WithChatOnTheSetUpConnects) {
    // This uses the same preferences as the test before but leaves the remote switch out, so the
    // set-up alone must connect, with no tap on btn_chat.
    Fresh(json::object(), [] {
        GameContext::Prefs().SetInt(pnl_chat::kFirstPref, 1);
        GameContext::Prefs().SetInt(pnl_chat::kDisconnectPref, 0);
    });
    Open();
    EXPECT_TRUE(chat().IsListening());
}

// ---- the list ---------------------------------------------------------------------------

TEST_F(ChatPanelTest, ALineArrivingWhileReadingOlderLinesWaitsUntilTheReaderIsBack) {
    Shown();
    // One at a time: the channel's query holds its newest lines only.
    for (int i = 0; i < 20; ++i) {
        // Keys run from 1000 to 1019, and the three frames after each write let a line arrive
        // before the next one is written.
        PeerLine(std::to_string(1000 + i), "line " + std::to_string(i));
        Frames(3);
    }
    ASSERT_TRUE(Until([&] { return heard.back() == "line 19"; }));
    auto* list = panel->scroller_();
    // The scroll positions below mean something only when the list is longer than its view, so
    // this has to hold first.
    ASSERT_TRUE(panel->IsListOverflowing(panel->cellCount()));
    EXPECT_NEAR(list->normalizedScrollPosition(), 1.0f, 0.001f) << "the last line at the bottom";
    struct Case {
        float at;
        bool waits;
    };
    // Starting at 2000 keeps the new keys behind 1000 to 1019, so the added lines come last in the
    // channel.
    int key = 2000;
    // The cases close in on the limit for a line that arrives: at 0.92 the reader still counts as
    // reading older lines, at 0.93 the list follows to the end.
    for (const Case& c : {Case{0.5f, true}, Case{0.92f, true}, Case{0.93f, false}}) {
        SCOPED_TRACE(c.at);
        list->SetNormalizedScrollPosition(c.at);
        Frames(1);
        PeerLine(std::to_string(key++), "new");
        ASSERT_TRUE(Until([&] { return panel->cellCount() == static_cast<int>(chat().GetMessages().size()); }));
        Frames(2);
        EXPECT_EQ(panel->newLinesWaiting(), c.waits);
        // When the view stays put, the position as a share of the whole still drops a little,
        // because the list has grown by one line. The tolerance of 0.02 below allows for that.
        const float expected = c.waits ? c.at : 1.0f;
        EXPECT_NEAR(list->normalizedScrollPosition(), expected, 0.02f)
            << (c.waits ? "the view stays" : "jumps to the last");
    }
    list->SetNormalizedScrollPosition(0.5f);
    Frames(1);
    PeerLine(std::to_string(key++), "while away");
    ASSERT_TRUE(Until([&] { return panel->newLinesWaiting(); }));
    // Coming back has a stricter limit than the one for an arriving line: 0.97 still leaves the
    // new line waiting, 0.98 releases it. The half second gives the panel 30 frames to react in
    // either case.
    list->SetNormalizedScrollPosition(0.97f);
    Seconds(0.5f);
    EXPECT_TRUE(panel->newLinesWaiting()) << "0.97 is not back at the bottom";
    list->SetNormalizedScrollPosition(0.98f);
    Seconds(0.5f);
    EXPECT_FALSE(panel->newLinesWaiting());
    EXPECT_NEAR(list->normalizedScrollPosition(), 1.0f, 0.001f);
    EXPECT_NE(Cell(panel->cellCount() - 1), nullptr) << "the new line is shown";
}

TEST_F(ChatPanelTest, AListShorterThanTheViewReloadsAtTheTopWithoutAJump) {
    Shown();
    PeerLine("1000", "one");
    ASSERT_TRUE(Until([&] { return heard.back() == "one"; }));
    Frames(2);
    ASSERT_FALSE(panel->IsListOverflowing(panel->cellCount()));
    // This is the plain scroll offset and not the share from 0 to 1 used in the test above, so 0
    // means the top of the list.
    EXPECT_FLOAT_EQ(panel->scroller_()->scrollPosition(), 0.0f);
    EXPECT_NE(Cell(0), nullptr);
    EXPECT_NE(Cell(panel->cellCount() - 1), nullptr);
}

TEST_F(ChatPanelTest, CellsShowLinesAsPlainTextWithASafeIcon) {
    Shown();
    // The index is taken from the master data, so the test keeps working when the monster table
    // changes.
    const int known = GameContext::MasterDatabase().IndexedMonsters.front()->MonsterIndex;
    PeerLine("1000", "<size=200>big</size>", "peer-2", 4242);
    Frames(3);
    PeerLine("1001", "mine is known", "peer-3", known);
    Frames(3);
    // The uid "gm" is what picks the operator template for a peer's line, as the last checks show.
    PeerLine("1002", "from the team", "gm");
    ASSERT_TRUE(Until([&] { return heard.back() == "from the team"; }));
    Frames(2);
    // The three lines sent above are the last three cells, so they are counted from the end.
    // Whatever notices come before them does not matter.
    const int n = panel->cellCount();
    pnl_chat_item* markup = Cell(n - 3);
    ASSERT_NE(markup, nullptr);
    EXPECT_EQ(markup->msgText()->text(), "Rin : <size=200>big</size>");
    EXPECT_FALSE(markup->msgText()->supportRichText()) << "markup shows as text";
    EXPECT_EQ(markup->iconSprite(), "default_icon") << "an index no monster has";
    EXPECT_EQ(markup->frameImage()->color(), eng::Color::white());
    EXPECT_EQ(Cell(n - 2)->iconSprite(),
              GameContext::MasterDatabase().IndexedMonsters.front()->ResourceName);
    EXPECT_EQ(Cell(n - 1)->cellIdentifier(), "chat_gm") << "the operator template";
    EXPECT_EQ(Cell(n - 3)->cellIdentifier(), "chat");
}

TEST_F(ChatPanelTest, ATappedLineOpensTheUserDialogOnlyForAnotherPlayerOutsideEnglish) {
    struct Case {
        GameDefine::Language language;
        bool own;
        bool opens;
    };
    // The three cases change one thing at a time from the first, which is the only one that opens
    // the dialog: first the sender, then the language.
    for (const Case& c : {Case{GameDefine::Language::Kor, false, true},
                          Case{GameDefine::Language::Kor, true, false},
                          Case{GameDefine::Language::Eng, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.language) * 10 + c.own);
        Fresh(json::object(), [&] { GameContext::UserDataManager().SetLanguage(c.language); });
        Open();
        Tap("MainCanvas/btn_chat");
        PeerLine("1000", "tap me", c.own ? AppUid::Get() : "peer-2");
        ASSERT_TRUE(Until([&] { return !heard.empty() && heard.back() == "tap me"; }));
        Frames(2);
        // The first cell holds a notice made by the service on connecting, so it serves as the
        // line without a sender.
        ASSERT_TRUE(Cell(0)->data().IsSystem());
        TapObject(*Cell(0)->mainButton()->gameObject());
        EXPECT_EQ(UserDialog(), nullptr) << "a notice of the service is nobody's";
        pnl_chat_item* cell = Cell(panel->cellCount() - 1);
        ASSERT_NE(cell, nullptr);
        TapObject(*cell->mainButton()->gameObject());
        EXPECT_EQ(UserDialog() != nullptr, c.opens);
        // This is the destructor's order, repeated because each case builds its own session. heard
        // must be emptied too, or the old "tap me" would end the next case's wait before its line
        // arrives.
        sub = {};
        heard.clear();
        backend.reset();
        session.reset();
    }
}

// ---- the chat user dialog ----------------------------------------------------------------

TEST_F(ChatPanelTest, TheUserDialogMutesAfterAQuestionAndUnmutesAtOnce) {
    // The dialog does not open in English, so the tests of it switch to Korean before the scene
    // loads.
    Fresh(json::object(), [] { GameContext::UserDataManager().SetLanguage(GameDefine::Language::Kor); });
    Open();
    Tap("MainCanvas/btn_chat");
    PeerLine("1000", "first", "peer-2");
    Frames(3);
    PeerLine("1001", "second", "peer-2");
    ASSERT_TRUE(Until([&] { return heard.size() >= 2 && heard.back() == "second"; }));
    Frames(2);
    const int n = panel->cellCount();
    const auto openFrom = [&](int i) {
        TapObject(*Cell(i)->mainButton()->gameObject());
        return UserDialog();
    };
    // "first" is the second cell from the end and "second" the last. Both come from peer-2, which
    // is needed later to show that muting goes by sender and not by line.
    dlg_chat_user* dialog = openFrom(n - 2);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->descText()->text(), "first");
    EXPECT_EQ(dialog->blockLabel()->text(), Sys(TextKey::BUTTON_CHAT_MUTE_USER));
    dialog->OnMaskClicked();
    Frames(2);
    EXPECT_EQ(UserDialog(), dialog) << "a tap on the mask does not close it";
    TapObject(*dialog->blockButton()->gameObject());
    ASSERT_NE(Question(), nullptr);
    TapObject(*Question()->button_no_()->gameObject());
    // The question gets 30 frames to close, so that the next tap lands on the user dialog below
    // it.
    Seconds(0.5f);
    EXPECT_EQ(chat().GetMutedUsers().count("peer-2"), 0u) << "no leaves the sender heard";
    EXPECT_EQ(dialog->blockLabel()->text(), Sys(TextKey::BUTTON_CHAT_MUTE_USER));
    TapObject(*dialog->blockButton()->gameObject());
    TapObject(*Question()->button_yes_()->gameObject());
    Seconds(0.5f);
    EXPECT_EQ(chat().GetMutedUsers().count("peer-2"), 1u);
    TapObject(*dialog->okButton()->gameObject());
    Seconds(0.5f);
    EXPECT_EQ(UserDialog(), nullptr);
    dialog = openFrom(n - 1);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->blockLabel()->text(), Sys(TextKey::BUTTON_CHAT_MUTE_USER_RELEASE))
        << "another line of the muted sender";
    // The line is written while its sender is muted. After half a second it would have been
    // delivered, so its absence from heard comes from the mute and not from a short wait.
    PeerLine("1002", "muted now", "peer-2");
    Seconds(0.5f);
    EXPECT_NE(heard.back(), "muted now");
    TapObject(*dialog->blockButton()->gameObject());
    EXPECT_EQ(Question(), nullptr) << "unmuting asks nothing";
    EXPECT_EQ(chat().GetMutedUsers().count("peer-2"), 0u);
    EXPECT_EQ(dialog->blockLabel()->text(), Sys(TextKey::BUTTON_CHAT_MUTE_USER));
}

TEST_F(ChatPanelTest, TheUserDialogReportsAfterYesOnly) {
    Fresh(json::object(), [] { GameContext::UserDataManager().SetLanguage(GameDefine::Language::Kor); });
    Open();
    Tap("MainCanvas/btn_chat");
    PeerLine("1000", "rude words", "peer-2");
    ASSERT_TRUE(Until([&] { return !heard.empty() && heard.back() == "rude words"; }));
    Frames(2);
    TapObject(*Cell(panel->cellCount() - 1)->mainButton()->gameObject());
    dlg_chat_user* dialog = UserDialog();
    ASSERT_NE(dialog, nullptr);
    TapObject(*dialog->reportButton()->gameObject());
    TapObject(*Question()->button_no_()->gameObject());
    Seconds(0.5f);
    // Reports are stored under the reporter's own app id, and null shows that answering no wrote
    // nothing.
    EXPECT_TRUE(backend->AdminGet("chat_report/" + AppUid::Get()).is_null());
    TapObject(*dialog->reportButton()->gameObject());
    TapObject(*Question()->button_yes_()->gameObject());
    ASSERT_TRUE(Until([&] { return BoxOpen(TextKey::REPORT_COMPLETE); }));
    const json report = backend->AdminGet("chat_report/" + AppUid::Get());
    // value() returns the empty default when a field is absent, so an incomplete report fails the
    // comparison instead of throwing.
    EXPECT_EQ(report.value("uid", ""), "peer-2");
    EXPECT_EQ(report.value("msg", ""), "rude words");
    CloseTop();
    Seconds(0.5f);
    // The pointer taken before the report must again be the topmost dialog, so a closed and
    // reopened dialog would not do.
    EXPECT_EQ(UserDialog(), dialog) << "the dialog stays open";
}

}  // namespace
}  // namespace Brevik
