#pragma once
// ScSample: the root of the sample screen (template "Scene/ScSample"). Its argument is ignored.
#include "app/scene_roots.h"

namespace Brevik::Scene {

class ScSample final : public BaseSceneIgnoringArgument {
  public:
    static constexpr const char* kSceneName = "ScSample";
    void Init() override {}
};

}  // namespace Brevik::Scene
