#pragma once
// dlg_reward: a list of rewards under a system-text title (level-up, first clear, boss or
// defence clear, the doubled clear coin). It only shows them: the caller has granted them.
#include <vector>

#include "data/game_define.h"
#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "player/reward_item.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace Brevik::Dialogs {

class dlg_reward : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_reward";
    static void Reflect(eng::reflect::TypeBuilder<dlg_reward>& t);
    static void RegisterType();

    void SetData(std::vector<RewardItem> rewards, GameDefine::TextKey title, int a, int b);
    const std::vector<RewardItem>& Rewards() const { return rewards_; }
    GameDefine::TextKey Title() const { return title_; }

  private:
    eng::Ref<eng::ui::Text> txt_title;
    eng::Ref<eng::ui::Text> txt_items;
    eng::Ref<eng::ui::Button> btn_close;
    std::vector<RewardItem> rewards_;
    GameDefine::TextKey title_{};
};

}  // namespace Brevik::Dialogs
