// Downloaded asset bundles from any bytes: a bundle is read or refused with AssetError,
// and every asset of one that is read loads as text or as an object template, or is
// refused (null), nothing else.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/anim/anim_types.h"
#include "platform/log/log.h"
#include "platform/resources/asset_bundle.h"
#include "platform/resources/asset_bundle_manifest.h"
#include "platform/resources/asset_error.h"
#include "platform/resources/game_object_template.h"
#include "platform/resources/text_asset.h"
#include "platform/skel/skel_types.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        eng::skel::RegisterTypes();  // and the UI kit's
        eng::anim::RegisterTypes();
        eng::log::SetLevel(eng::log::Level::Off);  // refusals are logged, and expected
        return true;
    }();
    (void)registered;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<eng::AssetBundle> bundle;
    try {
        bundle = eng::AssetBundle::FromText(text, "fuzz input");
    } catch (const eng::AssetError&) {
        return 0;
    }
    for (const auto& name : bundle->GetAllAssetNames()) {
        if (!bundle->Contains(name)) std::abort();
        (void)bundle->LoadAsset<eng::TextAsset>(name);
        (void)bundle->LoadAsset<eng::GameObjectTemplate>(name);
        (void)bundle->LoadAsset<eng::AssetBundleManifest>(name);
    }
    bundle->Unload(true);
    if (!bundle->GetAllAssetNames().empty()) std::abort();
    return 0;
}
