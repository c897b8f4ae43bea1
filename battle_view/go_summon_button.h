#pragma once
// GoSummonButton: one team slot's summon button. Each frame it shows the monster's summon
// cool-down in `frame` and the `disable` overlay while cooling or while the souls are below
// the cost (a cost equal to the souls can be paid). A press asks the side to summon the
// slot: "se_merge" and a deep pulse when it did, a small pulse when it was refused.
#include <functional>
#include <memory>

#include "platform/core/ref.h"
#include "platform/routine/mono_behaviour.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng
namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

namespace Brevik {

class BattleSlotSummoner;
class BattleSoulGauge;
class OwnedMonster;

class GoSummonButton final : public eng::MonoBehaviour {
  public:
    void Init(BattleSlotSummoner& side, std::shared_ptr<OwnedMonster> monster, int slotIndex,
              const BattleSoulGauge* souls = nullptr);
    // The button's press; true when the side summoned.
    bool Press();
    void Process(float fill);
    void SetCountInfo(int count);
    bool IsVisible() const;
    void SetSummonSound(std::function<void()> play) { summonSound_ = std::move(play); }

    const std::shared_ptr<OwnedMonster>& monster() const { return monster_; }
    int slotIndex() const { return slot_; }
    bool IsDisabledShown() const;
    eng::ui::Image* frame() const { return frame_.get(); }
    eng::ui::Text* txt_cost() const { return txt_cost_.get(); }

    void Update() override;

  private:
    void Bind();
    void Pulse(float to);

    eng::Ref<eng::ui::Image> icon_;
    eng::Ref<eng::ui::Image> frame_;
    eng::Ref<eng::GameObject> disable_;
    eng::Ref<eng::GameObject> countRoot_;
    eng::Ref<eng::ui::Text> txt_count_;
    eng::Ref<eng::ui::Text> txt_cost_;
    BattleSlotSummoner* side_ = nullptr;
    const BattleSoulGauge* souls_ = nullptr;
    std::shared_ptr<OwnedMonster> monster_;
    std::function<void()> summonSound_;
    int slot_ = -1;
    bool bound_ = false;
    bool hooked_ = false;
};

}  // namespace Brevik
