/*
 * Drives a SoundPlayer from its state before Init, where requests only log a warning, through name
 * routing, playing and stopping. Routing is checked on the player's queues straight after a call,
 * with no frame in between, while playing is checked in the mixer's history after frames have run.
 * The world supplies the clips, cache and volume settings that Init takes, so a test that expects
 * sound calls Init first. The last test checks the table of effect ids and names without a player.
 */
#include "foundation/sound/sound_player.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "app/sound_manager_helper.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "sound_test_world.h"

namespace Brevik::Core {
namespace {

class SoundPlayerTest : public ::testing::Test, protected testing::SoundWorld {
  protected:
    // The world is a base class, so its runtime, cache and settings are built before this player
    // and destroyed after it. Init can therefore be given pointers to them.
    SoundPlayer sound;
};

TEST_F(SoundPlayerTest, BeforeInitEveryRequestWarnsAndNothingPlays) {
    eng::log::TestSink sink;
    EXPECT_FALSE(sound.IsReady());
    sound.PlayByName("bgm_main");
    sound.PlaySound(SoundEffectId::se_click);
    sound.StopSound(100);
    sound.StopBgm(true);
    EXPECT_EQ(sound.GetBgmSource(), nullptr);
    sound.ClearCache();  // silently
    // The five warnings come from PlayByName, PlaySound, StopSound, StopBgm and GetBgmSource.
    // IsReady and ClearCache add none.
    EXPECT_EQ(sink.Count(eng::log::Level::Warn), 5u);
    EXPECT_TRUE(sink.Contains("[Warning] Sound Class is not initiated."));
    EXPECT_FALSE(SoundManagerHelper::Exist()) << "nothing made a player";
    // A request that had been queued in spite of the warning would get these frames to reach the
    // mixer, so the empty history shows that it was dropped.
    Frames(5);
    EXPECT_TRUE(mixer().history().empty());
}

TEST_F(SoundPlayerTest, InitWithoutVolumeSettingsFailsAtOnceAndLeavesItNotReady) {
    // The second argument is null in the successful Init calls too, so it is the missing settings
    // that make this call throw.
    EXPECT_THROW(sound.Init(&cache, nullptr, nullptr), std::invalid_argument);
    EXPECT_FALSE(sound.IsReady());
    eng::log::TestSink sink;
    sound.PlaySound(SoundEffectId::se_click);  // warned about, never a crash
    Frames(3);
    EXPECT_TRUE(sink.Contains("[Warning] Sound Class is not initiated."));
    EXPECT_TRUE(mixer().history().empty());
}

// Where PlayByName sends a name: music, an effect channel, or nowhere.
struct RouteCase {
    const char* name;
    bool music;
    // Holds the channel number expected on the queued effect, or nothing when no effect may be
    // queued. A case with music false and no channel expects both queues to stay empty.
    std::optional<int> channel;
};

// GoogleTest finds this overload through the argument's namespace and prints the sound name for a
// parameter instead of its raw bytes.
void PrintTo(const RouteCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayByNameRouting : public SoundPlayerTest,
                          public ::testing::WithParamInterface<RouteCase> {};

TEST_P(PlayByNameRouting, FollowsTheMarkerInTheName) {
    const RouteCase& c = GetParam();
    sound.Init(&cache, nullptr, &settings);
    ASSERT_TRUE(sound.IsReady());
    sound.PlayByName(c.name, 0);
    SoundManagerHelper* p = sound.player();
    EXPECT_EQ(p->queuedMusicCount(), c.music ? 1u : 0u) << c.name;
    if (c.channel) {
        // This has to be an ASSERT, because the lines below read front(), which is undefined on an
        // empty queue.
        ASSERT_EQ(p->queuedEffectCount(), 1u) << c.name;
        EXPECT_EQ(p->queuedEffects().front().name, c.name);
        EXPECT_EQ(p->queuedEffects().front().number, *c.channel) << c.name;
        EXPECT_FALSE(p->queuedEffects().front().loop);
    } else {
        EXPECT_EQ(p->queuedEffectCount(), 0u) << c.name;
    }
}

// The sound name also becomes the test name, so each one must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Names, PlayByNameRouting,
    ::testing::Values(RouteCase{"bgm_main", true, std::nullopt}, RouteCase{"se_click", false, 100},
                      RouteCase{"voice_hello", false, 500},
                      RouteCase{"bgm_se_mix", true, std::nullopt},     // "bgm_" is tested first
                      RouteCase{"voice_se_mix", false, 100},           // then "se_", then "voice_"
                      RouteCase{"battle_theme", false, std::nullopt},  // no marker: ignored
                      RouteCase{"xbgm_ysound", true, std::nullopt}),   // anywhere in the name
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

TEST_F(SoundPlayerTest, AnEmptyNameIsWarnedAbout) {
    sound.Init(&cache, nullptr, &settings);
    eng::log::TestSink sink;
    sound.PlayByName("");
    EXPECT_TRUE(sink.Contains("[Warning] Sound file name is null."));
    EXPECT_EQ(sound.player()->queuedMusicCount() + sound.player()->queuedEffectCount(), 0u);
}

TEST_F(SoundPlayerTest, EffectsByIdAndByNamePlayTheirClips) {
    sound.Init(&cache, nullptr, &settings);
    sound.PlaySound(SoundEffectId::se_click);
    // Starting a clip takes frames, so the test ticks until the mixer counts one play, for at most
    // 20 frames or one second of run time.
    ASSERT_TRUE(RunUntil([&] { return Plays("se_click") == 1; }));
    sound.PlaySoundNamed("se_close");
    ASSERT_TRUE(RunUntil([&] { return Plays("se_close") == 1; }));
    sound.PlayClip("se_hit_01", 500, true);
    // No frame has run since PlayClip, so the request is still queued. Finding it at the front
    // also shows that the two earlier effects have left the queue.
    EXPECT_EQ(sound.player()->queuedEffects().front().number, 500);
    EXPECT_TRUE(sound.player()->queuedEffects().front().loop);
}

TEST_F(SoundPlayerTest, StopsAndTheMusicSourceGoThroughToThePlayer) {
    sound.Init(&cache, nullptr, &settings);
    sound.PlayByName("bgm_main");
    ASSERT_TRUE(RunUntil([&] { return Plays("bgm_main") == 1; }));
    ASSERT_NE(sound.GetBgmSource(), nullptr);
    EXPECT_TRUE(sound.GetBgmSource()->isPlaying());
    sound.StopBgm(false);
    EXPECT_FALSE(sound.GetBgmSource()->isPlaying());

    // The clip lasts 30 seconds and loops, so it cannot run out during the test, and silence
    // afterwards comes from the stop.
    sound.PlayClip("se_long", 100, true);
    ASSERT_TRUE(RunUntil([&] { return Plays("se_long") == 1; }));
    sound.StopSoundByChannel(100);
    for (const auto& s : sound.player()->effectSources()) EXPECT_FALSE(s->isPlaying());
    sound.ClearCache();
    EXPECT_FALSE(sound.player()->IsClipCached("se_long"));
}

TEST(SoundEffectIds, NameTheirClips) {
    EXPECT_EQ(SoundEffectName(SoundEffectId::se_hit_01), "se_hit_01");
    EXPECT_EQ(SoundEffectName(SoundEffectId::se_click), "se_click");
    EXPECT_EQ(SoundEffectName(SoundEffectId::se_wave_pongback), "se_wave_pongback");
    EXPECT_EQ(static_cast<int>(SoundEffectId::se_wave_pongback), 33);
    // The last id is 33, so 34 lies just past the end and gives an empty name instead of failing.
    EXPECT_EQ(SoundEffectName(static_cast<SoundEffectId>(34)), "");
    // Going from id to name and back must return the same id, which would fail if two ids shared a
    // name.
    for (int i = 0; i < kSoundEffectIdCount; ++i) {
        const auto id = static_cast<SoundEffectId>(i);
        EXPECT_EQ(SoundEffectFromName(SoundEffectName(id)), id);
    }
}

}  // namespace
}  // namespace Brevik::Core
