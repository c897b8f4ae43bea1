#pragma once
// BoostWidget: the part the boost widgets of the battle screen share: the `fill`,
// `txt_onoff`, `txt_time` and `txt_speed` children, the button on the object, the on flag
// and a countdown that wakes once per real second. A due second is spent (the item
// ticked) only when the time scale is at least 1 and the widget's own rule allows it;
// then `txt_time` shows the whole minutes left plus one.
#include <string>

#include "platform/core/ref.h"
#include "platform/routine/mono_behaviour.h"

namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui

namespace Brevik {

class BoostWidget : public eng::MonoBehaviour {
  public:
    bool IsOn() const { return isOn; }
    bool IsCounting() const { return counting_; }
    eng::ui::Text* txt_onoff() const { return txt_onoff_.get(); }
    eng::ui::Text* txt_time() const { return txt_time_.get(); }
    eng::ui::Text* txt_speed() const { return txt_speed_.get(); }
    eng::ui::Image* fill() const { return fill_.get(); }
    eng::ui::Button* button() const { return button_.get(); }

    void Update() override;

  protected:
    virtual int Remaining() const = 0;
    virtual int Rate() const = 0;
    // Takes a second of the item; false when an item ran out (or there was none).
    virtual bool TickItem() = 0;
    // Whether a due second is spent now (beyond the time scale).
    virtual bool Spends() const = 0;
    // An item ran out and another of the pair remains.
    virtual void OnRateChanged() = 0;
    virtual void Hide() = 0;

    void Bind();
    void StartCountdown();
    void StopCountdown();
    void ShowMinutes(int seconds, int plus);
    void SetFillAlpha(float alpha);
    void SetOnOff(bool on);
    // The battle of the scene is running (not ended).
    static bool BattleRunning();

    bool isOn = false;
    bool bound = false;
    eng::Ref<eng::ui::Image> fill_;
    eng::Ref<eng::ui::Text> txt_onoff_;
    eng::Ref<eng::ui::Text> txt_time_;
    eng::Ref<eng::ui::Text> txt_speed_;
    eng::Ref<eng::ui::Button> button_;

  private:
    bool counting_ = false;
    float wait_ = 0.0f;
};

}  // namespace Brevik
