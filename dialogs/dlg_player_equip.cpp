/*
 * Fills the equipment dialog and its two kinds of child component from the user data. SetData
 * binds the parts, loads both templates, then builds the top cells and the inventory rows; each
 * child keeps a copy of its item and a reference back to the dialog, to which it hands its taps. A
 * change goes to the user data manager first, then the row's worn label is switched in place and
 * the top cells are rebuilt from the equipped ids. The detail and random box dialogs report back
 * through close handlers that rebuild what may have changed.
 */
#include "dialogs/dlg_player_equip.h"

#include <algorithm>
#include <string>

#include "battle/game_formula.h"
#include "data/game_context.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "data/prefs_store.h"
#include "dialogs/dialog_rows.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dlg_equip_detail.h"
#include "dialogs/dlg_help.h"
#include "foundation/sound/sound_player.h"
#include "foundation/ui/button_long_press.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/game_util.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "net/analytics_logger.h"
#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/reflect/registry.h"
#include "platform/resources/game_object_template.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"
#include "shop/dlg_random.h"

namespace Brevik::Dialogs {

using Core::Dialog::DialogOption;
using eng::reflect::Bind;
using GameDefine::ItemKind;
using GameDefine::PlayerUpgradeKind;
using GameDefine::TextKey;
using Util::UiUtil;

namespace {

constexpr const char* kPlayerEquipRowPath = "Dialog/UGUI/dlg_player_equip_item";
constexpr const char* kTopPath = "Dialog/UGUI/dlg_player_equip_item_top";
constexpr const char* kNewIconPath = "UI/new_icon";
// A bound on the slot cells whatever the master data says.
constexpr int kMaxSlotCells = 64;

// Switches the whole game object of a part, and skips a part the template did not supply.
void ShowPart(eng::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

// A long press beside the button's tap; the tap that ends a long press does nothing.
Util::ButtonLongPressHelper* AddLongPress(eng::ui::Button* button) {
    if (!button) return nullptr;
    auto* go = button->gameObject();
    auto* helper = go->GetComponent<Util::ButtonLongPressHelper>();
    // A helper already on the button is used again, so filling the same cell twice does not stack
    // two of them.
    if (!helper) helper = go->AddComponent<Util::ButtonLongPressHelper>();
    return helper;
}

// A button without a helper counts as not long-pressed, so its plain tap goes through.
bool EndsLongPress(eng::ui::Button* button) {
    if (!button) return false;
    auto* helper = button->gameObject()->GetComponent<Util::ButtonLongPressHelper>();
    return helper && helper->IsLongPressed();
}

}  // namespace

// ---- dlg_player_equip_item_top ----

void dlg_player_equip_item_top::Reflect(eng::reflect::TypeBuilder<dlg_player_equip_item_top>& t) {
    using C = dlg_player_equip_item_top;
    // iconRoot sits inside btnBox, so hiding the icon and count of an empty cell leaves the box
    // itself on view.
    t.Field("iconRoot", &C::iconRoot, Bind("btnBox/iconRoot"))
        .Field("icon", &C::icon, Bind("btnBox/iconRoot/icon"))
        .Field("txt_count", &C::txt_count, Bind("btnBox/iconRoot/txt_count"))
        .Field("btnBox", &C::btnBox, Bind("btnBox"))
        .Field("btn_info", &C::btn_info, Bind("btn_info"))
        .Field("lock_ob", &C::lock_ob, Bind("lock_ob"));
}

// SetData, SetEmpty and Lock each call this first, since a new cell may get any one of them as its
// first call.
void dlg_player_equip_item_top::BindFields() {
    Util::UiBinder::BindComponents(*this);
}

// The lock is not stored in a field: it is read back from the lock object that Lock switches on
// and the other two fillers switch off. A template without that object reads as unlocked.
bool dlg_player_equip_item_top::IsLocked() const {
    return lock_ob && lock_ob->gameObject()->activeSelf();
}

void dlg_player_equip_item_top::SetData(dlg_player_equip* dialog, const InventoryItem& item,
                                        bool /*unused*/) {
    BindFields();
    ShowPart(iconRoot.get(), true);
    ShowPart(btn_info.get(), false);
    ShowPart(lock_ob.get(), false);
    dialog_ = dialog;
    // The cell holds its own copy, so the count shown is the one at the time of filling; a later
    // change needs a rebuild.
    data_ = item;
    equip_ = item.ToPlayerEquipItem();
    UiUtil::SetText(txt_count.get(), std::to_string(item.GetCount()));
    // Without an equipment record or its master entry the icon is left as it was.
    if (equip_ && equip_->GetMaster()) GameUtil::SetEquipIcon(icon.get(), *equip_->GetMaster());

    eng::Ref<dlg_player_equip_item_top> self(this);
    // Shared by the info button and the long press. The references and the equipment are tested
    // when it runs, not when it is wired, because the cell may have been emptied in between.
    const auto openDetail = [self] {
        if (!self || !self->dialog_ || !self->equip_) return;
        self->dialog_->OpenEquipDetail(*self->equip_);
    };
    UiUtil::SetOnClick(btn_info.get(), openDetail);
    if (auto* helper = AddLongPress(btnBox.get())) {
        // The helper may come from an earlier fill; without clearing it, one long press would open
        // the detail once per fill.
        helper->onLongPress().RemoveAllListeners();
        helper->onLongPress().AddListener(openDetail);
    }
    if (auto* b = btnBox.get()) {
        Util::UiBinder::DisableClickSound(*b);
        UiUtil::SetOnClick(b, [self] {
            if (!self || !self->dialog_ || !self->data_) return;
            if (EndsLongPress(self->btnBox.get())) return;
            self->dialog_->OnClickTop(self.get());
        });
    }
}

void dlg_player_equip_item_top::SetEmpty() {
    BindFields();
    // Handlers wired by an earlier SetData stay on the buttons. They test these two values, so
    // clearing them turns a tap or a long press on an empty cell into nothing.
    data_.reset();
    equip_.reset();
    ShowPart(iconRoot.get(), false);
    ShowPart(btn_info.get(), false);
    ShowPart(lock_ob.get(), false);
}

void dlg_player_equip_item_top::Lock() {
    BindFields();
    data_.reset();
    equip_.reset();
    ShowPart(iconRoot.get(), false);
    ShowPart(btn_info.get(), false);
    // The one difference from SetEmpty, and the state that IsLocked reads.
    ShowPart(lock_ob.get(), true);
}

// ---- dlg_player_equip_item ----

void dlg_player_equip_item::Reflect(eng::reflect::TypeBuilder<dlg_player_equip_item>& t) {
    using R = dlg_player_equip_item;
    t.Field("iconRoot", &R::iconRoot, Bind("btnBox/iconRoot"))
        .Field("icon", &R::icon, Bind("btnBox/iconRoot/icon"))
        .Field("txt_count", &R::txt_count, Bind("btnBox/iconRoot/txt_count"))
        .Field("btnBox", &R::btnBox, Bind("btnBox"))
        .Field("btn_info", &R::btn_info, Bind("btn_info"))
        .Field("equip_root", &R::equip_root, Bind("equip_root"))
        .Field("txt_equiped", &R::txt_equiped, Bind("equip_root/txt_equiped"))
        .Field("txt_name", &R::txt_name, Bind("txt_name"))
        .Field("txt_desc", &R::txt_desc, Bind("txt_desc"));
}

void dlg_player_equip_item::SetData(dlg_player_equip* dialog, const InventoryItem& item,
                                    bool equipped, bool isNew) {
    Util::UiBinder::BindComponents(*this);
    ShowPart(iconRoot.get(), true);
    ShowPart(btn_info.get(), true);
    dialog_ = dialog;
    data_ = item;
    equip_ = item.ToPlayerEquipItem();
    // A bare count to start with; it stays if the item has no text entry, and is replaced below by
    // the count-and-maximum format if it has one.
    UiUtil::SetText(txt_count.get(), std::to_string(item.GetCount()));
    SetEquipView(equipped);
    const auto* master = equip_ && equip_->GetMaster() ? &*equip_->GetMaster() : nullptr;
    if (master) GameUtil::SetEquipIcon(icon.get(), *master);
    auto& texts = GameContext::LocalizeManager();
    if (const auto text = texts.GetItemTextByKind(ItemKind::PLAYER_EQUIP, item.GetId())) {
        UiUtil::SetText(txt_name.get(), text->name);
        // The description is formatted with the equipment's skill value, or with 0 when the item
        // gave no equipment record.
        UiUtil::SetText(txt_desc.get(),
                        FormatOrAsIs(text->desc, equip_ ? equip_->GetDisplaySkillValue() : 0.0f,
                                     "item text of equipment " + std::to_string(item.GetId())));
        // Without a master entry the maximum level is passed as 0.
        UiUtil::SetText(txt_count.get(),
                        texts.FormatSystemText(TextKey::PLAYER_EQUIP_COUNT_FORMAT, item.GetCount(),
                                               master ? master->MaxLevel : 0));
    }
    // The badge is a child object of the row, so the second test keeps a repeated fill from adding
    // another on top of the first.
    if (isNew && !newBadge_) {
        if (auto* badge = MakeRow(LoadRowTemplate(kNewIconPath), transform())) {
            badge->transform()->SetLocalPosition({-31.0f, 24.0f, 0.0f});
            newBadge_ = badge;
        }
    }
    eng::Ref<dlg_player_equip_item> self(this);
    UiUtil::SetOnClick(btn_info.get(), [self] {
        if (self) self->OpenDetail();
    });
    if (auto* b = btnBox.get()) {
        // The click sound is off because OnClickItem plays an equip or unequip sound of its own
        // when the tap changes something.
        Util::UiBinder::DisableClickSound(*b);
        UiUtil::SetOnClick(b, [self] {
            if (self && self->dialog_ && self->data_) self->dialog_->OnClickItem(self.get());
        });
    }
}

// Looking at the detail uses up the badge: it is destroyed and the reference cleared before the
// dialog opens, so HasNewBadge is false from here on.
void dlg_player_equip_item::OpenDetail() {
    if (auto* badge = newBadge_.get()) eng::Object::Destroy(badge);
    newBadge_ = nullptr;
    if (dialog_ && equip_) dialog_->OpenEquipDetail(*equip_);
}

// Also called by the dialog after a tap, to switch the label of one row without building the list
// again.
void dlg_player_equip_item::SetEquipView(bool equipped) {
    ShowPart(equip_root.get(), equipped);
    if (equipped) UiUtil::SetText(txt_equiped.get(), TextKey::EQUIPED);
}

void dlg_player_equip_item::SetEmpty() {
    Util::UiBinder::BindComponents(*this);
    ShowPart(iconRoot.get(), false);
    ShowPart(btn_info.get(), false);
}

// A row has no lock object, so a locked row looks the same as an empty one.
void dlg_player_equip_item::Lock() {
    SetEmpty();
}

// ---- dlg_player_equip ----

void dlg_player_equip::Reflect(eng::reflect::TypeBuilder<dlg_player_equip>& t) {
    using D = dlg_player_equip;
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &D::btn_close, Bind("btn_close"))
        .Field("btn_ok", &D::btn_ok, Bind("btn_ok"))
        .Field("btn_info", &D::btn_info, Bind("btn_info"))
        .Field("btn_buy", &D::btn_buy, Bind("btn_buy"))
        .Field("closeButton", &D::closeButton, Bind("closeButton"))
        .Field("txt_close", &D::txt_close, Bind("btn_ok/txt_close"))
        .Field("txt_buy", &D::txt_buy, Bind("btn_buy/txt_buy"))
        .Field("title", &D::title, Bind("title"))
        .Field("desc", &D::desc, Bind("desc"))
        .Field("txt_current_equip_static", &D::txt_current_equip_static,
               Bind("txt_current_equip_static"))
        .Field("txt_empty", &D::txt_empty, Bind("txt_empty"))
        .Field("invenScrollRect", &D::invenScrollRect, Bind("invenScrollRect"))
        .Field("invenRoot", &D::invenRoot, Bind("invenScrollRect/viewport/invenRoot"))
        .Field("currentEquipRect", &D::currentEquipRect, Bind("currentEquipRect"))
        .Field("current_equip_root", &D::current_equip_root,
               Bind("currentEquipRect/viewport/current_equip_root"));
}

// Registers the child components and the long press helper along with the dialog, as filling the
// dialog adds them to objects at run time.
void dlg_player_equip::RegisterType() {
    Util::ButtonLongPressHelper::RegisterType();
    eng::reflect::Registry::Register<dlg_player_equip_item_top>("dlg_player_equip_item_top");
    eng::reflect::Registry::Register<dlg_player_equip_item>("dlg_player_equip_item");
    eng::reflect::Registry::Register<dlg_player_equip>(kDialogName);
}

float dlg_player_equip::SlotValue() {
    return GameContext::UserDataManager().GetUserData().GetPlayerUpgradeValue(
        PlayerUpgradeKind::P_EQUIP_SLOT);
}

// Without an upgrade row the current value is the maximum, so no locked cells appear. Otherwise
// the larger one counts: a last-level value of 6 with a current value of 3 gives 6, and a
// last-level value of 2 with the same current value gives 3.
float dlg_player_equip::SlotMaximum() {
    const float value = SlotValue();
    const auto row =
        GameContext::MasterDatabase().GetPlayerUpgrade(PlayerUpgradeKind::P_EQUIP_SLOT);
    if (!row) return value;
    // The value at the last level by the value's own rule (table or formula).
    const float last = GameContext::GameFormula().GetPlayerUpgradeValue(
        PlayerUpgradeKind::P_EQUIP_SLOT, row->MaxLevel);
    return std::max(last, value);
}

void dlg_player_equip::SetData() {
    ++fills_;
    Util::UiBinder::BindComponents(*this);
    UiUtil::SetText(txt_close.get(), TextKey::CLOSE);
    UiUtil::SetText(txt_current_equip_static.get(), TextKey::EQUIPED);
    UiUtil::SetText(title.get(), TextKey::DLG_PLAYER_EQUIP_TITLE);
    UiUtil::SetText(txt_buy.get(), TextKey::BUY_RANDOMBOX);
    UiUtil::SetText(desc.get(), TextKey::DLG_PLAYER_EQUIP_DESC);
    UiUtil::SetText(txt_empty.get(), TextKey::EMPTY);
    UiUtil::SetOnClick(btn_info.get(), [] {
        dlg_help::RegisterType();
        GameContext::DialogManager()
            .GetOrAddDialog<dlg_help>(DialogOption::BLACK_MASK)
            ->SetData(GameDefine::HelpKind::PlayerEquip, 0);
    });
    // Both templates must be in place before the refreshes below, which make their cells and rows
    // from them. They are kept in members so that later rebuilds need no new load.
    rowTemplate_ = LoadRowTemplate(kPlayerEquipRowPath);
    topTemplate_ = LoadRowTemplate(kTopPath);

    RefreshEquippedView();
    RefreshInventoryView();
    // Cleared after the inventory is built, because RefreshInventoryView reads the key to place
    // the badge. The other way round no row would be marked.
    GameContext::Prefs().SetInt(kNewEquipKey, 0);

    eng::Ref<dlg_player_equip> self(this);
    const auto close = [self] {
        if (self) self->Close(true);
    };
    UiUtil::SetOnClick(btn_close.get(), close);
    UiUtil::SetOnClick(btn_ok.get(), close);
    UiUtil::SetOnClick(closeButton.get(), close);
    SetCloseButton(btn_close.get());
    UiUtil::SetOnClick(btn_buy.get(), [self] {
        if (self) self->OnBuyClicked();
    });
}

void dlg_player_equip::RefreshEquippedView() {
    DestroyChildren(current_equip_root.get());
    // The references go together with the objects they point to; the loop further down also relies
    // on the size of this list counting the new cells alone.
    cells_.clear();
    eng::Transform* parent = current_equip_root ? current_equip_root.get() : transform();
    const UserData& user = GameContext::UserDataManager().GetUserData();
    const auto addCell = [&]() -> dlg_player_equip_item_top* {
        eng::GameObject* go = MakeRow(topTemplate_, parent);
        if (!go) return nullptr;
        auto* cell = go->AddComponent<dlg_player_equip_item_top>();
        cells_.emplace_back(cell);
        return cell;
    };
    for (const int id : user.GetEquipIds()) {
        const InventoryItem* item = user.FindInventoryItem(ItemKind::PLAYER_EQUIP, id);
        // An equipped id with no inventory record gets no cell, and the loop below fills its
        // place.
        if (!item) continue;
        if (auto* cell = addCell()) cell->SetData(this, *item, false);
    }
    const float value = SlotValue();
    const float maximum = SlotMaximum();
    // Goes on where the equipped cells stopped. With one item worn, a value of 3 and a maximum of
    // 5, cell 0 is worn, cells 1 and 2 are free, and cells 3 and 4 are locked. If the worn items
    // already reach the maximum, nothing is added.
    for (int i = static_cast<int>(cells_.size());
         static_cast<float>(i) < maximum && i < kMaxSlotCells; ++i) {
        auto* cell = addCell();
        if (!cell) break;
        if (static_cast<float>(i) < value)
            cell->SetEmpty();
        else
            cell->Lock();
    }
}

void dlg_player_equip::RefreshInventoryView() {
    DestroyChildren(invenRoot.get());
    rows_.clear();
    // Read again at each rebuild, so an id stored while the dialog is open is marked at the next
    // one. The default 0 stands for no mark.
    const int mark = GameContext::Prefs().GetInt(kNewEquipKey, 0);
    const UserData& user = GameContext::UserDataManager().GetUserData();
    std::vector<InventoryItem> items = user.GetInventoryItemsOfKind(ItemKind::PLAYER_EQUIP);
    // Records with nothing left are dropped before the empty test, so a player who holds only such
    // records sees the empty text.
    std::erase_if(items, [](const InventoryItem& i) { return i.GetCount() <= 0; });
    ShowPart(txt_empty.get(), items.empty());
    const std::vector<int> equipped = user.GetEquipIds();
    eng::Transform* parent = invenRoot ? invenRoot.get() : transform();
    for (const auto& item : items) {
        eng::GameObject* go = MakeRow(rowTemplate_, parent);
        if (!go) break;
        auto* row = go->AddComponent<dlg_player_equip_item>();
        const bool isEquipped =
            std::find(equipped.begin(), equipped.end(), item.GetId()) != equipped.end();
        // The worn state is worked out from the equipped ids on each build, so the rows agree with
        // the user data at that moment.
        row->SetData(this, item, isEquipped, item.GetId() == mark);
        rows_.emplace_back(row);
    }
    if (auto* root = invenRoot.get()) {
        auto* grid = root->gameObject()->GetComponent<eng::ui::GridLayoutGroup>();
        // The height counts one grid line per row. Cells 100 high with a spacing of 10 and four
        // rows give 110 * 4 + 30 = 470; without a grid the step is 0 and the height is 30.
        const float step = grid ? grid->cellSize().y + grid->spacing().y : 0.0f;
        auto size = root->sizeDelta();
        size.x = 0.0f;
        size.y = step * static_cast<float>(rows_.size()) + 30.0f;
        root->SetSizeDelta(size);
    }
}

void dlg_player_equip::RefreshAll() {
    RefreshEquippedView();
    RefreshInventoryView();
}

// Null when the list has no row for the id, for instance because its count was 0 when the list was
// built. Callers test the result before they touch the view.
dlg_player_equip_item* dlg_player_equip::RowOf(int id) const {
    for (const auto& row : rows_)
        if (row && row->Data() && row->Data()->GetId() == id) return row.get();
    return nullptr;
}

void dlg_player_equip::OnClickItem(dlg_player_equip_item* tapped) {
    if (!tapped || !tapped->Data() || IsClosing()) return;
    auto& user = GameContext::UserDataManager();
    const int id = tapped->Data()->GetId();
    // A copy of the ids as they were before this tap; both the slot test and the choice between
    // equipping and unequipping rest on it.
    const std::vector<int> equipped = user.GetUserData().GetEquipIds();
    const bool isEquipped = std::find(equipped.begin(), equipped.end(), id) != equipped.end();
    // Only putting one on needs a free slot; taking one off always works.
    if (!isEquipped && SlotValue() <= static_cast<float>(equipped.size())) {
        // With a value of 3 and three items worn, 3 <= 3 holds and the tap ends here; with two
        // worn the test fails and the item can go on.
        GameContext::DialogManager().ShowOk(TextKey::NO_MORE_EQUIP_SLOT);
        return;
    }
    // The row serves the label alone. The change to the user data is made whether or not a row is
    // found.
    dlg_player_equip_item* row = RowOf(id);
    auto& sound = GameContext::SoundPlayer();
    if (isEquipped) {
        sound.PlaySound(Core::SoundEffectId::se_unequip);
        user.UnequipPlayerItem(id);
        if (row) row->SetEquipView(false);
    } else if (user.EquipPlayerItem(id)) {
        // Sound, label and log depend on EquipPlayerItem returning true; if it refuses, the row
        // keeps its look.
        sound.PlaySound(Core::SoundEffectId::se_equip_1);
        if (row) row->SetEquipView(true);
        AnalyticsLogger::LogPlayerEquip(id);
    }
    // Runs after the user data has changed, since the cells are built from the equipped ids. The
    // inventory list is left standing, as its one altered row has been switched already.
    RefreshEquippedView();
}

void dlg_player_equip::OnClickTop(dlg_player_equip_item_top* cell) {
    if (!cell || !cell->Data() || IsClosing()) return;
    // The id is taken by value and the cell is not captured: a rebuild of the top row may destroy
    // the cell before the question is answered.
    const int id = cell->Data()->GetId();
    eng::Ref<dlg_player_equip> self(this);
    GameContext::DialogManager().ShowYesNo(
        TextKey::ASK_PLAYER_UNEQUIP,
        [self, id](bool yes) {
            if (auto* d = self.get()) d->OnUnequipAnswered(yes, id);
        },
        false, true);
}

void dlg_player_equip::OnUnequipAnswered(bool yes, int id) {
    // The closing test is made again here, because the dialog may have started to close while the
    // question was open.
    if (!yes || IsClosing()) return;
    GameContext::SoundPlayer().PlaySound(Core::SoundEffectId::se_unequip);
    // Must come before RefreshEquippedView, or the rebuilt top row would still show the item.
    GameContext::UserDataManager().UnequipPlayerItem(id);
    if (auto* row = RowOf(id)) row->SetEquipView(false);
    RefreshEquippedView();
}

void dlg_player_equip::OpenEquipDetail(const PlayerEquipItem& item) {
    dlg_equip_detail::RegisterType();
    auto* detail =
        GameContext::DialogManager().GetOrAddDialog<dlg_equip_detail>(DialogOption::BLACK_MASK);
    if (!detail) return;
    // The item belongs to the cell or row that was tapped, so it is handed over at once and kept
    // out of the close handler, which throws the rows away.
    detail->SetData(item);
    eng::Ref<dlg_player_equip> self(this);
    detail->AddOnClose([self] {
        // The detail may outlast this dialog, hence the test of the reference; a dialog that is
        // already closing is not rebuilt.
        if (self && !self->IsClosing()) self->RefreshInventoryView();
    });
}

void dlg_player_equip::OnBuyClicked() {
    Shop::dlg_random::RegisterType();
    auto* box = GameContext::DialogManager().GetOrAddDialog<Shop::dlg_random>(
        DialogOption::BLACK_MASK | DialogOption::OUT_SIDE_TOUCH_NOT_CLOSE);
    if (!box) return;
    box->SetData();
    eng::Ref<dlg_player_equip> self(this);
    box->AddOnClose([self] {
        // Both lists are rebuilt, and the inventory pass reads the new-item key again, so an id
        // stored there while the box was open gets its badge.
        if (self && !self->IsClosing()) self->RefreshAll();
    });
}

}  // namespace Brevik::Dialogs
