/*
 * Turns a list of ranking entries and the player's own progress into sorted rows and feeds them to
 * a list view that reuses its cells. SetData on the dialog is the entry point: it binds the
 * widgets, builds the own entry, lets PlaceAndSort merge it into the rows, and then reloads the
 * view with the dialog as data source. From there the view pulls cells by index, and each cell is
 * filled from rows_, with the uid in mine_ deciding which one is drawn as the player's. Rows and
 * own entry therefore have to be complete before the reload.
 */
#include "pvp/dlg_dungeon_ranking.h"

#include <algorithm>
#include <string>

#include "app/app_uid.h"
#include "data/game_context.h"
#include "foundation/resources/i_asset_loader.h"
#include "foundation/time/cooldown_manager.h"
#include "foundation/time/server_time.h"
#include "foundation/ui/cell_template.h"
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

// The fields stay unset until BindComponents resolves these paths, which the cell does on its
// first SetData.
void dlg_dungeon_ranking_item::Reflect(eng::reflect::TypeBuilder<dlg_dungeon_ranking_item>& t) {
    using I = dlg_dungeon_ranking_item;
    t.Field("username", &I::username, Bind("username"))
        .Field("txt_score", &I::txt_score, Bind("txt_score"))
        .Field("static_score", &I::static_score, Bind("static_score"))
        .Field("txt_rank", &I::txt_rank, Bind("txt_rank"))
        .Field("mainbutton", &I::mainbutton, Bind("mainbutton"));
}

// Runs again whenever the view hands out this cell for another index, so both branches set the
// background and the name; a value left unset would show through from the previous row.
void dlg_dungeon_ranking_item::SetData(int rank, const RankingEntry& entry, bool mine) {
    auto* background = gameObject()->GetComponent<eng::ui::Image>();
    // The template's colour has to be read before the first recolouring. Read later, it could be
    // the yellow of the own row, and peers would then keep that yellow.
    if (!bound_) {
        bound_ = true;
        Util::UiBinder::BindComponents(*this);
        if (background) templateColor_ = background->color();
    }
    UiUtil::SetText(static_score.get(), TextKey::SCORE);
    if (mine) {
        if (background) background->SetColor(eng::Color::yellow());
        // With rich text off, markup characters in the nickname show as typed instead of styling
        // the row.
        if (username) username->SetSupportRichText(false);
        GameUtil::SetTextWithFont(username.get(),
                                  GameContext::UserDataManager().GetUserData().GetNick());
    } else {
        // A recycled cell that was the own row gets the template's colour back.
        if (background) background->SetColor(templateColor_);
        PvpDialogParts::ShowPeerName(username.get(), entry.GetName());
    }
    UiUtil::SetText(txt_score.get(), eng::codec::Format("{0:N0}", entry.GetScore()));
    UiUtil::SetText(txt_rank.get(), TextKey::RANK_FOR_SEASONBATTLE, rank);
}

void dlg_dungeon_ranking::Reflect(eng::reflect::TypeBuilder<dlg_dungeon_ranking>& t) {
    using D = dlg_dungeon_ranking;
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &D::btn_close, Bind("btn_close"))
        .Field("btn_ok", &D::btn_ok, Bind("btn_ok"))
        .Field("txt_close", &D::txt_close, Bind("btn_ok/txt_close"))
        .Field("title", &D::title, Bind("title"))
        .Field("txt_desc", &D::txt_desc, Bind("txt_desc"))
        .Field("txt_reset_tip", &D::txt_reset_tip, Bind("txt_reset_tip"))
        .Field("txt_myrank", &D::txt_myrank, Bind("txt_myrank"))
        .Field("static_txt_myrank", &D::static_txt_myrank, Bind("static_txt_myrank"))
        .Field("scrollRect", &D::scrollRect, Bind("scrollRect"));
}

void dlg_dungeon_ranking::RegisterType() {
    eng::reflect::Registry::Register<dlg_dungeon_ranking>(kDialogName);
    eng::reflect::Registry::Register<dlg_dungeon_ranking_item>("dlg_dungeon_ranking_item");
}

// The dialog had the cell template made for itself, so it destroys it here too, before the base
// teardown.
void dlg_dungeon_ranking::OnDestroy() {
    if (auto* c = cellTemplate_.get()) eng::Object::Destroy(c->gameObject());
    DialogBase::OnDestroy();
}

// Matches by uid first and by equal score second; if both fail, the rows are only sorted and the
// result is 0. Rows of 50, 40, 40, 30 with an unlisted own score of 40 become 50, own 40, 40, 40,
// 30 and give rank 2, while an own score of 45 gives 0. An empty list gives 0 as well. The own
// entry must not be an element of rows, because uid refers into it across the insert and the sort.
int dlg_dungeon_ranking::PlaceAndSort(std::vector<RankingEntry>& rows, const RankingEntry& own) {
    const std::string& uid = own.GetUid();
    bool placed = false;
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&uid](const RankingEntry& r) { return r.GetUid() == uid; });
    if (found != rows.end()) {
        // A listed score of 12 against an own 15 takes the whole own entry; a listed 15 against 12
        // or 15 keeps its score and takes just the name.
        if (found->GetScore() < own.GetScore())
            *found = own;
        else
            found->SetName(own.GetName());
        placed = true;
    } else {
        const auto equal = std::find_if(rows.begin(), rows.end(), [&own](const RankingEntry& r) {
            return r.GetScore() == own.GetScore();
        });
        if (equal != rows.end()) {
            // Inserting before the first equal row puts the player ahead of all ties, and the
            // stable sort below preserves that. The insert invalidates iterators, so only the flag
            // is carried on and the row is searched again after the sort.
            rows.insert(equal, own);
            placed = true;
        }
    }
    // Equal scores keep their order, so the ranks shown do not shuffle between openings.
    std::stable_sort(rows.begin(), rows.end(), [](const RankingEntry& a, const RankingEntry& b) {
        return a.GetScore() > b.GetScore();
    });
    if (!placed) return 0;
    // The rank is where the own row stands once sorted.
    const auto at = std::find_if(rows.begin(), rows.end(),
                                 [&uid](const RankingEntry& r) { return r.GetUid() == uid; });
    return static_cast<int>(at - rows.begin()) + 1;
}

// Can be called again with a new list: rows, own entry and rank are rebuilt, while an existing
// cell template is kept.
void dlg_dungeon_ranking::SetData(std::vector<RankingEntry> list) {
    Util::UiBinder::BindComponents(*this);
    if (scrollRect) list_ = Core::ListViewOn(scrollRect.get());
    // The handler holds a Ref and tests it, so a click arriving after the dialog is gone does
    // nothing.
    eng::Ref<dlg_dungeon_ranking> self(this);
    const auto close = [self] {
        if (self) self->Close(true);
    };
    UiUtil::SetOnClick(btn_close.get(), close);
    UiUtil::SetOnClick(btn_ok.get(), close);
    SetCloseButton(btn_close.get());
    UiUtil::SetCloseText(txt_close.get());
    UiUtil::SetText(static_txt_myrank.get(), TextKey::MY_RANK);
    UiUtil::SetText(title.get(), TextKey::DUNGEON_RANKING_TITLE);
    const TimeStampEntry* rule =
        GameContext::Cooldowns().GetStampRule(GameDefine::CooldownKind::DUNGEON_RANKING);
    // Without a stamp rule the description is filled with 0.
    UiUtil::SetText(txt_desc.get(), TextKey::PVP_RANKING_DESC, rule ? rule->GetTime() : 0);
    UiUtil::SetText(txt_reset_tip.get(), TextKey::DUNGEON_RANKING_DESC);

    auto& users = GameContext::UserDataManager();
    const std::string nick = users.GetNick();
    RankingEntry::DTO own;
    // The current dungeon stage serves as the score, so it is compared directly with the scores in
    // the list.
    own.score = users.GetUserData().GetCurrentDungeon();
    own.name = nick;
    own.ts = Util::ToTicks(GameContext::ServerTime().GetNow());
    mine_ = RankingEntry(AppUid::Get(), own);

    rows_ = std::move(list);
    myRank_ = PlaceAndSort(rows_, mine_);
    if (myRank_ > 0)
        UiUtil::SetText(txt_myrank.get(), TextKey::PVP_RANK, myRank_);
    else
        UiUtil::SetText(txt_myrank.get(), "-");

    // Must exist before the reload below, since GetCellView passes it to the list to obtain cells.
    if (!cellTemplate_) {
        cellTemplate_ = Core::MakeCellTemplate<dlg_dungeon_ranking_item>(
            "dlg_dungeon_ranking", dlg_dungeon_ranking_item::kTemplate, *gameObject(), cellHeight_,
            "dungeon_ranking");
    }
    if (auto* view = list_.get()) {
        // Comes last because the reload makes the view ask this dialog for counts, sizes and
        // cells, which read the rows, the own entry and the template set above.
        view->SetDataSource(this);
        view->ReloadData(0);
    }
}

int dlg_dungeon_ranking::GetNumberOfCells(eng::ui::ListView&) {
    return static_cast<int>(rows_.size());
}

float dlg_dungeon_ranking::GetCellViewSize(eng::ui::ListView&, int) {
    return cellHeight_;
}

eng::ui::ListViewCell* dlg_dungeon_ranking::GetCellView(eng::ui::ListView& list, int dataIndex,
                                                        int) {
    // An index outside the rows yields no cell rather than a read past the vector.
    if (dataIndex < 0 || dataIndex >= static_cast<int>(rows_.size())) return nullptr;
    auto* cell = static_cast<dlg_dungeon_ranking_item*>(list.GetCellView(cellTemplate_.get()));
    if (cell == nullptr) return nullptr;
    cell->gameObject()->SetName("Cell_" + std::to_string(dataIndex));
    const auto& row = rows_[static_cast<std::size_t>(dataIndex)];
    // Ranks count from 1, so index 0 shows rank 1. The uid test is the one PlaceAndSort uses,
    // which keeps the highlighted row in line with the rank shown in txt_myrank.
    cell->SetData(dataIndex + 1, row, row.GetUid() == mine_.GetUid());
    return cell;
}

}  // namespace Brevik
