/*
 * Runs one actor on the battle lane, monster or tower: its stats, skills, animation, reactions,
 * hit points and death. Init builds the numbers and binds the skeleton. From then on Tick drives
 * each frame in a fixed order: timers, thrown path, reactions, effects, animation, and last the
 * loop that chooses the next move. Action starts a skill animation, whose events come back through
 * OnSkillEvent into Blow, which hands the damage to the battle's skill executor or to a missile.
 * Damaged takes the answer from the other side and may start a throw or Die. Reactions share
 * playing_: each one stops the loop, and it resumes once no other reaction holds it.
 */
#include "battle_view/go_monster.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_main.h"
#include "battle/battle_random.h"
#include "battle/battle_side_controller.h"
#include "battle/battle_skill_executor.h"
#include "battle/game_formula.h"
#include "battle/missile_manager.h"
#include "battle/monster_attack_loop.h"
#include "battle/monster_manager.h"
#include "battle/monster_skill.h"
#include "battle_view/battle_main_canvas.h"
#include "battle_view/go_damage_text.h"
#include "battle_view/go_missile.h"
#include "battle_view/go_tornado.h"
#include "battle_view/skeleton_character.h"
#include "data/game_context.h"
#include "foundation/resources/game_resource_manager.h"
#include "foundation/resources/i_asset_loader.h"
#include "foundation/sound/sound_player.h"
#include "foundation/ui/tutorial_access.h"
#include "platform/core/game_object.h"
#include "platform/core/stable_hash.h"
#include "platform/core/transform.h"
#include "platform/anim/animator.h"
#include "platform/log/log.h"
#include "platform/physics2d/box_collider_2d.h"
#include "platform/physics2d/circle_collider_2d.h"
#include "platform/physics2d/rigidbody_2d.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/resources/game_object_template.h"
#include "platform/resources/resources.h"
#include "platform/runtime/runtime.h"
#include "platform/skel/skeleton.h"
#include "platform/skel/skeleton_animation.h"
#include "platform/skel/skel_types.h"
#include "platform/skel/skeleton_data_asset.h"
#include "platform/tween/tween.h"
#include "data/tile_record.h"
#include "platform/physics2d/physics2d_types.h"
#include "platform/render/render_types.h"
#include "platform/ui/ui_types.h"
#include "player/game_math.h"
#include "player/owned_monster.h"
#include "player/player_equip_item.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik {

using GameDefine::PassiveKind;

namespace {

auto GoMonsterLog() {
    return eng::log::Get("GoMonster");
}

// Height of the floating tower effect above the actor's position. The two values below replace the
// half width of the body as front and back offsets while effect mode is on.
constexpr float kEffectFloatHeight = 50.0f;
constexpr float kEffectFront = 50.0f;
constexpr float kEffectBack = 30.0f;
constexpr float kTopBarLift = 140.0f;

// ShowHpBar applies a scale only when its x is not zero, so this one sets the size while an empty
// vector leaves the bar as it was.
const eng::Vector3 kHitBarScale{120, 20, 1};

// Linear interpolation of points.
eng::Vector3 Lerp(eng::Vector3 a, eng::Vector3 b, float t) {
    return a + (b - a) * t;
}

// Fast start, slow end: 0.5 gives 0.75. Valid for 0 to 1 only, since past 1 the value falls again.
float OutQuad(float t) {
    return t * (2.0f - t);
}

// Eases out along a quarter sine wave: 0.5 gives about 0.71 and 1 gives 1.
float OutSine(float t) {
    return std::sin(t * eng::Mathf::PI * 0.5f);
}

// A point a fraction u of the way along the polyline a-b-c, by length.
eng::Vector3 AlongPolyline(eng::Vector3 a, eng::Vector3 b, eng::Vector3 c, float u) {
    // Both legs are measured first, so the speed does not jump at b when the legs differ in
    // length. With legs of 30 and 10, u = 0.5 is a distance of 20, two thirds along the first leg;
    // u = 0.9 is 36, which is 0.6 along the second.
    const float ab = (b - a).magnitude();
    const float bc = (c - b).magnitude();
    const float total = ab + bc;
    // All three points coincide, as in a throw without power; dividing by the length would fail.
    if (total <= 0.0f) return c;
    const float d = std::clamp(u, 0.0f, 1.0f) * total;
    if (d <= ab) return ab > 0.0f ? Lerp(a, b, d / ab) : b;
    return bc > 0.0f ? Lerp(b, c, (d - ab) / bc) : c;
}

}  // namespace

GoMonster::GoMonster() : passive_(this), status_(this) {}

// BindSkeleton repeats the skeleton registration whenever it loads art, so that call has to bear
// being made more than once.
void GoMonster::RegisterTypes() {
    eng::ui::RegisterTypes();
    eng::render::RegisterTypes();
    eng::physics2d::RegisterTypes();
    eng::skel::RegisterTypes();
    GoDamageText::RegisterType();
}

GoMonster::~GoMonster() = default;

// Null for an actor without a manager. Callers then fall back to default constants or skip the
// step that needs a battle.
BattleMain* GoMonster::Battle() const {
    return manager_ ? &manager_->Battle() : nullptr;
}

MonsterManager* GoMonster::EnemyManager() const {
    BattleMain* battle = Battle();
    return battle ? battle->GetEnemyMonsterManager(manager_) : nullptr;
}

// --- skeleton and body -------------------------------------------------------------------

void GoMonster::AdoptBody() {
    // Picks the body size from the best source there is: the skeleton's collider, else the
    // template's box, else the default body. The collider's size is taken as it stands because the
    // asset's scale already contains scale_, while the other two are multiplied here. A collider
    // or box with a zero side leaves the default in place.
    eng::Vector2 size = kDefaultBody * scale_;
    if (SkeletonCharacter* c = character_.get(); c && c->collider()) {
        const auto box = c->collider()->size();
        if (box.x > 0.0f && box.y > 0.0f) size = {box.x, box.y};
    } else if (auto* box = gameObject()->GetComponent<eng::physics2d::BoxCollider2D>()) {
        if (box->size().x > 0.0f && box->size().y > 0.0f) size = box->size() * scale_;
    }
    // body_ keeps the height without heightScale_, so users of body_.y multiply it themselves,
    // while halfHeight_ already contains it. A body of 80 x 100 with a height scale of 1.5 gives
    // half sizes of 40 and 75, and a top point at 150.
    body_ = size;
    halfWidth_ = size.x * 0.5f;
    halfHeight_ = size.y * heightScale_ * 0.5f;
    // The bar waits hidden at the top of the body until the first hit shows it, so it must be
    // placed again whenever the body is measured.
    if (auto* bar = hpbar_.get()) {
        bar->transform()->SetPosition(GetPosition() + eng::Vector3(0, size.y * heightScale_, 0));
        bar->gameObject()->SetActive(false);
        hpBarShown_ = false;
    }
    if (SkeletonCharacter* c = character_.get(); c && c->anim())
        c->anim()->SetColor(eng::Color::white());
}

// Returns false only when a skeleton is required, cannot be loaded and headlessIfMissing is off.
// Init passes its tower flag for that last argument, so a tower stands without art where a monster
// is refused.
bool GoMonster::BindSkeleton(float scale, bool loadSkeleton, bool headlessIfMissing) {
    const auto& master = data_ ? data_->GetMaster() : nullptr;
    // A custom height or front of zero or less counts as not set and becomes 1.
    heightScale_ = master && master->CustomHeight > 0.0f ? master->CustomHeight : 1.0f;
    frontFactor_ = master && master->CustomFront > 0.0f ? master->CustomFront : 1.0f;
    scale_ = scale;
    // Both children are looked up together, once, and only while the bar is unknown. Either may be
    // absent from the template, so later users test the references for null.
    if (!hpbar_) {
        if (eng::Transform* t = transform()->Find("hp_bar"))
            hpbar_ = eng::Ref<eng::render::SpriteRenderer>(
                t->gameObject()->GetComponent<eng::render::SpriteRenderer>());
        if (eng::Transform* t = transform()->Find("level"))
            level_ = eng::Ref<eng::render::TextMesh>(
                t->gameObject()->GetComponent<eng::render::TextMesh>());
    }
    std::shared_ptr<eng::skel::SkeletonDataAsset> asset;
    // The bare rule tests run without a resource root: there is no art at all, so the actor
    // keeps a headless body (the template's box, else kDefaultBody x scale) and its actions
    // their fixed length. With a root (the game) the skeleton is required: a missing or
    // unparsable one refuses the spawn.
    if (loadSkeleton && master && !eng::Resources::root().empty()) {
        eng::skel::RegisterTypes();
        const std::string path = std::string(kSkeletonFolder) + master->ResourceName;
        // A row without a resource name skips the loader and ends up in the same branches as a
        // skeleton that failed to load.
        if (!master->ResourceName.empty())
            asset = GameContext::AssetLoader().Load<eng::skel::SkeletonDataAsset>(path);
        if (!asset && headlessIfMissing) {
            // A side without its tower could never lose: the tower stands without art.
            if (BattleMain::FirstFaultInBattle("skeleton " + path))
                GoMonsterLog()->error(
                    "skeleton '{}' of tower '{}' is missing or cannot be read: the "
                    "tower keeps a headless body",
                    path, master->MonsterId);
        } else if (!asset) {
            if (BattleMain::FirstFaultInBattle("skeleton " + path))
                GoMonsterLog()->error(
                    "skeleton '{}' of monster '{}' is missing or cannot be read: the "
                    "spawn is refused",
                    path, master->MonsterId);
            // Leaves before AdoptBody, so a refused spawn does not get its body measured.
            return false;
        } else {
            // The scale goes onto a copy, so the asset handed out by the loader keeps its own
            // scale for other users. A row scale of 0.5 with a spawn scale of 2 gives 1; a row
            // scale of 0 counts as 1.
            asset = asset->Copy();
            asset->SetScale((master->Scale > 0.0f ? master->Scale : 1.0f) * scale);
        }
    }
    if (asset) {
        auto* c = character_.get();
        // An actor that is bound again keeps its component and only gets a new asset through Init.
        if (!c) {
            c = gameObject()->GetComponent<SkeletonCharacter>();
            if (!c) c = gameObject()->AddComponent<SkeletonCharacter>();
            character_ = eng::Ref<SkeletonCharacter>(c);
        }
        c->Init(asset, {}, nullptr);
        // The animation moves only when Tick or Update advances it. Strikes come out of that
        // advance, so their order follows the order in which actors are ticked.
        if (auto* anim = c->anim()) anim->SetUpdateTiming(eng::skel::UpdateTiming::ManualUpdate);
        if (auto* state = c->AnimationState()) {
            const auto& data = state->data();
            // The keys are looked up once per skeleton and later compared by address, which spares
            // a name comparison at each event.
            readyKey_ = data.FindEvent("evt_ready");
            se1Key_ = data.FindEvent("evt_se1");
            se2Key_ = data.FindEvent("evt_se2");
            // The handler holds a bare pointer to this actor, so the subscription kept in
            // skeletonEvents_ must not outlive it.
            skeletonEvents_ = state->onEvent().Subscribe(
                [this](eng::skel::TrackEntry& e, const eng::skel::Event& ev) { OnSkillEvent(e, ev); });
        }
    }
    AdoptBody();
    return true;
}

// Gives a template enough state to measure its body: a private copy of the data and the skeleton,
// but no stats, skills or loop. initialised_ is not set here, so such an actor ignores Tick, Play
// and hits.
bool GoMonster::InitSkeletonOnly(const OwnedMonster& data, float scale) {
    // A template keeps the body measured once per skeleton and scale.
    auto copy = std::make_shared<OwnedMonster>(data);
    data_ = copy;
    return BindSkeleton(scale, true);
}

// Takes over the numbers measured on another actor so that the skeleton need not be loaded for
// them. Neither the bar nor the skeleton is touched, so the source must have been bound with the
// same skeleton and scale.
void GoMonster::CopyBodyFrom(const GoMonster& source) {
    body_ = source.body_;
    halfWidth_ = source.halfWidth_;
    halfHeight_ = source.halfHeight_;
    heightScale_ = source.heightScale_;
    frontFactor_ = source.frontFactor_;
    scale_ = source.scale_;
}

// Matches by address. The entries hold bare pointers into skills_, so both lists must be rebuilt
// together, as Init does; a null skill finds nothing.
const GoMonster::SkillAnimation* GoMonster::FindSkillAnimation(const MonsterSkill* skill) const {
    for (const auto& a : skillAnimations_)
        if (a.skill == skill) return &a;
    return nullptr;
}

// Zero stands both for a skill without an entry and for an animation without a strike key.
int GoMonster::StrikeCount(const MonsterSkill& skill) const {
    const SkillAnimation* a = FindSkillAnimation(&skill);
    return a ? a->strikes : 0;
}

// --- stats ---------------------------------------------------------------------------------

bool GoMonster::Init(MonsterManager* manager, std::shared_ptr<OwnedMonster> data,
                     const std::vector<PlayerEquipItem>& equipment, GameDefine::SummonOrigin origin,
                     bool tower, bool boss, int extraAttack, int extraHp, bool loadSkeleton,
                     float scale) {
    // Prepares the actor for a battle, and the order counts. The manager comes first because side,
    // mode and constants are read through it; the skills come before the skeleton's strike keys
    // are counted; the loop and the first skill choice come last. False means the skeleton was
    // refused, and the actor must not be used.
    gameObject()->SetActive(true);
    manager_ = manager;
    data_ = std::move(data);
    isTower_ = tower;
    isBoss_ = boss;
    extraHp_ = extraHp;
    extraAttack_ = extraAttack;
    statusHitCount_ = 0;
    // data must not be null from here on; it is read without a test.
    const auto& master = data_->GetMaster();
    heightScale_ = master && master->CustomHeight > 0.0f ? master->CustomHeight : 1.0f;
    // The extra attack and HP reach the actor scaled by the row's bonus rate: a rate of 0.5 turns
    // 20 extra into 10. The unscaled values also go into MonsterStat below.
    bonusAttack_ = RoundToInt(data_->GetBonusRate() * static_cast<float>(extraAttack));
    bonusHp_ = RoundToInt(data_->GetBonusRate() * static_cast<float>(extraHp));
    origin_ = origin;
    monsterEquip_ = MonsterStat(*data_, equipment, origin, extraAttack, extraHp);
    BattleMain* battle = Battle();
    isPlayerSide_ = battle && manager_ && battle->IsPlayer(manager_);
    const BattleConstants constants = battle ? battle->Constants() : BattleConstants{};
    soulPoint_ = RoundToInt(constants.monsterKillSoulGetRate * static_cast<float>(data_->GetCost()));
    // Added in 64 bits so that large bonuses cannot wrap before the clamp to the int range below.
    long long hp = static_cast<long long>(data_->GetHp()) + bonusHp_ + monsterEquip_.GetHpBonus();
    // Old effects go before new ones are added, or a second Init would stack them. The actor's own
    // passives enter without the monster type test that AddPassive applies to those given from
    // outside.
    status_.Clear();
    passive_.Clear();
    for (const auto& p : data_->GetPassives())
        if (p) passive_.Add(std::make_shared<PassiveEffectInstance>(&passive_, this, p));
    // The PVP rate covers the bonuses too: 1000 HP with 200 of bonus and a rate of 2 start at
    // 2400.
    if (battle && battle->mode() == GameDefine::BattleMode::PVP)
        hp = RoundToInt(constants.pvpMonsterHpRate * static_cast<float>(hp));
    // A row without HP still stands for one blow.
    maxHp_ = static_cast<int>(std::clamp<long long>(hp, 1, 2147483647LL));
    hp_ = maxHp_;
    hpRate_ = 1.0f;
    monsterIndex_ = data_->GetMonsterIndex();
    monType_ = data_->GetMonType();
    damageType_ = data_->GetDamageType();

    // Position matters in this list: the first entry is the default skill, to which PickTurnSkill
    // falls back, and the later ones are tried in order.
    skills_.clear();
    if (battle && master) {
        const auto& db = battle->Database();
        if (auto s = MonsterSkill::Create(this, master->SkillDefault, 0, 0, db))
            skills_.push_back(s);
        // The second skill is tested inside the first one's branch, so it is taken only if the
        // first is unlocked and named in the row.
        if (data_->IsSkill1Unlocked() && !master->Skill1.empty()) {
            if (auto s = MonsterSkill::Create(this, master->Skill1, master->Skill1Turn,
                                              master->Skill1Start, db))
                skills_.push_back(s);
            if (data_->IsSkill2Unlocked() && !master->Skill2.empty())
                if (auto s = MonsterSkill::Create(this, master->Skill2, master->Skill2Turn,
                                                  master->Skill2Start, db))
                    skills_.push_back(s);
        }
    }

    // The skeleton is loaded when asked for, or when this actor has none yet. Otherwise the bound
    // one stays and only the body is measured again.
    if (!BindSkeleton(scale, loadSkeleton || !character_, tower)) return false;
    // Drawn after the bind, so a refused spawn uses up no index.
    spawnIndex_ = manager_ ? manager_->NextSpawnIndex() : 0;

    // Strike keys, ready and sound keys per skill, once.
    skillAnimations_.clear();
    skillAnimations_.reserve(skills_.size());
    auto* state = character_ ? character_->AnimationState() : nullptr;
    for (const auto& s : skills_) {
        SkillAnimation a;
        a.skill = s.get();
        // Stays null without a skeleton or when the named animation is not in it; Action then has
        // nothing to play for this skill.
        if (state) a.animation = state->data().FindAnimation(s->GetMaster().Animation);
        if (a.animation) {
            // Counts the strikes so that the damage can be split among them. An animation with a
            // ready key, a first sound key and two skill keys sets both flags and gives two
            // strikes of one half each.
            for (const auto& key : a.animation->events()) {
                const auto* kind = key.data.get();
                if (kind == readyKey_)
                    a.hasReady = true;
                else if (kind == se1Key_)
                    a.hasSe1 = true;
                else if (kind != se2Key_)
                    ++a.strikes;  // evt_skill, and any key named none of the others
            }
            if (a.strikes == 0 && battle &&
                battle->FirstFault("no strike " + s->GetMaster().SkillId))
                GoMonsterLog()->error(
                    "skill '{}': animation '{}' has no strike key: it deals nothing",
                    s->GetMaster().SkillId, s->GetMaster().Animation);
        }
        skillAnimations_.push_back(a);
    }

    // Only monsters outside the enemy stage side show their level. The label is switched off
    // explicitly for the others, since the template may have it on.
    if (!tower && manager_ && !manager_->GetSide()->IsEnemyStageSide()) {
        if (auto* label = level_.get()) {
            label->gameObject()->SetActive(true);
            label->SetColor(eng::Color::white());
            label->SetText("Lv." + std::to_string(data_->GetLevel()));
            levelShown_ = 2.0f;
        }
    } else if (auto* label = level_.get()) {
        label->gameObject()->SetActive(false);
    }
    // The taller the body, the lower its sorting order within the same resource name: a height of
    // 100 takes off 3000. The order is read before this actor is added to the count and stored
    // after it.
    if (battle && master) {
        if (auto* c = character_.get(); c && c->meshRenderer())
            c->meshRenderer()->SetSortingOrder(
                battle->GetSortOrderByMonster(master->ResourceName) -
                RoundToInt(body_.y * heightScale_ * 30.0f));
        battle->AddMonsterForSortOrder(master->ResourceName);
        sortOrder_ = battle->GetSortOrderByMonster(master->ResourceName);
    }
    SetLoopAnimation("idle_1");
    // A tower starts with the waiting routine and gets the attack loop from ChangeBossMode once it
    // is hit; monsters attack from the start.
    if (tower)
        loop_ = std::make_unique<MonsterBehaviourRoutine>(this);
    else
        loop_ = std::make_unique<MonsterAttackLoop>(this);
    // Chosen before the first action because the range test already needs the custom range of the
    // skill that comes next.
    currentTurnSkill_ = PickTurnSkill();
    // Set last: Tick, Play, Damaged and the reactions do nothing until it is true.
    initialised_ = true;
    return true;
}

// Flat bonuses are added first, then one summed rate is applied, which debuffs can push below
// zero. A base of 100 gives 125 at a rate of 0.25, 70 at -0.3, and 0 at -1.5, where the formula
// alone would turn negative.
int GoMonster::Attack() const {
    if (!data_) return 0;
    const int base = data_->GetAttack() + monsterEquip_.GetAttackBonus() + bonusAttack_ +
                     passive_.GetAttackUp();
    const float rate = status_.GetAttackRate() + passive_.GetAttackRateUp();
    if (rate == 0.0f) return base;
    if (rate < -1.0f) return 0;
    return RoundToInt((1.0f + rate) * static_cast<float>(base));
}

// Unlike Attack, only a positive total rate counts. A base of 40 gives 50 at 0.25 and stays 40 at
// -0.25.
int GoMonster::Def() const {
    if (!data_) return 0;
    const int base =
        data_->GetDefense() + monsterEquip_.GetDefenseBonus() + passive_.GetDefenceUp();
    const float rate = status_.GetDefenceRate() + passive_.GetDefenceRateUp();
    return rate > 0.0f ? RoundToInt((1.0f + rate) * static_cast<float>(base)) : base;
}

// Follows Def, but the rate comes from passives alone; the status set has no part in it.
int GoMonster::Res() const {
    if (!data_) return 0;
    const int base =
        data_->GetResistance() + monsterEquip_.GetResistanceBonus() + passive_.GetResUp();
    const float rate = passive_.GetResRateUp();
    return rate > 0.0f ? RoundToInt((1.0f + rate) * static_cast<float>(base)) : base;
}

// 1 is normal speed. It scales movement and animation time and shortens the attack interval.
float GoMonster::ActionSpeed() const {
    return 1.0f + buffSpeed_;
}

// Returns the seconds between attacks, so smaller is faster, and the equipment bonus is subtracted
// from the milliseconds. A row of 1500 with a bonus of 300 gives 1.2 s, and 1.0 s at an action
// speed of 1.2. A bonus as large as the row's value gives zero or less, which Action allows for.
float GoMonster::AttackSpeed() const {
    if (!data_) return 1.0f;
    const float ms =
        static_cast<float>(data_->GetAttackSpeed() - monsterEquip_.GetAttackSpeedBonus());
    const float rate = passive_.GetSpeedRateUp();
    const float a = ActionSpeed();
    if (a > 1.0f && rate > 0.0f) return (1.0f - rate) * ms / a * 0.001f;
    if (a > 1.0f) return ms / a * 0.001f;
    return ms * 0.001f;
}

// Rounded to a whole number only when a passive raises it: 80 with a rate of 0.1 gives 88.
float GoMonster::MoveSpeed() const {
    if (!data_) return 0.0f;
    const float base =
        static_cast<float>(data_->GetMoveSpeed() + monsterEquip_.GetMoveSpeedBonus());
    const float rate = passive_.GetSpeedRateUp();
    return rate > 0.0f ? static_cast<float>(RoundToInt((1.0f + rate) * base)) : base;
}

// The equipment's range is added after the rate and is not raised by it. A base of 200 with a rate
// of 0.1 and a bonus of 30 gives 250, not 253.
float GoMonster::AttackRange() const {
    if (!data_) return 0.0f;
    const float base = data_->GetAttackRange();
    const float rate = passive_.GetRangeRateUp();
    const float raised = rate > 0.0f ? static_cast<float>(RoundToInt((1.0f + rate) * base)) : base;
    return raised + monsterEquip_.GetRangeBonus();
}

// The rate replaces the earlier one and does not add to it; 0 brings back normal speed. The
// skeleton is told at once so that a running animation follows.
void GoMonster::SetActionSpeedByBuff(float rate) {
    buffSpeed_ = rate;
    if (SkeletonCharacter* c = character_.get()) c->SetSpeed(ActionSpeed());
}

// --- life cycle ------------------------------------------------------------------------------

void GoMonster::SetLoopAnimation(const char* name) {
    // Move calls this every frame, so a loop already playing is left alone; setting it again would
    // hold it at its first frame. Without a skeleton nothing happens.
    SkeletonCharacter* c = character_.get();
    if (!c || !c->AnimationState()) return;
    auto current = c->AnimationState()->GetCurrent(0);
    if (current && current->loop() && current->animation().name() == name) return;
    c->SetAnimation(name, true);
}

void GoMonster::PlayHitReaction(float idleDelay) {
    // Plays the hit once and queues the idle loop behind it. Pongback passes its flight time as
    // the delay; Stun and Knockback pass zero.
    SkeletonCharacter* c = character_.get();
    if (!c) return;
    c->SetAnimation("hit_1", false);
    c->AddAnimation("idle_1", true, idleDelay);
}

void GoMonster::PlaySound(std::string_view name) const {
    // An empty name is a normal value in the rows and means silence.
    if (name.empty()) return;
    auto& sound = GameContext::SoundPlayer();
    if (sound.IsReady()) sound.PlaySoundNamed(name);
}

// The waiting state is read from the type of loop_, so there is no separate flag to keep in step
// when ChangeBossMode replaces the loop.
bool GoMonster::IsWaitingTower() const {
    return isTower_ && dynamic_cast<const MonsterBehaviourRoutine*>(loop_.get()) != nullptr;
}

void GoMonster::Play() {
    if (!initialised_ || IsDie()) return;
    // After the end a late reaction never wakes a win-posed actor.
    if (BattleMain* battle = Battle(); battle && battle->isGameEnd()) return;
    playing_ = true;
}

// Dropping the entry makes OnSkillEvent ignore strikes still to come from an animation that keeps
// playing, and -1 cancels a sound that is waiting for its delay.
void GoMonster::AbandonAction() {
    actionRunning_ = false;
    actionEntry_.reset();
    delayedSound_ = -1.0f;
}

// Stops decisions and the running action but no reaction, so that one reaction can start while
// another is still counting down.
void GoMonster::StopBrain() {
    playing_ = false;
    AbandonAction();
}

// Also ends stun, freeze and knockback, but leaves pong_ and the path alone. Die relies on that to
// let a body it has just stopped finish its flight.
void GoMonster::Stop() {
    StopBrain();
    stun_ = {};
    frozen_ = {};
    knockback_ = {};
}

// Reactions overlap, and the last one to end wakes the loop. If a knockback ends while a stun has
// a second left, this returns without effect and the end of the stun calls it again.
void GoMonster::ResumeIfIdle() {
    if (stun_.running || frozen_.running || knockback_.running || pong_.running || tornadoMode_)
        return;
    Play();
}

void GoMonster::ChangeBossMode() {
    loop_ = std::make_unique<MonsterAttackLoop>(this);
    Play();
}

// Stops first, so that neither a running action nor the loop replaces the pose.
void GoMonster::SetWinPose() {
    Stop();
    winPose_ = true;
    SetLoopAnimation("idle_2");
}

// Kills without a hit: no damage text, no coins and no throw, only the death itself.
void GoMonster::ForceDie() {
    if (!initialised_ || deathStarted_) return;
    hp_ = 0;
    Die();
}

// Removes the actor without going through Die, so no death animation plays and OnMonsterDie is not
// called from here. The flag keeps a second call from dropping coins again.
void GoMonster::ConvertGold() {
    if (convertedToGold_) return;
    convertedToGold_ = true;
    PlaySound("se_get_coin_1");
    DropKillReward(2, true);
    Stop();
    SelfDestroy();
}

// Runs once. Stun and frost effects hang below this actor and belong to the pool, so they go back
// before the actor is destroyed, or they would be destroyed with it. The tower effect was
// instantiated outside the pool and is destroyed directly.
void GoMonster::SelfDestroy() {
    eng::GameObject* go = gameObject();
    if (!go || selfDestroyed_) return;
    selfDestroyed_ = true;
    auto& pool = GameContext::ResourceManager();
    for (auto* effect : {&stunEffect_, &frozenEffect_})
        if (eng::GameObject* e = effect->get()) {
            pool.Despawn(e, true);
            *effect = nullptr;
        }
    if (eng::GameObject* e = towerEffect_.get()) eng::Object::Destroy(e);
    towerEffect_ = nullptr;
    status_.Clear();
    eng::Object::Destroy(go);
}

// Damaged and ForceDie both end here, and the flag lets only the first call through. The logical
// end happens at once, while StepDeath shows the visible one over the following frames.
void GoMonster::Die() {
    if (deathStarted_) return;
    deathStarted_ = true;
    hp_ = 0;
    hpRate_ = 0.0f;
    Stop();
    pong_.running = false;  // its path, already under way, runs on
    if (SkeletonCharacter* c = character_.get(); c && c->AnimationState())
        c->AnimationState()->ClearTracks();
    ShowHpBar(false, {});
    // A monster is reported now, so its manager can let it go while the body still falls. A tower
    // is reported only when its fall is over; deathReported_ keeps either from being reported
    // twice.
    if (!isTower_ && !deathReported_) {
        deathReported_ = true;
        if (manager_) manager_->OnMonsterDie(this);
    }
    // The death routine.
    if (eng::GameObject* frost = frozenEffect_.get()) {
        if (auto* animator = frost->GetComponentInChildren<eng::anim::Animator>(true))
            animator->SetTrigger("hide");
        auto& pool = GameContext::ResourceManager();
        // The frost stays half a second longer to play its hide animation; the reference is
        // dropped now so that SelfDestroy does not return it a second time.
        pool.DespawnAfter(frost, 0.5f);
        frozenEffect_ = nullptr;
    }
    if (effectMode_) {
        auto& pool = GameContext::ResourceManager();
        if (eng::GameObject* fx = pool.Spawn("Effect/fx_tower_destroy")) {
            fx->transform()->SetPosition(GetPositoin(Anchor::CENTER));
            pool.DespawnAfter(fx, 1.0f);
        }
        if (eng::GameObject* e = towerEffect_.get()) eng::Object::Destroy(e);
        towerEffect_ = nullptr;
    }
    // StepDeath watches this entry to learn when the fall has finished. It is set after
    // ClearTracks, which would otherwise wipe it.
    if (SkeletonCharacter* c = character_.get()) deathEntry_ = c->SetAnimation("death", false);
    deathPhase_ = 0;
    deathWait_ = 0.2f;
    fade_ = 0.0f;
    // Without a skeleton there is nothing to watch: a monster leaves and a tower falls at
    // once.
    if (!character_) {
        deathOver_ = true;
        if (isTower_) {
            if (!deathReported_ && manager_) {
                deathReported_ = true;
                manager_->OnMonsterDie(this);
            }
        } else {
            SelfDestroy();
        }
    }
}

void GoMonster::StepDeath(float dt) {
    // Two phases: first wait for the death animation, then a tower waits 0.2 s and reports, while
    // a monster fades and destroys itself. A fallen tower stays in place, hence the early return
    // for it.
    if (deathOver_ && isTower_) return;
    if (deathPhase_ == 0) {
        // A missing or disposed entry counts as finished, so a skeleton without that animation
        // cannot hold up the death.
        if (deathEntry_ && !deathEntry_->isDisposed() && !deathEntry_->IsComplete()) return;
        deathEntry_.reset();
        deathPhase_ = 1;
        if (!isTower_) PlaySound("se_dead");
        return;
    }
    if (isTower_) {
        deathWait_ -= dt;
        if (deathWait_ > 0.0f) return;
        deathOver_ = true;
        if (!deathReported_) {
            deathReported_ = true;
            if (manager_) manager_->OnMonsterDie(this);
        }
        return;
    }
    // Red and transparent over 0.3 s, then gone.
    fade_ += dt;
    // Red keeps its value while green, blue and alpha fall together: after 0.15 s they stand at
    // 0.5, and from 0.3 s on at 0.
    const float v = std::max(0.0f, 1.0f - fade_ / 0.3f);
    if (SkeletonCharacter* c = character_.get(); c && c->anim()) {
        const eng::Color now = c->anim()->color();
        c->anim()->SetColor(eng::Color(now.r, v, v, v));
    }
    if (fade_ >= 0.3f) {
        deathOver_ = true;
        SelfDestroy();
    }
}

// Tick leaves a dead monster alone and this skips towers, so each death is advanced by one of the
// two and not by both.
void GoMonster::Update() {
    // A monster's death is reported at once and its manager lets it go: its death
    // animation and fade-out run on the frame's game time here.
    if (!initialised_ || isTower_ || !deathStarted_ || deathOver_) return;
    const eng::Runtime* rt = eng::Runtime::Current();
    if (!rt) return;
    const float dt = rt->time().deltaTime();
    StepPath(dt);
    if (SkeletonCharacter* c = character_.get(); c && c->anim()) c->anim()->Update(dt);
    StepDeath(dt);
}

// --- the frame -----------------------------------------------------------------------------

void GoMonster::Tick(float dt) {
    // The death tests between the steps are needed because a status effect, a passive or this
    // actor's own strike may end its life in the middle of the frame, and the later steps must not
    // run on a dead actor.
    if (!initialised_) return;
    if (IsDie()) {
        if (!isTower_) return;
        StepPath(dt);
        if (SkeletonCharacter* c = character_.get(); c && c->anim()) c->anim()->Update(dt);
        StepDeath(dt);
        return;
    }
    // When the immunity runs out the counter starts from zero, so the actor can be stunned and
    // pushed again.
    if (statusLimitRemaining_ > 0.0f) {
        statusLimitRemaining_ -= dt;
        if (statusLimitRemaining_ <= 0.0f) {
            statusLimitRemaining_ = 0.0f;
            statusHitCount_ = 0;
        }
    }
    if (levelShown_ > 0.0f) {
        levelShown_ -= dt;
        if (auto* label = level_.get()) {
            eng::Color c = label->color();
            // The time left serves as alpha, clamped to 1: of the two seconds set in Init the
            // label stays solid for the first and fades during the second.
            c.a = std::clamp(levelShown_, 0.0f, 1.0f);
            label->SetColor(c);
            if (levelShown_ <= 0.0f) label->gameObject()->SetActive(false);
        }
    }
    // Drops the point kept from the last frame, so the first GetPositoin of this frame computes it
    // anew and later calls share it.
    if (effectMode_) {
        effectClock_ += dt;
        effectPointKept_ = false;
        if (shakeRemaining_ > 0.0f) {
            shakeRemaining_ = std::max(0.0f, shakeRemaining_ - dt);
            if (shakeRemaining_ == 0.0f) effectClock_ = 0.0f;  // the float starts again
        }
    }
    StepPath(dt);
    StepReactions(dt);
    if (IsDie()) return;
    status_.Tick(dt);
    passive_.Tick(dt);
    if (IsDie()) return;
    if (SkeletonCharacter* c = character_.get(); c && c->anim()) {
        c->anim()->Update(dt);  // strikes land here, in spawn order
        if (IsDie() || selfDestroyed_) return;
        // A null, disposed or completed entry ends the action. Something else taking over the
        // track therefore cannot leave actionRunning_ set for good.
        if (actionRunning_ &&
            (!actionEntry_ || actionEntry_->isDisposed() || actionEntry_->IsComplete()))
            EndAction();
    } else if (actionRunning_) {
        // Without a skeleton a plain clock replaces the animation events. The blow is tested
        // before the end, so even a frame longer than the whole action still lands it once.
        actionElapsed_ += dt;
        if (!blowDone_ && actionElapsed_ >= actionLength_ * kBlowMoment) {
            blowDone_ = true;
            Blow(1.0f);
        }
        if (IsDie()) return;
        if (actionRunning_ && actionElapsed_ >= actionLength_) EndAction();
    }
    // A negative value means that no sound is waiting; the countdown itself drops below zero as it
    // plays, so it fires once.
    if (delayedSound_ >= 0.0f) {
        delayedSound_ -= dt;
        if (delayedSound_ < 0.0f) PlaySound(delayedSoundName_);
    }
    // Last in the frame, so the loop sees an action that ended just above and can start the next
    // one without losing a frame.
    if (playing_ && loop_ && !IsDie()) loop_->Step(dt);
}

// --- reactions -------------------------------------------------------------------------------

bool GoMonster::IsStatusIgnore() const {
    // Only towers and bosses become immune. With a limit of 10 the tenth stun or knockback still
    // works and starts the timer; the eleventh is refused until Tick has reset the counter.
    if (!isTower_ && !isBoss_) return false;
    BattleMain* battle = Battle();
    const int limit = battle ? battle->Constants().bossStatusLimitCount : 10;
    return statusHitCount_ >= limit;
}

// The timer starts only when it is not already running, so later calls do not prolong the
// immunity.
void GoMonster::CheckStatusLimit() {
    BattleMain* battle = Battle();
    const BattleConstants c = battle ? battle->Constants() : BattleConstants{};
    if (statusLimitRemaining_ <= 0.0f && statusHitCount_ >= c.bossStatusLimitCount)
        statusLimitRemaining_ = c.bossStatusIgnoreTime;
}

// Tests the same five states as ResumeIfIdle; a new kind of reaction has to be added to both.
bool GoMonster::IsStatusAttacked() const {
    return stun_.running || frozen_.running || knockback_.running || pong_.running ||
           tornadoMode_;
}

// A new stun replaces the time left and does not add to it: 1 s on top of 3 s remaining leaves 1
// s. The effect object is reused while it exists.
void GoMonster::Stun(float seconds) {
    if (!initialised_ || IsDie() || IsStatusIgnore()) return;
    StopBrain();
    stun_ = {true, std::max(0.0f, seconds), 0};
    // A frozen actor gets no hit animation, because a new entry would run at normal speed and
    // break the frozen pose.
    if (!IsFrozen()) PlayHitReaction(0.0f);
    if (!stunEffect_) {
        if (eng::GameObject* fx = GameContext::ResourceManager().Spawn("Effect/fx_stun", transform())) {
            fx->transform()->SetPosition(GetPositoin(Anchor::TOP));
            stunEffect_ = fx;
        }
    }
    ++statusHitCount_;
    CheckStatusLimit();
}

// Freezing neither obeys the status limit nor counts towards it. It holds the animation by setting
// the current entry's time scale to 0, which StepReactions later sets back to ActionSpeed.
void GoMonster::Frozen(float seconds) {
    if (!initialised_ || IsDie()) return;
    StopBrain();
    frozen_ = {true, std::max(0.0f, seconds), 0};
    if (SkeletonCharacter* c = character_.get(); c && c->AnimationState())
        if (auto entry = c->AnimationState()->GetCurrent(0)) entry->SetTimeScale(0.0f);
    if (!frozenEffect_) {
        if (eng::GameObject* fx =
                GameContext::ResourceManager().Spawn("Effect/fx_frozen", transform())) {
            fx->transform()->SetLocalPosition({0, 0, 0});
            fx->transform()->SetLocalScale({100, 100, 100});
            frozenEffect_ = fx;
        }
    }
    if (eng::GameObject* fx = frozenEffect_.get())
        if (auto* animator = fx->GetComponentInChildren<eng::anim::Animator>(true))
            animator->SetTrigger("show");
}

// Slides the actor backwards in a fixed time. Refused during a throw, which would write the same
// position each frame.
void GoMonster::Knockback(float power) {
    if (!initialised_ || IsDie() || IsStatusIgnore() || IsPongAttackING()) return;
    StopBrain();
    if (!IsFrozen()) PlayHitReaction(0.0f);
    // A waiting tower gets the reaction without being moved. Others go against their facing: at x
    // 300 facing right, a power of 50 aims at 250.
    const float direction = IsWaitingTower() ? 0.0f : -DirectionSign();
    eng::Vector3 target = GetPosition() + eng::Vector3(direction * power, 0, 0);
    // Stops the push at the actor's own tower: if that stands at 270, the goal of 250 becomes 270.
    if (IsTowerBehind(target)) target = OwnTowerX(target);
    knockFrom_ = GetPosition();
    knockTo_ = target;
    knockElapsed_ = 0.0f;
    knockback_ = {true, kKnockbackSeconds, 0};
    ++statusHitCount_;
    CheckStatusLimit();
}

// Throws the actor back along a bouncing path. There is no death test, because Damaged also calls
// this for the killing blow, with hp_ already at 0. It ignores the status limit as well.
void GoMonster::Pongback(float power) {
    if (!initialised_ || IsPongAttackING()) return;
    StopBrain();
    // The throw takes over from a knockback, so that two movements do not set the position in the
    // same frame.
    knockback_ = {};
    if (IsFrozen()) return;  // a frozen actor is not moved
    if (manager_) manager_->RefreshFrontMonster(this);
    const eng::Vector3 start = GetPosition();
    eng::Vector3 target = start + eng::Vector3(-DirectionSign() * power, 0, 0);
    if (IsTowerBehind(target) && (isTower_ || IsWaitingTower())) target = OwnTowerX(target);
    BattleMain* battle = Battle();
    const float base = battle ? battle->Constants().pongBackTime : 0.4f;
    // A weaker throw takes longer. At the power of the death throw, r is 0 and the first leg lasts
    // base; at half that power, r is 0.5 and the leg lasts 1.25 x base, or 0.5 s for a base of
    // 0.4.
    const float r = 1.0f - power / kDeathPongPower;
    const float u = r > 0.0f ? (1.0f + 0.5f * r) * base : base;
    PlayHitReaction(u);
    StartPath(start, target, power, u);
    // The clock covers both legs, the second being half as long as the first: 0.5 s and 0.25 s
    // give 0.75 s. A change to the leg times in StartPath has to be matched here.
    pong_ = {true, u * 1.5f, 0};
}

// Builds a large hop and a small one after it. From 0 to -100 with a power of 100, the points lie
// at -42 raised by 30, -70 on the ground, -85 raised by 9, and -100 on the ground.
void GoMonster::StartPath(eng::Vector3 start, eng::Vector3 target, float power, float seconds) {
    const eng::Vector3 mid = Lerp(start, target, 0.7f);
    path_.points[0] = start;
    path_.points[1] = Lerp(start, mid, 0.6f) + eng::Vector3(0, power * 0.3f, 0);
    path_.points[2] = mid;
    path_.points[3] = Lerp(mid, target, 0.5f) + eng::Vector3(0, power * 0.09f, 0);
    path_.points[4] = target;
    path_.firstSeconds = seconds;
    path_.secondSeconds = seconds * 0.5f;
    path_.elapsed = 0.0f;
    path_.active = true;
}

// Moves along the path on its own clock, apart from pong_, so that a body goes on flying after Die
// has cleared the reaction. Time left over from the first leg counts for the second, and the last
// step sets the exact end point.
void GoMonster::StepPath(float dt) {
    if (!path_.active) return;
    path_.elapsed += dt;
    const float t = path_.elapsed;
    const auto& p = path_.points;
    if (t < path_.firstSeconds) {
        SetPosition(AlongPolyline(p[0], p[1], p[2], OutQuad(t / path_.firstSeconds)));
        return;
    }
    const float t2 = t - path_.firstSeconds;
    if (t2 < path_.secondSeconds) {
        SetPosition(AlongPolyline(p[2], p[3], p[4], OutQuad(t2 / path_.secondSeconds)));
        return;
    }
    SetPosition(p[4]);
    path_.active = false;
}

void GoMonster::StepReactions(float dt) {
    // Each reaction clears its own state before it calls ResumeIfIdle; otherwise it would find
    // itself still running and the loop would stay stopped.
    if (stun_.running) {
        stun_.remaining -= dt;
        if (stun_.remaining <= 0.0f) {
            if (eng::GameObject* fx = stunEffect_.get())
                GameContext::ResourceManager().Despawn(fx, true);
            stunEffect_ = nullptr;
            stun_ = {};
            ResumeIfIdle();
        }
    }
    if (frozen_.running) {
        frozen_.remaining -= dt;
        if (frozen_.remaining <= 0.0f) {
            // A thaw has two phases: the actor moves again at once, then the frost has 0.5 s to
            // hide before it returns to the pool. Play is called directly because frozen_ is still
            // running here and ResumeIfIdle would refuse.
            if (frozen_.phase == 0) {
                if (SkeletonCharacter* c = character_.get(); c && c->AnimationState())
                    if (auto entry = c->AnimationState()->GetCurrent(0))
                        entry->SetTimeScale(ActionSpeed());
                Play();
                PlaySound("se_hit_frozen");
                if (eng::GameObject* fx = frozenEffect_.get())
                    if (auto* animator = fx->GetComponentInChildren<eng::anim::Animator>(true))
                        animator->SetTrigger("hide");
                frozen_.phase = 1;
                frozen_.remaining = 0.5f;
            } else {
                if (eng::GameObject* fx = frozenEffect_.get())
                    GameContext::ResourceManager().Despawn(fx, true);
                frozenEffect_ = nullptr;
                frozen_ = {};
            }
        }
    }
    if (knockback_.running) {
        // Phase 0 is the slide, timed by knockElapsed_; phase 1 is a short rest on the spot before
        // the loop resumes.
        if (knockback_.phase == 0) {
            knockElapsed_ += dt;
            const float u = std::min(1.0f, knockElapsed_ / kKnockbackSeconds);
            SetPosition(Lerp(knockFrom_, knockTo_, OutQuad(u)));
            if (u >= 1.0f) {
                knockback_.phase = 1;
                knockback_.remaining = kReactionRest;
            }
        } else {
            knockback_.remaining -= dt;
            if (knockback_.remaining <= 0.0f) {
                knockback_ = {};
                ResumeIfIdle();
            }
        }
    }
    // Only the clock runs here, since StepPath moves the body. A rest follows the flight, as after
    // a knockback.
    if (pong_.running) {
        pong_.remaining -= dt;
        if (pong_.remaining <= 0.0f) {
            if (pong_.phase == 0) {
                pong_.phase = 1;
                pong_.remaining = kReactionRest;
            } else {
                pong_ = {};
                ResumeIfIdle();
            }
        }
    }
}

void GoMonster::SetTornadoAttach(GoTornado* tornado) {
    // The tornado carries the actor as its child. While tornadoMode_ is set, no ending reaction
    // resumes the loop; SetTornadoDettach lifts that.
    if (!initialised_ || IsDie() || !tornado) return;
    tornadoMode_ = true;
    SetLoopAnimation("idle_1");
    transform()->SetParent(tornado->transform(), true);
}

void GoMonster::SetTornadoDettach() {
    if (!tornadoMode_) return;
    tornadoMode_ = false;
    BattleMain* battle = Battle();
    // The parent is put back before the death test, so an actor that died in the tornado does not
    // stay tied to it.
    if (battle && battle->WorldRoot()) transform()->SetParent(battle->WorldRoot(), true);
    if (IsDie()) return;
    if (!IsWaitingTower()) {
        // Stays 0 while no user data is loaded; the stun then starts and ends in the next
        // StepReactions.
        float seconds = 0.0f;
        auto& users = GameContext::UserDataManager();
        if (users.IsLoaded())
            seconds = users.GetUserData().GetPlayerUpgradeValue(
                GameDefine::PlayerUpgradeKind::TORNADO);
        Stun(seconds);
    }
    // A stun refused past the status limit must not leave the brain stopped.
    ResumeIfIdle();
}

// --- hits and heals ------------------------------------------------------------------------

bool GoMonster::IsMiss(RangeType range, DamageType type) {
    // Two separate chances to avoid a hit, one for its range and one for its damage type: a
    // physical melee hit tests MeleeAvoid, then PhysicalAvoid. Every range other than melee and
    // ranged counts as splash.
    BattleMain* battle = Battle();
    if (!battle) return false;
    PassiveKind rangeKind;
    switch (range) {
        case RangeType::MELEE:
            rangeKind = PassiveKind::MeleeAvoid;
            break;
        case RangeType::RANGE:
            rangeKind = PassiveKind::RangeAvoid;
            break;
        default:
            rangeKind = PassiveKind::SplashAvoid;
            break;
    }
    const int first = passive_.GetValueOfKind(rangeKind);
    // The draw is made only for a value above zero. An additional draw would shift the battle's
    // random stream and change every later result.
    if (first > 0 && battle->Random().Roll(static_cast<float>(first))) return true;
    if (type == DamageType::PHYSICAL || type == DamageType::MAGIC) {
        const int second = passive_.GetValueOfKind(
            type == DamageType::PHYSICAL ? PassiveKind::PhysicalAvoid : PassiveKind::MagicAvoid);
        if (second > 0 && battle->Random().Roll(static_cast<float>(second))) return true;
    }
    return false;
}

eng::Vector3 GoMonster::TopPoint() const {
    return GetPosition() + eng::Vector3(0, body_.y * heightScale_, 0);
}

// The flag is set before the bar is tested, so an actor without a bar still remembers that it was
// shown.
void GoMonster::ShowHpBar(bool show, eng::Vector3 scale) {
    hpBarShown_ = show;
    eng::render::SpriteRenderer* bar = hpbar_.get();
    if (!bar) return;
    bar->gameObject()->SetActive(show);
    if (scale.x != 0.0f) bar->transform()->SetLocalScale(scale);
}

void GoMonster::Damaged(RangeType range, DamageType type, int amount, bool critical) {
    // A hit runs in this order: miss, bar, waking a tower, damage, the half HP throw, the
    // listeners, death. A missed hit stops after its text, so it neither wakes a tower nor reaches
    // the listeners.
    if (!initialised_ || IsDie()) return;
    BattleMain* battle = Battle();
    BattleMainCanvas* canvas = BattleMainCanvas::Find();
    if (IsMiss(range, type)) {
        ++missCount_;
        if (canvas)
            canvas->SpawnDamageText(isPlayerSide_, std::string_view("Miss"), TopPoint(),
                                    eng::Color(0, 0.55f, 1, 1), false, false);
        return;
    }
    if (!hpBarShown_) {
        // In boss mode the boss's own bar stays hidden. The flag is set to true afterwards all the
        // same, or this block would run again on every hit.
        const bool bossBar = battle && battle->mode() == GameDefine::BattleMode::BOSS && isBoss_;
        ShowHpBar(!bossBar, kHitBarScale);
        hpBarShown_ = true;
    }
    if (effectMode_) {
        shakeRemaining_ = 0.5f;
        effectPointKept_ = false;
        PlaySound("se_hit_tower");
    } else if (IsWaitingTower()) {
        ChangeBossMode();
    }
    eng::Color colour = eng::Color::white();
    if (type == DamageType::PHYSICAL) colour = eng::Color(1, 0.922f, 0.016f, 1);
    if (type == DamageType::MAGIC) colour = eng::Color(1, 0, 1, 1);
    const int taken = GameFormula::GetDamageTaken(range, type, amount, *this);
    if (canvas)
        canvas->SpawnDamageText(isPlayerSide_, taken,
                                effectMode_ ? GetPositoin(Anchor::CENTER) : TopPoint(), colour,
                                critical, true);
    hp_ -= taken;
    // The player's tower cannot fall in the first tutorial battle. Its group ends in the
    // battle (after its last talk), so the group last started counts, not a running one.
    if (hp_ <= 0 && isTower_ && manager_ && battle && battle->IsPlayer(manager_)) {
        auto& users = GameContext::UserDataManager();
        if (users.IsLoaded() && users.GetUserData().GetExp() == 0 &&
            GameContext::Tutorial().CurrentTutorial() == 1)
            hp_ = 1;
    }
    hpRate_ = static_cast<float>(hp_) / static_cast<float>(maxHp_);
    // Happens once per actor, below half and not at it: 50 of 100 does nothing, 49 throws. A
    // killing hit is left out because it brings its own, stronger throw.
    if (hp_ > 0 && hpRate_ < 0.5f && !halfHpPushed_) {
        halfHpPushed_ = true;
        Pongback(battle ? battle->Constants().pongBackPower : 120.0f);
    }
    onDamaged_.OnNext(hpRate_);
    UpdateHpBar();
    if (hp_ > 0) return;
    hp_ = 0;
    if (!isPlayerSide_) DropKillReward(2, false);
    // The throw must come before Die. It plays the hit animation, which would replace the death
    // animation if the order were turned round, while Die lets the path go on.
    Pongback(kDeathPongPower);
    Die();
}

void GoMonster::UpdateHpBar() {
    // Callers may hand over any value; this brings hp_ back into 0 to maxHp_. The bar is then cut
    // to that share of its width: 45 of 60 shows 0.75.
    hp_ = std::clamp(hp_, 0, maxHp_);
    const float r = static_cast<float>(hp_) / static_cast<float>(maxHp_);
    onUpdateHp_.OnNext(r);
    auto* bar = hpbar_.get();
    if (!bar) return;
    bar->SetClipRect(eng::Rect(0, 0, std::clamp(r, 0.0f, 1.0f), 1));
    // The bar updated last is drawn in front: it takes the lane's next spawn index as depth.
    if (manager_) {
        eng::Transform* t = bar->transform();
        eng::Vector3 p = t->localPosition();
        // Index 250 gives a depth of -0.025. Each update uses up an index from the same counter as
        // the spawns, so the spawn indices of actors have gaps.
        p.z = -static_cast<float>(manager_->NextSpawnIndex()) * 0.0001f;
        t->SetLocalPosition(p);
    }
}

void GoMonster::SetDungeonLink(TileRecord& tile) {
    // The tile remembers the HP between battles. The first visit stores the full value; a later
    // one starts from what is stored, so 40 left of 100 begins at 40 with the bar already visible.
    if (!tile.IsHpSet()) tile.SetHp(maxHp_, maxHp_);
    hp_ = tile.GetHp();
    hpRate_ = static_cast<float>(hp_) / static_cast<float>(maxHp_);
    tile.SetHp(hp_, maxHp_);
    if (hp_ != maxHp_ && !hpBarShown_) ShowHpBar(true, kHitBarScale);
    UpdateHpBar();
}

void GoMonster::Heal(int amount) {
    // A waiting tower cannot be healed this way. The sum is made in 64 bits and cut to maxHp_ in
    // UpdateHpBar: 90 of 100 healed by 30 ends at 100, though the text shows 30.
    if (!initialised_ || IsDie() || IsWaitingTower() || amount <= 0) return;
    if (BattleMainCanvas* canvas = BattleMainCanvas::Find())
        canvas->SpawnHealText(isPlayerSide_, amount, TopPoint());
    hp_ = static_cast<int>(std::min<long long>(static_cast<long long>(hp_) + amount, 2147483647LL));
    hpRate_ = static_cast<float>(hp_) / static_cast<float>(maxHp_);
    UpdateHpBar();
    onDamaged_.OnNext(hpRate_);
}

void GoMonster::HealRate(float rate) {
    // Heals by a share of the maximum: 1000 HP at 0.05 gives 50. Unlike Heal it also works on a
    // waiting tower, and its effect appears even when the amount rounds to nothing.
    if (!initialised_ || IsDie()) return;
    auto& pool = GameContext::ResourceManager();
    if (eng::GameObject* fx = pool.Spawn("Effect/fx_heal")) {
        fx->transform()->SetPosition(GetCenterPosition());
        pool.DespawnAfter(fx, 0.7f);
    }
    const int amount = RoundToInt(static_cast<float>(maxHp_) * rate);
    if (amount <= 0) return;
    if (BattleMainCanvas* canvas = BattleMainCanvas::Find())
        canvas->SpawnHealText(isPlayerSide_, amount, TopPoint());
    hp_ = static_cast<int>(std::min<long long>(static_cast<long long>(hp_) + amount, 2147483647LL));
    hpRate_ = static_cast<float>(hp_) / static_cast<float>(maxHp_);
    UpdateHpBar();
    onDamaged_.OnNext(hpRate_);
}

void GoMonster::HealBySkilll(float rate) {
    if (!initialised_ || IsDie()) return;
    BattleMain* battle = Battle();
    const float add = battle ? battle->Constants().healCustomAddFactor : 10.0f;
    auto& pool = GameContext::ResourceManager();
    if (eng::GameObject* fx = pool.Spawn("Effect/fx_heal")) {
        fx->transform()->SetPosition(GetCenterPosition());
        pool.DespawnAfter(fx, 0.7f);
    }
    // The constant adds a little that does not depend on the actor's HP: 500 HP at a rate of 0.2
    // with a factor of 10 gives 100 + 2 = 102.
    const int amount = RoundToInt(static_cast<float>(maxHp_) * rate + add * rate);
    if (amount <= 0) return;
    if (BattleMainCanvas* canvas = BattleMainCanvas::Find())
        canvas->SpawnHealText(isPlayerSide_, amount, TopPoint());
    hp_ = static_cast<int>(std::min<long long>(static_cast<long long>(hp_) + amount, 2147483647LL));
    hpRate_ = static_cast<float>(hp_) / static_cast<float>(maxHp_);
    UpdateHpBar();
    onDamaged_.OnNext(hpRate_);
}

void GoMonster::DropKillReward(int count, bool fromGold) {
    // Shows coins that jump up, fall for the delay and then fly to the gold counter in 0.25 s. No
    // gold is booked here. Without a canvas they fly to the actor's position.
    if (count < 1) return;
    BattleMain* battle = Battle();
    auto& pool = GameContext::ResourceManager();
    const float delay = fromGold ? 0.5f : 2.0f;
    BattleMainCanvas* canvas = BattleMainCanvas::Find();
    const eng::Vector3 counter = canvas ? canvas->GetPosGoldByWorld() : GetPosition();
    for (int i = 0; i < count; ++i) {
        eng::GameObject* coin = pool.Spawn("Battle/coin");
        if (!coin) return;
        coin->transform()->SetLocalScale({0.3f, 0.3f, 0.3f});
        coin->transform()->SetPosition(GetPosition());
        // A coin from the pool may have flown before, and that flight switched its collider off
        // and made its body kinematic. Both are set back here, or the coin would not react to the
        // impulse.
        if (auto* circle = coin->GetComponent<eng::physics2d::CircleCollider2D>())
            circle->SetEnabled(true);
        if (auto* body = coin->GetComponent<eng::physics2d::Rigidbody2D>()) {
            body->SetBodyType(eng::physics2d::RigidbodyType2D::Dynamic);
            body->SetGravityScale(fromGold ? 200.0f : 100.0f);
            // Cosmetic: the rules' stream never moves for a coin.
            const float up = battle ? static_cast<float>(battle->CosmeticRandom().Range(400, 600))
                                    : 500.0f;
            const float side = battle ? battle->CosmeticRandom().Range(-100.0f, 100.0f) : 0.0f;
            body->AddForce({side, up}, eng::physics2d::ForceMode2D::Impulse);
        }
        // The callbacks run later, when the coin may be gone; the reference then gives null where
        // a bare pointer would dangle.
        eng::Ref<eng::GameObject> ref(coin);
        eng::tween::DOMove(*coin->transform(), counter, 0.25f)
            .SetDelay(delay)
            .SetUpdate(true)
            .OnStart([ref, fromGold] {
                eng::GameObject* c = ref.get();
                // From here the tween owns the position, so physics is switched off to keep
                // gravity and contacts from pulling against it.
                if (!c) return;
                if (auto* body = c->GetComponent<eng::physics2d::Rigidbody2D>())
                    body->SetBodyType(eng::physics2d::RigidbodyType2D::Kinematic);
                if (auto* circle = c->GetComponent<eng::physics2d::CircleCollider2D>())
                    circle->SetEnabled(false);
                if (fromGold) {
                    auto& sound = GameContext::SoundPlayer();
                    if (sound.IsReady()) sound.PlaySoundNamed("se_get_coin_1");
                }
            })
            .OnComplete([ref] {
                if (eng::GameObject* c = ref.get()) GameContext::ResourceManager().Despawn(c);
            });
    }
}

void GoMonster::SetEffectMode(int hp) {
    // Replaces the visible skeleton by a floating effect and gives the actor hp as its new
    // maximum. Afterwards anchors resolve to the effect's point, front and back use fixed offsets,
    // and hits shake it. An older effect is destroyed first, so a repeated call leaves only one.
    if (eng::GameObject* e = towerEffect_.get()) eng::Object::Destroy(e);
    towerEffect_ = nullptr;
    if (SkeletonCharacter* c = character_.get(); c && c->meshRenderer())
        c->meshRenderer()->SetEnabled(false);
    effectMode_ = true;
    towerEffectBase_ = GetPosition() + eng::Vector3(0, kEffectFloatHeight, 0);
    effectClock_ = 0.0f;
    shakeRemaining_ = 0.0f;
    effectPointKept_ = false;
    if (auto templ = eng::Resources::Load<eng::GameObjectTemplate>("Effect/fx_tower_effect"))
        if (eng::GameObject* fx = eng::Instantiate(templ, transform()->parent())) {
            fx->transform()->SetPosition(towerEffectBase_);
            towerEffect_ = fx;
        }
    ShowHpBar(true, {200, 20, 1});
    if (auto* bar = hpbar_.get())
        bar->transform()->SetPosition(GetPosition() + eng::Vector3(0, kTopBarLift, 0));
    // At least 1, because the HP rates divide by it.
    maxHp_ = std::max(1, hp);
    hp_ = maxHp_;
    hpRate_ = 1.0f;
}

void GoMonster::AddPassive(const PassiveEffectSet::Instance& instance) {
    // Passives for other monster types are dropped. The recovery kind heals by a percentage of the
    // source's maximum, not this actor's: a value of 5 from a source with 2000 HP heals 100. Heal
    // does nothing before Init has finished, so hand these over afterwards.
    if (!instance || !instance->Passive().AppliesToType(monType_)) return;
    if (instance->Passive().GetKind() == PassiveKind::StartHpRecovery) {
        // A one-time heal on arrival, never kept.
        if (GoMonster* source = instance->Source())
            Heal(RoundToInt(static_cast<float>(instance->Passive().GetValue()) * 0.01f *
                            static_cast<float>(source->MaxHP())));
        return;
    }
    passive_.Add(instance);
}

void GoMonster::AddPassive(const std::vector<PassiveEffectSet::Instance>& instances) {
    for (const auto& i : instances) AddPassive(i);
}

// --- lane ------------------------------------------------------------------------------------

eng::Vector3 GoMonster::GetPosition() const {
    return transform()->position();
}
void GoMonster::SetPosition(eng::Vector3 p) {
    transform()->SetPosition(p);
}

eng::Vector3 GoMonster::GetFrontPosition() const {
    // Half the width, stretched by the row's front factor: 40 x 1.5 puts the front 60 ahead in the
    // facing direction.
    const float offset = effectMode_ ? kEffectFront : halfWidth_ * frontFactor_;
    return GetPosition() + eng::Vector3(DirectionSign() * offset, 0, 0);
}

eng::Vector3 GoMonster::GetBackPosition() const {
    const float offset = effectMode_ ? kEffectBack : halfWidth_ * frontFactor_;
    return GetPosition() - eng::Vector3(DirectionSign() * offset, 0, 0);
}

eng::Vector3 GoMonster::GetPositoin(Anchor anchor) const {
    return GetPositoin(anchor, GetPosition() + eng::Vector3(0, halfHeight_, 0));
}

eng::Vector3 GoMonster::GetPositoin(Anchor anchor, eng::Vector3 point) const {
    // In effect mode the anchor is ignored: each one gives the point of the floating effect,
    // computed once and kept until Tick or a hit clears it.
    if (effectMode_) {
        if (effectPointKept_) return effectPoint_;
        // The effect floats (30 up and back each second, 40 after a shake) and shakes.
        const float cycle = std::fmod(effectClock_, 2.0f);
        // Folds the two-second cycle into up and down: at a clock of 1.5, u is 0.5 and the lift
        // about 21 of the 30.
        const float u = cycle < 1.0f ? cycle : 2.0f - cycle;
        const float lift = (shakeRemaining_ > 0.0f ? 0.0f : 1.0f) * 30.0f * OutSine(u);
        eng::Vector3 at = towerEffectBase_ + eng::Vector3(0, lift, 0);
        if (shakeRemaining_ > 0.0f) {
            // The shake dies away with the time left: 10 at the start, 5 after a quarter of a
            // second.
            const float strength = 10.0f * (shakeRemaining_ / 0.5f);
            const float phase = effectClock_ * 20.0f;
            at = at + eng::Vector3(std::sin(phase * 1.3f) * strength, std::cos(phase) * strength, 0);
        }
        effectPoint_ = at;
        effectPointKept_ = true;
        return at;
    }
    const eng::Vector3 p = GetPosition();
    switch (anchor) {
        case Anchor::TOP:
            return TopPoint();
        case Anchor::BOTTOM:
            return p;
        case Anchor::BONE_1:
        case Anchor::BONE_2: {
            SkeletonCharacter* c = character_.get();
            const char* bone = anchor == Anchor::BONE_1 ? "custom_bone_1" : "custom_bone_2";
            // A skeleton without this bone falls back to the middle of the body, as does an actor
            // without a skeleton.
            if (c && c->FindBone(bone)) return c->FindBonePosition(bone);
            return p + eng::Vector3(0, halfHeight_, 0);
        }
        // Here the caller's own point is used; the other anchors ignore it.
        case Anchor::DEFAULT:
            return point;
        default:
            return p + eng::Vector3(0, halfHeight_, 0);
    }
}

eng::Vector3 GoMonster::GetCurrentAttackRangePosition() const {
    return GetPositoin(Anchor::CENTER) + eng::Vector3(DirectionSign() * AttackRange(), 0, 0);
}

void GoMonster::Move(float dt) {
    // The step is scaled by dt: a speed of 80 at an action speed of 1.25 moves 2 units in 0.02 s.
    moving_ = true;
    SetLoopAnimation("walk");
    SetPosition(GetPosition() +
                eng::Vector3(DirectionSign() * MoveSpeed() * ActionSpeed() * dt, 0, 0));
}

void GoMonster::Idle() {
    moving_ = false;
    SetLoopAnimation("idle_1");
}

bool GoMonster::IsInMonsterByAttackRange(const GoMonster* target, float extra) const {
    return InReach(target, AttackRange() + extra);
}

bool GoMonster::InReach(const GoMonster* target, float reach) const {
    // Distance runs from front to front, so the widths of both bodies are already taken into
    // account.
    if (!target) return false;
    const float own = GetFrontPosition().x;
    const float theirs = target->GetFrontPosition().x;
    const bool right = direction_ != GameDefine::Direction::LEFT;
    // An enemy past this actor's front is in reach at any distance.
    if (right ? theirs < own : theirs > own) return true;
    const float d = std::fabs(theirs - own);
    // The exact limit counts only for an actor facing right: with a gap of 60 and a reach of 60 it
    // reaches, while one facing left must come a little closer.
    return right ? d <= reach : d < reach;
}

bool GoMonster::IsInMonsterByAttackRange() const {
    // Uses the skill meant for the next action, since its custom range decides how close the actor
    // has to walk. Only the enemy's front monster is looked at.
    const MonsterSkill* skill = currentTurnSkill_ ? currentTurnSkill_ : CurrentSkill();
    MonsterManager* enemy = EnemyManager();
    GoMonster* front = enemy ? enemy->GetFrontMonster() : nullptr;
    if (!front || front->IsDie()) return false;
    return IsInMonsterByAttackRange(front, skill ? skill->GetCustomRange() : 0.0f);
}

// The range given here is the whole reach; unlike the extra of the overload with a target, it is
// not added to AttackRange.
bool GoMonster::IsInMonsterByAttackRange(float range) const {
    MonsterManager* enemy = EnemyManager();
    GoMonster* front = enemy ? enemy->GetFrontMonster() : nullptr;
    if (!front || front->IsDie()) return false;
    return InReach(front, range);
}

bool GoMonster::IsTowerBehind() const {
    // True while the actor's front is still behind the rear edge of its own tower: facing right, a
    // tower back at 70 and a front at 60 count as behind. Without a living tower the answer is
    // false.
    if (isTower_ || !manager_) return false;
    GoMonster* tower = manager_->GetTowerMonster();
    if (!tower || tower->IsDie()) return false;
    const float back = tower->GetBackPosition().x;
    const float front = GetFrontPosition().x;
    return direction_ == GameDefine::Direction::LEFT ? back < front : back > front;
}

bool GoMonster::IsTowerBehind(eng::Vector3 point) const {
    // Compares a bare point with the marker of the side's tower, not with the tower actor's rear
    // edge, so it also works for the tower itself.
    BattleMain* battle = Battle();
    if (!battle) return false;
    if (direction_ == GameDefine::Direction::LEFT) {
        eng::Transform* t = battle->towerEnemyTrm();
        return t && t->position().x < point.x;
    }
    eng::Transform* t = battle->towerPlayerTrm();
    return t && point.x < t->position().x;
}

eng::Vector3 GoMonster::OwnTowerX(eng::Vector3 target) const {
    BattleMain* battle = Battle();
    eng::Transform* t = !battle ? nullptr
                        : direction_ == GameDefine::Direction::LEFT ? battle->towerEnemyTrm()
                                                                    : battle->towerPlayerTrm();
    // Only x changes; the height of the target stays.
    if (t) target.x = t->position().x;
    return target;
}

// --- actions ---------------------------------------------------------------------------------

MonsterSkill* GoMonster::CurrentSkill() const {
    return PickTurnSkill();
}

MonsterSkill* GoMonster::PickTurnSkill() const {
    // The first ready special skill wins, so an earlier entry goes before a later one. The default
    // skill is returned without asking whether it is ready, which gives the actor a move each
    // time.
    for (std::size_t i = 1; i < skills_.size(); ++i)
        if (skills_[i]->IsReady()) return skills_[i].get();
    return skills_.empty() ? nullptr : skills_.front().get();
}

bool GoMonster::IsCurrentTurnSkill() const {
    const MonsterSkill* skill = currentTurnSkill_ ? currentTurnSkill_ : PickTurnSkill();
    return skill && !skills_.empty() && skill != skills_.front().get();
}

float GoMonster::ActionTimeScale() const {
    // Zero when no action runs and also for an actor without a skeleton, which has no entry.
    return actionRunning_ && actionEntry_ ? actionEntry_->timeScale() : 0.0f;
}

void GoMonster::Action(float interval) {
    // Starts one action. The skill chosen earlier is kept if it is still ready, so the actor uses
    // the one whose range it walked up to; otherwise the choice is made again.
    MonsterSkill* pick =
        currentTurnSkill_ && currentTurnSkill_->IsReady() ? currentTurnSkill_ : PickTurnSkill();
    currentTurnSkill_ = pick;
    actionSkill_ = nullptr;
    // Looks up the shared pointer for the choice, so the skill stays alive while an action or a
    // missile still uses it.
    for (const auto& s : skills_)
        if (s.get() == pick) actionSkill_ = s;
    // The turn of this action is counted for all special skills first; the one used is marked
    // after that.
    for (std::size_t i = 1; i < skills_.size(); ++i) skills_[i]->AdvanceTurn();
    if (actionSkill_) actionSkill_->MarkUsed();
    ++actionCount_;
    actionRunning_ = true;
    blowDone_ = false;
    actionElapsed_ = 0.0f;
    actionEntry_.reset();
    delayedSound_ = -1.0f;
    if (actionSkill_ && actionSkill_->GetMaster().SkillRate == 0 && loop_)
        loop_->RefreshAttackTimer();
    const SkillAnimation* a = FindSkillAnimation(actionSkill_.get());
    SkeletonCharacter* c = character_.get();
    if (!c || !actionSkill_) {
        // No skeleton: a fixed action with one blow in its middle.
        actionLength_ = std::min(kActionSeconds / std::max(0.1f, ActionSpeed()),
                                 std::max(0.0f, interval));
        // With an interval of zero the length is zero as well, and the next Tick lands the blow
        // and ends the action.
        actionMultiplier_ = 1.0f;
        return;
    }
    const auto& master = actionSkill_->GetMaster();
    actionEntry_ = a && a->animation ? c->SetAnimation(master.Animation, false) : nullptr;
    if (!actionEntry_) {
        actionRunning_ = false;  // nothing to play: the action is over at once
        currentTurnSkill_ = PickTurnSkill();
        return;
    }
    // Only the default skill is squeezed into its interval: an animation of 1.2 s with 0.8 s
    // available runs at 1.5. One that fits keeps 1, and no skill runs slower than ActionSpeed.
    float scale = 1.0f;
    const float end = actionEntry_->animationEnd();
    // A zero or negative interval (a speed bonus at or past the monster's own) has no
    // length to fit: the animation keeps its own.
    if (actionSkill_ == skills_.front() && interval > 0.0f && interval < end) scale = end / interval;
    if (scale < ActionSpeed()) scale = ActionSpeed();
    actionEntry_->SetTimeScale(scale);
    // Splits the damage evenly: three strikes at an attack of 100 deal 33 each, 99 in all, as each
    // is rounded by itself. Without strikes the multiplier is 0 and OnSkillEvent lands no blow.
    actionMultiplier_ = a->strikes > 0 ? 1.0f / static_cast<float>(a->strikes) : 0.0f;
    // An animation without a ready key shows the effect at once; otherwise the key does it at its
    // own moment. The sound below works the same way with a fixed delay.
    if (!a->hasReady) ShowEffect(actionSkill_->GetReadyFx(), actionSkill_->GetReadyFxAnchor());
    if (!a->hasSe1 && !master.Se1.empty()) {
        delayedSound_ = 0.25f;
        delayedSoundName_ = master.Se1;
    }
}

void GoMonster::EndAction() {
    // The next skill is chosen now, because turns have moved on and the range tests need it before
    // the next action starts.
    actionRunning_ = false;
    actionEntry_.reset();
    SetLoopAnimation("idle_1");
    currentTurnSkill_ = PickTurnSkill();
}

void GoMonster::OnSkillEvent(eng::skel::TrackEntry& entry, const eng::skel::Event& event) {
    // Only the running action's own animation strikes; an abandoned one never does.
    if (!actionRunning_ || actionEntry_.get() != &entry || IsDie() || !actionSkill_) return;
    // Any key that is neither a sound nor the ready key counts as a strike, just as Init counted
    // them. Both places must agree, or the split would not add up to the full damage.
    const auto* kind = event.data.get();
    if (kind == se1Key_) {
        PlaySound(actionSkill_->GetMaster().Se1);
    } else if (kind == readyKey_) {
        ShowEffect(actionSkill_->GetReadyFx(), actionSkill_->GetReadyFxAnchor());
    } else if (kind != se2Key_) {
        if (actionMultiplier_ > 0.0f) Blow(actionMultiplier_);
    }
}

void GoMonster::Blow(float multiplier) {
    // Lands one strike. The target is looked up now and not when the action began, so a strike
    // meets whoever stands in front at this moment. The actor's own buff comes before that test
    // and works even without a target.
    BattleMain* battle = Battle();
    if (!battle || !actionSkill_) return;
    auto& executor = battle->battleFunc();
    const auto skill = actionSkill_;  // a blow may end this actor's life
    executor.ApplyOwnBuff(this, *skill);
    MonsterManager* enemyManager = EnemyManager();
    GoMonster* target = enemyManager ? enemyManager->GetFrontMonster() : nullptr;
    if (!target || target->IsDie()) return;
    const int damage = RoundToInt(static_cast<float>(Attack()) * multiplier);
    if (const auto& missile = skill->GetMissile()) {
        // The target may have been pushed away since the action began; past the range plus a slack
        // no missile leaves.
        if (!IsInMonsterByAttackRange(target, skill->GetCustomRange() + kMissileReachSlack))
            return;
        const auto& m = missile->GetMaster();
        GoMissile* shot =
            battle->missile().Spawn(m.Missile.empty() ? m.MissileId : m.Missile,
                                    missile->MoveType(), GetPositoin(missile->GetSelfAnchor()));
        // The damage is fixed at launch; later changes to this actor's attack do not alter the
        // shot.
        if (shot) shot->Init(this, skill, target, enemyManager, damage, damageType_);
        return;
    }
    // Melee reach is measured from front to front. A target that has already passed this actor's
    // front counts as reached at any distance.
    const float dx = target->GetFrontPosition().x - GetFrontPosition().x;
    const bool behind = direction_ == GameDefine::Direction::LEFT ? dx > 0.0f : dx < 0.0f;
    PlaySound(skill->GetMaster().SeHit);
    if (!behind &&
        std::fabs(dx) > AttackRange() + kMeleeReachSlack + skill->GetCustomRange()) {
        // Too far for the blow: buffs meant for the target still go to the point at the end of the
        // attack range, but no damage is dealt.
        executor.ApplyTargetBuffAt(enemyManager, GetCurrentAttackRangePosition(), *skill);
        return;
    }
    // Buffs come before the hit, which may kill the target.
    executor.ApplyTargetBuff(target, *skill);
    executor.ApplyHit(target->GetPositoin(Anchor::CENTER), RangeType::MELEE, damageType_, damage,
                      target, enemyManager, skill, 0.0f, 1, 0.0f);
}

// --- effects -------------------------------------------------------------------------------

void GoMonster::ShowEffect(std::string_view name, Anchor anchor) {
    ShowEffect(name, anchor, GetPosition() + eng::Vector3(0, halfHeight_, 0));
}

void GoMonster::ShowEffect(std::string_view name, Anchor anchor, eng::Vector3 point) {
    if (name.empty()) return;
    // Counts requests, including those for which the pool has nothing to give. The path is built
    // in a member string, so its memory is reused from call to call.
    ++effectShows_;
    auto& pool = GameContext::ResourceManager();
    effectPath_.assign("Effect/");
    effectPath_.append(name);
    if (eng::GameObject* fx = pool.Spawn(effectPath_)) {
        fx->transform()->SetPosition(GetPositoin(anchor, point));
        pool.DespawnAfter(fx, 2.0f);
    }
}

eng::GameObject* GoMonster::AttachEffect(const std::string& name, Anchor anchor) {
    if (name.empty()) return nullptr;
    // Its owner destroys it, so it is not a pooled instance.
    auto* effect = eng::GameObject::Create(name, transform());
    effect->transform()->SetPosition(GetPositoin(anchor));
    return effect;
}

void GoMonster::HashInto(eng::StableHash& hash) const {
    // Gathers the state that decides the battle, so that two runs can be compared. The order of
    // the fields is part of the value, and purely visual state such as shake and fade stays out.
    const auto p = GetPosition();
    hash.Add(spawnIndex_).Add(monsterIndex_).Add(hp_).Add(maxHp_).Add(p.x).Add(p.y);
    hash.Add(stun_.remaining).Add(knockback_.remaining).Add(actionCount_).Add(IsDie());
}

}  // namespace Brevik
