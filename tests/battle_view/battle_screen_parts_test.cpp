// The battle screen's small parts over a fixture battle: the special-skill buttons' cool
// times, the tornado's pass over the lane, touch input.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/tile_spawner.h"
#include "battle_view/go_tile_spawn_button.h"
#include "battle_view/go_tornado.h"
#include "battle_view/special_skill_manager.h"
#include "battle_view/touch_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"

namespace Brevik::testing {
namespace {

using GameDefine::PlayerSkillKind;
using GameDefine::PlayerUpgradeKind;

class ScreenPartsTest : public LaneTest {};

TEST_F(ScreenPartsTest, SpecialSkillsCoolDownInGameTimeWhilePlaying) {
    MakeBattle(1, {}, {}, false);
    auto* root = eng::GameObject::Create("special_skill_root");
    for (const char* name : {"btn_frozen", "btn_tornado"}) {
        auto* b = eng::GameObject::CreateUI(name, root->transform());
        b->AddComponent<eng::ui::Button>();
    }
    auto* manager = root->AddComponent<SpecialSkillManager>();
    manager->Init(root->transform(), player, [](PlayerUpgradeKind kind) {
        return kind == PlayerUpgradeKind::FROZEN_CT ? 20.0f : 45.0f;
    });
    manager->Play();
    EXPECT_TRUE(manager->Press(PlayerSkillKind::FROZEN));
    EXPECT_FALSE(manager->Press(PlayerSkillKind::FROZEN)) << "cooling down";
    EXPECT_FALSE(manager->GetSlot(PlayerSkillKind::FROZEN)->button->interactable());
    EXPECT_FALSE(manager->Press(PlayerSkillKind::RECOVERY_HEAL)) << "no button under the root";
    manager->Tick(19.9f);
    EXPECT_FALSE(manager->Press(PlayerSkillKind::FROZEN));
    manager->Stop();
    manager->Tick(5.0f);
    EXPECT_FALSE(manager->Press(PlayerSkillKind::FROZEN)) << "stopped: the cool-down waits";
    manager->Play();
    manager->Tick(0.2f);
    EXPECT_TRUE(manager->GetSlot(PlayerSkillKind::FROZEN)->button->interactable());
    EXPECT_TRUE(manager->Press(PlayerSkillKind::FROZEN));
    EXPECT_TRUE(manager->Press(PlayerSkillKind::TORNADO));
}

TEST_F(ScreenPartsTest, TheTornadoKnocksEachMonsterOfTheSideOnce) {
    MakeBattle(1, {}, {}, false);
    std::vector<GoMonster*> spawned = {Spawn(enemy, "mon_golem"), Spawn(enemy, "mon_golem")};
    spawned.push_back(Spawn(player, "mon_golem"));  // the caster's own: untouched
    auto* object = eng::GameObject::Create("GoTornado");
    auto* tornado = object->AddComponent<GoTornado>();
    tornado->Init(enemy, 400.0f, 150.0f);
    EXPECT_FLOAT_EQ(tornado->X(), -500.0f);
    for (int i = 0; i < 200 && tornado->IsRunning(); ++i) tornado->Tick(0.05f);
    EXPECT_FALSE(tornado->IsRunning());
    EXPECT_EQ(tornado->HitCount(), 2);
    EXPECT_GE(tornado->X(), 500.0f) << "it sweeps past the tower, over the spawn point";
}

TEST_F(ScreenPartsTest, TouchPublishesOnlyWhenEnabled) {
    auto* object = eng::GameObject::Create("touch");
    auto* touch = object->AddComponent<TouchController>();
    std::vector<float> moves, zooms;
    auto a = touch->OnMove().Subscribe([&](eng::Vector3 v) { moves.push_back(v.x); });
    auto b = touch->OnZoom().Subscribe(
        [&](const std::pair<eng::Vector3, float>& z) { zooms.push_back(z.second); });
    touch->Drag(eng::Vector3(3, 0, 0));
    EXPECT_TRUE(moves.empty());
    touch->Init(true, 1, 1, 0.5f);
    touch->Drag(eng::Vector3(3, 0, 0));
    touch->Pinch(eng::Vector3(0, 0, 0), -2);
    EXPECT_EQ(moves, std::vector<float>{3});
    EXPECT_EQ(zooms, std::vector<float>{-2});
    EXPECT_FLOAT_EQ(touch->Elastic().x, 1.5f);
    touch->StopElastic();
    EXPECT_FLOAT_EQ(touch->Elastic().x, 0.0f);
}

TEST_F(ScreenPartsTest, TheTileButtonShowsTheStockAndYellowAtTheLimit) {
    TileSpawnerSettings settings;
    settings.maxCount = 10;
    TileSpawner spawner(settings, nullptr, Util::DateTime());
    auto* object = eng::GameObject::Create("btn_tile");
    auto* button = object->AddComponent<GoTileSpawnButton>();
    button->Init(&spawner, nullptr, nullptr);
    EXPECT_EQ(button->CountText(), std::to_string(spawner.GetCount()) + "/10");
    spawner.AddCharges(10);
    EXPECT_EQ(button->CountText(), "<color=yellow>10</color>/10");
    button->Init(nullptr, nullptr, nullptr);  // detached before the spawner goes
}

}  // namespace
}  // namespace Brevik::testing
