/*
 * Builds the inventory grid from copies of the save's entries and keeps those copies in step while
 * detail dialogs open above it. dlg_inventory::SetData merges currencies and items into one list,
 * makes a cell for each entry and pads the grid with empty cells. A tap runs from the cell's OnTap
 * to a detail dialog chosen by item kind; for consume items a close callback leads back to
 * dlg_inventory::Refresh, which compares the cells with the live save. A cell without data_ is
 * padding, and the tap, the redraw and the dialog's sweep each test for that.
 */
#include "dialogs/dlg_inventory.h"

#include <algorithm>
#include <string>

#include "data/game_context.h"
#include "data/game_define_enums.h"
#include "data/master_database.h"
#include "data/prefs_store.h"
#include "dialogs/dialog_rows.h"
#include "dialogs/dlg_item_detail.h"
#include "dialogs/dlg_item_monster.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/color_text.h"
#include "foundation/util/game_util.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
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

namespace Brevik::Dialogs {

using Core::Dialog::DialogOption;
using eng::reflect::Bind;
using GameDefine::ConsumeKind;
using GameDefine::ItemKind;
using GameDefine::TextKey;
using Util::UiUtil;

namespace {

// Tells Refresh which cells must not be looked up among the inventory items: their counts came
// from GetCurrencyItems when the dialog was filled. A currency kind left out of this list would be
// searched for in the inventory instead, and its cell dropped if nothing is found there.
bool IsCurrency(ItemKind kind) {
    switch (kind) {
        case ItemKind::COIN:
        case ItemKind::DIAMOND:
        case ItemKind::GEM:
        case ItemKind::RUBY:
        case ItemKind::MEDAL:
        case ItemKind::STONE:
        case ItemKind::SOUL_TICKET:
            return true;
        default:
            return false;
    }
}

}  // namespace

void dlg_inventory_item::Reflect(eng::reflect::TypeBuilder<dlg_inventory_item>& t) {
    t.Field("icon", &dlg_inventory_item::icon, Bind("iconRoot/icon"))
        .Field("frame", &dlg_inventory_item::frame, Bind("iconRoot/monster_root/frame"))
        .Field("monster_icon", &dlg_inventory_item::monster_icon,
               Bind("iconRoot/monster_root/monster_icon"))
        .Field("txt_count", &dlg_inventory_item::txt_count, Bind("iconRoot/txt_count"))
        .Field("btnBox", &dlg_inventory_item::btnBox, Bind("btnBox"));
}

// SetData and SetEmpty both start here, so the references are bound before either touches them,
// and bound_ keeps the lookup to one run per cell. The two roots are plain game objects found by
// path, as Reflect does not list them.
void dlg_inventory_item::BindOnce() {
    if (bound_) return;
    bound_ = true;
    Util::UiBinder::BindComponents(*this);
    iconRoot = eng::Ref<eng::GameObject>(FindChildObject(*this, "iconRoot"));
    monster_root = eng::Ref<eng::GameObject>(FindChildObject(*this, "iconRoot/monster_root"));
}

void dlg_inventory_item::SetData(dlg_inventory* dialog, const InventoryItem& item, bool isNew) {
    BindOnce();
    if (iconRoot) iconRoot->SetActive(true);
    owner = eng::Ref<dlg_inventory>(dialog);
    // The cell keeps its own copy, so it stays valid when the save's list changes; the price is
    // that counts have to be carried over later through SetCount.
    data_ = item;
    UiUtil::SetText(txt_count.get(), std::to_string(item.GetCount()));
    GameUtil::SetItemIcon(icon.get(), item.GetKind(), item.GetId());
    // The mark hangs on the cell itself, not under iconRoot, and newIcon remembers it so that the
    // first tap can remove it. If the template or the row cannot be made, the cell simply shows no
    // mark.
    if (isNew) {
        if (const auto tmpl = LoadRowTemplate(kNewIconPath)) {
            eng::GameObject* mark = MakeRow(tmpl, transform());
            if (mark) {
                mark->transform()->SetLocalPosition({-31, 24, 0});
                newIcon = eng::Ref<eng::GameObject>(mark);
            }
        }
    }
    // Hidden first and shown again only for a MONSTER_SOUL, so other consume kinds keep the plain
    // icon alone.
    if (monster_root) monster_root->SetActive(false);
    if (item.GetKind() == ItemKind::CONSUME) {
        const auto row = GameContext::MasterDatabase().GetConsumeItem(item.GetId());
        if (!row) return;  // no row: no tap action
        // An unknown ConsumeType parses to no value, which never equals MONSTER_SOUL, so such an
        // item is drawn as an ordinary consume item.
        if (GameDefine::TryParseEnum<ConsumeKind>(row->ConsumeType) == ConsumeKind::MONSTER_SOUL) {
            if (monster_root) monster_root->SetActive(true);
            if (frame) frame->SetColor(ColorText::GetMonsterColor(row->ItemValue));
            GameUtil::SetItemIcon(monster_icon.get(), item.GetKind(), item.GetId());
        }
    } else if (frame) {
        frame->gameObject()->SetActive(false);
    }
    eng::Ref<dlg_inventory_item> self(this);
    UiUtil::SetOnClick(btnBox.get(), [self] {
        if (self) self->OnTap();
    });
}

// Clearing data_ is what makes the cell padding: OnTap then opens nothing, the cell's Refresh
// writes nothing, and the dialog's Refresh keeps it although it has no count.
void dlg_inventory_item::SetEmpty() {
    BindOnce();
    if (iconRoot) iconRoot->SetActive(false);
    data_.reset();
}

// Redraws the count from the cell's own copy and does not read the save, so a new count has to be
// stored with SetCount first.
void dlg_inventory_item::Refresh() {
    if (!data_) return;
    UiUtil::SetText(txt_count.get(), std::to_string(data_->GetCount()));
}

void dlg_inventory_item::OnTap() {
    if (newIcon) {
        eng::Object::Destroy(newIcon.get());
        newIcon = {};
    }
    if (!data_) return;
    auto& dialogs = GameContext::DialogManager();
    // Item and owner are copied to locals because the close callback runs later, when the dialog's
    // Refresh may destroy this very cell. The callback therefore holds the dialog and not the
    // cell.
    const InventoryItem item = *data_;
    eng::Ref<dlg_inventory> dialog = owner;
    const auto refreshOnClose = [dialog](Core::Dialog::DialogBase& opened) {
        opened.AddOnClose([dialog] {
            if (dialog) dialog->Refresh();
        });
    };
    // No refresh is hooked up here: dlg_item_detail shows its use button for CONSUME alone, so
    // viewing any other kind cannot change a count.
    if (item.GetKind() != ItemKind::CONSUME) {
        dlg_item_detail::RegisterType();
        dialogs.GetOrAddDialog<dlg_item_detail>(DialogOption::BLACK_MASK)->SetData(item, 0);
        return;
    }
    const auto row = GameContext::MasterDatabase().GetConsumeItem(item.GetId());
    if (row &&
        GameDefine::TryParseEnum<ConsumeKind>(row->ConsumeType) == ConsumeKind::MONSTER_SOUL) {
        dlg_item_monster::RegisterType();
        auto* detail = dialogs.GetOrAddDialog<dlg_item_monster>(DialogOption::BLACK_MASK);
        detail->SetData(item);
        refreshOnClose(*detail);
        return;
    }
    // Boosts, upgrade and gold items open their detail with use allowed, so their use flow
    // is reachable; so does an item without a row.
    dlg_item_detail::RegisterType();
    auto* detail = dialogs.GetOrAddDialog<dlg_item_detail>(DialogOption::BLACK_MASK);
    detail->SetData(item, 0);
    refreshOnClose(*detail);
}

void dlg_inventory::Reflect(eng::reflect::TypeBuilder<dlg_inventory>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &dlg_inventory::btn_close, Bind("btn_close"))
        .Field("btn_ok", &dlg_inventory::btn_ok, Bind("btn_ok"))
        .Field("txt_close", &dlg_inventory::txt_close, Bind("btn_ok/txt_close"))
        .Field("title", &dlg_inventory::title, Bind("title"))
        .Field("desc", &dlg_inventory::desc, Bind("desc"))
        .Field("scrollRect", &dlg_inventory::scrollRect, Bind("scrollRect"))
        .Field("contentRoot", &dlg_inventory::contentRoot, Bind("scrollRect/viewport/contentRoot"))
        .Field("closeButton_", &dlg_inventory::closeButton_, Bind("closeButton", true, false));
}

// The cell type is registered along with the dialog, since SetData adds it as a component to each
// row it makes.
void dlg_inventory::RegisterType() {
    eng::reflect::Registry::Register<dlg_inventory>("dlg_inventory");
    eng::reflect::Registry::Register<dlg_inventory_item>("dlg_inventory_item");
}

void dlg_inventory::SetData() {
    Util::UiBinder::BindComponents(*this);
    UiUtil::SetText(title.get(), TextKey::MENU_INVEN);
    UiUtil::SetCloseText(txt_close.get());
    UiUtil::SetText(desc.get(), TextKey::DLG_INVENTORY_DESC);

    const UserData& user = GameContext::UserDataManager().GetUserData();
    // Both lists are copied into entries, so the filtering and sorting below leave the save as it
    // is.
    std::vector<InventoryItem> entries = user.GetCurrencyItems();
    const auto& items = user.GetInventory();
    entries.insert(entries.end(), items.begin(), items.end());
    // Entries with a count of zero get no cell, and equipment pieces are left out whatever their
    // count.
    std::erase_if(entries, [](const InventoryItem& e) {
        return e.GetCount() == 0 || e.GetKind() == ItemKind::PLAYER_EQUIP;
    });
    // Stable, so entries with equal ids keep the order they were joined in: a currency with id 3
    // stays ahead of an inventory item with id 3.
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const InventoryItem& a, const InventoryItem& b) { return a.GetId() < b.GetId(); });

    // A repeated SetData on the same dialog replaces the grid: the old cells go before new ones
    // are made under the same parent.
    for (auto& r : rows)
        if (r) eng::Object::DestroyImmediate(r->gameObject());
    rows.clear();
    auto& prefs = GameContext::Prefs();
    // Read before the loop and set back to 0 after it, so the mark appears in this filling and the
    // next one starts without it.
    const int newId = prefs.GetInt(kNewItemKey, 0);
    const auto tmpl = LoadRowTemplate(kCellPath);
    eng::Transform* parent = contentRoot ? contentRoot.get() : transform();
    rows.reserve(std::max<std::size_t>(entries.size(), kMinCells));
    for (const auto& entry : entries) {
        eng::GameObject* go = MakeRow(tmpl, parent);
        if (!go) break;
        auto* cell = go->AddComponent<dlg_inventory_item>();
        cell->SetData(this, entry, entry.GetId() == newId);
        rows.emplace_back(cell);
    }
    prefs.SetInt(kNewItemKey, 0);
    // Fills up to kMinCells: 7 entries get 13 empty cells, while 20 or more get none.
    for (int i = static_cast<int>(rows.size()); i < kMinCells && tmpl; ++i) {
        eng::GameObject* go = MakeRow(tmpl, parent);
        if (!go) break;
        auto* cell = go->AddComponent<dlg_inventory_item>();
        cell->SetEmpty();
        rows.emplace_back(cell);
    }
    if (contentRoot) {
        auto* layout = contentRoot->gameObject()->GetComponent<eng::ui::GridLayoutGroup>();
        const float rowHeight = layout ? layout->cellSize().y + layout->spacing().y : 200.0f;
        auto size = contentRoot->sizeDelta();
        // Integer division plus one row: 23 cells give 23 / 5 + 1 = 5 rows, and 20 cells also give
        // 5. With the fallback pitch of 200 both come to a height of 1000. The pitch includes the
        // spacing, as the grid places rows that far apart.
        size.y = rowHeight * static_cast<float>(static_cast<int>(rows.size()) / kColumns + 1);
        contentRoot->SetSizeDelta(size);
    }
    eng::Ref<dlg_inventory> self(this);
    const auto close = [self] {
        if (self) self->Close(true);
    };
    UiUtil::SetOnClick(btn_close.get(), close);
    UiUtil::SetOnClick(btn_ok.get(), close);
    SetCloseButton(btn_close.get());
}

// Works in two passes: the first drops cells whose item is gone or at zero, the second copies live
// counts into those left and redraws them. An item that is new in the save gets no cell here; that
// takes another SetData.
void dlg_inventory::Refresh() {
    const UserData& user = GameContext::UserDataManager().GetUserData();
    std::erase_if(rows, [&user](eng::Ref<dlg_inventory_item>& cell) {
        if (!cell) return true;
        const auto& data = cell->Data();
        if (!data) return false;
        // Currency cells keep the balance of the opening; items follow the save.
        const InventoryItem* live = IsCurrency(data->GetKind())
                                        ? &*data
                                        : user.FindInventoryItem(data->GetKind(), data->GetId());
        if (live && live->GetCount() > 0) return false;
        eng::Object::Destroy(cell->gameObject());
        return true;
    });
    for (auto& cell : rows) {
        if (!cell || !cell->Data()) continue;
        const auto& data = *cell->Data();
        if (!IsCurrency(data.GetKind()))
            if (const InventoryItem* live = user.FindInventoryItem(data.GetKind(), data.GetId()))
                cell->SetCount(live->GetCount());
        cell->Refresh();
    }
}

}  // namespace Brevik::Dialogs
