#pragma once
// ScTitle: the root of the title screen (template "Scene/ScTitle"). Its argument is ignored.
#include "app/scene_roots.h"

namespace Brevik::Scene {

class ScTitle final : public BaseSceneIgnoringArgument {
  public:
    static constexpr const char* kSceneName = "ScTitle";
    void Init() override {}
};

}  // namespace Brevik::Scene
