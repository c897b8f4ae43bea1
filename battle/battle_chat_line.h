#pragma once
// BattleChatLine: the battle screen's one-line ticker of the newest world-chat message. While
// the chat panel is closed it keeps at most one waiting message (a newer one replaces it),
// checks every 0.5 s of real time, and shows the message: fade in (0.25 s), type the text in
// 0.2 s, hold, fade out (0.25 s), all on real time. Tapping it presses the screen's chat
// button (whose template action shows the chat panel). The chat panel calls ClearQueue when
// it opens and Play(false) when it closes. The text shows with rich text off.
// The chat stream and the monster icon lookup are given as small interfaces, so the line
// runs headless on any stream.
#include <memory>
#include <optional>
#include <string>

#include "data/chat_message.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/rx/observable.h"
#include "platform/rx/subscription.h"
#include "platform/tween/tweener.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace ui
}  // namespace eng

namespace Brevik {

// The world chat's stream of new messages, published on the frame loop.
class ChatMessageStream {
  public:
    virtual ~ChatMessageStream() = default;
    virtual eng::rx::Observable<ChatMessage> GetMessageStream() = 0;
};

// The icon of a sender's monster: its sprite name and the frame's tint.
struct ChatIcon {
    std::string sprite;
    eng::Color frame = eng::Color::white();
};

class ChatIconSource {
  public:
    virtual ~ChatIconSource() = default;
    // The icon of the first monster with that MonsterIndex; nullopt when there is none.
    virtual std::optional<ChatIcon> MonsterIcon(int monsterIndex) const = 0;
};

class BattleChatLine final : public eng::MonoBehaviour {
  public:
    static constexpr float kFirstDelay = 6.0f;
    static constexpr float kCheckInterval = 0.5f;
    static constexpr float kShowSeconds = 4.0f;
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr float kTypeSeconds = 0.2f;
    static constexpr float kMuteSeconds = 3.0f;
    static constexpr const char* kDefaultIcon = "default_icon";

    // Set-up, once: binds the children "text", "icon", "iconFrame" and "btn_main", listens to
    // the stream (until the line is destroyed) while `chatPanel` is inactive, and makes a tap
    // press `chatButton`. Then Play(true).
    void Setting(eng::GameObject* chatPanel, ChatMessageStream& stream, eng::ui::Button* chatButton,
                 const ChatIconSource* icons = nullptr);
    // The monster icons (the chat panel gives the master data's); null: the default icon.
    void SetIconSource(const ChatIconSource* icons) { icons_ = icons; }
    void Play(bool firstDelay);
    void Show(const ChatMessage& message, float duration);
    void ClearQueue();
    void Stop();
    bool IsShow() const { return isShowing; }
    void StartMute();
    // Called when a message comes up (the tip line hides itself then).
    void SetOnShow(std::function<void()> hideTipLine) { hideTipLine_ = std::move(hideTipLine); }

    void OnChatMessage(const ChatMessage& message);

    bool isSetUp() const { return isSetUp_; }
    bool isMuted() const { return isMuted_; }
    bool HasQueued() const { return queued_.has_value(); }
    // The sprite name set on the icon ("" before any message).
    const std::string& iconSprite() const { return iconSprite_; }
    eng::ui::Text* text() const { return text_.get(); }
    eng::ui::Image* iconFrame() const { return iconFrame_.get(); }
    eng::ui::CanvasGroup* canvasGroup() const { return group_.get(); }

  private:
    static eng::Routine QueueWatchRoutine(eng::Ref<BattleChatLine> self, bool firstDelay);
    static eng::Routine TypeMessageRoutine(eng::Ref<BattleChatLine> self, ChatMessage message,
                                           float duration);
    static eng::Routine MuteRoutine(eng::Ref<BattleChatLine> self);
    void ApplyIcon(const ChatMessage& message);
    void KillFade();
    std::shared_ptr<eng::AsyncOperation> Fade(float to);

    eng::Ref<eng::ui::Text> text_;
    eng::Ref<eng::ui::Image> icon_;
    eng::Ref<eng::ui::Image> iconFrame_;
    eng::Ref<eng::ui::Button> btn_main_;
    eng::Ref<eng::ui::CanvasGroup> group_;
    eng::Ref<eng::GameObject> chatPanel_;
    const ChatIconSource* icons_ = nullptr;
    std::optional<ChatMessage> queued_;
    eng::rx::Subscription subscription_;
    eng::tween::Tweener fade_;
    std::function<void()> hideTipLine_;
    std::string iconSprite_;
    bool isShowing = false;
    bool isSetUp_ = false;
    bool isMuted_ = false;
};

}  // namespace Brevik
