#pragma once
// BattleTipNoticeLine: the tip ticker of the battle screen ("text" child, a CanvasGroup on
// its object; inactive except while it shows a tip). Show (map, hold) takes a tip for the map
// from its source (none set: nothing shows), splits it at "/" into lines (empty ones
// skipped), fades in over 0.25 s, types each line in 0.2 s and holds it `hold` seconds, then
// fades out and deactivates; everything on real time. Nothing shows while the chat line
// shows, nor for an empty tip; Hide ends it at once.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/tween/tweener.h"

namespace eng::ui {
class CanvasGroup;
class Text;
}  // namespace eng::ui

namespace Brevik {

class BattleTipNoticeLine : public eng::MonoBehaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<BattleTipNoticeLine>& t);
    static void RegisterType();

    // The tip of a map (the battle hands over the localisation's random tip).
    using TipSource = std::function<std::string(int map)>;
    void SetTipSource(TipSource source) { tips_ = std::move(source); }
    bool HasTipSource() const { return static_cast<bool>(tips_); }
    // Whether a chat line is showing now (the tip then stays hidden).
    void SetChatShowing(std::function<bool()> showing) { chatShowing_ = std::move(showing); }

    void Awake() override;
    void Show(int map, float hold);
    void Hide();
    bool IsShowing() const;
    // The tip being shown (all its lines, "/" kept), and the text typed so far.
    const std::string& Tip() const { return tip_; }
    std::string Shown() const;
    float Alpha() const;

    static std::vector<std::string> SplitLines(const std::string& tip);

  private:
    void BindParts();
    void KillFade();
    static eng::Routine TypeRoutine(eng::Ref<BattleTipNoticeLine> self,
                                    std::vector<std::string> lines, float hold);

    eng::Ref<eng::ui::Text> text;
    eng::Ref<eng::ui::CanvasGroup> group_;
    eng::tween::Tweener fade_;
    TipSource tips_;
    std::function<bool()> chatShowing_;
    std::string tip_;
    bool bound_ = false;
};

}  // namespace Brevik
