#pragma once
// MissileManager: the projectiles of one battle, in spawn order. Objects are pooled per
// "Missile/<name>" and movement kind: a returned missile is deactivated and reused with its
// component (one name fired with two kinds would otherwise swap components at each reuse).
// Tick flies every live missile once a frame. A despawn ends the flight (its tweens die
// with it) and returns the object once, however often it is asked.
#include <map>
#include <string>
#include <vector>

#include "data/game_define.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace Brevik {

class GoMissile;

class MissileManager {
  public:
    explicit MissileManager(eng::Transform* root = nullptr);
    ~MissileManager();

    GoMissile* Spawn(const std::string& name, GameDefine::MissileMoveType moveType,
                     eng::Vector3 position);
    void Despawn(GoMissile* missile);
    void ClearAll();
    void Remove(GoMissile* missile) { Despawn(missile); }
    void Clear() { ClearAll(); }
    void Tick(float dt);
    int LiveCount() const { return static_cast<int>(live_.size()); }
    int PooledCount() const;

  private:
    eng::Transform* root_;
    std::vector<eng::Ref<GoMissile>> live_;
    using FreeList = std::vector<eng::Ref<eng::GameObject>>;
    std::map<std::string, std::map<GameDefine::MissileMoveType, FreeList>, std::less<>> pool_;
    bool ticking_ = false;
};

}  // namespace Brevik
