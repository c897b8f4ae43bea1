// The resource JSON the game ships (object templates, UI assets, animation clips and
// controllers, skeletons, bundle manifests) from any bytes: each loader gives an asset or
// an AssetError, nothing else.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <typeindex>

#include "platform/anim/anim_types.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator_controller.h"
#include "platform/resources/asset_bundle_manifest.h"
#include "platform/resources/asset_error.h"
#include "platform/resources/asset_loaders.h"
#include "platform/resources/asset_source.h"
#include "platform/resources/game_object_template.h"
#include "platform/skel/skel_types.h"
#include "platform/skel/skeleton_data_asset.h"
#include "platform/ui/font.h"
#include "platform/ui/sprite.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/texture.h"

namespace {

// Dependencies of the asset under test are missing, as a broken reference would be.
class NoDependencies : public eng::AssetProvider {
  public:
    std::shared_ptr<void> LoadDependency(std::type_index, std::string_view path) override {
        throw eng::AssetError("'" + std::string(path) + "' is not there");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        eng::skel::RegisterTypes();  // and the UI kit's
        eng::anim::RegisterTypes();
        return true;
    }();
    (void)registered;
    static const std::type_index kTypes[] = {typeid(eng::GameObjectTemplate),
                                             typeid(eng::AssetBundleManifest),
                                             typeid(eng::ui::Sprite),
                                             typeid(eng::ui::SpriteAtlas),
                                             typeid(eng::ui::Font),
                                             typeid(eng::ui::Texture),
                                             typeid(eng::anim::AnimationClip),
                                             typeid(eng::anim::AnimatorController),
                                             typeid(eng::skel::SkeletonDataAsset)};
    if (size == 0) return 0;
    const std::type_index type = kTypes[data[0] % std::size(kTypes)];
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    NoDependencies provider;
    for (const auto& entry : eng::AssetLoaderTable::Instance().For(type)) {
        if (entry.extension == "*") continue;
        eng::AssetSource source("fuzz/asset", entry.extension, bytes, "fuzz input", &provider);
        try {
            (void)eng::AssetLoaderTable::Run(entry, source);
        } catch (const eng::AssetError&) {
        }
    }
    return 0;
}
