#pragma once
// GoSummonButton: one team slot's summon button, headless. A press asks the side to summon
// the slot (SummonSlot) and plays "se_merge" when it did (through the game's sound player
// unless another sound is given).
#include <functional>
#include <memory>

#include "platform/core/behaviour.h"

namespace Brevik {

class BattleSlotSummoner;
class OwnedMonster;

class GoSummonButton final : public eng::Behaviour {
  public:
    void Init(BattleSlotSummoner& side, std::shared_ptr<OwnedMonster> monster, int slotIndex);
    // The button's press; true when the side summoned.
    bool Press();
    void SetSummonSound(std::function<void()> play) { summonSound_ = std::move(play); }

    const std::shared_ptr<OwnedMonster>& monster() const { return monster_; }
    int slotIndex() const { return slot_; }

  private:
    BattleSlotSummoner* side_ = nullptr;
    std::shared_ptr<OwnedMonster> monster_;
    std::function<void()> summonSound_;
    int slot_ = -1;
    bool hooked_ = false;
};

}  // namespace Brevik
