#pragma once
// HeartView: the play tickets. It shows "current/max" and the time to the next ticket
// ("FULL" when full), refreshed every second, and sells a full refill for gems. A full
// counter offers no refill; the counter is checked again at the yes answer (it may have
// filled meanwhile), so a refill never spends gems on a full counter. The counter is
// taken anew for every refresh: the save model may be replaced while the view lives.
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/routine/routine.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace Brevik::Common {

class HeartView : public eng::MonoBehaviour {
  public:
    static constexpr const char* kPlayTicketKey = "PLAYTICKET";
    static constexpr int kDefaultRefillPrice = 100;

    static void Reflect(eng::reflect::TypeBuilder<HeartView>& t);
    static void RegisterType();

    // Fills both texts, starts the one-second refresh and wires the refill button.
    void Init();
    // The count text only.
    void Refresh();
    // What the refill button does.
    void OnClickAdd();

    eng::ui::Text* txt_playticket_count_() const { return txt_playticket_count.get(); }
    eng::ui::Text* txt_remain_() const { return txt_remain.get(); }
    eng::ui::Button* button_add_() const { return button_add.get(); }

  private:
    void SetTexts();
    void OnRefillAnswer(bool yes, int price);
    eng::Routine RefreshEverySecond();

    eng::Ref<eng::ui::Text> txt_playticket_count;
    eng::Ref<eng::ui::Text> txt_remain;
    eng::Ref<eng::ui::Button> button_add;
    bool timerRunning = false;
};

}  // namespace Brevik::Common
