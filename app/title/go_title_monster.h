#pragma once
// GoTitleMonster: one of the player's monsters strolling on the title screen. Init shows
// the monster with its skeleton at 1.5 times its scale and starts its loop on game time:
// a first idle, then forever a walk to the right at half its move speed, followed by its
// default skill or an idle. A monster without skeleton data is not shown (the object is
// deactivated); one without its skill row or animation idles instead of the skill.
// GoBackground marks a background object; it does nothing.
#include <memory>
#include <random>
#include <string>

#include "platform/core/ref.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/routine/routine.h"

namespace eng::skel {
class SkeletonDataAsset;
}

namespace Brevik {

class OwnedMonster;
class SkeletonCharacter;

class GoTitleMonster : public eng::MonoBehaviour {
  public:
    static constexpr const char* kTemplate = "Battle/GoTitleMonster";
    static constexpr const char* kSkeletonFolder = "Skeleton/";
    static constexpr float kSkeletonScale = 1.5f;
    static constexpr float kWalkSpeedFactor = 0.5f;

    static void RegisterType();

    // False when the monster cannot be shown (no skeleton data): the object is inactive.
    bool Init(std::shared_ptr<const OwnedMonster> monster);
    // The same with the skeleton data given (null: not shown).
    bool Init(std::shared_ptr<const OwnedMonster> monster,
              std::shared_ptr<const eng::skel::SkeletonDataAsset> data);
    void SetSeed(std::uint64_t seed) { random.seed(seed); }

    const OwnedMonster* Monster() const { return monster.get(); }
    SkeletonCharacter* Character() const { return character.get(); }
    // The animation last asked for (tests and the bench read it).
    const std::string& Playing() const { return playing; }

  private:
    eng::Routine Loop();
    eng::Routine Walk(float seconds);
    eng::Routine Skill();
    eng::Routine Idle(float seconds);
    void Play(const std::string& name, bool loop);
    float Uniform(float low, float high);
    bool Coin();

    std::shared_ptr<const OwnedMonster> monster;
    eng::Ref<SkeletonCharacter> character;
    std::string playing;
    std::mt19937_64 random{std::random_device{}()};
};

class GoBackground : public eng::MonoBehaviour {
  public:
    static void RegisterType();
};

}  // namespace Brevik
