// Audio sources played by the headless mixer: what is recorded, when voices end, and
// how volume, pitch, mute, time, pause and enabling shape them.
#include "platform/audio/audio.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/core.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/tween/media_shortcuts.h"
#include "support/manual_clock_options.h"

namespace eng::audio {
namespace {

// Plays short fixture clips through sources and checks what the mixer reports as simulated time
// passes. A play adds a record to the mixer's history and, unless delayed, a voice whose volume is
// the product of source, one-shot and listener volumes. Runtime ticks then advance the voices
// until they end, wrap or are held. The fixture shares one runtime, mixer and source within a
// test, so the order of plays and ticks decides each expected number.
static_assert(tween::VolumeTweenable<AudioSource>, "the tween kit fades sources through volume()");

// Takes a bare file name inside the fixtures folder and reads it directly from disk, without the
// resources lookup.
AudioClipPtr Load(const std::string& file) {
    return AudioClip::LoadFile(std::string(BREVIK_SOURCE_DIR) + "/tests/platform/audio/fixtures/" +
                               file);
}

// Gives each test a 0.5 second clip, hit, a 2 second clip, music, and a source that has no clip
// until the test sets one.
class AudioSourceTest : public ::testing::Test {
  protected:
    AudioSourceTest() : rt(::testing::ManualClockOptions()), mixer(rt.Service<AudioMixer>()) {
        hit = Load("se_hit.clip.json");
        music = Load("bgm_main.clip.json");
        source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    }
    // Runs the given number of frames of dt seconds each. Most tests step by 0.25, which binary
    // floats hold exactly, so sums land precisely on the clips' ends.
    void Tick(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.Tick(dt);
    }
    Runtime rt;
    AudioMixer& mixer;
    AudioClipPtr hit, music;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, ClipsLoadByName) {
    EXPECT_EQ(hit->name(), "se_hit");
    EXPECT_FLOAT_EQ(hit->length(), 0.5f);
    EXPECT_EQ(hit->channels(), 1);
    // 0.5 seconds at 22050 samples per second.
    EXPECT_EQ(hit->samples(), 11025);
    EXPECT_EQ(music->channels(), 2);
    EXPECT_EQ(music->frequency(), 44100);
}

TEST_F(AudioSourceTest, TheHistoryKeepsOnlyTheLatestPlays) {
    const size_t cap = mixer.historyCapacity();
    ASSERT_GT(cap, 0u);
    // More than twice the capacity, so old records have been pushed out repeatedly. With a
    // capacity of 10, plays 0 to 26 run and 17 to 26 are kept.
    const int plays = static_cast<int>(cap) * 2 + 7;
    for (int i = 0; i < plays; ++i) {
        // The scale doubles as a label for the play: number 17 has 0.17, and the sequence repeats
        // after 100.
        source->PlayOneShot(hit, static_cast<float>(i % 100) / 100);
        if (i % 50 == 0) Tick(0.01f);
    }
    ASSERT_EQ(mixer.history().size(), cap);
    EXPECT_FLOAT_EQ(mixer.history().back().volumeScale, static_cast<float>((plays - 1) % 100) / 100)
        << "the newest play is last";
    EXPECT_FLOAT_EQ(mixer.history().front().volumeScale,
                    static_cast<float>((plays - static_cast<int>(cap)) % 100) / 100)
        << "the oldest kept is the cap-th from the end";
    // The count covers the records still kept, not all the plays made.
    EXPECT_EQ(mixer.CountPlays("se_hit"), static_cast<int>(cap));

    // Lowering the capacity drops the oldest records at once, without waiting for another play.
    mixer.SetHistoryCapacity(3);
    ASSERT_EQ(mixer.history().size(), 3u);
    EXPECT_FLOAT_EQ(mixer.history().back().volumeScale, static_cast<float>((plays - 1) % 100) / 100);
    source->PlayOneShot(hit);
    EXPECT_EQ(mixer.history().size(), 3u);
    // Zero is a valid capacity: the three kept records go and the next play leaves none.
    mixer.SetHistoryCapacity(0);
    source->PlayOneShot(hit);
    EXPECT_TRUE(mixer.history().empty());
}

TEST_F(AudioSourceTest, PlayOneShotIsRecordedWithItsVolumeScaleAndSoundsForTheClipsLength) {
    source->SetVolume(0.5f);
    source->PlayOneShot(hit, 0.4f);
    ASSERT_EQ(mixer.history().size(), 1u);
    const PlayRecord& r = mixer.history()[0];
    EXPECT_EQ(r.clip, "se_hit");
    EXPECT_EQ(r.source, "speaker");
    EXPECT_TRUE(r.oneShot);
    // volumeScale holds the argument as passed, while volume holds the product with the source's
    // volume: 0.5 * 0.4 = 0.2.
    EXPECT_FLOAT_EQ(r.volumeScale, 0.4f);
    EXPECT_FLOAT_EQ(r.volume, 0.2f);
    EXPECT_EQ(r.frame, 0);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip(), nullptr);  // a one-shot leaves the source's own clip alone

    auto voices = mixer.ActiveVoices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_FLOAT_EQ(voices[0].volume, 0.2f);
    Tick(0.25f);
    EXPECT_TRUE(source->isPlaying());
    // The second quarter second brings the voice to exactly 0.5, and reaching the length is enough
    // to end it.
    Tick(0.25f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(mixer.ActiveVoices().empty());
    EXPECT_EQ(mixer.CountPlays("se_hit"), 1);
}

TEST_F(AudioSourceTest, ANonLoopingSourceStopsAtTheClipsEndAndRewinds) {
    source->SetClip(music);
    source->Play();
    // Seven steps reach 1.75 of 2 seconds; the eighth reaches the end, where the source stops and
    // its time goes back to 0 instead of staying at 2.
    Tick(0.25f, 7);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 1.75f);
    Tick(0.25f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, ALoopingSourceWrapsAndStopEndsEveryVoice) {
    source->SetClip(music);
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(hit);
    // 2.5 seconds pass, so the 2 second clip wraps once and stands at 0.5. The one-shot ended on
    // the way, so another is started below to give Stop two voices to end.
    Tick(0.25f, 10);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    EXPECT_TRUE(mixer.history()[0].loop);
    source->PlayOneShot(hit);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(mixer.ActiveVoices().empty());
}

TEST_F(AudioSourceTest, TimeIsClampedToTheClipAndAStoppedTimeIsWherePlayStarts) {
    source->SetClip(music);
    // The source is stopped here, and the clip's length still bounds the time: 5 becomes 2 and -1
    // becomes 0.
    source->SetTime(5);
    EXPECT_FLOAT_EQ(source->time(), 2.0f);
    source->SetTime(-1);
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    source->SetTime(1.5f);
    source->Play();
    // Playing starts from 1.5, so two steps of 0.25 reach the end at 2. A start from 0 would leave
    // it playing.
    Tick(0.25f, 2);
    EXPECT_FALSE(source->isPlaying());
    source->SetClip(nullptr);
    // With no clip there is no length to move within, so the time stays at 0.
    source->SetTime(3);
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, PitchScalesThePlaybackRateAndIsClamped) {
    source->SetPitch(10);
    EXPECT_FLOAT_EQ(source->pitch(), 3.0f);
    source->SetPitch(2);
    source->SetClip(music);
    source->Play();
    // At pitch 2 each 0.25 second step advances the clip by 0.5: three steps give 1.5, and the
    // fourth reaches the end.
    Tick(0.25f, 3);
    EXPECT_FLOAT_EQ(source->time(), 1.5f);
    Tick(0.25f);
    EXPECT_FALSE(source->isPlaying());
    source->SetVolume(1.5f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
}

TEST_F(AudioSourceTest, SoundRunsOnRealTimeWhateverTheTimeScale) {
    // A scale of 0 freezes scaled game time, yet the half second clip still ends after two steps.
    rt.time().SetTimeScale(0);
    source->PlayOneShot(hit);
    Tick(0.25f, 2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, MuteSilencesTheListenerScalesAndItsPauseHoldsSources) {
    auto* ears = GameObject::Create("camera")->AddComponent<AudioListener>();
    EXPECT_EQ(mixer.listener(), ears);
    source->SetClip(music);
    source->SetMute(true);
    source->Play();
    // A muted play is still recorded and still has a voice, at volume 0, so unmuting lets it be
    // heard from where it is.
    EXPECT_TRUE(mixer.history().back().muted);
    EXPECT_FLOAT_EQ(mixer.ActiveVoices().at(0).volume, 0.0f);
    source->SetMute(false);
    AudioListener::SetVolume(0.5f);
    EXPECT_FLOAT_EQ(mixer.ActiveVoices().at(0).volume, 0.5f);

    auto* ui = GameObject::Create("ui")->AddComponent<AudioSource>();
    // Set before the pause so that, over the next half second, this one-shot runs to its end while
    // the music holds at 0.
    ui->SetIgnoreListenerPause(true);
    ui->PlayOneShot(hit);
    AudioListener::SetPause(true);
    Tick(0.25f, 2);
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    EXPECT_FALSE(ui->isPlaying());
    AudioListener::SetPause(false);
    Tick(0.25f);
    EXPECT_FLOAT_EQ(source->time(), 0.25f);

    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // This step passes while the source is paused, so its time is still 0.25 after UnPause.
    Tick(0.25f);
    source->UnPause();
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, DisabledSourcesRefuseToPlayAndDisablingStops) {
    source->SetClip(music);
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    log::TestSink sink;
    source->Play();
    source->PlayOneShot(hit);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(sink.Contains("cannot play a disabled audio source"));
    // The one record is from the play before disabling; refused plays add none.
    EXPECT_EQ(mixer.history().size(), 1u);

    // The source is still disabled here, but the missing clip is reported all the same.
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(sink.Contains("with no clip"));
}

TEST_F(AudioSourceTest, PlayOnAwakeAndDelayedPlays) {
    auto* go = GameObject::Create("jingle");
    // Inactive while it is set up, so the clip is in place when activation triggers play on awake.
    go->SetActive(false);
    auto* jingle = go->AddComponent<AudioSource>();
    jingle->SetClip(hit);
    go->SetActive(true);
    EXPECT_TRUE(jingle->isPlaying());
    EXPECT_EQ(mixer.CountPlays("se_hit"), 1);

    source->SetClip(music);
    source->PlayDelayed(0.5f);
    // A delayed play is recorded at once, with its delay, before it has a voice.
    EXPECT_FLOAT_EQ(mixer.history().back().delay, 0.5f);
    EXPECT_TRUE(mixer.ActiveVoices().size() == 1u);  // the jingle; the music waits
    // Of the 0.75 seconds, 0.5 is spent waiting, which leaves 0.25 of music played.
    Tick(0.25f, 3);
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
}

TEST_F(AudioSourceTest, PlayClipAtPointCleansUpAfterItself) {
    AudioSource* temp = AudioSource::PlayClipAtPoint(hit, {3, 4, 0}, 0.8f);
    // A Ref tests false once its object is destroyed, so it can be asked after the cleanup, when
    // the raw temp pointer must not be used.
    Ref<GameObject> go(temp->gameObject());
    EXPECT_EQ(go->transform()->position(), Vector3(3, 4, 0));
    EXPECT_FLOAT_EQ(mixer.history().back().volume, 0.8f);
    Tick(0.25f);
    EXPECT_TRUE(go);
    // Reaches the clip's 0.5 seconds; the temporary object goes in the same tick as its sound
    // ends.
    Tick(0.25f);
    EXPECT_FALSE(go);
}

TEST(AudioClipJsonTest, BadClipsAreRefusedWithTheirProblem) {
    // Each pair is a JSON text and a fragment the error must contain, enough to name the faulty
    // field or rule without fixing the whole wording.
    const std::pair<const char*, const char*> cases[] = {
        {R"({})", "\"length\" is missing"},
        {R"({"length": "long"})", "must be a number"},
        {R"({"length": -1})", "0 or more"},
        {R"({"length": 1, "channels": 0})", "\"channels\""},
        {R"({"length": 1, "frequency": 2.5})", "\"frequency\""},
        {R"([1])", "expects an object"},
    };
    for (const auto& [json, message] : cases) {
        try {
            AudioClip::FromJson(nlohmann::json::parse(json), "x");
            ADD_FAILURE() << "accepted " << json;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(AudioClip::LoadFile("/nonexistent/a.clip.json"), std::runtime_error);
}

}  // namespace
}  // namespace eng::audio
