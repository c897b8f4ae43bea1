// Audio clips through the resources kit, and sources in object templates.
#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/audio/audio_types.h"
#include "platform/core/core.h"
#include "platform/resources/resources.h"
#include "platform/runtime/runtime.h"

namespace eng::audio {
namespace {

// Loads a clip and an object template by name from the fixtures folder and checks that
// instantiating the template yields a source already playing, with its clip, volume and loop flag
// in place.
TEST(AudioResourcesTest, ClipsLoadByNameAndTemplatesPlayOnAwake) {
    // Done before the runtime is built and before the template naming audio components is loaded.
    RegisterTypes();
    RuntimeOptions o;
    o.clock = std::make_shared<ManualClock>();
    o.resourcesPath = std::string(BREVIK_SOURCE_DIR) + "/tests/platform/audio/fixtures";
    Runtime rt(o);
    auto clip = Resources::Load<AudioClip>("se_hit");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);

    GameObject* go = Instantiate(Resources::Load<GameObjectTemplate>("speaker"));
    ASSERT_NE(go, nullptr);
    auto* source = go->GetComponent<AudioSource>();
    EXPECT_EQ(source->clip()->name(), "bgm_main");
    EXPECT_FLOAT_EQ(source->volume(), 0.25f);
    // The test makes no Play call, so this and the single history record show that instantiating
    // started the sound.
    EXPECT_TRUE(source->isPlaying());
    auto& mixer = rt.Service<AudioMixer>();
    EXPECT_EQ(mixer.listener(), go->GetComponent<AudioListener>());
    ASSERT_EQ(mixer.history().size(), 1u);
    EXPECT_TRUE(mixer.history()[0].loop);
}

}  // namespace
}  // namespace eng::audio
