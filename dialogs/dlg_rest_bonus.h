#pragma once
// dlg_rest_bonus: the coins paid for the time the game was away. The time shown stops at
// REST_COIN_MAX_TIME hours, as the payment does; the rate is the player's REST_BONUS
// upgrade. Its close and OK buttons close it with animation.
#include <string>

#include "foundation/ui/dialog_base.h"
#include "foundation/util/date_time.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace Brevik::Dialogs {

class dlg_rest_bonus : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_rest_bonus";
    static void Reflect(eng::reflect::TypeBuilder<dlg_rest_bonus>& t);
    static void RegisterType();

    // The time away (uncapped) and the coins already granted.
    void SetData(Util::TickDuration away, int coins);
    const std::string& RestTimeText() const { return restTime_; }
    const std::string& RateText() const { return rate_; }
    const std::string& TotalText() const { return total_; }
    eng::ui::Button* btn_close_() const { return btn_close.get(); }
    eng::ui::Button* button_ok_() const { return button_ok.get(); }

    // The time shown: at most capHours hours.
    static Util::TickDuration Capped(Util::TickDuration away, int capHours);

  private:
    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Button> button_ok;
    eng::Ref<eng::ui::Text> txt_close;
    eng::Ref<eng::ui::Text> desc;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> rest_time;
    eng::Ref<eng::ui::Text> rest_rate;
    eng::Ref<eng::ui::Text> static_rest_time;
    eng::Ref<eng::ui::Text> static_rest_rate;
    eng::Ref<eng::ui::Text> txt_tip;
    eng::Ref<eng::ui::Text> static_total;
    eng::Ref<eng::ui::Text> total;
    std::string restTime_, rate_, total_;
};

}  // namespace Brevik::Dialogs
