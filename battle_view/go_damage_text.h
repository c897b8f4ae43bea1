#pragma once
// GoDamageText: one floating hit, miss or heal text over a monster. Init sets its words and
// colours and plays its motion in game time (frozen while the game is paused): it rises by
// 120 units (150 critical), leaning left or right by its stack order when spread (orders
// 0 and 1 straight up, then alternating with growing offsets, repeating every 15), turns
// towards its path, pops and shrinks, fades after 0.5 s, and 1.5 s after Init goes back to
// the pool, telling the battle screen (which keeps the per-side counts).
// The motion is one tween that shows all of it (rise, turn, pop, shrink, fade, each with
// its own ease and delay): a packed lane has a couple of thousand texts in flight, and a
// tween for each part would hold five times the tween storage and steps.
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_handle.h"

namespace eng {
class GameObject;
class RectTransform;
class Transform;
namespace ui {
class Outline;
class Text;
}  // namespace ui
}  // namespace eng

namespace Brevik {

class GoDamageText : public eng::Behaviour {
  public:
    static constexpr float kLifeSeconds = 1.5f;
    static constexpr int kStackCycle = 15;

    GoDamageText() = default;
    GoDamageText(const GoDamageText& other);
    static void RegisterType();

    void Init(std::string_view text, eng::Color colour, int stackOrder, bool isPlayer,
              bool critical, bool spread);
    bool isPlayer() const { return isPlayer_; }
    int stackOrder() const { return stackOrder_; }
    // Whether the side's live-text count was raised for this text (heal texts are not).
    bool counted() const { return counted_; }
    void SetCounted(bool counted) { counted_ = counted; }
    bool IsLive() const { return live_; }
    // The motion's path: its direction (x the lean, y 1) and its length.
    eng::Vector3 MotionDirection() const { return direction_; }
    float MotionDistance() const { return distance_; }
    eng::ui::Text* label() const { return text_.get(); }

    void Update() override;
    // Parked by any road (the pool, a stage reset) or switched off: its motion stops with
    // it, so no tween keeps moving a text out of sight.
    void OnDisable() override;
    void OnDestroy() override;

    // The lean of stack order n (after the wrap) when spread.
    static float Lean(int n);

  private:
    void Bind();
    void PlayMotion(bool critical, bool spread);
    // The motion `seconds` after its start.
    void ShowMotion(float seconds);
    // Takes the anchor reference the rect's setter would use now.
    void KeepAnchorReference();
    // Its own tween, killed by handle (a kill by target would scan every tween).
    void KillTweens();

    // Laid out in the order a frame reads them: the life (every frame), the motion's
    // state (each step), the label (the fade), then what only Init and the end touch.
    bool live_ = false;
    float age_ = 0.0f;

    // Its own transform (it lives as long as this component), and as a rect the point its
    // anchored position is measured from: taken when a motion starts and again once the
    // rect no longer holds (a stage reset may re-parent, a resize of the layer changes
    // it), so a frame's step sets the anchored position alone, to the same floats the
    // full setter gives.
    eng::Transform* transform_ = nullptr;
    eng::RectTransform* rect_ = nullptr;
    eng::Vector2 anchorReference_;
    bool anchorKept_ = false;
    // What the motion started from and goes to.
    struct Motion {
        eng::Vector3 from, rise;
        eng::Vector3 eulerFrom, turn;
        float popSeconds = 0.2f;
        float scaleFrom = 0.5f, popTo = 1.25f;
        eng::tween::Ease defaultEase = eng::tween::Ease::OutQuad;
        eng::tween::EaseParams params;
        bool fades = false;
    } motion_;
    // What the last step showed: part times (none before the first step) and values set.
    static constexpr float kNoPart = -3.0f, kBeforeShrink = -2.0f;
    struct Shown {
        float rise = kNoPart, pop = kNoPart, shrink = kNoPart;
        eng::Vector2 anchored;
        eng::Quaternion rotation;
        eng::Vector3 scale;
    } shown_;
    eng::Ref<eng::ui::Text> text_;

    eng::Ref<eng::ui::Outline> outline_;
    bool bound_ = false;
    bool isPlayer_ = false;
    bool counted_ = false;
    int stackOrder_ = 0;
    eng::Vector3 direction_{0, 1, 0};
    float distance_ = 0.0f;
    eng::tween::Tween tween_;
};

}  // namespace Brevik
