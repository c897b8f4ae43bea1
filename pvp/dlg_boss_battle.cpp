/*
 * Fills the rows of the boss list and gives the shared list dialog its boss settings. The dialog
 * supplies a Mode, a row template and FillRow; FillRow hands each row its stage progress and a
 * callback that leads back to OnRowAction. An unlocked row then starts a routine that spins an
 * icon, loads the skeleton of the boss held in boss_ and swaps the icon for the moving graphic.
 * Rows can be filled again, so SetData first ends whatever the previous filling left running.
 */
#include "pvp/dlg_boss_battle.h"

#include "battle/stage_group_progress.h"
#include "data/game_context.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "data/master_views/resource_paths.h"
#include "foundation/resources/i_asset_loader.h"
#include "foundation/util/ui_util.h"
#include "platform/core/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/resources/game_object_template.h"
#include "platform/routine/waits.h"
#include "platform/runtime/runtime.h"
#include "platform/skel/animation_state.h"
#include "platform/skel/skeleton_data.h"
#include "platform/skel/skeleton_data_asset.h"
#include "platform/skel/skel_types.h"
#include "platform/skel/skeleton_graphic.h"
#include "platform/tween/dotween.h"
#include "platform/tween/transform_shortcuts.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Brevik {

using eng::reflect::Bind;
using GameDefine::TextKey;
using Util::UiUtil;

namespace {
// Seconds of real time that the spinner turns before the skeleton load begins.
constexpr float kSpinnerDelay = 0.2f;
}

void dlg_boss_battle_item::Reflect(eng::reflect::TypeBuilder<dlg_boss_battle_item>& t) {
    t.Base<ChallengeRow>()
        .Field("bossname", &dlg_boss_battle_item::bossname, Bind("bossname"))
        .Field("loading", &dlg_boss_battle_item::loading, Bind("loading"))
        .Field("boss", &dlg_boss_battle_item::boss, Bind("boss"));
}

// Everything read from progress, such as the map, level and name, has to be read before SetCommon,
// which takes progress over by move. Without progress or a map the name is empty and boss_ stays
// unset.
void dlg_boss_battle_item::SetData(int index, std::shared_ptr<StageGroupProgress> progress,
                                   bool unlocked, std::function<void(int)> onStart) {
    BindOnce();
    // A routine left from the previous filling would otherwise resume after its wait and could
    // show a boss in a row that is now locked. The spinner is stopped separately, since its tween
    // is not part of the routine.
    Routines().StopAllCoroutines();
    StopSpinner();
    const auto& map = progress ? progress->GetMapIndex().GetMap() : nullptr;
    boss_.reset();
    if (map && progress)
        boss_.emplace(std::string_view(map->EnemyTower), progress->GetLevel(), 0, 0);
    const std::string name =
        map ? GameContext::LocalizeManager().GetMonsterText(map->EnemyTower).name : std::string();
    // With the fallback of 20, map 19 gets the plain "boss" label and map 20 is the first with the
    // hard colour and text.
    const int hardFrom =
        GameContext::MasterDatabase().GetCommonIntByName("CHALLENGE_COLOR_CHANGE_START", 20);
    if (map && map->MapId >= hardFrom) {
        SetHardColour();
        UiUtil::SetText(bossname.get(), TextKey::BOSS_HARD, name);
    } else {
        UiUtil::SetText(bossname.get(),
                        GameContext::LocalizeManager().GetSystemText(TextKey::BOSS) + " " + name);
    }
    // The graphic may still hold the boss of an earlier filling, so it is hidden until the routine
    // has set up the new one. A locked row starts no routine and keeps it hidden.
    if (boss) boss->gameObject()->SetActive(false);
    SetCommon(index, std::move(progress), unlocked, std::move(onStart));
    if (unlocked) Routines().StartCoroutine(BossAnimationRoutine());
}

bool dlg_boss_battle_item::Spinning() const {
    return loading && loading->gameObject()->activeSelf();
}

// The tween loops without end, so it must be killed as well as hidden. The false asks for no jump
// to an end value, which an endless tween does not have.
void dlg_boss_battle_item::StopSpinner() {
    if (!loading) return;
    eng::tween::DOTween::Kill(*loading->transform(), false);
    loading->gameObject()->SetActive(false);
}

// The graphic is set to ManualUpdate, so this call is what advances it. The unscaled delta keeps
// it moving when the time scale is 0. Hidden or invalid graphics are skipped.
void dlg_boss_battle_item::Update() {
    if (boss && boss->valid() && boss->gameObject()->activeInHierarchy())
        boss->Update(eng::Runtime::Current()->time().unscaledDeltaTime());
}

// Runs from the spinner to the visible boss. Every exit after the wait has to call StopSpinner, as
// nothing else in the routine ends the tween.
eng::Routine dlg_boss_battle_item::BossAnimationRoutine() {
    if (loading) {
        loading->gameObject()->SetActive(true);
        // FastBeyond360 is needed for a full turn: the default mode takes the shortest way, and
        // 360 degrees would be no movement. Linear easing with incremental loops gives a steady
        // spin, and SetUpdate(true) makes it ignore the time scale.
        eng::tween::DOLocalRotate(*loading->transform(), {0, 0, 360}, 1.0f,
                                  eng::tween::RotateMode::FastBeyond360)
            .SetEase(eng::tween::Ease::Linear)
            .SetLoops(-1, eng::tween::LoopType::Incremental)
            .SetUpdate(true);
    }
    if (boss) boss->gameObject()->SetActive(false);
    co_await eng::WaitForSecondsRealtime(kSpinnerDelay);

    // Each step passes null on: no boss_ gives no master, then an empty path, no asset and no
    // data, and all of these end in the one branch below.
    const auto master = boss_ ? boss_->GetMaster() : nullptr;
    const std::string path =
        master ? std::string(ResourcePaths::Skeletons) + master->ResourceName : std::string();
    auto asset =
        master ? GameContext::AssetLoader().Load<eng::skel::SkeletonDataAsset>(path) : nullptr;
    const auto data = asset ? asset->GetSkeletonData() : nullptr;
    if (!data || !boss) {
        // The row stays without its boss; the spinner must not turn for good.
        GameContext::Log()->warn("boss list: no skeleton data at {}",
                                 path.empty() ? "(no boss)" : path);
        StopSpinner();
        co_return;
    }
    // The scale is set on a copy, so this boss's UIScale is not written into the asset the loader
    // returned.
    auto copy = asset->Copy();
    copy->SetScale(master->UIScale);
    boss->SetSkeletonDataAsset(copy);
    boss->SetUpdateTiming(eng::skel::UpdateTiming::ManualUpdate);
    // Initialize follows the asset and the update timing, so that it builds the graphic from the
    // new skeleton; the animation state is asked for only afterwards.
    boss->Initialize(true);
    if (auto* state = boss->state()) {
        // skill_1 plays once and idle_1 is queued behind it as a loop. Each is looked up first, so
        // a skeleton with only one of them still gets that one.
        if (data->FindAnimation("skill_1")) state->SetAnimation(0, "skill_1", false);
        if (data->FindAnimation("idle_1")) state->AddAnimation(0, "idle_1", true, 0);
    }
    // The graphic appears only when it is fully set up, and the spinner goes in the same step, so
    // the row is not left blank between them.
    boss->gameObject()->SetActive(true);
    StopSpinner();
}

void dlg_boss_battle::Reflect(eng::reflect::TypeBuilder<dlg_boss_battle>& t) {
    t.Base<ChallengeListDialog>();
}

// Registers the base list, the row types and the skeleton types as well, so that a caller needs
// just this one call before it opens the dialog.
void dlg_boss_battle::RegisterType() {
    eng::skel::RegisterTypes();  // the rows' boss graphic
    eng::reflect::Registry::Register<ChallengeListDialog>("ChallengeListDialog");
    eng::reflect::Registry::Register<ChallengeRow>("ChallengeRow");
    eng::reflect::Registry::Register<ChallengeRowRoutines>("ChallengeRowRoutines");
    eng::reflect::Registry::Register<dlg_boss_battle>(kDialogName);
    eng::reflect::Registry::Register<dlg_boss_battle_item>("dlg_boss_battle_item");
    eng::reflect::Registry::Register<dlg_boss_battle_reward_item>("dlg_boss_battle_reward_item");
}

// One shared instance that lives for the whole run, so the returned reference stays valid. The
// values are positional and must follow the order of the fields in Mode.
const ChallengeListDialog::Mode& dlg_boss_battle::GetMode() const {
    static const Mode mode{GameDefine::MapKind::Boss,
                           TextKey::DLG_BOSS_DESC,
                           TextKey::MENU_CHALLENGE_BOSS,
                           "BOSS",
                           "Dialog/UGUI/dlg_boss_battle_item",
                           TextKey::ASK_BOSS_BATTLE,
                           "last_boss_index",
                           GameDefine::BattleMode::BOSS,
                           false};
    return mode;
}

// Returns null after logging when the template cannot be loaded or instantiated. A template
// without the row component gets one added, so a non-null result is a dlg_boss_battle_item.
ChallengeRow* dlg_boss_battle::MakeCellTemplate(eng::GameObject& parent) {
    eng::GameObject* go = nullptr;
    if (auto tpl = GameContext::AssetLoader().Load<eng::GameObjectTemplate>(GetMode().rowPath))
        go = tpl->Instantiate(parent.transform());
    if (!go) {
        GameContext::Log()->error("boss list: no row template {}", GetMode().rowPath);
        return nullptr;
    }
    auto* row = go->GetComponent<dlg_boss_battle_item>();
    return row ? row : go->AddComponent<dlg_boss_battle_item>();
}

void dlg_boss_battle::FillRow(ChallengeRow& row, int index,
                              std::shared_ptr<StageGroupProgress> progress, bool unlocked) {
    eng::Ref<dlg_boss_battle> self(this);
    // The cast is unchecked and relies on the rows coming from MakeCellTemplate; a row of another
    // type would make it undefined behaviour.
    static_cast<dlg_boss_battle_item&>(row).SetData(index, std::move(progress), unlocked,
                                                    [self](int i) {
                                                        if (self) self->OnRowAction(i);
                                                    });
}

}  // namespace Brevik
