#include "battle_view/battle_soul_button.h"

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"

namespace Brevik {

void BattleSoulButton::Awake() {
    if (hooked_) return;
    if (auto* button = GetComponent<eng::ui::Button>()) {
        hooked_ = true;
        eng::Ref<BattleSoulButton> self(this);
        button->onClick().AddListener([self] {
            if (auto* b = self.get()) b->Click();
        });
    }
}

}  // namespace Brevik
