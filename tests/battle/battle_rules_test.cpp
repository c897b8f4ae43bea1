// Damage formula, passives, status effects and the skill executor on actors of a lane.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/battle_fixture.h"
#include "battle/battle_skill_executor.h"
#include "battle/game_formula.h"
#include "battle/monster_skill.h"
#include "battle/passive_effect_set.h"
#include "battle/status_effect_list.h"
#include "data/localize_manager.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "player/game_math.h"
#include "player/saved_item_records.h"
#include "player/treasure_progress.h"

namespace Brevik::testing {
namespace {

using GameDefine::AttackRangeType;
using GameDefine::DamageType;
using GameDefine::PassiveKind;

// Builds a bare passive for one test. An applyTime of 0 makes it permanent, condition is the HP
// percentage under which the HpUnder kinds count, and team picks Team or Self scope. The apply
// target is not set here, so a test that needs one sets it on the result.
std::shared_ptr<MonsterPassiveSkill> Passive(PassiveKind kind, int value, int value2 = 0,
                                             float applyTime = 0.0f, int condition = 0,
                                             bool team = true) {
    auto p = std::make_shared<MonsterPassiveSkill>();
    p->SetKind(kind);
    p->SetValue(value);
    p->SetSkillValue2(value2);
    p->SetApplyTime(applyTime);
    p->SetConditionValue(condition);
    p->SetApplyType(team ? GameDefine::PassiveScope::Team : GameDefine::PassiveScope::Self);
    return p;
}

// Wraps the passive in a new PassiveEffectInstance on every call and adds it straight to the
// receiver's set. Two calls therefore never share an instance or its timer; a test about sharing
// builds one instance itself and adds it to both sets. The source matters because the set counts
// by the source's species.
void Give(GoMonster* to, GoMonster* source, std::shared_ptr<MonsterPassiveSkill> passive) {
    to->passive().Add(std::make_shared<PassiveEffectInstance>(&source->passive(), source, passive));
}

// Each test starts with a new battle whose random source is the scripted one, so a test can decide
// a roll by filling random.script just before the call that rolls.
class BattleRules : public LaneTest {
  protected:
    void SetUp() override {
        MakeBattle(7, {}, {}, false);
        // The battle gets a pointer to the fixture's member, and only the battle just made gets
        // it, so this has to follow MakeBattle. A test that makes a second battle and wants
        // scripted rolls must call SetRandom again.
        battle->SetRandom(&random);
    }
    ScriptedRandom random;
};

TEST_F(BattleRules, DamageTakenCombinesReductions) {
    GoMonster* target = Spawn(enemy, "mon_slime");
    const int def = target->Def();
    // The expected value is worked out from the spawned monster's own defence, so the test holds
    // when its data changes. A defence of 25 would give 100 / 125 x 1000 = 800.
    const int base = RoundToInt(100.0f / static_cast<float>(def + 100) * 1000.0f);
    struct Case {
        const char* name;
        AttackRangeType range;
        DamageType type;
        std::vector<std::pair<PassiveKind, int>> passives;
        int expected;
    };
    // In the row with two reductions, the larger counts in full and the smaller by half: 40 + 10 /
    // 2 = 45 %. With a base of 800 that cuts 360 and leaves 440. In the cap row 70 plus even half
    // of 50 is 95 %, so the cap holds the cut to 800 of 1000.
    const std::vector<Case> cases = {
        {"DEFAULT ignores defence", AttackRangeType::MELEE, DamageType::DEFAULT, {}, 1000},
        {"physical through defence", AttackRangeType::MELEE, DamageType::PHYSICAL, {}, base},
        // 0.01 x 30 is just under 0.3 in single precision: 299 are cut.
        {"melee reduction",
         AttackRangeType::MELEE,
         DamageType::DEFAULT,
         {{PassiveKind::MeleeReduce, 30}},
         701},
        {"larger type counts in full",
         AttackRangeType::RANGE,
         DamageType::PHYSICAL,
         {{PassiveKind::RangeReduce, 10}, {PassiveKind::PhysicalReduce, 40}},
         base - static_cast<int>(std::floor(0.45f * static_cast<float>(base)))},
        {"80 % cap",
         AttackRangeType::SPLASH,
         DamageType::DEFAULT,
         {{PassiveKind::SplashReduce, 70}, {PassiveKind::StartDamageReduce, 50}},
         200},
    };
    for (const auto& c : cases) {
        // One target serves all cases, so each case has to start from an empty set. This also
        // drops whatever the monster held from its spawn, which would shift the first two rows.
        target->passive().Clear();
        GoMonster* source = target;
        for (const auto& [kind, value] : c.passives) Give(target, source, Passive(kind, value));
        EXPECT_EQ(GameFormula::GetDamageTaken(c.range, c.type, 1000, *target), c.expected)
            << c.name;
    }
    // The low-HP reduction counts only under its threshold, with the other reductions.
    target->passive().Clear();
    // The value 40 is the reduction in percent and the last argument, 50, is the HP percentage it
    // has to fall under.
    Give(target, target, Passive(PassiveKind::HpUnderDamageReduce, 40, 0, 0.0f, 50));
    EXPECT_EQ(
        GameFormula::GetDamageTaken(AttackRangeType::MELEE, DamageType::DEFAULT, 1000, *target),
        1000)
        << "full HP: off";
    // DEFAULT damage ignores defence and the reduction is still off at full HP, so exactly this
    // amount is lost and HP ends just under half: of 200, 101 go and 99 stay. Dealing only MaxHP /
    // 2 could stop right on the threshold.
    target->Damaged(AttackRangeType::MELEE, DamageType::DEFAULT, target->MaxHP() / 2 + 1, false);
    ASSERT_FALSE(target->IsDie());
    // 0.01 x 40 is just under 0.4 in single precision: 399 are cut.
    EXPECT_EQ(
        GameFormula::GetDamageTaken(AttackRangeType::MELEE, DamageType::DEFAULT, 1000, *target),
        601)
        << "under half: 40 % off";
    // The two add up in full here, unlike the larger-and-half rule between range and type: 40 + 20
    // = 60 %. In single precision 0.01 x 60 is just under 0.6, so 599 are cut and 401 are left.
    Give(target, target, Passive(PassiveKind::MeleeReduce, 20));
    EXPECT_EQ(
        GameFormula::GetDamageTaken(AttackRangeType::MELEE, DamageType::DEFAULT, 1000, *target),
        401)
        << "added to the range's reduction";
    // Full HP and an empty set bring the target back to its starting state, so that the 50 % added
    // next is the only reduction in the last check.
    target->Heal(target->MaxHP());
    target->passive().Clear();
    // 2.5 rounds to 2 (halves to even) on DEFAULT damage with a 50 % cut: 5 - floor(2.5) = 3.
    Give(target, target, Passive(PassiveKind::MeleeReduce, 50));
    EXPECT_EQ(GameFormula::GetDamageTaken(AttackRangeType::MELEE, DamageType::DEFAULT, 5, *target),
              3);
}

// The getters are read right after each change, without a Tick between, so both the species rule
// and the HP condition have to be worked out when the value is asked for.
TEST_F(BattleRules, PassiveSetsCountSpeciesOnceAndFollowConditions) {
    GoMonster* holder = Spawn(player, "mon_goblin");
    GoMonster* a1 = Spawn(player, "mon_wolf");
    GoMonster* a2 = Spawn(player, "mon_wolf");
    GoMonster* b = Spawn(player, "mon_archer");
    // Runs after all four spawns, so nothing the holder has received by then can add to the sums
    // checked below.
    holder->passive().Clear();
    // a1 and a2 are different monsters with separate instances, but both are wolves, so their two
    // tens count as 10. The archer is another species and brings the sum to 20.
    Give(holder, a1, Passive(PassiveKind::AttackUp, 10));
    Give(holder, a2, Passive(PassiveKind::AttackUp, 10));
    EXPECT_EQ(holder->passive().GetAttackUp(), 10) << "same species counts once";
    Give(holder, b, Passive(PassiveKind::AttackUp, 10));
    EXPECT_EQ(holder->passive().GetAttackUp(), 20);

    // A value of 50 becomes a rate of 0.5, and the final 50 is the HP percentage under which it
    // counts.
    Give(holder, holder, Passive(PassiveKind::HpUnderAttackRateUp, 50, 0, 0.0f, 50));
    EXPECT_FLOAT_EQ(holder->passive().GetAttackRateUp(), 0.0f) << "full HP: off";
    holder->Damaged(AttackRangeType::MELEE, DamageType::DEFAULT, holder->MaxHP() / 2 + 1, false);
    EXPECT_FLOAT_EQ(holder->passive().GetAttackRateUp(), 0.5f) << "under half: on";
    // About half the HP is missing, so healing by the whole maximum overshoots and has to be held
    // at MaxHP. The passive stays in the set; only its condition fails again.
    holder->Heal(holder->MaxHP());
    EXPECT_FLOAT_EQ(holder->passive().GetAttackRateUp(), 0.0f);
    EXPECT_EQ(holder->CurHp(), holder->MaxHP()) << "a heal never passes the maximum";

    // The second value is a stun time in milliseconds, so 1500 reads as 1.5 seconds. The 800 from
    // the other kind is not added, which would give 2.3.
    Give(holder, holder, Passive(PassiveKind::StunUp, 5, 1500));
    Give(holder, holder, Passive(PassiveKind::StartStunUp, 5, 800));
    EXPECT_FLOAT_EQ(holder->passive().GetStunTime(), 1.5f);
}

TEST_F(BattleRules, TimedPassiveExpiresForEveryHolder) {
    GoMonster* source = Spawn(player, "mon_goblin");
    GoMonster* mate = Spawn(player, "mon_wolf");
    source->passive().Clear();
    mate->passive().Clear();
    // The same instance goes into both sets, with the source's set named as its owner. Only that
    // set is ticked below, yet the shared timer has to end the effect for the team-mate as well.
    auto instance = std::make_shared<PassiveEffectInstance>(
        &source->passive(), source, Passive(PassiveKind::StartDefUp, 7, 0, 5.0f));
    source->passive().Add(instance);
    mate->passive().Add(instance);
    auto permanent = std::make_shared<PassiveEffectInstance>(&source->passive(), source,
                                                             Passive(PassiveKind::DefenceUp, 3));
    source->passive().Add(permanent);
    mate->passive().Add(permanent);
    // 299 frames are about 4.98 of the 5 seconds, so the timed 7 and the permanent 3 still make
    // 10. Two more frames reach about 5.02. Frame 300 falls right on the limit, where summed
    // single-precision steps could go either way, so no check is made there.
    for (int i = 0; i < 299; ++i) source->passive().Tick(1.0f / 60.0f);
    EXPECT_EQ(mate->passive().GetDefenceUp(), 10);
    for (int i = 0; i < 2; ++i) source->passive().Tick(1.0f / 60.0f);
    EXPECT_EQ(mate->passive().GetDefenceUp(), 3) << "expired for the team-mate too";
    EXPECT_EQ(source->passive().GetDefenceUp(), 3);
    source->passive().Tick(100.0f);
    EXPECT_EQ(mate->passive().GetDefenceUp(), 3) << "ApplyTime 0 never expires";
}

TEST_F(BattleRules, ATimedPassiveHeldOnlyByItsSetExpiresSafely) {
    GoMonster* source = Spawn(player, "mon_goblin");
    source->passive().Clear();
    // No other holder: expiring frees the instance while its own Tick runs.
    Give(source, source, Passive(PassiveKind::StartDefUp, 7, 0, 0.5f));
    EXPECT_EQ(source->passive().GetDefenceUp(), 7);
    // 40 frames are about 0.67 seconds, past the 0.5 of the passive. It ends part of the way
    // through, and the remaining ticks run over a set that no longer holds it.
    for (int i = 0; i < 40; ++i) source->passive().Tick(1.0f / 60.0f);
    EXPECT_EQ(source->passive().GetDefenceUp(), 0);
}

// Every row gets the same SkillId, so the effects in these tests differ only by kind, value and
// time. The value is a percentage: ATK_UP 20 reads back as a rate of 0.2.
AutoGenerated::DB::MonsterSpecialSkillMaster Special(const char* kind, int value, float time) {
    AutoGenerated::DB::MonsterSpecialSkillMaster m{};
    m.SkillId = "test";
    m.SkillType = kind;
    m.SkillValue = value;
    m.ApplyTime = time;
    m.ApplyTarget = "Me";
    m.FxApplyPos = "CENTER";
    return m;
}

// Counts only direct children of the monster's object. The zero-length runtime tick has to come
// first: an effect destroyed earlier in the same frame would otherwise still be among the
// children. It passes no time, so running timers are not moved.
int LoopEffects(GoMonster* m, const std::string& name) {
    eng::Runtime::Current()->Tick(0.0f);  // destroyed objects leave at the end of a frame
    int n = 0;
    for (int i = 0; i < m->gameObject()->childCount(); ++i) {
        auto* child = m->gameObject()->GetChildObject(i);
        if (child->name() == name && !child->isBeingDestroyed()) ++n;
    }
    return n;
}

// Effects of one kind with different values run side by side with their own timers, while the
// getter returns the strongest one still running. They share a single loop object, which has to
// outlast the effect that ends first.
TEST_F(BattleRules, StatusEffectsCoexistRestartAndHandOnTheirLoop) {
    GoMonster* m = Spawn(player, "mon_goblin");
    auto s20 = std::make_shared<SpecialSkillState>(Special("ATK_UP", 20, 2.0f), m);
    auto s30 = std::make_shared<SpecialSkillState>(Special("ATK_UP", 30, 4.0f), m);
    m->AddBuff(s20);
    m->AddBuff(s30);
    // The 20 and the 30 are both active, but the rate is 0.3 and not their sum of 0.5.
    EXPECT_FLOAT_EQ(m->status().GetAttackRate(), 0.3f);
    EXPECT_EQ(LoopEffects(m, "fx_buff_attack_up_loop"), 1);
    m->status().Tick(2.0f);  // the 20 ends, its loop object stays with the 30
    EXPECT_FLOAT_EQ(m->status().GetAttackRate(), 0.3f);
    EXPECT_EQ(LoopEffects(m, "fx_buff_attack_up_loop"), 1);
    m->status().Tick(2.0f);
    EXPECT_FLOAT_EQ(m->status().GetAttackRate(), 0.0f);
    EXPECT_EQ(LoopEffects(m, "fx_buff_attack_up_loop"), 0);

    // The state has already run out once, so adding it again must start its two seconds from the
    // beginning.
    m->AddBuff(s20);
    m->status().Tick(1.5f);
    m->AddBuff(s20);  // same kind and value: a fresh timer
    EXPECT_EQ(m->status().Count(), 1);
    // By now 2.5 seconds have passed since the first add, longer than the effect's 2.0. It is
    // still active because the second add restarted the timer, of which 1.0 is used.
    m->status().Tick(1.0f);
    EXPECT_FLOAT_EQ(m->status().GetAttackRate(), 0.2f);

    // The stronger effect is also the shorter one, so the speed falls to the weaker effect when it
    // ends: 0.8, then 0.5 after two seconds, then 0 after four.
    m->AddBuff(std::make_shared<SpecialSkillState>(Special("FAST", 80, 2.0f), m));
    m->AddBuff(std::make_shared<SpecialSkillState>(Special("FAST", 50, 4.0f), m));
    EXPECT_FLOAT_EQ(m->BuffSpeed(), 0.8f);
    m->status().Tick(2.0f);
    EXPECT_FLOAT_EQ(m->BuffSpeed(), 0.5f);
    m->status().Tick(2.0f);
    EXPECT_FLOAT_EQ(m->BuffSpeed(), 0.0f);

    m->AddBuff(std::make_shared<SpecialSkillState>(Special("DEF_UP", 30, 2.0f), m));
    EXPECT_FLOAT_EQ(m->status().GetDefenceRate(), 0.0f) << "DEF_UP makes no effect";
}

// SkillRate is in thousandths: 1000 passes the amount on unchanged and 0 deals nothing. All other
// fields stay zero, so a row has no splash, stun, knockback or critical rate until a test sets it.
AutoGenerated::DB::MonsterSkillMaster SkillRow(int skillRate) {
    AutoGenerated::DB::MonsterSkillMaster m{};
    m.SkillId = "test_skill";
    m.SkillRate = skillRate;
    return m;
}

TEST_F(BattleRules, HealBuffTakesTheCastersMaximumAndStunsDoNotStack) {
    GoMonster* caster = player->GetLeaderMonster();
    caster->SetEffectMode(2000);
    GoMonster* receiver = Spawn(player, "mon_goblin");
    receiver->passive().Clear();
    // DEFAULT damage of one less than the maximum leaves the receiver alive with 1 HP. That makes
    // room for the whole heal, which would otherwise be cut at the receiver's own maximum.
    receiver->Damaged(AttackRangeType::MELEE, DamageType::DEFAULT, receiver->MaxHP() - 1, false);
    ASSERT_FALSE(receiver->IsDie());
    const int hurt = receiver->CurHp();
    // The apply time is 0 and no Tick follows, so the heal has to take effect inside AddBuff.
    receiver->AddBuff(std::make_shared<SpecialSkillState>(Special("HEAL", 10, 0.0f), caster));
    EXPECT_EQ(receiver->CurHp() - hurt, 200) << "10 % of the caster's 2,000";

    GoMonster* victim = Spawn(enemy, "mon_slime");
    victim->Stop();
    auto row = SkillRow(1000);
    // Chances of 100 make both effects certain, so the test does not depend on the rolls.
    row.StunProb = 100;
    row.StunTime = 3.0f;
    row.KnockbackProb = 100;
    row.KnockbackPower = 40;
    MonsterSkill skill(receiver, row, 0, 0, db());
    // The victim has to be stunned before the hit, as the test is about what a second stun does.
    // Its position is also read before the hit, to show afterwards that the knockback moved it.
    victim->Stun(1.0f);
    const float x = victim->GetPosition().x;
    battle->battleFunc().ApplyStatusHit(victim, skill);
    EXPECT_TRUE(victim->IsKnockback()) << "a stunned victim can still be knocked back";
    // 1.5 seconds is past the first stun of 1.0 but well short of the skill's 3.0, so the victim
    // would still be stunned if the hit had replaced or extended the time.
    victim->Tick(1.5f);
    EXPECT_FALSE(victim->IsStun()) << "no new stun time on a stunned victim";
    EXPECT_NE(victim->GetPosition().x, x);
}

// The checks run one after another on the same victim, each against the HP read just before it.
// Together they take 9 + 50 + 75 = 134 HP, so the victim needs more than that; a weaker monster
// would make the later differences too small.
TEST_F(BattleRules, ExecutorSplitsHitsSplashesAndRollsCriticals) {
    GoMonster* owner = Spawn(player, "mon_goblin");
    GoMonster* victim = Spawn(enemy, "mon_slime");
    auto& executor = battle->battleFunc();
    auto skill = std::make_shared<MonsterSkill>(owner, SkillRow(1000), 0, 0, db());
    victim->passive().Clear();
    const int hp = victim->CurHp();
    // The arguments after the skill are a delay of 0, three hits and 0.1 seconds between them. 10
    // / 3 is cut to 3 per hit and the remaining 1 is not dealt: 3 inside this call, then 3 for
    // each of the two ticks.
    executor.StartHit(victim->GetCenterPosition(), AttackRangeType::MELEE, DamageType::DEFAULT, 10,
                      victim, enemy->GetMonsterManager(), skill, 0.0f, 3, 0.1f);
    EXPECT_EQ(hp - victim->CurHp(), 3) << "the first hit lands at once";
    executor.Tick(0.1f);
    executor.Tick(0.1f);
    EXPECT_EQ(hp - victim->CurHp(), 9) << "10 in 3 hits: 3 each";

    // Critical at CriticalRate 0 and no passive: counts at rate 1, never 0.
    auto crit = std::make_shared<MonsterSkill>(owner, SkillRow(1000), 0, 0, db());
    crit->SetCriticalProb(100);
    // One scripted roll of 0 against a chance of 100 makes the hit critical. The script is filled
    // again before the next critical for the same reason.
    random.script = {0.0f};
    const int before = victim->CurHp();
    executor.HitTarget(victim->GetCenterPosition(), AttackRangeType::MELEE, DamageType::DEFAULT,
                       victim, 50, *crit, 1.0f);
    EXPECT_EQ(before - victim->CurHp(), 50);

    // 2 in 3 hits: 0 each, nothing lost.
    const int steady = victim->CurHp();
    // 2 / 3 is cut to 0, and such a hit deals nothing; it is not raised to a minimum of 1.
    executor.StartHit(victim->GetCenterPosition(), AttackRangeType::MELEE, DamageType::DEFAULT, 2,
                      victim, enemy->GetMonsterManager(), skill, 0.0f, 3, 0.1f);
    executor.Tick(0.1f);
    executor.Tick(0.1f);
    EXPECT_EQ(victim->CurHp(), steady);

    // CriticalRate 150 sends 1.5 times the amount.
    owner->passive().Clear();
    auto row150 = SkillRow(1000);
    row150.CriticalRate = 150;
    auto crit150 = std::make_shared<MonsterSkill>(owner, row150, 0, 0, db());
    crit150->SetCriticalProb(100);
    random.script = {0.0f};
    const int full = victim->CurHp();
    executor.HitTarget(victim->GetCenterPosition(), AttackRangeType::MELEE, DamageType::DEFAULT,
                       victim, 50, *crit150, 1.0f);
    EXPECT_EQ(full - victim->CurHp(), 75);

    // SkillRate 0 lays nothing and deals nothing.
    auto none = std::make_shared<MonsterSkill>(owner, SkillRow(0), 0, 0, db());
    const int still = victim->CurHp();
    executor.HitTarget(victim->GetCenterPosition(), AttackRangeType::MELEE, DamageType::DEFAULT,
                       victim, 50, *none, 1.0f);
    EXPECT_EQ(victim->CurHp(), still);
}

// The first part gives the skill a splash range and expects each of the four victims in it to lose
// 70 of 100. The second uses a row without splash, where the missile needs a target near the point
// it lands on.
TEST_F(BattleRules, SplashOfFourTakesSevenTenthsAndAFarMissileMisses) {
    GoMonster* owner = Spawn(player, "mon_goblin");
    std::vector<GoMonster*> victims;
    for (int i = 0; i < 4; ++i) {
        victims.push_back(Spawn(enemy, "mon_slime"));
        // DEFAULT damage already ignores defence; clearing the passives removes the reductions
        // too, so the lost HP shows the splash share alone.
        victims.back()->passive().Clear();
    }
    auto row = SkillRow(1000);
    row.SplashRange = 10.0f;
    auto splash = std::make_shared<MonsterSkill>(owner, row, 0, 0, db());
    std::vector<int> before;
    for (auto* v : victims) before.push_back(v->CurHp());
    battle->battleFunc().MissileHitAt(DamageType::DEFAULT, 100, victims[0]->GetCenterPosition(),
                                      enemy->GetMonsterManager(), *splash);
    for (std::size_t i = 0; i < victims.size(); ++i)
        EXPECT_EQ(before[i] - victims[i]->CurHp(), 70) << i;

    auto single = std::make_shared<MonsterSkill>(owner, SkillRow(1000), 0, 0, db());
    // The point is taken from the first victim before the others are moved onto its position. With
    // all four in one place none is nearer than 60 units, so reading the HP of the first is
    // enough.
    const eng::Vector3 far = victims[0]->GetCenterPosition() + eng::Vector3(-60, 0, 0);
    // The tower stands further away still: the nearest is 60 units off, a miss.
    for (auto* v : victims) v->SetPosition(victims[0]->GetPosition());
    const int hp = victims[0]->CurHp();
    battle->battleFunc().MissileHitAt(DamageType::DEFAULT, 100, far, enemy->GetMonsterManager(),
                                      *single);
    EXPECT_EQ(victims[0]->CurHp(), hp);
}

// A roll equal to the chance still succeeds: 30 halves to 15, so 15.0 stuns and 15.1 does not. For
// 25 the roll of 12.4 is the telling one, as it would succeed against 12.5 or 13 and fails only
// against 12.
TEST_F(BattleRules, BossHalvesStunAndKnockbackChancesRoundingHalvesToEven) {
    GoMonster* owner = Spawn(player, "mon_goblin");
    owner->passive().Clear();
    auto boss = std::make_shared<OwnedMonster>(db(), "mon_ogre", 10, 0, 0);
    GoMonster* target = enemy->GetMonsterManager()->SpawnMonster(
        boss, GameDefine::SummonOrigin::BoardStart, 1.0f, true);
    // The halving applies to bosses, so the expected values mean nothing if the spawned monster is
    // not one.
    ASSERT_TRUE(target->isBoss());
    struct Case {
        int prob;
        float roll;
        bool stuns;
    };
    // 27 and 23 halve to 13.5 and 11.5, which round to 14 and 12 (a cut would give 13 and
    // 11); 25 halves to 12.5, which rounds to the even 12.
    for (const Case c : {Case{30, 15.0f, true}, Case{30, 15.1f, false}, Case{25, 12.0f, true},
                         Case{25, 12.4f, false}, Case{27, 14.0f, true}, Case{27, 14.1f, false},
                         Case{23, 12.0f, true}, Case{23, 12.1f, false}}) {
        auto row = SkillRow(1000);
        row.StunProb = c.prob;
        row.KnockbackProb = c.prob;
        MonsterSkill skill(owner, row, 0, 0, db());
        // Each call gets its own script with the same roll, so stun and knockback are held to the
        // same limit independently of each other.
        random.script = {c.roll};
        EXPECT_EQ(skill.RollStun(random, target, 0.5f), c.stuns) << c.prob << " at " << c.roll;
        random.script = {c.roll};
        EXPECT_EQ(skill.RollKnockback(random, target, 0.5f), c.stuns)
            << "knockback " << c.prob << " at " << c.roll;
    }
}

}  // namespace
}  // namespace Brevik::testing

namespace Brevik::testing {
namespace {

class FormulaOnSample : public SampleDataTest {};

TEST_F(FormulaOnSample, BattleRateAndPvpBonuses) {
    const GameFormula formula(db());
    // Nothing eligible: only the skill upgrades at level 1 count, 5 x (2 + 1 + 1).
    EXPECT_EQ(formula.GetBattleRate({}, {}, {}, {}), 20);
    struct Case {
        float seconds;
        bool win;
        float expected;
    };
    // The bonus rewards a quick win and a late loss. A win has the full 0.2 at 10 seconds and
    // nothing from 120 on; a loss has nothing at 10 and the full 0.2 at 300.
    for (const Case c : {Case{10, true, 0.2f}, Case{120, true, 0.0f}, Case{300, true, 0.0f},
                         Case{10, false, 0.0f}, Case{300, false, 0.2f}})
        EXPECT_NEAR(formula.GetPvpTimeBonus(c.seconds, c.win), c.expected, 1e-6f)
            << c.seconds << (c.win ? " won" : " lost");
    // Halfway up the ramp for a loss, which gives 0.1. The full bonus comes at 300 and the ramp is
    // 280 seconds long, so it begins at 20; the 10 seconds in the table lie before it and are held
    // at 0.
    EXPECT_NEAR(formula.GetPvpTimeBonus(160, false), 0.2f * (140.0f / 280.0f), 1e-6f);
}

}  // namespace
}  // namespace Brevik::testing

namespace Brevik::testing {
namespace {

class PassiveTextOnSample : public SampleDataTest {
  protected:
    // The language source is set before Open, so the texts are opened with English already chosen;
    // the expected strings below are English.
    void SetUp() override {
        GameContext::LocalizeManager().SetLanguageSource([] { return GameDefine::Language::Eng; });
        GameContext::LocalizeManager().Open();
    }
    // The manager is reached through GameContext and outlives this fixture, so the source is taken
    // out again to keep English from carrying over into later tests.
    void TearDown() override { GameContext::LocalizeManager().SetLanguageSource({}); }
};

TEST_F(PassiveTextOnSample, DescriptionsPlaceTheirValuesByKindAndScope) {
    struct Case {
        PassiveKind kind;
        bool team;
        GameDefine::MonsterTypeKind target;
        const char* expected;
    };
    // Scope decides whether a target is named at all: with Self the text has no prefix, even when
    // the target is ATK. With Team, ATK reads "Attacker" and DEFAULT reads "all monsters".
    const std::vector<Case> cases = {
        {PassiveKind::AttackUp, false, GameDefine::MonsterTypeKind::DEFAULT, "Attack +12%"},
        {PassiveKind::AttackUp, true, GameDefine::MonsterTypeKind::ATK, "Attacker: Attack +12%"},
        {PassiveKind::AttackUp, true, GameDefine::MonsterTypeKind::DEFAULT,
         "all monsters: Attack +12%"},
        {PassiveKind::HpUnderAttackRateUp, true, GameDefine::MonsterTypeKind::ATK,
         "Attacker: Attack +12% while HP is at most 30%"},
        {PassiveKind::HpUnderAttackRateUp, false, GameDefine::MonsterTypeKind::ATK,
         "Attack +12% while HP is at most 30%"},
        {PassiveKind::StartDefUp, true, GameDefine::MonsterTypeKind::DEFAULT,
         "all monsters: Defence +12% for 5s at the start of battle"},
        {PassiveKind::StartDefUp, false, GameDefine::MonsterTypeKind::DEFAULT,
         "Defence +12% for 5s at the start of battle"},
        {PassiveKind::StartHpRecovery, false, GameDefine::MonsterTypeKind::DEFAULT,
         " heal 12% of max HP at the start of battle"},
    };
    for (const auto& c : cases) {
        // The odd inputs show which fields reach the text. 12 is the amount, 30 the HP limit, and
        // 5.9 seconds is cut to "5s", not rounded to 6. The 700 appears in none of the expected
        // texts.
        auto p = Passive(c.kind, 12, 700, 5.9f, 30, c.team);
        p->SetApplyTarget(c.target);
        EXPECT_EQ(p->GetDescription(), c.expected);
    }
}

// The record of what has already been logged lasts for one battle, so a missing skill is reported
// once in each and not once for the whole run.
TEST_F(BattleRules, EachBattleLogsItsOwnDataFaultsOnce) {
    // The sink has to exist before the first Create, as the counts below are taken from the
    // records it holds.
    eng::log::TestSink sink;
    // Counts over all records so far, so the total carries on through both battles: 1 after the
    // first, 2 after the second. The skill name is used by this test alone, which keeps other
    // messages out of the count.
    const auto logged = [&sink] {
        int n = 0;
        for (const auto& r : sink.Records())
            if (r.message.find("special skill skill_only_this_test_names not found") !=
                std::string::npos)
                ++n;
        return n;
    };
    EXPECT_EQ(SpecialSkillState::Create(db(), "skill_only_this_test_names", nullptr), nullptr);
    EXPECT_EQ(SpecialSkillState::Create(db(), "skill_only_this_test_names", nullptr), nullptr);
    EXPECT_EQ(logged(), 1) << "once in a battle";
    // The first battle is destroyed at once rather than at the end of a frame, so it is gone
    // before the next one is made.
    eng::Object::DestroyImmediate(battle->gameObject());
    MakeBattle(8, {}, {}, false);
    EXPECT_EQ(SpecialSkillState::Create(db(), "skill_only_this_test_names", nullptr), nullptr);
    EXPECT_EQ(logged(), 2) << "the next battle logs its own, as the first did";
}

}  // namespace
}  // namespace Brevik::testing
