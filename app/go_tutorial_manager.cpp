#include "app/go_tutorial_manager.h"

#include <exception>

#include "data/game_context.h"
#include "data/localize_manager.h"
#include "platform/log/log.h"
#include "platform/reflect/registry.h"

namespace Brevik {

GoTutorialManager::~GoTutorialManager() = default;

void GoTutorialManager::RegisterType() {
    eng::reflect::Registry::Register<GoTutorialManager>("GoTutorialManager");
}

void GoTutorialManager::TutorialStart(int groupId, std::function<void(bool)> end) {
    tutorialMode = true;
    currentGroup = groupId;
    onEnd = std::move(end);
    try {
        steps = static_cast<int>(GameContext::LocalizeManager().GetTutorialRows(groupId).size());
    } catch (const std::exception& e) {
        eng::log::Get("Tutorial")->error("tutorial group {}: {}", groupId, e.what());
        steps = 0;
    }
}

void GoTutorialManager::Stop() {
    tutorialMode = false;
    steps = 0;
}

int GoTutorialManager::StepCount() const {
    return steps;
}

}  // namespace Brevik
