#pragma once
// ScBattle: the battle scene's root component. Its scene is the object template
// "Scene/ScBattle" (the battle world, the battle screen and the driver object "BattleMain"
// the driver binds its references from). Init keeps the mode and starts the battle
// through BattleMain.InitGame; a battle that refuses to start (its mode's state missing)
// goes back to the main scene.
#include <string>

#include "app/base_scene.h"
#include "app/battle/battle_scene_args.h"

namespace eng {
class Scene;
}

namespace Brevik {

class BattleMain;

class ScBattle final : public Kelvrun::Manager::Scene::BaseSceneOf<BattleSceneArgs> {
  public:
    static constexpr const char* kSceneName = "ScBattle";
    static constexpr const char* kTemplate = "Scene/ScBattle";
    static constexpr const char* kMainSceneName = "ScMain";

    // Builds the scene from its template (a bare layout when the template is missing, logged);
    // the root carries ScBattle.
    static ScBattle* BuildScene(eng::Scene scene);
    // Registers the scene with the current runtime's scene manager (idempotent).
    static void Register();

    void Init(BattleSceneArgs args) override;

    GameDefine::BattleMode mode() const { return args_.mode; }
    const BattleSceneArgs& args() const { return args_; }
    BattleMain* battle() const;
    // Whether InitGame refused the battle (the main scene was asked for).
    bool refused() const { return refused_; }

  private:
    BattleSceneArgs args_;
    bool refused_ = false;
};

}  // namespace Brevik
