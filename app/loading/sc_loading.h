#pragma once
// ScLoading: the root of the loading screen between the main scene and a battle (template
// "Scene/ScLoading"); it keeps the battle's arguments.
#include "app/scene_roots.h"

namespace Brevik::Scene {

class ScLoading final : public Kelvrun::Manager::Scene::BaseSceneOf<BattleSceneArgs> {
  public:
    static constexpr const char* kSceneName = "ScLoading";
    void Init(BattleSceneArgs args) override { args_ = args; }
    const BattleSceneArgs& args() const { return args_; }

  private:
    BattleSceneArgs args_;
};

}  // namespace Brevik::Scene
