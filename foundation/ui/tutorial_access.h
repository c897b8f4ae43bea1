#pragma once
// TutorialAccess: the game-wide way to the tutorial runner. Asking whether a tutorial runs
// makes no runner; the runner is made (from "Tutorial/GoTutorialManager", kept across
// scene loads, so a group goes on through a scene change) when it is first needed.
#include <functional>

#include "platform/core/ref.h"

namespace Brevik {
class GoTutorialManager;
}

namespace Brevik::Core {

class TutorialAccess {
  public:
    static constexpr const char* kTemplate = "Tutorial/GoTutorialManager";

    GoTutorialManager* GetTutorialManager();
    bool IsTutorialMode() const;
    bool IsTutorialMode(int groupId) const;
    // The group last started (still answered after it ended); 0 while no runner exists.
    int CurrentTutorial() const;
    void StartTutorial(int groupId, std::function<void(bool)> onEnd);
    void StopTutorial();
    bool HasRunner() const { return static_cast<bool>(runner); }

  private:
    eng::Ref<GoTutorialManager> runner;
};

}  // namespace Brevik::Core
