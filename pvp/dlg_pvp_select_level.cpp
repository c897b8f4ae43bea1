/*
 * Lets the player pick a difficulty for a PVP battle against one history entry. SetData shows both
 * battle rates and builds a row per difficulty; a click on a row goes back to the dialog's
 * OnClickDifficulty, which asks for confirmation, and a yes leads to StartBattle. That hands the
 * opponent and difficulty to StartMatch and then moves to the loading scene. The dialog keeps
 * entry_ from SetData until the battle starts, and without an entry no battle can start.
 */
#include "pvp/dlg_pvp_select_level.h"

#include <any>
#include <cmath>
#include <string>

#include "app/battle/battle_scene_args.h"
#include "data/game_context.h"
#include "data/game_define_enums.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "data/prefs_store.h"
#include "data/pvp_history_entry.h"
#include "dialogs/dialog_rows.h"
#include "foundation/ui/scene_mover.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/color_text.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "net/analytics_logger.h"
#include "platform/codec/format.h"
#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "player/pvp_difficulty_state.h"
#include "pvp/dlg_pvp_list.h"
#include "pvp/pvp_dialog_parts.h"
#include "pvp/pvp_ranking_manager.h"

namespace Brevik {

using eng::reflect::Bind;
using GameDefine::PvpDifficulty;
using GameDefine::TextKey;
using Util::UiUtil;

namespace {

// Nearest integer, halves to the even neighbour.
int RoundEven(float v) {
    // Under the default rounding mode 112.5 gives 112 and 137.5 gives 138.
    return static_cast<int>(std::nearbyint(v));
}

}  // namespace

void dlg_pvp_select_level_item::Reflect(eng::reflect::TypeBuilder<dlg_pvp_select_level_item>& t) {
    t.Field("title", &dlg_pvp_select_level_item::title, Bind("title"))
        .Field("desc", &dlg_pvp_select_level_item::desc, Bind("desc"))
        .Field("score", &dlg_pvp_select_level_item::score, Bind("score"))
        .Field("mainbutton", &dlg_pvp_select_level_item::mainbutton, Bind("mainbutton"));
}

// Runs once for each freshly made row, so it binds without a guard, and it needs the component to
// be on its game object already.
void dlg_pvp_select_level_item::SetData(dlg_pvp_select_level* dialog,
                                        PvpDifficulty difficulty) {
    Util::UiBinder::BindComponents(*this);
    dialog_ = dialog;
    difficulty_ = difficulty;
    // The tinted image sits on the row's own object, so it is fetched directly and not bound by
    // path.
    image_ = gameObject()->GetComponent<eng::ui::Image>();
    if (image_) image_->SetColor(ColorText::GetGradeColor(static_cast<int>(difficulty)));
    const auto& localize = GameContext::LocalizeManager();
    // The text key is built from the enum name, EASY giving PVP_EASY, so a new difficulty needs a
    // system text under such a key.
    UiUtil::SetText(title.get(), localize.GetSystemTextByName(
                                     "PVP_" + std::string(GameDefine::EnumName(difficulty))));
    const auto state = GameContext::MasterDatabase().GetPvpDifficulty(difficulty);
    // Attack and HP are factors shown as percentages: 1.5 becomes 150, and 1.125 becomes 112.5 and
    // then 112.
    UiUtil::SetText(desc.get(), TextKey::PVP_DIFFICULTY_DESC, RoundEven(state->GetAttack() * 100),
                    RoundEven(state->GetHp() * 100));
    eng::Ref<dlg_pvp_select_level> owner(dialog);
    // Captures the difficulty by value and the dialog through a Ref that is tested on the click,
    // so the handler does not depend on the row itself.
    UiUtil::SetOnClick(mainbutton.get(), [owner, difficulty] {
        if (owner) owner->OnClickDifficulty(difficulty);
    });
    UiUtil::SetText(score.get(), eng::codec::Format("{0:N0}", state->GetWinScore()));
}

void dlg_pvp_select_level::Reflect(eng::reflect::TypeBuilder<dlg_pvp_select_level>& t) {
    using D = dlg_pvp_select_level;
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &D::btn_close, Bind("btn_close"))
        .Field("btn_ok", &D::btn_ok, Bind("btn_ok"))
        .Field("btn_my_battlerate", &D::btn_my_battlerate, Bind("btn_my_battlerate"))
        .Field("btn_enemy_battlerate", &D::btn_enemy_battlerate, Bind("btn_enemy_battlerate"))
        .Field("title", &D::title, Bind("title"))
        .Field("txt_desc", &D::txt_desc, Bind("txt_desc"))
        .Field("static_my_battlerate", &D::static_my_battlerate, Bind("static_my_battlerate"))
        .Field("txt_my_battlerate", &D::txt_my_battlerate,
               Bind("btn_my_battlerate/txt_my_battlerate"))
        .Field("static_enemy_battlerate", &D::static_enemy_battlerate,
               Bind("static_enemy_battlerate"))
        .Field("txt_enemy_battlerate", &D::txt_enemy_battlerate,
               Bind("btn_enemy_battlerate/txt_enemy_battlerate"))
        .Field("scrollRect", &D::scrollRect, Bind("scrollRect"))
        .Field("grid", &D::grid, Bind("scrollRect/viewport/grid"));
}

void dlg_pvp_select_level::RegisterType() {
    eng::reflect::Registry::Register<dlg_pvp_select_level>(kDialogName);
    eng::reflect::Registry::Register<dlg_pvp_select_level_item>("dlg_pvp_select_level_item");
}

// Both arguments may be null: the lobby is tested before use, and a missing entry gives an enemy
// rate of 0.
void dlg_pvp_select_level::SetData(dlg_pvp_list* lobby, std::shared_ptr<PvpHistoryEntry> entry) {
    Util::UiBinder::BindComponents(*this);
    lobby_ = lobby;
    entry_ = std::move(entry);
    eng::Ref<dlg_pvp_select_level> self(this);
    const auto close = [self] {
        if (self) self->Close(true);
    };
    UiUtil::SetOnClick(btn_close.get(), close);
    UiUtil::SetOnClick(btn_ok.get(), close);
    SetCloseButton(btn_close.get());

    UiUtil::SetText(txt_desc.get(), TextKey::PVP_SELECT_LEVEL_DESC);
    UiUtil::SetText(title.get(), TextKey::PVP_SELECT_LEVEL_TITLE);
    UiUtil::SetText(static_enemy_battlerate.get(), TextKey::ENEMY_BATTLE_RATE_SCORE);
    UiUtil::SetText(static_my_battlerate.get(), TextKey::MY_BATTLE_RATE_SCORE);

    // Both rates must be set before the button colour below, which compares them.
    enemyRate_ = entry_ ? entry_->GetProfile().GetBattleRate() : 0;
    myRate_ = PvpDialogParts::KeptBattleRate(PvpDialogParts::CurrentBattleRate());
    UiUtil::SetText(txt_enemy_battlerate.get(), std::to_string(enemyRate_));
    UiUtil::SetText(txt_my_battlerate.get(), std::to_string(myRate_));

    // The handler gets its own shared pointer, which keeps this opponent's entry alive for the
    // button whatever later happens to entry_.
    auto opponent = entry_;
    UiUtil::SetOnClick(btn_enemy_battlerate.get(),
                       [opponent] { PvpDialogParts::OpenDeckInfo(opponent); });
    // OwnEntry is called on the click, so the deck info is put together then and not when the
    // dialog opens.
    UiUtil::SetOnClick(btn_my_battlerate.get(),
                       [] { PvpDialogParts::OpenDeckInfo(PvpDialogParts::OwnEntry()); });
    // The comparison is strict: an enemy rate of 900 against 1000 gives 86F800, while equal rates
    // give F84C00.
    if (btn_enemy_battlerate)
        if (auto* image = btn_enemy_battlerate->gameObject()->GetComponent<eng::ui::Image>())
            image->SetColor(ColorText::ParseHtmlColor(enemyRate_ < myRate_ ? "86F800"
                                                                                : "F84C00"));

    eng::Transform* parent = grid ? grid->transform() : nullptr;
    // Clears rows from an earlier SetData, which would otherwise stay above the new ones.
    Dialogs::DestroyChildren(parent);
    // Loaded once and shared by all the rows made in the loop.
    const auto tmpl = Dialogs::LoadRowTemplate(dlg_pvp_select_level_item::kTemplate);
    int rows = 0;
    for (const auto& [value, name] : GameDefine::EnumNames<PvpDifficulty>::Values()) {
        (void)name;
        // MAX is no difficulty to offer.
        if (value > static_cast<int>(PvpDifficulty::ULTIMATE)) continue;
        // A row that cannot be made ends the loop, and the rows made so far remain.
        eng::GameObject* go = Dialogs::MakeRow(tmpl, parent);
        if (!go) break;
        // The component is added first because its SetData binds against the new object.
        go->AddComponent<dlg_pvp_select_level_item>()->SetData(this,
                                                               static_cast<PvpDifficulty>(value));
        // Counts rows actually made, not enum values, so the height below fits what is there.
        ++rows;
    }
    // Sizes the grid for a single column and leaves its width alone. Each row adds a cell height
    // and a spacing, plus 30 at the end: four rows of 100 with a spacing of 10 give 400 + 40 + 30
    // = 470.
    if (grid)
        if (auto* rect = dynamic_cast<eng::RectTransform*>(grid->transform()))
            rect->SetSizeDelta({rect->sizeDelta().x,
                                static_cast<float>(rows) * grid->cellSize().y +
                                    static_cast<float>(rows) * grid->spacing().y + 30});
}

// Nothing is started before the answer. The dialog may be gone by then, so the callback tests its
// Ref as well as the yes.
void dlg_pvp_select_level::OnClickDifficulty(PvpDifficulty difficulty) {
    eng::Ref<dlg_pvp_select_level> self(this);
    GameContext::DialogManager().ShowYesNo(TextKey::ASK_PVP_BATTLE, [self, difficulty](bool yes) {
        if (yes && self) self->StartBattle(difficulty);
    });
}

void dlg_pvp_select_level::StartBattle(PvpDifficulty difficulty) {
    // Leaves before any step is taken, so without an opponent neither the match nor the scene
    // change begins.
    if (!entry_) return;
    if (lobby_) lobby_->ReserveNextBattle();
    // The match is set up before the scene move because the scene arguments carry just the battle
    // mode; opponent and difficulty travel through this call.
    PvpDialogParts::StartMatch(entry_, difficulty);
    AnalyticsLogger::LogPvpSelectDifficulty(difficulty);
    BattleSceneArgs args;
    args.mode = GameDefine::BattleMode::PVP;
    GameContext::SceneMover().MoveSceneWithFade("ScLoading", std::any(args));
    // Comes last, as this dialog is closed along with the others; no member is used after it.
    GameContext::DialogManager().CloseAll(false);
}

}  // namespace Brevik
