/*
 * Fills one row of the dungeon stage list and handles its two buttons. SetData binds the widgets,
 * stores the stage and a copy of the opponent, draws the texts, then sets the cleared, choosable
 * or locked look by comparing the row's index with the current stage. The click handlers work from
 * those stored members: one opens the ready dialog, the other the opponent's deck. The ready
 * dialog's answer goes to OnReadyAnswer, which needs no row.
 */
#include "pvp/dlg_dungeon_stage_item.h"

#include <cmath>

#include "data/game_context.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "dialogs/dlg_user_deck_info.h"
#include "foundation/time/server_time.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/color_text.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/pvp_difficulty_state.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"
#include "pvp/battle_lobby_dialog.h"
#include "pvp/dlg_dungeon.h"
#include "pvp/dlg_dungeon_ready.h"

namespace Brevik {

using Core::Dialog::DialogOption;
using eng::reflect::Bind;
using GameDefine::TextKey;
using Util::UiUtil;

namespace {

// x 100, to the nearest integer, halves to the even one.
int Percent(float rate) {
    // Rounding matters because a float rate can sit just under its decimal value: 0.29f times 100
    // is about 28.9999992, which a bare cast would cut to 28 instead of 29.
    return static_cast<int>(std::nearbyint(static_cast<double>(rate) * 100.0));
}

// Null is skipped, so a root that was not resolved needs no check at the call.
void ShowObject(eng::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace

void dlg_dungeon_stage_item::Reflect(eng::reflect::TypeBuilder<dlg_dungeon_stage_item>& t) {
    t.Field("btn_main", &dlg_dungeon_stage_item::btn_main, Bind("btn_main"))
        .Field("btn_info", &dlg_dungeon_stage_item::btn_info, Bind("btn_info"))
        .Field("txt_name", &dlg_dungeon_stage_item::txt_name, Bind("txt_name"))
        .Field("desc", &dlg_dungeon_stage_item::desc, Bind("desc"))
        .Field("score", &dlg_dungeon_stage_item::score, Bind("score"))
        .Field("txt_battlerate", &dlg_dungeon_stage_item::txt_battlerate, Bind("txt_battlerate"))
        .Field("icon", &dlg_dungeon_stage_item::icon, Bind("icon"))
        .Field("mask", &dlg_dungeon_stage_item::mask, Bind("mask"));
}

// Runs again on the same object when the cell is recycled, so whatever an earlier row may have
// changed has to be set anew here, in every branch.
void dlg_dungeon_stage_item::SetData(int index, std::shared_ptr<DungeonMapState> stage,
                                     dlg_dungeon* dialog, const PvpHistoryEntry& opponent,
                                     int current) {
    Util::UiBinder::BindComponents(*this);
    // The two roots are absent from Reflect, so they are looked up by name here, as is the
    // background image on the row's own object.
    result_root = eng::Ref<eng::GameObject>(ChildObjectAt(*this, "result_root"));
    lock_root = eng::Ref<eng::GameObject>(ChildObjectAt(*this, "lock_root"));
    background_ = eng::Ref<eng::ui::Image>(gameObject()->GetComponent<eng::ui::Image>());
    dialog_ = eng::Ref<dlg_dungeon>(dialog);
    index_.Set(index);
    stage_ = std::move(stage);
    opponent_ = opponent;

    // A null stage still draws, as EASY, but its main button then does nothing because the handler
    // checks stage_.
    const auto difficulty = stage_ ? stage_->GetDifficulty() : GameDefine::PvpDifficulty::EASY;
    if (auto* bg = background_.get())
        bg->SetColor(ColorText::GetGradeColor(static_cast<int>(difficulty)));

    // Hidden first, since the cell may last have shown a cleared stage; only the cleared branch
    // below turns it on again.
    ShowObject(result_root.get(), false);
    auto& texts = GameContext::LocalizeManager();
    UiUtil::SetText(txt_name.get(), texts.FormatSystemText(TextKey::DUNGEON_STAGE_FORMAT, index + 1));
    // Without a rates row the text is emptied, so a recycled cell does not keep the previous
    // stage's percentages.
    if (auto rates = GameContext::MasterDatabase().GetPvpDifficulty(difficulty))
        UiUtil::SetText(desc.get(), texts.FormatSystemText(TextKey::PVP_DIFFICULTY_DESC,
                                                           Percent(rates->GetAttack()),
                                                           Percent(rates->GetHp())));
    else
        UiUtil::SetText(desc.get(), std::string_view{});
    UiUtil::SetText(txt_battlerate.get(), TextKey::BATTLE_RATE);
    UiUtil::SetText(score.get(), std::to_string(opponent.GetProfile().GetBattleRate()));

    eng::Ref<dlg_dungeon_stage_item> self(this);
    // stage_ and opponent_ are read at click time through self, so the dialog gets what the row
    // holds then, not what it held when the handler was set.
    UiUtil::SetOnClick(btn_main.get(), [self] {
        if (!self || !self->stage_ || !self->opponent_) return;
        dlg_dungeon_ready::RegisterType();
        if (auto* ready = GameContext::DialogManager().GetOrAddDialog<dlg_dungeon_ready>(
                DialogOption::BLACK_MASK))
            ready->Init(*self->stage_, *self->opponent_, &dlg_dungeon_stage_item::OnReadyAnswer,
                        true);
    });
    UiUtil::SetOnClick(btn_info.get(), [self] {
        if (!self || !self->opponent_) return;
        Dialogs::dlg_user_deck_info::RegisterType();
        if (auto* info = GameContext::DialogManager().GetOrAddDialog<Dialogs::dlg_user_deck_info>(
                DialogOption::BLACK_MASK))
            info->SetData(*self->opponent_);
    });

    // With current 2, indexes 0 and 1 are cleared, 2 is choosable and 3 upwards are locked.
    // btn_info is left alone in all three cases.
    if (index < current) {
        ShowObject(result_root.get(), true);
        ShowObject(lock_root.get(), false);
        if (auto* b = btn_main.get()) b->SetInteractable(false);
    } else if (index == current) {
        ShowObject(lock_root.get(), false);
        if (auto* b = btn_main.get()) b->SetInteractable(true);
    } else {
        ShowObject(lock_root.get(), true);
        // A recycled cell may come from a choosable row: the cover alone must not be all
        // that keeps a locked stage from its button.
        if (auto* b = btn_main.get()) b->SetInteractable(false);
    }
}

// Static, so the ready dialog can call it whatever has become of the row that opened it.
void dlg_dungeon_stage_item::OnReadyAnswer(bool yes) {
    if (!yes) return;
    const auto stamp = GameContext::UserDataManager().GetUserData().GetDungeonTime();
    // The day is judged by server time, not the device clock.
    const bool today = dlg_dungeon::IsStampToday(stamp, GameContext::ServerTime().GetNow());
    GameContext::DialogManager().ShowOk(today ? TextKey::EMPTY_BATTLE_MONSTER : TextKey::DUNGEON_END);
}

}  // namespace Brevik
