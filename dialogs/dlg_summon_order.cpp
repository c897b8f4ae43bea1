/*
 * Lets the player put owned monsters into numbered slots on a board, by tapping rows in a list or
 * by an automatic sort. The slots themselves hold the chosen order: a slot with no record is free,
 * and a row's mark is worked out by asking the dialog whether its record is in a slot. SetData
 * prepares the sorted records, the row template and the slots before it attaches the list, because
 * the list callbacks read all three. Taps on rows and slots go back through AddOrder and
 * RemoveOrder, after which the rows are refreshed to match the board.
 */
#include "dialogs/dlg_summon_order.h"

#include <algorithm>
#include <string>

#include "foundation/ui/cell_template.h"
#include "data/game_context.h"
#include "data/game_define_enums.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "dialogs/dialog_rows.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/color_text.h"
#include "foundation/util/game_util.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/reflect/registry.h"
#include "platform/resources/game_object_template.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/list_view.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "player/monster_save_entry.h"
#include "player/owned_monster.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik::Dialogs {

using eng::reflect::Bind;
using GameDefine::TextKey;
using Util::UiUtil;

namespace {

constexpr const char* kSlotPath = "Dialog/UGUI/dlg_summon_order_top_item";
constexpr const char* kOrderRowPath = "Dialog/UGUI/dlg_summon_order_bottom_item";

// Identity on the board is the id, not the pointer, so two entry objects with equal ids count as
// one.
bool SameKind(const MonsterSaveEntry& a, const MonsterSaveEntry& b) {
    return a.GetId() == b.GetId();
}

// Returns a new vector that shares the entries with the user data, so callers can sort and erase
// without changing the stored order. Nulls are removed here because the sort comparators
// dereference each element.
std::vector<std::shared_ptr<MonsterSaveEntry>> OwnedRecords() {
    const auto& entries = GameContext::UserDataManager().GetUserData().GetMonsterEntries();
    std::vector<std::shared_ptr<MonsterSaveEntry>> out(entries.begin(), entries.end());
    std::erase(out, nullptr);
    return out;
}

}  // namespace

// ---- dlg_summon_order_top_item ----

void dlg_summon_order_top_item::Reflect(eng::reflect::TypeBuilder<dlg_summon_order_top_item>& t) {
    using S = dlg_summon_order_top_item;
    t.Field("iconRoot", &S::iconRoot, Bind("btnBox/iconRoot"))
        .Field("icon", &S::icon, Bind("btnBox/iconRoot/icon"))
        .Field("btnBox", &S::btnBox, Bind("btnBox"))
        .Field("number_root", &S::number_root, Bind("number_root"))
        .Field("number", &S::number, Bind("number_root/number"));
}

// position is the number shown to the player, counted from 1.
void dlg_summon_order_top_item::SetData(dlg_summon_order* dialog, int position,
                                        std::shared_ptr<MonsterSaveEntry> record,
                                        const std::vector<PlayerEquipItem>& /*equipment*/) {
    Util::UiBinder::BindComponents(*this);
    dialog_ = dialog;
    UiUtil::SetText(number.get(), std::to_string(position));
    // Undoes the hiding done by SetEmpty, as the same slot object is filled and emptied
    // repeatedly.
    if (iconRoot) iconRoot->gameObject()->SetActive(true);
    if (number_root) number_root->gameObject()->SetActive(true);
    data_ = std::move(record);
    if (data_ && data_->GetOwnedMonster() && data_->GetOwnedMonster()->GetMaster())
        GameUtil::SetMonsterIcon(icon.get(), *data_->GetOwnedMonster()->GetMaster());
    eng::Ref<dlg_summon_order_top_item> self(this);
    UiUtil::SetOnClick(btnBox.get(), [self] {
        // SetEmpty leaves this handler in place, so the test of data_ is what makes a tap on an
        // emptied slot do nothing.
        if (!self || !self->dialog_ || !self->data_) return;
        // RemoveOrder takes its argument by reference and empties this slot, which nulls data_.
        // The local copy keeps the record valid for the whole call.
        const auto record = self->data_;
        self->dialog_->RemoveOrder(record);
    });
}

void dlg_summon_order_top_item::SetEmpty() {
    // MakeSlots calls SetEmpty on new slots before any SetData, so the fields have to be bound
    // here too.
    Util::UiBinder::BindComponents(*this);
    data_ = nullptr;
    if (iconRoot) iconRoot->gameObject()->SetActive(false);
    if (number_root) number_root->gameObject()->SetActive(false);
}

// ---- dlg_summon_order_bottom_item ----

void dlg_summon_order_bottom_item::Reflect(
    eng::reflect::TypeBuilder<dlg_summon_order_bottom_item>& t) {
    using R = dlg_summon_order_bottom_item;
    t.Field("icon", &R::icon, Bind("iconFrame/icon"))
        .Field("iconFrame", &R::iconFrame, Bind("iconFrame"))
        .Field("txt_grade", &R::txt_grade, Bind("txt_grade"))
        .Field("title", &R::title, Bind("title"))
        .Field("montype", &R::montype, Bind("montype"))
        .Field("lv", &R::lv, Bind("lv"))
        .Field("atk", &R::atk, Bind("atk"))
        .Field("def", &R::def, Bind("def"))
        .Field("hp", &R::hp, Bind("hp"))
        .Field("res", &R::res, Bind("res"))
        .Field("btn_main", &R::btn_main, Bind("btn_main"))
        .Field("selected", &R::selected, Bind("selected"));
}

void dlg_summon_order_bottom_item::SetData(dlg_summon_order* dialog,
                                           std::shared_ptr<MonsterSaveEntry> record, bool inOrder) {
    // An incomplete record is refused before anything is changed, which lets the code below
    // dereference the monster and its master without further tests.
    if (!record || !record->GetOwnedMonster() || !record->GetOwnedMonster()->GetMaster()) return;
    // Rows are filled again and again, on refresh as well as by the list, so binding is done once
    // per row object.
    if (!bound_) {
        Util::UiBinder::BindComponents(*this);
        bound_ = true;
    }
    dialog_ = dialog;
    record_ = std::move(record);
    // Taken from record_, since the parameter has been moved from by now. These references stay
    // valid because record_ holds the entry.
    const OwnedMonster& monster = *record_->GetOwnedMonster();
    const auto& master = *monster.GetMaster();
    UiUtil::SetText(txt_grade.get(), std::to_string(master.MonsterIndex));
    if (auto* frame = iconFrame.get())
        frame->SetColor(ColorText::GetMonsterColor(master.MonsterIndex));
    GameUtil::SetMonsterIcon(icon.get(), master);
    UiUtil::SetText(atk.get(), std::to_string(monster.GetAttack()));
    UiUtil::SetText(def.get(), std::to_string(monster.GetDefense()));
    UiUtil::SetText(hp.get(), std::to_string(monster.GetHp()));
    UiUtil::SetText(res.get(), std::to_string(monster.GetResistance()));
    UiUtil::SetText(lv.get(), "LV." + std::to_string(record_->GetLevel()));
    UiUtil::SetText(montype.get(),
                    GameContext::LocalizeManager().GetSystemTextByName(
                        "TYPE_" + std::string(GameDefine::EnumName(monster.GetMonType()))));
    if (selected) selected->gameObject()->SetActive(inOrder);
    eng::Ref<dlg_summon_order_bottom_item> self(this);
    UiUtil::SetOnClick(btn_main.get(), [self] {
        if (self) self->OnMainClicked();
    });
}

// Toggles the record. The visible mark decides the direction: marked means remove, unmarked means
// add.
void dlg_summon_order_bottom_item::OnMainClicked() {
    auto* dialog = dialog_.get();
    if (!dialog || !record_ || dialog->IsClosing()) return;
    // RemoveOrder goes on to redraw rows, so a local copy is passed instead of a reference to the
    // member, which SetData may reassign.
    const auto record = record_;
    eng::Ref<dlg_summon_order_bottom_item> self(this);
    if (selected && selected->gameObject()->activeSelf()) {
        dialog->RemoveOrder(record);
        // Both references are tested again because the call above redraws rows before it returns.
        if (self && selected) selected->gameObject()->SetActive(false);
    } else {
        dialog->AddOrder(record);
        // The mark is set without looking at AddOrder's result. If all slots are taken the record
        // is refused, and the refresh below switches the mark off again.
        if (selected) selected->gameObject()->SetActive(true);
    }
    if (self) RefreshCellView();
}

// Fills the row again with its own record and takes the mark from the board's present state.
void dlg_summon_order_bottom_item::RefreshCellView() {
    if (auto* dialog = dialog_.get(); dialog && record_)
        SetData(dialog, record_, dialog->IsExistOrder(record_));
}

// ---- dlg_summon_order ----

void dlg_summon_order::Reflect(eng::reflect::TypeBuilder<dlg_summon_order>& t) {
    using D = dlg_summon_order;
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &D::btn_close, Bind("btn_close"))
        .Field("btn_ok", &D::btn_ok, Bind("btn_ok"))
        .Field("btn_reset", &D::btn_reset, Bind("btn_reset"))
        .Field("btn_auto_hp", &D::btn_auto_hp, Bind("btn_auto_hp"))
        .Field("btn_auto_atk", &D::btn_auto_atk, Bind("btn_auto_atk"))
        .Field("btn_info", &D::btn_info, Bind("btn_info"))
        .Field("title", &D::title, Bind("title"))
        .Field("txt_desc", &D::txt_desc, Bind("txt_desc"))
        .Field("txt_select", &D::txt_select, Bind("txt_select"))
        .Field("txt_board", &D::txt_board, Bind("txt_board"))
        .Field("txt_auto_hp", &D::txt_auto_hp, Bind("btn_auto_hp/txt_auto_hp"))
        .Field("txt_auto_atk", &D::txt_auto_atk, Bind("btn_auto_atk/txt_auto_atk"))
        .Field("scrollRect", &D::scrollRect, Bind("scrollRect"))
        .Field("board_scroll", &D::board_scroll, Bind("board_scroll"))
        .Field("board_scroll_grid", &D::board_scroll_grid,
               Bind("board_scroll/viewport/board_scroll_grid"));
}

void dlg_summon_order::RegisterType() {
    eng::reflect::Registry::Register<dlg_summon_order_top_item>("dlg_summon_order_top_item");
    eng::reflect::Registry::Register<dlg_summon_order_bottom_item>("dlg_summon_order_bottom_item");
    eng::reflect::Registry::Register<dlg_summon_order>(kDialogName);
}

dlg_summon_order::~dlg_summon_order() {
    // The list holds a pointer to this dialog as its data source. It is cleared only if it still
    // points here, so a source set by someone else is left alone.
    if (auto* list = list_.get(); list && list->dataSource() == this) list->SetDataSource(nullptr);
}

void dlg_summon_order::SetData() {
    Util::UiBinder::BindComponents(*this);
    if (scrollRect) list_ = Core::ListViewOn(scrollRect.get());
    // This vector fixes the order of the rows, by monster index, for the callbacks below. Sorting
    // the board works on a separate copy and does not move the rows.
    records_ = OwnedRecords();
    std::stable_sort(records_.begin(), records_.end(), [](const auto& a, const auto& b) {
        return a->GetMonsterIndex() < b->GetMonsterIndex();
    });
    UiUtil::SetText(title.get(), TextKey::DLG_SUMMON_ORDER_TITLE);
    UiUtil::SetText(txt_board.get(), TextKey::DLG_SUMMON_ORDER_CURRENT);
    UiUtil::SetText(txt_desc.get(), TextKey::DLG_SUMMON_ORDER_DESC);
    UiUtil::SetText(txt_select.get(), TextKey::DLG_SUMMON_ORDER_SELECT);
    UiUtil::SetText(txt_auto_hp.get(), TextKey::AUTO_SORT_HP);
    UiUtil::SetText(txt_auto_atk.get(), TextKey::AUTO_SORT_ATK);

    // The template is made once and kept for later fills. It stays inactive so that it does not
    // appear as a row itself, and its height becomes the height of every cell.
    if (!rowTemplate_) {
        if (eng::GameObject* go = MakeRow(LoadRowTemplate(kOrderRowPath), transform())) {
            go->SetActive(false);
            auto* row = go->GetComponent<dlg_summon_order_bottom_item>();
            rowTemplate_ = row ? row : go->AddComponent<dlg_summon_order_bottom_item>();
            if (auto* rect = go->rectTransform()) rowHeight_ = rect->rect().size().y;
        }
    }
    // The slots must exist before the list loads, since each row asks IsExistOrder, which reads
    // them. The new slots are empty, so each fill starts with a clear board.
    MakeSlots();

    eng::Ref<dlg_summon_order> self(this);
    const auto close = [self] {
        if (self) self->Close(true);
    };
    UiUtil::SetOnClick(btn_close.get(), close);
    UiUtil::SetOnClick(btn_ok.get(), close);
    SetCloseButton(btn_close.get());
    UiUtil::SetOnClick(btn_reset.get(), [self] {
        if (self) self->OnResetClicked();
    });
    UiUtil::SetOnClick(btn_auto_hp.get(), [self] {
        if (self) self->AutoSortByHp();
    });
    UiUtil::SetOnClick(btn_auto_atk.get(), [self] {
        if (self) self->AutoSortByAttack();
    });
    if (auto* list = list_.get()) {
        // Last step on purpose: reloading calls back into this object for the count, the size and
        // the cells.
        list->SetDataSource(this);
        list->ReloadData();
    }
}

// Rebuilds the board from nothing, dropping the old references along with the old objects. A
// negative configured count is treated as 0.
void dlg_summon_order::MakeSlots() {
    DestroyChildren(board_scroll_grid.get());
    slots_.clear();
    const int count = std::max(0, GameContext::MasterDatabase().GetCommonInt(
                                      GameDefine::CommonValueKey::MAX_TEAM_NUMBER, 7));
    const auto tmpl = LoadRowTemplate(kSlotPath);
    eng::Transform* parent = board_scroll_grid ? board_scroll_grid.get() : transform();
    for (int i = 0; i < count; ++i) {
        eng::GameObject* go = MakeRow(tmpl, parent);
        // On failure the board is simply shorter; the other methods go by the size of slots_, not
        // by count.
        if (!go) break;
        auto* slot = go->GetComponent<dlg_summon_order_top_item>();
        if (!slot) slot = go->AddComponent<dlg_summon_order_top_item>();
        slot->SetEmpty();
        slots_.emplace_back(slot);
    }
}

bool dlg_summon_order::IsExistOrder(const std::shared_ptr<MonsterSaveEntry>& record) const {
    if (!record) return false;
    return std::any_of(slots_.begin(), slots_.end(), [&](const auto& s) {
        return s && s->Data() && SameKind(*s->Data(), *record);
    });
}

// Puts the record into the first free slot and returns false when it is null, already placed, or
// no slot is free. If slots 1 to 3 are filled and 2 is then emptied, the next record gets number
// 2. The rows are not refreshed here; callers do that.
bool dlg_summon_order::AddOrder(std::shared_ptr<MonsterSaveEntry> record) {
    if (!record || IsExistOrder(record)) return false;
    const auto& equipment = GameContext::UserDataManager().GetUserData().GetEquipments();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        auto* slot = slots_[i].get();
        if (!slot || slot->Data()) continue;
        // Moving inside the loop is fine because the method returns straight afterwards.
        slot->SetData(this, static_cast<int>(i) + 1, std::move(record), equipment);
        return true;
    }
    return false;
}

// Empties the slot without shifting the later ones, so they keep their numbers and the gap is
// filled by the next AddOrder.
void dlg_summon_order::RemoveOrder(const std::shared_ptr<MonsterSaveEntry>& record) {
    if (!record) return;
    for (const auto& s : slots_)
        if (s && s->Data() && SameKind(*s->Data(), *record)) {
            s->SetEmpty();
            // One match is enough, as AddOrder refuses an id that is already on the board.
            break;
        }
    RedrawRows();
}

// Replaces the whole board with the records ranked by key. With 7 slots and 10 different records,
// the first 7 are placed and AddOrder refuses the rest.
template <class Key>
void dlg_summon_order::AutoSort(Key key) {
    if (IsClosing()) return;
    for (const auto& s : slots_)
        if (s) s->SetEmpty();
    // Read afresh instead of using records_, which is sorted by index; ties would otherwise follow
    // that order and not the stored one.
    auto records = OwnedRecords();
    // The key functions need an owned monster, so entries without one must go before the sort.
    std::erase_if(records, [](const auto& r) { return !r->GetOwnedMonster(); });
    // Strongest first; equals keep their stored order.
    std::stable_sort(records.begin(), records.end(), [&](const auto& a, const auto& b) {
        return key(*a->GetOwnedMonster()) > key(*b->GetOwnedMonster());
    });
    for (const auto& r : records) AddOrder(r);
    ReloadRows();
}

void dlg_summon_order::AutoSortByHp() {
    AutoSort([](const OwnedMonster& m) { return m.GetHp(); });
}

void dlg_summon_order::AutoSortByAttack() {
    AutoSort([](const OwnedMonster& m) { return m.GetAttack(); });
}

void dlg_summon_order::OnResetClicked() {
    if (IsClosing()) return;
    eng::Ref<dlg_summon_order> self(this);
    // The answer comes through a callback, so the dialog is held by a Ref and looked up again when
    // it arrives.
    GameContext::DialogManager().ShowYesNo(TextKey::ASK_SUMMON_ORDER_RESET, [self](bool yes) {
        if (auto* d = self.get()) d->OnResetAnswered(yes);
    });
}

void dlg_summon_order::OnResetAnswered(bool yes) {
    // Closing is tested again because it may have begun while the question was open.
    if (!yes || IsClosing()) return;
    for (const auto& s : slots_)
        if (s) s->SetEmpty();
    ReloadRows();
}

void dlg_summon_order::RedrawRows() {
    if (auto* list = list_.get()) list->RefreshActiveCellViews();
}

void dlg_summon_order::ReloadRows() {
    // Used when the whole board changes; a single removal goes through RedrawRows.
    if (auto* list = list_.get()) list->ReloadDataKeepPosition();
}

int dlg_summon_order::GetNumberOfCells(eng::ui::ListView&) {
    return static_cast<int>(records_.size());
}

float dlg_summon_order::GetCellViewSize(eng::ui::ListView&, int) {
    return rowHeight_;
}

eng::ui::ListViewCell* dlg_summon_order::GetCellView(eng::ui::ListView& list, int dataIndex, int) {
    // Without a template there is nothing to build a cell from, so the list gets null.
    if (!rowTemplate_) return nullptr;
    auto* cell = dynamic_cast<dlg_summon_order_bottom_item*>(list.GetCellView(rowTemplate_.get()));
    if (!cell) return nullptr;
    cell->gameObject()->SetName("Cell_" + std::to_string(dataIndex));
    if (dataIndex >= 0 && dataIndex < static_cast<int>(records_.size())) {
        const auto& record = records_[static_cast<std::size_t>(dataIndex)];
        // The mark is worked out on each fill, so a cell reused for another record does not keep
        // the old one.
        cell->SetData(this, record, IsExistOrder(record));
    }
    return cell;
}

void dlg_summon_order::OnDestroy() {
    // The template was created by this dialog, so it is destroyed here, before the base class does
    // its own work.
    if (auto* row = rowTemplate_.get()) eng::Object::Destroy(row->gameObject());
    DialogBase::OnDestroy();
}

}  // namespace Brevik::Dialogs
