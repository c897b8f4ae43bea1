/*
 * Shows incoming chat messages one at a time on a single line. The stream callback puts a message
 * in a one-place queue, a watch routine takes it out when nothing is showing, and Show starts the
 * routine that fades, types and fades again. The shared isShowing flag keeps the watch routine
 * from starting a second message over a running one. Setting must run first, since it binds the
 * children and starts the watch. The routines are static and hold a Ref, because the line can be
 * destroyed while they wait.
 */
#include "battle/battle_chat_line.h"
#include "foundation/util/game_util.h"
#include "foundation/util/utf8_characters.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/routine/waits.h"
#include "platform/tween/media_shortcuts.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Brevik {

namespace {

// Gives null both for a missing child and for a child without the component, so callers need one
// check. The root itself must not be null.
template <class T>
T* Child(eng::Transform* root, std::string_view name) {
    eng::Transform* child = root->Find(name);
    return child != nullptr ? child->gameObject()->GetComponent<T>() : nullptr;
}

}  // namespace

void BattleChatLine::Setting(eng::GameObject* chatPanel, ChatMessageStream& stream,
                             eng::ui::Button* chatButton, const ChatIconSource* icons) {
    // A second call would subscribe and add the tap listener again, and each message and tap would
    // then be handled twice.
    if (isSetUp_) return;
    text_ = Child<eng::ui::Text>(transform(), "text");
    icon_ = Child<eng::ui::Image>(transform(), "icon");
    iconFrame_ = Child<eng::ui::Image>(transform(), "iconFrame");
    btn_main_ = Child<eng::ui::Button>(transform(), "btn_main");
    // A bare "btn_main" still forwards its taps.
    if (!btn_main_)
        if (eng::Transform* b = transform()->Find("btn_main"))
            btn_main_ = b->gameObject()->AddComponent<eng::ui::Button>();
    // With rich text off, tags typed by a sender appear as plain characters instead of changing
    // the line's look.
    if (auto* t = text_.get()) t->SetSupportRichText(false);
    group_ = GetComponent<eng::ui::CanvasGroup>();
    if (!group_) group_ = gameObject()->AddComponent<eng::ui::CanvasGroup>();
    chatPanel_ = chatPanel;
    icons_ = icons;
    gameObject()->SetActive(true);
    eng::Ref<BattleChatLine> self(this);
    // The Ref is looked up for each message, so one that arrives after the line is gone is
    // dropped.
    subscription_ = stream.GetMessageStream().Subscribe([self](const ChatMessage& message) {
        if (auto* line = self.get()) line->OnChatMessage(message);
    });
    if (auto* btn = btn_main_.get()) {
        // The button is resolved at the tap, not now: if it has gone by then, the tap does
        // nothing.
        eng::Ref<eng::ui::Button> target(chatButton);
        btn->onClick().AddListener([target] {
            if (auto* b = target.get()) b->onClick().Invoke();
        });
    }
    isSetUp_ = true;
    Play(true);
}

// A message that arrives while the panel is open or the line is muted is dropped, not kept for
// later. One already waiting in the queue stays there.
void BattleChatLine::OnChatMessage(const ChatMessage& message) {
    auto* panel = chatPanel_.get();
    if (panel != nullptr && panel->activeSelf()) return;
    if (isMuted_) return;
    queued_ = message;  // only the newest waits
}

// Stopping first leaves a single watch routine, however often this is called.
void BattleChatLine::Play(bool firstDelay) {
    StopAllCoroutines();
    StartCoroutine(QueueWatchRoutine(eng::Ref<BattleChatLine>(this), firstDelay));
}

void BattleChatLine::Show(const ChatMessage& message, float duration) {
    if (hideTipLine_) hideTipLine_();
    if (auto* t = text_.get()) t->SetText("");
    gameObject()->SetActive(true);
    StartCoroutine(TypeMessageRoutine(eng::Ref<BattleChatLine>(this), message, duration));
}

// Ends the queue watch too, so nothing waiting comes up until Play starts it again. isShowing is
// reset by hand because a stopped typing routine can't reach its own last line.
void BattleChatLine::ClearQueue() {
    queued_.reset();
    StopAllCoroutines();
    // The tween goes before the alpha is set, or it would go on writing its own values over the 0.
    KillFade();
    if (auto* g = group_.get()) g->SetAlpha(0.0f);
    isShowing = false;
}

// Unlike ClearQueue, this keeps the waiting message and switches the whole object off; Show
// switches it on again.
void BattleChatLine::Stop() {
    StopAllCoroutines();
    gameObject()->SetActive(false);
    isShowing = false;
}

void BattleChatLine::StartMute() {
    StartCoroutine(MuteRoutine(eng::Ref<BattleChatLine>(this)));
}

void BattleChatLine::KillFade() {
    if (fade_) fade_.Kill();
    fade_ = {};
}

// Drops the running fade first, so two tweens don't pull the alpha in different directions.
// Returns null without a canvas group, and the callers then skip the wait.
std::shared_ptr<eng::AsyncOperation> BattleChatLine::Fade(float to) {
    KillFade();
    auto* g = group_.get();
    if (g == nullptr) return nullptr;
    fade_ = eng::tween::DOFade(*g, to, kFadeSeconds);
    // Keeps the fade on real time, like the routines' waits, when game time is slowed or paused.
    fade_.SetUpdate(true);
    return fade_.AwaitCompletion();
}

void BattleChatLine::ApplyIcon(const ChatMessage& message) {
    auto* frame = iconFrame_.get();
    if (message.GetUid() == ChatMessage::kOperatorUid) {
        if (frame != nullptr) frame->gameObject()->SetActive(false);
        return;
    }
    if (frame != nullptr) frame->gameObject()->SetActive(true);
    // The default icon with a white frame stays for an index of 0 or less, for no icon source, and
    // for an index the source doesn't know.
    ChatIcon icon{kDefaultIcon, eng::Color::white()};
    if (message.GetIconMonsterIndex() > 0 && icons_ != nullptr) {
        if (auto found = icons_->MonsterIcon(message.GetIconMonsterIndex())) icon = *found;
    }
    iconSprite_ = icon.sprite;
    GameUtil::SetMonsterIcon(icon_.get(), iconSprite_);
    if (frame != nullptr) frame->SetColor(icon.frame);
}

// The first check comes 6.5 s after Play(true), 6 + 0.5, and 0.5 s after Play(false).
eng::Routine BattleChatLine::QueueWatchRoutine(eng::Ref<BattleChatLine> self, bool firstDelay) {
    if (firstDelay) co_await eng::WaitForSecondsRealtime(kFirstDelay);
    for (;;) {
        co_await eng::WaitForSecondsRealtime(kCheckInterval);
        auto* line = self.get();
        if (line == nullptr) co_return;
        if (line->queued_ && !line->isShowing) {
            ChatMessage next = std::move(*line->queued_);
            // A moved-from optional still counts as filled, so without the reset the next check
            // would show an emptied message.
            line->queued_.reset();
            line->Show(next, kShowSeconds);
        }
    }
}

// The message is taken by value so that the coroutine keeps it alive across the waits; the
// characters typed below are views into its text. With the default 4 s hold, one message takes
// about 0.25 + 0.2 + 4 + 0.25 = 4.7 s.
eng::Routine BattleChatLine::TypeMessageRoutine(eng::Ref<BattleChatLine> self, ChatMessage message,
                                                float duration) {
    self->isShowing = true;
    if (auto* g = self->group_.get()) g->SetAlpha(0.0f);
    if (auto in = self->Fade(1.0f)) co_await in;
    if (!self) co_return;
    const std::string& body = message.GetText();
    const std::vector<std::string_view> chars = Util::Utf8Characters(body);
    self->ApplyIcon(message);
    const std::string prefix = message.GetNick().empty() ? "" : message.GetNick() + " : ";
    if (!chars.empty()) {
        // The typing time is shared out, so long and short texts take about as long: 10 characters
        // wait 0.02 s each, 40 wait 0.005 s. The empty check above keeps the division from zero.
        const float perChar = kTypeSeconds / static_cast<float>(chars.size());
        std::string typed;
        for (const std::string_view c : chars) {
            typed += c;
            if (auto* t = self->text_.get()) t->SetText(prefix + typed);
            co_await eng::WaitForSecondsRealtime(perChar);
            if (!self) co_return;
        }
    }
    // For an empty body the loop is skipped and this is the one write, leaving just the nick
    // prefix.
    if (auto* t = self->text_.get()) t->SetText(prefix + body);
    co_await eng::WaitForSecondsRealtime(duration);
    if (!self) co_return;
    if (auto out = self->Fade(0.0f)) co_await out;
    if (!self) co_return;
    self->isShowing = false;
}

eng::Routine BattleChatLine::MuteRoutine(eng::Ref<BattleChatLine> self) {
    self->isMuted_ = true;
    co_await eng::WaitForSecondsRealtime(kMuteSeconds);
    if (self) self->isMuted_ = false;
}

}  // namespace Brevik
