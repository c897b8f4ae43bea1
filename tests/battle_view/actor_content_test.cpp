// The sample's battle art: every monster's skeleton, its skills' animations and strike keys,
// and every effect and template the actors name.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "battle_view/go_monster.h"
#include "battle_view/skeleton_character.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/box_collider_2d.h"
#include "platform/resources/game_object_template.h"
#include "platform/resources/resources.h"
#include "platform/runtime/runtime.h"
#include "platform/skel/skel.h"

namespace Brevik::testing {
namespace {

// Reads a master table from the source tree. A file that cannot be opened makes the parse throw,
// so a wrong table name fails the test instead of passing over zero rows.
nlohmann::json Rows(const char* table) {
    std::ifstream in(std::string(BREVIK_SOURCE_DIR) + "/content/masterdb/" + table + ".json");
    return nlohmann::json::parse(in);
}

class ActorContent : public ::testing::Test {
  protected:
    // The runtime is built in the initialiser list, so it already exists when the types are
    // registered. Options is static because it runs before the fixture's members are ready.
    ActorContent() : rt(Options()) { GoMonster::RegisterTypes(); }
    static eng::RuntimeOptions Options() {
        eng::RuntimeOptions o;
        o.clock = std::make_shared<eng::ManualClock>();
        o.resourcesPath = BREVIK_SOURCE_DIR "/assets/Resources";
        return o;
    }
    eng::Runtime rt;
};

TEST_F(ActorContent, EveryMonsterHasItsSkeletonAnimationsAndStrikeKeys) {
    // Keyed by SkillId, since the monster rows name their skills by id.
    nlohmann::json skills;
    for (const auto& row : Rows("MonsterSkillMaster")) skills[row.at("SkillId").get<std::string>()] = row;
    for (const auto& m : Rows("MonsterMaster")) {
        const std::string name = m.at("ResourceName");
        SCOPED_TRACE(name);
        auto asset = eng::Resources::Load<eng::skel::SkeletonDataAsset>("Skeleton/" + name);
        ASSERT_NE(asset, nullptr);
        auto* c = eng::GameObject::Create(name)->AddComponent<SkeletonCharacter>();
        c->Init(asset, "", nullptr);
        // Checks that would lead to a null pointer further down use ASSERT; the rest use EXPECT,
        // so one run lists every missing animation of a skeleton.
        ASSERT_NE(c->collider(), nullptr);
        EXPECT_GT(c->collider()->size().x, 0.0f);
        EXPECT_GT(c->collider()->size().y, 0.0f);
        const auto data = asset->GetSkeletonData();
        for (const char* a : {"idle_1", "idle_2", "walk", "run", "hit_1", "death"})
            EXPECT_NE(data->FindAnimation(a), nullptr) << a;
        for (const char* column : {"SkillDefault", "Skill1", "Skill2"}) {
            // An absent column reads as empty text, the same as a slot without a skill.
            const std::string id = m.value(column, "");
            if (id.empty()) continue;
            ASSERT_TRUE(skills.contains(id)) << id;
            const auto& skill = skills.at(id);
            const auto* anim = data->FindAnimation(skill.at("Animation").get<std::string>());
            ASSERT_NE(anim, nullptr) << id;
            // Any event other than the three named below counts as a strike: an animation with
            // evt_ready, evt_se1 and one more event has one strike.
            int strikes = 0;
            for (const auto& key : anim->events())
                if (key.name() != "evt_ready" && key.name() != "evt_se1" && key.name() != "evt_se2")
                    ++strikes;
            // A skill with a rate of 0 may do without a strike key; one with a positive rate would
            // never land its hit without it.
            if (skill.at("SkillRate").get<int>() > 0) {
                EXPECT_GT(strikes, 0) << id;
            }
        }
    }
}

TEST_F(ActorContent, EveryEffectAndTemplateTheActorsNameExists) {
    // These paths are fixed; the effects of the skill rows join them below. A set, so an effect
    // shared by several skills is loaded and reported once.
    std::set<std::string> paths = {"Battle/GoMonster", "Battle/coin", "Battle/GoDamageText",
                                   "Effect/fx_stun", "Effect/fx_frozen", "Effect/fx_heal",
                                   "Effect/fx_tower_effect", "Effect/fx_tower_destroy",
                                   "Effect/fx_spawn"};
    for (const auto& row : Rows("MonsterSkillMaster")) {
        for (const char* column : {"FxReady", "FxHit"}) {
            const std::string fx = row.value(column, "");
            if (!fx.empty()) paths.insert("Effect/" + fx);
        }
    }
    for (const auto& path : paths)
        EXPECT_NE(eng::Resources::Load<eng::GameObjectTemplate>(path), nullptr) << path;
}

}  // namespace
}  // namespace Brevik::testing
