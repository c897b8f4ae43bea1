/*
 * Fills the active-skill and passive-skill rows of a monster view and runs two popups that animate
 * the monster's skeleton. MonsterPreviewDialog does the shared work: a popup's SetData calls
 * BindCommon, stores the monster, writes its texts and calls StartPreview, whose LoadPreview
 * routine waits, loads and checks the skeleton, then starts PlayPreviewLoop. Update moves the
 * visible skeleton forward. LoadPreview reads the monster member after its wait, so the member
 * must be set before the start.
 */
#include "dialogs/dlg_monster_skill_info.h"

#include "battle/monster_passive_skill.h"
#include "data/game_context.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "data/master_views/resource_paths.h"
#include "foundation/resources/i_asset_loader.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/log_channels.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/reflect/registry.h"
#include "platform/routine/waits.h"
#include "platform/runtime/runtime.h"
#include "platform/skel/animation_state.h"
#include "platform/skel/skeleton_data.h"
#include "platform/skel/skeleton_data_asset.h"
#include "platform/skel/skeleton_graphic.h"
#include "platform/skel/skeleton_waits.h"
#include "platform/tween/dotween.h"
#include "platform/tween/transform_shortcuts.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Brevik::Dialogs {

using Core::Dialog::DialogOption;
using eng::reflect::Bind;
using GameDefine::TextKey;
using Util::UiUtil;

namespace {

const eng::Color kLockedTitle{0.5f, 0.5f, 0.5f, 1.0f};
const eng::Color kUnlockedTitle{1.0f, 1.0f, 1.0f, 1.0f};

// Writes both states in full, so a row that was locked returns to normal when it is filled again
// as unlocked. A null icon group or title is skipped.
void SetLockedLook(eng::ui::CanvasGroup* iconRoot, eng::ui::Text* title, bool locked) {
    if (iconRoot) iconRoot->SetAlpha(locked ? 0.5f : 1.0f);
    if (title) title->SetColor(locked ? kLockedTitle : kUnlockedTitle);
}

}  // namespace

void dlg_monster_skill_info_item::Reflect(
    eng::reflect::TypeBuilder<dlg_monster_skill_info_item>& t) {
    t.Field("iconRoot", &dlg_monster_skill_info_item::iconRoot, Bind("iconRoot"))
        .Field("static_skill1", &dlg_monster_skill_info_item::static_skill1, Bind("static_skill1"))
        .Field("btn_skill1_info", &dlg_monster_skill_info_item::btn_skill1_info,
               Bind("btn_skill1_info"))
        .Field("txt_skill1_info", &dlg_monster_skill_info_item::txt_skill1_info,
               Bind("btn_skill1_info/txt_skill1_info"))
        .Field("title", &dlg_monster_skill_info_item::title, Bind("title"));
}

// unlockEvolution goes into the title whether or not the row is locked; locked changes only the
// look, and the detail button is wired either way.
void dlg_monster_skill_info_item::SetData(const OwnedMonster& monster, const std::string& skillId,
                                          bool locked, int unlockEvolution) {
    Util::UiBinder::BindComponents(*this);
    UiUtil::SetText(txt_skill1_info.get(), TextKey::DETAIL_VIEW);
    UiUtil::SetText(static_skill1.get(), TextKey::PLAYER_UTIL_SKILL);
    UiUtil::SetText(title.get(), TextKey::MONSTER_SKILL_FORMAT,
                    GameContext::LocalizeManager().GetSkillName(skillId), unlockEvolution);
    // monster and skillId are captured by value, since the click comes later, when the references
    // given to SetData may no longer be valid. RegisterType runs on each click, ahead of
    // GetOrAddDialog, so the popup's type is known when it is asked for.
    UiUtil::SetOnClick(btn_skill1_info.get(), [monster, skillId] {
        dlg_monster_skill_info::RegisterType();
        GameContext::DialogManager()
            .GetOrAddDialog<dlg_monster_skill_info>(DialogOption::BLACK_MASK)
            ->SetData(monster, skillId);
    });
    SetLockedLook(iconRoot.get(), title.get(), locked);
}

void dlg_monster_passive_info_item::Reflect(
    eng::reflect::TypeBuilder<dlg_monster_passive_info_item>& t) {
    t.Field("iconRoot", &dlg_monster_passive_info_item::iconRoot, Bind("iconRoot"))
        .Field("static_passive", &dlg_monster_passive_info_item::static_passive,
               Bind("static_passive"))
        .Field("title", &dlg_monster_passive_info_item::title, Bind("title"));
}

// The required evolution appears only while the passive is locked, on a line of its own below the
// description. An unlocked passive shows the description alone.
void dlg_monster_passive_info_item::SetData(const MonsterPassiveSkill& passive, bool locked,
                                            int requiredEvolution) {
    Util::UiBinder::BindComponents(*this);
    UiUtil::SetText(static_passive.get(), TextKey::PASSIVE_SKILL);
    std::string text = passive.GetDescription();
    if (locked)
        text += "\n" + GameContext::LocalizeManager().FormatSystemText(TextKey::REQUIRE_EVOLUTION,
                                                                       requiredEvolution);
    UiUtil::SetText(title.get(), text);
    SetLockedLook(iconRoot.get(), title.get(), locked);
}

// Both popups take these bindings over through Base, so both layouts need the same node names.
void MonsterPreviewDialog::Reflect(eng::reflect::TypeBuilder<MonsterPreviewDialog>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("txt_title", &MonsterPreviewDialog::txt_title, Bind("txt_title"))
        .Field("txt_desc", &MonsterPreviewDialog::txt_desc, Bind("txt_desc"))
        .Field("button_ok", &MonsterPreviewDialog::button_ok, Bind("button_ok"))
        .Field("btn_close", &MonsterPreviewDialog::btn_close, Bind("btn_close"))
        .Field("txt_close", &MonsterPreviewDialog::txt_close, Bind("button_ok/txt_close"))
        .Field("spine", &MonsterPreviewDialog::spine, Bind("spine"))
        .Field("loading", &MonsterPreviewDialog::loading, Bind("loading"));
}

// Each popup's SetData calls this first, because the texts it writes next need the bound refs.
void MonsterPreviewDialog::BindCommon() {
    Util::UiBinder::BindComponents(*this);
    UiUtil::SetText(txt_close.get(), TextKey::CLOSE);
    eng::Ref<MonsterPreviewDialog> self(this);
    UiUtil::SetOnClick(btn_close.get(), [self] {
        if (self) self->Close(true);
    });
    // The button is switched off before the close begins, so it cannot be pressed again while the
    // popup goes away.
    UiUtil::SetOnClick(button_ok.get(), [self] {
        if (!self) return;
        if (self->button_ok) self->button_ok->SetInteractable(false);
        self->Close(true);
    });
    SetCloseButton(btn_close.get());
    // The popup steps its skeleton itself, on real time.
    if (spine) spine->SetUpdateTiming(eng::skel::UpdateTiming::ManualUpdate);
}

// BindCommon sets the skeleton to ManualUpdate, so this call is what advances it. Unscaled time
// keeps it moving at a game time scale of 0, in line with the real-time waits in the routines. A
// hidden skeleton is not stepped.
void MonsterPreviewDialog::Update() {
    DialogBase::Update();
    if (spine && spine->valid() && spine->gameObject()->activeInHierarchy())
        spine->Update(eng::Runtime::Current()->time().unscaledDeltaTime());
}

// Earlier routines are stopped first; otherwise a second SetData on an open popup would leave two
// loops setting animations on the same skeleton.
void MonsterPreviewDialog::StartPreview(const std::string& animation, bool skillFirst) {
    StopAllCoroutines();
    previewRunning_ = false;
    StartCoroutine(LoadPreview(animation, skillFirst));
}

// The spin tween repeats without end, so it is killed as well as hidden. Each way out of
// LoadPreview after its wait passes through here.
void MonsterPreviewDialog::StopSpinner() {
    if (!loading) return;
    eng::tween::DOTween::Kill(*loading->transform(), false);
    loading->gameObject()->SetActive(false);
}

// animation is taken by value because the routine goes on after StartPreview has returned, when a
// reference to the caller's string could dangle.
eng::Routine MonsterPreviewDialog::LoadPreview(std::string animation, bool skillFirst) {
    if (loading) {
        loading->gameObject()->SetActive(true);
        // One full turn per second; linear easing and incremental loops join the turns without a
        // jump, and SetUpdate(true) runs them on unscaled time.
        eng::tween::DOLocalRotate(*loading->transform(), {0, 0, 360}, 1.0f,
                                  eng::tween::RotateMode::FastBeyond360)
            .SetEase(eng::tween::Ease::Linear)
            .SetLoops(-1, eng::tween::LoopType::Incremental)
            .SetUpdate(true);
    }
    // Hidden until the new skeleton is ready, so an earlier one does not show behind the spinner.
    if (spine) spine->gameObject()->SetActive(false);
    co_await eng::WaitForSecondsRealtime(kSpinnerDelay);

    // Without a monster or its master row, master is null, no load is tried, and the check below
    // logs the case and ends the routine.
    const auto& master = monster ? monster->GetMaster() : nullptr;
    const std::string path = master ? std::string(ResourcePaths::Skeletons) + master->ResourceName : std::string();
    auto asset =
        master ? GameContext::AssetLoader().Load<eng::skel::SkeletonDataAsset>(path) : nullptr;
    const auto data = asset ? asset->GetSkeletonData() : nullptr;
    if (!data || !spine) {
        DialogsLog()->warn("preview: no skeleton data at {}", path.empty() ? "(no monster)" : path);
        StopSpinner();
        co_return;
    }
    // Every animation the preview will set must be there: a missing one shows nothing.
    for (const std::string& needed :
         {std::string("idle_1"), skillFirst ? std::string("skill_1") : animation, animation})
        if (!data->FindAnimation(needed)) {
            // With skillFirst the names looked up are idle_1, skill_1 and the given animation;
            // without it, idle_1 and the animation. One missing name ends the preview with the
            // skeleton still hidden.
            DialogsLog()->warn("preview: {} has no animation {}", path, needed);
            StopSpinner();
            co_return;
        }
    // UIScale is set on a copy so that the loaded asset, which others may use, keeps its own
    // scale. The copy is scaled before Initialize builds the skeleton from it.
    auto copy = asset->Copy();
    copy->SetScale(master->UIScale);
    spine->SetSkeletonDataAsset(copy);
    spine->Initialize(true);
    if (skillFirst && spine->state()) {
        spine->state()->SetAnimation(0, "skill_1", false);
        spine->state()->AddAnimation(0, "idle_1", true, 0);
    }
    spine->gameObject()->SetActive(true);
    StopSpinner();
    // Set only once the skeleton is visible and the checks have passed, so PreviewRunning stays
    // false during loading and after a failed load.
    previewRunning_ = true;
    StartCoroutine(PlayPreviewLoop(animation));
}

// Alternates idle_1 with one run of the animation until the routine is stopped or the skeleton is
// gone. For a skill lasting 2 s, a round takes about 3 s of real time.
eng::Routine MonsterPreviewDialog::PlayPreviewLoop(std::string animation) {
    while (spine && spine->state()) {
        spine->state()->SetAnimation(0, "idle_1", true);
        co_await eng::WaitForSecondsRealtime(kIdleSeconds);
        // The dialog or its skeleton may have gone during the wait, so both are tested again
        // before use.
        if (!spine || !spine->state()) co_return;
        auto entry = spine->state()->SetAnimation(0, animation, false);
        if (!entry) co_return;
        co_await eng::skel::WaitForAnimationComplete(entry, true);
    }
}

void dlg_monster_skill_info::Reflect(eng::reflect::TypeBuilder<dlg_monster_skill_info>& t) {
    t.Base<MonsterPreviewDialog>();
}

// Registers the shared base ahead of the popup that names it in Reflect, and the two row types
// with them.
void dlg_monster_skill_info::RegisterType() {
    eng::reflect::Registry::Register<MonsterPreviewDialog>("MonsterPreviewDialog");
    eng::reflect::Registry::Register<dlg_monster_skill_info>("dlg_monster_skill_info");
    eng::reflect::Registry::Register<dlg_monster_skill_info_item>("dlg_monster_skill_info_item");
    eng::reflect::Registry::Register<dlg_monster_passive_info_item>(
        "dlg_monster_passive_info_item");
}

// The texts are written before the lookup, so a skill without a master row still gets its name and
// description and merely starts no preview.
void dlg_monster_skill_info::SetData(const OwnedMonster& shown, const std::string& skillId) {
    BindCommon();
    monster = shown;
    auto& texts = GameContext::LocalizeManager();
    UiUtil::SetText(txt_desc.get(), texts.GetSkillDescription(skillId));
    UiUtil::SetText(txt_title.get(), texts.GetSkillName(skillId));
    const auto row = GameContext::MasterDatabase().GetMonsterSkill(skillId);
    if (!row) return;  // texts only
    StartPreview(row->Animation, true);
}

void dlg_monster_spine::Reflect(eng::reflect::TypeBuilder<dlg_monster_spine>& t) {
    t.Base<MonsterPreviewDialog>();
}

// Registers the base here as well, so this popup does not depend on
// dlg_monster_skill_info::RegisterType having run.
void dlg_monster_spine::RegisterType() {
    eng::reflect::Registry::Register<MonsterPreviewDialog>("MonsterPreviewDialog");
    eng::reflect::Registry::Register<dlg_monster_spine>("dlg_monster_spine");
}

// The previewed skill is the master row's SkillDefault. If the monster has no master row, or that
// skill has no row of its own, the method ends after the texts.
void dlg_monster_spine::SetData(const OwnedMonster& shown) {
    BindCommon();
    monster = shown;
    const auto& master = shown.GetMaster();
    const auto text =
        GameContext::LocalizeManager().GetMonsterText(master ? master->MonsterId : std::string());
    UiUtil::SetText(txt_title.get(), text.name);
    UiUtil::SetText(txt_desc.get(), text.desc);
    const auto row =
        master ? GameContext::MasterDatabase().GetMonsterSkill(master->SkillDefault) : std::nullopt;
    if (!row) return;
    // Passing false leaves skill_1 out of the required animations, so a skeleton with just idle_1
    // and the default skill's animation is enough.
    StartPreview(row->Animation, false);
}

}  // namespace Brevik::Dialogs
