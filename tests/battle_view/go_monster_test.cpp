// Monster actors in a battle: stats, reach, strikes on skeleton keys, reactions, damage.
#include "battle_view/go_monster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/battle_skill_executor.h"
#include "battle/game_formula.h"
#include "battle/missile_manager.h"
#include "battle/monster_passive_skill.h"
#include "battle/passive_effect_set.h"
#include "battle_view/go_tornado.h"
#include "data/tile_record.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "player/game_math.h"
#include "player/saved_item_records.h"

namespace Brevik::testing {
namespace {

using GameDefine::DamageType;
using GameDefine::PassiveKind;
using RangeType = GameDefine::AttackRangeType;

// Puts monsters, bosses and towers into a stepped lane battle and checks their stats, reach,
// status reactions, damage and the blows their attack animations land. Helpers give an actor
// passives or set the gap between two fronts; a scripted random fixes the rolls. ActorRules covers
// rules that need no strike keys, while ActorStrikes first writes small skeletons to a scratch
// folder so that strikes fall at known times. In both, the battle is made before actors are
// spawned, and time moves only when a test steps or runs it. Loops over cases spawn fresh actors,
// and the strike tests also clear the old ones away.
constexpr float kFrame = 1.0f / 60.0f;

// The Self scope keeps the effect on the actor that carries it.
std::shared_ptr<MonsterPassiveSkill> Passive(PassiveKind kind, int value) {
    auto p = std::make_shared<MonsterPassiveSkill>();
    p->SetKind(kind);
    p->SetValue(value);
    p->SetApplyType(GameDefine::PassiveScope::Self);
    return p;
}

// The instance gets the actor's own effect set and the actor itself. Tests call this after the
// spawn, and the stats read next already reflect it, so those are not fixed at spawn time.
void Give(GoMonster* to, PassiveKind kind, int value) {
    to->passive().Add(std::make_shared<PassiveEffectInstance>(&to->passive(), to, Passive(kind, value)));
}

// Stands `target` (facing LEFT) so the two fronts are `gap` apart along the lane.
void StandAt(GoMonster* self, GoMonster* target, float gap) {
    const float ownFront = self->GetFrontPosition().x;
    // Signed distance from the target's front to its centre, so the target can be placed by its
    // front although SetPosition moves the centre. With the own front at 20, facing right, a gap
    // of 5 and an offset of 15, the centre lands at 40 and the front at 25. A negative gap puts
    // the front past the attacker's.
    const float targetFrontOffset = target->GetPosition().x - target->GetFrontPosition().x;
    const float sign = self->DirectionSign();
    target->SetPosition({ownFront + sign * gap + targetFrontOffset, 0, 0});
}

// Battles here use the default resources. The scripted random is installed right after the battle
// is made, before a blow could draw a roll.
class ActorRules : public LaneTest {
  protected:
    // May be called twice in a test; the second call replaces the battle, so actors of the first
    // must not be used afterwards.
    void Make(GameDefine::BattleMode mode = GameDefine::BattleMode::NORMAL) {
        MakeBattle(3, {}, {}, false, mode);
        battle->SetRandom(&random);
    }
    // A member because the battle is given its address and uses it for as long as the test steps.
    ScriptedRandom random;
};

TEST_F(ActorRules, SoulPointIsHalfTheCostRoundedToEvenAndAPvpKillPaysIt) {
    Make(GameDefine::BattleMode::PVP);
    struct Case {
        const char* id;
        int soul;  // cost 10, 15, 45
    };
    // Halves go to the even neighbour: 15 / 2 = 7.5 becomes 8, while 45 / 2 = 22.5 becomes 22.
    for (const Case c : {Case{"mon_slime", 5}, Case{"mon_goblin", 8}, Case{"mon_dragon", 22}})
        EXPECT_EQ(Spawn(enemy, c.id)->GetSoulPoint(), c.soul) << c.id;
    // Binds the player's rewards to the enemy's deaths, so it comes before the kill below.
    const auto& reward = battle->BindSoulRewards(*player, *enemy, {});
    player->GetSoulSystem()->SetSouls(0.0f);
    const float before = player->GetSoulSystem()->GetSouls();
    Spawn(enemy, "mon_goblin")->ForceDie();
    // The 8 is the goblin's soul point. It is multiplied and rounded first and the flat bonus
    // added after, so the bonus is not scaled.
    EXPECT_FLOAT_EQ(player->GetSoulSystem()->GetSouls() - before,
                    static_cast<float>(RoundToInt(reward.multiplier * 8.0f) + reward.flatBonus));
}

TEST_F(ActorRules, PvpDoublesTheHpOfEveryActor) {
    Make();
    // Keeps the number and not the actor, since the next Make replaces the battle the actor lives
    // in.
    const int normal = Spawn(enemy, "mon_knight")->MaxHP();
    Make(GameDefine::BattleMode::PVP);
    EXPECT_EQ(Spawn(enemy, "mon_knight")->MaxHP(), 2 * normal);
    EXPECT_EQ(Spawn(enemy, "mon_knight")->CurHp(), 2 * normal);
}

TEST_F(ActorRules, AttackRateBelowMinusOneGivesNothingAndZeroTheUnroundedBase) {
    Make();
    const int base = Spawn(player, "mon_goblin")->Attack();
    struct Case {
        int percent;
        int attack;
    };
    // -100 % gives a factor of 0, and -150 % would give -0.5 but is held at 0 too, so an attack
    // never turns negative. With +50 % a base of 21 gives 31.5, rounded to 32.
    for (const Case c : {Case{-100, 0}, Case{-150, 0}, Case{0, base},
                         Case{50, RoundToInt(1.5f * static_cast<float>(base))}}) {
        // A new actor per case, or the effects of earlier cases would add up.
        GoMonster* m = Spawn(player, "mon_goblin");
        // The 0 case gets no effect, so it checks the path without a bonus.
        if (c.percent != 0) Give(m, PassiveKind::AttackRateUp, c.percent);
        EXPECT_EQ(m->Attack(), c.attack) << c.percent;
    }
}

TEST_F(ActorRules, AttackSpeedDividesOnlyAboveActionSpeedOne) {
    Make();
    // Serves only to read the base interval, in milliseconds; the checks use a fresh actor per
    // case.
    GoMonster* m = Spawn(player, "mon_goblin");
    const float ms = static_cast<float>(m->Data().GetAttackSpeed());
    struct Case {
        int speedUp;
        float buff;
        float seconds;
    };
    // For a base of 1000 ms: without a buff it stays 1.0 s, even with 20 % of start speed. A buff
    // of 1 doubles the action speed, so the interval halves to 0.5 s, and only then do the 20 %
    // count as well: 800 / 2 = 400 ms, or 0.4 s.
    for (const Case c : {Case{0, 0.0f, ms * 0.001f}, Case{20, 0.0f, ms * 0.001f},
                         Case{20, 1.0f, 0.8f * ms / 2.0f * 0.001f},
                         Case{0, 1.0f, ms / 2.0f * 0.001f}}) {
        GoMonster* a = Spawn(player, "mon_goblin");
        if (c.speedUp) Give(a, PassiveKind::StartSpeedUp, c.speedUp);
        a->SetActionSpeedByBuff(c.buff);
        EXPECT_FLOAT_EQ(a->ActionSpeed(), 1.0f + c.buff);
        EXPECT_FLOAT_EQ(a->AttackSpeed(), c.seconds) << c.speedUp << " " << c.buff;
    }
}

TEST_F(ActorRules, ARaisedRangeIsRoundedAnUnraisedOneKeepsItsValue) {
    Make();
    GoMonster* plain = Spawn(player, "mon_goblin");
    const float base = plain->Data().GetAttackRange();
    EXPECT_FLOAT_EQ(plain->AttackRange(), base);
    GoMonster* raised = Spawn(player, "mon_goblin");
    // For a base of 130, 11 % more is 144.3, which is rounded to 144.
    Give(raised, PassiveKind::RangeRateUp, 11);
    EXPECT_FLOAT_EQ(raised->AttackRange(), static_cast<float>(RoundToInt(1.11f * base)));
    // Checks that the range is whole by itself, without relying on the formula above.
    EXPECT_EQ(raised->AttackRange(), std::round(raised->AttackRange()));
}

TEST_F(ActorRules, ReachIsInclusiveFacingRightStrictFacingLeftAndPastTheFrontAlwaysIn) {
    Make();
    GoMonster* right = Spawn(player, "mon_goblin");
    GoMonster* left = Spawn(enemy, "mon_goblin");
    const float reach = right->AttackRange() + 7.0f;
    // Both are goblins with the same range, and one gap serves both directions, so only the facing
    // differs in the next two checks.
    StandAt(right, left, reach);
    EXPECT_TRUE(right->IsInMonsterByAttackRange(left, 7.0f)) << "exactly at range + extra";
    EXPECT_FALSE(left->IsInMonsterByAttackRange(right, 7.0f)) << "the same gap facing LEFT";
    StandAt(right, left, reach + 1.0f);
    EXPECT_FALSE(right->IsInMonsterByAttackRange(left, 7.0f));
    // The enemy walked past the front: in reach at any distance.
    StandAt(right, left, -3000.0f);
    EXPECT_TRUE(right->IsInMonsterByAttackRange(left, 0.0f));
}

TEST_F(ActorRules, AMonsterBehindItsTowerWalksUntilItsFrontHasPassedIt) {
    Make();
    GoMonster* enemyFront = Spawn(enemy, "mon_knight");
    // The enemy stands still, so a change in the reach can come only from the goblin.
    enemyFront->Stop();
    GoMonster* m = Spawn(player, "mon_goblin");
    GoMonster* tower = player->GetLeaderMonster();
    m->SetPosition({tower->GetBackPosition().x - 200.0f, 0, 0});
    // The enemy stands past the monster's front: in reach, yet it walks on.
    enemyFront->SetPosition({m->GetPosition().x - 10.0f, 0, 0});
    // One step lets the actors find the opposing front, which the reach check without arguments
    // relies on.
    battle->Step(0.2f);
    // Both must hold at once: in reach the goblin would normally stop, and behind its tower it
    // must not.
    ASSERT_TRUE(m->IsInMonsterByAttackRange());
    ASSERT_TRUE(m->IsTowerBehind());
    const float start = m->GetPosition().x;
    Run(0.5f);
    EXPECT_GT(m->GetPosition().x, start);
    // Ample time to cover the 200 units to the tower's back. The enemy in reach then makes it
    // stand.
    Run(10.0f);
    EXPECT_FALSE(m->IsTowerBehind());
    const float stopped = m->GetPosition().x;
    EXPECT_GE(m->GetFrontPosition().x, tower->GetBackPosition().x);
    Run(1.0f);
    EXPECT_FLOAT_EQ(m->GetPosition().x, stopped) << "past its tower, it stands and fights";
}

TEST_F(ActorRules, BossesAndTowersIgnoreStunsAndKnockbacksPastTheLimitUntilItExpires) {
    Make();
    struct Case {
        const char* what;
        bool ignores;
    };
    for (const Case c : {Case{"boss", true}, Case{"tower", true}, Case{"monster", false}}) {
        SCOPED_TRACE(c.what);
        // The tower is the leader the battle already has. The other two are the same knight and
        // differ only in the boss flag, the last argument.
        GoMonster* m = std::string(c.what) == "tower"
                           ? enemy->GetLeaderMonster()
                           : enemy->GetMonsterManager()->SpawnMonster(
                                 std::make_shared<OwnedMonster>(db(), "mon_knight", 10, 0, 0),
                                 GameDefine::SummonOrigin::BoardStart, 1.0f,
                                 std::string(c.what) == "boss");
        ASSERT_NE(m, nullptr);
        // Each stun of 0.05 s is over before the next one at 0.1 s, so ten separate hits are
        // counted.
        for (int i = 0; i < 10; ++i) {
            m->Stun(0.05f);
            Run(0.1f);
        }
        // The ordinary monster counts its hits as well; the limit just has no effect on it.
        EXPECT_EQ(m->StatusHitCount(), 10);
        m->Stun(1.0f);
        EXPECT_EQ(m->IsStun(), !c.ignores) << "the 11th stun";
        // Outlasts the 1 s stun of the ordinary monster, so its knock-back is judged on its own.
        Run(1.1f);
        m->Knockback(100.0f);
        EXPECT_EQ(m->IsKnockback(), !c.ignores) << "a knock-back";
        Run(0.7f);
        m->Frozen(0.1f);
        EXPECT_TRUE(m->IsFrozen()) << "a freeze still applies";
        Run(0.7f);
        m->Pongback(60.0f);
        EXPECT_TRUE(m->IsPongAttackING()) << "a push-back still applies";
        Run(5.0f);
        // About 7.6 s have passed since the 10th stun (0.1 + 1.1 + 0.7 + 0.7 + 5.0), so the limit
        // has expired.
        m->Stun(0.5f);
        EXPECT_TRUE(m->IsStun()) << "5 s after the 10th the count is reset";
        Run(2.0f);
    }
}

TEST_F(ActorRules, AReleasedBossPastItsLimitActsAgain) {
    Make();
    GoMonster* boss = enemy->GetMonsterManager()->SpawnMonster(
        std::make_shared<OwnedMonster>(db(), "mon_knight", 10, 0, 0),
        GameDefine::SummonOrigin::BoardStart, 1.0f, true);
    // Leaves the boss room to walk left, towards the player's side.
    boss->SetPosition({300, 0, 0});
    for (int i = 0; i < 9; ++i) {
        boss->Stun(0.05f);
        Run(0.1f);
    }
    auto* tornado = eng::GameObject::Create("tornado")->AddComponent<GoTornado>();
    boss->SetTornadoAttach(tornado);
    boss->Stun(0.05f);  // the 10th, while carried: it ends with the tornado still holding it
    Run(0.2f);
    // As the release stun is dropped, its end cannot be what sets the boss going again; the walk
    // below shows that it acts without it.
    boss->SetTornadoDettach();  // its release stun is past the limit
    EXPECT_FALSE(boss->IsStun());
    const float x = boss->GetPosition().x;
    Run(0.5f);
    EXPECT_LT(boss->GetPosition().x, x) << "the boss walks on";
}

TEST_F(ActorRules, APushBackOf120HopsFor066AndRestsThenAnotherMayStart) {
    Make();
    GoMonster* m = Spawn(player, "mon_knight");
    m->SetPosition({-100, 0, 0});
    m->Knockback(50.0f);
    battle->Step(kFrame);
    ASSERT_TRUE(m->IsKnockback());
    // Read after the knock-back has moved the actor for a frame, because the push-back starts from
    // where the actor stands at that moment.
    const float start = m->GetPosition().x;
    m->Pongback(120.0f);
    EXPECT_FALSE(m->IsKnockback()) << "a push-back ends a running knock-back";
    m->Knockback(50.0f);
    EXPECT_FALSE(m->IsKnockback()) << "and blocks new ones";
    // 0.44 s up to 70 % of the way, 0.22 s down to the landing point, then 0.4 s of rest.
    Run(0.6f);
    EXPECT_GT(m->GetPosition().y, 0.0f);
    Run(0.1f);
    EXPECT_NEAR(m->GetPosition().x, start - 120.0f, 1e-3f);
    EXPECT_FLOAT_EQ(m->GetPosition().y, 0.0f);
    EXPECT_TRUE(m->IsPongAttackING());
    Run(0.3f);
    EXPECT_TRUE(m->IsPongAttackING());
    Run(0.1f);
    EXPECT_FALSE(m->IsPongAttackING());
}

TEST_F(ActorRules, AFrozenActorIsNotPushedBack) {
    Make();
    GoMonster* m = Spawn(player, "mon_knight");
    m->SetPosition({-100, 0, 0});
    m->Frozen(1.0f);
    // The push-back is dropped, not put off until the thaw.
    m->Pongback(120.0f);
    EXPECT_FALSE(m->IsPongAttackING());
    // Stays inside the 1 s freeze, so the actor cannot have moved by walking either.
    Run(0.8f);
    EXPECT_FLOAT_EQ(m->GetPosition().x, -100.0f);
}

TEST_F(ActorRules, AKnockBackStopsAtTheOwnTower) {
    Make();
    GoMonster* m = Spawn(player, "mon_knight");
    const float towerX = battle->towerPlayerTrm()->position().x;
    m->SetPosition({towerX + 100.0f, 0, 0});
    // Asks for 300 units with 100 to spare, which would aim 200 beyond the tower.
    m->Knockback(300.0f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(m->GetPosition().x, towerX);
}

TEST_F(ActorRules, AfterTheEndAReactionNeverWakesAnActor) {
    Make();
    GoMonster* m = Spawn(player, "mon_goblin");
    m->SetPosition({-300, 0, 0});
    enemy->GetLeaderMonster()->ForceDie();
    ASSERT_TRUE(battle->isGameEnd());
    m->SetWinPose();
    // The end of a stun normally sends an actor back to its routine; after the battle it must not.
    m->Stun(0.1f);
    Run(0.3f);
    // Taken 0.2 s after the stun ran out, so a wrongly woken actor would show in the 2 s that
    // follow.
    const float x = m->GetPosition().x;
    const int actions = m->ActionCount();
    Run(2.0f);
    EXPECT_FLOAT_EQ(m->GetPosition().x, x) << "a win-posed actor never walks again";
    EXPECT_EQ(m->ActionCount(), actions);
}

TEST_F(ActorRules, BlowsAroundHalfHpAndDeathPublishTheRatesOfThePart) {
    Make();
    GoMonster* m = Spawn(enemy, "mon_knight");
    std::vector<float> damaged, shown;
    // OnDamaged publishes the raw HP rate, which may leave 0 to 1, and OnUpdateHp the rate held
    // inside it. Heals go through both as well.
    auto a = m->OnDamaged().Subscribe([&](float r) { damaged.push_back(r); });
    auto b = m->OnUpdateHp().Subscribe([&](float r) { shown.push_back(r); });
    // Find a blow that takes exactly half.
    int blow = 1;
    // The blow is raised until the damage after the formula reaches half the maximum, because the
    // formula may change what a blow takes. At a maximum of 200 it stops at the first blow that
    // takes 100 or more.
    while (GameFormula::GetDamageTaken(RangeType::MELEE, DamageType::DEFAULT, blow, *m) * 2 <
           m->MaxHP())
        ++blow;
    const int taken = GameFormula::GetDamageTaken(RangeType::MELEE, DamageType::DEFAULT, blow, *m);
    // With an odd maximum no blow takes exactly half: at 101, 51 x 2 is 102. The two push-back
    // checks are then left out.
    if (taken * 2 == m->MaxHP()) {
        m->Damaged(RangeType::MELEE, DamageType::DEFAULT, blow, false);
        EXPECT_FALSE(m->IsPongAttackING()) << "exactly half: no push-back";
        m->Damaged(RangeType::MELEE, DamageType::DEFAULT, 1, false);
        EXPECT_TRUE(m->IsPongAttackING()) << "below half: one push-back";
    }
    // Ten times the maximum goes over the top from any starting HP; the HP itself stops at the
    // maximum.
    m->Heal(10 * m->MaxHP());
    EXPECT_GT(damaged.back(), 1.0f) << "a heal over the maximum publishes its raw rate";
    EXPECT_FLOAT_EQ(shown.back(), 1.0f);
    EXPECT_EQ(m->CurHp(), m->MaxHP());
    m->Damaged(RangeType::MELEE, DamageType::DEFAULT, 100 * m->MaxHP(), false);
    EXPECT_TRUE(m->IsDie());
    EXPECT_LT(damaged.back(), 0.0f) << "overkill";
    EXPECT_FLOAT_EQ(shown.back(), 0.0f);
}

TEST_F(ActorRules, AWaitingTowerThatIsHitAttacksAndIsNeverHealed) {
    // The last argument makes the towers wait, so this battle is built without Make and keeps its
    // own random.
    MakeBattle(3, {}, {}, false, GameDefine::BattleMode::NORMAL, true);
    GoMonster* tower = enemy->GetLeaderMonster();
    ASSERT_TRUE(tower->IsWaitingTower());
    int heals = 0;
    // Counts what OnDamaged publishes, from heals and blows alike.
    auto sub = tower->OnDamaged().Subscribe([&](float) { ++heals; });
    tower->Heal(50);
    EXPECT_EQ(heals, 0) << "a waiting tower is never healed";
    tower->Damaged(RangeType::MELEE, DamageType::DEFAULT, 100, false);
    EXPECT_FALSE(tower->IsWaitingTower()) << "a hit wakes it";
    // The blow has published a rate of its own, so the count starts over before the heal.
    heals = 0;
    tower->Heal(50);
    EXPECT_EQ(heals, 1) << "awake it heals";
}

TEST_F(ActorRules, ADungeonLinkSharesTheHpWithItsTile) {
    Make();
    GoMonster* fresh = Spawn(enemy, "mon_knight");
    // A tile without HP takes both numbers from the actor; one that has HP passes its own to the
    // actor.
    TileRecord unset;
    fresh->SetDungeonLink(unset);
    EXPECT_TRUE(unset.IsHpSet());
    EXPECT_EQ(unset.GetHp(), fresh->MaxHP());
    EXPECT_EQ(unset.GetMaxHp(), fresh->MaxHP());
    GoMonster* hurt = Spawn(enemy, "mon_knight");
    TileRecord saved;
    // The 999 differs from the knight's maximum on purpose of the check below: the tile's 30 HP
    // survive, its maximum is replaced, and the rate is 30 over the actor's maximum.
    saved.SetHp(30, 999);
    hurt->SetDungeonLink(saved);
    EXPECT_EQ(hurt->CurHp(), 30);
    EXPECT_FLOAT_EQ(hurt->HpRate(), 30.0f / static_cast<float>(hurt->MaxHP()));
    EXPECT_EQ(saved.GetMaxHp(), hurt->MaxHP()) << "the tile takes the actor's maximum";
}

TEST_F(ActorRules, DodgeChancesAreAPercentOfTheRoll) {
    Make();
    struct Case {
        int chance;
        float roll;
        bool dodged;
    };
    // A blow misses when the roll is at most the chance, so 30 dodges at 30 and not at 30.5.
    // Chance 0 never dodges, not even at roll 0, where that comparison alone would let it.
    for (const Case c : {Case{0, 0.0f, false}, Case{100, 100.0f, true}, Case{30, 30.0f, true},
                         Case{30, 30.5f, false}}) {
        GoMonster* m = Spawn(enemy, "mon_knight");
        if (c.chance) Give(m, PassiveKind::MeleeAvoid, c.chance);
        // Set right before the blow, so the dodge check draws this roll.
        random.script = {c.roll};
        const int hp = m->CurHp();
        m->Damaged(RangeType::MELEE, DamageType::DEFAULT, 10, false);
        EXPECT_EQ(m->CurHp() == hp, c.dodged) << c.chance << " " << c.roll;
        EXPECT_EQ(m->MissCount(), c.dodged ? 1 : 0);
    }
}

// --- strikes on the skeleton's keys ------------------------------------------------------

// Tiny skeletons named after the sample's monsters, each basic attack with its own keys.
std::string TinySkeleton(float duration, const std::string& keys) {
    // The keys go into the events list of skill_1, the basic attack, as JSON objects joined by
    // commas; an empty string leaves the list empty. A key may use the event names declared above
    // the animations. The reaction and death lengths matter to the tests: death lasts 0.5 s.
    return R"({"skeleton": {"width": 40, "height": 80},
      "bones": [{"name": "root"}, {"name": "custom_bone_1", "parent": "root", "x": 10, "y": 60}],
      "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
      "skins": {"default": {"body": {"body": {"x": 0, "y": 40, "width": 40, "height": 80}}}},
      "events": {"evt_skill": {}, "evt_ready": {}, "evt_se1": {}, "evt_se2": {}, "evt_hit": {}},
      "animations": {"idle_1": {"duration": 1}, "idle_2": {"duration": 1}, "walk": {"duration": 1},
        "run": {"duration": 1}, "hit_1": {"duration": 0.3}, "death": {"duration": 0.5},
        "skill_1": {"duration": )" +
           std::to_string(duration) + R"(, "events": [)" + keys + "]}}}";
}

// A scratch resource root, removed afterwards.
struct ArtFolder {
    // Two random numbers in the name keep test processes running side by side out of each other's
    // folder. The directory itself appears with the first Write.
    ArtFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("brevik-actor-art-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    }
    // The overload with an error code reports a failed removal through it instead of throwing,
    // which a destructor must not do.
    ~ArtFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // Creates the folders in the relative path first, since opening a file does not. Writing the
    // same path again replaces the text.
    void Write(const std::string& relative, const std::string& text) const {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Writes the skeletons in its constructor, so a class that derives from it has the files on disk
// before its next base is built.
struct TinyArt {
    TinyArt() {
        auto key = [](float t, const char* name) {
            return std::string(R"({"time": )") + std::to_string(t) + R"(, "name": ")" + name +
                   "\"}";
        };
        root.Write("Skeleton/mon_slime.skel.json", TinySkeleton(0.9f, key(0.3f, "evt_skill")));
        // Three equal keys, 0.3 s apart, so the blows fall in different frames.
        root.Write("Skeleton/mon_wolf.skel.json",
                   TinySkeleton(0.9f, key(0.2f, "evt_skill") + "," + key(0.5f, "evt_skill") +
                                          "," + key(0.8f, "evt_skill")));
        // The middle key carries another event name but strikes as well, so this goblin has three
        // strikes.
        root.Write("Skeleton/mon_goblin.skel.json",
                   TinySkeleton(0.9f, key(0.2f, "evt_skill") + "," + key(0.5f, "evt_hit") + "," +
                                          key(0.8f, "evt_skill")));
        // Neither of these two names strikes: the knight's attack plays through without a blow.
        root.Write("Skeleton/mon_knight.skel.json",
                   TinySkeleton(0.9f, key(0.2f, "evt_ready") + "," + key(0.4f, "evt_se1")));
        // Longer than the others at 1.2 s, the length the interval test divides by.
        root.Write("Skeleton/mon_paladin.skel.json", TinySkeleton(1.2f, key(0.6f, "evt_skill")));
        root.Write("Skeleton/mon_archer.skel.json", TinySkeleton(0.9f, key(0.3f, "evt_skill")));
        root.Write("Skeleton/mon_golem.skel.json", TinySkeleton(0.9f, key(0.3f, "evt_skill")));
    }
    ArtFolder root;
};

// The order of the bases matters: the files are written before LaneTest gets the folder, and as
// bases are destroyed in reverse, the folder outlives the battle that read from it.
class ActorStrikes : public TinyArt, public LaneTest {
  protected:
    ActorStrikes() : TinyArt(), LaneTest(root.path()) {}
    void SetUp() override {
        MakeBattle(5, {}, {}, false);
        battle->SetRandom(&random);
    }
    // An attacker and a target in contact, both standing still.
    std::pair<GoMonster*, GoMonster*> Pair(const char* attacker, float gap = 0.0f) {
        GoMonster* a = Spawn(player, attacker);
        GoMonster* t = Spawn(enemy, "mon_knight");
        // Stopped actors keep the gap; walking ones would change it before the strike falls.
        a->Stop();
        t->Stop();
        a->SetPosition({0, 0, 0});
        StandAt(a, t, gap);
        battle->Step(0.2f);  // front tracking
        return {a, t};
    }
    // The HP each blow took from `target` over `seconds`.
    std::vector<int> Blows(GoMonster* target, float seconds) {
        std::vector<int> blows;
        int hp = target->CurHp();
        // Rounded down to whole frames, so the window is never longer than asked for.
        const int frames = static_cast<int>(seconds / kFrame);
        for (int i = 0; i < frames; ++i) {
            battle->Step(kFrame);
            // Compares once per frame, so two blows in one frame would show as a single larger
            // one.
            if (target->CurHp() != hp) blows.push_back(hp - target->CurHp());
            hp = target->CurHp();
        }
        return blows;
    }
    ScriptedRandom random;
};

TEST_F(ActorStrikes, EveryStrikeKeyLandsItsShareOfTheAttack) {
    struct Case {
        const char* attacker;
        int strikes;  // keys that strike: evt_skill and names none of the others
    };
    for (const Case c : {Case{"mon_slime", 1}, Case{"mon_wolf", 3}, Case{"mon_goblin", 3},
                         Case{"mon_knight", 0}}) {
        SCOPED_TRACE(c.attacker);
        auto [a, t] = Pair(c.attacker);
        ASSERT_NE(a->character(), nullptr);
        EXPECT_EQ(a->StrikeCount(*a->Skills().front()), c.strikes);
        // Each strike carries an equal part of the attack, rounded: an attack of 20 over three
        // strikes gives 7 per strike. The 0 case avoids a division by zero.
        const int share =
            c.strikes ? RoundToInt(static_cast<float>(a->Attack()) / static_cast<float>(c.strikes))
                      : 0;
        // The formula is applied to the share and not to the whole attack, so rounding and defence
        // work on each blow.
        const int each = GameFormula::GetDamageTaken(RangeType::MELEE, a->Data().GetDamageType(),
                                                     share, *t);
        // An interval far above the 0.9 s animation leaves it at normal speed, so the keys fall at
        // the times written.
        a->Action(10.0f);
        // Expects the same damage once per strike, and for the knight an empty list.
        EXPECT_EQ(Blows(t, 1.2f), std::vector<int>(static_cast<std::size_t>(c.strikes), each));
        EXPECT_FALSE(a->IsActionRunning()) << "the action ends with its animation";
        t->ForceDie();
        a->ForceDie();
        // Gives the 0.5 s death animations time to finish, so the dead pair does not stand in the
        // way of the next case.
        Run(1.5f);
    }
}

TEST_F(ActorStrikes, TheBasicAttackFitsAPositiveIntervalNeverBelowTheActionSpeed) {
    struct Case {
        float interval;
        float buff;
        float scale;
    };
    // The scale is the 1.2 s animation over the interval, but at least the action speed. 1.2 / 0.8
    // = 1.5; a buff of 1 makes the action speed 2, which wins; 1.2 / 2.0 = 0.6 is raised to 1.
    // Zero and negative intervals skip the division and give 1.
    for (const Case c : {Case{0.8f, 0.0f, 1.5f}, Case{0.8f, 1.0f, 2.0f}, Case{2.0f, 0.0f, 1.0f},
                         Case{0.0f, 0.0f, 1.0f}, Case{-1.0f, 0.0f, 1.0f}}) {
        SCOPED_TRACE(c.interval);
        auto [a, t] = Pair("mon_paladin");
        a->SetActionSpeedByBuff(c.buff);
        a->Action(c.interval);
        EXPECT_FLOAT_EQ(a->ActionTimeScale(), c.scale);
        // Longer than the unscaled 1.2 s, so the slowest case has ended too.
        Run(1.3f);
        EXPECT_FALSE(a->IsActionRunning()) << "every action ends";
        t->ForceDie();
        a->ForceDie();
        Run(1.5f);
    }
}

TEST_F(ActorStrikes, AnAbandonedActionStrikesNoMore) {
    // The wolf's keys fall at 0.2, 0.5 and 0.8 s; each reaction comes after the first and
    // holds the brain for longer than the rest of the animation (a freeze of 0.2 s thaws
    // the animation itself, which then plays its later keys for nobody).
    for (const char* how : {"stun", "freeze", "push-back"}) {
        SCOPED_TRACE(how);
        auto [a, t] = Pair("mon_wolf");
        a->Action(10.0f);
        // The window closes between the keys at 0.2 and 0.5 s, so exactly one blow has landed.
        EXPECT_EQ(Blows(t, 0.3f).size(), 1u);
        if (std::string(how) == "stun") a->Stun(1.0f);
        if (std::string(how) == "freeze") a->Frozen(0.2f);
        if (std::string(how) == "push-back") a->Pongback(10.0f);
        // Checked without a step in between: the reaction drops the action at once.
        EXPECT_FALSE(a->IsActionRunning());
        // Runs to 0.95 s, past the untouched keys at 0.5 and 0.8 s. The freeze holds the animation
        // for 0.2 s, which moves its 0.5 s key to about 0.7 s, still inside the window.
        EXPECT_TRUE(Blows(t, 0.65f).empty()) << "no strike of the abandoned animation";
        t->ForceDie();
        a->ForceDie();
        Run(1.5f);
    }
}

TEST_F(ActorStrikes, MeleeReachesRangePlus20AndOneUnitFurtherOnlyLaysTheBuff) {
    for (const float extra : {0.0f, 1.0f}) {
        SCOPED_TRACE(extra);
        auto [a, t] = Pair("mon_slime");
        // Replaces the contact position from Pair before the action starts. The slack comes on top
        // of the attack range, and a gap of exactly the sum still hits.
        StandAt(a, t, a->AttackRange() + GoMonster::kMeleeReachSlack + extra);
        a->Action(10.0f);
        EXPECT_EQ(Blows(t, 1.0f).size(), extra == 0.0f ? 1u : 0u);
        t->ForceDie();
        a->ForceDie();
        Run(1.5f);
    }
}

TEST_F(ActorStrikes, ABlowGoesToTheNewFrontWhenTheOldOneDiedMeanwhile) {
    auto [a, t] = Pair("mon_slime");
    GoMonster* behind = Spawn(enemy, "mon_knight");
    behind->Stop();
    // Five units behind the first target, so it becomes the front once that one dies and is still
    // within reach.
    StandAt(a, behind, 5.0f);
    a->Action(10.0f);
    Run(0.1f);
    // Killed at 0.1 s, before the key at 0.3 s. The blow must look up its target when the key
    // falls, not when the action starts.
    t->ForceDie();
    const int hp = behind->CurHp();
    Run(0.5f);
    EXPECT_LT(behind->CurHp(), hp);
}

TEST_F(ActorStrikes, ATowerKilledWhileCarriedStillEndsTheBattleAfterItsDeath) {
    GoMonster* tower = enemy->GetLeaderMonster();
    // The delayed report depends on a death animation, so the tower must have a skeleton.
    ASSERT_NE(tower->character(), nullptr);
    auto* tornado = eng::GameObject::Create("tornado")->AddComponent<GoTornado>();
    tower->SetTornadoAttach(tornado);
    tower->Damaged(RangeType::MELEE, DamageType::DEFAULT, 100 * tower->MaxHP(), false);
    ASSERT_TRUE(tower->IsDie());
    tower->SetTornadoDettach();  // released while "death" plays: no stun replaces it
    EXPECT_FALSE(tower->IsStun());
    EXPECT_FALSE(battle->isGameEnd()) << "a tower reports after its death animation";
    // Still within the 0.5 s death animation; the next run goes to 0.9 s, past its end.
    Run(0.4f);
    EXPECT_FALSE(battle->isGameEnd());
    Run(0.5f);
    EXPECT_TRUE(battle->isGameEnd());
    // Release and death both touch the tower, yet its destruction is reported once.
    EXPECT_EQ(enemy->towerDestroyedCalls, 1);
}

TEST_F(ActorStrikes, ADeadActorTakesNoStunKnockbackOrTornado) {
    auto [a, t] = Pair("mon_slime");
    t->Damaged(RangeType::MELEE, DamageType::DEFAULT, 100 * t->MaxHP(), false);
    // Its death animation is still running, so the actor is on the field but must refuse every
    // reaction tried below.
    ASSERT_TRUE(t->IsDie());
    t->Stun(1.0f);
    t->Knockback(100.0f);
    auto* tornado = eng::GameObject::Create("tornado")->AddComponent<GoTornado>();
    t->SetTornadoAttach(tornado);
    EXPECT_FALSE(t->IsStun());
    EXPECT_FALSE(t->IsKnockback());
    EXPECT_FALSE(t->IsTornadoMode()) << "a dying leader is never picked up";
    // A live one carried off and released past its status limit still acts again.
    a->SetTornadoAttach(tornado);
    EXPECT_TRUE(a->IsTornadoMode());
    EXPECT_TRUE(a->IsStatusAttacked());
    a->SetTornadoDettach();
    // A live actor's status clears within 0.1 s of its release.
    Run(0.1f);
    EXPECT_FALSE(a->IsStatusAttacked());
}

}  // namespace
}  // namespace Brevik::testing
