// The asset files read from disk from any bytes: animator controllers, skeletons and
// audio clips (through the one checked JSON file reader), and asset bundles. Each loads
// or is refused with std::runtime_error naming the file (a bundle: null and a log line).
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "fuzz_support.h"
#include "platform/anim/anim_types.h"
#include "platform/anim/animator_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/codec/json_limits.h"
#include "platform/log/log.h"
#include "platform/resources/asset_bundle.h"
#include "platform/skel/skel_types.h"
#include "platform/skel/skeleton_data_asset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        eng::skel::RegisterTypes();
        eng::anim::RegisterTypes();
        eng::log::SetLevel(eng::log::Level::Off);
        return true;
    }();
    (void)registered;
    if (size == 0) return 0;
    static const char* const kFiles[] = {"fuzz.controller.json", "fuzz.skel.json",
                                         "fuzz.clip.json", "fuzz.bundle", "fuzz.json"};
    const std::size_t kind = data[0] % std::size(kFiles);
    const auto file = fuzz::Scratch() / kFiles[kind];
    fuzz::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    try {
        switch (kind) {
            case 0:
                (void)eng::anim::AnimatorController::LoadFile(file);
                break;
            case 1:
                (void)eng::skel::SkeletonDataAsset::LoadFile(file);
                break;
            case 2:
                (void)eng::audio::AudioClip::LoadFile(file);
                break;
            case 3:
                (void)eng::AssetBundle::LoadFromFile(file);
                break;
            default:
                (void)eng::codec::ReadJsonFile(file, {.ignoreComments = true});
                break;
        }
    } catch (const std::runtime_error& e) {
        // Errors name the file they are about.
        if (std::string_view(e.what()).find(file.string()) == std::string_view::npos) std::abort();
    }
    return 0;
}
