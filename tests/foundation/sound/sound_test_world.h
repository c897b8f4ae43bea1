#pragma once
// A run with a few clips under a scratch resource root, an in-memory settings store and
// the game-wide asset cache, for the tests of the sound player and its front.
#include <functional>
#include <memory>
#include <string>

#include "app/asset_cache.h"
#include "foundation/resources/resource_test_world.h"
#include "foundation/sound/sound_volume_settings.h"
#include "foundation/sound/value_store.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_types.h"

namespace Brevik::testing {

class SoundWorld {
  public:
    static constexpr float kFrame = 0.05f;

    SoundWorld() {
        eng::audio::RegisterTypes();
        for (const char* se : {"se_close", "se_click", "se_hit_01", "voice_hello"})
            root.Write(std::string("Sound/Se/") + se + ".clip.json", R"({"length": 0.5})");
        root.Write("Sound/Se/se_long.clip.json", R"({"length": 30})");
        root.Write("Sound/Bgm/bgm_main.clip.json", R"({"length": 60})");
        root.Write("Sound/Bgm/bgm_pvp.clip.json", R"({"length": 60})");
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Tick(kFrame);
    }
    // Ticks until the condition holds (at most `limit` frames); whether it did.
    bool RunUntil(const std::function<bool()>& condition, int limit = 20) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            runtime.Tick(kFrame);
        }
        return condition();
    }
    eng::audio::AudioMixer& mixer() { return *eng::audio::AudioMixer::Current(); }
    int Plays(const std::string& clip) { return mixer().CountPlays(clip); }

    ScratchFolder root;
    Core::ValueStore store;
    Core::SoundVolumeSettings settings{
        store, [](GameDefine::CommonValueKey key) {
            return key == GameDefine::CommonValueKey::BGM_VOLUME ? 0.3f : 0.5f;
        }};
    eng::Runtime runtime{OptionsFor(root.path(), std::make_shared<eng::ManualClock>())};
    Core::AssetCache cache;
};

}  // namespace Brevik::testing
