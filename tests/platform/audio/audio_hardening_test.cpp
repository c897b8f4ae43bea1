// Values that are not numbers or out of range, and many sources leaving the mixer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/temp_folder.h"
#include "support/manual_clock_options.h"

namespace eng::audio {
namespace {

// Drives audio sources and the mixer with NaN, infinite and out-of-range values, removes many
// sources between steps, and loads malformed clip files. Runtime ticks on a manual clock move the
// playing sources forward, and the results are read back from the source's getters and the mixer's
// voices and play history. Two policies are told apart: a value with no usable meaning is refused
// and the old one kept, while one beyond its range is clamped. The file tests need no runtime and
// look at the exception text instead.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Each test gets a fresh runtime and one enabled source holding a 0.5 second clip. Play on awake
// is turned off, so a sound starts when the test asks for it.
class AudioHardeningTest : public ::testing::Test {
  protected:
    AudioHardeningTest() : rt(::testing::ManualClockOptions()), mixer(rt.Service<AudioMixer>()) {
        source = GameObject::Create("speaker")->AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetClip(AudioClip::Create("se_hit", 0.5f, 1));
    }
    // Must stay declared before mixer: members are initialised in declaration order, and mixer is
    // a reference obtained from this runtime.
    Runtime rt;
    AudioMixer& mixer;
    AudioSource* source = nullptr;
};

TEST_F(AudioHardeningTest, NotANumberIsRefusedAndTheOldValueStays) {
    source->SetVolume(0.4f);
    source->SetPitch(1.5f);
    // Lies inside the 0.5 second clip, so it is stored as given and can be told from a reset to 0.
    source->SetTime(0.2f);
    mixer.SetListenerVolume(0.6f);
    // Installed after the valid calls, just ahead of the five bad ones, which should give one
    // warning each.
    log::TestSink sink;
    source->SetVolume(kNaN);
    source->SetPitch(kNaN);
    source->SetTime(kNaN);
    // Infinity is refused for a time, although the volume and pitch setters clamp it.
    source->SetTime(kInf);
    mixer.SetListenerVolume(kNaN);
    EXPECT_FLOAT_EQ(source->volume(), 0.4f);
    EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
    EXPECT_FLOAT_EQ(source->time(), 0.2f);
    EXPECT_FLOAT_EQ(mixer.listenerVolume(), 0.6f);
    EXPECT_EQ(sink.Count(log::Level::Warn), 5u);
}

// Infinite values are out of range: clamped like any other.
TEST_F(AudioHardeningTest, ScalesAreClampedToTheirRange) {
    struct Case {
        float in, volume, pitch, listener;
    };
    for (const Case& c :
         {Case{kInf, 1, 3, 1}, Case{-kInf, 0, -3, 0}, Case{2, 1, 2, 1}, Case{-2, 0, -2, 0}}) {
        SCOPED_TRACE(c.in);
        source->SetVolume(c.in);
        source->SetPitch(c.in);
        mixer.SetListenerVolume(c.in);
        EXPECT_EQ(source->volume(), c.volume);
        EXPECT_EQ(source->pitch(), c.pitch);
        EXPECT_EQ(mixer.listenerVolume(), c.listener);
    }
}

TEST_F(AudioHardeningTest, AOneShotsVolumeScaleIsClampedAndANaNScaleIsNotPlayed) {
    // With source and listener volume both 1, a voice's volume equals its clamped scale: -2 gives
    // 0 and 5 gives 1. The silent play still makes a voice and a record; the NaN one makes
    // neither, hence two of each.
    source->SetPitch(1);
    source->SetVolume(1);
    mixer.SetListenerVolume(1);
    source->PlayOneShot(source->clip(), -2);
    source->PlayOneShot(source->clip(), 5);
    source->PlayOneShot(source->clip(), kNaN);
    auto voices = mixer.ActiveVoices();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0].volume, 0.0f);
    EXPECT_EQ(voices[1].volume, 1.0f);
    ASSERT_EQ(mixer.history().size(), 2u);
    EXPECT_EQ(mixer.history()[0].volumeScale, 0.0f);
    EXPECT_EQ(mixer.history()[1].volumeScale, 1.0f);
}

TEST_F(AudioHardeningTest, ASourceStillEndsAfterARefusedTime) {
    source->SetTime(kNaN);
    source->Play();
    // 40 steps of 1/30 s come to about 1.33 s, well past the 0.5 s clip. A stored NaN would make
    // every comparison with the clip's end false, and the source would play on.
    for (int i = 0; i < 40; ++i) rt.Tick(1.0f / 30);
    EXPECT_FALSE(source->isPlaying());
}

// Leaving in any order: the ones still there keep playing, each stepped once.
TEST_F(AudioHardeningTest, SourcesLeaveTheMixerInAnyOrder) {
    std::vector<AudioSource*> sources;
    auto clip = AudioClip::Create("long", 10.0f, 1);
    for (int i = 0; i < 30; ++i) {
        auto* s = GameObject::Create("s" + std::to_string(i))->AddComponent<AudioSource>();
        s->SetPlayOnAwake(false);
        s->SetClip(clip);
        s->Play();
        sources.push_back(s);
    }
    // Taken after the 30 are added, so the later sum doesn't depend on the fixture's own source
    // being counted too.
    const size_t before = mixer.sourceCount();
    // Destroys the 15 odd indexes from the back, then disables 0, 4, ... 28, which are 8 more,
    // from the front. Seven remain: 2, 6, ... 26.
    for (int i = 29; i >= 0; i -= 2)
        Object::DestroyImmediate(sources[static_cast<size_t>(i)]->gameObject());
    for (int i = 0; i < 30; i += 4) sources[static_cast<size_t>(i)]->SetEnabled(false);
    EXPECT_EQ(mixer.sourceCount(), before - 15 - 8);
    rt.Tick(0.25f);
    rt.Tick(0.25f);
    // Odd pointers are dangling by now, so the loop visits even indexes and skips the disabled
    // multiples of 4. Two steps of 0.25 s must give 0.5; a source missed in one step would show
    // 0.25.
    for (int i = 0; i < 30; i += 2) {
        if (i % 4 == 0) continue;
        EXPECT_FLOAT_EQ(sources[static_cast<size_t>(i)]->time(), 0.5f) << i;
    }
}

TEST(AudioFileTest, FilesAreReadWithinTheJsonLimitsAndErrorsNeverQuoteThem) {
    // Nested past the limit behind a comment (a quote in it once hid the nesting), or
    // broken: refused naming the file and the place, never the text.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // The word hunter2 is a marker that must not reach the error text. In the first case the bad
    // token sits on the second line, right after the marker.
    const std::string cases[] = {
        "{\"length\": 1,\n \"hunter2\": oops}",
        "// \"hunter2\n{\"length\": 1, \"extra\": " + deep + "}",
    };
    eng::testing::TempFolder folder;
    const auto file = folder / "se.clip.json";
    for (const auto& content : cases) {
        // Cut to 40 characters because the second content is over 400,000 long.
        SCOPED_TRACE(content.substr(0, 40));
        eng::testing::TempFolder::Write(file, content);
        try {
            (void)AudioClip::LoadFile(file);
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(file.string()), std::string::npos) << what;
            EXPECT_NE(what.find("(at line "), std::string::npos) << what;
            EXPECT_EQ(what.find("hunter2"), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace eng::audio
