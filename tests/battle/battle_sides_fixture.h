/*
 * Gives side tests a live battle plus builders for stages, teams and player sides, all on the
 * sample database of SampleDataTest. NewBattle has to come first, because Player, Record and Run
 * go through the battle pointer it sets. A test then makes its sides, calls Record on those it
 * wants to watch and advances the clock with Run. Spawns reach the recorded lists through
 * subscriptions, which the fixture holds until teardown.
 */
#pragma once
// The three real sides on the sample content: a battle of a mode with a new player's data,
// the stage of a map, and helpers to step the battle and record spawns with their times.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/battle_player_side.h"
#include "battle/enemy_stage_controller.h"
#include "battle/player_side_controller.h"
#include "battle/stage_group_progress.h"
#include "platform/rx/subscription.h"
#include "player/user_data.h"

namespace Brevik::testing {

struct SpawnRecord {
    float time = 0;
    int monsterIndex = 0;
    int soulPoint = 0;
    eng::Ref<GoMonster> actor;
};

class SidesTest : public SampleDataTest {
  protected:
    // Subscriptions go first, since their callbacks read the battle's clock through a raw pointer.
    // The null check lets a test that made no battle end normally.
    ~SidesTest() override {
        for (auto& s : subscriptions_) s.Dispose();
        if (battle) eng::Object::DestroyImmediate(battle->gameObject());
    }

    BattleMain& NewBattle(GameDefine::BattleMode mode, int seed = 11) {
        auto* object = eng::GameObject::Create("main_behaviour");
        battle = object->AddComponent<BattleMain>();
        battle->Configure(db(), seed, mode);
        // Each call of the hook appends its cleared flag, so a test can check both the result and
        // how often the end was reported.
        battle->SetEndHook([this](bool cleared) { ends.push_back(cleared); });
        return *battle;
    }
    std::shared_ptr<StageGroupProgress> Stage(
        int map, int stage, GameDefine::MapType kind = GameDefine::MapType::Story) {
        return std::make_shared<StageGroupProgress>(db(), map, stage, kind);
    }
    std::vector<std::shared_ptr<OwnedMonster>> Team(const std::vector<std::string>& ids,
                                                    int level = 10) {
        std::vector<std::shared_ptr<OwnedMonster>> team;
        for (const auto& id : ids)
            team.push_back(std::make_shared<OwnedMonster>(db(), id, level, 0, 0));
        return team;
    }
    std::vector<std::shared_ptr<MonsterSaveEntry>> Entries(const std::vector<std::string>& ids,
                                                           int level = 10) {
        std::vector<std::shared_ptr<MonsterSaveEntry>> team;
        // Uids run from 100 in list order, so a team with the same id twice still holds two
        // distinct entries.
        std::int64_t uid = 100;
        for (const auto& id : ids)
            team.push_back(std::make_shared<MonsterSaveEntry>(db(), uid++, id, level, 0, 0));
        return team;
    }
    std::unique_ptr<BattlePlayerSide> Player(const StageGroupProgress& progress,
                                             std::vector<std::string> ids) {
        return std::make_unique<BattlePlayerSide>(*battle, user, progress, Team(ids), nullptr,
                                                  eng::Vector3(-500, 0, 0), nullptr, nullptr);
    }
    GoMonster* Spawn(BattleSideController* side, const std::string& id, int level = 10) {
        auto monster = std::make_shared<OwnedMonster>(db(), id, level, 0, 0);
        return side->GetMonsterManager()->SpawnMonster(
            monster, GameDefine::SummonOrigin::BoardStart, 1.0f, false);
    }
    // Every spawn of the side from now on, with the battle clock.
    std::vector<SpawnRecord>& Record(BattleSideController& side) {
        // The callback and records_ share ownership of the list, so the returned reference stays
        // valid when later calls make records_ grow.
        auto list = std::make_shared<std::vector<SpawnRecord>>();
        records_.push_back(list);
        BattleMain* b = battle;
        subscriptions_.push_back(
            side.GetMonsterManager()->GetSpawnObservable().Subscribe([list, b](GoMonster* m) {
                list->push_back({b->gameTime(), m->GetMonsterIndex(), 0, m});
            }));
        return *list;
    }
    void Run(float seconds, float step = 1.0f / 60.0f) {
        // Adding 0.5 rounds to the nearest frame: one second at the default step is 60 frames even
        // if the float division lands just under 60.
        const int frames = static_cast<int>(seconds / step + 0.5f);
        for (int i = 0; i < frames; ++i) battle->Step(step);
    }
    int IndexOf(const std::string& id) const {
        return OwnedMonster(db(), id, 1, 0, 0).GetMonsterIndex();
    }

    UserData user;
    BattleMain* battle = nullptr;
    std::vector<bool> ends;

  private:
    std::vector<std::shared_ptr<std::vector<SpawnRecord>>> records_;
    std::vector<eng::rx::Subscription> subscriptions_;
};

}  // namespace Brevik::testing
