#pragma once
// ScLoading: the stop between a battle's start and the battle scene (template
// "Scene/ScLoading"). Once per CHECK_DB interval it asks the app watcher whether the
// master data is still the file the boot checked; a changed file shows "Invalid Client"
// and closing the box quits with kInvalidClientExitCode (a line in the log names it).
// Otherwise it frees memory over two frames and passes its BattleSceneArgs on to ScBattle.
#include "app/scene_roots.h"
#include "platform/routine/routine.h"

namespace Brevik::Scene {

class ScLoading final : public Kelvrun::Manager::Scene::BaseSceneOf<BattleSceneArgs> {
  public:
    static constexpr const char* kSceneName = "ScLoading";
    static constexpr int kInvalidClientExitCode = 2;

    void Init(BattleSceneArgs args) override;
    const BattleSceneArgs& args() const { return args_; }
    // Whether this visit hashed the file (the cooldown was ready).
    bool Checked() const { return checked_; }

  private:
    eng::Routine LoadingRoutine();

    BattleSceneArgs args_;
    bool checked_ = false;
};

}  // namespace Brevik::Scene
