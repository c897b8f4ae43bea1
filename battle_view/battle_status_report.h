#pragma once
// BattleStatusReport: the balance bar of the battle screen (a Slider on its object: 0 the
// enemy side dominates, 1 the player side). It compares the two sides' remaining monster HP
// (towers not counted) whenever a monster is added to or leaves either side; damage alone
// does not move it. Each stage it starts at 0.5, ignores changes for 6 s of game time, then
// its margin opens from 0.4 to 0 over 120 s of game time: the target is clamped to
// [margin, 1 - margin], except with no enemy HP left, where it is 1 - margin. Moves take 1 s.
#include "platform/core/ref.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/tween/tweener.h"

namespace eng::ui {
class Slider;
}

namespace Brevik {

class MonsterManager;

class BattleStatusReport : public eng::MonoBehaviour {
  public:
    static void RegisterType();

    void Init(MonsterManager* player, MonsterManager* enemy);
    void Reset();

    // The slider's goal for the two sides' HP under a margin.
    static float Target(long long playerHp, long long enemyHp, float margin);

    float margin() const { return margin_; }
    bool IsEnabled() const { return enabled_; }
    float Value() const;
    int PlayerCount() const { return counts_[0]; }
    int EnemyCount() const { return counts_[1]; }

  private:
    eng::ui::Slider* Bar();
    void Refresh();
    static eng::Routine EnableRoutine(eng::Ref<BattleStatusReport> self);

    MonsterManager* player_ = nullptr;
    MonsterManager* enemy_ = nullptr;
    eng::Ref<eng::ui::Slider> slider_;
    eng::tween::Tweener move_;
    int counts_[2] = {0, 0};
    bool enabled_ = false;
    float margin_ = 0.5f;
};

}  // namespace Brevik
