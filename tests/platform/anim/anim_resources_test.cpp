// The kit's assets through the resources kit, and its components in object templates.
#include <gtest/gtest.h>

#include "anim_test_support.h"
#include "platform/anim/anim_types.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"

namespace eng::anim {
namespace {

TEST(AnimResourcesTest, ControllersAndClipsLoadByNameAndTemplatesSetTheComponents) {
    RegisterTypes();
    RegisterTypes();  // idempotent
    RuntimeOptions o = testing::ManualOptions();
    // Makes the fixtures folder the resources root, so the short names below are looked up there.
    o.resourcesPath = std::string(BREVIK_SOURCE_DIR) + "/tests/platform/anim/fixtures";
    Runtime rt(o);
    auto controller = Resources::Load<AnimatorController>("panel");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->name(), "panel");
    auto clip = Resources::Load<AnimationClip>("spin");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "spin");
    {
        // The sink lives in this block only, so it covers just the broken load. That load gives
        // null and logs the name that was not found, without throwing.
        log::TestSink sink;
        EXPECT_EQ(Resources::Load<AnimatorController>("broken"), nullptr);
        EXPECT_TRUE(sink.Contains("'missing'"));
    }

    GameObject* go = Instantiate(Resources::Load<GameObjectTemplate>("fx"));
    ASSERT_NE(go, nullptr);
    auto* animator = go->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    // Compares pointers: the template refers to the same controller that was loaded by name above,
    // not to a second copy. The clip of the legacy component is checked the same way below.
    EXPECT_EQ(animator->runtimeAnimatorController(), controller);
    EXPECT_FLOAT_EQ(animator->speed(), 2.0f);
    EXPECT_EQ(animator->updateMode(), AnimatorUpdateMode::UnscaledTime);
    auto* ps = go->GetComponent<ParticleSystem>();
    EXPECT_FLOAT_EQ(ps->main().duration, 1.5f);
    EXPECT_FALSE(ps->main().loop);
    EXPECT_FLOAT_EQ(ps->main().startLifetime, 5.0f);
    EXPECT_TRUE(ps->isPlaying());  // playOnAwake, once the template activated it
    auto* legacy = go->GetComponent<Animation>();
    EXPECT_EQ(legacy->GetClipCount(), 1);
    EXPECT_EQ(legacy->GetState("spin")->clip(), clip);
    EXPECT_EQ(legacy->wrapMode(), WrapMode::Once);

    // With the scale at 0 an animator on scaled time would stand still. This one runs on unscaled
    // time at speed 2, so one step of 0.25 brings it to 0.5.
    rt.time().SetTimeScale(0);
    rt.Tick(0.25f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
}

}  // namespace
}  // namespace eng::anim
