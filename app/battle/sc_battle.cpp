/*
 * Builds the battle scene's objects and starts a battle in them. Register gives the scene manager
 * BuildScene as the scene's builder; BuildScene makes sure that a BattleMain exists under the root
 * and puts ScBattle on the root. Init then finds that BattleMain, gives it a seed, starts it, and
 * wires the chat panel only once the battle has been accepted.
 */
#include "app/battle/sc_battle.h"

#include <spdlog/spdlog.h>

#include <random>

#include "battle/battle_chat_line.h"
#include "battle/battle_main.h"
#include "battle_view/battle_main_canvas.h"
#include "data/game_context.h"
#include "foundation/resources/i_asset_loader.h"
#include "foundation/ui/scene_mover.h"
#include "platform/camera/camera_types.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/resources/game_object_template.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "pvp/pnl_chat.h"

namespace Brevik {

ScBattle* ScBattle::BuildScene(eng::Scene) {
    // The screen's types, named by the template (the world camera's among them).
    eng::camera::RegisterTypes();
    BattleMainCanvas::RegisterType();
    pnl_chat::RegisterType();
    eng::GameObject* root = nullptr;
    if (auto tmpl = GameContext::AssetLoader().Load<eng::GameObjectTemplate>(kTemplate))
        root = tmpl->Instantiate();
    // Also reached when the template loads but gives no object.
    if (root == nullptr) {
        GameContext::Log()->error("battle scene: no template {}, a bare layout", kTemplate);
        root = eng::GameObject::Create(kSceneName);
    }
    eng::Transform* driver = root->transform()->Find("BattleMain");
    eng::GameObject* host =
        driver ? driver->gameObject() : eng::GameObject::Create("BattleMain", root->transform());
    // A template may already carry the driver; a second one is not added.
    if (!host->GetComponent<BattleMain>()) host->AddComponent<BattleMain>();
    return root->AddComponent<ScBattle>();
}

void ScBattle::Register() {
    auto& scenes = eng::SceneManager::Current();
    if (scenes.IsRegistered(kSceneName)) return;
    scenes.Register(kSceneName, [](eng::Scene scene) { BuildScene(scene); });
}

// Looks the driver up on each call; null when either the object or its component is missing.
BattleMain* ScBattle::battle() const {
    eng::Transform* driver = transform()->Find("BattleMain");
    return driver ? driver->gameObject()->GetComponent<BattleMain>() : nullptr;
}

void ScBattle::Init(BattleSceneArgs args) {
    // Kept first, so mode() and args() answer for a refused battle too.
    args_ = args;
    BattleMain* main = battle();
    if (main == nullptr) {
        GameContext::Log()->error("battle scene: no BattleMain");
        refused_ = true;
        GameContext::SceneMover().MoveSceneWithFade(kMainSceneName, std::any());
        return;
    }
    int seed = args.seed;
    if (seed == 0)
        if (const auto* run = eng::Runtime::Current()->FindService<BattleSeedSetting>())
            seed = run->seed;
    // The mask drops the sign bit and the lowest bit is set, so a drawn seed is positive and never
    // 0, the value that means none: a draw of 0 becomes 1, 0x80000004 becomes 5.
    if (seed == 0) seed = static_cast<int>(std::random_device{}() & 0x7fffffff) | 1;
    main->SetSeed(seed);
    if (!main->InitGame(args.mode, args.id, args.subId)) {
        refused_ = true;
        GameContext::SceneMover().MoveSceneWithFade(kMainSceneName, std::any());
        return;
    }
    // The chat panel is set up once, before btn_chat or the ticker first shows it.
    if (eng::Transform* found = transform()->Find("MainCanvas/pnl_chat"))
        if (auto* chat = found->gameObject()->GetComponent<pnl_chat>()) {
            if (eng::Transform* line = transform()->Find("MainCanvas/chat_line"))
                chat->SetChatLine(line->gameObject()->GetComponent<BattleChatLine>());
            chat->SetData();
        }
}

}  // namespace Brevik
