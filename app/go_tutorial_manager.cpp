/*
 * Plays a group of tutorial steps one after another on a layer that outlives scene changes: talks,
 * a highlight window with an arrow, and waits for scenes, dialogs or souls. TutorialStart fills
 * `pending`; RunNextStep moves its front into `current` and starts it; the step then leads on
 * through NextStepAfter from a routine, a dialog callback, a tap or a scene load. An empty queue
 * ends in FinishGroup, which stores the group as done. Waits carry the runSerial they began under
 * and end quietly once a start, stop or finish has raised it. Time-scale requests are keyed, and
 * each start and end of a group takes them back.
 */
#include "app/go_tutorial_manager.h"

#include <algorithm>
#include <exception>

#include "battle/battle_main.h"
#include "battle/battle_side_controller.h"
#include "battle/soul_system.h"
#include "data/game_context.h"
#include "data/localize_manager.h"
#include "dialogs/dlg_tutorial_msg.h"
#include "dialogs/dlg_tutorial_talk.h"
#include "foundation/resources/i_asset_loader.h"
#include "foundation/time/time_scale_control.h"
#include "foundation/ui/panel_manager.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/log/log.h"
#include "platform/reflect/registry.h"
#include "platform/resources/game_object_template.h"
#include "platform/routine/waits.h"
#include "platform/scene/scene_manager.h"
#include "platform/tween/dotween.h"
#include "platform/tween/transform_shortcuts.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform_utility.h"
#include "platform/ui/toggle.h"
#include "player/user_data_manager.h"

namespace Brevik {

namespace {

using Kind = GameDefine::TutorialStepKind;
using Util::TimeScaleControl;

auto TutorialLog() {
    return eng::log::Get("Tutorial");
}

bool IsTalk(Kind kind) {
    return kind == Kind::MSG || kind == Kind::MSG_TIMESTOP;
}

// Zero for the other kinds; RunNextStep asks only for the three auto-clear ones.
float AutoClearSeconds(Kind kind) {
    switch (kind) {
        case Kind::BOX_AUTO_CLEAR_1S:
            return 1;
        case Kind::BOX_AUTO_CLEAR_2S:
            return 2;
        case Kind::BOX_AUTO_CLEAR_3S:
            return 3;
        default:
            return 0;
    }
}

// An empty name gives null without a search, so a step without a parameter is treated like one
// whose target is missing.
eng::GameObject* FindTarget(const std::string& name) {
    if (name.empty()) return nullptr;
    return eng::GameObject::Find(name);
}

// Null without a battle or without a player side in it; the soul steps take null to mean that
// there is nothing to count and skip themselves.
SoulSystem* PlayerSouls() {
    BattleMain* battle = BattleMain::Instance();
    BattleSideController* side = battle != nullptr ? battle->player() : nullptr;
    return side != nullptr ? side->GetSoulSystem() : nullptr;
}

}  // namespace

GoTutorialManager::~GoTutorialManager() = default;

void GoTutorialManager::RegisterType() {
    eng::reflect::Registry::Register<GoTutorialManager>("GoTutorialManager");
}

void GoTutorialManager::Reflect(eng::reflect::TypeBuilder<GoTutorialManager>& t) {
    (void)t;
}

void GoTutorialManager::Awake() {
    Dialogs::dlg_tutorial_talk::RegisterType();
    Dialogs::dlg_tutorial_msg::RegisterType();
    eng::GameObject* go = gameObject();
    // A group can wait for a scene change, so the object that runs it has to survive the load.
    eng::Object::DontDestroyOnLoad(go);
    // Null for a missing child; the references below then stay empty, and later code tests them
    // before use.
    auto child = [go](const char* name) -> eng::GameObject* {
        eng::Transform* t = go->transform()->Find(name);
        return t != nullptr ? t->gameObject() : nullptr;
    };
    Canvas = eng::Ref<eng::ui::Canvas>(go->GetComponent<eng::ui::Canvas>());
    if (eng::GameObject* c = child("cameraRoot")) cameraRoot = eng::Ref<eng::GameObject>(c);
    if (eng::GameObject* b = child("backgroundBoxCollider"))
        backgroundBoxCollider = eng::Ref<eng::ui::Image>(b->GetComponent<eng::ui::Image>());
    if (eng::GameObject* m = child("maskButton"))
        maskButton = eng::Ref<eng::ui::Button>(m->GetComponent<eng::ui::Button>());
    // A missing part is logged and Awake goes on.
    if (!maskButton || !backgroundBoxCollider || !Canvas)
        TutorialLog()->error("the tutorial layer lacks its canvas, blocker or window");
    if (maskButton) {
        // The listener keeps a reference it can test, not a plain `this`, so a call after the
        // component is gone does nothing.
        eng::Ref<GoTutorialManager> self(this);
        maskButton->onClick().AddListener([self] {
            if (self) self->OnMaskTapped();
        });
    }
    if (backgroundBoxCollider) backgroundBoxCollider->gameObject()->SetActive(false);
    HideCameraLater();
    ClearHighlight();
    eng::Ref<GoTutorialManager> self(this);
    sceneLoaded = eng::SceneManager::Current().sceneLoaded().Subscribe(
        [self](eng::Scene scene, eng::LoadSceneMode) {
            if (self) self->OnSceneLoaded(scene.name());
        });
}

// The time-scale requests live outside this component; left behind, they would keep the game
// slowed or stopped after it is gone.
void GoTutorialManager::OnDestroy() {
    highlightTween.Kill(false);
    if (tutorialMode) {
        TimeScaleControl::RemoveRequest(kButtonRequest);
        TimeScaleControl::RemoveRequest(kSlowRequest);
    }
}

// ---- the layer ----

bool GoTutorialManager::IsCameraShown() const {
    return Canvas && Canvas->enabled();
}

// Raising cameraSerial also cancels a delayed hide. If HideCameraLater started its routine with
// serial 5, this makes it 6, and the routine finds the difference and leaves the layer shown.
void GoTutorialManager::ShowCamera() {
    ++cameraSerial;
    if (cameraRoot) cameraRoot->SetActive(true);
    if (Canvas) Canvas->SetEnabled(true);
}

void GoTutorialManager::HideCameraNow() {
    ++cameraSerial;
    if (cameraRoot) cameraRoot->SetActive(false);
    if (Canvas) Canvas->SetEnabled(false);
}

// The serial is raised before the activity test, so an earlier delayed hide is replaced even when
// no new one can start. An inactive object cannot run a coroutine.
void GoTutorialManager::HideCameraLater() {
    const std::uint64_t serial = ++cameraSerial;
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    StartCoroutine(HideCameraRoutine(serial));
}

eng::Routine GoTutorialManager::HideCameraRoutine(std::uint64_t serial) {
    eng::Ref<GoTutorialManager> self(this);
    // Real time, because a step may have stopped or slowed the game's time.
    co_await eng::WaitForSecondsRealtime(kCameraHideDelay);
    // The component may have been destroyed during the wait, so `self` is tested before any member
    // is read.
    if (!self || serial != self->cameraSerial) co_return;
    if (self->cameraRoot) self->cameraRoot->SetActive(false);
    if (self->Canvas) self->Canvas->SetEnabled(false);
}

// There is no separate flag: a window narrower than its start size counts as shown. This turns
// true as soon as the window begins to shrink, before it can be tapped.
bool GoTutorialManager::IsHighlightShown() const {
    if (!maskButton) return false;
    const auto* rt = maskButton->gameObject()->rectTransform();
    return rt != nullptr && rt->sizeDelta().x < kWindowStartSize;
}

// ---- starting and ending ----

void GoTutorialManager::TutorialStart(int groupId, std::function<void(bool)> end) {
    std::vector<TutorialStep> steps;
    try {
        for (const auto& row : GameContext::LocalizeManager().GetTutorialRows(groupId))
            steps.emplace_back(row);
    } catch (const std::exception& e) {
        TutorialLog()->error("tutorial group {}: {}", groupId, e.what());
        // Rows collected before the exception are dropped, so a group is not played in part; the
        // overload below reports the empty list through end(false).
        steps.clear();
    }
    TutorialStart(groupId, std::move(steps), std::move(end));
}

void GoTutorialManager::TutorialStart(int groupId, std::vector<TutorialStep> steps,
                                      std::function<void(bool)> end) {
    ++runSerial;  // the waits of the group before end here
    TimeScaleControl::RemoveRequest(kButtonRequest);
    TimeScaleControl::RemoveRequest(kSlowRequest);
    ClearHighlight();
    currentGroup = groupId;
    // A group that is still running is replaced here, and its own end callback is not called.
    onEnd = std::move(end);
    pending = std::move(steps);
    current.reset();
    awaitedScene.clear();
    if (pending.empty()) {
        // Nothing to play: the mode would block the back key and the pauses for good.
        TutorialLog()->error("tutorial group {} has no steps", groupId);
        tutorialMode = false;
        // The callback is taken out of the member before the call, so a group started inside it
        // keeps its own onEnd.
        if (auto cb = std::exchange(onEnd, nullptr)) cb(false);
        return;
    }
    tutorialMode = true;
    if (backgroundBoxCollider) backgroundBoxCollider->gameObject()->SetActive(true);
    ShowCamera();
    RunNextStep();
}

// Ends the group without storing it as done and without calling its end callback; raising
// runSerial makes the waits still under way end by themselves.
void GoTutorialManager::Stop() {
    ++runSerial;
    tutorialMode = false;
    TimeScaleControl::RemoveRequest(kButtonRequest);
    TimeScaleControl::RemoveRequest(kSlowRequest);
    ClearHighlight();
    HideCameraLater();
    pending.clear();
    awaitedScene.clear();
    onEnd = nullptr;
}

const TutorialStep* GoTutorialManager::GetCurrentTutorialData() const {
    return current ? &*current : nullptr;
}

// Common end for a group played through and one the player chose to skip. It does not empty
// `pending`; callers come here with the queue already empty.
void GoTutorialManager::FinishGroup(bool done) {
    ++runSerial;
    tutorialMode = false;
    TimeScaleControl::RemoveRequest(kButtonRequest);
    TimeScaleControl::RemoveRequest(kSlowRequest);
    if (done) {
        try {
            // A failure to store is logged only: the group still ends, and the callback still gets
            // `done`.
            GameContext::UserDataManager().SetTutorialIdDone(currentGroup);
        } catch (const std::exception& e) {
            TutorialLog()->error("tutorial group {}: not stored as done: {}", currentGroup,
                                 e.what());
        }
    }
    if (backgroundBoxCollider) backgroundBoxCollider->gameObject()->SetActive(false);
    HideCameraLater();
    // Comes last because the callback may start the next group, whose state the lines above would
    // otherwise reset.
    if (auto cb = std::exchange(onEnd, nullptr)) cb(done);
}

// ---- steps ----

void GoTutorialManager::Launch(eng::Routine routine) {
    // An inactive object cannot run coroutines, and the steps after this one depend on them.
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        TutorialLog()->error("the tutorial runner is inactive: the group halts");
        return;
    }
    StartCoroutine(std::move(routine));
}

// The run is read at the call, so a group started during the wait makes this continuation stale.
void GoTutorialManager::NextStepAfter(float seconds) {
    Launch(NextStepRoutine(seconds, runSerial));
}

// The gap is a minimum: after `seconds` of real time the step still waits, frame by frame, until
// the panel manager is no longer busy.
eng::Routine GoTutorialManager::NextStepRoutine(float seconds, std::uint64_t run) {
    eng::Ref<GoTutorialManager> self(this);
    if (seconds > 0) co_await eng::WaitForSecondsRealtime(seconds);
    while (self && self->Current(run) && GameContext::PanelManager().IsBusy())
        co_await eng::NextFrame();
    // The loop also ends when the component is gone or the group has changed; neither may start a
    // step.
    if (!self || !self->Current(run)) co_return;
    self->RunNextStep();
}

// Lets a group go on when a step has no target, instead of leaving the player behind the blocker
// with nothing to tap.
void GoTutorialManager::SkipAfterGap(const char* why) {
    TutorialLog()->warn("tutorial group {}: {} \"{}\": skipped", currentGroup, why,
                        current ? current->GetParam() : std::string());
    NextStepAfter(kStepGap);
}

void GoTutorialManager::RunNextStep() {
    if (!tutorialMode) return;
    if (pending.empty()) {
        FinishGroup(true);
        return;
    }
    // Copied before the erase, which destroys the queue's element. The copy stays in `current`
    // while the step runs, because taps, callbacks and log lines read it later.
    current = pending.front();
    pending.erase(pending.begin());
    // Steps that need the layer hidden, such as a talk or the skip question, hide it again
    // themselves; this call also cancels a delayed hide left from the step before.
    ShowCamera();
    const std::string& param = current->GetParam();
    const std::uint64_t run = runSerial;
    switch (current->GetStepType()) {
        case Kind::MSG:
        case Kind::MSG_TIMESTOP:
            RunTalk();
            break;
        case Kind::DELAY:
            NextStepAfter(current->GetParamFloat());
            break;
        case Kind::BUTTON:
            HighlightButton(true);
            break;
        case Kind::BUTTON_TIMESTOP:
            // Only a window to tap may stop time: a skipped button must not freeze the game.
            if (eng::GameObject* target = FindTarget(param);
                target && (target->GetComponent<eng::ui::Button>() ||
                           target->GetComponent<eng::ui::Toggle>()))
                TimeScaleControl::SetRequest(kButtonRequest, 0);
            HighlightButton(true);
            break;
        case Kind::BOX_CLICK:
            // This step moves on only by a tap, and HighlightBox merely logs a missing object, so
            // that case is skipped here.
            if (FindTarget(param) == nullptr) {
                SkipAfterGap("no object to tap");
                break;
            }
            HighlightBox(true);
            break;
        case Kind::BOX_AUTO_CLEAR_1S:
        case Kind::BOX_AUTO_CLEAR_2S:
        case Kind::BOX_AUTO_CLEAR_3S:
            // For BOX_AUTO_CLEAR_2S the window shows without an arrow, the game runs at kSlowScale
            // for 2 s of real time, and AutoClearRoutine then removes both and moves on.
            HighlightBox(false);
            TimeScaleControl::SetRequest(kSlowRequest, kSlowScale);
            Launch(AutoClearRoutine(AutoClearSeconds(current->GetStepType()), run));
            break;
        case Kind::BOX:
            // The window stays up while the following steps run, until BOX_CLEAR or another
            // highlight replaces it.
            HighlightBox(true);
            NextStepAfter(kStepGap);
            break;
        case Kind::BOX_CLEAR:
            ClearHighlight();
            NextStepAfter(kStepGap);
            break;
        case Kind::WAIT_SCENE_MOVE: {
            // Already there with no change running: nothing will load it again.
            const auto& mover = GameContext::SceneMover();
            const std::string active = eng::SceneManager::Current().GetActiveScene().name();
            // While a change is running, the active scene may be the one about to be left, so the
            // name alone is not enough.
            if (active == param && !mover.IsLoading()) {
                awaitedScene.clear();
                NextStepAfter(0);
                break;
            }
            // No routine runs for this wait: OnSceneLoaded compares each loaded scene with this
            // name and moves the group on.
            awaitedScene = param;
            break;
        }
        case Kind::SHOW_SKIP_DLG:
            AskSkip();
            break;
        case Kind::WAIT_SHOW_DLG:
            Launch(WaitDialogRoutine(param, true, run));
            break;
        case Kind::WAIT_CLOSE_DLG:
            Launch(WaitDialogRoutine(param, false, run));
            break;
        case Kind::WAIT_MERGE_LEFT:
        case Kind::WAIT_MERGE_DOWN:
            SkipAfterGap("the game has no merge to wait for");
            break;
        case Kind::WAIT_SOUL_COST:
            if (PlayerSouls() == nullptr) {
                SkipAfterGap("no battle to count souls in");
                break;
            }
            Launch(WaitSoulsRoutine(current->GetParamInt(), run));
            break;
        case Kind::SET_SOUL_COST:
            if (SoulSystem* souls = PlayerSouls()) {
                souls->AddSoul(current->GetParamInt());
                NextStepAfter(kStepGap);
            } else {
                SkipAfterGap("no battle to add souls to");
            }
            break;
    }
}

// Gathers the talk steps that follow directly into one dialog. With MSG current and MSG,
// MSG_TIMESTOP, BUTTON pending, three lines go to the dialog and BUTTON stays queued. The first
// line alone decides whether time stops, so here it does not.
void GoTutorialManager::RunTalk() {
    std::vector<TutorialStep> lines{*current};
    while (!pending.empty() && IsTalk(pending.front().GetStepType())) {
        lines.push_back(pending.front());
        pending.erase(pending.begin());
    }
    const bool stopTime = current->GetStepType() == Kind::MSG_TIMESTOP;
    HideCameraNow();  // the talk box takes the taps
    eng::Ref<GoTutorialManager> self(this);
    const std::uint64_t run = runSerial;
    // Called when the talk ends, or directly when the dialog could not be opened, so the group
    // goes on either way.
    auto done = [self, run] {
        if (!self || !self->Current(run)) return;
        self->ShowCamera();
        self->NextStepAfter(kAfterTalk);
    };
    try {
        auto* talk = GameContext::DialogManager().OpenDialogAs<Dialogs::dlg_tutorial_talk>(
            kTalkDialog, stopTime ? Core::Dialog::DialogOption::STOP_TIME_SCAIL
                                  : Core::Dialog::DialogOption::NONE);
        talk->SetData(std::move(lines), done);
    } catch (const std::exception& e) {
        TutorialLog()->error("tutorial group {}: no talk dialog: {}", currentGroup, e.what());
        done();
    }
}

eng::Routine GoTutorialManager::AutoClearRoutine(float seconds, std::uint64_t run) {
    eng::Ref<GoTutorialManager> self(this);
    co_await eng::WaitForSecondsRealtime(seconds);
    // A stale routine leaves without touching the requests: the start or end that made it stale
    // has removed them, and a newer group may have set its own.
    if (!self || !self->Current(run)) co_return;
    TimeScaleControl::RemoveRequest(kSlowRequest);
    self->ClearHighlight();
    self->NextStepAfter(kStepGap);
}

// The name is taken by value because the coroutine outlives the call, and `current`, where it came
// from, may be replaced while it waits.
eng::Routine GoTutorialManager::WaitDialogRoutine(std::string name, bool open, std::uint64_t run) {
    eng::Ref<GoTutorialManager> self(this);
    while (self && self->Current(run)) {
        auto& dialogs = GameContext::DialogManager();
        // An empty name stands for whichever dialog is open: the step then waits for the first to
        // open, or for the last to close.
        const bool isOpen = name.empty() ? dialogs.HasOpenDialog() : dialogs.IsOpen(name);
        // Tested before the first wait, so a dialog already in the wanted state costs no extra
        // frame.
        if (isOpen == open) break;
        co_await eng::NextFrame();
    }
    if (!self || !self->Current(run)) co_return;
    self->NextStepAfter(0);
}

eng::Routine GoTutorialManager::WaitSoulsRoutine(int souls, std::uint64_t run) {
    eng::Ref<GoTutorialManager> self(this);
    while (self && self->Current(run)) {
        SoulSystem* system = PlayerSouls();
        // Looked up anew each frame, since the battle can end during the wait; without this exit
        // the count could not be reached and the group would hang.
        if (system == nullptr) {
            self->SkipAfterGap("the battle ended while counting souls");
            co_return;
        }
        // Souls are compared as a float: with 5 wanted, 4.9 keeps waiting.
        if (system->GetSouls() >= static_cast<float>(souls)) break;
        co_await eng::NextFrame();
    }
    if (!self || !self->Current(run)) co_return;
    // The next step's ShowCamera cancels this hide if it comes before the delay is over.
    self->HideCameraLater();
    self->NextStepAfter(kStepGap);
}

void GoTutorialManager::AskSkip() {
    HideCameraNow();  // the question takes the taps
    eng::Ref<GoTutorialManager> self(this);
    const std::uint64_t run = runSerial;
    GameContext::DialogManager().ShowYesNo(GameDefine::TextKey::ASK_TUTORIAL_SKIP,
                                           [self, run](bool yes) {
                                               if (!self || !self->Current(run)) return;
                                               if (yes) {
                                                   // Emptied here because FinishGroup leaves the queue
                                                   // alone. A skipped group is stored as done, just
                                                   // like one played to its end.
                                                   self->pending.clear();
                                                   self->ClearHighlight();
                                                   self->FinishGroup(true);
                                                   return;
                                               }
                                               self->ShowCamera();
                                               self->NextStepAfter(kStepGap);
                                           });
}

// ---- the highlight ----

bool GoTutorialManager::TargetArea(eng::GameObject& target, bool useTargetGraphic,
                                   eng::Vector2& position, eng::Vector2& size) const {
    // Gives the target's area in the coordinates of the window's parent. For a control the target
    // graphic is preferred, since it may cover a different area than the control's own rectangle.
    eng::RectTransform* area = target.rectTransform();
    if (useTargetGraphic) {
        eng::ui::Selectable* control = target.GetComponent<eng::ui::Button>();
        if (!control) control = target.GetComponent<eng::ui::Toggle>();
        if (control && control->targetGraphic() && control->targetGraphic()->rectTransform())
            area = control->targetGraphic()->rectTransform();
    }
    if (!area || !maskButton) return false;
    eng::Transform* parent = maskButton->transform()->parent();
    auto* parentRect = parent != nullptr ? parent->gameObject()->rectTransform() : nullptr;
    if (!parentRect) return false;
    try {
        // The window covers the target as the screen shows it, whatever canvas it is on.
        const eng::Rect screen = eng::ui::RectTransformUtility::ScreenRectOf(*area);
        eng::Vector2 low, high;
        // Both corners are converted, not just the centre, so a difference in scale between the
        // two canvases ends up in the size as well.
        if (!eng::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                *parentRect, {screen.xMin(), screen.yMin()}, low) ||
            !eng::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                *parentRect, {screen.xMax(), screen.yMax()}, high))
            return false;
        // Corners (100, 40) and (300, 100) give the centre (200, 70) and the size (200, 60).
        position = (low + high) * 0.5f;
        size = {high.x - low.x, high.y - low.y};
        return true;
    } catch (const std::exception&) {
        return false;  // not on a canvas
    }
}

void GoTutorialManager::HighlightButton(bool withArrow) {
    ShowCamera();
    eng::GameObject* target = FindTarget(current->GetParam());
    const bool control = target && (target->GetComponent<eng::ui::Button>() ||
                                    target->GetComponent<eng::ui::Toggle>());
    eng::Vector2 position, size;
    if (!control || !TargetArea(*target, true, position, size)) {
        // BUTTON_TIMESTOP may have stopped time for a control whose area then could not be found;
        // the request is taken back before the step is skipped.
        TimeScaleControl::RemoveRequest(kButtonRequest);
        SkipAfterGap("no button to highlight");
        return;
    }
    ShowHighlight(position, size, withArrow);
}

// Does not move the group on, with or without a target: the caller decides whether a tap, a timer
// or the next step follows.
void GoTutorialManager::HighlightBox(bool withArrow) {
    eng::GameObject* target = FindTarget(current->GetParam());
    eng::Vector2 position, size;
    if (!target || !TargetArea(*target, false, position, size)) {
        TutorialLog()->warn("tutorial group {}: no area \"{}\" to show", currentGroup,
                            current->GetParam());
        return;
    }
    ShowHighlight(position, size, withArrow);
}

// Works in two stages: the window shrinks from its start size onto the target and cannot be tapped
// meanwhile, then it becomes tappable, pulses and gets its arrow if one is wanted.
void GoTutorialManager::ShowHighlight(eng::Vector2 position, eng::Vector2 size, bool withArrow) {
    ShowCamera();
    if (!maskButton) return;
    maskButton->SetInteractable(false);
    // The earlier tween may be an endless pulse or a shrink whose completion would add an arrow
    // for the old target, so it is stopped without completing.
    highlightTween.Kill(false);
    if (arrow) eng::Object::Destroy(arrow.get());
    arrow = {};
    auto* image = maskButton->gameObject()->GetComponent<eng::ui::Image>();
    if (image) image->SetRaycastTarget(false);
    auto* rt = maskButton->gameObject()->rectTransform();
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta({kWindowStartSize, kWindowStartSize});
    maskButton->transform()->SetLocalScale({1, 1, 1});
    eng::Ref<GoTutorialManager> self(this);
    eng::Ref<eng::RectTransform> window(rt);
    // Shared by the getter and the setter, which both live on after this function has returned.
    auto progress = std::make_shared<float>(0.0f);
    // SetUpdate(true) makes the tween ignore the time scale; a step that has stopped time would
    // otherwise never get a tappable window.
    highlightTween =
        eng::tween::DOTween::To<float>(
            [progress] { return *progress; },
            [progress, window, size](float t) {
                *progress = t;
                if (!window) return;
                // Linear in t: the start size at 0, the target's size at 1, and at 0.5 midway
                // between the two.
                window->SetSizeDelta({kWindowStartSize - (kWindowStartSize - size.x) * t,
                                      kWindowStartSize - (kWindowStartSize - size.y) * t});
            },
            1.0f, kShrinkSeconds)
            .SetUpdate(true)
            .SetTarget(*maskButton)
            .OnComplete([self, position, size, withArrow] {
                if (!self || !self->maskButton) return;
                auto* button = self->maskButton.get();
                button->SetInteractable(true);
                if (auto* img = button->gameObject()->GetComponent<eng::ui::Image>())
                    img->SetRaycastTarget(true);
                button->transform()->SetLocalScale({1, 1, 1});
                // The pulse loops without end and takes the place of the finished shrink in
                // highlightTween, so that a later Kill stops it.
                self->highlightTween =
                    eng::tween::DOScale(*button->transform(), kPulseScale, kPulseSeconds)
                        .SetLoops(-1, eng::tween::LoopType::Yoyo)
                        .SetUpdate(true);
                if (!withArrow) return;
                eng::GameObject* made = nullptr;
                if (auto tpl =
                        GameContext::AssetLoader().Load<eng::GameObjectTemplate>(kArrowTemplate))
                    made = tpl->Instantiate(button->transform()->parent());
                if (!made) {
                    TutorialLog()->error("missing {}", kArrowTemplate);
                    return;
                }
                // Placed at the middle of the target's top edge: with position (200, 70) and
                // height 60 the arrow sits at (200, 100).
                if (auto* art = made->rectTransform())
                    art->SetAnchoredPosition({position.x, position.y + size.y * 0.5f});
                made->transform()->SetLocalScale({0.75f, 0.75f, 0.75f});
                // A canvas of its own with overridden sorting lets the arrow be ordered apart from
                // its parent, within the tutorial canvas's sorting layer.
                auto* own = made->GetComponent<eng::ui::Canvas>();
                if (!own) own = made->AddComponent<eng::ui::Canvas>();
                own->SetOverrideSorting(true);
                if (self->Canvas) own->SetSortingLayerName(self->Canvas->sortingLayerName());
                own->SetSortingOrder(10);
                // Kept so that ClearHighlight or the next ShowHighlight can destroy it.
                self->arrow = eng::Ref<eng::GameObject>(made);
            });
}

// Can be called with nothing shown. Besides stopping the tween and the taps, it puts the window
// back to its start size, which is what makes IsHighlightShown false.
void GoTutorialManager::ClearHighlight() {
    highlightTween.Kill(false);
    if (maskButton) {
        if (auto* rt = maskButton->gameObject()->rectTransform())
            rt->SetSizeDelta({kWindowStartSize, kWindowStartSize});
        maskButton->transform()->SetLocalScale({1, 1, 1});
        maskButton->SetInteractable(false);
        if (auto* image = maskButton->gameObject()->GetComponent<eng::ui::Image>())
            image->SetRaycastTarget(false);
    }
    if (arrow) eng::Object::Destroy(arrow.get());
    arrow = {};
}

void GoTutorialManager::OnMaskTapped() {
    // Blocks a second tap, which would otherwise answer the same step twice.
    if (maskButton) maskButton->SetInteractable(false);
    // Time runs again before the control's handler is called, so the handler does not start under
    // this step's stop.
    TimeScaleControl::RemoveRequest(kButtonRequest);
    if (!tutorialMode || !current) return;
    // A change started by the tapped control must not be missed.
    if (!pending.empty() && pending.front().GetStepType() == Kind::WAIT_SCENE_MOVE)
        awaitedScene = pending.front().GetParam();
    // No pause before a scene wait or the end of the group; other steps follow after kTapDelay.
    const float delay =
        pending.empty() || pending.front().GetStepType() == Kind::WAIT_SCENE_MOVE ? 0 : kTapDelay;
    const Kind kind = current->GetStepType();
    // Taken before the handler runs, for comparison with the run that is current afterwards.
    const std::uint64_t run = runSerial;
    if (kind == Kind::BUTTON || kind == Kind::BUTTON_TIMESTOP) {
        ShowCamera();
        // Cleared before the handler is invoked: a group started there may show its own highlight,
        // which a later clear would remove.
        ClearHighlight();
        // Searched again by name, because the object may have gone since the window was shown;
        // without it no handler runs and the group still moves on.
        if (eng::GameObject* target = FindTarget(current->GetParam())) {
            if (auto* button = target->GetComponent<eng::ui::Button>())
                button->onClick().Invoke();
            else if (auto* toggle = target->GetComponent<eng::ui::Toggle>())
                toggle->SetIsOn(true);
        }
    } else if (kind == Kind::BOX_CLICK) {
        ClearHighlight();
        // The target need not have a method of this name; the tap alone completes the step.
        if (eng::GameObject* target = FindTarget(current->GetParam()))
            target->SendMessage("OnTutorialCallback", eng::SendMessageOptions::DontRequireReceiver);
    } else {
        return;  // a window left from a BOX step: nothing to answer
    }
    // The control's own handler may have started or stopped a group.
    if (!Current(run)) return;
    NextStepAfter(delay);
}

void GoTutorialManager::OnSceneLoaded(const std::string& name) {
    // Loads of other scenes are ignored, so the group can pass through scenes in between while it
    // waits.
    if (!tutorialMode || awaitedScene.empty() || name != awaitedScene) return;
    // Only the step that waits for it moves on; a name remembered at a tap waits for its step.
    if (!current || current->GetStepType() != Kind::WAIT_SCENE_MOVE) {
        if (!pending.empty() && pending.front().GetStepType() == Kind::WAIT_SCENE_MOVE &&
            pending.front().GetParam() == name) {
            pending.erase(pending.begin());
            awaitedScene.clear();
            NextStepAfter(kAfterSceneLoad);
        }
        return;
    }
    // Cleared first, so that a second load of the same scene is not taken as another answer.
    awaitedScene.clear();
    NextStepAfter(kAfterSceneLoad);
}

}  // namespace Brevik
