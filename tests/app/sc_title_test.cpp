// The title scene as the game reaches it: a Runtime booted through the scene table on a
// manual clock, the start button tapped through the pointer driver, the local game
// services scripted: offline start, the wait for the configuration, forced and optional
// updates, failing and late sign-ins (one outcome each), the account link (new, settled,
// another id, a stop mid-read), a save kept aside at start, and the monsters it shows.
#include "app/title/sc_title.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/app_uid.h"
#include "app/entry/sc_entry.h"
#include "app/network_loading_indicator.h"
#include "app/scene_table.h"
#include "app/title/go_title_monster.h"
#include "battle_view/skeleton_character.h"
#include "data/game_context.h"
#include "data/master_database.h"
#include "data/master_database_fixture.h"
#include "data/prefs_store.h"
#include "data/game_settings.h"
#include "data/local_database_file.h"
#include "platform/docdb/database.h"
#include "foundation/time/time_scale_control.h"
#include "foundation/ui/scene_mover.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/game_services.h"
#include "net/cloud_backend.h"
#include "platform/cloud/local_backend.h"
#include "platform/codec/json_record.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/log/log.h"
#include "platform/runtime/application.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/local_social_platform.h"
#include "platform/services/services.h"
#include "platform/skel/skel.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_driver.h"
#include "platform/ui/text.h"
#include "platform/services/url_opener.h"
#include "foundation/time/cooldown_manager.h"
#include "foundation/time/remote_config_manager.h"
#include "net/master_data_versions.h"
#include "player/monster_save_entry.h"
#include "player/owned_monster.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik::Scene {
namespace {

namespace fs = std::filesystem;

// The master data comes from the build directory and the resources from the source tree, so the
// package must have been built before these tests run.
const fs::path kScTitlePackage = fs::path(BREVIK_BINARY_DIR) / "StreamingAssets";
const fs::path kScTitleResources = fs::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";

// One persistent folder for one player. Two runs given the same folder one after the other act as
// a stop and a restart on the same device.
class ScTitleFolder : public testing::PersistentFolder {
  public:
    ScTitleFolder() : PersistentFolder("brevik-title") {}
};

// A start of the game up to the title, ready to tap.
struct TitleRun {
    // Builds the runtime first, since the screen, the scene manager and the services are reached
    // through the current one. The scenes are registered before the entry scene is loaded, and the
    // fixed seed makes the title's random picks repeat.
    explicit TitleRun(const fs::path& persistent) {
        eng::RuntimeOptions options;
        options.persistentDataPath = persistent;
        options.streamingAssetsPath = kScTitlePackage;
        options.resourcesPath = kScTitleResources;
        // Game time moves only by Tick(), so waits of several seconds run as fast as the frames do
        // and come out the same on a slow machine.
        options.clock = std::make_shared<eng::ManualClock>();
        runtime = std::make_unique<eng::Runtime>(options);
        eng::input::Screen::Current().SetResolution(1920, 1080);
        RegisterScenes();
        ScTitle::SetRandomSeed(7);
        eng::SceneManager::Current().LoadScene(ScEntry::kSceneName);
        // Gives the boot at most 3000 frames, or 50 game seconds. From frame 60 on each frame also
        // sleeps a little. If the title is never reached the loop just ends, and WaitReady() then
        // returns false.
        for (int frame = 0; frame < 3000 && !Title(); ++frame) Frame(frame >= 60);
    }
    void Frame(bool giveTime = false) {
        // The manual clock does not give other threads time to finish their work. A millisecond of
        // real sleep per frame does, and it leaves the game's own time as it is.
        if (giveTime) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        runtime->Tick(1.0f / 60);
    }
    void Seconds(float s) {
        // Turns seconds into whole frames: 1.5 gives 90 frames of 1/60 s. A fraction of a frame is
        // dropped.
        for (int i = 0; i < static_cast<int>(s * 60); ++i) Frame(true);
    }
    // Looked up anew on each call, since the title object goes with its scene. It is null in other
    // scenes, so callers must know that the title is up.
    ScTitle* Title() const { return eng::Object::FindObjectOfType<ScTitle>(); }
    std::string Scene() const { return eng::SceneManager::Current().GetActiveScene().name(); }
    bool WaitReady() {
        // Waits at most 600 frames, which is 10 game seconds. The state is read again after the
        // cover's delay, so the result is that of the moment the caller goes on.
        for (int i = 0; i < 600 && !(Title() && Title()->IsReady()); ++i) Frame(true);
        Seconds(0.4f);  // the change's cover lifts (it takes the taps until then)
        return Title() && Title()->IsReady();
    }
    // Queues the tap and then drains the input, so the press has been handled when this returns.
    // The title must exist.
    void TapStart() {
        eng::ui::PointerDriver::ForCurrent().Tap(*Title()->StartButton()->gameObject());
        eng::ui::DrainInput(*runtime);
    }
    eng::services::LocalSocialPlatform& Social() {
        return eng::services::Services::Current().localSocial();
    }
    // The title entered again (after a change of the save, the data or the configuration).
    void Reload() {
        // Held weakly: the new title can be made at the old one's address.
        eng::Ref<ScTitle> old(Title());
        eng::SceneManager::Current().LoadScene(ScTitle::kSceneName);
        // The scene does not change within the call that asks for it, so frames run until a title
        // other than the old one is found, for 2 game seconds at most.
        for (int i = 0; i < 120 && (!Title() || Title() == old.get()); ++i) Frame();
    }
    eng::cloud::LocalBackend& Backend() {
        // Holds only while the game runs on the local backend, as it does in these tests. The cast
        // gives access to its admin calls and faults.
        return *dynamic_cast<eng::cloud::LocalBackend*>(GameContext::CloudBackend().GetBackend());
    }
    // Taps the named answer once its box is up and its cover has lifted.
    bool Answer(const char* button) {
        // Waits up to 10 game seconds for the button and returns false if it never comes, which
        // lets the caller fail with its own line. The tap follows 0.3 s later, as a box still
        // opening would not take it.
        for (int i = 0; i < 600 && !eng::GameObject::Find(button); ++i) Frame(true);
        if (!eng::GameObject::Find(button)) return false;
        Seconds(0.3f);
        eng::ui::PointerDriver::ForCurrent().Tap(*eng::GameObject::Find(button));
        eng::ui::DrainInput(*runtime);
        return true;
    }
    // Whether a shown text holds `part`.
    static bool Shows(const std::string& part) {
        for (const auto* t : eng::Object::FindObjectsOfType<eng::ui::Text>())
            if (t->text().find(part) != std::string::npos) return true;
        return false;
    }
    // The run's master data with the store's address set (the package leaves it empty).
    void SetStoreAddress(const std::string& url) {
        // The copy is written with the password the package is read with, so the game can open it
        // by its usual settings.
        const std::string password =
            GameSettings::Current().settings().GetString("docdb.password", "");
        // The file written is the player's own copy in the persistent folder. The package is
        // opened read-only and stays the same for the other tests.
        const fs::path file = runtime->application().persistentDataPath() /
                              LocalDatabaseFile::kDataFolderName / "masterdb.db";
        std::map<std::string, std::vector<nlohmann::json>> tables;
        {
            // Every collection is read into memory and the source is closed before anything is
            // written.
            eng::docdb::Database from(kScTitlePackage / "masterdb.db", password,
                                      eng::docdb::OpenMode::ReadOnly);
            for (const auto& name : from.CollectionNames())
                tables[name] = from.Collection(name).FindAll();
            from.Dispose();
        }
        auto& common = tables["CommonValueMaster"];
        // The row already there is taken out before the new one is added, so the key stands in the
        // table once.
        std::erase_if(common, [](const nlohmann::json& r) {
            return r.value("Key", std::string()) == "URL_STORE_AOS";
        });
        common.push_back({{"Key", "URL_STORE_AOS"}, {"CommonValue", url}});
        // The former copy goes first, so the rows are inserted into a new file and not next to the
        // old ones.
        fs::remove(file);
        eng::docdb::Database to(file, password, eng::docdb::OpenMode::Create);
        // Collections without rows are left out, as there is nothing to insert for them.
        for (auto& [name, rows] : tables)
            if (!rows.empty()) to.Collection(name).InsertMany(rows);
        to.Dispose();
        // The game still holds what it read from the old file. Opening again, after the writer is
        // disposed, makes the new address visible.
        GameContext::MasterDatabase().Open();
    }
    // Owning the runtime here means that the run stops when the TitleRun is destroyed. A restart
    // on the same folder relies on that.
    std::unique_ptr<eng::Runtime> runtime;
};

TEST(ScTitle, TheBootEndsOnTheTitleAndAnOfflineStartGoesToTheMainSceneWithoutSignIn) {
    ScTitleFolder folder;
    TitleRun run(folder.root());
    ASSERT_NE(run.Title(), nullptr);
    ASSERT_TRUE(run.WaitReady());
    EXPECT_TRUE(run.Title()->StartButton()->interactable());
    // Cut off only after the title is ready, so the boot had its connection and the start button
    // is what meets the missing network.
    run.runtime->application().SetInternetReachability(eng::NetworkReachability::NotReachable);
    run.TapStart();
    run.Seconds(1.5f);
    EXPECT_EQ(run.Scene(), "ScMain");
    // Reaching the main scene is not enough: an offline start must also have skipped the sign-in.
    EXPECT_FALSE(GameContext::GameServices().IsSignedIn());
}

// Runs a sign-in that fails at once and one that succeeds too late. Both must lead to the main
// scene exactly once and leave the link open.
TEST(ScTitle, PlatformSignInFailingOrAnsweringLateHasOneOutcome) {
    struct Case {
        const char* name;
        bool succeeds;
        double latency;  // seconds
        int errorBoxes;
    };
    // A quick failure passes without a box. The answer after 7 s comes when the title has already
    // given up and shown its one error, so it must change nothing more.
    const Case cases[] = {{"Fails", false, 0, 0}, {"PastSixSeconds", true, 7, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScTitleFolder folder;
        TitleRun run(folder.root());
        ASSERT_TRUE(run.WaitReady());
        // The script is copied, changed and set back, so the settings not named here keep their
        // values.
        auto script = run.Social().script();
        script.signInSucceeds = c.succeeds;
        script.latency.seconds = c.latency;
        run.Social().SetScript(script);
        // Counts loads of the main scene and does not just look at the last one: a late answer
        // that changed scene again would end in the right place but count 2.
        int changes = 0;
        auto sub = eng::SceneManager::Current().sceneLoaded().Subscribe(
            [&](eng::Scene s, eng::LoadSceneMode) { changes += s.name() == "ScMain"; });
        eng::log::TestSink sink;
        run.TapStart();
        // 540 frames are 9 game seconds, enough for the answer at 7 s to arrive and for its
        // effects to show.
        for (int i = 0; i < 60 * 9; ++i) run.Frame(true);
        int boxes = 0;  // the change to the main scene closes the box it showed
        for (const auto& r : sink.Records())
            boxes += r.message.find(ScTitle::kPlatformError) != std::string::npos;
        EXPECT_EQ(run.Scene(), "ScMain");
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(boxes, c.errorBoxes);
        EXPECT_EQ(GameContext::Prefs().GetInt(ScTitle::GAMECENTER_CHECK_KEY, 0), 0)
            << "no link settled";
    }
}

// No link exists for the platform account yet, so the start creates one without asking. The
// preference set to 1 marks the link as settled for later starts.
TEST(ScTitle, ANewPlatformAccountIsLinkedToThisDeviceOnce) {
    ScTitleFolder folder;
    TitleRun run(folder.root());
    ASSERT_TRUE(run.WaitReady());
    run.TapStart();
    for (int i = 0; i < 60 * 10 && run.Scene() != "ScMain"; ++i) run.Frame(true);
    EXPECT_EQ(run.Scene(), "ScMain");
    EXPECT_EQ(GameContext::Prefs().GetInt(ScTitle::GAMECENTER_CHECK_KEY, 0), 1);
    EXPECT_EQ(GameContext::UserDataManager().GetUserData().GetGameCenterId(), "local-player");
}

TEST(ScTitle, ANewPlayersFourTitleMonstersComeFromRowsOneToSevenAtLevelOne) {
    ScTitleFolder folder;
    TitleRun run(folder.root());
    ASSERT_TRUE(run.WaitReady());
    const auto& db = GameContext::MasterDatabase();
    // A fixed seed keeps the picks the same from run to run. The range checks below hold for any
    // seed.
    std::mt19937_64 random(3);
    // A new player owns fewer than four: picks from rows 1 to 7 of the first ten, never row 0.
    const auto list =
        ScTitle::TitleMonsterList(GameContext::UserDataManager().GetUserData(), db, random);
    ASSERT_EQ(list.size(), 4u);
    std::vector<std::string> firstTen;
    // Takes the first ten ids in the table's own order. Positions in this list are what rows 1 to
    // 7 mean.
    for (const auto& [id, row] : db.MonstersById) {
        if (firstTen.size() == 10) break;
        firstTen.push_back(id);
    }
    for (const auto& m : list) {
        // Finds the row of each pick by its id. The end check must come before the index is used,
        // since a monster outside the ten has no valid position.
        const auto at = std::find(firstTen.begin(), firstTen.end(), m->GetMaster()->MonsterId);
        ASSERT_NE(at, firstTen.end());
        const auto index = at - firstTen.begin();
        EXPECT_GE(index, 1);
        EXPECT_LE(index, 7);
        EXPECT_EQ(m->GetLevel(), 1);
    }
}

// The platform account is already linked to another id. Each case taps through the boxes and then
// checks four places that must agree: the device's id, its save, the settled mark and the link in
// the cloud.
TEST(ScTitle, ALinkToAnotherIdIsSettledByTheAnswersAndItsSaveAppliedBeforeItsId) {
    struct Case {
        const char* name;
        bool savePresent;
        std::vector<const char*> taps;  // the answers, one box after the other
        bool adopted;                   // the device takes the linked id and save
        int check;
        bool linkIsOurs;
    };
    // Yes with a save takes over the other id and its save. Yes without one changes nothing and
    // leaves the question open with 0. No followed by yes keeps this device's id and writes it
    // into the link.
    const Case cases[] = {
        {"YesWithASave", true, {"button_yes", "button_ok"}, true, 1, false},
        {"YesWithoutASave", false, {"button_yes"}, false, 0, false},
        {"NoThenYesLinksThisDevice", true, {"button_no", "button_yes"}, false, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScTitleFolder folder;
        TitleRun run(folder.root());
        ASSERT_TRUE(run.WaitReady());
        auto* backend =
            dynamic_cast<eng::cloud::LocalBackend*>(GameContext::CloudBackend().GetBackend());
        ASSERT_NE(backend, nullptr);
        const std::string own = AppUid::Get();
        // Generates an id without making it this device's own, so own and other can be told apart
        // at the end.
        const std::string other = AppUid::Generate();
        backend->AdminSet("gamecenter_key/local-player",
                          {{"gamecenter", "local-player"}, {"uid", other}});
        if (c.savePresent) {
            // The linked save is this player's own form with another nick. The nick alone then
            // tells which of the two saves is loaded.
            auto form = eng::codec::ToJson(GameContext::UserDataManager().GetUserData().GetDto());
            form["nick"] = "Linked";
            backend->AdminSet("userinfo/" + other, form);
        }
        run.TapStart();
        for (const char* answer : c.taps) {
            // The boxes come one after the other, so each button is waited for separately. The
            // pause before the tap lets the box finish opening.
            for (int i = 0; i < 600 && !eng::GameObject::Find(answer); ++i) run.Frame(true);
            ASSERT_NE(eng::GameObject::Find(answer), nullptr) << answer;
            run.Seconds(0.3f);
            eng::ui::PointerDriver::ForCurrent().Tap(*eng::GameObject::Find(answer));
            eng::ui::DrainInput(*run.runtime);
        }
        run.Seconds(2);
        EXPECT_EQ(AppUid::Get(), c.adopted ? other : own);
        // One comparison covers both directions: the nick must be the linked one when the save was
        // adopted and must not be when it was not.
        EXPECT_EQ(GameContext::UserDataManager().GetUserData().GetNick() == "Linked", c.adopted);
        EXPECT_EQ(GameContext::Prefs().GetInt(ScTitle::GAMECENTER_CHECK_KEY, 0), c.check);
        const auto link = backend->AdminGet("gamecenter_key/local-player");
        EXPECT_EQ(link.value("uid", std::string()), c.linkIsOurs ? own : other);
        // True only for YesWithoutASave, where neither side took the other's id. There the player
        // has to be told why nothing happened.
        if (!c.adopted && !c.linkIsOurs) {
            EXPECT_TRUE(GameContext::DialogManager().IsOpen("DefaultOk")) << "says it found none";
        }
    }
}

// Sets up one obstacle per case, presses the key and checks whether the quit question opens.
// Afterwards the back key must be enabled again in each case, also where it was ignored.
TEST(ScTitle, TheBackKeyAsksToQuitOnlyWithNoDialogNoOverlayAndFullTime) {
    struct Case {
        const char* name;
        std::function<void()> before;
        bool asks;
    };
    const Case cases[] = {
        {"NothingElse", {}, true},
        {"ADialogOpen", [] { GameContext::DialogManager().ShowOk(std::string_view("hi")); }, false},
        {"TheOverlay", [] { GameContext::NetworkLoading().Show(); }, false},
        {"SlowTime", [] { Util::TimeScaleControl::SetRequest("test", 0.5f); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScTitleFolder folder;
        TitleRun run(folder.root());
        ASSERT_TRUE(run.WaitReady());
        // The first case has an empty function, and calling one throws, so it is tested first.
        if (c.before) c.before();
        // One frame lets the dialog, the overlay or the slowed time take effect before the key is
        // pressed.
        run.Frame();
        eng::input::Input::Current().queue().PushKeyPress(eng::input::KeyCode::Escape);
        // Some frames pass after the key so that the question can open and the back key, which is
        // held for a moment, can be given back.
        for (int i = 0; i < 4; ++i) run.Frame();
        EXPECT_EQ(GameContext::DialogManager().IsOpen("DefaultYesNo"), c.asks);
        EXPECT_TRUE(GameContext::DialogManager().BackKeyEnabled()) << "handed back a frame later";
    }
}

// A skeleton with the title's animations and, when asked, the skill's.
std::shared_ptr<eng::skel::SkeletonDataAsset> TitleSkeleton(const std::string& skill) {
    // These three animations are enough for a title monster's loop. The skill is added apart, so
    // that its absence can be tested.
    nlohmann::json animations = {{"idle_1", {{"duration", 1.0}}},
                                 {"idle_2", {{"duration", 1.0}}},
                                 {"walk", {{"duration", 1.0}}}};
    if (!skill.empty()) animations[skill] = {{"duration", 0.5}};
    // The smallest skeleton the tests need: one bone, no slots and an empty default skin. The
    // empty values are spelled as array() and object(), because bare braces would not tell the two
    // apart.
    return eng::skel::SkeletonDataAsset::FromJson(
        {{"skeleton", {{"width", 60}, {"height", 100}}},
         {"bones", {{{"name", "root"}}}},
         {"slots", nlohmann::json::array()},
         {"skins", {{"default", nlohmann::json::object()}}},
         {"animations", animations}},
        "title");
}

// Lets one monster run for two minutes of game time and records what it plays and where it goes,
// once with its skill's animation and once without. Last, a monster without skeleton data must
// refuse to start.
TEST(ScTitle, ATitleMonsterWalksRightOnItsOwnLoopAndIdlesWithoutItsSkill) {
    ScTitleFolder folder;
    TitleRun run(folder.root());
    ASSERT_TRUE(run.WaitReady());
    const auto& db = GameContext::MasterDatabase();
    const auto& row = db.MonstersById.begin()->second;
    const auto skill = db.GetMonsterSkill(row->SkillDefault);
    ASSERT_TRUE(skill.has_value());
    struct Case {
        const char* name;
        bool withSkillAnimation;
    };
    const Case cases[] = {{"WithItsSkill", true}, {"WithoutItsSkillAnimation", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto monster = std::make_shared<OwnedMonster>(db, row, 1, 0, 0);
        auto* go = eng::GameObject::Create("title monster");
        auto* title = go->AddComponent<GoTitleMonster>();
        title->SetSeed(1);
        ASSERT_TRUE(
            title->Init(monster, TitleSkeleton(c.withSkillAnimation ? skill->Animation : "")));
        // The title shows monsters half as large again as their master row says: a row scale of
        // 0.4 gives 0.6.
        EXPECT_FLOAT_EQ(title->Character()->anim()->skeletonDataAsset()->scale(),
                        row->Scale * 1.5f);
        std::set<std::string> played;
        float lastX = go->transform()->localPosition().x;
        bool movedLeft = false;
        // 7200 frames are 120 game seconds, long enough for the seeded loop to reach each of its
        // animations. They run without sleeping.
        for (int i = 0; i < 60 * 120; ++i) {
            run.Frame();
            played.insert(title->Playing());
            const float x = go->transform()->localPosition().x;
            // Once set the flag stays set, so a single step back in any frame fails the test.
            // Standing still during an idle is allowed.
            movedLeft = movedLeft || x < lastX;
            lastX = x;
        }
        EXPECT_FALSE(movedLeft);
        EXPECT_GT(lastX, 0.0f) << "walked right";
        EXPECT_TRUE(played.count("walk"));
        EXPECT_TRUE(played.count("idle_1"));
        // Without the animation the skill must not show up in the record, while the walk and idle
        // checks above prove that the loop went on without it.
        EXPECT_EQ(played.count(skill->Animation) > 0, c.withSkillAnimation)
            << "a skill it cannot play is not waited for";
        // Removed before the next case, so two monsters never run side by side.
        eng::Object::Destroy(go);
    }
    // Without skeleton data it is not shown.
    auto* none = eng::GameObject::Create("no skeleton")->AddComponent<GoTitleMonster>();
    // Null data makes Init() return false and switch the object off, so no empty figure stands on
    // the title.
    EXPECT_FALSE(none->Init(std::make_shared<OwnedMonster>(db, row, 1, 0, 0), nullptr));
    EXPECT_FALSE(none->gameObject()->activeSelf());
}

// The backend never answers the sign-in. The title has to give up by itself, tell the player once
// and go on to the main scene, and the client's own later timeout must not start anything again.
TEST(ScTitle, ACloudSignInPastEightSecondsHasOneOutcomeAndItsLateAnswerOnlyLogs) {
    ScTitleFolder folder;
    TitleRun run(folder.root());
    ASSERT_TRUE(run.WaitReady());
    auto* backend =
        dynamic_cast<eng::cloud::LocalBackend*>(GameContext::CloudBackend().GetBackend());
    ASSERT_NE(backend, nullptr);
    // Signed out first, so that the start really has to sign in and meets the fault.
    backend->Auth().SignOut();
    eng::cloud::Fault hang;
    hang.operation = eng::cloud::Operation::SignIn;
    hang.action = eng::cloud::FaultAction::NeverAnswer;
    backend->AddFault(hang);
    int changes = 0;
    auto sub = eng::SceneManager::Current().sceneLoaded().Subscribe(
        [&](eng::Scene s, eng::LoadSceneMode) { changes += s.name() == "ScMain"; });
    eng::log::TestSink sink;
    run.TapStart();
    // 1020 frames are 17 game seconds. Stopping after the title's 8 s would miss the answer that
    // the client itself gives later.
    for (int i = 0; i < 60 * 17; ++i) run.Frame(true);  // past the client's own limit too
    int boxes = 0;
    for (const auto& r : sink.Records())
        boxes += r.message.find(ScTitle::kCloudError) != std::string::npos;
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(run.Scene(), "ScMain");
    // The log line proves that a late answer did arrive. Without it the single box and single
    // change could just mean that the test ended too early.
    EXPECT_TRUE(sink.Contains("answered after its step was settled"));
    EXPECT_FALSE(GameContext::GameServices().IsSignedIn()) << "the late answer went no further";
}


// Makes the configuration unreachable and measures in frames how long the start button stays
// closed, with normal time, slowed time and no network.
TEST(ScTitle, StartWaitsForTheConfigurationAtMostFourRealSecondsAndOnlyOnline) {
    struct Case {
        const char* name;
        bool online;
        float timeScale;
        float readyAfterLow, readyAfterHigh;  // real seconds after the title's entry
    };
    // At time scale 0.1 a wait on scaled time would last 40 s and run into the loop's limit of 8
    // s. The same bounds as at full speed show that the wait ignores the scale.
    const Case cases[] = {
        {"Online", true, 1, 4.0f, 4.3f},
        {"OnlineWithTimeSlowed", true, 0.1f, 4.0f, 4.3f},
        {"Offline", false, 1, 0, 0.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScTitleFolder folder;
        TitleRun run(folder.root());
        ASSERT_TRUE(run.WaitReady());
        // A fetch that fails leaves the configuration never done.
        eng::cloud::Fault fail;
        fail.operation = eng::cloud::Operation::ConfigFetch;
        run.Backend().AddFault(fail);
        // The fetch is made here so that it uses up its failure before the title opens. Half a
        // second later it must still count as not done.
        GameContext::CloudBackend().GetRemoteConfig().Fetch();
        run.Seconds(0.5f);
        ASSERT_FALSE(GameContext::CloudBackend().GetRemoteConfig().IsFetchDone());
        if (!c.online)
            run.runtime->application().SetInternetReachability(
                eng::NetworkReachability::NotReachable);
        // The title is entered again because its wait starts on entry, and the first entry was
        // over before the fetch failed.
        run.Reload();
        Util::TimeScaleControl::SetRequest("test", c.timeScale);
        int frames = 0;
        // Counts frames without sleeping: 240 of them are 4 s, and the upper bound of 4.3 s allows
        // 258. The loop ends after 480 if the title never gets ready.
        for (; frames < 60 * 8 && !run.Title()->IsReady(); ++frames) run.Frame();
        const float seconds = static_cast<float>(frames) / 60;
        EXPECT_GE(seconds, c.readyAfterLow);
        EXPECT_LE(seconds, c.readyAfterHigh);
        // Ready also means that the button can be pressed, although no configuration ever came.
        EXPECT_TRUE(run.Title()->StartButton()->interactable());
    }
}

// Publishes a manifest that names the running version, either as forced or as offered, and answers
// the box with yes or no. Only refusing an optional update may lead on into the game.
TEST(ScTitle, AnUpdateIsForcedOrOfferedByTheVersionManifest) {
    static constexpr const char* kStore = "market://details?id=brevik.test";
    struct Case {
        const char* name;
        bool forced;
        const char* answer;
        bool storeOpened;
        const char* scene;  // where it is some seconds later
    };
    // The store opens on yes in both kinds, and the game then stays on the title. On no the kinds
    // differ: a forced update keeps the player there, an optional one goes on to ScMain.
    const Case cases[] = {
        {"ForcedYes", true, "button_yes", true, "ScTitle"},
        {"ForcedNo", true, "button_no", false, "ScTitle"},
        {"OptionalYes", false, "button_yes", true, "ScTitle"},
        {"OptionalNo", false, "button_no", false, "ScMain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScTitleFolder folder;
        TitleRun run(folder.root());
        ASSERT_TRUE(run.WaitReady());
        MasterDataVersions::DTO manifest;
        // The data versions are taken from a default manifest, and the running version is added to
        // one of the two update lists. The kind of update is then the one thing that differs
        // between cases.
        manifest.datas = MasterDataVersions().ToDto().datas;
        (c.forced ? manifest.force_update_target_and : manifest.app_update_target_and)
            .push_back(MasterDataVersions::RunningAppVersion());
        // The manifest is stored as JSON text inside the configuration's value, which is why it is
        // dumped to a string first.
        run.Backend().WriteRemoteConfig(
            {{"master_version", eng::codec::ToJson(manifest).dump()}});
        // Past the device's cache of the boot's fetch, then through the game's own fetch.
        bool fetched = false;
        run.Backend().RemoteConfig().Fetch(std::chrono::seconds(0),
                                           [&](const eng::cloud::Error&) { fetched = true; });
        for (int i = 0; i < 300 && !fetched; ++i) run.Frame(true);
        ASSERT_TRUE(fetched);
        GameContext::CloudBackend().GetRemoteConfig().Fetch();
        for (int i = 0; i < 300 && !GameContext::CloudBackend().GetRemoteConfig().IsFetchDone();
             ++i)
            run.Frame(true);
        run.SetStoreAddress(kStore);
        // Checked before the tap, so a manifest that did not reach the game fails here and not
        // later as a missing box.
        const auto versions = GameContext::CloudBackend().GetRemoteConfig().GetMasterVersions();
        ASSERT_TRUE(versions);
        ASSERT_EQ(versions->IsForceUpdateTarget(), c.forced);
        auto& urls = eng::services::Services::Current().localUrls();
        // The count is taken before the tap, so that just the addresses opened by this start are
        // compared.
        const auto openedBefore = urls.opened().size();
        run.TapStart();
        ASSERT_TRUE(run.Answer(c.answer));
        // Where the title is expected this loop ends at once. The second that follows gives a
        // wrong change of scene the time to show.
        for (int i = 0; i < 60 * 10 && run.Scene() != c.scene; ++i) run.Frame(true);
        run.Seconds(1);
        ASSERT_EQ(urls.opened().size() - openedBefore, c.storeOpened ? 1u : 0u);
        if (c.storeOpened) {
            EXPECT_EQ(urls.opened().back(), kStore);
        }
        EXPECT_EQ(run.Scene(), c.scene);
        // This is ForcedNo: the box is gone, but the start must not have gone on to sign in behind
        // it.
        if (c.forced && !c.storeOpened) {
            EXPECT_FALSE(GameContext::DialogManager().HasOpenDialog()) << "the box closed";
            EXPECT_FALSE(GameContext::GameServices().IsSignedIn()) << "no sign-in past it";
        }
    }
}

// The link is marked as settled while the cloud holds a link to another id. A question would
// betray that it was read again. The same start shows whether the save is uploaded by its
// cooldown.
TEST(ScTitle, ASettledLinkIsNotReadAgainAndTheSaveGoesUpOnlyWhenItsCooldownIsDue) {
    struct Case {
        const char* name;
        bool autoSaveDue;
    };
    const Case cases[] = {{"Due", true}, {"NotDue", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScTitleFolder folder;
        TitleRun run(folder.root());
        ASSERT_TRUE(run.WaitReady());
        GameContext::Prefs().SetInt(ScTitle::GAMECENTER_CHECK_KEY, 1);
        // A link to another id, which a read would ask about.
        run.Backend().AdminSet("gamecenter_key/local-player",
                               {{"gamecenter", "local-player"}, {"uid", AppUid::Generate()}});
        // Resetting the last run makes the automatic save due, and stamping it counts as having
        // just run. The two cases differ in nothing else.
        if (c.autoSaveDue)
            GameContext::Cooldowns().ResetLastRun("AUTO_SAVE");
        else
            GameContext::Cooldowns().Stamp(GameDefine::CooldownKind::AUTO_SAVE);
        const std::string own = "userinfo/" + AppUid::Get();
        // Setting null clears this player's cloud save first, so a document found at the end was
        // put there by this start.
        run.Backend().AdminSet(own, nullptr);
        bool asked = false;
        run.TapStart();
        for (int i = 0; i < 60 * 10 && run.Scene() != "ScMain"; ++i) {
            run.Frame(true);
            // Collected in every frame, because a question could open and be gone before the loop
            // ends.
            asked = asked || GameContext::DialogManager().IsOpen("DefaultYesNo");
        }
        EXPECT_EQ(run.Scene(), "ScMain");
        EXPECT_FALSE(asked) << "the link was read";
        EXPECT_EQ(!run.Backend().AdminGet(own).is_null(), c.autoSaveDue);
    }
}

// Stops the game between the player's yes and the arrival of the linked save. A restart on the
// same folder must find the old id with the old save, and not the new id with a save that never
// came.
TEST(ScTitle, AStopWhileTheLinkedSaveIsReadLeavesTheNextStartWithThisDevicesIdAndSave) {
    ScTitleFolder folder;
    std::string own;
    std::string nick;
    {
        TitleRun run(folder.root());
        ASSERT_TRUE(run.WaitReady());
        own = AppUid::Get();
        nick = GameContext::UserDataManager().GetUserData().GetNick();
        const std::string other = AppUid::Generate();
        run.Backend().AdminSet("gamecenter_key/local-player",
                               {{"gamecenter", "local-player"}, {"uid", other}});
        auto form = eng::codec::ToJson(GameContext::UserDataManager().GetUserData().GetDto());
        form["nick"] = "Linked";
        run.Backend().AdminSet("userinfo/" + other, form);
        // The fault covers only reads under userinfo. The link itself is still read, so the
        // question appears, and the read that follows the answer is the one that hangs.
        eng::cloud::Fault hang;
        hang.operation = eng::cloud::Operation::Read;
        hang.pathPrefix = "userinfo";
        hang.action = eng::cloud::FaultAction::NeverAnswer;
        run.Backend().AddFault(hang);
        run.TapStart();
        ASSERT_TRUE(run.Answer("button_yes"));
        run.Seconds(1);
        ASSERT_EQ(run.Scene(), "ScTitle") << "still reading";
    }  // the run stops here
    // The first run was destroyed at the end of its block, so this one reads what was actually
    // stored in the folder.
    TitleRun again(folder.root());
    ASSERT_TRUE(again.WaitReady());
    EXPECT_EQ(AppUid::Get(), own);
    EXPECT_EQ(GameContext::UserDataManager().GetUserData().GetNick(), nick);
    // With the mark still 0 the next start reads the link again, so the player has lost nothing
    // but the time.
    EXPECT_EQ(GameContext::Prefs().GetInt(ScTitle::GAMECENTER_CHECK_KEY, 0), 0)
        << "the link is offered again";
}

// Varies how many monsters the player owns and how many rows the master has, then checks which
// monsters the title shows and when they come.
TEST(ScTitle, TheTitleShowsFourMonstersChosenByWhatThePlayerOwnsThreeAtOnce) {
    struct Case {
        const char* name;
        int owned;        // monsters the player owns (0: a new player's)
        int masterRows;   // 0: all
        int lowestPicks;  // the first shown are the owned ones of the lowest monster index
        int fromRow, toRow;  // otherwise each shown is of a master row in this range
        int shown;
    };
    // With three owned the picks come from master rows 1 to 7. With ten the first two are those of
    // the lowest index and the rest any of the ten. A master of five rows leaves 1 to 4, and one
    // of a single row repeats row 0 four times.
    const Case cases[] = {
        {"ThreeOwned", 3, 0, 0, 1, 7, 4},
        {"TenOwned", 10, 0, 2, 0, 9, 4},
        {"FiveRowMaster", 0, 5, 0, 1, 4, 4},
        {"OneRowMaster", 0, 1, 0, 0, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScTitleFolder folder;
        TitleRun run(folder.root());
        ASSERT_TRUE(run.WaitReady());
        auto& db = GameContext::MasterDatabase();
        std::vector<std::string> ids;
        for (const auto& [id, row] : db.MonstersById) ids.push_back(id);
        ASSERT_GE(ids.size(), 10u);
        if (c.masterRows > 0) {
            // A shorter table is built from the first rows and put in place of the full one. The
            // id list is cut to the same length, so positions in it still match the table.
            decltype(db.MonstersById) rows;
            for (int i = 0; i < c.masterRows; ++i)
                rows.TryAdd(ids[static_cast<std::size_t>(i)],
                            db.MonstersById.begin()[i].second);
            db.MonstersById = rows;
            ids.resize(static_cast<std::size_t>(c.masterRows));
        }
        auto& user = GameContext::UserDataManager().GetUserData();
        // A new player owns a starter already: fill up to the count with other rows.
        for (const auto& id : ids)
            if (static_cast<int>(user.GetMonsterEntries().size()) < c.owned &&
                !user.FindMonster(id))
                user.AddMonsterEntry(id);
        if (c.owned > 0) {
            ASSERT_EQ(static_cast<int>(user.GetMonsterEntries().size()), c.owned);
        } else {
            ASSERT_LT(user.GetMonsterEntries().size(), 4u);
        }
        // Pairs sort by monster index first and by id where two are equal, so the two lowest are
        // well defined.
        std::vector<std::pair<int, std::string>> byIndex;
        for (const auto& e : user.GetMonsterEntries())
            byIndex.emplace_back(e->GetOwnedMonster()->GetMaster()->MonsterIndex,
                                 e->GetOwnedMonster()->GetMaster()->MonsterId);
        std::sort(byIndex.begin(), byIndex.end());

        // The title chose its monsters on its first entry, so it is opened again for the changed
        // player and table to count.
        run.Reload();
        // The three waits add up to 0.2, 2.9 and 3.2 s, which puts the checks just before and just
        // after the fourth monster's time at 3 s.
        run.Seconds(0.2f);
        EXPECT_EQ(run.Title()->SpawnedCount(), 3) << "three at once";
        run.Seconds(2.7f);
        EXPECT_EQ(run.Title()->SpawnedCount(), 3);
        run.Seconds(0.3f);
        ASSERT_EQ(run.Title()->SpawnedCount(), c.shown) << "the fourth 3 s later";
        const auto shown = run.Title()->Spawned();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const std::string id = shown[i]->Monster()->GetMaster()->MonsterId;
            if (static_cast<int>(i) < c.lowestPicks) {
                EXPECT_EQ(id, byIndex[i].second) << i;
                continue;
            }
            // An id that is not in the list gives a position equal to the list's size, which is
            // above toRow in each case and so fails the check below.
            const auto at = std::find(ids.begin(), ids.end(), id) - ids.begin();
            EXPECT_GE(at, c.fromRow) << i;
            EXPECT_LE(at, c.toRow) << i;
        }
        std::set<std::string> distinct;
        for (std::size_t i = 0; i < shown.size() && c.owned >= ScTitle::kTitleMonsters; ++i)
            distinct.insert(shown[i]->Monster()->GetMaster()->MonsterId);
        // Only a player who owns enough is promised four different ones. With fewer, the picks
        // from the master may repeat.
        if (c.owned >= ScTitle::kTitleMonsters) {
            EXPECT_EQ(distinct.size(), 4u) << "each owned one at most once";
        }
    }
}

// Swaps the player's model while the title's routine is waiting, as a loaded save could do, and
// expects the monsters of the new model.
TEST(ScTitle, APlayerReplacedWhileTheTitleOpensIsThePlayerItShows) {
    ScTitleFolder folder;
    TitleRun run(folder.root());
    ASSERT_TRUE(run.WaitReady());
    // The title entered again; the player's model replaced during its first frames.
    eng::Ref<ScTitle> old(run.Title());
    eng::SceneManager::Current().LoadScene(ScTitle::kSceneName);
    for (int i = 0; i < 120 && (!run.Title() || run.Title() == old.get()); ++i) run.Frame();
    run.Frame();  // its routine has started and waits a frame
    auto& manager = GameContext::UserDataManager();
    UserData::DTO form = manager.GetUserData().GetDto();
    // The new player owns four monsters of one kind with different uids. One that is shown and is
    // not of this kind must have come from the earlier player.
    form.monsters.clear();
    for (int i = 0; i < ScTitle::kTitleMonsters; ++i) {
        MonsterSaveEntry::DTO m;
        m.uid = 500 + i;
        m.id = "mon_knight";
        m.level = 1;
        form.monsters.push_back(m);
    }
    // The model is replaced as a whole object and not edited. A title that kept a reference to the
    // earlier one from its entry would show the wrong monsters.
    manager.ReplaceUserData(std::make_unique<UserData>(form));
    // Past the 3 s after which the fourth monster comes, so all of them can be checked.
    run.Seconds(3.5f);
    ASSERT_EQ(run.Title()->SpawnedCount(), ScTitle::kTitleMonsters);
    for (const auto* shown : run.Title()->Spawned())
        EXPECT_EQ(shown->Monster()->GetMaster()->MonsterId, "mon_knight");
}

// Damages the save between two runs. The second run has to keep the file aside, say so, start with
// a new player under the same id and, after sign-in, offer the cloud's copy if there is one.
TEST(ScTitle, ASaveKeptAsideIsToldAndTheCloudCopyOfThisIdIsOfferedOnceSignedIn) {
    struct Case {
        const char* name;
        bool cloudCopy;
        const char* answer;  // to the offer
        bool applied;
    };
    const Case cases[] = {
        {"Yes", true, "button_yes", true},
        {"No", true, "button_no", false},
        {"NoCopy", false, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScTitleFolder folder;
        std::string own;
        fs::path store;
        {
            TitleRun run(folder.root());
            ASSERT_TRUE(run.WaitReady());
            own = AppUid::Get();
        }
        // The store is searched for by its file name, so the test does not depend on the folder it
        // lies in.
        for (const auto& f : fs::recursive_directory_iterator(folder.root()))
            if (f.path().filename() == "etc.json") store = f.path();
        ASSERT_FALSE(store.empty());
        {
            // The text is no valid JSON, so it cannot be loaded. The stream closes at the end of
            // the statement, and the bytes are on disk before the next run reads them.
            std::ofstream(store, std::ios::binary | std::ios::trunc) << "{not a store";
        }
        TitleRun run(folder.root());
        ASSERT_TRUE(run.WaitReady());
        const auto& report = GameContext::UserDataManager().GetLoadReport();
        // The path is optional and is used by the lines below, so the test stops here when nothing
        // was kept.
        ASSERT_TRUE(report.keptAside);
        EXPECT_TRUE(fs::exists(*report.keptAside));
        EXPECT_TRUE(GameContext::DialogManager().IsOpen("DefaultOk"));
        EXPECT_TRUE(TitleRun::Shows(report.keptAside->string())) << "names where it was kept";
        // The notice has to be closed first, as an open box would stand between the tap and the
        // start button.
        ASSERT_TRUE(run.Answer("button_ok"));
        run.Seconds(0.5f);
        ASSERT_EQ(AppUid::Get(), own) << "the id is kept in another file";
        if (c.cloudCopy) {
            auto form = eng::codec::ToJson(GameContext::UserDataManager().GetUserData().GetDto());
            form["nick"] = "Cloud";
            run.Backend().AdminSet("userinfo/" + own, form);
        }
        run.TapStart();
        // Without a cloud copy no question may hold up the start, so nothing is tapped and the
        // main scene must come by itself.
        if (c.answer) {
            ASSERT_TRUE(run.Answer(c.answer));
        }
        for (int i = 0; i < 60 * 10 && run.Scene() != "ScMain"; ++i) run.Frame(true);
        EXPECT_EQ(run.Scene(), "ScMain");
        EXPECT_EQ(GameContext::UserDataManager().GetUserData().GetNick() == "Cloud", c.applied);
        EXPECT_EQ(AppUid::Get(), own);
        if (c.cloudCopy) {
            // Checked after no as well as after yes: refusing the copy must not let the new,
            // almost empty save replace it in the cloud.
            EXPECT_EQ(run.Backend().AdminGet("userinfo/" + own).value("nick", std::string()),
                      "Cloud")
                << "the cloud copy is not overwritten by the new player";
        }
    }
}

}  // namespace
}  // namespace Brevik::Scene
