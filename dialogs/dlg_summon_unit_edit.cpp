/*
 * Shows the teams as carousel pages of slot cells and passes taps and long presses on to whoever
 * subscribes. Initialize wraps each team in a UnitTeamRef and gives the list to the base carousel;
 * a page receives its team in UpdateContent and looks up an owned monster for each uid in it.
 * Cells never change a team: they publish themselves on the shared SummonUnitEditModel, and the
 * subscriber edits the team and has the cell or page redrawn. The template fields are applied
 * before the base carousel is initialized.
 */
#include "dialogs/dlg_summon_unit_edit.h"

#include <string>

#include "data/game_context.h"
#include "data/master_database.h"
#include "foundation/ui/button_long_press.h"
#include "foundation/util/animation_clip_player.h"
#include "foundation/util/game_util.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/list_view.h"
#include "platform/ui/text.h"
#include "player/monster_save_entry.h"
#include "player/owned_monster.h"
#include "player/unit_slot_list.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik::SummonUnitEdit {

using eng::reflect::Bind;

namespace {

// The result is never below zero: a stored -1 gives 0, and the slot loop in UpdateView then makes
// no cells.
int MaxTeamNumber() {
    return std::max(0, GameContext::MasterDatabase().GetCommonInt(
                           GameDefine::CommonValueKey::MAX_TEAM_NUMBER, 7));
}

// Uid 0 stands for an unfilled place and is answered without a search. Other uids are found by
// walking the entries and skipping null ones; the first match wins, and no match gives null, which
// the cell draws the same way as an unfilled place.
std::shared_ptr<MonsterSaveEntry> OwnedByUid(std::int64_t uid) {
    if (uid == 0) return nullptr;
    for (const auto& e : GameContext::UserDataManager().GetUserData().GetMonsterEntries())
        if (e && e->GetUid() == uid) return e;
    return nullptr;
}

}  // namespace

// ---- dlg_summon_unit_edit_child_item ----

dlg_summon_unit_edit_child_item::dlg_summon_unit_edit_child_item(
    const dlg_summon_unit_edit_child_item& other)
    : eng::Behaviour(other),
      _button(other._button),
      icon(other.icon),
      valueText(other.valueText),
      costRoot(other.costRoot),
      _empty(other._empty) {}

void dlg_summon_unit_edit_child_item::Reflect(
    eng::reflect::TypeBuilder<dlg_summon_unit_edit_child_item>& t) {
    using C = dlg_summon_unit_edit_child_item;
    t.Field("_button", &C::_button)
        .Field("icon", &C::icon)
        .Field("valueText", &C::valueText)
        .Field("costRoot", &C::costRoot)
        .Field("_empty", &C::_empty);
}

void dlg_summon_unit_edit_child_item::Awake() {
    HookLongPress();
}

// Runs from Awake and again from every SetData, so a cell is hooked whichever comes first. Without
// a button hooked_ stays false and a later call tries again; once it is set, repeated fills add no
// second listener, which would report one hold twice.
void dlg_summon_unit_edit_child_item::HookLongPress() {
    if (hooked_ || !_button) return;
    hooked_ = true;
    eng::GameObject* go = _button->gameObject();
    // A helper already on the button's object is reused, so listener and EndsLongPress work with
    // the same one.
    auto* helper = go->GetComponent<Util::ButtonLongPressHelper>();
    if (!helper) helper = go->AddComponent<Util::ButtonLongPressHelper>();
    eng::Ref<dlg_summon_unit_edit_child_item> self(this);
    // The listener belongs to the button's helper, not to this cell, so it holds a Ref and tests
    // it before use.
    helper->onLongPress().AddListener([self] {
        if (self) self->onLongClick_.OnNext(eng::rx::Unit{});
    });
}

// Asked by the page's tap handler at the moment of the click. A missing button or helper counts as
// a short press, so the tap goes through.
bool dlg_summon_unit_edit_child_item::EndsLongPress() const {
    if (!_button) return false;
    auto* helper = _button->gameObject()->GetComponent<Util::ButtonLongPressHelper>();
    return helper && helper->IsLongPressed();
}

void dlg_summon_unit_edit_child_item::SetData(dlg_summon_unit_edit_item* parent,
                                              std::shared_ptr<MonsterSaveEntry> monster) {
    HookLongPress();
    parent_ = parent;
    if (monster)
        SetMonster(std::move(monster));
    else
        SetEmpty();
}

void dlg_summon_unit_edit_child_item::SetEmpty() {
    if (_empty) _empty->SetActive(true);
    if (costRoot) costRoot->SetActive(false);
    if (icon) icon->gameObject()->SetActive(false);
    // Monster() returns null from here on, which is how the main dialog tells that a tap or hold
    // on this slot has nothing to act on.
    monster_ = nullptr;
}

void dlg_summon_unit_edit_child_item::SetMonster(std::shared_ptr<MonsterSaveEntry> monster) {
    if (!monster) return SetEmpty();
    if (_empty) _empty->SetActive(false);
    if (costRoot) costRoot->SetActive(true);
    if (icon) icon->gameObject()->SetActive(true);
    monster_ = std::move(monster);
    const auto& owned = monster_->GetOwnedMonster();
    // The entry is kept in monster_ even when it has no master data; only the cost text is
    // cleared, because icon and cost are both read from the master.
    if (!owned || !owned->GetMaster()) {
        Util::UiUtil::SetText(valueText.get(), "");
        return;
    }
    const auto& master = *owned->GetMaster();
    GameUtil::SetMonsterIcon(icon.get(), master);
    if (auto* t = valueText.get()) {
        t->SetText(std::to_string(master.Cost));
        // White when IsSoulMaxGradeReached accepts this cost with the user's current upgrades, red
        // otherwise. It is worked out on each fill, so a cell needs refilling to follow a new
        // upgrade.
        const auto& upgrades = GameContext::UserDataManager().GetUserData().GetUpgrades();
        t->SetColor(GameUtil::IsSoulMaxGradeReached(master.Cost, upgrades) ? eng::Color::white()
                                                                           : eng::Color::red());
    }
}

// ---- dlg_summon_unit_edit_item ----

dlg_summon_unit_edit_item::dlg_summon_unit_edit_item(const dlg_summon_unit_edit_item& other)
    : Common::CarouselCell<Util::UnitTeamRef, SummonUnitEditModel>(other),
      _animation(other._animation),
      _itemView(other._itemView),
      item_root(other.item_root) {}

void dlg_summon_unit_edit_item::Reflect(eng::reflect::TypeBuilder<dlg_summon_unit_edit_item>& t) {
    using P = dlg_summon_unit_edit_item;
    t.Field("_animation", &P::_animation)
        .Field("_itemView", &P::_itemView)
        .Field("item_root", &P::item_root);
}

void dlg_summon_unit_edit_item::UpdateContent(const Util::UnitTeamRef& item) {
    team_ = item;
    UpdateView();
}

void dlg_summon_unit_edit_item::UpdatePosition(float position) {
    // The clip runs against the position: 0 puts it at its end (1.0), 0.25 at 0.75 and 1 at its
    // start.
    if (_animation) _animation->SetNormalizedTime(1.0f - position);
}

// Redraws the page from its team as it is now; call it after the team's units change. Only the
// first call with a template and a root makes cells, later ones refill them.
void dlg_summon_unit_edit_item::UpdateView() {
    UnitSlotList* team = Team();
    std::vector<std::shared_ptr<MonsterSaveEntry>> records;
    // An unfilled or unknown uid still pushes a null, so list index and slot index stay equal.
    // With units {5, 0, 9}, both owned, and 7 slots, slots 0 and 2 show monsters and slots 1 and 3
    // to 6 are empty.
    if (team)
        for (const std::int64_t uid : team->GetUnits()) records.push_back(OwnedByUid(uid));
    // The template itself is hidden; the cells made from it are switched on one by one in the last
    // loop.
    if (_itemView) _itemView->SetActive(false);
    if (slots_.empty() && _itemView && item_root) {
        const int count = MaxTeamNumber();
        eng::Ref<dlg_summon_unit_edit_item> self(this);
        for (int i = 0; i < count; ++i) {
            eng::GameObject* made = eng::Object::Instantiate(_itemView.get(), item_root.get());
            auto* cell = made ? made->GetComponent<dlg_summon_unit_edit_child_item>() : nullptr;
            // Stops at the first failed copy; the page then works with the slots it has, and as
            // slots_ is no longer empty it won't try for the rest later.
            if (!cell) break;
            made->SetName("slot_" + std::to_string(i));
            eng::Ref<dlg_summon_unit_edit_child_item> slot(cell);
            if (auto* b = cell->GetButton())
                Util::UiUtil::SetOnClick(b, [self, slot] {
                    // The release that ends a long press also arrives as a click; without this
                    // test a hold would open the details and take the monster out as well.
                    if (!self || !slot || slot->EndsLongPress()) return;
                    if (auto* model = self->Context()) model->SlotClicked.OnNext(slot.get());
                });
            slotSubscriptions_.push_back(cell->OnLongClick().Subscribe([self, slot](eng::rx::Unit) {
                if (!self || !slot) return;
                if (auto* model = self->Context()) model->SlotHeld.OnNext(slot.get());
            }));
            slots_.emplace_back(cell);
        }
    }
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        auto* cell = slots_[i].get();
        if (!cell) continue;
        cell->gameObject()->SetActive(true);
        // Slots beyond the team's units get null and go empty; units beyond the last slot are not
        // shown.
        cell->SetData(this, i < records.size() ? records[i] : nullptr);
    }
}

// ---- dlg_summon_unit_edit ----

void dlg_summon_unit_edit::Reflect(eng::reflect::TypeBuilder<dlg_summon_unit_edit>& t) {
    using E = dlg_summon_unit_edit;
    t.Field("_cellBase", &E::_cellBase)
        .Field("_prevButton", &E::_prevButton)
        .Field("_nextButton", &E::_nextButton)
        .Field("_scroller", &E::_scroller)
        .Field("_scrollDuration", &E::_scrollDuration);
}

void dlg_summon_unit_edit::RegisterTypes() {
    // The helper is registered too, since HookLongPress may add it to a button at run time.
    Util::ButtonLongPressHelper::RegisterType();
    eng::reflect::Registry::Register<dlg_summon_unit_edit>("dlg_summon_unit_edit");
    eng::reflect::Registry::Register<dlg_summon_unit_edit_item>("dlg_summon_unit_edit_item");
    eng::reflect::Registry::Register<dlg_summon_unit_edit_child_item>(
        "dlg_summon_unit_edit_child_item");
}

// Hands the reflected fields to the base carousel once. Awake and Initialize both call it, so the
// order in which they run does not matter.
void dlg_summon_unit_edit::ApplyTemplateFields() {
    if (applied_) return;
    applied_ = true;
    SetCellBase(_cellBase.get());
    SetButtons(_prevButton.get(), _nextButton.get());
    SetScroller(_scroller.get());
    SetScrollDuration(_scrollDuration);
}

void dlg_summon_unit_edit::Awake() {
    ApplyTemplateFields();
}

void dlg_summon_unit_edit::Initialize(int currentTeam, std::vector<UnitSlotList>& teams) {
    ApplyTemplateFields();
    Common::Carousel<Util::UnitTeamRef, dlg_summon_unit_edit_item,
                     SummonUnitEditModel>::Initialize();
    std::vector<Util::UnitTeamRef> items;
    // Keeps the index of the first team with the wanted number: for teams 1, 2, 3 and currentTeam
    // 2 it becomes 1. For currentTeam 9 it stays -1 and page 0 is selected below.
    int selected = -1;
    for (auto& team : teams) {
        if (selected < 0 && team.GetUnitId() == currentTeam)
            selected = static_cast<int>(items.size());
        items.emplace_back(team);
    }
    UpdateData(std::move(items), selected < 0 ? 0 : selected, true);
}

}  // namespace Brevik::SummonUnitEdit
