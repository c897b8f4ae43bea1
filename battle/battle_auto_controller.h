#pragma once
// BattleAutoController: the battle screen's AUTO switch. While on, every 0.2 s of game time
// it summons the next monster of a fixed rotation through the team as soon as that monster's
// cool time is over and the soul gauge pays its cost, and levels the gauge up when the
// current target cannot be afforded at this soul level.
// Rotation: the given monster indexes first (the first team monster of each), then the rest
// of the team by summon cost, cheapest first (equal costs in team order). Monsters whose cost
// the gauge can never hold, even at its top level, are left out (logged): they would stop the
// rotation for good. An empty rotation summons nothing.
// The side is read through AutoBattleSide, which the driver implements over the local side.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/routine/mono_behaviour.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace eng

namespace Brevik {

class OwnedMonster;

// What the auto control reads and does on the local player's side.
class AutoBattleSide {
  public:
    virtual ~AutoBattleSide() = default;
    virtual const std::vector<std::shared_ptr<OwnedMonster>>& GetTeam() const = 0;
    // The soul gauge (SoulSystem).
    virtual int GetMaxSouls() const = 0;
    virtual bool TrySpend(int cost) = 0;
    virtual bool CanLevelUp() const = 0;
    virtual bool LevelUp() = 0;
    // The gauge's maximum at its top level can hold the cost.
    virtual bool IsCostWithinSoulMax(int cost) const = 0;
    // MonsterManager.SpawnMonster (BoardStart, scale 1, not a boss).
    virtual void SpawnMonster(const std::shared_ptr<OwnedMonster>& monster) = 0;
    // The driver is gone or the battle has ended.
    virtual bool IsBattleOver() const = 0;
};

class BattleAutoController final : public eng::MonoBehaviour {
  public:
    static constexpr float kStepSeconds = 0.2f;

    // Binds the children "button", "on", "onOffText" and "title", builds the rotation, sets
    // the title and switches off. `side` must outlive the control's routine.
    void Init(AutoBattleSide& side, const std::vector<int>* monsterIndexes,
              std::string title = "AUTO");
    void On();
    void Off();
    void Toggle();
    void Show();
    void Hide();
    bool IsOn() const;
    // Played by Toggle ("se_click").
    void SetClickSound(std::function<void()> play) { clickSound_ = std::move(play); }

    const std::vector<std::shared_ptr<OwnedMonster>>& rotation() const { return rotation_; }
    int rotationIndex() const { return rotationIndex_; }

  private:
    static eng::Routine AutoRoutine(eng::Ref<BattleAutoController> self);
    void Step();
    void Bind();

    eng::Ref<eng::ui::Button> _button;
    eng::Ref<eng::GameObject> _on;
    eng::Ref<eng::ui::Text> _onOffText;
    eng::Ref<eng::ui::Text> _title;
    AutoBattleSide* side_ = nullptr;
    std::vector<std::shared_ptr<OwnedMonster>> rotation_;
    int rotationIndex_ = 0;
    std::shared_ptr<OwnedMonster> target_;
    std::function<void()> clickSound_;
    bool bound_ = false;
};

}  // namespace Brevik
