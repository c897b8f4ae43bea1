/*
 * Gives the scene manager one builder per scene. RegisterScenes first registers the widget and
 * panel types, then each scene with its root type; when the manager later runs a builder,
 * BuildRoot instantiates the template and makes sure the root component is on it.
 */
#include "app/scene_table.h"

#include <array>
#include <functional>

#include "app/api_test/api_test.h"
#include "app/battle/sc_battle.h"
#include "app/entry/sc_entry.h"
#include "app/loading/sc_loading.h"
#include "app/main/sc_main.h"
#include "app/rest/sc_rest.h"
#include "app/sample/sc_sample.h"
#include "app/title/sc_title.h"
#include "data/game_context.h"
#include "foundation/resources/i_asset_loader.h"
#include "foundation/ui/sample_animation_panels.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/reflect/registry.h"
#include "platform/resources/game_object_template.h"
#include "platform/scene/scene_manager.h"
#include "platform/widgets/widget_tools.h"

namespace Brevik::Scene {

namespace {

// Kept by hand beside RegisterScenes: a new scene has to be added in both places, and the array
// size changed.
constexpr std::array<const char*, 8> kNames{
    ScEntry::kSceneName,  ScTitle::kSceneName, ScMain::kSceneName,  ScLoading::kSceneName,
    ScBattle::kSceneName, ScRest::kSceneName,  ScSample::kSceneName, ApiTest::kSceneName};

// The scene's template, instantiated; a bare object of the scene's name without one.
eng::GameObject* Instantiate(const char* sceneName) {
    const std::string path = SceneTemplate(sceneName);
    if (auto tmpl = GameContext::AssetLoader().Load<eng::GameObjectTemplate>(path))
        if (eng::GameObject* root = tmpl->Instantiate()) return root;
    // Reached both when the template does not load and when it loads but yields no object.
    eng::log::Get("scene")->error("scene {}: no template {}, a bare root", sceneName, path);
    return eng::GameObject::Create(sceneName);
}

template <class Root>
Root* BuildRoot(const char* sceneName) {
    eng::GameObject* root = Instantiate(sceneName);
    // A template usually brings its own root component, and adding another would give the scene
    // two. The bare object has none, so it gets one below.
    if (Root* existing = root->GetComponent<Root>()) return existing;
    return root->AddComponent<Root>();
}

template <class Root>
void Add(eng::SceneManager& scenes) {
    eng::reflect::Registry::Register<Root>(Root::kSceneName);
    // Root classes with further component types declare a static RegisterTypes; for the others
    // this call is not compiled.
    if constexpr (requires { Root::RegisterTypes(); }) Root::RegisterTypes();
    // The types above are registered even when the scene name is already taken.
    if (scenes.IsRegistered(Root::kSceneName)) return;
    scenes.Register(Root::kSceneName, [](eng::Scene) { BuildRoot<Root>(Root::kSceneName); });
}

}  // namespace

std::span<const char* const> SceneNames() {
    return kNames;
}

std::string SceneTemplate(std::string_view sceneName) {
    return "Scene/" + std::string(sceneName);
}

void RegisterScenes() {
    auto& scenes = eng::SceneManager::Current();
    // The sample scene's template names its panels and the older kit's buttons.
    eng::widgets::RegisterTypes();
    Common::SampleStartPanel::RegisterType();
    Common::SampleNextPanel::RegisterType();
    Add<ScEntry>(scenes);
    Add<ScTitle>(scenes);
    Add<ScMain>(scenes);
    Add<ScLoading>(scenes);
    // The battle scene has its own registration function and does not go through Add.
    ScBattle::Register();
    Add<ScRest>(scenes);
    Add<ScSample>(scenes);
    Add<ApiTest>(scenes);
}

}  // namespace Brevik::Scene
