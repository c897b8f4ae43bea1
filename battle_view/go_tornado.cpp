/*
 * Moves a tornado across a side's field as a timed state machine: it grows, travels towards the
 * leader, holds, shrinks, zooms the camera back and returns to its pool. Init starts the sequence
 * and Update feeds Tick, which counts wait_ down in the timed phases. Monsters it passes become
 * children of its transform and ride along until Release puts them back in the world and applies
 * the stun. The tweens run beside the phases, so each wait has to match the length of its tween.
 */
#include "battle_view/go_tornado.h"

#include <algorithm>

#include "battle/battle_camera.h"
#include "battle/battle_main.h"
#include "battle/battle_side_controller.h"
#include "battle/monster_manager.h"
#include "battle_view/go_monster.h"
#include "data/game_context.h"
#include "data/master_database.h"
#include "foundation/resources/game_resource_manager.h"
#include "foundation/sound/sound_player.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/runtime/runtime.h"
#include "platform/tween/tween.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik {

namespace tw = eng::tween;

namespace {
// The camera is looked up afresh on each use, because the battle can be gone while a zoom tween is
// still running.
BattleCamera* Camera() {
    BattleMain* battle = BattleMain::Instance();
    return battle ? battle->battleCamera() : nullptr;
}

void Zoom(float from, float to) {
    if (!Camera()) return;
    tw::DOVirtual::Float(from, to, 0.5f, [](float size) {
        if (BattleCamera* c = Camera()) c->SetOrthgraphicSize(size);
    });
}
}  // namespace

// A tower counts as moveable only while its action count is above 0; other monsters always do.
bool GoTornado::IsMoveableCharacter(const GoMonster& monster) {
    return !monster.IsTower() || monster.ActionCount() > 0;
}

// Moving right towards x = 100, the tornado has not passed at 100 but has at 101; moving left
// mirrors this. A direction with no x part never passes.
bool GoTornado::HasPassed(eng::Vector3 direction, eng::Vector3 point) const {
    const float x = transform()->position().x;
    return (direction.x > 0 && x - point.x > 0) || (direction.x < 0 && x - point.x < 0);
}

void GoTornado::Init(BattleSideController* side) {
    side_ = side;
    carried_.clear();
    attaches_ = 0;
    transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    speed_ = 300.0f;
    if (BattleMain* battle = BattleMain::Instance())
        speed_ = battle->Database().GetCommonFloat(GameDefine::CommonValueKey::TORNADO_SPEED, 300.0f);
    // Done is set ahead of the side test, so without a side Tick has nothing to run.
    phase_ = Phase::Done;
    if (!side_) return;
    if (BattleCamera* cam = Camera()) {
        // The size before the zoom is kept for the way back after shrinking.
        startSize_ = cam->GetCurrentOrthgraphicSize();
        Zoom(startSize_, cam->GetOrthgraphicMaxSize());
    }
    const GoMonster* tower = side_->GetLeaderMonster();
    // Height is dropped to keep the path level: an offset of (300, 40, 0) gives the direction (1,
    // 0, 0). With no leader, or one at the same spot, it heads along positive x instead of
    // normalizing a zero vector.
    eng::Vector3 d = tower ? tower->GetPosition() - transform()->position() : eng::Vector3(1, 0, 0);
    d.y = 0;
    direction_ = d.magnitude() > 0 ? d.normalized() : eng::Vector3(1, 0, 0);
    tw::DOKill(*transform());
    tw::DOScale(*transform(), 1.0f, 0.3f);
    // Equals the length of the growing tween, so travel begins at full size.
    wait_ = 0.3f;
    phase_ = Phase::Growing;
}

void GoTornado::Update() {
    Tick(eng::Runtime::Current()->time().deltaTime());
}

void GoTornado::Attach(GoMonster& monster) {
    // The monster is stopped before it is parented, so it does not walk on by itself while being
    // carried. Parenting keeps its world position, so it does not jump.
    carried_.emplace_back(&monster);
    ++attaches_;
    monster.Stop();
    monster.transform()->SetParent(transform(), true);
}

void GoTornado::Travel(float dt) {
    GoMonster* target = target_.get();
    // Losing the leader ends the trip early, through the same short hold as an arrival.
    if (!target || target->IsDie()) {
        phase_ = Phase::Holding;
        wait_ = 0.2f;
        return;
    }
    // At speed 300, a step of 0.02 seconds moves it 6 units.
    transform()->SetPosition(transform()->position() + direction_ * (dt * speed_));
    // Arrival is tested after the move and returns before the pick-up loop, so the step that
    // passes the root attaches nobody.
    if (HasPassed(direction_, side_->GetRoot())) {
        phase_ = Phase::Holding;
        wait_ = 0.2f;
        return;
    }
    MonsterManager* manager = side_->GetMonsterManager();
    if (!manager) return;
    const float x = transform()->position().x;
    for (const auto& ref : manager->Monsters()) {
        GoMonster* m = ref.get();
        if (!m || !IsMoveableCharacter(*m)) continue;
        const float mx = m->GetPosition().x;
        const bool passed = (direction_.x > 0 && x - mx > 0) || (direction_.x < 0 && x - mx < 0);
        if (!passed) continue;
        // Carried ones stay as they are: attaching again would restart their idle pose.
        const bool carried = std::any_of(carried_.begin(), carried_.end(),
                                         [m](const auto& c) { return c.get() == m; });
        if (!carried) Attach(*m);
    }
}

void GoTornado::Release() {
    BattleMain* battle = BattleMain::Instance();
    eng::Transform* world = battle ? battle->WorldRoot() : nullptr;
    float stun = stunSeconds_;
    // A negative stunSeconds_ selects the player's upgrade value, or 0 while user data is not
    // loaded; zero or more is used as it stands.
    if (stun < 0) {
        auto& users = GameContext::UserDataManager();
        stun = users.IsLoaded() ? users.GetUserData().GetPlayerUpgradeValue(
                                      GameDefine::PlayerUpgradeKind::TORNADO)
                                : 0.0f;
    }
    // Carried monsters that died on the way are no longer in the side's list: they go
    // back to the world too, so the tornado returns to the pool empty.
    for (auto& ref : carried_)
        if (GoMonster* m = ref.get()) {
            m->transform()->SetParent(world, true);
            if (!m->IsDie()) m->Play();
        }
    // The stun that follows covers the side's living moveable monsters, carried or not. It comes
    // after Play so that resuming does not follow the stun.
    carried_.clear();
    if (MonsterManager* manager = side_ ? side_->GetMonsterManager() : nullptr)
        for (const auto& ref : manager->Monsters())
            if (GoMonster* m = ref.get(); m && !m->IsDie() && IsMoveableCharacter(*m))
                m->Stun(stun);
}

void GoTornado::Tick(float dt) {
    switch (phase_) {
        case Phase::Idle:
        case Phase::Done:
            return;
        case Phase::Growing:
            // With 0.3 left and steps of 0.2, the second step reaches -0.1 and moves on. The
            // excess is not carried into the next phase.
            wait_ -= dt;
            if (wait_ > 0) return;
            if (auto& sound = GameContext::SoundPlayer(); sound.IsReady())
                sound.PlaySoundNamed("se_tornado");
            // The leader is fetched here, after growing, whereas the direction was fixed in Init.
            target_ = side_->GetLeaderMonster();
            phase_ = Phase::Travelling;
            return;
        case Phase::Travelling:
            Travel(dt);
            return;
        case Phase::Holding:
            wait_ -= dt;
            if (wait_ > 0) return;
            // Release has to precede the shrinking tween: monsters still parented would be scaled
            // down to 0 with the tornado.
            Release();
            tw::DOScale(*transform(), 0.0f, 0.35f);
            wait_ = 0.35f;
            phase_ = Phase::Shrinking;
            return;
        case Phase::Shrinking:
            wait_ -= dt;
            if (wait_ > 0) return;
            if (BattleCamera* cam = Camera()) Zoom(cam->GetOrthgraphicMaxSize(), startSize_);
            // Matches the duration used by Zoom, so the object is not despawned before the camera
            // is back.
            wait_ = 0.5f;
            phase_ = Phase::ZoomingIn;
            return;
        case Phase::ZoomingIn:
            wait_ -= dt;
            if (wait_ > 0) return;
            // The phase is closed before the object is handed back, so a further Tick does
            // nothing. A tornado the pool did not spawn is left in place.
            phase_ = Phase::Done;
            // Back to the pool it came from (empty: the release took every monster off it).
            if (auto& pool = GameContext::ResourceManager(); pool.IsSpawned(gameObject()))
                pool.Despawn(gameObject());
            return;
    }
}

}  // namespace Brevik
