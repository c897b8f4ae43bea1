#pragma once
// GoTutorialManager: plays a tutorial group step by step on its own layer (the template
// "Tutorial/GoTutorialManager": a canvas above the dialogs with a full-screen touch blocker
// and the highlight window `maskButton`), kept across scene loads. Talk lines open
// dlg_tutorial_talk; a highlighted control is answered by a tap on the window, which then
// clicks the control itself; other steps wait for a scene load, a dialog, real time or a
// battle's souls. At the end the group is stored as done and the call-back gets true, once.
// Every wait runs in real time, then waits while the panel stack is in a transition.
// A start or Stop cancels every wait of the group before it, so nothing late advances
// another group; a group without steps leaves tutorial mode off (call-back false).
// Kinds the game has no use for get a meaning: WAIT_SHOW_DLG waits for a dialog whose name
// contains the parameter, WAIT_CLOSE_DLG until none does, SHOW_SKIP_DLG asks whether to
// skip (yes ends the group as done), and the merge waits are skipped after 0.2 s (logged).
// Frame-loop only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/tutorial_step.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/routine/routine.h"
#include "platform/tween/tweener.h"

namespace eng {
class GameObject;
class RectTransform;
namespace ui {
class Button;
class Canvas;
class Image;
}  // namespace ui
}  // namespace eng

namespace Brevik {

class GoTutorialManager : public eng::MonoBehaviour {
  public:
    using Kind = GameDefine::TutorialStepKind;

    static constexpr const char* kArrowTemplate = "Tutorial/tutorial_arrow";
    static constexpr const char* kTalkDialog = "dlg_tutorial_talk";
    static constexpr const char* kButtonRequest = "TutorialButton";
    static constexpr const char* kSlowRequest = "TutorialManager";
    static constexpr float kSlowScale = 0.1f;
    static constexpr float kWindowStartSize = 5000;
    static constexpr float kShrinkSeconds = 0.5f;
    static constexpr float kPulseScale = 1.2f;
    static constexpr float kPulseSeconds = 0.3f;
    static constexpr float kStepGap = 0.2f;
    static constexpr float kAfterTalk = 0.25f;
    static constexpr float kAfterSceneLoad = 0.5f;
    static constexpr float kTapDelay = 0.3f;
    static constexpr float kCameraHideDelay = 0.1f;

    GoTutorialManager() = default;
    GoTutorialManager(const GoTutorialManager&) = delete;
    ~GoTutorialManager() override;

    static void RegisterType();
    static void Reflect(eng::reflect::TypeBuilder<GoTutorialManager>& t);

    void Awake() override;
    void OnDestroy() override;

    // The group's rows from the texts.
    void TutorialStart(int groupId, std::function<void(bool)> onEnd);
    // The given steps as the group.
    void TutorialStart(int groupId, std::vector<TutorialStep> steps,
                       std::function<void(bool)> onEnd);
    void Stop();

    bool IsTutorialMode() const { return tutorialMode; }
    int CurrentTutorialGroupId() const { return currentGroup; }
    int CurrentTutorial() const { return currentGroup; }
    // The step being run; null before the first.
    const TutorialStep* GetCurrentTutorialData() const;
    // Steps still pending.
    int StepCount() const { return static_cast<int>(pending.size()); }

    // What the layer shows (tests and scripted play read it).
    bool IsCameraShown() const;
    eng::ui::Button* MaskButton() const { return maskButton.get(); }
    eng::GameObject* Arrow() const { return arrow.get(); }
    const std::string& AwaitedSceneName() const { return awaitedScene; }
    // Whether the window is narrowed to a target (not the full-size cover).
    bool IsHighlightShown() const;

  private:
    void ShowCamera();
    void HideCameraNow();
    void HideCameraLater();
    eng::Routine HideCameraRoutine(std::uint64_t serial);
    void RunNextStep();
    void FinishGroup(bool done);
    void NextStepAfter(float seconds);
    eng::Routine NextStepRoutine(float seconds, std::uint64_t run);
    void Launch(eng::Routine routine);
    bool Current(std::uint64_t run) const { return run == runSerial && tutorialMode; }

    void RunTalk();
    void HighlightButton(bool withArrow);
    void HighlightBox(bool withArrow);
    // The object's screen rectangle in the window's parent space; false without one.
    bool TargetArea(eng::GameObject& target, bool useTargetGraphic, eng::Vector2& position,
                    eng::Vector2& size) const;
    void ShowHighlight(eng::Vector2 position, eng::Vector2 size, bool withArrow);
    void ClearHighlight();
    void OnMaskTapped();
    void OnSceneLoaded(const std::string& name);
    void AskSkip();

    eng::Routine AutoClearRoutine(float seconds, std::uint64_t run);
    eng::Routine WaitDialogRoutine(std::string name, bool open, std::uint64_t run);
    eng::Routine WaitSoulsRoutine(int souls, std::uint64_t run);
    void SkipAfterGap(const char* why);

    int currentGroup = 0;
    bool tutorialMode = false;
    std::function<void(bool)> onEnd;
    std::vector<TutorialStep> pending;
    std::optional<TutorialStep> current;
    std::string awaitedScene;
    std::uint64_t runSerial = 0;     // one per start and Stop: older waits see a new value
    std::uint64_t cameraSerial = 0;  // one per show: a later show cancels a hide pending
    eng::tween::Tweener highlightTween;
    eng::Ref<eng::GameObject> arrow;
    eng::Connection sceneLoaded;

    eng::Ref<eng::ui::Button> maskButton;
    eng::Ref<eng::GameObject> cameraRoot;
    eng::Ref<eng::ui::Image> backgroundBoxCollider;
    eng::Ref<eng::ui::Canvas> Canvas;
};

}  // namespace Brevik
