#pragma once
// ScMain: the root of the main screen (template "Scene/ScMain"). Its argument is ignored.
#include "app/scene_roots.h"

namespace Brevik::Scene {

class ScMain final : public BaseSceneIgnoringArgument {
  public:
    static constexpr const char* kSceneName = "ScMain";
    void Init() override {}
};

}  // namespace Brevik::Scene
