// The skeletal character on tiny skeletons: names, speed, skins, collider, subscriptions.
#include "battle_view/skeleton_character.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/physics2d/box_collider_2d.h"
#include "platform/runtime/runtime.h"
#include "platform/skel/skel.h"

namespace Brevik::testing {
namespace {

// 60 x 100 body standing on its origin, a "gold" skin that widens it, two animations.
eng::skel::SkeletonDataAssetPtr TinySkeleton(const char* name = "tiny") {
    // The body is centred at y 50 and 100 high, so it spans y 0 to 100. The event at 0.3 s falls
    // inside the 0.6 s skill, so a single long update can cross both.
    const auto j = nlohmann::json::parse(R"({
      "skeleton": {"width": 60, "height": 100},
      "bones": [{"name": "root"}, {"name": "custom_bone_1", "parent": "root", "x": 5, "y": 70}],
      "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
      "skins": {"default": {"body": {"body": {"x": 0, "y": 50, "width": 60, "height": 100}}},
                "gold": {"body": {"body": {"x": 0, "y": 50, "width": 80, "height": 100}}}},
      "events": {"evt_skill": {}},
      "animations": {"walk": {"duration": 1.0},
                     "skill_1": {"duration": 0.6, "events": [{"time": 0.3, "name": "evt_skill"}]}}
    })");
    return eng::skel::SkeletonDataAsset::FromJson(j, name);
}

// Writes each animation callback down in arrival order, so a test can check both the sequence and
// that nothing is delivered twice.
class Recorder : public SkeletonCharacter {
  public:
    std::vector<std::string> notes;

  protected:
    void OnAnimationStart(eng::skel::TrackEntry& e) override {
        notes.push_back("start " + e.animation().name());
    }
    void OnAnimationEnd(eng::skel::TrackEntry& e) override {
        notes.push_back("end " + e.animation().name());
    }
    void OnAnimationComplete(eng::skel::TrackEntry& e) override {
        notes.push_back("complete " + e.animation().name());
    }
    void OnAnimationEvent(eng::skel::TrackEntry& e, const eng::skel::Event& ev) override {
        notes.push_back(ev.name() + " " + e.animation().name());
    }
};

class SkeletonCharacterTest : public ::testing::Test {
  protected:
    SkeletonCharacterTest() : rt(Options()) {}
    // Static because the constructor calls it to build rt, before that member exists.
    static eng::RuntimeOptions Options() {
        eng::RuntimeOptions o;
        o.clock = std::make_shared<eng::ManualClock>();
        return o;
    }
    eng::Runtime rt;
};

TEST_F(SkeletonCharacterTest, NamesAreTrimmedAndAMissingOneIsNoneReportedOncePerSkeleton) {
    eng::log::TestSink sink;
    // a and b come from separate TinySkeleton calls and share only the name, so the single report
    // expected for both depends on the skeleton's name, not on the character.
    auto* a = SkeletonCharacter::Gen(TinySkeleton("tiny"));
    auto* b = SkeletonCharacter::Gen(TinySkeleton("tiny"));
    auto* other = SkeletonCharacter::Gen(TinySkeleton("other"));
    auto walk = a->SetAnimation("  walk \t", true);
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(a->AnimationState()->GetCurrent(0)->animation().name(), "walk");

    // Four lookups fail below but two errors are logged: a's first and other's. The calls on b and
    // a's AddAnimation repeat a name already reported for tiny.
    EXPECT_EQ(a->SetAnimation("skill_2", false), nullptr);
    EXPECT_EQ(b->SetAnimation("skill_2", false), nullptr);
    EXPECT_EQ(a->AddAnimation("skill_2", false, 0), nullptr);
    EXPECT_EQ(other->SetAnimation("skill_2", false), nullptr);
    EXPECT_EQ(a->AnimationState()->GetCurrent(0), walk) << "a missing name leaves the track";
    EXPECT_EQ(sink.Count(eng::log::Level::Error), 2u) << "once for tiny, once for other";
}

TEST_F(SkeletonCharacterTest, SpeedAboveOneScalesAnimationsStartedAfterIt) {
    struct Case {
        float speed;
        float scale;
    };
    // A speed below one does not slow anything: 0.5 still gives a scale of 1.
    for (const Case c : {Case{2.0f, 2.0f}, Case{0.5f, 1.0f}, Case{1.0f, 1.0f}, Case{3.0f, 3.0f}}) {
        auto* ch = SkeletonCharacter::Gen(TinySkeleton());
        auto before = ch->SetAnimation("walk", true);
        ch->SetSpeed(c.speed);
        EXPECT_FLOAT_EQ(before->timeScale(), 1.0f) << c.speed;
        EXPECT_FLOAT_EQ(ch->SetAnimation("skill_1", false)->timeScale(), c.scale) << c.speed;
        // A queued animation does not take the speed: at speed 3, skill_1 runs at 3 while the walk
        // added behind it stays at 1.
        EXPECT_FLOAT_EQ(ch->AddAnimation("walk", true, 0)->timeScale(), 1.0f) << c.speed;
    }
}

TEST_F(SkeletonCharacterTest, SkinsThatExistAreWornAndFittedOthersLeaveTheDefault) {
    struct Case {
        const char* skin;
        float width;
    };
    // An unknown skin and an empty name both end with the default body's width of 60; only gold
    // reaches 80.
    for (const Case c : {Case{"gold", 80.0f}, Case{"silver", 60.0f}, Case{"", 60.0f}}) {
        auto* ch = eng::GameObject::Create("c")->AddComponent<SkeletonCharacter>();
        ch->Init(TinySkeleton(), c.skin, nullptr);
        ASSERT_NE(ch->collider(), nullptr);
        EXPECT_FLOAT_EQ(ch->collider()->size().x, c.width) << c.skin;
    }
}

TEST_F(SkeletonCharacterTest, TheColliderStandsOnTheOriginAndExistsWhenOnReadyRuns) {
    auto* ch = eng::GameObject::Create("c")->AddComponent<SkeletonCharacter>();
    int ready = 0;
    eng::Vector2 seen{};
    // The callback captures locals by reference, which holds because it runs inside Init. The size
    // is copied there, so the later checks show what the callback itself could see.
    ch->Init(TinySkeleton(), "", [&] {
        ++ready;
        ASSERT_NE(ch->collider(), nullptr);
        seen = ch->collider()->size();
    });
    EXPECT_EQ(ready, 1) << "built before Init returns";
    EXPECT_FLOAT_EQ(seen.x, 60.0f);
    EXPECT_FLOAT_EQ(seen.y, 100.0f);
    // Half the height of 100, which puts the box's lower edge at y 0.
    EXPECT_FLOAT_EQ(ch->collider()->offset().y, 50.0f);
    EXPECT_FLOAT_EQ(ch->collider()->offset().x, 0.0f);
    EXPECT_EQ(ch->meshRenderer()->sharedMaterial()->shaderName, "Skeleton/Skeleton");
    // A second Init rebuilds the same box once more.
    ch->Init(TinySkeleton(), "gold", nullptr);
    // The second Init passed no callback, and the first one must not run again for the new build.
    EXPECT_EQ(ready, 1);
    // Rebuilding must leave one collider on the object instead of adding another.
    EXPECT_EQ(ch->gameObject()->GetComponents<eng::physics2d::BoxCollider2D>().size(), 1u);
}

TEST_F(SkeletonCharacterTest, InitTwiceDeliversEachNotificationOnce) {
    auto* ch = eng::GameObject::Create("c")->AddComponent<Recorder>();
    int ready = 0;
    ch->Init(TinySkeleton(), "", [&] { ++ready; });
    ch->Init(TinySkeleton(), "", [&] { ++ready; });
    // Had the first Init's subscription stayed beside the second's, the second build would have
    // called back twice and made this 3.
    EXPECT_EQ(ready, 2) << "one rebuild subscription: each Init built its box once";
    // From here time moves only through the explicit Update calls, which keeps the order of notes
    // exact.
    ch->anim()->SetUpdateTiming(eng::skel::UpdateTiming::ManualUpdate);
    ch->SetAnimation("skill_1", false);
    ch->AddAnimation("walk", true, 0);
    // The two steps add up to 0.75 s, past the event at 0.3 and the skill's end at 0.6. Walk has
    // barely begun by then, so it adds a start note but no complete note.
    ch->anim()->Update(0.7f);
    ch->anim()->Update(0.05f);
    // A doubled subscription would repeat these notes. The order also matters: walk starts before
    // skill_1 reports its end.
    EXPECT_EQ(ch->notes, (std::vector<std::string>{"start skill_1", "evt_skill skill_1",
                                                   "complete skill_1", "start walk",
                                                   "end skill_1"}));
}

TEST_F(SkeletonCharacterTest, BonesResolveToWorldPositionsOrTheCharacterItself) {
    auto* ch = SkeletonCharacter::Gen(TinySkeleton());
    ch->transform()->SetPosition({100, 10, 0});
    // A zero step brings the bones up to date after the move without advancing any animation.
    ch->anim()->Update(0);
    EXPECT_NE(ch->FindBone("custom_bone_1"), nullptr);
    EXPECT_EQ(ch->FindBone("custom_bone_2"), nullptr);
    const auto bone = ch->FindBonePosition("custom_bone_1");
    // The character's position plus the bone's own offset: 100 + 5 = 105, and 10 + 70 = 80 for y.
    EXPECT_FLOAT_EQ(bone.x, 105.0f);
    EXPECT_FLOAT_EQ(bone.y, 80.0f);
    const auto none = ch->FindBonePosition("custom_bone_2");
    // FindBone returns null for a missing bone, but FindBonePosition falls back to the character's
    // position, so its result alone does not tell a caller that the bone is missing.
    EXPECT_FLOAT_EQ(none.x, 100.0f);
    EXPECT_FLOAT_EQ(none.y, 10.0f);
}

}  // namespace
}  // namespace Brevik::testing
