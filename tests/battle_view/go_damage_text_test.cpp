// Floating texts through the battle screen: stack orders, heals, criticals, pause.
#include "battle_view/go_damage_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle_view/battle_main_canvas.h"
#include "data/game_context.h"
#include "foundation/resources/game_resource_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/core/transform.h"
#include "platform/runtime/runtime.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_types.h"
#include "support/allocation_count.h"

namespace Brevik::testing {
namespace {

// Spawns damage and heal texts through a battle canvas or straight from the resource pool, ticks
// the runtime by hand, and checks where the texts fly, how they look and when they go back. The
// fixture readies the resource manager and then the canvas; tests spawn, advance time with Frames,
// and read the text's motion and the canvas's per-side counts. Those counts and the pool are the
// shared state: a damage text raises its side's count and gives it back when it ends. Motion is
// judged against plain objects moved by the kit's own tweens under the same ticks.
class DamageTexts : public LaneTest {
  protected:
    DamageTexts() : LaneTest(BREVIK_SOURCE_DIR "/assets/Resources") {
        eng::ui::RegisterTypes();
        // The texts come out of this manager's pool, so it is initialised before the canvas that
        // spawns them exists.
        GameContext::ResourceManager().Init(&GameContext::AssetLoader(), nullptr);
        canvas = eng::GameObject::Create("MainCanvas")->AddComponent<BattleMainCanvas>();
    }
    // The manager is reached through a static accessor, not owned here, so what the constructor
    // initialised is released per test. This body runs before the base class is torn down.
    ~DamageTexts() override { GameContext::ResourceManager().Release(); }
    // Picks the live text with the highest instance id, or null when nothing flies. A text reused
    // from the pool keeps its old id, so callers use the result while no text has gone back yet.
    GoDamageText* Last() {
        GoDamageText* last = nullptr;
        for (auto* t : eng::Object::FindObjectsOfType<GoDamageText>())
            if (t->IsLive() && (!last || t->GetInstanceID() > last->GetInstanceID())) last = t;
        return last;
    }
    // The leading true books the text on the player's side, which is why the tests watch
    // playerTextCount.
    GoDamageText* Hit(bool critical = false) {
        canvas->SpawnDamageText(true, 12, {0, 0, 0}, eng::Color::white(), critical, true);
        return Last();
    }
    // Ticks whole steps until the time is covered: 0.2 s at 0.05 gives 4 ticks, 0.12 s gives 3.
    // The 1e-4 slack keeps rounding in the running sum from adding one tick too many.
    void Frames(float seconds, float dt = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) run.runtime().Tick(dt);
    }
    BattleMainCanvas* canvas = nullptr;
};

TEST_F(DamageTexts, StackOrdersFanOutAndWrapEveryFifteen) {
    struct Case {
        int order;
        float lean;
    };
    // 1 straight up, 2 left, 3 right (wider), 15 like 0, 16 like 1.
    const float l3 = 0.1f + 0.9f * (2.0f / 14.0f);
    // Even orders lean left and odd ones right, by 0.1 plus 0.9 times (order - 1) / 14: order 2
    // gives about -0.164, order 3 about 0.229. The orders must rise, or the loop below would spawn
    // nothing for a case.
    const Case cases[] = {{1, 0.0f}, {2, -(0.1f + 0.9f / 14.0f)}, {3, l3}, {15, 0.0f}, {16, 0.0f}};
    int spawned = 0;
    for (const Case& c : cases) {
        GoDamageText* t = nullptr;
        // No frame runs between the spawns, so no text ends and the count climbs without a gap.
        // Going from 3 to 15 spawns twelve texts and keeps the last.
        while (spawned < c.order) {
            t = Hit();
            ++spawned;
        }
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->stackOrder(), c.order % 15) << c.order;
        EXPECT_NEAR(t->MotionDirection().x, c.lean, 1e-5f) << c.order;
        EXPECT_FLOAT_EQ(t->MotionDistance(), 120.0f);
    }
    // The order wraps but the count does not: after 16 hits the order is 1 and the count still 16.
    EXPECT_EQ(canvas->playerTextCount, 16);
    EXPECT_EQ(canvas->enemyTextCount, 0);
}

TEST_F(DamageTexts, HealTextsRiseStraightAndLeaveTheCountsAlone) {
    Hit();
    canvas->SpawnHealText(true, 40, {0, 0, 0});
    GoDamageText* heal = Last();
    ASSERT_NE(heal, nullptr);
    // One damage text is already counted here, yet the heal takes order 0 and so has no lean.
    EXPECT_EQ(heal->stackOrder(), 0);
    EXPECT_FLOAT_EQ(heal->MotionDirection().x, 0.0f);
    EXPECT_EQ(heal->label()->text(), "40");
    EXPECT_EQ(canvas->playerTextCount, 1) << "a heal raises no count";
    Frames(1.0f);
    // The first hit is 1.0 s old and still counted, so this one makes two.
    Hit();
    EXPECT_EQ(canvas->playerTextCount, 2);
    // Now the first hit and the heal are 1.6 s old and the second hit 0.6 s. Had the heal lowered
    // the count on its way back, it would read 0.
    Frames(0.6f);
    EXPECT_EQ(canvas->playerTextCount, 1)
        << "the first hit and the heal went back: one damage text still flies";
    Frames(1.0f);
    EXPECT_EQ(canvas->playerTextCount, 0);
}

TEST_F(DamageTexts, ACriticalReadsCriticalAndTravelsFurther) {
    GoDamageText* t = Hit(true);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->label()->text(), "Critical\n12");
    EXPECT_FLOAT_EQ(t->MotionDistance(), 150.0f);
    // Two ticks of 0.05 s reach the end of the critical's 0.1 s pop, where the scale peaks at 1.7
    // before it shrinks.
    Frames(0.1f);
    EXPECT_NEAR(t->transform()->localScale().x, 1.7f, 0.05f);
}

TEST_F(DamageTexts, TextsFreezeWhileTheGameIsPausedAndTheStageResetClearsTheCounts) {
    GoDamageText* t = Hit();
    Frames(0.2f);
    const float y = t->transform()->localPosition().y;
    run.runtime().time().SetTimeScale(0.0f);
    // Ticks go on at time scale 0, for longer than a text lives. One that counted unscaled time
    // would have moved or ended.
    Frames(3.0f);
    EXPECT_FLOAT_EQ(t->transform()->localPosition().y, y);
    EXPECT_TRUE(t->IsLive());
    run.runtime().time().SetTimeScale(1.0f);
    // With the 0.2 s before the pause this makes 1.7 s of flight, enough to end it.
    Frames(1.5f);
    EXPECT_FALSE(t->IsLive());
    Hit();
    Hit();
    // Both new hits are still in flight, so the zero comes from the reset and not from texts that
    // ended.
    canvas->StageReset();
    EXPECT_EQ(canvas->playerTextCount, 0);
}

// The motion is one tween showing what five of the kit's would: the rise (OutSine) and
// the turn (InSine) over 0.5 s, the pop (OutBack), the shrink 0.2 s after it, the fade
// after 0.5 s. Played beside those five on a plain object, they match frame by frame.
TEST_F(DamageTexts, TheMotionMatchesTheKitsTweensFrameByFrame) {
    using eng::tween::Ease;
    struct Pair {
        bool critical;
        GoDamageText* text;
        eng::Transform* reference;
        eng::ui::Text* label;
    };
    std::vector<Pair> pairs;
    Hit();  // stack orders that lean come next
    for (const bool critical : {false, true}) {
        GoDamageText* text = Hit(critical);
        ASSERT_NE(text, nullptr);
        eng::GameObject* reference = eng::GameObject::Create("reference");
        auto* label = reference->AddComponent<eng::ui::Text>();
        eng::Transform& r = *reference->transform();
        r.SetLocalPosition(text->transform()->localPosition());
        const eng::Vector3 direction = text->MotionDirection();
        // The two texts have orders 2 and 3. A straight one would compare zero with zero for both
        // the sideways move and the turn.
        ASSERT_NE(direction.x, 0.0f);
        // The plain text ends about 19.7 to the left (0.164 x 120), the critical about 34.3 to the
        // right (0.229 x 150).
        eng::tween::DOLocalMove(r, r.localPosition() + direction * text->MotionDistance(), 0.5f)
            .SetEase(Ease::OutSine);
        // The turn follows the lean: x of -0.164 gives about 9.3 degrees, x of 0.229 about -12.9.
        const float angle = std::atan2(-direction.x, 1.0f) * eng::Mathf::Rad2Deg;
        eng::tween::DOLocalRotate(r, {0, 0, angle}, 0.5f).SetEase(Ease::InSine);
        r.SetLocalScale({0.5f, 0.5f, 0.5f});
        const float pop = critical ? 0.1f : 0.2f;
        eng::tween::DOScale(r, critical ? 1.7f : 1.25f, pop).SetEase(Ease::OutBack);
        // The two scale tweens never overlap: the plain pop ends at 0.2 s and its shrink runs from
        // 0.4 to 0.7 s, the critical's from 0.3 to 0.6 s.
        eng::tween::DOScale(r, 0.5f, 0.3f).SetDelay(pop + 0.2f);
        label->SetColor(eng::Color(1, 1, 1, 1));
        eng::tween::DOFade(*label, 0.0f, 0.3f).SetDelay(0.5f);
        pairs.push_back({critical, text, &r, label});
    }
    // Sixty frames make 1 s. The last tween, the fade, ends at 0.8 s, so the final frames also
    // check that nothing moves afterwards.
    for (int frame = 1; frame <= 60; ++frame) {
        run.runtime().Tick(1.0f / 60.0f);
        for (const Pair& c : pairs) {
            SCOPED_TRACE(std::string(c.critical ? "critical" : "plain") + ", frame " +
                         std::to_string(frame));
            const eng::Transform& t = *c.text->transform();
            const eng::Vector3 p = t.localPosition(), rp = c.reference->localPosition();
            EXPECT_NEAR(p.x, rp.x, 1e-3f);
            EXPECT_NEAR(p.y, rp.y, 1e-3f);
            EXPECT_NEAR(t.localScale().x, c.reference->localScale().x, 1e-4f);
            EXPECT_NEAR(t.localEulerAngles().z, c.reference->localEulerAngles().z, 1e-3f);
            EXPECT_NEAR(c.text->label()->color().a, c.label->color().a, 1e-4f);
        }
    }
    for (const Pair& c : pairs) EXPECT_NEAR(c.text->label()->color().a, 0.0f, 1e-6f);
}

// A text in a UI layer rises as the rect's own setter would place it, frame by frame: in
// a layer whose rect is off-centre, moved into another layer mid-flight, and taken from
// the pool again under a different layer. A twin rect beside it is moved by the kit.
TEST_F(DamageTexts, TextsInARectLayerRiseWhereTheRectsSetterPlacesThem) {
    // The texts here are spawned from the manager directly, not through the canvas, so the type is
    // registered first.
    GoDamageText::RegisterType();
    auto layer = [](const char* name, eng::Transform* parent, eng::Vector2 size, eng::Vector2 pivot,
                    eng::Vector2 anchorMin, eng::Vector2 anchorMax) {
        auto* r = static_cast<eng::RectTransform*>(
            eng::GameObject::CreateUI(name, parent)->transform());
        r->SetAnchorMin(anchorMin);
        r->SetAnchorMax(anchorMax);
        r->SetSizeDelta(size);
        r->SetPivot(pivot);
        return r;
    };
    eng::RectTransform* a = layer("layer_a", nullptr, {300, 170}, {0.2f, 0.7f}, {0.5f, 0.5f},
                                  {0.5f, 0.5f});
    eng::RectTransform* screen = layer("screen", nullptr, {800, 600}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                       {0.5f, 0.5f});
    // Its anchors span the whole parent, so the size is a difference from the screen's: 700 x 560
    // at first and 540 x 440 after the resize.
    eng::RectTransform* b =
        layer("layer_b", screen, {-100, -40}, {0.9f, 0.1f}, {0.0f, 0.0f}, {1.0f, 1.0f});
    struct Case {
        const char* name;
        // Frames are counted from 1, so -1 never matches.
        int moveAtFrame;  // into layer b, or -1
        bool reuseUnderB;
        int resizeAtFrame = -1;  // of layer b's screen, or -1
    };
    const Case cases[] = {{"stays in layer a", -1, false},
                          {"moved into layer b mid-flight", 12, false},
                          {"taken again under layer b", -1, true},
                          {"under layer b while its screen is resized", -1, true, 9}};
    for (const Case& c : cases) {
        auto& manager = GameContext::ResourceManager();
        if (c.reuseUnderB) {  // a text of layer a goes back to the pool first
            eng::GameObject* first = manager.Spawn("Battle/GoDamageText", a);
            ASSERT_NE(first, nullptr);
            first->GetComponent<GoDamageText>()->Init("1", eng::Color::white(), 2, true, false, true);
            Frames(GoDamageText::kLifeSeconds + 0.1f);
            // An inactive object is a parked one, which the next Spawn can hand out under the
            // other layer.
            ASSERT_FALSE(first->activeSelf());
        }
        eng::GameObject* go = manager.Spawn("Battle/GoDamageText", c.reuseUnderB ? b : a);
        ASSERT_NE(go, nullptr);
        go->transform()->SetLocalPosition({30, -20, 0});
        GoDamageText* text = go->GetComponent<GoDamageText>();
        text->Init("7", eng::Color::white(), 3, true, false, true);
        // A sibling of the text, so the same parent rect places both.
        eng::GameObject* twinObject = eng::GameObject::CreateUI("twin", go->transform()->parent());
        auto* twin = static_cast<eng::RectTransform*>(twinObject->transform());
        twin->SetSizeDelta({200, 60});
        twin->SetLocalPosition(go->transform()->localPosition());
        const eng::Vector3 start = twin->localPosition();
        eng::tween::DOLocalMove(*twin, start + text->MotionDirection() * text->MotionDistance(),
                                0.5f)
            .SetEase(eng::tween::Ease::OutSine);
        // The rise takes 30 frames; the move at 12 and the resize at 9 fall inside it, and ten
        // frames of rest follow.
        for (int frame = 1; frame <= 40; ++frame) {
            if (frame == c.moveAtFrame) {
                // With false the local values are kept instead of the world position. Both objects
                // change parent before the tick, so they see the new layer from the same frame on.
                go->transform()->SetParent(b, false);
                twin->SetParent(b, false);
            }
            if (frame == c.resizeAtFrame) screen->SetSizeDelta({640, 480});
            run.runtime().Tick(1.0f / 60.0f);
            const eng::Vector3 p = go->transform()->localPosition(), q = twin->localPosition();
            EXPECT_NEAR(p.x, q.x, 1e-3f) << c.name << ", frame " << frame;
            EXPECT_NEAR(p.y, q.y, 1e-3f) << c.name << ", frame " << frame;
        }
        // Lets the text go back to the pool. The twin's tween is long over when the twin is
        // destroyed, and the screen gets its size back for the next case.
        Frames(GoDamageText::kLifeSeconds);
        eng::Object::Destroy(twinObject);
        screen->SetSizeDelta({800, 600});
    }
}

// A total over all tweens, so the test compares it with a reading taken before the first text
// rather than with zero.
int LiveTweens() { return eng::tween::TweenManager::Current().TotalActiveTweens(); }

// However a text goes back to the pool (its own end, or parked early by the pool or a
// reset of the screen), none of its tweens keeps running on the parked object.
TEST_F(DamageTexts, TextsBackInThePoolLeaveNoLiveTween) {
    const int before = LiveTweens();
    struct Case {
        const char* road;
        bool early;
    };
    for (const Case c : {Case{"own end", false}, Case{"parked early", true}}) {
        for (int i = 0; i < 40; ++i) Hit(i % 7 == 0);
        canvas->SpawnHealText(false, 9, {0, 0, 0});
        std::vector<GoDamageText*> texts;
        // Collected while they fly, because a parked text would no longer pass IsLive. The
        // pointers stay usable after parking, since the pool keeps the objects.
        for (auto* t : eng::Object::FindObjectsOfType<GoDamageText>())
            if (t->IsLive()) texts.push_back(t);
        EXPECT_EQ(texts.size(), 41u) << c.road;
        EXPECT_GT(LiveTweens(), before) << c.road;
        // Brings the texts into mid-flight, so that parking them early has running tweens to stop.
        Frames(0.1f);
        if (c.early) {
            for (GoDamageText* t : texts) GameContext::ResourceManager().Despawn(t->gameObject());
        } else {
            Frames(GoDamageText::kLifeSeconds);
        }
        for (GoDamageText* t : texts) EXPECT_FALSE(t->gameObject()->activeSelf()) << c.road;
        EXPECT_EQ(LiveTweens(), before) << c.road;
        canvas->StageReset();
    }
}

// Bursts of texts as a packed lane's splash hits make them (over a thousand in flight):
// once a burst has warmed the pools, the next allocates nothing.
TEST_F(DamageTexts, BurstsOfTextsAllocateNothingOnceWarm) {
    if (!::testing::AllocationCount::Available())
        GTEST_SKIP() << "allocation counting needs the sanitizer build";
    // Twenty frames of 60 texts put 1200 in flight, split evenly between the sides, as 20 frames
    // are far shorter than a life. The closing wait brings them all back, so the next burst can
    // draw on the pool.
    auto burst = [&] {
        for (int frame = 0; frame < 20; ++frame) {
            for (int i = 0; i < 60; ++i)
                canvas->SpawnDamageText(i % 2 == 0, 100 + i, {0, 0, 0}, eng::Color::white(),
                                        i % 9 == 0, true);
            run.runtime().Tick(1.0f / 60.0f);
        }
        Frames(GoDamageText::kLifeSeconds + 0.1f, 1.0f / 60.0f);
    };
    // The first burst fills the pools and the second already runs on reused texts; the third is
    // the one counted.
    burst();
    burst();
    EXPECT_EQ(::testing::AllocationCount::During(burst), 0);
    // Zero on both sides shows that the texts have ended; one still out would leave the pool short
    // for a further burst.
    EXPECT_EQ(canvas->playerTextCount + canvas->enemyTextCount, 0);
}

}  // namespace
}  // namespace Brevik::testing
