// The panel stack on the game's panel canvas with a test panel whose animator has "in"
// and "out" triggers and a plain one without an animator.
#include "foundation/ui/panel_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/game_context.h"
#include "foundation/ui/ui_world.h"
#include "platform/anim/anim_types.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace Brevik::testing {
namespace {

using Core::Panel::BasePanel;
using Core::Panel::BasePanelContents;
using Core::Panel::PanelManager;

// Contents named like their templates.
class pnl_test : public BasePanelContents {
  public:
    void Refresh() override { ++refreshes; }
    // Stays 0 until the manager refreshes these contents, so a test can tell both that a refresh
    // came and that it came once.
    int refreshes = 0;
};
class pnl_plain : public BasePanelContents {};

class PanelManagerTest : public ::testing::Test {
  protected:
    // The member world is built before this body runs, so the manager is initialised inside it.
    // The animation types are registered before a panel can be opened.
    PanelManagerTest() {
        eng::anim::RegisterTypes();
        Panels().Init();
    }
    PanelManager& Panels() { return GameContext::PanelManager(); }
    float BgAlpha() { return Panels().Background()->color().a; }
    // Frames until the running transition ends; how many it took.
    int Settle() {
        // The limit of 300 frames keeps a transition that never ends from hanging the run. The
        // callers' upper bounds, such as at most 2 or fewer than 10 frames, then fail.
        int n = 0;
        while (Panels().IsBusy() && n < 300) {
            world.Frames(1);
            ++n;
        }
        return n;
    }

    UiWorld world;
};

TEST_F(PanelManagerTest, FirstOpenPlaysNoOutAndFadesTheBackgroundIn) {
    EXPECT_FALSE(Panels().IsCanvasActive());
    Panels().Open<pnl_test>();
    EXPECT_TRUE(Panels().IsCanvasActive());
    EXPECT_TRUE(Panels().IsBusy());
    // Two frames are enough to start the background fade and too few to finish it, so the alpha
    // must lie strictly between its ends.
    world.Frames(2);
    EXPECT_GT(BgAlpha(), 0.0f);
    EXPECT_LT(BgAlpha(), 1.0f) << "fading over 0.25 s";
    const int frames = Settle();
    EXPECT_GT(frames, 20) << "the in clip of 0.5 s plays";
    EXPECT_EQ(BgAlpha(), 1.0f);
    EXPECT_EQ(Panels().Count(), 1);
    EXPECT_NE(dynamic_cast<pnl_test*>(Panels().GetTopContents()), nullptr);
}

TEST_F(PanelManagerTest, PanelsWithoutTriggersChangeInTheSameFrames) {
    Panels().Open<pnl_plain>();
    // A panel without an animator has no clip to wait for; the two frames allowed are only the
    // steps of the transition itself.
    EXPECT_LE(Settle(), 2);
    Panels().Open<pnl_plain>();
    // This open also has an old top to take away, hence one frame more than on the empty stack.
    EXPECT_LE(Settle(), 3);
    EXPECT_EQ(Panels().Count(), 2);
}

TEST_F(PanelManagerTest, BackFromTheLastPanelFadesOutThenHidesTheCanvas) {
    // Both rounds use one manager: the second starts from the empty stack and hidden canvas that
    // the first must leave behind.
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy);
        Panels().Open<pnl_test>();
        Settle();
        // Outlasts the 0.25 s background fade, so an alpha below 1 after Back can only come from
        // the new fade out.
        world.Seconds(0.3f);
        // The contents handed back belong to the leaving panel, which still exists here even with
        // destroy set, because its out clip has yet to play.
        auto* contents = Panels().Back(destroy);
        ASSERT_NE(contents, nullptr);
        // A Ref turns false once its object is destroyed, which a raw pointer could not show.
        eng::Ref<eng::GameObject> object(contents->gameObject());
        world.Frames(2);
        EXPECT_LT(BgAlpha(), 1.0f) << "the background fades at once";
        EXPECT_TRUE(Panels().IsCanvasActive()) << "while the out clip plays";
        Settle();
        world.Frames(1);
        EXPECT_FALSE(Panels().IsCanvasActive());
        // Without destroy the object outlives its place on the stack; only the count drops.
        EXPECT_EQ(static_cast<bool>(object), !destroy);
        EXPECT_EQ(Panels().Count(), 0);
    }
}

TEST_F(PanelManagerTest, BackByGoesSeveralLevelsAndAnimatesTwoPanels) {
    // Prepare pushes without a transition, so all five panels are on the stack before a single
    // frame runs.
    for (int i = 0; i < 5; ++i) Panels().Prepare<pnl_plain>();
    std::vector<eng::Ref<BasePanel>> panels;
    // The stack runs from bottom to top, so panels[4] is the top. The references are taken before
    // BackBy, which changes the stack itself.
    for (BasePanel* p : Panels().GetPanelStack()) panels.emplace_back(p);
    // Three levels off five leave two: indexes 4, 3 and 2 go, and index 1 becomes the top.
    Panels().BackBy(3);
    world.Frames(1);
    Settle();
    world.Frames(1);
    EXPECT_EQ(Panels().Count(), 2);
    EXPECT_FALSE(static_cast<bool>(panels[4])) << "the top, destroyed after its out";
    EXPECT_FALSE(static_cast<bool>(panels[3]));
    EXPECT_FALSE(static_cast<bool>(panels[2]));
    ASSERT_TRUE(static_cast<bool>(panels[1]));
    EXPECT_TRUE(panels[1]->gameObject()->activeSelf()) << "shown again";
    EXPECT_EQ(Panels().GetPanelStack().back(), panels[1].get());
}

TEST_F(PanelManagerTest, BackOnAnEmptyStackDoesNothing) {
    EXPECT_EQ(Panels().Back(true), nullptr);
    // Asking for more levels than the stack holds is allowed and must not start a transition.
    Panels().BackBy(2);
    world.Frames(2);
    EXPECT_EQ(Panels().Count(), 0);
    EXPECT_FALSE(Panels().IsBusy());
}

TEST_F(PanelManagerTest, SameBackgroundStaysWithoutAFadeAndBackRefreshes) {
    Panels().Open<pnl_test>();
    Settle();
    eng::ui::Image* bg = Panels().Background();
    Panels().Open<pnl_plain>();
    Settle();
    world.Seconds(0.3f);
    EXPECT_EQ(Panels().Background(), bg);
    EXPECT_EQ(BgAlpha(), 1.0f);
    // The front of the stack is the panel opened first. The pointer stays good after Back(true),
    // which destroys only the plain panel above it.
    auto* first = dynamic_cast<pnl_test*>(Panels().GetPanelStack().front()->Contents());
    Panels().Back(true);
    // The refresh comes within Back itself, before any frame has run. Exactly 1 also shows that
    // the first Open did not count as a refresh.
    EXPECT_EQ(first->refreshes, 1);
    Settle();
    EXPECT_EQ(Panels().Count(), 1);
}

TEST_F(PanelManagerTest, SkipTransitionsSpeedsUpOneTransitionOnly) {
    Panels().Open<pnl_test>();
    // Called after Open, so it must also speed up a transition that is already running: at 1000
    // the 0.5 s clip needs 0.0005 s.
    Panels().SkipTransitions();
    EXPECT_EQ(Panels().GetTransitionSpeed(), 1000.0f);
    EXPECT_LT(Settle(), 10);
    // The end of the transition puts the speed back by itself; the next open then takes its normal
    // number of frames.
    EXPECT_EQ(Panels().GetTransitionSpeed(), 1.0f);
    Panels().Open<pnl_test>();
    EXPECT_GT(Settle(), 20);
}

TEST_F(PanelManagerTest, BothNamesOfThePushesKeepTheirEdges) {
    struct Case {
        const char* name;
        std::function<void(PanelManager&, std::function<void(pnl_test*)>)> withTransition;
        std::function<void(PanelManager&, std::function<void(pnl_test*)>)> immediate;
    };
    const Case cases[] = {
        {"EngineNames",
         [](PanelManager& p, std::function<void(pnl_test*)> cb) { p.Open<pnl_test>(cb); },
         [](PanelManager& p, std::function<void(pnl_test*)> cb) { p.Prepare<pnl_test>(cb); }},
        {"StackNames",
         [](PanelManager& p, std::function<void(pnl_test*)> cb) {
             p.PushAfterTransition<pnl_test>(cb);
         },
         [](PanelManager& p, std::function<void(pnl_test*)> cb) {
             p.PushImmediate<pnl_test>(cb);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round needs an empty stack, or the panels of the round before would spoil the
        // counts and add an out phase.
        Panels().ClearAll(true);
        Settle();
        // Empty stack: no out phase; invisible while the call-back runs; instant resets.
        float alphaInCallback = -1;
        // Here the skip is asked for before the push, with nothing running, and must hold for the
        // transition that follows.
        Panels().SkipTransitions();
        c.withTransition(Panels(), [&](pnl_test* t) {
            alphaInCallback = t->Panel()->CanvasGroup()->alpha();
        });
        // No frame has run since the push, so the call-back came inside it. The start value of -1
        // would still stand if it had never been called.
        EXPECT_EQ(alphaInCallback, 0.0f);
        EXPECT_LT(Settle(), 10) << "both animations at speed 1000";
        EXPECT_EQ(Panels().GetTransitionSpeed(), 1.0f);
        ASSERT_EQ(Panels().Count(), 1);
        BasePanel* top = Panels().GetPanelStack().back();
        EXPECT_EQ(top->CanvasGroup()->alpha(), 1.0f);
        // At once: on the stack, inactive; the old top as it was.
        pnl_test* made = nullptr;
        c.immediate(Panels(), [&](pnl_test* t) { made = t; });
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(Panels().Count(), 2);
        EXPECT_FALSE(made->gameObject()->activeSelf());
        EXPECT_TRUE(top->gameObject()->activeSelf());
        EXPECT_FALSE(Panels().IsBusy());
    }
    // Made but not pushed.
    const int count = Panels().Count();
    // The contents and their panel point at each other already, though the stack does not know the
    // panel.
    auto* created = Panels().CreatePanel<pnl_test>();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Panel()->Contents(), created);
    EXPECT_EQ(Panels().Count(), count);
}

}  // namespace
}  // namespace Brevik::testing
