#pragma once
// The scripted player's long steps, each played one frame at a time through the event
// system as a finger would:
//  - TutorialStep: while a tutorial group runs, taps the talk box once its line is complete,
//    the highlight window once it takes taps, and "no" to a yes/no box (the skip question);
//    over once the group has ended.
//  - BattleStep: every 0.2 s of the battle's clock, the soul button when no team monster is
//    affordable at the souls' current maximum, else the cheapest summon button whose cost the
//    souls cover; closes the reward dialogs as they come; over once a result dialog is open,
//    with one log line of the outcome and what the player gained.
// Frame-loop only.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/ref.h"

namespace eng {
class GameObject;
}

namespace Brevik {
class BattleMain;
}

namespace Brevik::Script {

// What a frame of a long step ended in.
struct StepState {
    enum class Kind { Running, Done, Failed } kind = Kind::Running;
    std::string reason;  // of a failure
    static StepState Running() { return {}; }
    static StepState Done() { return {Kind::Done, {}}; }
    static StepState Failed(std::string why) { return {Kind::Failed, std::move(why)}; }
};

// Taps the centre of a widget; false when it is no widget on a canvas.
bool TapWidget(const eng::GameObject& widget);
// The open dialog of that name (or its clone), topmost first; null when none.
eng::GameObject* OpenDialog(const std::string& name);

class TutorialStep {
  public:
    StepState Frame();

  private:
    int cooldownFrames_ = 0;
    int taps_ = 0;
};

class BattleStep {
  public:
    StepState Frame();
    // The result dialog seen, once over.
    const std::string& ResultDialog() const { return resultDialog_; }

  private:
    StepState Act(BattleMain& battle);
    void Start(BattleMain& battle);

    eng::Ref<BattleMain> battle_;
    bool started_ = false;
    int cooldownFrames_ = 0;
    float nextAct_ = 0;
    std::int64_t coinBefore_ = 0;
    int expBefore_ = 0;
    int starsBefore_ = 0;
    std::string resultDialog_;
};

}  // namespace Brevik::Script
