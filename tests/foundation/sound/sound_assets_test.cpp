// The packed resources hold a clip for every sound the game names: the fixed effects, the
// literal names of the code, and every sound name of the master data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "app/sound_manager_helper.h"
#include "foundation/sound/sound_effect_id.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_types.h"
#include "platform/resources/resources.h"
#include "platform/runtime/runtime.h"

namespace Brevik::Core {
namespace {

namespace fs = std::filesystem;

// The fixture runs over the project's own asset folder rather than a scratch one, so these tests
// fail when a clip is missing from the packed resources.
class SoundAssets : public ::testing::Test {
  protected:
    // Members are built before this body runs, so the runtime already exists when the audio types
    // are registered, and both are in place before a test loads a clip.
    SoundAssets() { eng::audio::RegisterTypes(); }

    // Only a name that begins with "bgm_" counts as music, because rfind with position 0 matches
    // at the start alone. "bgm_main" asks ClipPath for a music path and "se_click" for an effect
    // path. The clip is really loaded, and a null result means it has none.
    bool HasClip(const std::string& name) {
        const bool music = name.rfind("bgm_", 0) == 0;
        return eng::Resources::Load<eng::audio::AudioClip>(
                   SoundManagerHelper::ClipPath(name, music)) != nullptr;
    }

    eng::Runtime runtime{[] {
        eng::RuntimeOptions o;
        o.resourcesPath = BREVIK_SOURCE_DIR "/assets/Resources";
        return o;
    }()};
};

// Walks a JSON tree depth first and gathers the string values that look like sound names.
// Iterating an object yields its values, so keys are not collected, and the set drops repeats.
void CollectSoundNames(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // The marker must open the string, and a slash, dot or space rules it out: "voice_hello"
        // is kept, while "se_icons/a.png" is a path and "se_ is a prefix" is a sentence.
        for (const char* marker : {"bgm_", "se_", "voice_"})
            if (s.rfind(marker, 0) == 0 && s.find_first_of(" /.") == std::string::npos)
                out.insert(s);
    } else if (j.is_array() || j.is_object()) {
        for (const auto& item : j) CollectSoundNames(item, out);
    }
}

TEST_F(SoundAssets, EveryFixedEffectAndNamedSoundHasAClip) {
    for (int i = 0; i < kSoundEffectIdCount; ++i) {
        const std::string name(SoundEffectName(static_cast<SoundEffectId>(i)));
        EXPECT_TRUE(HasClip(name)) << name;
    }
    for (const char* name : {"se_random_box_open", "se_evolution", "se_loginstamp",
                             "se_sword_scale", "bgm_main", "bgm_pvp"})
        EXPECT_TRUE(HasClip(name)) << name;
}

TEST_F(SoundAssets, EverySoundTheMasterDataNamesHasAClip) {
    std::set<std::string> names;
    const fs::path content = BREVIK_SOURCE_DIR "/content/masterdb";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(content, ec)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // The last two arguments turn exceptions off and allow comments. A file that does not
        // parse comes back as a discarded value and is skipped.
        const auto j = nlohmann::json::parse(in, nullptr, false, true);
        if (!j.is_discarded()) CollectSoundNames(j, names);
    }
    for (const auto& name : names)
        EXPECT_TRUE(HasClip(name)) << name << " is named by the master data";
}

}  // namespace
}  // namespace Brevik::Core
