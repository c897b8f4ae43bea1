#include "dialogs/option_switches.h"

#include "data/game_context.h"
#include "data/localize_manager.h"
#include "dialogs/toggle_button.h"
#include "platform/core/game_object.h"
#include "player/user_data_manager.h"

namespace Brevik::Dialogs {
namespace {

template <class Apply>
void SetUp(ToggleButton* toggle, GameDefine::TextKey label, bool state, eng::GameObject& owner,
           Apply apply) {
    if (!toggle) return;
    toggle->SetData(GameContext::LocalizeManager().GetSystemText(label), state);
    // Subscribed after SetData: only later taps arrive.
    toggle->OnToggle().Subscribe([apply](bool on) { apply(on); }).AddTo(owner);
}

}  // namespace

void SetUpOptionSwitches(ToggleButton* battery, ToggleButton* bgm, ToggleButton* se,
                         eng::GameObject& owner) {
    auto& user = GameContext::UserDataManager();
    SetUp(battery, GameDefine::TextKey::BATTERY_SAFE_MODE, user.IsBatteryMode(), owner,
          [](bool on) { GameContext::UserDataManager().SetBatteryMode(on); });
    SetUp(bgm, GameDefine::TextKey::BGM, !user.IsBgmMuted(), owner,
          [](bool on) { GameContext::UserDataManager().SetBgmMuted(!on); });
    SetUp(se, GameDefine::TextKey::SE, !user.IsEffectMuted(), owner,
          [](bool on) { GameContext::UserDataManager().SetEffectMuted(!on); });
}

}  // namespace Brevik::Dialogs
