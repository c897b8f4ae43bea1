/*
 * Holds one lazily made runner and forwards calls to it. The queries only read it, falling back to
 * false or 0 without one, while starting and stopping go through GetTutorialManager, which makes
 * it if needed.
 */
#include "foundation/ui/tutorial_access.h"

#include "app/go_tutorial_manager.h"
#include "data/game_context.h"
#include "foundation/resources/i_asset_loader.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/resources/game_object_template.h"

namespace Brevik::Core {

GoTutorialManager* TutorialAccess::GetTutorialManager() {
    if (runner) return runner.get();
    eng::GameObject* go = nullptr;
    if (auto tpl = GameContext::AssetLoader().Load<eng::GameObjectTemplate>(kTemplate))
        go = eng::Instantiate(*tpl);
    // Covers both a failed load and a failed instantiation: a plain object takes the template's
    // place, so the caller still gets a runner.
    if (!go) {
        eng::log::Get("Tutorial")->error("missing {}", kTemplate);
        go = eng::GameObject::Create("GoTutorialManager");
    }
    runner = eng::Ref<GoTutorialManager>(go->AddComponent<GoTutorialManager>());
    return runner.get();
}

bool TutorialAccess::IsTutorialMode() const {
    return runner && runner->IsTutorialMode();
}

// The group must match a tutorial in progress; one that has ended does not count.
bool TutorialAccess::IsTutorialMode(int groupId) const {
    return runner && runner->IsTutorialMode() && runner->CurrentTutorialGroupId() == groupId;
}

int TutorialAccess::CurrentTutorial() const {
    return runner ? runner->CurrentTutorial() : 0;
}

void TutorialAccess::StartTutorial(int groupId, std::function<void(bool)> onEnd) {
    GetTutorialManager()->TutorialStart(groupId, std::move(onEnd));
}

void TutorialAccess::StopTutorial() {
    GetTutorialManager()->Stop();
}

}  // namespace Brevik::Core
