/*
 * Drives scene changes as routines on one kept host object, along three roads that share
 * SwapScene. A public call checks the request, records the name and starts a routine, and the
 * routine raises the loading flag. The old scene hears UnloadStart before the load and Unloaded
 * once the new scene is held ready; then the new root becomes current. On the plain and faded
 * roads the mover itself then passes the argument to the root's InitWith, while on the loading
 * road it hands the argument to the loading scene.
 */
#include "foundation/ui/scene_mover.h"

#include <exception>

#include "app/routine_host.h"
#include "data/game_context.h"
#include "foundation/time/time_scale_control.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/transform_util.h"
#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/resources/game_object_template.h"
#include "platform/resources/resources.h"
#include "platform/routine/waits.h"
#include "platform/scene/scene_load_operation.h"
#include "platform/scene/scene_manager.h"
#include "platform/tween/media_shortcuts.h"
#include "platform/ui/canvas.h"
#include "platform/ui/raw_image.h"

namespace Brevik::Core {

namespace {

std::shared_ptr<spdlog::logger> SceneMoverLog() {
    return eng::log::Get("SceneMover");
}

// The fade screen of one change: a raw image on a top-most overlay canvas.
struct SceneImageFader {
    // Any of the three may stay empty when the template, its canvas or its "RawImage" child is
    // missing. Each method tests the one it uses, so the scene change then goes on without a fade.
    eng::Ref<eng::GameObject> root;
    eng::Ref<eng::ui::Canvas> canvas;
    eng::Ref<eng::ui::RawImage> image;

    static SceneImageFader Create(const std::string& fadeImage) {
        SceneImageFader f;
        eng::GameObject* go = nullptr;
        try {
            // With the default image the path is "SceneMove/sc_move_fade_panel_image". An
            // exception is logged and leaves go null, so the missing-screen error follows it.
            if (auto tpl = eng::Resources::Load<eng::GameObjectTemplate>("SceneMove/" + fadeImage))
                go = eng::Instantiate(*tpl);
        } catch (const std::exception& e) {
            SceneMoverLog()->error("fade screen {}: {}", fadeImage, e.what());
        }
        if (!go) {
            SceneMoverLog()->error("missing fade screen SceneMove/{}", fadeImage);
            return f;
        }
        go->SetName(fadeImage);
        // The cover has to outlive the old scene: without this it would go at activation, before
        // the uncover.
        eng::Object::DontDestroyOnLoad(go);
        f.root = eng::Ref<eng::GameObject>(go);
        f.canvas = eng::Ref<eng::ui::Canvas>(go->GetComponent<eng::ui::Canvas>());
        if (f.canvas) {
            f.canvas->SetRenderMode(eng::ui::RenderMode::ScreenSpaceOverlay);
            f.canvas->SetSortingOrder(99);
        }
        if (eng::Transform* t = go->transform()->Find("RawImage"))
            f.image =
                eng::Ref<eng::ui::RawImage>(t->gameObject()->GetComponent<eng::ui::RawImage>());
        // Starts transparent, so the first fade runs from alpha 0 up to 1.
        if (f.image) f.image->SetColor({1, 1, 1, 0});
        return f;
    }
    std::shared_ptr<eng::AsyncOperation> FadeTo(float alpha, float seconds) {
        // A null result tells the caller there is nothing to wait for.
        if (!image) return nullptr;
        // SetUpdate(true) makes the tween ignore the time scale, so a paused game still fades.
        return eng::tween::DOFade(*image, alpha, seconds).SetUpdate(true).AwaitCompletion();
    }
    void SetCamera(eng::camera::Camera* camera) {
        if (canvas) canvas->SetWorldCamera(camera);
    }
    void Dispose() {
        if (root) eng::Object::Destroy(root.get());
    }
};

}  // namespace

SceneMover::SceneMover(std::string loadingScene) : loadingSceneName(std::move(loadingScene)) {
    // The probe holds only a weak reference to the flag and never the mover. Once the mover is
    // gone the lock fails and the probe answers false.
    std::weak_ptr<bool> flag = loading;
    Util::TimeScaleControl::SetSceneChangeProbe([flag] {
        auto f = flag.lock();
        return f && *f;
    });
}

SceneMover::~SceneMover() = default;

void SceneMover::SetLoadingSceneName(std::string name) {
    if (name.empty()) {
        SceneMoverLog()->error("the loading scene name is empty");
        return;
    }
    loadingSceneName = std::move(name);
}

void SceneMover::SetCurrentScene(BaseScene* scene) {
    // The old scene hears Unloaded before the new one hears Loaded. After SwapScene, current is
    // already empty, so this matters for direct calls such as Init. Passing null just clears the
    // current scene.
    if (BaseScene* old = current.get()) old->Unloaded();
    current = eng::Ref<BaseScene>(scene);
    if (scene) scene->Loaded();
}

eng::GameObject* SceneMover::Host() {
    // Created on first use, and made anew if the reference has become empty.
    if (!host) {
        Util::RoutineHost::RegisterType();
        eng::GameObject* go = eng::GameObject::Create("SceneMover");
        go->AddComponent<Util::RoutineHost>();
        eng::Object::DontDestroyOnLoad(go);
        host = eng::Ref<eng::GameObject>(go);
    }
    return host.get();
}

bool SceneMover::CanStart(const std::string& sceneName) const {
    // A running change is only a warning, while an empty or unregistered name is an error. The
    // requested name is not compared here; the callers that care do it first.
    if (*loading) {
        SceneMoverLog()->warn("a scene change runs: {} refused", sceneName);
        return false;
    }
    if (sceneName.empty() || !eng::SceneManager::Current().IsRegistered(sceneName)) {
        SceneMoverLog()->error("no scene named \"{}\" to move to", sceneName);
        return false;
    }
    return true;
}

eng::Coroutine SceneMover::Run(eng::Routine routine) {
    return Host()->GetComponent<Util::RoutineHost>()->StartCoroutine(std::move(routine));
}

eng::Routine SceneMover::BlankRoutine() {
    SceneMoverLog()->error("BlankCoroutine");
    co_return;
}

eng::Coroutine SceneMover::MoveScene(std::string sceneName, std::any argument) {
    // The same scene asked twice, a change under way or an unknown name: nothing moves,
    // and the requested name is left as it was.
    if (sceneName == requestedName || !CanStart(sceneName)) return Run(BlankRoutine());
    // Copied before the move below empties sceneName. The routine takes its strings by value
    // because it outlives this call.
    requestedName = sceneName;
    return Run(MoveRoutine(std::move(sceneName), std::move(argument)));
}

// The name is a reference used across several waits, so it must live until the routine ends. The
// callers await it at once, with a string kept in their own frame or in the mover.
eng::Routine SceneMover::SwapScene(const std::string& sceneName, std::function<void()> held) {
    auto op = eng::SceneManager::Current().LoadSceneAsync(sceneName);
    // With activation off, progress stops at 0.9 and isDone stays false, so the loop below ends on
    // the progress test; waiting for isDone alone would never finish.
    op->SetAllowSceneActivation(false);
    while (!op->isDone() && op->progress() < 0.9f) co_await eng::NextFrame();
    if (held) held();
    // The old scene's objects go with the activation: tell it now that it is replaced.
    if (BaseScene* old = current.get()) old->Unloaded();
    // Emptied so that the later SetCurrentScene does not send Unloaded a second time.
    // GetCurrentScene returns null until the new root is set.
    current = eng::Ref<BaseScene>();
    op->SetAllowSceneActivation(true);
    // Activation takes at least a frame. The callers search the scene for its root right
    // afterwards, so it must report loaded first.
    co_await eng::NextFrame();
    while (!eng::SceneManager::Current().GetSceneByName(sceneName).isLoaded())
        co_await eng::NextFrame();
}

eng::Routine SceneMover::MoveRoutine(std::string sceneName, std::any argument) {
    *loading = true;
    if (BaseScene* old = current.get()) old->UnloadStart();
    co_await SwapScene(sceneName);
    *loading = false;
    // The flag and the name are both released before the new root is told anything, so its Loaded
    // or InitWith may request another change.
    requestedName.clear();
    BaseScene* root = Util::TransformUtil::FindSceneRoot<BaseScene>(
        eng::SceneManager::Current().GetSceneByName(sceneName));
    if (!root) {
        SceneMoverLog()->error("scene {} has no root scene component", sceneName);
        co_return;
    }
    SetCurrentScene(root);
    try {
        // A failing InitWith is logged and goes no further; the scene stays loaded and current.
        root->InitWith(argument);
    } catch (const std::exception& e) {
        SceneMoverLog()->error("{} Init failed: {}", sceneName, e.what());
    }
}

bool SceneMover::MoveSceneViaLoading(std::string sceneName, std::any argument, bool waitForLoad) {
    if (sceneName == requestedName || !CanStart(sceneName)) return false;
    // The target has passed CanStart by now; the loading scene is checked as well, before the
    // requested name is touched.
    if (loadingSceneName.empty() || !eng::SceneManager::Current().IsRegistered(loadingSceneName)) {
        SceneMoverLog()->error("no loading scene named \"{}\"", loadingSceneName);
        return false;
    }
    requestedName = sceneName;
    Run(MoveViaLoadingRoutine(std::move(sceneName), std::move(argument), waitForLoad));
    return true;
}

eng::Routine SceneMover::MoveViaLoadingRoutine(std::string sceneName, std::any argument,
                                               bool waitForLoad) {
    *loading = true;
    if (BaseScene* old = current.get()) old->UnloadStart();
    // Read before the swap, because the loading scene takes the old one's place. Going from Home
    // to Battle, Setup receives "Home" and "Battle".
    const std::string before = eng::SceneManager::Current().GetActiveScene().name();
    co_await SwapScene(loadingSceneName);
    auto* loadingScene =
        Util::TransformUtil::FindSceneRoot<Kelvrun::Manager::Scene::BaseLoadingScene>(
            eng::SceneManager::Current().GetSceneByName(loadingSceneName));
    if (loadingScene) {
        // The loading scene becomes current and gets its Setup before LoadNextScene is awaited.
        // The loading flag stays up throughout, so other changes are refused until the target's
        // load returns.
        SetCurrentScene(loadingScene);
        loadingScene->Setup(this, before, sceneName);
        co_await loadingScene->LoadNextScene(std::move(argument), waitForLoad);
    } else {
        // The target is not loaded in this case: the change ends on the loading scene, and the
        // name and flag are still released below.
        SceneMoverLog()->error("loading scene {} has no BaseLoadingScene", loadingSceneName);
    }
    // Cleared, unlike the road it follows: a kept name would refuse that scene for good.
    requestedName.clear();
    *loading = false;
}

bool SceneMover::MoveSceneWithFade(std::string sceneName, std::any argument,
                                   std::string fadeImage) {
    // Refuses without a log line, unlike CanStart. The requested name is not compared either, so
    // the scene on show can be asked for again and is reloaded.
    if (*loading) return false;
    // Checked before anything changes: an unknown name would leave the change hanging.
    if (sceneName.empty() || !eng::SceneManager::Current().IsRegistered(sceneName)) {
        SceneMoverLog()->error("no scene named \"{}\" to move to", sceneName);
        return false;
    }
    // Comes after the checks, so a refused request leaves pauses and dialogs as they were.
    Util::TimeScaleControl::ClearRequests();
    GameContext::DialogManager().CloseAll(false);
    requestedName = sceneName;
    // loading is set at once, inside the routine's first step.
    Host()->GetComponent<Util::RoutineHost>()->StartCoroutine(
        MoveWithFadeRoutine(std::move(sceneName), std::move(argument), std::move(fadeImage)));
    return true;
}

eng::Routine SceneMover::MoveWithFadeRoutine(std::string sceneName, std::any argument,
                                             std::string fadeImage) {
    *loading = true;
    if (BaseScene* old = current.get()) old->UnloadStart();
    SceneImageFader fader = SceneImageFader::Create(fadeImage);
    // The load starts only once the cover is opaque, so the swap is not seen. Without a fade image
    // the wait is skipped.
    if (auto cover = fader.FadeTo(1, kCoverSeconds)) co_await eng::ToFrameWait(cover);

    // The callback runs while the load is held. It may capture sceneName by reference because this
    // frame stays alive during the await.
    co_await SwapScene(sceneName, [&sceneName] {
        SceneMoverLog()->info("{} _CoLoadSceneAsyncWithFadeIn 1", sceneName);
    });
    SceneMoverLog()->info("{} _CoLoadSceneAsyncWithFadeIn 2", sceneName);
    // Looked up after the swap, when the new scene's camera can be found.
    fader.SetCamera(eng::camera::Camera::main());
    *loading = false;
    BaseScene* root = Util::TransformUtil::FindSceneRoot<BaseScene>(
        eng::SceneManager::Current().GetSceneByName(sceneName));
    if (root) {
        SetCurrentScene(root);
        // Cleared before InitWith, so a change requested from there keeps its own name.
        requestedName.clear();
        eng::Ref<BaseScene> started(root);
        try {
            root->InitWith(argument);
        } catch (const std::exception& e) {
            SceneMoverLog()->error("{} Init failed: {}", sceneName, e.what());
        }
    } else {
        // No root component: nothing to start, but the screen must not stay covered.
        SceneMoverLog()->error("scene {} has no root scene component", sceneName);
        requestedName.clear();
    }
    // Gives the new scene one frame under the cover after InitWith, before it is revealed.
    co_await eng::NextFrame();
    if (auto uncover = fader.FadeTo(0, kUncoverSeconds)) co_await eng::ToFrameWait(uncover);
    // The fader survives scene loads, so it has to be destroyed by hand. The loading flag is
    // already down during the uncover; a change started then creates its own fader.
    fader.Dispose();
    SceneMoverLog()->info("{} _CoLoadSceneAsyncWithFadeIn 3", sceneName);
}

}  // namespace Brevik::Core
