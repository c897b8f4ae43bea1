/*
 * Types a tip line by line into a text that fades in and out. Show fetches the tip, splits it and
 * starts TypeRoutine, which runs the whole sequence and deactivates the object at the end. Show
 * and Hide both stop a running routine before doing their own work, so one sequence at a time
 * writes the text and alpha. BindParts runs ahead of each of these, as either may come before
 * Awake.
 */
#include "battle_view/battle_tip_notice_line.h"

#include <algorithm>

#include "foundation/util/ui_binder.h"
#include "foundation/util/utf8_characters.h"
#include "platform/core/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/routine/waits.h"
#include "platform/runtime/runtime.h"
#include "platform/tween/media_shortcuts.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace Brevik {

using eng::reflect::Bind;

namespace {

constexpr float kFadeSeconds = 0.25f;
// The time for a whole line, not for one character: ten characters get 0.02 s each.
constexpr float kTypeSeconds = 0.2f;

}  // namespace

void BattleTipNoticeLine::Reflect(eng::reflect::TypeBuilder<BattleTipNoticeLine>& t) {
    t.Field("text", &BattleTipNoticeLine::text, Bind("text", true, false));
}

void BattleTipNoticeLine::RegisterType() {
    eng::reflect::Registry::Register<BattleTipNoticeLine>("BattleTipNoticeLine");
}

void BattleTipNoticeLine::Awake() {
    BindParts();
    gameObject()->SetActive(false);
}

void BattleTipNoticeLine::BindParts() {
    if (bound_) return;
    bound_ = true;
    Util::UiBinder::BindComponents(*this);
    group_ = GetComponent<eng::ui::CanvasGroup>();
    if (!group_) group_ = gameObject()->AddComponent<eng::ui::CanvasGroup>();
}

// Neighbouring, leading and trailing slashes leave no blank lines: "a//b/" gives "a" and "b".
// After a final slash start equals the length, which substr accepts and answers with an empty
// string.
std::vector<std::string> BattleTipNoticeLine::SplitLines(const std::string& tip) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = tip.find('/', start);
        std::string line = tip.substr(start, slash == std::string::npos ? slash : slash - start);
        if (!line.empty()) lines.push_back(std::move(line));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return lines;
}

void BattleTipNoticeLine::Show(int map, float hold) {
    BindParts();
    if (chatShowing_ && chatShowing_()) return;
    std::string tip = tips_ ? tips_(map) : std::string();
    std::vector<std::string> lines = SplitLines(tip);
    // Tests the lines rather than the tip, so a tip of slashes alone counts as empty. Returning
    // here leaves a tip already on screen, and tip_, untouched.
    if (lines.empty()) return;
    tip_ = std::move(tip);
    // Cleared before the object becomes active, so the last line of the previous tip doesn't show
    // during the fade-in.
    if (auto* t = text.get()) t->SetText("");
    gameObject()->SetActive(true);
    StopAllCoroutines();
    StartCoroutine(TypeRoutine(eng::Ref<BattleTipNoticeLine>(this), std::move(lines), hold));
}

void BattleTipNoticeLine::Hide() {
    BindParts();
    StopAllCoroutines();
    // The fade is a tween held in fade_, not part of the coroutine, and could go on changing the
    // alpha after the routine is stopped.
    KillFade();
    if (auto* g = group_.get()) g->SetAlpha(0.0f);
    gameObject()->SetActive(false);
}

bool BattleTipNoticeLine::IsShowing() const {
    return gameObject()->activeSelf();
}

std::string BattleTipNoticeLine::Shown() const {
    return text ? text->text() : std::string();
}

float BattleTipNoticeLine::Alpha() const {
    return group_ ? group_->alpha() : 0.0f;
}

void BattleTipNoticeLine::KillFade() {
    if (fade_) fade_.Kill();
    fade_ = {};
}

// lines is taken by value so the coroutine owns the strings through its waits; the character views
// below point into them. The object may be destroyed during a wait, so self is tested after each
// one before it is used again.
eng::Routine BattleTipNoticeLine::TypeRoutine(eng::Ref<BattleTipNoticeLine> self,
                                              std::vector<std::string> lines, float hold) {
    self->KillFade();
    if (auto* g = self->group_.get()) {
        g->SetAlpha(0.0f);
        self->fade_ = eng::tween::DOFade(*g, 1.0f, kFadeSeconds);
        // Makes the tween ignore the time scale, so a sped-up or paused battle doesn't alter the
        // fade.
        self->fade_.SetUpdate(true);
        auto done = self->fade_.AwaitCompletion();
        co_await done;
        if (!self) co_return;
    }
    for (const std::string& line : lines) {
        // One character after another, the line whole after 0.2 s of real time (several
        // characters a frame when the frame is longer than a character's share).
        const std::vector<std::string_view> chars = Util::Utf8Characters(line);
        const float perChar = kTypeSeconds / static_cast<float>(chars.size());
        std::size_t shown = 0;
        float elapsed = 0.0f;
        std::string typed;
        for (;;) {
            // The + 1 shows the first character at once. With ten characters, 0.05 s gives 0.05 /
            // 0.02 = 2.5, cut to 2, so 3 are due; min keeps the index inside the line on a late
            // frame.
            const std::size_t due = std::min(
                chars.size(), static_cast<std::size_t>(elapsed / perChar) + 1);
            while (shown < due) typed += chars[shown++];
            if (auto* t = self->text.get()) t->SetText(typed);
            if (elapsed >= kTypeSeconds) break;
            co_await eng::NextFrame();
            if (!self) co_return;
            elapsed += eng::Runtime::Current()->time().unscaledDeltaTime();
        }
        if (auto* t = self->text.get()) t->SetText(line);
        co_await eng::WaitForSecondsRealtime(hold);
        if (!self) co_return;
    }
    if (auto* g = self->group_.get()) {
        self->fade_ = eng::tween::DOFade(*g, 0.0f, kFadeSeconds);
        self->fade_.SetUpdate(true);
        auto done = self->fade_.AwaitCompletion();
        co_await done;
        if (!self) co_return;
    }
    self->gameObject()->SetActive(false);
}

}  // namespace Brevik
