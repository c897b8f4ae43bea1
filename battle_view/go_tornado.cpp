#include "battle_view/go_tornado.h"

#include "battle/battle_main.h"
#include "battle/battle_side_controller.h"
#include "battle/monster_manager.h"
#include "battle_view/go_monster.h"
#include "platform/core/game_object.h"
#include "platform/runtime/runtime.h"

namespace Brevik {

void GoTornado::Init(BattleSideController* side, float speed, float power) {
    side_ = side;
    speed_ = speed;
    power_ = power;
    hit_.clear();
    if (!side_) return;
    const auto* caster = side_->Battle().GetEnemyController(side_);
    x_ = caster ? caster->GetRoot().x : 0.0f;
    direction_ = side_->GetRoot().x >= x_ ? 1.0f : -1.0f;
    endX_ = side_->GetRoot().x + direction_ * kBeyondTower;
}

void GoTornado::Update() {
    Tick(eng::Runtime::Current()->time().deltaTime());
}

void GoTornado::Tick(float dt) {
    if (!side_) return;
    x_ += direction_ * speed_ * dt;
    const bool arrived = direction_ > 0 ? x_ >= endX_ : x_ <= endX_;
    if (auto* manager = side_->GetMonsterManager()) {
        manager->ForEachLive([&](GoMonster* m) {
            if (m->IsTower() || hit_.count(m->SpawnIndex())) return;
            const float mx = m->GetPosition().x;
            if (direction_ > 0 ? mx <= x_ : mx >= x_) {
                hit_.insert(m->SpawnIndex());
                m->Knockback(power_);
            }
        });
    }
    if (arrived) {
        side_ = nullptr;
        eng::Object::Destroy(gameObject());
    }
}

}  // namespace Brevik
