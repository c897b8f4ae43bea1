/*
 * Checks the sound player from request to mixer: a test queues music or effects, runs frames until
 * the clip has loaded, then reads the mixer's history and the state of the player's sources.
 * Requests take effect only as frames run, so assertions on sound follow Frames or RunUntil, while
 * StopBgm(false) and StopSe are checked at once. The player is made by the first Player() call, so
 * a test can prepare stored values or a stale object before it. A frame is 0.05 s, which the
 * counts around fades rely on. Expected volumes are 0.3 for music, 0.5 for effects and 1.0 for
 * voices, scaled by the settings.
 */
#include "app/sound_manager_helper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/sound/sound_test_world.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"

namespace Brevik::Core {
namespace {

using eng::audio::AudioSource;
using eng::audio::PlayRecord;

class SoundManagerHelperTest : public ::testing::Test, protected testing::SoundWorld {
  protected:
    // The first call makes the player and later calls return the same one, so a secondary loader
    // counts only when it is passed on the first call of a test.
    SoundManagerHelper* Player(IAssetLoader* secondary = nullptr) {
        return SoundManagerHelper::GetInstance(&cache, secondary, &settings);
    }
    // The last record of the clip, or null.
    const PlayRecord* LastPlay(const std::string& clip) {
        // Walks the history from its newest record, since a clip may have been played several
        // times. The result points into that history, so the tests read it before they let more
        // frames run.
        const auto& h = mixer().history();
        for (auto it = h.rbegin(); it != h.rend(); ++it)
            if (it->clip == clip) return &*it;
        return nullptr;
    }
    // A play record names its source by instance id, not by pointer, so membership is decided by
    // comparing ids. Empty references in the group are skipped.
    static bool InGroup(const std::vector<eng::Ref<AudioSource>>& group, int sourceId) {
        return std::any_of(group.begin(), group.end(),
                           [&](const auto& s) { return s && s->GetInstanceID() == sourceId; });
    }
    // Tells whether the clip sounds at this moment. Plays counts starts, so a clip that has ended
    // still counts there but not here.
    bool Playing(const std::string& clip) {
        for (const auto& v : mixer().ActiveVoices())
            if (v.clip && v.clip->name() == clip) return true;
        return false;
    }
    // Counts the sources of music, effects and voices together on the player's object. A music
    // source left behind by a cross-fade would therefore show as one more than 1 + 2 *
    // AUDIO_SOURCE_NUM.
    int SourceCount(SoundManagerHelper* p) {
        return static_cast<int>(p->gameObject()->GetComponents<AudioSource>().size());
    }
};

TEST_F(SoundManagerHelperTest, GetInstanceReplacesAStaleObjectOnceAndKeepsItsPlayer) {
    // An object that bears the player's name but has no player on it. GetInstance must not adopt
    // it.
    eng::Ref<eng::GameObject> stale(eng::GameObject::Create("SoundManagerHelper"));
    SoundManagerHelper* p = Player();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsInitiated());
    EXPECT_EQ(p->Volume(), &settings);
    EXPECT_EQ(SourceCount(p), 1 + 2 * SoundManagerHelper::AUDIO_SOURCE_NUM);
    ASSERT_NE(p->GetBgmSource(), nullptr);
    EXPECT_TRUE(p->GetBgmSource()->loop());

    // A second settings object with its own store, so the pointer comparison below can tell
    // whether a later call swapped the settings.
    ValueStore otherStore;
    SoundVolumeSettings other(otherStore);
    EXPECT_EQ(SoundManagerHelper::GetInstance(nullptr, nullptr, &other), p)
        << "later calls ignore their arguments";
    EXPECT_EQ(p->Volume(), &settings);
    // Destruction of the stale object takes effect with the frame, so the reference is tested only
    // after one has run.
    Frames(1);
    EXPECT_FALSE(stale);
    EXPECT_EQ(p->gameObject()->scene(), runtime.world().persistentScene());
}

TEST_F(SoundManagerHelperTest, ClipsAreLookedUpUnderTheSoundFolders) {
    EXPECT_EQ(SoundManagerHelper::ClipPath("bgm_main", true), "Sound/Bgm/bgm_main");
    EXPECT_EQ(SoundManagerHelper::ClipPath("se_click", false), "Sound/Se/se_click");
    EXPECT_EQ(SoundManagerHelper::ClipPath("voice_hello", false), "Sound/Se/voice_hello");
}

// Five requests leave four queued: se_close and se_click for effects, bgm_pvp and bgm_main for
// music. Each frame takes one from either queue, so the counts go 2, 1, 0. Leaving the queue only
// starts the load; the sound itself comes later, which is why the plays are awaited separately.
TEST_F(SoundManagerHelperTest, OneMusicAndOneEffectStartPerFrameAndQueuedDuplicatesDrop) {
    SoundManagerHelper* p = Player();
    p->PlaySe("se_close", 100, false, SoundSourceKind::builtin);
    p->PlaySe("se_close", 100, false, SoundSourceKind::builtin);
    p->PlaySe("se_click", 100, false, SoundSourceKind::builtin);
    p->PlayBgm("bgm_pvp", 0, SoundSourceKind::builtin);
    p->PlayBgm("bgm_main", 0, SoundSourceKind::builtin);
    EXPECT_EQ(p->queuedEffectCount(), 2u) << "the second se_close was dropped";
    EXPECT_EQ(p->queuedMusicCount(), 2u);
    Frames(1);
    EXPECT_EQ(p->queuedEffectCount(), 1u);
    EXPECT_EQ(p->queuedMusicCount(), 1u);
    Frames(1);
    EXPECT_EQ(p->queuedEffectCount(), 0u);
    EXPECT_EQ(p->queuedMusicCount(), 0u);

    ASSERT_TRUE(RunUntil([&] { return Plays("se_click") > 0 && Plays("bgm_main") > 0; }));
    // Extra frames give a wrongly kept second se_close or a late bgm_pvp time to start, so the
    // counts below would reveal it.
    Frames(10);
    EXPECT_EQ(Plays("se_close"), 1) << "two requests in one frame: one sound";
    EXPECT_EQ(Plays("se_click"), 1) << "a music change does not cancel a loading effect";
    EXPECT_EQ(Plays("bgm_pvp"), 0) << "the newer music request won while both loaded";
    EXPECT_EQ(p->GetBgmSource()->clip()->name(), "bgm_main");

    // The duplicate rule covers names still waiting in the queue. Here the queue is empty, so the
    // same name is accepted and brings the count to 2.
    p->PlaySe("se_close", 100, false, SoundSourceKind::builtin);
    ASSERT_TRUE(RunUntil([&] { return Plays("se_close") == 2; }))
        << "once started, the same name may be requested again";
}

TEST_F(SoundManagerHelperTest, MusicStartsAtTheMusicVolumeAndIsNotRestartedWhilePlaying) {
    SoundManagerHelper* p = Player();
    p->PlayBgm("bgm_main", 2.0f, SoundSourceKind::builtin);
    ASSERT_TRUE(RunUntil([&] { return Plays("bgm_main") > 0; }));
    AudioSource* bgm = p->GetBgmSource();
    EXPECT_TRUE(bgm->isPlaying());
    EXPECT_FLOAT_EQ(bgm->volume(), 0.3f);
    // The start time of 2.0 s is a lower bound because the clip may already have advanced by some
    // frames when RunUntil returns. The upper bound of 2.5 s allows for ten frames of 0.05 s.
    EXPECT_GE(bgm->time(), 2.0f);
    EXPECT_LT(bgm->time(), 2.5f);

    p->PlayBgm("bgm_main", 0, SoundSourceKind::builtin);
    // Ten frames are enough for a restart to show up, either as a second record or as a time below
    // 2.0.
    Frames(10);
    EXPECT_EQ(Plays("bgm_main"), 1);
    EXPECT_GE(bgm->time(), 2.0f) << "not rewound";

    // A stop without a fade acts at once and also clears the clip, so no frame is needed before
    // the checks. With the clip gone, the next request for bgm_main counts as a new start.
    p->StopBgm(false);
    EXPECT_FALSE(bgm->isPlaying());
    EXPECT_EQ(bgm->clip(), nullptr);
    p->PlayBgm("bgm_main", 99.0f, SoundSourceKind::builtin);
    ASSERT_TRUE(RunUntil([&] { return Plays("bgm_main") == 2; }));
    EXPECT_LE(bgm->time(), 60.0f) << "the start time is clamped to the clip";
}

TEST_F(SoundManagerHelperTest, AFadingStopKeepsTheClipAndTheSameTrackPlaysAgain) {
    SoundManagerHelper* p = Player();
    p->PlayBgm("bgm_pvp", 0, SoundSourceKind::builtin);
    ASSERT_TRUE(RunUntil([&] { return Plays("bgm_pvp") > 0; }));
    AudioSource* bgm = p->GetBgmSource();
    p->StopBgm(true);
    // The volume must lie strictly between 0 and 0.3 here, which shows a gradual fade and not a
    // delayed cut.
    Frames(4);  // 0.2 s of the 0.5 s fade
    EXPECT_TRUE(bgm->isPlaying());
    EXPECT_LT(bgm->volume(), 0.3f);
    EXPECT_GT(bgm->volume(), 0.0f);
    // Twelve frames in total make 0.6 s, just past the fade. Unlike StopBgm(false), the faded stop
    // leaves the clip on the source, so "same clip" alone must not be taken to mean "already
    // playing".
    Frames(8);
    EXPECT_FALSE(bgm->isPlaying());
    ASSERT_NE(bgm->clip(), nullptr);
    EXPECT_EQ(bgm->clip()->name(), "bgm_pvp");

    p->PlayBgm("bgm_pvp", 0, SoundSourceKind::builtin);
    ASSERT_TRUE(RunUntil([&] { return Plays("bgm_pvp") == 2; }))
        << "a track stopped by a fade is played again, not left silent";
    EXPECT_TRUE(bgm->isPlaying());
    EXPECT_FLOAT_EQ(bgm->volume(), 0.3f);
}

TEST_F(SoundManagerHelperTest, TheSameTrackAskedForDuringAFadingStopWinsOverTheFade) {
    SoundManagerHelper* p = Player();
    p->PlayBgm("bgm_pvp", 0, SoundSourceKind::builtin);
    ASSERT_TRUE(RunUntil([&] { return Plays("bgm_pvp") > 0; }));
    AudioSource* bgm = p->GetBgmSource();
    p->StopBgm(true);
    Frames(4);  // partway through the 0.5 s fade
    ASSERT_TRUE(bgm->isPlaying());
    // Taken before the request, so that a rewind to the start would show as a smaller time
    // afterwards.
    const float timeBefore = bgm->time();
    p->PlayBgm("bgm_pvp", 0, SoundSourceKind::builtin);
    // Forty frames are 2 s, so a fade that was still running would long since have silenced the
    // source. The play count stays at 1 because the request revives the running source and does
    // not start it again.
    Frames(40);  // well past the end of the fade
    EXPECT_TRUE(bgm->isPlaying()) << "the fade must not stop the track asked for again";
    EXPECT_FLOAT_EQ(bgm->volume(), 0.3f);
    EXPECT_GT(bgm->time(), timeBefore) << "it plays on, not from the start";
    EXPECT_EQ(Plays("bgm_pvp"), 1);
}

TEST_F(SoundManagerHelperTest, APlayerWithoutSettingsIsRefusedAndNothingIsMade) {
    // The settings are checked before anything is created: after the exception neither an instance
    // nor an object with the player's name may remain.
    EXPECT_THROW(SoundManagerHelper::GetInstance(&cache, nullptr, nullptr), std::invalid_argument);
    EXPECT_FALSE(SoundManagerHelper::Exist());
    int objects = 0;
    runtime.world().ForEachObject(true, [&](eng::GameObject& go) {
        if (go.name() == SoundManagerHelper::kObjectName) ++objects;
    });
    EXPECT_EQ(objects, 0);
    // Once made with settings, later calls may leave them out.
    SoundManagerHelper* p = Player();
    EXPECT_EQ(SoundManagerHelper::GetInstance(nullptr, nullptr, nullptr), p);
}

TEST_F(SoundManagerHelperTest, ANewTrackCrossFadesInGameTime) {
    SoundManagerHelper* p = Player();
    p->PlayBgm("bgm_main", 0, SoundSourceKind::builtin);
    ASSERT_TRUE(RunUntil([&] { return Plays("bgm_main") > 0; }));
    AudioSource* oldSource = p->GetBgmSource();
    // Becomes false once the source is destroyed. The raw pointer gives no such sign and must not
    // be used after the fade has ended.
    eng::Ref<AudioSource> oldRef(oldSource);

    // With game time stopped before the request, the clip still loads and the cross-fade still
    // begins, but it makes no progress. That lets both tracks be observed at the very start of the
    // fade.
    runtime.time().SetTimeScale(0.0f);
    p->PlayBgm("bgm_pvp", 0, SoundSourceKind::builtin);
    ASSERT_TRUE(RunUntil([&] { return p->IsCrossFading(); }));
    EXPECT_TRUE(Playing("bgm_main"));
    EXPECT_TRUE(Playing("bgm_pvp"));
    EXPECT_FLOAT_EQ(oldSource->volume(), 0.3f) << "the old track fades from its own volume";
    // These 20 frames would be 1 s at normal speed, far longer than the fade, so a fade driven by
    // real time would have ended here.
    Frames(20);
    EXPECT_TRUE(p->IsCrossFading()) << "game time stopped: the fade stands still";

    runtime.time().SetTimeScale(1.0f);
    Frames(3);  // 0.15 s
    EXPECT_TRUE(p->IsCrossFading());
    EXPECT_LT(oldSource->volume(), 0.3f);
    // Seven frames, 0.35 s of game time, complete the fade. GetBgmSource then returns the new
    // track's source at full music volume.
    Frames(4);
    EXPECT_FALSE(p->IsCrossFading());
    EXPECT_EQ(p->GetBgmSource()->clip()->name(), "bgm_pvp");
    EXPECT_FLOAT_EQ(p->GetBgmSource()->volume(), 0.3f);
    // The old source is removed with a delay, so one more frame runs before it is counted as gone.
    Frames(1);
    EXPECT_FALSE(oldRef) << "the old source is gone";
    EXPECT_EQ(SourceCount(p), 1 + 2 * SoundManagerHelper::AUDIO_SOURCE_NUM);
    EXPECT_FALSE(Playing("bgm_main"));
}

TEST_F(SoundManagerHelperTest, StoppingDuringACrossFadeLeavesOneMusicSource) {
    SoundManagerHelper* p = Player();
    p->PlayBgm("bgm_main", 0, SoundSourceKind::builtin);
    ASSERT_TRUE(RunUntil([&] { return Plays("bgm_main") > 0; }));
    p->PlayBgm("bgm_pvp", 0, SoundSourceKind::builtin);
    ASSERT_TRUE(RunUntil([&] { return p->IsCrossFading(); }));
    // An immediate stop in the middle of the fade must end the fade too and give up the extra
    // source. Otherwise two music sources would remain on the object.
    p->StopBgm(false);
    EXPECT_FALSE(p->IsCrossFading());
    Frames(1);
    EXPECT_EQ(SourceCount(p), 1 + 2 * SoundManagerHelper::AUDIO_SOURCE_NUM);
    // 0.3 times the setting of 0.5 gives 0.15. A source still held by the abandoned fade would not
    // take the new value.
    settings.SetVolumeBgm(0.5f);
    EXPECT_FLOAT_EQ(p->GetBgmSource()->volume(), 0.15f) << "the music follows the settings again";
}

// The channel number picks the group: 500 goes to the voice sources, 499 and 100 to the effect
// sources. Each clip is awaited before the next request, so the records do not depend on loading
// order.
TEST_F(SoundManagerHelperTest, EffectsAndVoicesPlayOnTheirOwnSourcesAtTheirVolumes) {
    SoundManagerHelper* p = Player();
    p->PlaySe("se_hit_01", 100, false, SoundSourceKind::builtin);
    ASSERT_TRUE(RunUntil([&] { return Plays("se_hit_01") > 0; }));
    p->PlaySe("voice_hello", 500, false, SoundSourceKind::builtin);
    ASSERT_TRUE(RunUntil([&] { return Plays("voice_hello") > 0; }));
    p->PlaySe("se_click", 499, false, SoundSourceKind::builtin);
    ASSERT_TRUE(RunUntil([&] { return Plays("se_click") > 0; }));

    const PlayRecord* hit = LastPlay("se_hit_01");
    EXPECT_TRUE(InGroup(p->effectSources(), hit->sourceId));
    EXPECT_TRUE(hit->oneShot);
    EXPECT_FLOAT_EQ(hit->volume, 0.5f);
    const PlayRecord* voice = LastPlay("voice_hello");
    EXPECT_TRUE(InGroup(p->voiceSources(), voice->sourceId));
    EXPECT_FLOAT_EQ(voice->volume, 1.0f);
    EXPECT_TRUE(InGroup(p->effectSources(), LastPlay("se_click")->sourceId)) << "below 500";
    EXPECT_TRUE(p->IsClipCached("se_hit_01"));

    // Turning the setting to 0 and back to 1 must restore the base volume of 0.5. Scaling the
    // current volume instead would leave it at 0.
    settings.SetVolumeEffect(0.0f);
    settings.SetVolumeEffect(1.0f);  // the options' switch off and on
    p->PlaySe("se_hit_01", 100, false, SoundSourceKind::builtin);
    ASSERT_TRUE(RunUntil([&] { return Plays("se_hit_01") == 2; }));
    EXPECT_FLOAT_EQ(LastPlay("se_hit_01")->volume, 0.5f) << "as loud as before the switch";
}

// The sounds loop, so no source becomes free again and each accepted request occupies one for
// good. AUDIO_SOURCE_NUM + 1 requests are therefore exactly one too many.
TEST_F(SoundManagerHelperTest, AFullGroupDropsNewEffects) {
    SoundManagerHelper* p = Player();
    for (int i = 0; i < SoundManagerHelper::AUDIO_SOURCE_NUM + 1; ++i) {
        p->PlaySe("se_long", 100, true, SoundSourceKind::builtin);
        // Running at least a frame after each request empties the queue. Without it the next
        // se_long would be dropped as a queued duplicate, and the group would never fill.
        Frames(i == 0 ? 8 : 1);  // the first one loads the clip
    }
    Frames(2);
    EXPECT_EQ(Plays("se_long"), SoundManagerHelper::AUDIO_SOURCE_NUM) << "the 17th was dropped";
    EXPECT_TRUE(LastPlay("se_long")->loop);
    p->PlaySe("voice_hello", 500, false, SoundSourceKind::builtin);
    EXPECT_TRUE(RunUntil([&] { return Plays("voice_hello") == 1; })) << "voices have their own";
}

// The channel given to StopSe and which of the three looping sounds must survive it: the effects
// on channels 100 and 7, and the voice on 500.
struct StopCase {
    int channel;
    bool effect100Plays, effect7Plays, voicePlays;
};

// GoogleTest finds this by its name and argument type and uses it to print the parameter in
// failure messages.
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << "channel " << c.channel;
}

class StopSeByChannel : public SoundManagerHelperTest,
                        public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopSeByChannel, StopsTheSourcesOfThatChannel) {
    const StopCase& c = GetParam();
    SoundManagerHelper* p = Player();
    p->PlaySe("se_long", 100, true, SoundSourceKind::builtin);
    ASSERT_TRUE(RunUntil([&] { return Plays("se_long") == 1; }));
    p->PlaySe("se_long", 7, true, SoundSourceKind::builtin);
    ASSERT_TRUE(RunUntil([&] { return Plays("se_long") == 2; }));
    // The clip has to exist under the effect folder before it is requested. At 30 s and looping,
    // it is sure to be sounding still when the stop is checked.
    root.Write("Sound/Se/voice_long.clip.json", R"({"length": 30})");
    p->PlaySe("voice_long", 500, true, SoundSourceKind::builtin);
    ASSERT_TRUE(RunUntil([&] { return Plays("voice_long") == 1; }));
    // No frame runs between this request and the stop, so it is still waiting in the queue when
    // StopSe is called.
    p->PlaySe("se_click", 100, false, SoundSourceKind::builtin);  // still queued

    p->StopSe(c.channel);
    EXPECT_EQ(p->queuedEffectCount(), 0u) << "queued effects are dropped";
    // Asks for a source that is both playing and assigned to the channel, since a group may hold
    // sources of several channels at once.
    auto playingOn = [&](const std::vector<eng::Ref<AudioSource>>& group, int channel) {
        for (const auto& s : group)
            if (s && s->isPlaying() && p->ChannelOf(s.get()) == channel) return true;
        return false;
    };
    EXPECT_EQ(playingOn(p->effectSources(), 100), c.effect100Plays);
    EXPECT_EQ(playingOn(p->effectSources(), 7), c.effect7Plays);
    EXPECT_EQ(playingOn(p->voiceSources(), 500), c.voicePlays);
}

// Channel 0 stops effects and voices alike, while 42, which nobody uses, stops none. The queue is
// expected to be empty in every case, even for 42.
INSTANTIATE_TEST_SUITE_P(Channels, StopSeByChannel,
                         ::testing::Values(StopCase{100, false, false, true},
                                           StopCase{500, true, true, false},
                                           StopCase{0, false, false, false},
                                           StopCase{7, true, false, true},
                                           StopCase{42, true, true, true}),
                         [](const ::testing::TestParamInfo<StopCase>& info) {
                             return "channel_" + std::to_string(info.param.channel);
                         });

TEST_F(SoundManagerHelperTest, SourcesFollowTheSettingsFromTheStart) {
    // Written before the player exists, so the sources must pick up the mute when they are made
    // and not from a change notice.
    store.SetBool("IsMute", true);  // stored by an earlier run
    SoundManagerHelper* p = Player();
    p->PlaySe("se_click", 100, false, SoundSourceKind::builtin);
    ASSERT_TRUE(RunUntil([&] { return Plays("se_click") == 1; }));
    EXPECT_TRUE(LastPlay("se_click")->muted) << "the stored mute holds before any change";
    p->PlayBgm("bgm_main", 0, SoundSourceKind::builtin);
    ASSERT_TRUE(RunUntil([&] { return Plays("bgm_main") == 1; }));
    EXPECT_TRUE(p->GetBgmSource()->mute());

    settings.SetIsMute(false);
    EXPECT_FALSE(p->GetBgmSource()->mute());
    for (const auto& s : p->voiceSources()) EXPECT_FALSE(s->mute());
    settings.SetVolumeMaster(0.5f);
    // The master volume multiplies each base: 0.3 becomes 0.15, 0.5 becomes 0.25 and 1.0 becomes
    // 0.5.
    EXPECT_FLOAT_EQ(p->GetBgmSource()->volume(), 0.15f);
    EXPECT_FLOAT_EQ(p->effectSources()[0]->volume(), 0.25f);
    EXPECT_FLOAT_EQ(p->voiceSources()[0]->volume(), 0.5f);
}

TEST_F(SoundManagerHelperTest, AClipNoLoaderHasIsDroppedAndTheMusicPlaysOn) {
    SoundManagerHelper* p = Player();
    p->PlayBgm("bgm_main", 0, SoundSourceKind::builtin);
    ASSERT_TRUE(RunUntil([&] { return Plays("bgm_main") == 1; }));
    p->PlayBgm("bgm_missing", 0, SoundSourceKind::builtin);
    p->PlaySe("se_missing", 100, false, SoundSourceKind::builtin);
    Frames(10);
    EXPECT_EQ(p->GetBgmSource()->clip()->name(), "bgm_main");
    EXPECT_TRUE(p->GetBgmSource()->isPlaying());
    EXPECT_FALSE(p->IsClipCached("se_missing"));
    // The one record is the start of bgm_main. Neither missing clip reached a source, and the
    // failed music request did not disturb the current track.
    EXPECT_EQ(mixer().history().size(), 1u);
}

TEST_F(SoundManagerHelperTest, ExternalClipsComeFromTheSecondaryLoaderWhenThereIsOne) {
    // Local to the test, so it is destroyed before the fixture's members. Having two separate
    // caches shows which loader served a clip.
    AssetCache secondary;
    SoundManagerHelper* p = Player(&secondary);
    p->PlaySe("se_click", 100, false, SoundSourceKind::external);
    ASSERT_TRUE(RunUntil([&] { return Plays("se_click") == 1; }));
    EXPECT_TRUE(secondary.IsCached("Sound/Se/se_click"));
    EXPECT_FALSE(cache.IsCached("Sound/Se/se_click"));
    p->PlaySe("se_close", 100, false, SoundSourceKind::builtin);
    ASSERT_TRUE(RunUntil([&] { return Plays("se_close") == 1; }));
    EXPECT_TRUE(cache.IsCached("Sound/Se/se_close"));

    p->ClearCache();
    EXPECT_FALSE(p->IsClipCached("se_click"));
    // The destruction has to be immediate: a deferred one would run after this function returns,
    // when the player's pointer to the secondary loader no longer points to a live object.
    eng::Object::DestroyImmediate(p->gameObject());  // before the secondary loader goes
}

TEST_F(SoundManagerHelperTest, WithoutASecondaryLoaderExternalClipsComeFromThePrimaryOne) {
    SoundManagerHelper* p = Player();
    p->PlaySe("se_click", 100, false, SoundSourceKind::external);
    ASSERT_TRUE(RunUntil([&] { return Plays("se_click") == 1; }));
    EXPECT_TRUE(cache.IsCached("Sound/Se/se_click"));
}

}  // namespace
}  // namespace Brevik::Core
