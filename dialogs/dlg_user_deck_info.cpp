/*
 * Shows the deck stored in a history entry. SetData keeps a copy of the entry, works out the total
 * upgrade level once, clears the two grids and builds a cell for each monster and each item. A
 * cell holds its own copy of what its tap needs, so it opens a detail dialog without asking this
 * dialog for data. Cells and dialog bind their references at the start of SetData, before anything
 * is drawn.
 */
#include "dialogs/dlg_user_deck_info.h"

#include <string>

#include "battle/game_formula.h"
#include "data/game_context.h"
#include "data/master_database.h"
#include "dialogs/dialog_rows.h"
#include "dialogs/dlg_item_detail.h"
#include "dialogs/dlg_monster_detail.h"
#include "foundation/ui/button_long_press.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/color_text.h"
#include "foundation/util/game_util.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "player/monster_save_entry.h"
#include "player/owned_monster.h"
#include "player/player_equip_item.h"
#include "pvp/pvp_profile.h"

namespace Brevik::Dialogs {

using Core::Dialog::DialogOption;
using eng::reflect::Bind;
using GameDefine::TextKey;
using Util::UiUtil;

namespace {

constexpr const char* kItemPath = "Dialog/UGUI/dlg_user_deck_info_item";
constexpr const char* kEquipPath = "Dialog/UGUI/dlg_user_deck_info_equip";
constexpr const char* kDeckNewIconPath = "UI/new_icon";

}  // namespace

// ---- dlg_user_deck_info_item ----

void dlg_user_deck_info_item::Reflect(eng::reflect::TypeBuilder<dlg_user_deck_info_item>& t) {
    using C = dlg_user_deck_info_item;
    // The paths are plain strings matched with the layout at run time, so the compiler does not
    // notice when a node is renamed or moved; change both together.
    t.Field("iconRoot", &C::iconRoot, Bind("btnBox/iconRoot"))
        .Field("icon", &C::icon, Bind("btnBox/iconRoot/icon"))
        .Field("txt_level", &C::txt_level, Bind("btnBox/iconRoot/txt_level"))
        .Field("txt_evolution", &C::txt_evolution, Bind("btnBox/iconRoot/txt_evolution"))
        .Field("btnBox", &C::btnBox, Bind("btnBox"));
}

// A null record ends the call after the binding: no text is set, no tap is wired and the members
// keep their values. The equipment comes by value and is moved in, so each cell owns its list.
void dlg_user_deck_info_item::SetData(dlg_user_deck_info* dialog,
                                      std::shared_ptr<MonsterSaveEntry> record,
                                      std::vector<PlayerEquipItem> equipment,
                                      int totalUpgradeLevel) {
    Util::UiBinder::BindComponents(*this);
    if (!record) return;
    if (iconRoot) iconRoot->gameObject()->SetActive(true);
    dialog_ = dialog;
    record_ = std::move(record);
    equipment_ = std::move(equipment);
    totalUpgradeLevel_ = totalUpgradeLevel;
    UiUtil::SetText(txt_level.get(), "Lv." + std::to_string(record_->GetLevel()));
    // A monster that has not evolved hides the label. The colour index is one above the count: a
    // count of 2 shows "+2" in colour 3.
    const int c = record_->GetEvolutionCount();
    if (auto* t = txt_evolution.get()) {
        t->gameObject()->SetActive(c > 0);
        if (c > 0) {
            t->SetText("+" + std::to_string(c));
            t->SetColor(ColorText::GetMonsterColor(c + 1));
        }
    }
    const auto& owned = record_->GetOwnedMonster();
    // The icon helper is given the master row by reference, so both pointers must be checked
    // first; without a row the level and evolution are still shown.
    if (owned && owned->GetMaster()) GameUtil::SetMonsterIcon(icon.get(), *owned->GetMaster());
    // The listener holds a Ref and not a bare this, so a tap that arrives after the cell is
    // destroyed does nothing.
    eng::Ref<dlg_user_deck_info_item> self(this);
    UiUtil::SetOnClick(btnBox.get(), [self] {
        if (self) self->OnTapped();
    });
}

void dlg_user_deck_info_item::OnTapped() {
    if (!record_) return;
    // This dialog's RegisterType does not cover the detail dialog, so its type is registered here
    // before the manager is asked to create it.
    dlg_monster_detail::RegisterType();
    auto* detail =
        GameContext::DialogManager().GetOrAddDialog<dlg_monster_detail>(DialogOption::BLACK_MASK);
    // The level passed on is the total of the whole deck, not that of the tapped monster.
    if (detail) detail->SetData(record_, equipment_, totalUpgradeLevel_, 0, 0, 1);
}

// Binds on its own, so it works on a cell that never had SetData. Only iconRoot is hidden; its
// parent btnBox stays, and a later SetData with a record shows the icon again.
void dlg_user_deck_info_item::SetEmpty() {
    Util::UiBinder::BindComponents(*this);
    if (iconRoot) iconRoot->gameObject()->SetActive(false);
}

// ---- dlg_user_deck_info_equip ----

void dlg_user_deck_info_equip::Reflect(eng::reflect::TypeBuilder<dlg_user_deck_info_equip>& t) {
    using C = dlg_user_deck_info_equip;
    t.Field("iconRoot", &C::iconRoot, Bind("btnBox/iconRoot"))
        .Field("icon", &C::icon, Bind("btnBox/iconRoot/icon"))
        .Field("txt_count", &C::txt_count, Bind("btnBox/iconRoot/txt_count"))
        .Field("btnBox", &C::btnBox, Bind("btnBox"));
}

// Can be called again on the same cell: the item is replaced, and the badge, the long press helper
// and its listener are not doubled.
void dlg_user_deck_info_equip::SetData(const PlayerEquipItem& item, bool isNew) {
    Util::UiBinder::BindComponents(*this);
    if (iconRoot) iconRoot->gameObject()->SetActive(true);
    // Copied, so the cell does not depend on the lifetime of the caller's list. Until this is set,
    // OnTapped has nothing to open.
    item_ = item;
    UiUtil::SetText(txt_count.get(), "Lv." + std::to_string(item.GetLevel()));
    if (item.GetMaster()) GameUtil::SetEquipIcon(icon.get(), *item.GetMaster());
    // newBadge_ keeps a cell to one badge when SetData is repeated. If no badge object could be
    // made it stays empty, and the next call with isNew tries again.
    if (isNew && !newBadge_)
        if (auto* badge = MakeRow(LoadRowTemplate(kDeckNewIconPath), transform())) {
            badge->transform()->SetLocalPosition({-31.0f, 24.0f, 0.0f});
            newBadge_ = badge;
        }
    eng::Ref<dlg_user_deck_info_equip> self(this);
    const auto open = [self] {
        if (self) self->OnTapped();
    };
    if (auto* b = btnBox.get()) {
        // An existing helper is reused, so repeated calls do not stack components on the button.
        auto* helper = b->gameObject()->GetComponent<Util::ButtonLongPressHelper>();
        if (!helper) helper = b->gameObject()->AddComponent<Util::ButtonLongPressHelper>();
        // Without this, each further SetData would add a listener and one hold would open the
        // detail several times. It also drops long press listeners added from elsewhere.
        helper->onLongPress().RemoveAllListeners();
        helper->onLongPress().AddListener(open);
        // The helper is looked up again at the time of the tap, so the listener keeps no raw
        // pointer to a component that may be gone by then.
        UiUtil::SetOnClick(b, [self] {
            if (!self) return;
            // The release of a long press has opened the detail already.
            auto* h = self->btnBox
                          ? self->btnBox->gameObject()->GetComponent<Util::ButtonLongPressHelper>()
                          : nullptr;
            if (h && h->IsLongPressed()) return;
            self->OnTapped();
        });
    }
}

void dlg_user_deck_info_equip::OnTapped() {
    if (!item_) return;
    dlg_item_detail::RegisterType();
    auto* detail =
        GameContext::DialogManager().GetOrAddDialog<dlg_item_detail>(DialogOption::BLACK_MASK);
    if (detail) detail->SetData(*item_);
}

// As with the monster cell, only the icon root is hidden and btnBox keeps its place in the grid.
void dlg_user_deck_info_equip::SetEmpty() {
    Util::UiBinder::BindComponents(*this);
    if (iconRoot) iconRoot->gameObject()->SetActive(false);
}

// ---- dlg_user_deck_info ----

void dlg_user_deck_info::Reflect(eng::reflect::TypeBuilder<dlg_user_deck_info>& t) {
    using D = dlg_user_deck_info;
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &D::btn_close, Bind("btn_close"))
        .Field("btn_ok", &D::btn_ok, Bind("btn_ok"))
        .Field("closeButton", &D::closeButton, Bind("closeButton"))
        .Field("txt_close", &D::txt_close, Bind("btn_ok/txt_close"))
        .Field("title", &D::title, Bind("title"))
        .Field("txt_upgrade_level", &D::txt_upgrade_level, Bind("txt_upgrade_level"))
        .Field("static_upgrade_level", &D::static_upgrade_level, Bind("static_upgrade_level"))
        .Field("txt_board", &D::txt_board, Bind("txt_board"))
        .Field("txt_hero", &D::txt_hero, Bind("txt_hero"))
        .Field("txt_equip", &D::txt_equip, Bind("txt_equip"))
        .Field("txt_empty", &D::txt_empty, Bind("txt_empty"))
        .Field("board_scroll", &D::board_scroll, Bind("board_scroll"))
        .Field("board_scroll_grid", &D::board_scroll_grid,
               Bind("board_scroll/viewport/board_scroll_grid"))
        .Field("equip_grid", &D::equip_grid, Bind("equip_grid"))
        .Field("hero_scroll", &D::hero_scroll, Bind("hero_scroll"))
        .Field("hero_scroll_grid", &D::hero_scroll_grid,
               Bind("hero_scroll/viewport/hero_scroll_grid"));
}

void dlg_user_deck_info::RegisterType() {
    // The cells and the long press helper are added with AddComponent while SetData runs, so their
    // types are registered together with the dialog.
    Util::ButtonLongPressHelper::RegisterType();
    eng::reflect::Registry::Register<dlg_user_deck_info_item>("dlg_user_deck_info_item");
    eng::reflect::Registry::Register<dlg_user_deck_info_equip>("dlg_user_deck_info_equip");
    eng::reflect::Registry::Register<dlg_user_deck_info>(kDialogName);
}

void dlg_user_deck_info::SetData(const PvpHistoryEntry& entry) {
    Util::UiBinder::BindComponents(*this);
    // Everything below reads from this copy, so the caller's entry is not needed after the call.
    entry_ = entry;
    auto& texts = GameContext::LocalizeManager();
    UiUtil::SetText(static_upgrade_level.get(),
                    texts.GetSystemText(TextKey::MONSTER_UPGRADE_LEVEL) + ":");
    UiUtil::SetText(txt_board.get(), TextKey::BOARD_MONSTER);
    UiUtil::SetText(txt_hero.get(), TextKey::MENU_HEROBOOK);
    UiUtil::SetText(txt_equip.get(), TextKey::PLAYER_EQUIP_INFO);
    UiUtil::SetText(title.get(), TextKey::DLG_USER_DECK_INFO_TITLE);
    UiUtil::SetCloseText(txt_close.get());

    // The snapshot's lists as its reader kept them (a peer's read checked).
    const auto& profile = entry_->GetProfile();
    const auto& monsters = profile.GetMonsters();
    const auto& equipment = profile.GetEquipments();
    // Computed over the full list before any cell is built, since each monster cell receives it as
    // well as the label at the end.
    const int total = GameContext::GameFormula().GetTotalUpgradeLevel(monsters);

    // Without clearing, a second SetData would add its cells behind those of the earlier deck.
    DestroyChildren(board_scroll_grid.get());
    DestroyChildren(equip_grid.get());
    if (!monsters.empty()) {
        // Loaded once for all cells, and not at all for an empty deck.
        const auto tmpl = LoadRowTemplate(kItemPath);
        // Each cell gets its own copy of the equipment list: 5 monsters and 6 items make 30 item
        // copies. An element for which no row object can be made is left out and the rest go on.
        for (const auto& m : monsters)
            if (auto* go = MakeRow(tmpl, board_scroll_grid.get()))
                go->AddComponent<dlg_user_deck_info_item>()->SetData(this, m, equipment, total);
    }
    // The empty text speaks for the equipment only; a deck without monsters just leaves its grid
    // blank. Both branches set the text's visibility, so a refill with items hides a text shown
    // earlier.
    if (equipment.empty()) {
        UiUtil::SetText(txt_empty.get(), TextKey::EMPTY);
        if (txt_empty) txt_empty->gameObject()->SetActive(true);
    } else {
        const auto tmpl = LoadRowTemplate(kEquipPath);
        // Passing false for isNew means the cells made here get no badge.
        for (const auto& item : equipment)
            if (auto* go = MakeRow(tmpl, equip_grid.get()))
                go->AddComponent<dlg_user_deck_info_equip>()->SetData(item, false);
        if (txt_empty) txt_empty->gameObject()->SetActive(false);
    }
    UiUtil::SetText(txt_upgrade_level.get(), "Lv." + std::to_string(total));

    // One handler serves all three buttons, and its Ref lets a late tap on a destroyed dialog do
    // nothing.
    eng::Ref<dlg_user_deck_info> self(this);
    const auto close = [self] {
        if (self) self->Close(true);
    };
    UiUtil::SetOnClick(btn_close.get(), close);
    UiUtil::SetOnClick(btn_ok.get(), close);
    UiUtil::SetOnClick(closeButton.get(), close);
    SetCloseButton(btn_close.get());
}

}  // namespace Brevik::Dialogs
