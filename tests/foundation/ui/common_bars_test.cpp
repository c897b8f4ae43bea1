// The older bars on their template: six items in order, kept across scene loads, sliding
// out for "Title" and "Battle" and in for every other scene, call-backs cleared per load.
#include <gtest/gtest.h>

#include <string>

#include "foundation/ui/common_top_bottom_widget_controller.h"
#include "foundation/ui/ui_world.h"
#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/core/transform.h"
#include "platform/resources/game_object_template.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene_manager.h"

namespace Brevik::testing {
namespace {

using Common::BarSlide;
using Common::CommonTopBottomWidgetController;
using Common::SceneKind;

// Builds the two bars from their template once, then loads scenes by name and reads the slides and
// item call-backs afterwards. The controller pointer is taken once and used across every load in a
// test, so the tests depend on the bars outliving the scene they were made in. Load also runs half
// a second, which lets a slide reach its end position before anything is compared.
class CommonBarsTest : public ::testing::Test {
  protected:
    CommonBarsTest() {
        CommonTopBottomWidgetController::RegisterType();
        auto& scenes = eng::SceneManager::Current();
        // The builders are empty, so a load brings in nothing of its own and the bars have just
        // the scene name to react to.
        for (const char* name : {"Home", "Battle", "Title", "BattleResult"})
            scenes.Register(name, [](eng::Scene) {});
        auto tpl = eng::Resources::Load<eng::GameObjectTemplate>("Common/CommonTopBottomWidget");
        // EXPECT rather than ASSERT, since ASSERT returns from the function and a constructor does
        // not allow that.
        EXPECT_TRUE(tpl);
        tpl->Instantiate();
        world.Frames(1);
        bars = CommonTopBottomWidgetController::inst();
    }
    BarSlide* Slide(const char* child) {
        return bars->transform()->Find(child)->gameObject()->GetComponent<BarSlide>();
    }
    void Load(const std::string& scene) {
        eng::SceneManager::Current().LoadScene(scene);
        world.Seconds(0.5f);
    }
    UiWorld world;
    CommonTopBottomWidgetController* bars = nullptr;
};

TEST_F(CommonBarsTest, SixItemsInOrderAndTheOlderPanelDepth) {
    ASSERT_EQ(bars->Items().size(), 6u);
    const char* names[] = {"lobby", "party", "shop", "gacha", "friend", "menu"};
    for (std::size_t i = 0; i < 6; ++i) {
        ASSERT_TRUE(bars->Items()[i]) << names[i];
        EXPECT_EQ(bars->Items()[i]->gameObject()->name(), names[i]);
    }
    EXPECT_EQ(bars->Items()[2]->Sceneindex, SceneKind::Shop);
    EXPECT_EQ(bars->PanelDepth(), 10);
}

TEST_F(CommonBarsTest, BattleAndTitleHideTheBarsEveryOtherSceneShowsThem) {
    struct Case {
        const char* scene;
        bool shown;
    };
    // Hidden and shown alternate, so each load has to move the bars; two equal results in a row
    // would pass even if the second load did nothing.
    for (const Case c : {Case{"Battle", false}, Case{"Home", true}, Case{"Title", false},
                         Case{"BattleResult", true}}) {
        SCOPED_TRACE(c.scene);
        Load(c.scene);
        ASSERT_TRUE(bars) << "kept across the load";
        for (const char* child : {"CommonTopUserInfo", "CommonBottomMainMenu"}) {
            BarSlide* slide = Slide(child);
            EXPECT_EQ(slide->IsShown(), c.shown) << child;
            EXPECT_EQ(slide->gameObject()->rectTransform()->anchoredPosition(),
                      c.shown ? slide->shownPosition : slide->hiddenPosition)
                << child;
        }
    }
}

TEST_F(CommonBarsTest, ASceneLoadClearsTheItemCallbacks) {
    int moves = 0;
    bars->SetSceneMoveItemCallback([&](std::function<void()> done) {
        ++moves;
        if (done) done();
    });
    for (const auto& item : bars->Items()) EXPECT_TRUE(item->GetSceneMoveCallback());
    // The braces pass an empty function as done, which is why the call-back tests it before
    // calling.
    bars->Items()[0]->GetSceneMoveCallback()({});
    EXPECT_EQ(moves, 1);
    Load("Home");
    for (const auto& item : bars->Items()) EXPECT_FALSE(item->GetSceneMoveCallback());
}

}  // namespace
}  // namespace Brevik::testing
