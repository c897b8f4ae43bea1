#pragma once
// GoSummonOrder: one token of the summon bar, headless: its order slot, a priority badge
// (0 = none), visibility, a fill value, a boost flag and a count. Its arrival animation
// (and each pending count animation) takes kArrivalSeconds, during which it is not ready.
// Animations run on real time, advanced by its queue. Its children show it: `frame` (the
// timer's fill, red for hero summons, black else), `countRoot`/`txt_count` (copies still to
// come), `piriority_root`/`txt_piriority` (the tapped number), `fx_boost` and
// `summon_book_icon` (hero summons); each is optional.
#include <memory>

#include "battle/summon_scheduler.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/ui/event_interfaces.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

namespace Brevik {

class SummonOrderQueue;

class GoSummonOrder final : public eng::Behaviour,
                            public eng::ui::IPointerDownHandler,
                            public eng::ui::IPointerUpHandler {
  public:
    static constexpr float kArrivalSeconds = 0.3f;

    void Init(SummonOrderQueue* queue, std::shared_ptr<SummonOrderSlot> slot);
    SummonOrderSlot& Order() const { return *slot_; }
    int piriorityIndex() const { return priority_; }
    void SetPiriorityIndex(int index);
    bool IsPriorityBadgeShown() const { return priority_ != 0; }
    void Show() { visible_ = true; }
    void Hide() { visible_ = false; }
    bool IsVisible() const { return visible_; }
    void AddSummonCount();
    void OrderArriveAnimation() { arrival_ = kArrivalSeconds; }
    void SetCountInfo(int count);
    int ShownCount() const { return shownCount_; }
    bool IsSummonReady() const;
    void SummonProcess(float seconds, bool boost);
    void SummonChildProcess(float seconds, bool boost);
    void Boost(bool on);
    bool IsBoosted() const { return boost_; }
    bool IsProcessing() const { return processing_; }
    float Fill() const { return fill_; }
    // A tap on the token: clears its priority or gives it the next one (not while processing).
    void Tap();
    void OnPointerDown(eng::ui::PointerEventData&) override { Tap(); }
    void OnPointerUp(eng::ui::PointerEventData&) override {}
    void TickAnimations(float realDt);

    eng::ui::Image* frame() const { return frame_.get(); }
    eng::GameObject* fx_boost() const { return fx_boost_.get(); }
    eng::GameObject* piriority_root() const { return piriority_root_.get(); }
    eng::ui::Text* txt_piriority() const { return txt_piriority_.get(); }

  private:
    void Bind();
    void SetFill(float v);

    eng::Ref<eng::ui::Image> frame_;
    eng::Ref<eng::GameObject> countRoot_;
    eng::Ref<eng::ui::Text> txt_count_;
    eng::Ref<eng::GameObject> piriority_root_;
    eng::Ref<eng::ui::Text> txt_piriority_;
    eng::Ref<eng::GameObject> fx_boost_;
    eng::Ref<eng::GameObject> summon_book_icon_;
    bool bound_ = false;
    SummonOrderQueue* queue_ = nullptr;
    std::shared_ptr<SummonOrderSlot> slot_;
    int priority_ = 0;
    bool visible_ = false;
    bool processing_ = false;
    bool boost_ = false;
    float fill_ = 0.0f;
    float arrival_ = 0.0f;
    int pendingCountAnimations_ = 0;
    float countAnimation_ = 0.0f;
    int shownCount_ = 1;
};

}  // namespace Brevik
