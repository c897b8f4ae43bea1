/*
 * Runs the team editor: a carousel of teams above a recycled list of all owned monsters. SetData
 * gathers the records, starts the carousel, subscribes to its streams and those of the rows, and
 * then loads the list. Taps on slots and rows change the current team in the user data directly,
 * after which the other half of the dialog is redrawn to match. Nothing is written out until
 * Close, which first puts a monster into a team left empty and then saves. Handlers that outlive a
 * call hold a Ref to the dialog and test it first.
 */
#include "dialogs/dlg_summon_unit_edit_main.h"

#include <algorithm>
#include <string>

#include "foundation/ui/cell_template.h"
#include "data/game_context.h"
#include "data/game_define_enums.h"
#include "data/localize_manager.h"
#include "dialogs/dlg_monster_detail.h"
#include "dialogs/dlg_summon_unit_edit.h"
#include "foundation/sound/sound_player.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/ui/unit_team_ref.h"
#include "foundation/util/game_util.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/reflect/registry.h"
#include "platform/task/first_value.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/list_view.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "player/monster_save_entry.h"
#include "player/owned_monster.h"
#include "player/unit_slot_list.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik::Dialogs {

using Core::Dialog::DialogOption;
using eng::reflect::Bind;
using GameDefine::TextKey;
using SummonUnitEdit::dlg_summon_unit_edit_child_item;
using Util::UiUtil;

namespace {

// The same rule as for the cost in a team slot, so a monster has one colour in both halves of the
// dialog.
eng::Color CostColor(int cost) {
    const auto& upgrades = GameContext::UserDataManager().GetUserData().GetUpgrades();
    return GameUtil::IsSoulMaxGradeReached(cost, upgrades) ? eng::Color::white()
                                                           : eng::Color::red();
}

}  // namespace

// ---- dlg_summon_unit_edit_bottom_item ----

dlg_summon_unit_edit_bottom_item::dlg_summon_unit_edit_bottom_item(
    const dlg_summon_unit_edit_bottom_item& other)
    : eng::ui::ListViewCell(other) {}

void dlg_summon_unit_edit_bottom_item::Reflect(
    eng::reflect::TypeBuilder<dlg_summon_unit_edit_bottom_item>& t) {
    using R = dlg_summon_unit_edit_bottom_item;
    t.Field("icon", &R::icon, Bind("mask/icon"))
        .Field("mask", &R::mask, Bind("mask"))
        .Field("evolution", &R::evolution, Bind("mask/evolution"))
        .Field("lv", &R::lv, Bind("lv"))
        .Field("montype", &R::montype, Bind("montype"))
        .Field("atk", &R::atk, Bind("atk"))
        .Field("atk_name", &R::atk_name, Bind("atk_name"))
        .Field("def", &R::def, Bind("def"))
        .Field("def_name", &R::def_name, Bind("def_name"))
        .Field("hp", &R::hp, Bind("hp"))
        .Field("hp_name", &R::hp_name, Bind("hp_name"))
        .Field("res", &R::res, Bind("res"))
        .Field("res_name", &R::res_name, Bind("res_name"))
        .Field("soul", &R::soul, Bind("soul"))
        .Field("title", &R::title, Bind("title"))
        .Field("btn_main", &R::btn_main, Bind("btn_main"))
        .Field("btn_info", &R::btn_info, Bind("btn_info"))
        .Field("selected", &R::selected, Bind("selected"));
}

// Fills the row for one monster; it is called anew whenever the list recycles the row, so
// everything shown is set again here, the selected mark and the button handlers included.
void dlg_summon_unit_edit_bottom_item::SetData(SummonUnitEditRowContext* context,
                                               std::shared_ptr<MonsterSaveEntry> data) {
    // The code below dereferences both the owned monster and its master without further tests.
    if (!data || !data->GetOwnedMonster() || !data->GetOwnedMonster()->GetMaster()) return;
    gameObject()->SetActive(true);
    // The child paths are resolved on the first fill only; a recycled row keeps its bindings.
    if (!bound_) {
        Util::UiBinder::BindComponents(*this);
        bound_ = true;
    }
    context_ = context;
    data_ = std::move(data);
    const OwnedMonster& monster = *data_->GetOwnedMonster();
    const auto& master = *monster.GetMaster();
    GameUtil::SetMonsterSlot(icon.get(), *data_, nullptr, evolution.get(), mask.get());
    GameUtil::SetLevelText(lv.get(), *data_);
    UiUtil::SetText(atk.get(), std::to_string(monster.GetAttack()));
    UiUtil::SetText(def.get(), std::to_string(monster.GetDefense()));
    UiUtil::SetText(hp.get(), std::to_string(monster.GetHp()));
    UiUtil::SetText(res.get(), std::to_string(monster.GetResistance()));
    UiUtil::SetText(atk_name.get(), TextKey::ATK);
    UiUtil::SetText(def_name.get(), TextKey::DEF);
    UiUtil::SetText(hp_name.get(), TextKey::HP);
    UiUtil::SetText(res_name.get(), TextKey::RES);
    UiUtil::SetText(montype.get(),
                    GameContext::LocalizeManager().GetSystemTextByName(
                        "TYPE_" + std::string(GameDefine::EnumName(monster.GetMonType()))));
    if (auto* t = soul.get()) {
        t->SetText(std::to_string(master.Cost));
        t->SetColor(CostColor(master.Cost));
    }
    // IsInTeam is tested before the call because calling an empty std::function throws. Without a
    // context the mark is simply off.
    if (selected)
        selected->gameObject()->SetActive(context_ && context_->IsInTeam &&
                                          context_->IsInTeam(data_->GetUid()));
    // Buttons call through the row as it is now (the list recycles rows).
    eng::Ref<dlg_summon_unit_edit_bottom_item> self(this);
    // The handler reads context_ and data_ at the time of the tap, not as they were when it was
    // set, so a recycled row reports the monster it shows now.
    UiUtil::SetOnClick(btn_main.get(), [self] {
        if (self && self->context_) self->context_->RowClicked.OnNext(self.get());
    });
    UiUtil::SetOnClick(btn_info.get(), [self] {
        if (self && self->context_ && self->data_)
            self->context_->InfoRequested.OnNext(self->data_);
    });
}

void dlg_summon_unit_edit_bottom_item::RefreshCellView() {
    // Passing data_ by value makes a copy first, so SetData can move it back into the same member.
    // A row that was never filled has nothing to redraw.
    if (data_) SetData(context_, data_);
}

// ---- dlg_summon_unit_edit_main ----

dlg_summon_unit_edit_main::~dlg_summon_unit_edit_main() {
    // The list holds a plain pointer to its data source and would call into a dead dialog. The
    // comparison leaves a source set by someone else in place.
    if (auto* list = list_.get(); list && list->dataSource() == this) list->SetDataSource(nullptr);
}

void dlg_summon_unit_edit_main::Reflect(eng::reflect::TypeBuilder<dlg_summon_unit_edit_main>& t) {
    using D = dlg_summon_unit_edit_main;
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &D::btn_close, Bind("btn_close"))
        .Field("btn_ok", &D::btn_ok, Bind("btn_ok"))
        .Field("btn_info", &D::btn_info, Bind("btn_info"))
        .Field("title", &D::title, Bind("title"))
        .Field("txt_desc", &D::txt_desc, Bind("txt_desc"))
        .Field("txt_select", &D::txt_select, Bind("txt_select"))
        .Field("scrollRect", &D::scrollRect, Bind("scrollRect"))
        .Field("top_carousel", &D::top_carousel, Bind("top_carousel"))
        .Field("rowTemplate", &D::rowTemplate);
}

// Registers the carousel's types along with its own, so callers need only this one call before the
// dialog is made.
void dlg_summon_unit_edit_main::RegisterType() {
    SummonUnitEdit::dlg_summon_unit_edit::RegisterTypes();
    eng::reflect::Registry::Register<dlg_summon_unit_edit_bottom_item>(
        "dlg_summon_unit_edit_bottom_item");
    eng::reflect::Registry::Register<dlg_summon_unit_edit_main>(kDialogName);
}

// Returns a pointer into the user's own team list, so changes made through it change the user
// data. Null when no team has the current number; callers test for that.
UnitSlotList* dlg_summon_unit_edit_main::CurrentTeam() const {
    auto& user = GameContext::UserDataManager();
    const int current = user.GetCurrentTeam();
    for (auto& team : user.GetUserData().GetUnitTeams())
        if (team.GetUnitId() == current) return &team;
    return nullptr;
}

// Can be called again to refill the dialog: the records are copied afresh, the click handlers set
// anew and the old subscriptions dropped. The list shows the records as of the last call.
void dlg_summon_unit_edit_main::SetData() {
    ++fills_;
    Util::UiBinder::BindComponents(*this);
    if (scrollRect) list_ = Core::ListViewOn(scrollRect.get());
    auto& user = GameContext::UserDataManager();
    UserData& data = user.GetUserData();
    records_.assign(data.GetMonsterEntries().begin(), data.GetMonsterEntries().end());
    // Null entries must go before the sort, as its comparison dereferences both sides. Later code,
    // such as the row fill, still checks the entry itself.
    std::erase(records_, nullptr);
    // Equal indices keep their stored order, so the list repeats.
    std::stable_sort(records_.begin(), records_.end(), [](const auto& a, const auto& b) {
        return a->GetMonsterIndex() < b->GetMonsterIndex();
    });

    UiUtil::SetText(title.get(), TextKey::DLG_SUMMON_ORDER_TITLE);
    UiUtil::SetText(txt_desc.get(), TextKey::DLG_SUMMON_ORDER_DESC);
    UiUtil::SetText(txt_select.get(), TextKey::DLG_SUMMON_ORDER_SELECT);
    if (rowTemplate) {
        // The template serves only as a pattern and a measure: it is hidden, and its height
        // becomes the height of every row.
        rowTemplate->gameObject()->SetActive(false);
        if (auto* rect = rowTemplate->gameObject()->rectTransform())
            rowHeight_ = rect->rect().size().y;
    }

    // Close button and OK button do the same thing; there is no way here to leave without saving,
    // as edits go into the team at once.
    eng::Ref<dlg_summon_unit_edit_main> self(this);
    const auto close = [self] {
        if (self) self->Close(true);
    };
    UiUtil::SetOnClick(btn_close.get(), close);
    UiUtil::SetOnClick(btn_ok.get(), close);
    SetCloseButton(btn_close.get());

    // The team is looked up on each call instead of being captured, so redrawing the rows is
    // enough to bring the marks up to date. Uid 0 is refused because it also marks unfilled places
    // in a team.
    rowContext_.IsInTeam = [](std::int64_t uid) {
        const UnitSlotList* team = GameContext::UserDataManager().GetUnitSlotList();
        return team && uid != 0 && team->Contains(uid);
    };
    // Without this a second SetData would leave two handlers on each stream, and one row tap would
    // add a monster and take it out again.
    subscriptions_.Clear();
    if (auto* carousel = top_carousel.get()) {
        carousel->Initialize(user.GetCurrentTeam(), data.GetUnitTeams());
        subscriptions_.Add(carousel->OnSelected().Subscribe([self](const Util::UnitTeamRef& page) {
            if (self) self->OnTeamSelected(page);
        }));
        subscriptions_.Add(
            carousel->OnClick().Subscribe([self](dlg_summon_unit_edit_child_item* c) {
                if (self) self->OnSlotClicked(c);
            }));
        subscriptions_.Add(carousel->OnHold().Subscribe([self](dlg_summon_unit_edit_child_item* c) {
            if (self) self->OnSlotHeld(c);
        }));
    }
    subscriptions_.Add(
        rowContext_.RowClicked.Subscribe([self](dlg_summon_unit_edit_bottom_item* r) {
            if (self) self->OnRowClicked(r);
        }));
    subscriptions_.Add(
        rowContext_.InfoRequested.Subscribe([self](const std::shared_ptr<MonsterSaveEntry>& e) {
            if (self) self->OnRowInfo(e);
        }));
    if (auto* list = list_.get()) {
        // Comes last because ReloadData asks this dialog for counts and cells, which need the
        // sorted records, the row height and the IsInTeam function set above.
        list->SetDataSource(this);
        list->ReloadData();
    }
}

int dlg_summon_unit_edit_main::GetNumberOfCells(eng::ui::ListView&) {
    return static_cast<int>(records_.size());
}

float dlg_summon_unit_edit_main::GetCellViewSize(eng::ui::ListView&, int) {
    return rowHeight_;
}

// Gets a row from the list for the template and fills it. The row keeps a pointer to rowContext_,
// a member of this dialog, through which its taps come back. Null is returned when there is no
// template or the row is of another type.
eng::ui::ListViewCell* dlg_summon_unit_edit_main::GetCellView(eng::ui::ListView& list,
                                                              int dataIndex, int) {
    if (!rowTemplate) return nullptr;
    auto* cell =
        dynamic_cast<dlg_summon_unit_edit_bottom_item*>(list.GetCellView(rowTemplate.get()));
    if (!cell) return nullptr;
    cell->gameObject()->SetName("Cell_" + std::to_string(dataIndex));
    // An index outside the records leaves the row unfilled instead of reading past the end.
    if (dataIndex >= 0 && dataIndex < static_cast<int>(records_.size()))
        cell->SetData(&rowContext_, records_[static_cast<std::size_t>(dataIndex)]);
    return cell;
}

void dlg_summon_unit_edit_main::RedrawRows() {
    if (auto* list = list_.get()) list->RefreshActiveCellViews();
}

void dlg_summon_unit_edit_main::OnTeamSelected(const Util::UnitTeamRef& page) {
    if (!page.Team) return;
    // The new team number has to be stored before the redraw, since the marks are worked out from
    // the user data and would otherwise show the team just left.
    GameContext::UserDataManager().SetCurrentTeam(page.Team->GetUnitId());
    RedrawRows();
}

// Takes the tapped monster out of the current team. Only this cell is cleared, so the page needs
// no full redraw, while the rows are refreshed to drop the selected mark.
void dlg_summon_unit_edit_main::OnSlotClicked(dlg_summon_unit_edit_child_item* cell) {
    if (!cell || !cell->Monster() || IsClosing()) return;
    // The uid must be read before SetEmpty, which clears the cell's monster.
    if (UnitSlotList* team = CurrentTeam()) team->RemoveUnit(cell->Monster()->GetUid());
    cell->SetEmpty();
    GameContext::SoundPlayer().PlaySound(Core::SoundEffectId::se_unequip);
    RedrawRows();
}

// Toggles the row's monster in the current team: in the team it is removed, otherwise it is added
// if there is room. With a full team neither happens and no sound plays; the redraw below then
// changes nothing.
void dlg_summon_unit_edit_main::OnRowClicked(dlg_summon_unit_edit_bottom_item* row) {
    if (!row || !row->Data() || IsClosing()) return;
    UnitSlotList* team = CurrentTeam();
    if (!team) return;
    const std::int64_t uid = row->Data()->GetUid();
    auto& sound = GameContext::SoundPlayer();
    if (team->Contains(uid)) {
        sound.PlaySound(Core::SoundEffectId::se_unequip);
        team->RemoveUnit(uid);
    } else if (!team->IsFull()) {
        sound.PlaySound(Core::SoundEffectId::se_equip_1);
        team->AddUnit(uid);
        // Only a notice: the monster has already been added and stays in the team when its cost is
        // over what the upgrades allow. The search stops at the entry with this uid, so the
        // message appears at most once per tap.
        for (const auto& e : GameContext::UserDataManager().GetUserData().GetMonsterEntries())
            if (e && e->GetUid() == uid && e->GetOwnedMonster()) {
                const auto& upgrades = GameContext::UserDataManager().GetUserData().GetUpgrades();
                if (!GameUtil::IsSoulMaxGradeReached(e->GetOwnedMonster()->GetCost(), upgrades))
                    GameContext::DialogManager().ShowOk(TextKey::WARRNING_NOT_ENOUGH_SOUL_MAX);
                break;
            }
    }
    // The visible page is rebuilt from the team's units, because the tap doesn't tell which slot
    // was filled or emptied. Of the rows only the tapped one can have changed.
    if (auto* carousel = top_carousel.get())
        if (auto* page = carousel->SelectedCellObject()) page->UpdateView();
    row->RefreshCellView();
}

void dlg_summon_unit_edit_main::OnSlotHeld(dlg_summon_unit_edit_child_item* cell) {
    // An empty slot has no monster to show details for, so holding it does nothing.
    if (!cell || !cell->Monster() || IsClosing()) return;
    ShowDetail(eng::Ref<dlg_summon_unit_edit_main>(this), cell->Monster()).Forget();
}

void dlg_summon_unit_edit_main::OnRowInfo(std::shared_ptr<MonsterSaveEntry> record) {
    if (!record || IsClosing()) return;
    ShowDetail(eng::Ref<dlg_summon_unit_edit_main>(this), std::move(record)).Forget();
}

// Opens the detail dialog and waits for it to close. Both parameters are taken by value, because
// the caller forgets the task and returns while the coroutine is still waiting.
eng::Task<> dlg_summon_unit_edit_main::ShowDetail(eng::Ref<dlg_summon_unit_edit_main> self,
                                                  std::shared_ptr<MonsterSaveEntry> record) {
    // The type is registered just before it is asked for, so this dialog does not depend on
    // another having done it.
    dlg_monster_detail::RegisterType();
    auto& user = GameContext::UserDataManager();
    auto* detail =
        GameContext::DialogManager().GetOrAddDialog<dlg_monster_detail>(DialogOption::BLACK_MASK);
    if (!detail) co_return;
    detail->SetData(std::move(record), user.GetUserData().GetEquipments(),
                    user.GetTotalUpgradeLevel(), 1, 0, 1);
    // The event is held in a local so that it lives on in the coroutine's frame during the wait.
    auto closed = detail->OnCloseEvent();
    co_await eng::FirstValue(closed);
    // The editor may have closed meanwhile.
    if (auto* editor = self.get()) editor->RedrawRows();
}

// Every way out through the buttons ends here. The order matters: fill an empty team, save, then
// let the base dialog close.
void dlg_summon_unit_edit_main::Close(bool withSound) {
    // A second tap while the dialog is closing must not fill, save and close again.
    if (IsClosing()) return;
    auto& user = GameContext::UserDataManager();
    UnitSlotList* team = CurrentTeam();
    // True when every place holds 0, and also for a team with no places at all, as all_of accepts
    // an empty range. With no current team nothing is filled in, but the save still happens.
    if (team && std::all_of(team->GetUnits().begin(), team->GetUnits().end(),
                            [](std::int64_t uid) { return uid == 0; })) {
        // Finds the owned monster with the highest uid: for 3, 12 and 7 it is 12. The flag lets
        // the first entry count whatever its uid is, and tells "none owned" apart from a real
        // result.
        std::int64_t largest = 0;
        bool any = false;
        for (const auto& e : user.GetUserData().GetMonsterEntries())
            if (e && (!any || e->GetUid() > largest)) {
                largest = e->GetUid();
                any = true;
            }
        // With no monster owned there is nothing to put in.
        if (any) team->AddUnit(largest);
    }
    // Saves after the fill, so the monster put in above is stored as well.
    user.Save();
    DialogBase::Close(withSound);
}

}  // namespace Brevik::Dialogs
