/*
 * Fills a week's ranking dialog and the recycled cells of its list. The dialog's SetData binds the
 * widgets, writes the header texts, stores the rows, merges the player's own record into them and
 * sorts, then asks the list to reload. From there the list drives: it asks for the row count, the
 * cell height and a cell per index, and GetCellView hands the row, its rank and an own-row flag to
 * the cell's SetData. Those callbacks read rows_, mine_ and cellTemplate_, so all three are set
 * before the reload.
 */
#include "pvp/dlg_pvp_ranking.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <string>

#include "data/game_context.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "foundation/resources/i_asset_loader.h"
#include "foundation/time/cooldown_manager.h"
#include "foundation/ui/cell_template.h"
#include "foundation/util/color_text.h"
#include "foundation/util/game_util.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/codec/format.h"
#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/reflect/registry.h"
#include "platform/resources/game_object_template.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/list_view.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "player/time_stamp_entry.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"
#include "pvp/pvp_dialog_parts.h"

namespace Brevik {

using eng::reflect::Bind;
using GameDefine::TextKey;
using Util::UiUtil;

namespace {

void SetShown(eng::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

}  // namespace

void dlg_pvp_ranking_item::Reflect(eng::reflect::TypeBuilder<dlg_pvp_ranking_item>& t) {
    using I = dlg_pvp_ranking_item;
    // The paths name nodes of the cell's object tree, so renaming a node there means changing its
    // path here. The icon is bound below iconFrame.
    t.Field("txt_rank", &I::txt_rank, Bind("txt_rank"))
        .Field("icon", &I::icon, Bind("iconFrame/icon"))
        .Field("iconFrame", &I::iconFrame, Bind("iconFrame"))
        .Field("myFrame", &I::myFrame, Bind("myFrame"))
        .Field("username", &I::username, Bind("username"))
        .Field("static_score", &I::static_score, Bind("static_score"))
        .Field("txt_score", &I::txt_score, Bind("txt_score"))
        .Field("static_result", &I::static_result, Bind("static_result"))
        .Field("txt_result", &I::txt_result, Bind("txt_result"))
        .Field("mainbutton", &I::mainbutton, Bind("mainbutton"));
}

// Rewrites the whole cell for one row. Cells are reused, so both branches set iconFrame and
// myFrame explicitly; a state left out would carry over from the row the cell showed before.
void dlg_pvp_ranking_item::SetData(int rank, const PvpUserRecord& row, bool mine) {
    // The references must be bound before the first use below, but only once per cell object;
    // later calls for other rows skip the lookup.
    if (!bound_) {
        bound_ = true;
        Util::UiBinder::BindComponents(*this);
    }
    UiUtil::SetText(static_score.get(), TextKey::SCORE);
    UiUtil::SetText(static_result.get(), TextKey::BATTLE_RESULT);
    if (mine) {
        SetShown(iconFrame.get(), true);
        const auto& user = GameContext::UserDataManager().GetUserData();
        // The player's icon comes from the local monster entries, not from the row, while a peer's
        // comes from the row's Tid.
        const int index = GameUtil::GetTopMonsterIndex(user.GetMonsterEntries());
        auto monster = PvpDialogParts::FirstMonsterOfIndex(index);
        if (!monster) {
            // No monster of the player's own: the first monster of the master data.
            const auto& all = GameContext::MasterDatabase().IndexedMonsters;
            if (!all.empty()) monster = all.front();
        } else if (iconFrame) {
            iconFrame->SetColor(ColorText::GetMonsterColor(index));
        }
        // Tested again because the fallback also finds nothing when the master data is empty; the
        // icon is then left alone.
        if (monster) GameUtil::SetMonsterIcon(icon.get(), *monster);
        SetShown(myFrame.get(), true);
        // Switched off before the nick is set, so markup typed into a nick appears as plain
        // characters.
        if (username) username->SetSupportRichText(false);
        GameUtil::SetTextWithFont(username.get(), GameContext::UserDataManager().GetNick());
    } else {
        // A peer's top monster: an index naming no row shows no frame and the icon as it is.
        const auto monster = PvpDialogParts::FirstMonsterOfIndex(row.GetTid());
        if (!monster) {
            SetShown(iconFrame.get(), false);
        } else {
            SetShown(iconFrame.get(), true);
            if (iconFrame) iconFrame->SetColor(ColorText::GetMonsterColor(row.GetTid()));
            GameUtil::SetMonsterIcon(icon.get(), *monster);
        }
        PvpDialogParts::ShowPeerName(username.get(), row.GetName());
        SetShown(myFrame.get(), false);
    }
    // N0 groups the thousands and drops decimals, so a score of 12345 reads 12,345.
    UiUtil::SetText(txt_score.get(), eng::codec::Format("{0:N0}", row.GetScore()));
    UiUtil::SetText(txt_result.get(), TextKey::BATTLE_RESULT_FORMAT, row.GetWin(), row.GetLose());
    UiUtil::SetText(txt_rank.get(), TextKey::RANK_FOR_SEASONBATTLE, rank);
}

void dlg_pvp_ranking::Reflect(eng::reflect::TypeBuilder<dlg_pvp_ranking>& t) {
    using D = dlg_pvp_ranking;
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &D::btn_close, Bind("btn_close"))
        .Field("btn_ok", &D::btn_ok, Bind("btn_ok"))
        .Field("txt_close", &D::txt_close, Bind("btn_ok/txt_close"))
        .Field("title", &D::title, Bind("title"))
        .Field("txt_desc", &D::txt_desc, Bind("txt_desc"))
        .Field("static_txt_myrank", &D::static_txt_myrank, Bind("static_txt_myrank"))
        .Field("txt_myrank", &D::txt_myrank, Bind("txt_myrank"))
        .Field("static_txt_myresult", &D::static_txt_myresult, Bind("static_txt_myresult"))
        .Field("txt_myresult", &D::txt_myresult, Bind("txt_myresult"))
        .Field("scrollRect", &D::scrollRect, Bind("scrollRect"));
}

void dlg_pvp_ranking::RegisterType() {
    eng::reflect::Registry::Register<dlg_pvp_ranking>(kDialogName);
    eng::reflect::Registry::Register<dlg_pvp_ranking_item>("dlg_pvp_ranking_item");
}

void dlg_pvp_ranking::OnDestroy() {
    // The dialog destroys the template it had made, by its game object and not just the component.
    // The pointer is null when SetData never built one.
    if (auto* c = cellTemplate_.get()) eng::Object::Destroy(c->gameObject());
    DialogBase::OnDestroy();
}

// May run again on the same dialog: rows_ and mine_ are replaced whole, while a cell template
// already built is kept.
void dlg_pvp_ranking::SetData(int year, int week, std::vector<PvpUserRecord> rows,
                              std::optional<PvpUserRecord> mine) {
    Util::UiBinder::BindComponents(*this);
    if (scrollRect) list_ = Core::ListViewOn(scrollRect.get());
    eng::Ref<dlg_pvp_ranking> self(this);
    // The handler holds a Ref and tests it on the click, so it does nothing once the Ref is empty.
    const auto close = [self] {
        if (self) self->Close(true);
    };
    UiUtil::SetOnClick(btn_close.get(), close);
    UiUtil::SetOnClick(btn_ok.get(), close);
    SetCloseButton(btn_close.get());

    UiUtil::SetCloseText(txt_close.get());
    UiUtil::SetText(static_txt_myrank.get(), TextKey::MY_RANK);
    UiUtil::SetText(static_txt_myresult.get(), TextKey::MY_BATTLE_RESULT);
    UiUtil::SetText(title.get(), TextKey::PVP_RANKING);
    const TimeStampEntry* rule =
        GameContext::Cooldowns().GetStampRule(GameDefine::CooldownKind::PVP_RANKING);
    // Without a stamp rule for the ranking the description is formatted with 0.
    UiUtil::SetText(txt_desc.get(), TextKey::PVP_RANKING_DESC, rule ? rule->GetTime() : 0);
    // The own rank and record are looked up by year and week, independently of rows and mine; a
    // week without them shows dashes.
    if (const auto own = PvpDialogParts::OwnScoreTexts(year, week)) {
        UiUtil::SetText(txt_myrank.get(), own->rank);
        UiUtil::SetText(txt_myresult.get(), own->winLose);
    } else {
        UiUtil::SetText(txt_myrank.get(), "-");
        UiUtil::SetText(txt_myresult.get(), "-");
    }

    mine_ = std::move(mine);
    rows_ = std::move(rows);
    if (mine_) {
        // The record takes the local nick, so a row replaced below carries the same name that the
        // own cell displays.
        mine_->SetName(GameContext::UserDataManager().GetNick());
        const auto found = std::find_if(rows_.begin(), rows_.end(), [this](const PvpUserRecord& r) {
            return r.GetUid() == mine_->GetUid();
        });
        // The own record replaces the listed one before sorting, so its score decides its place:
        // with rows 300, 250 and own 200, an own record of 280 moves up to rank 2. It is copied,
        // as GetCellView still needs mine_ to mark the row.
        if (found != rows_.end()) *found = *mine_;
        // Equal scores keep their order, so the ranks shown do not shuffle between openings.
        std::stable_sort(rows_.begin(), rows_.end(),
                         [](const PvpUserRecord& a, const PvpUserRecord& b) {
                             // Highest score first. The comparison has to stay strict, because
                             // std::stable_sort requires that equal elements compare false both
                             // ways.
                             return a.GetScore() > b.GetScore();
                         });
    }

    // Built before the reload below, since GetCellView passes it to the list.
    if (!cellTemplate_) {
        cellTemplate_ = Core::MakeCellTemplate<dlg_pvp_ranking_item>(
            "dlg_pvp_ranking", dlg_pvp_ranking_item::kTemplate, *gameObject(), cellHeight_,
            "ranking");
    }
    // list_ is empty if scrollRect was not bound; the rows are then stored but not displayed. The
    // data source is set first because the reload draws on it.
    if (auto* list = list_.get()) {
        list->SetDataSource(this);
        list->ReloadData(0);
    }
}

int dlg_pvp_ranking::GetNumberOfCells(eng::ui::ListView&) {
    return static_cast<int>(rows_.size());
}

float dlg_pvp_ranking::GetCellViewSize(eng::ui::ListView&, int) {
    // One height for all rows, the same value that is given to MakeCellTemplate.
    return cellHeight_;
}

eng::ui::ListViewCell* dlg_pvp_ranking::GetCellView(eng::ui::ListView& list, int dataIndex, int) {
    // The cast relies on the list returning cells made from cellTemplate_, which are
    // dlg_pvp_ranking_item objects.
    auto* cell = static_cast<dlg_pvp_ranking_item*>(list.GetCellView(cellTemplate_.get()));
    if (cell == nullptr) return nullptr;
    cell->gameObject()->SetName("Cell_" + std::to_string(dataIndex));
    // An index outside rows_ throws std::out_of_range, so rows_ must not shrink without a reload.
    const auto& row = rows_.at(static_cast<std::size_t>(dataIndex));
    // The rank is simply the position plus one, so two rows tied at 500 points at the top show
    // ranks 1 and 2. Without an own record no row is marked.
    cell->SetData(dataIndex + 1, row, mine_ && mine_->GetUid() == row.GetUid());
    return cell;
}

}  // namespace Brevik
