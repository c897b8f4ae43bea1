// Skeleton data, posed skeletons (bones, flip, scale, skins, attachments, bounds) and
// the world and UI components that host them.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "skel_test_support.h"
#include "support/case_name.h"

namespace eng::skel {
namespace {

using testing::Creature;
using testing::SkelTest;

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

void ExpectRect(Rect r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST(SkeletonDataTest, LoadsByNameWithDurationsAndEventTimelines) {
    auto asset = Creature();
    EXPECT_EQ(asset->name(), "creature");
    auto data = asset->GetSkeletonData();
    EXPECT_EQ(data->bones.size(), 4u);
    EXPECT_EQ(data->bones[3].parent, 2);
    EXPECT_EQ(data->skins.front().name(), "default");
    const Animation* attack = data->FindAnimation("attack");
    ASSERT_NE(attack, nullptr);
    EXPECT_FLOAT_EQ(attack->duration(), 1.0f);
    EXPECT_EQ(attack->CountEvents("strike"), 2);
    EXPECT_EQ(attack->CountEvents("ready"), 1);
    // A name one letter short counts nothing: event names are matched whole, not by prefix.
    EXPECT_EQ(attack->CountEvents("strik"), 0);
    EXPECT_EQ(attack->events().front().stringValue, "fx");             // the kind's default
    EXPECT_FLOAT_EQ(data->FindAnimation("death")->duration(), 0.75f);  // last keyed time
    EXPECT_EQ(data->FindAnimation("fly"), nullptr);
}

// The scale reaches the copy's data alone: the y of hip is 50 as loaded, 100 in the copy at scale
// 2 and still 50 in the original.
TEST(SkeletonDataTest, ACopyScalesOnItsOwn) {
    auto asset = Creature();
    auto copy = asset->Copy();
    copy->SetScale(2);
    EXPECT_FLOAT_EQ(copy->GetSkeletonData()->FindBone("hip")->y, 100.0f);
    EXPECT_FLOAT_EQ(copy->GetSkeletonData()->scale, 2.0f);
    EXPECT_FLOAT_EQ(asset->GetSkeletonData()->FindBone("hip")->y, 50.0f);
    EXPECT_EQ(copy->GetSkeletonData(), copy->GetSkeletonData());  // made once per scale
    // The bounds are asked straight after construction, so a new skeleton has to come out posed.
    // The unscaled box -30, 0, 100, 100 doubles in every number.
    Skeleton big(copy->GetSkeletonData());
    ExpectRect(big.GetBounds(), -60, 0, 200, 200);
}

// Follows one bone through each stage: tip starts at (30, 80), scale 2 makes it (60, 160), the
// flip negates x to give (-60, 160), and the transform halves that to (-30, 80) and adds 100 to x,
// giving (70, 80).
TEST_F(SkelTest, BoneWorldPositionsFollowFlipScaleAndTheTransform) {
    auto* actor = Actor();
    ExpectNear(actor->FindBonePosition("tip"), {30, 80, 0});
    ExpectNear(actor->FindBonePosition("hand"), {30, 90, 0});  // through the parent's rotation

    auto asset = Creature();
    asset->SetScale(2);
    actor->SetSkeletonDataAsset(asset);
    actor->Initialize(true);
    actor->skeleton()->SetFlipX(true);
    // Recomputes the bones with the flip before their positions are read. The transform changes
    // below are followed by no such call and no frame, so FindBonePosition has to use the
    // transform's current values.
    actor->skeleton()->UpdateWorldTransform();
    EXPECT_TRUE(actor->skeleton()->flipX());
    ExpectNear(actor->FindBonePosition("tip"), {-60, 160, 0});
    actor->transform()->SetPosition({100, 0, 0});
    actor->transform()->SetLocalScale({0.5f, 0.5f, 1});
    ExpectNear(actor->FindBonePosition("tip"), {70, 80, 0});
    // An unknown bone answers with the transform's own position instead of failing.
    ExpectNear(actor->FindBonePosition("no_such_bone"), {100, 0, 0});
    ExpectRect(actor->GetWorldBounds(), 30, 0, 100, 100);  // mirrored to [-140, 60], halved, moved
}

// The bounds are kept between steps: every way a pose or an attachment changes shows in
// the next answer, each after the bounds were asked once.
TEST_F(SkelTest, BoundsFollowEveryChangeOfPoseAndAttachment) {
    struct Case {
        const char* name;
        std::function<void(Skeleton&)> change;
        // False where the change has to show in GetBounds without a full pose update, such as a
        // cleared slot or a new skin.
        bool update;  // then UpdateWorldTransform
    };
    const Case cases[] = {
        {"a bone moved by hand", [](Skeleton& s) { s.FindBone("hip")->x += 10; }, true},
        {"a bone turned by hand", [](Skeleton& s) { s.FindBone("tip")->rotation += 30; }, true},
        {"one bone updated alone",
         [](Skeleton& s) {
             s.FindBone("hip")->y += 5;
             s.FindBone("hip")->UpdateWorldTransform();
         },
         false},
        {"flipped", [](Skeleton& s) { s.SetFlipX(true); }, true},
        {"moved", [](Skeleton& s) { s.x = 7; }, true},
        {"a slot cleared by name", [](Skeleton& s) { s.SetAttachment("weapon", ""); }, false},
        {"a slot cleared", [](Skeleton& s) { s.FindSlot("body")->SetAttachment(nullptr); }, false},
        {"another skin", [](Skeleton& s) { s.SetSkin("gold"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Skeleton kept(Creature()->GetSkeletonData());
        kept.UpdateWorldTransform();
        // This first call matters: it gives the skeleton a kept box, which the change then has to
        // make stale. Without it both skeletons would compute their first box after the change,
        // and a missed refresh would go unnoticed.
        const Rect before = kept.GetBounds();
        c.change(kept);
        if (c.update) kept.UpdateWorldTransform();
        const Rect after = kept.GetBounds();
        // The same change on a skeleton never asked before.
        Skeleton fresh(Creature()->GetSkeletonData());
        fresh.UpdateWorldTransform();
        c.change(fresh);
        if (c.update) fresh.UpdateWorldTransform();
        const Rect expected = fresh.GetBounds();
        ExpectRect(after, expected.x, expected.y, expected.width, expected.height);
        // Guards the case table: if a change left the box alone, an outdated box would match the
        // fresh one and the comparison above would prove nothing.
        EXPECT_FALSE(after.x == before.x && after.y == before.y && after.width == before.width &&
                     after.height == before.height)
            << "the change should move the bounds";
    }
}

// An unknown skin is treated in two ways: SetSkin on the skeleton throws, while Initialize with an
// unknown initial skin logs a message and carries on with no skin set, which gives the same box as
// at the start.
TEST_F(SkelTest, SkinsSwapAttachmentsAndUnknownSkinsKeepTheDefault) {
    auto* actor = Actor();
    ExpectRect(actor->skeleton()->GetBounds(), -30, 0, 100, 100);
    actor->skeleton()->SetSkin("gold");
    ExpectRect(actor->skeleton()->GetBounds(), -35, -5, 105, 110);
    EXPECT_THROW(actor->skeleton()->SetSkin("silver"), std::invalid_argument);

    log::TestSink sink;
    actor->SetInitialSkinName("silver");
    actor->Initialize(true);
    EXPECT_EQ(actor->skeleton()->skin(), nullptr);
    EXPECT_TRUE(sink.Contains("has no skin 'silver'"));
    ExpectRect(actor->skeleton()->GetBounds(), -30, 0, 100, 100);
}

TEST_F(SkelTest, SpritesAttachToSlotsAndTintsAndSlotColoursAreKept) {
    auto* actor = Actor();
    auto sprite = std::make_shared<const ui::Sprite>(ui::Sprite::FromJson(
        nlohmann::json{{"name", "medal"}, {"width", 50}, {"height", 50}, {"pixelsPerUnit", 1}}));
    auto attachment = actor->AttachSprite("weapon", sprite);
    ASSERT_NE(attachment, nullptr);
    EXPECT_EQ(attachment->sprite, sprite);
    EXPECT_EQ(actor->skeleton()->FindSlot("weapon")->attachment(), attachment);
    // The medal, 50 units square at one pixel per unit, takes the place of the sword, and the box
    // now spans x from -30 to 55 and y from 0 to 115.
    ExpectRect(actor->skeleton()->GetBounds(), -30, 0, 85, 115);

    log::TestSink sink;
    EXPECT_EQ(actor->AttachSprite("cape", sprite), nullptr);
    EXPECT_TRUE(sink.Contains("slot 'cape'"));

    // The slot still has its own colour after a sprite was put on it. SetColor below sets the
    // skeleton's colour, which is a separate value.
    EXPECT_EQ(actor->skeleton()->FindSlot("weapon")->color, Color(1, 128 / 255.0f, 0, 1));
    actor->SetColor({1, 0, 0, 0.5f});
    EXPECT_EQ(actor->skeleton()->color(), Color(1, 0, 0, 0.5f));
    // Going back to the setup pose also undoes the attached sprite and brings the sword back.
    actor->skeleton()->SetToSetupPose();
    EXPECT_EQ(actor->skeleton()->FindSlot("weapon")->attachment()->name(), "sword");
}

TEST_F(SkelTest, InitializeStartsTheStartingAnimationAndRaisesRebuild) {
    auto* go = GameObject::Create("creature");
    auto* actor = go->AddComponent<SkeletonAnimation>();
    int rebuilds = 0;
    // Subscribed before the first Initialize, so that build is counted. The second call does not
    // force a rebuild, hence one notification from two calls.
    auto c = actor->onRebuild().Subscribe([&](SkeletonComponent&) { ++rebuilds; });
    actor->SetSkeletonDataAsset(Creature());
    actor->SetStartingAnimation("walk");
    actor->Initialize();
    actor->Initialize();  // kept: already valid
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(actor->state()->GetCurrent(0)->animation().name(), "walk");
    EXPECT_TRUE(actor->state()->GetCurrent(0)->loop());

    // A copy builds its own skeleton and state at its Awake.
    auto* clone = Object::Instantiate(actor);
    ASSERT_TRUE(clone->valid());
    EXPECT_NE(clone->skeleton(), actor->skeleton());
    Tick(0.25f);
    EXPECT_FLOAT_EQ(clone->state()->GetCurrent(0)->trackTime(), 0.25f);

    auto* made = SkeletonAnimation::NewSkeletonAnimationGameObject(Creature());
    EXPECT_EQ(made->gameObject()->name(), "SkeletonAnimation");
    EXPECT_TRUE(made->valid());
}

TEST_F(SkelTest, AWorldSkeletonStopsAtTimeScaleZeroUnlessUnscaled) {
    auto* actor = Actor();
    auto walk = actor->state()->SetAnimation(0, "walk", true);
    // At time scale 0 two frames of 0.125 add nothing to the track. Once unscaled time is on, the
    // same two frames add 0.25.
    rt.time().SetTimeScale(0);
    Tick(0.125f, 2);
    EXPECT_FLOAT_EQ(walk->trackTime(), 0.0f);
    actor->SetUnscaledTime(true);
    Tick(0.125f, 2);
    EXPECT_FLOAT_EQ(walk->trackTime(), 0.25f);
}

TEST_F(SkelTest, AnUnscaledUiSkeletonAdvancesWhileTheTimeScaleIsZero) {
    auto* go = GameObject::CreateUI("preview");
    auto* graphic = go->AddComponent<SkeletonGraphic>();
    graphic->SetSkeletonDataAsset(Creature()->Copy());
    graphic->SetUnscaledTime(true);
    graphic->Initialize(true);
    const int dirty = graphic->dirtyVersion();
    graphic->Initialize(true);
    EXPECT_GT(graphic->dirtyVersion(), dirty);
    std::vector<int> skills;
    auto entry = graphic->state()->SetAnimation(0, "attack", false);
    auto c = entry->onEvent().Subscribe([&](TrackEntry&, const Event& e) {
        if (e.name() == "strike") skills.push_back(rt.time().frameCount());
    });
    rt.time().SetTimeScale(0);
    Tick(0.25f, 3);
    // The three frames bring the track to 0.25, 0.5 and 0.75. The first strike is reached at 0.5
    // in frame 2 and the second by 0.75 in frame 3, although scaled time stands still.
    EXPECT_EQ(skills, (std::vector<int>{2, 3}));
    EXPECT_FLOAT_EQ(graphic->preferredWidth(), 100.0f);

    // Stepped by hand instead: only the owner's calls move it.
    graphic->SetUpdateTiming(UpdateTiming::ManualUpdate);
    // These two frames leave the track at 0.75. The single Update by hand then adds the last
    // frame's unscaled 0.25 and brings it to 1.0, the length of attack, so the entry is complete.
    Tick(0.25f, 2);
    EXPECT_FLOAT_EQ(entry->trackTime(), 0.75f);
    graphic->Update(rt.time().unscaledDeltaTime());
    EXPECT_FLOAT_EQ(entry->trackTime(), 1.0f);
    EXPECT_TRUE(entry->IsComplete());
}

// A faulty skeleton document and a fragment that its error text must contain.
struct BadSkeleton {
    const char* json;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadSkeleton. Without it a case would be printed as raw bytes.
void PrintTo(const BadSkeleton& c, std::ostream* os) {
    *os << eng_testing::PlainWords(c.message);
}

class BadSkeletonTest : public ::testing::TestWithParam<BadSkeleton> {};

// Asks two things of each message: the case's own fragment and the name that was passed to
// FromJson. FAIL returns from the test when a document is accepted, and an exception of an
// unrelated type is not caught here, so it fails the case as well.
TEST_P(BadSkeletonTest, IsRefusedWithAClearMessage) {
    try {
        SkeletonDataAsset::FromJson(nlohmann::json::parse(GetParam().json), "bad");
        FAIL() << "accepted " << GetParam().json;
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("skeleton 'bad'"), std::string::npos) << e.what();
    }
}

// The documents go wrong in different ways: a missing or empty list, a name that refers to
// nothing, an unsupported type, a value of the wrong kind, or a time outside its animation, as
// with an event at 1 in an animation of duration 0.5. Fragments are matched as substrings, so
// rewording a loader message can break a case.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSkeletonTest,
    ::testing::Values(
        BadSkeleton{R"({"bones": []})", "has no bone"},
        BadSkeleton{R"({"slots": []})", "\"bones\" is missing"},
        BadSkeleton{R"({"bones": [{"name": "a"}, {"name": "b", "parent": "c"}]})", "parent 'c'"},
        BadSkeleton{R"({"bones": [{"name": "a"}, {"name": "b"}]})", "only the first bone"},
        BadSkeleton{R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "z"}]})",
                    "bone 'z'"},
        BadSkeleton{R"({"bones": [{"name": "a"}], "skins": {"default": {"s": {}}}})",
                    "slot 's' is not a slot"},
        BadSkeleton{R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
                        "skins": {"default": {"s": {"m": {"type": "mesh"}}}}})",
                    "type 'mesh' is not supported"},
        BadSkeleton{
            R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "attachment": "x"}],
                        "skins": {"default": {"s": {"y": {}}}}})",
            "attachment 'x' is in no skin"},
        BadSkeleton{
            R"({"bones": [{"name": "a"}], "animations": {"go": {"events": [{"time": 1, "name": "boom"}]}}})",
            "event 'boom' is not declared"},
        BadSkeleton{R"({"bones": [{"name": "a"}], "events": {"boom": {}},
                        "animations": {"go": {"duration": 0.5, "events": [{"time": 1, "name": "boom"}]}}})",
                    "lies after the end"},
        BadSkeleton{R"({"bones": [{"name": "a", "x": "left"}]})", "\"x\" must be a number"},
        BadSkeleton{
            R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "nope"}]})",
            "slot 's'"}));

// A file that cannot be opened gives a std::runtime_error, while bad content gives a
// std::invalid_argument. Neither type derives from the other, so a handler for one does not catch
// the other.
TEST(SkeletonFileTest, UnreadableFilesNameTheFile) {
    try {
        SkeletonDataAsset::LoadFile("/nonexistent/ghost.skel.json");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("ghost.skel.json"), std::string::npos);
    }
}

}  // namespace
}  // namespace eng::skel
