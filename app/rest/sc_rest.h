#pragma once
// ScRest: the root of the rest screen (template "Scene/ScRest"). Its argument is ignored.
#include "app/scene_roots.h"

namespace Brevik::Scene {

class ScRest final : public BaseSceneIgnoringArgument {
  public:
    static constexpr const char* kSceneName = "ScRest";
    void Init() override {}
};

}  // namespace Brevik::Scene
