#pragma once
// BattleTipNoticeLine: the stage tip line of the battle screen. Show (map, seconds) shows
// the map's tip text for that long (game time) unless the chat line is showing; Hide ends
// it at once.
#include <functional>
#include <string>

#include "platform/core/ref.h"
#include "platform/routine/mono_behaviour.h"

namespace Brevik {

class BattleTipNoticeLine : public eng::MonoBehaviour {
  public:
    // The tip of a map (none by default: nothing is shown).
    using TipSource = std::function<std::string(int map)>;
    void SetTipSource(TipSource source) { tips_ = std::move(source); }
    // Whether a chat line is showing now (the tip then stays hidden).
    void SetChatShowing(std::function<bool()> showing) { chatShowing_ = std::move(showing); }

    void Show(int map, float seconds);
    void Hide();
    bool IsShowing() const { return remaining_ > 0.0f; }
    const std::string& Text() const { return text_; }

    void Update() override;
    void Tick(float dt);

  private:
    TipSource tips_;
    std::function<bool()> chatShowing_;
    std::string text_;
    float remaining_ = 0.0f;
};

}  // namespace Brevik
