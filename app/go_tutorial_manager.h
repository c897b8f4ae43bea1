#pragma once
// GoTutorialManager: the tutorial runner's state as the rest of the game reads it. A start
// turns tutorial mode on for a group and keeps its end call-back and the group's rows;
// Stop turns it off and clears them. The steps themselves are run by the tutorial flow.
#include <functional>

#include "platform/routine/mono_behaviour.h"

namespace Brevik {

class GoTutorialManager : public eng::MonoBehaviour {
  public:
    GoTutorialManager() = default;
    GoTutorialManager(const GoTutorialManager&) = delete;
    ~GoTutorialManager() override;

    static void RegisterType();

    int CurrentTutorialGroupId() const { return currentGroup; }
    bool IsTutorialMode() const { return tutorialMode; }
    void TutorialStart(int groupId, std::function<void(bool)> onEnd);
    void Stop();
    int StepCount() const;

  private:
    int currentGroup = 0;
    bool tutorialMode = false;
    std::function<void(bool)> onEnd;
    int steps = 0;  // rows of the running group
};

}  // namespace Brevik
