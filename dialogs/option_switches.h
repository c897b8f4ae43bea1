#pragma once
// The three switches both option dialogs show: battery saving, music, effects. Set up from
// the current settings (nothing written), then each tap writes its setting at once; the
// subscriptions end with `owner`.
namespace eng {
class GameObject;
}

namespace Brevik {
class ToggleButton;
}

namespace Brevik::Dialogs {

void SetUpOptionSwitches(ToggleButton* battery, ToggleButton* bgm, ToggleButton* se,
                         eng::GameObject& owner);

}  // namespace Brevik::Dialogs
