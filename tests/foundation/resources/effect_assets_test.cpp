// The effect templates the battle code spawns by path exist in the packed resources.
#include <gtest/gtest.h>

#include "platform/resources/resources.h"
#include "platform/runtime/runtime.h"

namespace Brevik::Core {
namespace {

TEST(EffectAssets, TheNamedEffectTemplatesLoad) {
    eng::RuntimeOptions o;
    o.resourcesPath = BREVIK_SOURCE_DIR "/assets/Resources";
    eng::Runtime runtime(o);
    for (const char* path :
         {"Effect/fx_spawn", "Effect/fx_heal", "Effect/fx_stun", "Effect/fx_frozen",
          "Effect/fx_tower_destroy", "Effect/fx_wave_pongback"}) {
        auto tmpl = eng::Resources::Load<eng::GameObjectTemplate>(path);
        ASSERT_NE(tmpl, nullptr) << path;
        eng::GameObject* made = eng::Instantiate(tmpl);
        ASSERT_NE(made, nullptr) << path;
    }
}

}  // namespace
}  // namespace Brevik::Core
