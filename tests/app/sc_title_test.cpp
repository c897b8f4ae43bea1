// The title scene as the game reaches it: a Runtime booted through the scene table on a
// manual clock, the start button tapped through the pointer driver, the local game
// services scripted: offline start, failing and late sign-ins (one outcome each), the
// account link written for a new platform account, and the monsters it shows.
#include "app/title/sc_title.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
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
#include "foundation/time/time_scale_control.h"
#include "foundation/ui/scene_mover.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/game_services.h"
#include "net/cloud_backend.h"
#include "platform/cloud/local_backend.h"
#include "platform/codec/json_record.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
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
#include "player/owned_monster.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik::Scene {
namespace {

namespace fs = std::filesystem;

const fs::path kPackage = fs::path(BREVIK_BINARY_DIR) / "StreamingAssets";
const fs::path kResources = fs::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";

class Folder : public testing::PersistentFolder {
  public:
    Folder() : PersistentFolder("brevik-title") {}
};

// A start of the game up to the title, ready to tap.
struct TitleRun {
    explicit TitleRun(const fs::path& persistent) {
        eng::RuntimeOptions options;
        options.persistentDataPath = persistent;
        options.streamingAssetsPath = kPackage;
        options.resourcesPath = kResources;
        options.clock = std::make_shared<eng::ManualClock>();
        runtime = std::make_unique<eng::Runtime>(options);
        eng::input::Screen::Current().SetResolution(1920, 1080);
        RegisterScenes();
        ScTitle::SetRandomSeed(7);
        eng::SceneManager::Current().LoadScene(ScEntry::kSceneName);
        for (int frame = 0; frame < 3000 && !Title(); ++frame) Frame(frame >= 60);
    }
    void Frame(bool giveTime = false) {
        if (giveTime) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        runtime->Tick(1.0f / 60);
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) Frame(true);
    }
    ScTitle* Title() const { return eng::Object::FindObjectOfType<ScTitle>(); }
    std::string Scene() const { return eng::SceneManager::Current().GetActiveScene().name(); }
    bool WaitReady() {
        for (int i = 0; i < 600 && !(Title() && Title()->IsReady()); ++i) Frame(true);
        Seconds(0.4f);  // the change's cover lifts (it takes the taps until then)
        return Title() && Title()->IsReady();
    }
    void TapStart() {
        eng::ui::PointerDriver::ForCurrent().Tap(*Title()->StartButton()->gameObject());
        eng::ui::DrainInput(*runtime);
    }
    eng::services::LocalSocialPlatform& Social() {
        return eng::services::Services::Current().localSocial();
    }
    std::unique_ptr<eng::Runtime> runtime;
};

TEST(ScTitle, TheBootEndsOnTheTitleAndAnOfflineStartGoesToTheMainSceneWithoutSignIn) {
    Folder folder;
    TitleRun run(folder.root());
    ASSERT_NE(run.Title(), nullptr);
    ASSERT_TRUE(run.WaitReady());
    EXPECT_TRUE(run.Title()->StartButton()->interactable());
    run.runtime->application().SetInternetReachability(eng::NetworkReachability::NotReachable);
    run.TapStart();
    run.Seconds(1.5f);
    EXPECT_EQ(run.Scene(), "ScMain");
    EXPECT_FALSE(GameContext::GameServices().IsSignedIn());
}

TEST(ScTitle, PlatformSignInFailingOrAnsweringLateHasOneOutcome) {
    struct Case {
        const char* name;
        bool succeeds;
        double latency;  // seconds
        int errorBoxes;
    };
    const Case cases[] = {{"Fails", false, 0, 0}, {"PastSixSeconds", true, 7, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        TitleRun run(folder.root());
        ASSERT_TRUE(run.WaitReady());
        auto script = run.Social().script();
        script.signInSucceeds = c.succeeds;
        script.latency.seconds = c.latency;
        run.Social().SetScript(script);
        int changes = 0;
        auto sub = eng::SceneManager::Current().sceneLoaded().Subscribe(
            [&](eng::Scene s, eng::LoadSceneMode) { changes += s.name() == "ScMain"; });
        eng::log::TestSink sink;
        run.TapStart();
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

TEST(ScTitle, ANewPlatformAccountIsLinkedToThisDeviceOnce) {
    Folder folder;
    TitleRun run(folder.root());
    ASSERT_TRUE(run.WaitReady());
    run.TapStart();
    for (int i = 0; i < 60 * 10 && run.Scene() != "ScMain"; ++i) run.Frame(true);
    EXPECT_EQ(run.Scene(), "ScMain");
    EXPECT_EQ(GameContext::Prefs().GetInt(ScTitle::GAMECENTER_CHECK_KEY, 0), 1);
    EXPECT_EQ(GameContext::UserDataManager().GetUserData().GetGameCenterId(), "local-player");
}

TEST(ScTitle, ANewPlayersFourTitleMonstersComeFromRowsOneToSevenAtLevelOne) {
    Folder folder;
    TitleRun run(folder.root());
    ASSERT_TRUE(run.WaitReady());
    const auto& db = GameContext::MasterDatabase();
    std::mt19937_64 random(3);
    // A new player owns fewer than four: picks from rows 1 to 7 of the first ten, never row 0.
    const auto list =
        ScTitle::TitleMonsterList(GameContext::UserDataManager().GetUserData(), db, random);
    ASSERT_EQ(list.size(), 4u);
    std::vector<std::string> firstTen;
    for (const auto& [id, row] : db.MonstersById) {
        if (firstTen.size() == 10) break;
        firstTen.push_back(id);
    }
    for (const auto& m : list) {
        const auto at = std::find(firstTen.begin(), firstTen.end(), m->GetMaster()->MonsterId);
        ASSERT_NE(at, firstTen.end());
        const auto index = at - firstTen.begin();
        EXPECT_GE(index, 1);
        EXPECT_LE(index, 7);
        EXPECT_EQ(m->GetLevel(), 1);
    }
}

TEST(ScTitle, ALinkToAnotherIdIsSettledByTheAnswersAndItsSaveAppliedBeforeItsId) {
    struct Case {
        const char* name;
        bool savePresent;
        std::vector<const char*> taps;  // the answers, one box after the other
        bool adopted;                   // the device takes the linked id and save
        int check;
        bool linkIsOurs;
    };
    const Case cases[] = {
        {"YesWithASave", true, {"button_yes", "button_ok"}, true, 1, false},
        {"YesWithoutASave", false, {"button_yes"}, false, 0, false},
        {"NoThenYesLinksThisDevice", true, {"button_no", "button_yes"}, false, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        TitleRun run(folder.root());
        ASSERT_TRUE(run.WaitReady());
        auto* backend =
            dynamic_cast<eng::cloud::LocalBackend*>(GameContext::CloudBackend().GetBackend());
        ASSERT_NE(backend, nullptr);
        const std::string own = AppUid::Get();
        const std::string other = AppUid::Generate();
        backend->AdminSet("gamecenter_key/local-player",
                          {{"gamecenter", "local-player"}, {"uid", other}});
        if (c.savePresent) {
            auto form = eng::codec::ToJson(GameContext::UserDataManager().GetUserData().GetDto());
            form["nick"] = "Linked";
            backend->AdminSet("userinfo/" + other, form);
        }
        run.TapStart();
        for (const char* answer : c.taps) {
            for (int i = 0; i < 600 && !eng::GameObject::Find(answer); ++i) run.Frame(true);
            ASSERT_NE(eng::GameObject::Find(answer), nullptr) << answer;
            run.Seconds(0.3f);
            eng::ui::PointerDriver::ForCurrent().Tap(*eng::GameObject::Find(answer));
            eng::ui::DrainInput(*run.runtime);
        }
        run.Seconds(2);
        EXPECT_EQ(AppUid::Get(), c.adopted ? other : own);
        EXPECT_EQ(GameContext::UserDataManager().GetUserData().GetNick() == "Linked", c.adopted);
        EXPECT_EQ(GameContext::Prefs().GetInt(ScTitle::GAMECENTER_CHECK_KEY, 0), c.check);
        const auto link = backend->AdminGet("gamecenter_key/local-player");
        EXPECT_EQ(link.value("uid", std::string()), c.linkIsOurs ? own : other);
        if (!c.adopted && !c.linkIsOurs) {
            EXPECT_TRUE(GameContext::DialogManager().IsOpen("DefaultOk")) << "says it found none";
        }
    }
}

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
        Folder folder;
        TitleRun run(folder.root());
        ASSERT_TRUE(run.WaitReady());
        if (c.before) c.before();
        run.Frame();
        eng::input::Input::Current().queue().PushKeyPress(eng::input::KeyCode::Escape);
        for (int i = 0; i < 4; ++i) run.Frame();
        EXPECT_EQ(GameContext::DialogManager().IsOpen("DefaultYesNo"), c.asks);
        EXPECT_TRUE(GameContext::DialogManager().BackKeyEnabled()) << "handed back a frame later";
    }
}

// A skeleton with the title's animations and, when asked, the skill's.
std::shared_ptr<eng::skel::SkeletonDataAsset> TitleSkeleton(const std::string& skill) {
    nlohmann::json animations = {{"idle_1", {{"duration", 1.0}}},
                                 {"idle_2", {{"duration", 1.0}}},
                                 {"walk", {{"duration", 1.0}}}};
    if (!skill.empty()) animations[skill] = {{"duration", 0.5}};
    return eng::skel::SkeletonDataAsset::FromJson(
        {{"skeleton", {{"width", 60}, {"height", 100}}},
         {"bones", {{{"name", "root"}}}},
         {"slots", nlohmann::json::array()},
         {"skins", {{"default", nlohmann::json::object()}}},
         {"animations", animations}},
        "title");
}

TEST(ScTitle, ATitleMonsterWalksRightOnItsOwnLoopAndIdlesWithoutItsSkill) {
    Folder folder;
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
        EXPECT_FLOAT_EQ(title->Character()->anim()->skeletonDataAsset()->scale(),
                        row->Scale * 1.5f);
        std::set<std::string> played;
        float lastX = go->transform()->localPosition().x;
        bool movedLeft = false;
        for (int i = 0; i < 60 * 120; ++i) {
            run.Frame();
            played.insert(title->Playing());
            const float x = go->transform()->localPosition().x;
            movedLeft = movedLeft || x < lastX;
            lastX = x;
        }
        EXPECT_FALSE(movedLeft);
        EXPECT_GT(lastX, 0.0f) << "walked right";
        EXPECT_TRUE(played.count("walk"));
        EXPECT_TRUE(played.count("idle_1"));
        EXPECT_EQ(played.count(skill->Animation) > 0, c.withSkillAnimation)
            << "a skill it cannot play is not waited for";
        eng::Object::Destroy(go);
    }
    // Without skeleton data it is not shown.
    auto* none = eng::GameObject::Create("no skeleton")->AddComponent<GoTitleMonster>();
    EXPECT_FALSE(none->Init(std::make_shared<OwnedMonster>(db, row, 1, 0, 0), nullptr));
    EXPECT_FALSE(none->gameObject()->activeSelf());
}

TEST(ScTitle, ACloudSignInPastEightSecondsHasOneOutcomeAndItsLateAnswerOnlyLogs) {
    Folder folder;
    TitleRun run(folder.root());
    ASSERT_TRUE(run.WaitReady());
    auto* backend =
        dynamic_cast<eng::cloud::LocalBackend*>(GameContext::CloudBackend().GetBackend());
    ASSERT_NE(backend, nullptr);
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
    for (int i = 0; i < 60 * 17; ++i) run.Frame(true);  // past the client's own limit too
    int boxes = 0;
    for (const auto& r : sink.Records())
        boxes += r.message.find(ScTitle::kCloudError) != std::string::npos;
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(run.Scene(), "ScMain");
    EXPECT_TRUE(sink.Contains("answered after its step was settled"));
    EXPECT_FALSE(GameContext::GameServices().IsSignedIn()) << "the late answer went no further";
}

}  // namespace
}  // namespace Brevik::Scene
