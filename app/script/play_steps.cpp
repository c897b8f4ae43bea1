/*
 * Plays the tutorial and the battle by looking at the screen once a frame and tapping at most one
 * widget. Each Frame call returns Running until its end condition holds, or Failed when a widget
 * it chose cannot be tapped or a started battle disappears. OpenDialog and Descendant find the
 * target, Answers tells whether it takes taps, and TapWidget sends the tap to its centre. Between
 * frames the steps keep only counters, the battle reference and the values noted at its start, so
 * the rest is read afresh from the scene.
 */
#include "app/script/play_steps.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include "app/battle/sc_battle.h"
#include "app/go_tutorial_manager.h"
#include "app/main/sc_main.h"
#include "battle/battle_main.h"
#include "battle/battle_side_controller.h"
#include "battle/soul_system.h"
#include "battle_view/battle_soul_button.h"
#include "battle_view/go_summon_button.h"
#include "data/game_context.h"
#include "foundation/ui/dialog_base.h"
#include "foundation/ui/scene_mover.h"
#include "foundation/ui/tutorial_access.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/log_channels.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_driver.h"
#include "player/owned_monster.h"
#include "player/treasure_progress.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik::Script {

namespace {

constexpr float kActSeconds = 0.2f;
// Frames a tap needs to land (press, release) before the next one is judged.
constexpr int kTapFrames = 4;

// These open during a battle and are closed so that it can go on; the names in the next list end
// the step instead.
constexpr std::array<const char*, 3> kStepDialogs = {"dlg_levelup", "dlg_reward",
                                                     "dlg_get_treasure"};
constexpr std::array<const char*, 6> kResultDialogs = {"dlg_clear",          "dlg_lose",
                                                       "dlg_pvp_result",     "dlg_boss_battle",
                                                       "dlg_defence_battle", "dlg_dungeon"};

// The first active descendant of that name, depth first.
eng::GameObject* Descendant(eng::GameObject& root, const std::string& name) {
    eng::Transform* t = root.transform();
    for (int i = 0; i < t->childCount(); ++i) {
        eng::GameObject* child = t->GetChild(i)->gameObject();
        // An inactive child hides its whole subtree from the search. Callers rely on this: a
        // widget that exists but is switched off counts as not there.
        if (!child->activeInHierarchy()) continue;
        // A child is tested before its own children, but its subtree comes before its next
        // sibling, so a deep match under child 0 wins over child 1 itself. The root is not tested.
        if (child->name() == name) return child;
        if (eng::GameObject* found = Descendant(*child, name)) return found;
    }
    return nullptr;
}

// An object without a Button counts as answering; only a Button that is not interactable refuses.
bool Answers(const eng::GameObject* go) {
    if (go == nullptr) return false;
    const auto* button = go->GetComponent<eng::ui::Button>();
    return button == nullptr || button->IsInteractable();
}

// Adds up the treasure numbers of every progress record, skipping null ones: records of 1, 1, 0
// and 1, 0, 0 give 3. It is taken at the battle's start and at its end, and the log shows the
// difference.
int Stars(const UserData& user) {
    int stars = 0;
    for (const auto& t : user.GetTreasureProgressList())
        if (t)
            for (int s : t->ToDto().treasure) stars += s;
    return stars;
}

// Null before the game context exists, while another scene is current and while the battle scene
// has no battle yet. BattleStep reads all three as "keep waiting".
BattleMain* RunningBattle() {
    if (!GameContext::IsInitialized()) return nullptr;
    auto* scene = dynamic_cast<ScBattle*>(GameContext::SceneMover().GetCurrentScene());
    return scene ? scene->battle() : nullptr;
}

}  // namespace

// An invalid_argument from either call becomes false, which the steps turn into a failure with a
// reason. Other exceptions pass through.
bool TapWidget(const eng::GameObject& widget) {
    try {
        const eng::Vector2 point = eng::ui::PointerDriver::CenterOf(widget);
        eng::ui::PointerDriver::ForCurrent().Tap(point);
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

eng::GameObject* OpenDialog(const std::string& name) {
    if (!GameContext::IsInitialized()) return nullptr;
    eng::Transform* canvas = GameContext::DialogManager().Canvas();
    if (canvas == nullptr) return nullptr;
    // Goes from the last child to the first because later siblings are drawn on top.
    for (int i = canvas->childCount() - 1; i >= 0; --i) {
        eng::GameObject* go = canvas->GetChild(i)->gameObject();
        if (!go->activeInHierarchy()) continue;
        if (go->name() == name || go->name() == name + "(Clone)") return go;
    }
    return nullptr;
}

// ---- tutorial

StepState TutorialStep::Frame() {
    // A scene still changing, or the main scene before its entry chose, may start one yet.
    if (GameContext::SceneMover().IsLoading()) return StepState::Running();
    if (auto* main = dynamic_cast<Scene::ScMain*>(GameContext::SceneMover().GetCurrentScene()))
        if (!main->EntryDone()) return StepState::Running();
    if (!GameContext::Tutorial().IsTutorialMode()) {
        ScriptLog()->info("tutorial: the group has ended after {} taps", taps_);
        return StepState::Done();
    }
    // A tap in frame n sets the counter to 4, so frames n+1 to n+4 only count it down and frame
    // n+5 is the first that can tap again.
    if (cooldownFrames_ > 0) {
        --cooldownFrames_;
        return StepState::Running();
    }
    // The count and the cooldown change only when the tap was sent; a failed one returns false and
    // the caller ends the step.
    const auto tap = [this](eng::GameObject* target, const char* what) {
        if (!TapWidget(*target)) return false;
        ++taps_;
        cooldownFrames_ = kTapFrames;
        ScriptLog()->info("tutorial: tap {} ({})", what, target->name());
        return true;
    };
    // The question comes before the talk box and the highlight window. If its no button is
    // missing, inactive or not interactable, the checks below still run.
    if (eng::GameObject* skip = OpenDialog("DefaultYesNo"))
        if (eng::GameObject* no = Descendant(*skip, "button_no"); no && Answers(no)) {
            if (!tap(no, "no to the question")) return StepState::Failed("the no button is no widget");
            return StepState::Running();
        }
    if (eng::GameObject* talk = OpenDialog("dlg_tutorial_talk")) {
        eng::GameObject* mark = Descendant(*talk, "touchMark");
        eng::GameObject* box = Descendant(*talk, "boxTouch");
        // The mark is found only while it is active, and that is the sign that the box may be
        // tapped. Until then the step waits, and an open talk dialog keeps the highlight window
        // from being looked at.
        if (mark != nullptr && box != nullptr) {
            if (!tap(box, "the talk box")) return StepState::Failed("the talk box is no widget");
        }
        return StepState::Running();
    }
    if (auto* runner = eng::Object::FindObjectOfType<GoTutorialManager>()) {
        eng::GameObject* mask = Descendant(*runner->gameObject(), "maskButton");
        if (mask != nullptr) {
            const auto* button = mask->GetComponent<eng::ui::Button>();
            // The order of the conditions matters: the tap is tried only on an interactable
            // button, so a mask that takes no taps yet means waiting, not failure.
            if (button != nullptr && button->IsInteractable() &&
                !tap(mask, "the highlight window"))
                return StepState::Failed("the highlight window is no widget");
        }
    }
    return StepState::Running();
}

// ---- battle

void BattleStep::Start(BattleMain& battle) {
    // Stays set for good, so that Frame can tell a battle that has gone from one that has not
    // begun.
    started_ = true;
    battle_ = &battle;
    // Due at once: the first act needs no wait of kActSeconds.
    nextAct_ = battle.LevelTime();
    const UserData& user = GameContext::UserDataManager().GetUserData();
    coinBefore_ = user.GetCoin();
    expBefore_ = user.GetExp();
    starsBefore_ = Stars(user);
}

StepState BattleStep::Frame() {
    BattleMain* b = battle_.get();
    // The reference is null both before the battle is found and after it has gone; started_ tells
    // the two apart.
    if (b == nullptr) {
        if (started_) return StepState::Failed("the battle scene went away without a result");
        b = RunningBattle();
        if (b == nullptr) return StepState::Running();  // still on its way
        Start(*b);
    }
    // A tap takes frames to land: one more before it did would land on whatever is under the
    // finger then (the result dialog's home button under a reward box's close).
    if (cooldownFrames_ > 0) {
        --cooldownFrames_;
        return StepState::Running();
    }
    // Looked at before the result dialogs, so a reward box that is open together with a result is
    // closed first.
    for (const char* name : kStepDialogs)
        if (eng::GameObject* d = OpenDialog(name)) {
            // A closing dialog is still active and would be found again; it is left to finish
            // instead of being tapped twice.
            if (const auto* dialog = d->GetComponent<Core::Dialog::DialogBase>();
                dialog && dialog->IsClosing())
                return StepState::Running();
            // The first of these names with an active button that answers is used. If none has
            // one, the search moves on to the other dialogs and the checks below.
            for (const char* close : {"btn_close", "btn_ok", "button_ok"})
                if (eng::GameObject* button = Descendant(*d, close); button && Answers(button)) {
                    ScriptLog()->debug("battle: tap {} of {}", close, name);
                    if (!TapWidget(*button))
                        return StepState::Failed(std::string(name) + "'s close is no widget");
                    cooldownFrames_ = kTapFrames;
                    return StepState::Running();
                }
        }
    // Both signs are needed: one of these dialogs is open and the battle itself says it has ended.
    for (const char* name : kResultDialogs)
        if (OpenDialog(name) != nullptr && b->isGameEnd()) {
            resultDialog_ = name;
            const UserData& user = GameContext::UserDataManager().GetUserData();
            const auto outcome = b->outcome();
            ScriptLog()->info("battle: result {} ({}), coins {:+d}, experience {:+d}, stars {:+d}",
                              outcome ? (*outcome ? "WIN" : "LOSE") : "none", name,
                              user.GetCoin() - coinBefore_, user.GetExp() - expBefore_,
                              Stars(user) - starsBefore_);
            return StepState::Done();
        }
    // No more summons after the end; the step only waits for the result dialog.
    if (b->isGameEnd()) return StepState::Running();
    // The small margin absorbs float rounding, as nextAct_ is a sum of many 0.2 steps.
    if (b->LevelTime() + 1e-6f < nextAct_) return StepState::Running();
    ScriptLog()->debug("battle: act at {:.2f} team {}", b->LevelTime(), b->team().size());
    // Counted from the planned time, not from the current one, so late frames do not shift the
    // rhythm: a start at 10.0 gives acts due at 10.0, 10.2 and 10.4. After a long frame, the acts
    // left behind follow on the next frames.
    nextAct_ += kActSeconds;
    return Act(*b);
}

StepState BattleStep::Act(BattleMain& b) {
    BattleSideController* side = b.player();
    SoulSystem* soul = side ? side->GetSoulSystem() : nullptr;
    if (soul == nullptr) {
        ScriptLog()->debug("battle: no souls yet");
        return StepState::Running();
    }
    const auto& team = b.team();
    bool anyWithinMax = false;
    // Measured against the maximum, not the souls held now: with costs 50 and 80 and a maximum of
    // 40, no waiting would ever pay for a summon, so the soul button has to raise the level. At a
    // maximum of 60 the cost of 50 fits and the summon part takes over. An empty team also ends up
    // at the soul button.
    for (const auto& m : team)
        if (m && m->GetCost() <= soul->GetMaxSouls()) anyWithinMax = true;
    if (!anyWithinMax) {
        auto* soulButton = eng::Object::FindObjectOfType<BattleSoulButton>();
        if (soulButton == nullptr) return StepState::Running();
        if (!soul->CanLevelUp()) return StepState::Running();
        if (!TapWidget(*soulButton->gameObject()))
            return StepState::Failed("the soul button is no widget on a canvas");
        ScriptLog()->debug("battle: tap the soul button at level {}", soul->GetLevel());
        return StepState::Running();
    }
    GoSummonButton* best = nullptr;
    for (GoSummonButton* button : eng::Object::FindObjectsOfType<GoSummonButton>()) {
        const auto& m = button->monster();
        if (!m || static_cast<float>(m->GetCost()) > soul->GetSouls()) continue;
        if (!Answers(button->gameObject())) continue;  // not ready
        // The lowest cost wins, and equal costs go to the lower slot, so the order in which the
        // buttons are found does not matter. With slot 2 at 30, slot 3 at 20 and slot 1 at 20,
        // best moves from 2 to 3 to 1.
        if (best == nullptr || m->GetCost() < best->monster()->GetCost() ||
            (m->GetCost() == best->monster()->GetCost() && button->slotIndex() < best->slotIndex()))
            best = button;
    }
    // Finding no button is no failure: the souls may still grow or a button become ready by the
    // next act.
    if (best != nullptr && !TapWidget(*best->gameObject()))
        return StepState::Failed("the summon button is no widget on a canvas");
    if (best != nullptr)
        ScriptLog()->debug("battle: tap summon slot {} (cost {}, souls {:.0f})", best->slotIndex(),
                           best->monster()->GetCost(), soul->GetSouls());
    else
        ScriptLog()->debug("battle: nothing affordable ({} buttons, souls {:.0f} of {})",
                           eng::Object::FindObjectsOfType<GoSummonButton>().size(),
                           soul->GetSouls(), soul->GetMaxSouls());
    return StepState::Running();
}

}  // namespace Brevik::Script
