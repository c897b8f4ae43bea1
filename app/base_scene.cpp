/*
 * Takes the game from one scene to the next while a loading screen shows. LoadNextScene runs the
 * whole change: PreloadNextScene loads the next scene with its activation held back,
 * IsNextSceneReady tells when that much is done, and ActivateNextScene lets it in and starts its
 * root. The steps share load_, which stays null when the scene name is not registered and so ends
 * the change early.
 */
#include "app/base_scene.h"

#include <exception>

#include "foundation/ui/scene_mover.h"
#include "foundation/util/transform_util.h"
#include "platform/routine/waits.h"
#include "platform/scene/scene_load_operation.h"
#include "platform/scene/scene_manager.h"

namespace Kelvrun::Manager::Scene {

namespace {
std::shared_ptr<spdlog::logger> BaseLoadingSceneLog() {
    return eng::log::Get("BaseLoadingScene");
}
}  // namespace

// Has to come before LoadNextScene, which reads the names. The mover is borrowed, not owned, and
// may be null: activation then skips telling it.
void BaseLoadingScene::Setup(Brevik::Core::SceneMover* mover, std::string beforeSceneName,
                             std::string nextSceneName) {
    mover_ = mover;
    beforeSceneName_ = std::move(beforeSceneName);
    nextSceneName_ = std::move(nextSceneName);
}

bool BaseLoadingScene::IsNextSceneReady() const {
    return load_ && (load_->isDone() || load_->progress() >= 0.9f);
}

eng::Routine BaseLoadingScene::PreloadNextScene() {
    OnLoadProgress(0);
    if (!eng::SceneManager::Current().IsRegistered(nextSceneName_)) {
        BaseLoadingSceneLog()->error("no scene named \"{}\" to load", nextSceneName_);
        co_return;
    }
    load_ = eng::SceneManager::Current().LoadSceneAsync(nextSceneName_);
    // Set before the first wait, so the scene cannot activate on its own between two polls.
    load_->SetAllowSceneActivation(false);
    while (!IsNextSceneReady()) {
        OnLoadProgress(load_->progress());
        co_await eng::NextFrame();
    }
    OnLoadProgress(1);
}

eng::Routine BaseLoadingScene::LoadNextScene(std::any argument, bool waitForLoad) {
    if (waitForLoad) {
        co_await PreloadNextScene();
    } else {
        StartCoroutine(PreloadNextScene());
        // The progress routine ends with this scene if the load cannot start: stop too.
        eng::Ref<BaseLoadingScene> self(this);
        // An unregistered name never gives a load_, so without the last condition this wait would
        // not end.
        while (self && !IsNextSceneReady() &&
               eng::SceneManager::Current().IsRegistered(nextSceneName_))
            co_await eng::NextFrame();
        if (!self) co_return;
    }
    if (!load_) co_return;
    co_await ActivateNextScene(std::move(argument));
}

eng::Routine BaseLoadingScene::ActivateNextScene(std::any argument) {
    // Locals: this scene's objects go with the activation.
    const std::shared_ptr<eng::SceneLoadOperation> load = load_;
    const std::string next = nextSceneName_;
    Brevik::Core::SceneMover* mover = mover_;
    co_await eng::NextFrame();
    if (!load) co_return;
    // This scene's objects go with the activation: it is told now that it is replaced.
    if (mover) mover->SetCurrentScene(nullptr);
    load->SetAllowSceneActivation(true);
    co_await eng::NextFrame();
    while (!eng::SceneManager::Current().GetSceneByName(next).isLoaded()) co_await eng::NextFrame();
    BaseScene* root = Brevik::Util::TransformUtil::FindSceneRoot<BaseScene>(
        eng::SceneManager::Current().GetSceneByName(next));
    if (!root) co_return;
    if (mover) mover->SetCurrentScene(root);
    try {
        // A throwing start is logged here and goes no further; the scene stays current.
        root->InitWith(argument);
    } catch (const std::exception& e) {
        BaseLoadingSceneLog()->error("{} Init failed: {}", next, e.what());
    }
}

}  // namespace Kelvrun::Manager::Scene
