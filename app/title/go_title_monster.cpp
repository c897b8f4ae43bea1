/*
 * Animates a monster that wanders on its own once Init has succeeded. Init prepares the skeleton
 * character and starts Loop, which awaits Walk and then either Skill or Idle, over and over. These
 * routines share the character, the last requested animation and one random generator. The object
 * can disappear during any wait, so each routine holds a reference to itself and checks it before
 * touching members again.
 */
#include "app/title/go_title_monster.h"

#include "battle_view/skeleton_character.h"
#include "data/game_context.h"
#include "data/master_database.h"
#include "foundation/resources/i_asset_loader.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/reflect/registry.h"
#include "platform/routine/waits.h"
#include "platform/runtime/runtime.h"
#include "platform/skel/animation_state.h"
#include "platform/skel/skeleton_data_asset.h"
#include "player/owned_monster.h"

namespace Brevik {

namespace {
auto TitleMonsterLog() {
    return eng::log::Get("TitleMonster");
}
}  // namespace

void GoTitleMonster::RegisterType() {
    eng::reflect::Registry::Register<GoTitleMonster>("GoTitleMonster");
}

void GoBackground::RegisterType() {
    eng::reflect::Registry::Register<GoBackground>("GoBackground");
}

// Loads the skeleton by resource name, so "wolf" would be read from "Skeleton/wolf". A missing
// monster or master row simply passes null data on, and the other overload handles every failure
// in one place.
bool GoTitleMonster::Init(std::shared_ptr<const OwnedMonster> shown) {
    const auto& master = shown ? shown->GetMaster() : nullptr;
    std::shared_ptr<const eng::skel::SkeletonDataAsset> data;
    if (master)
        data = GameContext::AssetLoader().Load<eng::skel::SkeletonDataAsset>(
            std::string(kSkeletonFolder) + master->ResourceName);
    return Init(std::move(shown), std::move(data));
}

bool GoTitleMonster::Init(std::shared_ptr<const OwnedMonster> shown,
                          std::shared_ptr<const eng::skel::SkeletonDataAsset> data) {
    monster = std::move(shown);
    // Read from the member, because the parameter has just been moved from.
    const auto& master = monster ? monster->GetMaster() : nullptr;
    if (!data || !master) {
        // Nothing to draw: better no monster than an invisible one walking.
        TitleMonsterLog()->warn("title monster {}: no skeleton data",
                                master ? master->MonsterId : "?");
        gameObject()->SetActive(false);
        return false;
    }
    // The loaded asset is const and may be shared, so the scale is set on a copy. A master scale
    // of 0.8 becomes 1.2.
    auto copy = data->Copy();
    copy->SetScale(master->Scale * kSkeletonScale);
    auto* skeleton = gameObject()->GetComponent<SkeletonCharacter>();
    if (!skeleton) skeleton = gameObject()->AddComponent<SkeletonCharacter>();
    character = eng::Ref<SkeletonCharacter>(skeleton);
    skeleton->Init(copy, "", {});
    // Started last: the routines rely on the monster, its master row and the character being set.
    StartCoroutine(Loop());
    return true;
}

void GoTitleMonster::Play(const std::string& name, bool loop) {
    // Recorded even when there is no character, so Playing reports the request and not what is on
    // screen.
    playing = name;
    if (character) character->SetAnimation(name, loop);
}

float GoTitleMonster::Uniform(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
}

bool GoTitleMonster::Coin() {
    return std::uniform_int_distribution<int>(0, 1)(random) == 1;
}

eng::Routine GoTitleMonster::Loop() {
    eng::Ref<GoTitleMonster> self(this);
    co_await eng::NextFrame();
    if (!self) co_return;
    Play("idle_1", true);
    // The random delay lets monsters created together begin walking at different times.
    co_await eng::WaitForSeconds(Uniform(0, 2));
    while (self) {
        {
            eng::Routine walk = Walk(Uniform(2, 3));
            co_await std::move(walk);
        }
        if (!self) co_return;
        if (Coin()) {
            eng::Routine skill = Skill();
            co_await std::move(skill);
        } else {
            eng::Routine idle = Idle(Uniform(2, 3));
            co_await std::move(idle);
        }
        if (!self) co_return;
        co_await eng::NextFrame();
    }
}

eng::Routine GoTitleMonster::Walk(float seconds) {
    eng::Ref<GoTitleMonster> self(this);
    co_await eng::NextFrame();
    if (!self) co_return;
    Play("walk", true);
    const float speed = monster ? static_cast<float>(monster->GetMoveSpeed()) : 0.0f;
    float t = 0;
    while (self && t < seconds) {
        const float dt = eng::Runtime::Current()->time().deltaTime();
        eng::Vector3 p = transform()->localPosition();
        // Scaled by the frame time, so the distance does not depend on the frame rate: a move
        // speed of 100 gives 50 units per second, or 125 in a walk of 2.5 s.
        p.x += speed * kWalkSpeedFactor * dt;
        transform()->SetLocalPosition(p);
        t += dt;
        co_await eng::NextFrame();
    }
    if (!self) co_return;
    Play("idle_1", true);
    co_await eng::WaitForSeconds(0.5f);
}

eng::Routine GoTitleMonster::Skill() {
    eng::Ref<GoTitleMonster> self(this);
    co_await eng::NextFrame();
    if (!self) co_return;
    // Used without a null check because Loop starts only after Init has found both the monster and
    // its master row.
    const auto& master = monster->GetMaster();
    const auto skill = GameContext::MasterDatabase().GetMonsterSkill(master->SkillDefault);
    eng::skel::TrackEntryPtr entry;
    if (skill && character) {
        // Calls the character directly instead of Play, because the returned track entry is needed
        // to wait for the end. The animation does not loop, so it can complete.
        entry = character->SetAnimation(skill->Animation, false);
        if (entry) playing = skill->Animation;
    }
    if (!entry) {
        // No skill to show: an animation that never plays would never end.
        eng::Routine idle = Idle(Uniform(2, 3));
        co_await std::move(idle);
        co_return;
    }
    // Captures the entry by value, so the condition keeps its own handle on it for as long as the
    // wait lasts.
    auto completed = [entry] { return entry->IsComplete(); };
    auto wait = eng::WaitUntil(completed);
    co_await wait;
    if (!self) co_return;
    Play("idle_1", true);
    co_await eng::WaitForSeconds(2);
}

// Picks one of two idle animations at random and holds it for the given time. It leaves the
// animation running; the next step replaces it.
eng::Routine GoTitleMonster::Idle(float seconds) {
    eng::Ref<GoTitleMonster> self(this);
    co_await eng::NextFrame();
    if (!self) co_return;
    Play(Coin() ? "idle_2" : "idle_1", true);
    co_await eng::WaitForSeconds(seconds);
}

}  // namespace Brevik
