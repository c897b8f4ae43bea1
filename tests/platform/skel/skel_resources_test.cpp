// Skeleton assets through the resources kit, and the components in object templates.
#include <gtest/gtest.h>

#include "platform/resources/resources.h"
#include "platform/skel/skel_types.h"
#include "skel_test_support.h"

namespace eng::skel {
namespace {

TEST(SkelResourcesTest, AssetsLoadByNameAndTemplatesBuildInitialisedSkeletons) {
    RegisterTypes();
    RuntimeOptions o = testing::ManualOptions();
    o.resourcesPath = std::string(BREVIK_SOURCE_DIR) + "/tests/platform/skel/fixtures";
    Runtime rt(o);
    auto asset = Resources::Load<SkeletonDataAsset>("creature");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->name(), "creature");
    EXPECT_EQ(Resources::Load<SkeletonDataAsset>("creature"),
              asset);  // cached: copy before scaling

    GameObject* go = Instantiate(Resources::Load<GameObjectTemplate>("actor"));
    ASSERT_NE(go, nullptr);
    auto* actor = go->GetComponent<SkeletonAnimation>();
    ASSERT_TRUE(actor->valid());  // initialised at Awake, with the fields set
    EXPECT_EQ(actor->skeleton()->skin()->name(), "gold");
    EXPECT_EQ(actor->state()->GetCurrent(0)->animation().name(), "walk");
    auto* preview = go->GetComponentInChildren<SkeletonGraphic>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->updateTiming(), UpdateTiming::ManualUpdate);
    EXPECT_EQ(preview->color(), Color::red());
    EXPECT_TRUE(preview->valid());
}

}  // namespace
}  // namespace eng::skel
