#include "battle_view/go_summon_button.h"

#include "battle/battle_soul_gauge.h"
#include "data/game_context.h"
#include "foundation/sound/sound_player.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"

namespace Brevik {

void GoSummonButton::Init(BattleSlotSummoner& side, std::shared_ptr<OwnedMonster> monster,
                          int slotIndex) {
    side_ = &side;
    monster_ = std::move(monster);
    slot_ = slotIndex;
    if (hooked_) return;
    if (auto* button = GetComponent<eng::ui::Button>()) {
        hooked_ = true;
        eng::Ref<GoSummonButton> self(this);
        button->onClick().AddListener([self] {
            if (auto* b = self.get()) b->Press();
        });
    }
}

bool GoSummonButton::Press() {
    if (side_ == nullptr || slot_ < 0) return false;
    const bool summoned = side_->SummonSlot(slot_);
    if (!summoned) return false;
    if (summonSound_) {
        summonSound_();
    } else if (auto& sound = GameContext::SoundPlayer(); sound.IsReady()) {
        sound.PlaySoundNamed("se_merge");
    }
    return true;
}

}  // namespace Brevik
