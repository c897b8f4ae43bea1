#pragma once
// Roots of the scenes whose screens are still to come: each takes its argument and does
// nothing more yet (the title, main, loading, rest and sample screens fill them in).
#include <any>

#include "app/base_scene.h"
#include "app/battle/battle_scene_args.h"

namespace Brevik::Scene {

// A scene whose argument is ignored (any object, or none).
class BaseSceneIgnoringArgument : public Kelvrun::Manager::Scene::BaseScene {
  public:
    virtual void Init() {}
    void InitWith(const std::any&) override { Init(); }
};

}  // namespace Brevik::Scene
