#pragma once
// ScriptPlayer: plays the steps of a scripted-play file on the running game, as a finger
// would: taps go through the input queue and the event system (eng::ui::PointerDriver),
// keys through the input queue. Advance() is called once after each frame; it logs each
// step (logger "script") and what a tap hit. A step that fails (a missing target, a wait
// past its limit) ends the play with one line in failure(). Frame-loop only.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/script/play_steps.h"
#include "app/script/script_parser.h"

namespace Brevik::Script {

class ScriptPlayer {
  public:
    static constexpr int kFailureExitCode = 3;

    enum class State { Running, Quit, Finished, Failed };

    explicit ScriptPlayer(std::vector<Step> steps, std::string source = "script");

    // Runs what the current frame allows; the state after it.
    State Advance();
    State state() const { return state_; }
    const std::string& failure() const { return failure_; }
    std::size_t stepIndex() const { return index_; }

  private:
    bool Begin(const Step& step);     // false when the step failed at once
    bool Finished(const Step& step);  // whether a started step is over (may fail it)
    void Fail(const Step& step, const std::string& reason);

    std::optional<TutorialStep> tutorial_;
    std::optional<BattleStep> battle_;
    std::vector<Step> steps_;
    std::string source_;
    std::size_t index_ = 0;
    bool started_ = false;
    bool dismissed_ = false;
    std::optional<double> dismissSeenAt_;
    double startedAtReal_ = 0;
    std::chrono::steady_clock::time_point startedAtWall_{};
    State state_ = State::Running;
    std::string failure_;
};

}  // namespace Brevik::Script
