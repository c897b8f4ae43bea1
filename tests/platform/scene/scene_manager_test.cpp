#include "platform/scene/scene_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/runtime/runtime.h"

namespace {

using eng::Behaviour;
using eng::GameObject;
using eng::LoadSceneMode;
using eng::Object;
using eng::Ref;
using eng::Runtime;
using eng::Scene;
using eng::SceneManager;

using Journal = std::vector<std::string>;

class Marker : public Behaviour {
  public:
    explicit Marker(Journal* j) : journal(j) {}
    void Start() override { journal->push_back(name() + ".Start"); }
    void OnDestroy() override { journal->push_back(name() + ".OnDestroy"); }
    Journal* journal;
};

class Scenes : public ::testing::Test {
  protected:
    Scenes() {
        eng::RuntimeOptions o;
        o.clock = std::make_shared<eng::ManualClock>();
        rt = std::make_unique<Runtime>(o);
        sm = &SceneManager::Current();
        for (const char* name : {"Title", "Main", "Battle"})
            sm->Register(name, [this, name](Scene s) {
                journal.push_back(std::string("build ") + name + " in " + s.name());
                GameObject::Create(std::string(name) + "Root")->AddComponent<Marker>(&journal);
            });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt->Tick(0.1f);
    }
    Journal journal;
    std::unique_ptr<Runtime> rt;
    SceneManager* sm = nullptr;
};

TEST_F(Scenes, LoadSceneBuildsInTheNextFrameAndReplacesTheOldScene) {
    sm->LoadScene("Title");
    EXPECT_EQ(sm->GetActiveScene().name(), "Untitled") << "nothing happens until the frame";
    Frames(1);
    Scene title = sm->GetActiveScene();
    EXPECT_EQ(title.name(), "Title");
    EXPECT_TRUE(title.isLoaded());
    EXPECT_EQ(title.buildIndex(), 0);
    ASSERT_EQ(title.GetRootGameObjects().size(), 1u);
    EXPECT_EQ(title.GetRootGameObjects()[0]->name(), "TitleRoot");
    EXPECT_EQ(journal, (Journal{"build Title in Title", "TitleRoot.Start"}));

    journal.clear();
    sm->LoadScene("Main");
    Frames(1);
    EXPECT_EQ(journal, (Journal{"TitleRoot.OnDestroy", "build Main in Main", "MainRoot.Start"}));
    EXPECT_FALSE(title.isLoaded());
    EXPECT_FALSE(title.isValid());
    EXPECT_TRUE(title.GetRootGameObjects().empty());
    EXPECT_EQ(sm->sceneCount(), 1);
    EXPECT_EQ(sm->GetSceneAt(0).name(), "Main");
}

TEST_F(Scenes, AsyncActivationIsHeldAtNinetyPercentUntilAllowed) {
    sm->LoadScene("Title");
    Frames(1);
    auto op = sm->LoadSceneAsync("Battle");
    op->SetAllowSceneActivation(false);
    bool completed = false;
    op->OnCompleted([&] { completed = true; });
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    Frames(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_FALSE(completed);
    EXPECT_EQ(sm->GetActiveScene().name(), "Title");

    // A later load waits behind the held one.
    sm->LoadScene("Main");
    Frames(2);
    EXPECT_EQ(sm->GetActiveScene().name(), "Title");

    op->SetAllowSceneActivation(true);
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(op->scene().name(), "Battle");
    EXPECT_EQ(sm->GetActiveScene().name(), "Battle");
    Frames(1);
    EXPECT_EQ(sm->GetActiveScene().name(), "Main");
}

TEST_F(Scenes, ObjectsKeptAcrossLoadsSurviveAndOthersGo) {
    sm->LoadScene("Title");
    Frames(1);
    auto* keeper = GameObject::Create("keeper");
    auto* child = GameObject::Create("child", keeper->transform());
    Object::DontDestroyOnLoad(child);  // a child keeps its whole root
    Ref<GameObject> kept(keeper);
    Ref<GameObject> lost(GameObject::Create("lost"));
    sm->LoadScene("Main");
    Frames(1);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(lost);
    EXPECT_EQ(kept->scene(), rt->world().persistentScene());
    EXPECT_EQ(kept->transform()->childCount(), 1);
    EXPECT_NE(Object::FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(GameObject::Find("keeper"), kept.get());
}

TEST_F(Scenes, LoadResetsTimeSinceLevelLoadAndRaisesSceneLoaded) {
    std::vector<std::string> loaded;
    auto sub =
        sm->sceneLoaded().Subscribe([&](Scene s, LoadSceneMode) { loaded.push_back(s.name()); });
    sm->LoadScene("Title");
    Frames(5);
    EXPECT_NEAR(rt->time().timeSinceLevelLoad(), 0.4f, 1e-5f)
        << "reset in the load frame, then counts";
    sm->LoadScene("Main");
    Frames(1);
    EXPECT_NEAR(rt->time().timeSinceLevelLoad(), 0.0f, 1e-5f);
    EXPECT_NEAR(rt->time().time(), 0.6f, 1e-5f);
    sub.Disconnect();
    sm->LoadScene("Battle");
    Frames(1);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Title", "Main"}));
}

TEST_F(Scenes, AdditiveLoadKeepsTheActiveSceneAndCanBeUnloaded) {
    sm->LoadScene("Main");
    Frames(1);
    auto op = sm->LoadSceneAsync("Battle", LoadSceneMode::Additive);
    Frames(1);
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(sm->sceneCount(), 2);
    EXPECT_EQ(sm->GetActiveScene().name(), "Main");
    Scene battle = sm->GetSceneByName("Battle");
    EXPECT_EQ(battle.rootCount(), 1) << "built into its own scene";
    auto unload = sm->UnloadSceneAsync(battle);
    Frames(1);
    EXPECT_TRUE(unload->isDone());
    EXPECT_EQ(sm->sceneCount(), 1);
}

// With no scene left, new objects would land in the persistent scene and outlive loads.
TEST_F(Scenes, TheLastLoadedSceneIsNeverUnloaded) {
    sm->LoadScene("Main");
    Frames(1);
    Scene main = sm->GetActiveScene();
    EXPECT_THROW(sm->UnloadSceneAsync(main), std::invalid_argument);
    auto op = sm->LoadSceneAsync("Battle", LoadSceneMode::Additive);
    Frames(1);
    Scene battle = sm->GetSceneByName("Battle");
    std::vector<Scene> unloaded;
    auto sub = sm->sceneUnloaded().Subscribe([&](Scene s) { unloaded.push_back(s); });
    auto first = sm->UnloadSceneAsync(battle);
    auto second = sm->UnloadSceneAsync(main);  // allowed now, refused when its turn comes
    Frames(2);
    EXPECT_TRUE(first->isDone());
    EXPECT_TRUE(second->isDone());
    ASSERT_EQ(unloaded.size(), 1u);
    EXPECT_TRUE(unloaded[0] == battle);
    EXPECT_TRUE(main.isLoaded());
    EXPECT_EQ(GameObject::Create("late")->scene(), main);
    sub.Disconnect();
}

TEST_F(Scenes, UnknownSceneNameIsAClearError) {
    try {
        sm->LoadScene("Nowhere");
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("'Nowhere'"), std::string::npos) << e.what();
    }
    EXPECT_THROW(sm->LoadSceneAsync("Nowhere"), std::invalid_argument);
    EXPECT_THROW(sm->GetSceneAt(5), std::out_of_range);
}

TEST_F(Scenes, ALoadAskedFromUpdateDoesNotDestroyTheCallerMidCall) {
    struct Loader : Behaviour {
        SceneManager* sm = nullptr;
        bool asked = false;
        void Update() override {
            if (asked) return;
            asked = true;
            sm->LoadScene("Main");
            gameObject()->SetName("still here");  // the caller is alive for the rest of its frame
        }
    };
    sm->LoadScene("Title");
    Frames(1);
    Ref<Loader> loader(GameObject::Create("loader")->AddComponent<Loader>());
    loader->sm = sm;
    Frames(2);  // Start+Update (asks), then the load
    EXPECT_FALSE(loader);
    EXPECT_EQ(sm->GetActiveScene().name(), "Main");
}

}  // namespace
