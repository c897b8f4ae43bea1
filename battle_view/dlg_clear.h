#pragma once
// dlg_clear: the stage-clear result. Shows the clear coin, the experience and the ticket
// costs of restart and next, with the stamina hearts; its buttons only publish their events
// (home, next, restart, double reward): the battle decides, so a refused next (too few
// tickets) keeps it open. The close button presses home. The hide flag hides restart and
// next (early tutorial stages).
#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/rx/subject.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace Brevik {

namespace Common {
class HeartView;
}

class dlg_clear : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_clear";

    static void Reflect(eng::reflect::TypeBuilder<dlg_clear>& t);
    static void RegisterType();

    void SetData(int clearCoin, int exp, int restartCost, int nextCost, bool hideButtons);
    void HideNextButton();
    void SetAdsEnable(bool enable);

    eng::rx::Observable<eng::rx::Unit> OnNext() const { return onNext_; }
    eng::rx::Observable<eng::rx::Unit> OnHome() const { return onHome_; }
    eng::rx::Observable<eng::rx::Unit> OnRestart() const { return onRestart_; }
    eng::rx::Observable<eng::rx::Unit> OnClickRewardDouble() const { return onDouble_; }

    int ClearCoin() const { return coin_; }
    int Exp() const { return exp_; }
    int RestartCost() const { return restartCost_; }
    int NextCost() const { return nextCost_; }
    bool IsNextShown() const { return nextShown_; }
    bool IsRestartShown() const { return restartShown_; }
    bool IsAdsEnabled() const { return adsEnabled_; }
    eng::ui::Button* NextButton() const { return btn_next.get(); }
    eng::ui::Button* HomeButton() const { return btn_home.get(); }
    eng::ui::Button* RestartButton() const { return btn_restart.get(); }
    eng::ui::Button* AdsButton() const { return btn_ads.get(); }
    eng::ui::Button* CloseButton() const { return btn_close.get(); }

  private:
    void BindParts();

    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Text> restart_cost;
    eng::Ref<eng::ui::Text> next_cost;
    eng::Ref<eng::ui::Text> reward_gold, static_reward_gold;
    eng::Ref<eng::ui::Text> reward_exp, static_reward_exp;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> txt_ads;
    eng::Ref<Common::HeartView> heartView;
    eng::Ref<eng::ui::Button> btn_home;
    eng::Ref<eng::ui::Button> btn_next;
    eng::Ref<eng::ui::Button> btn_restart;
    eng::Ref<eng::ui::Button> btn_ads;
    eng::rx::Subject<eng::rx::Unit> onNext_, onHome_, onRestart_, onDouble_;
    bool bound_ = false;
    int coin_ = 0, exp_ = 0, restartCost_ = 0, nextCost_ = 0;
    bool nextShown_ = true, restartShown_ = true, adsEnabled_ = true;
};

}  // namespace Brevik
