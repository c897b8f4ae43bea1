/*
 * Init starts one coroutine that first runs an optional data check, which can end it early, then
 * rebuilds the pool, clears the loader and unloads assets across frames before fading to the next
 * scene. Init has to store the arguments before it starts the coroutine, because the last step
 * reads them.
 */
#include "app/loading/sc_loading.h"

#include <any>

#include "app/go_app_watcher.h"
#include "data/game_context.h"
#include "data/localize_manager.h"
#include "foundation/resources/game_resource_manager.h"
#include "foundation/resources/i_asset_loader.h"
#include "foundation/time/cooldown_manager.h"
#include "foundation/ui/scene_mover.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "platform/resources/resources.h"
#include "platform/runtime/application.h"
#include "platform/runtime/runtime.h"

namespace Brevik::Scene {

void ScLoading::Init(BattleSceneArgs args) {
    args_ = args;
    StartCoroutine(LoadingRoutine());
}

eng::Routine ScLoading::LoadingRoutine() {
    // The scene object can be destroyed during a frame wait, so the routine holds a Ref and tests
    // it after each one.
    eng::Ref<ScLoading> self(this);
    auto& cooldowns = GameContext::Cooldowns();
    if (cooldowns.IsReady(GameDefine::CooldownKind::CHECK_DB)) {
        // Stamped before the check runs, so the interval counts from this attempt whatever its
        // result.
        cooldowns.Stamp(GameDefine::CooldownKind::CHECK_DB);
        checked_ = true;
        const bool intact = GoAppWatcher::Current().CheckDB();
        GameContext::Log()->info("loading: master data check: {}", intact ? "intact" : "changed");
        if (!intact) {
            GameContext::Log()->error(
                "loading: masterdb.db no longer matches its checksum: Invalid Client, quitting");
            const std::string text = GameContext::LocalizeManager().FormatSystemText(
                GameDefine::TextKey::MSG_ERROR_EXECUTE, "Invalid Client");
            GameContext::DialogManager().ShowOk(
                text, [] { eng::Runtime::Current()->application().Quit(kInvalidClientExitCode); },
                {});
            // Ends before any scene change: the player stays on this scene behind the box.
            co_return;
        }
    }
    auto& resources = GameContext::ResourceManager();
    // The pool and the loader let go of their assets before the unload, which can only free what
    // is no longer in use.
    if (resources.IsInitialized()) resources.RecreatePool();
    GameContext::AssetLoader().Clear();
    co_await eng::NextFrame();
    if (!self) co_return;
    eng::Resources::UnloadUnusedAssets();
    co_await eng::NextFrame();
    if (!self) co_return;
    GameContext::SceneMover().MoveSceneWithFade("ScBattle", std::any(self->args_));
}

}  // namespace Brevik::Scene
