#include "app/script/script_player.h"

#include <chrono>
#include <stdexcept>
#include <utility>

#include "data/game_context.h"
#include "foundation/ui/scene_mover.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/log_channels.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/input/key_code.h"
#include "platform/log/log.h"
#include "platform/runtime/application.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/event_system.h"
#include "platform/ui/pointer_driver.h"

namespace Brevik::Script {

namespace {

// How long a dialog is shown before the dismiss step taps it (its open animation is over).
constexpr double kSettleSeconds = 0.5;
// How long a dismiss waits for its tap to close the box before it taps again.
constexpr double kRetapSeconds = 1.0;

// A fast run plays its frames far ahead of the backend's worker thread: a wait gives up
// only once this much wall time has also passed, so an answer due from there can land.
constexpr std::chrono::seconds kWallFloor{2};

double RealNow() {
    return eng::Runtime::Current()->time().unscaledTimeAsDouble();
}

// An active object of that name or path, or its instantiated clone.
eng::GameObject* FindActive(const std::string& name) {
    if (eng::GameObject* go = eng::GameObject::Find(name)) return go;
    return eng::GameObject::Find(name + "(Clone)");
}

bool SceneIsCurrent(const std::string& name) {
    auto& scenes = eng::SceneManager::Current();
    if (scenes.GetActiveScene().name() != name) return false;
    return !GameContext::IsInitialized() || !GameContext::SceneMover().IsLoading();
}

}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<Step> steps, std::string source)
    : steps_(std::move(steps)), source_(std::move(source)) {}

void ScriptPlayer::Fail(const Step& step, const std::string& reason) {
    failure_ = source_ + ":" + std::to_string(step.line) + ": " + StepName(step.kind) + " " +
               step.argument + ": " + reason;
    state_ = State::Failed;
    ScriptLog()->error("{}", failure_);
}

bool ScriptPlayer::Begin(const Step& step) {
    ScriptLog()->info("line {}: {}{}{}", step.line, StepName(step.kind),
                      step.argument.empty() ? "" : " ", step.argument);
    startedAtReal_ = RealNow();
    startedAtWall_ = std::chrono::steady_clock::now();
    dismissSeenAt_.reset();
    switch (step.kind) {
        case StepKind::Tap: {
            eng::GameObject* target = eng::GameObject::Find(step.argument);
            if (target == nullptr) {
                Fail(step, "no active object at that path");
                return false;
            }
            try {
                const eng::Vector2 point = eng::ui::PointerDriver::CenterOf(*target);
                eng::GameObject* hit = eng::ui::EventSystem::current().TopmostAt(point);
                ScriptLog()->info("tap at ({:.0f}, {:.0f}) reaches {}", point.x, point.y,
                                  hit != nullptr ? hit->name() : std::string("nothing"));
                eng::ui::PointerDriver::ForCurrent().Tap(point);
            } catch (const std::invalid_argument&) {
                Fail(step, "the object is no widget on a canvas");
                return false;
            }
            return true;
        }
        case StepKind::Key:
            eng::input::Input::Current().queue().PushKeyPress(
                static_cast<eng::input::KeyCode>(step.keyCode));
            return true;
        case StepKind::Quit:
            state_ = State::Quit;
            return true;
        case StepKind::Tutorial:
            tutorial_.emplace();
            return true;
        case StepKind::Battle:
            battle_.emplace();
            return true;
        case StepKind::Away: {
            auto& runtime = *eng::Runtime::Current();
            auto& app = runtime.application();
            app.SetPaused(true);
            if (auto* manual = dynamic_cast<eng::ManualClock*>(&runtime.clock())) {
                manual->Advance(step.seconds);
                ScriptLog()->info("away for {:.0f} s of clock", step.seconds);
            } else {
                ScriptLog()->info("away: the real clock does not move on; paused and resumed");
            }
            app.SetPaused(false);
            return true;
        }
        default:
            return true;
    }
}

bool ScriptPlayer::Finished(const Step& step) {
    // On unscaled time: a box that stops the game's time (the quit question) must not stop
    // a wait or its limit.
    const double elapsed = RealNow() - startedAtReal_;
    bool done = true;
    switch (step.kind) {
        case StepKind::Wait:
            return elapsed >= step.seconds;
        case StepKind::WaitScene:
            done = SceneIsCurrent(step.argument);
            break;
        case StepKind::WaitDialog:
            done = FindActive(step.argument) != nullptr;
            break;
        case StepKind::WaitClosed:
            done = FindActive(step.argument) == nullptr;
            break;
        case StepKind::Tutorial:
        case StepKind::Battle: {
            const StepState frame = step.kind == StepKind::Tutorial ? tutorial_->Frame()
                                                                    : battle_->Frame();
            if (frame.kind == StepState::Kind::Failed) {
                Fail(step, frame.reason);
                return false;
            }
            done = frame.kind == StepState::Kind::Done;
            // A tutorial or a paused battle stops the game's time, not these limits.
            if (!done && elapsed >= step.seconds) {
                Fail(step, step.kind == StepKind::Battle
                               ? "no result within " + std::to_string(step.seconds) + " s"
                               : "the group did not end within " + std::to_string(step.seconds) +
                                     " s");
                return false;
            }
            if (done) break;
            return false;
        }
        case StepKind::Dismiss: {
            eng::GameObject* dialog = OpenDialog(step.argument);
            const double real = elapsed;
            if (dismissed_) {
                if (dialog == nullptr) {
                    dismissed_ = false;
                    return true;
                }
                if (real >= step.seconds + kDefaultLimitSeconds) {
                    Fail(step, "the dialog did not close");
                    return false;
                }
                // A close button locked for a while, or a popup opened above the box, takes
                // another tap.
                if (dismissSeenAt_ && real - *dismissSeenAt_ >= kRetapSeconds) {
                    dismissSeenAt_ = real;
                    // A popup the box opened above itself is closed first, by its own button.
                    eng::GameObject* target = dialog;
                    if (auto* top = GameContext::DialogManager().TopDialog();
                        top != nullptr && top->gameObject() != dialog)
                        target = top->gameObject();
                    for (const char* name : {"btn_close", "btn_ok"})
                        if (eng::Transform* b = target->transform()->Find(name);
                            b != nullptr && b->gameObject()->activeInHierarchy()) {
                            TapWidget(*b->gameObject());
                            break;
                        }
                }
                return false;
            }
            if (dialog != nullptr) {
                // A finger taps a box once it stands still: during its open animation the
                // close button is not yet where it will be.
                if (!dismissSeenAt_) dismissSeenAt_ = real;
                if (real - *dismissSeenAt_ < kSettleSeconds) return false;
                eng::Transform* close = dialog->transform()->Find("btn_close");
                if (close == nullptr || !TapWidget(*close->gameObject())) {
                    Fail(step, "the dialog has no close button on a canvas");
                    return false;
                }
                ScriptLog()->info("line {}: dismiss {}: closed by its close button", step.line,
                                  step.argument);
                dismissed_ = true;
                dismissSeenAt_ = real;
                return false;
            }
            if (real >= step.seconds) {
                ScriptLog()->info("line {}: dismiss {}: not shown", step.line, step.argument);
                return true;
            }
            return false;
        }
        case StepKind::Away:
            return true;
        default:
            return true;  // taps and keys take one frame to be delivered
    }
    if (done) {
        ScriptLog()->info("line {}: {} {} after {:.2f} s", step.line, StepName(step.kind),
                          step.argument, elapsed);
        return true;
    }
    if (elapsed >= step.seconds && std::chrono::steady_clock::now() - startedAtWall_ >= kWallFloor)
        Fail(step, "not reached within " + std::to_string(step.seconds) + " s");
    return false;
}

ScriptPlayer::State ScriptPlayer::Advance() {
    while (state_ == State::Running) {
        if (index_ >= steps_.size()) {
            state_ = State::Finished;
            break;
        }
        const Step& step = steps_[index_];
        if (!started_) {
            if (!Begin(step)) break;
            started_ = true;
            if (state_ != State::Running) break;
            // A tap or key is delivered in the next frame; a wait may be over at once.
            if (step.kind == StepKind::Tap || step.kind == StepKind::Key) break;
        }
        if (!Finished(step)) break;
        started_ = false;
        ++index_;
    }
    return state_;
}

}  // namespace Brevik::Script
