/*
 * Lets the player spend a monster soul on an added level for its monster, or sell it. SetData
 * caches the item, its text and its consume row, and the later steps work from these. Using goes
 * from UseItem through a yes/no question to GiveLevel, selling from AskSell through a question to
 * Sell; the first step of each pair checks what the second dereferences. GiveLevel and Sell both
 * take the soul first and give it back inside the same deferred save if the gain fails. Success
 * closes this dialog before the result is announced.
 */
#include "dialogs/dlg_item_monster.h"

#include <string>

#include "data/game_constants.h"
#include "data/game_context.h"
#include "data/game_define_enums.h"
#include "data/master_database.h"
#include "dialogs/dlg_monster_max_up.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/game_util.h"
#include "foundation/util/log_channels.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/log/log.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/monster_save_entry.h"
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

// An empty title is the usual case; GiveLevel passes one when the soul is no longer in the save.
void ShowError(std::string_view title = {}) {
    GameContext::DialogManager().ShowOk(TextKey::MSG_ERROR_EXECUTE, title,
                                        dlg_item_monster::kMessageSize);
}

}  // namespace

void dlg_item_monster::Reflect(eng::reflect::TypeBuilder<dlg_item_monster>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("txt_desc", &dlg_item_monster::txt_desc, Bind("txt_desc"))
        .Field("txt_title", &dlg_item_monster::txt_title, Bind("txt_title"))
        .Field("icon", &dlg_item_monster::icon, Bind("icon"))
        .Field("txt_count", &dlg_item_monster::txt_count, Bind("txt_count"))
        .Field("btn_close", &dlg_item_monster::btn_close, Bind("btn_close"))
        .Field("btn_sell", &dlg_item_monster::btn_sell, Bind("btn_sell"))
        .Field("txt_sell", &dlg_item_monster::txt_sell, Bind("btn_sell/txt_sell"))
        .Field("txt_price", &dlg_item_monster::txt_price, Bind("btn_sell/txt_price"))
        .Field("btn_use", &dlg_item_monster::btn_use, Bind("btn_use"))
        .Field("txt_use", &dlg_item_monster::txt_use, Bind("btn_use/txt_use"))
        .Field("txt_static_maxlevel", &dlg_item_monster::txt_static_maxlevel,
               Bind("txt_static_maxlevel"));
}

void dlg_item_monster::RegisterType() {
    eng::reflect::Registry::Register<dlg_item_monster>("dlg_item_monster");
    // GiveLevel opens this notice after a successful level, so its type is registered together
    // with the dialog that leads to it.
    dlg_monster_max_up::RegisterType();
}

// Without a consume row the price and icon are not set, but the buttons are still wired: UseItem
// and AskSell each test consume and answer with an error message.
void dlg_item_monster::SetData(const InventoryItem& shown) {
    Util::UiBinder::BindComponents(*this);
    item = shown;
    UiUtil::SetText(txt_use.get(), TextKey::DLG_MONSTER_MAX_UP_TITLE);
    UiUtil::SetText(txt_static_maxlevel.get(), TextKey::ITEM_MONSTER_USE_LEVELUP);
    UiUtil::SetText(txt_title.get(), TextKey::DLG_ITEM_MONSTER_TITLE);
    UiUtil::SetText(txt_desc.get(), TextKey::DLG_ITEM_MONSTER_DESC);
    UiUtil::SetText(txt_sell.get(), TextKey::SELL);
    itemText = GameContext::LocalizeManager().GetItemTextByKind(shown.GetKind(), shown.GetId());
    consume = GameContext::MasterDatabase().GetConsumeItem(shown.GetId());
    if (consume) {
        UiUtil::SetText(txt_price.get(), std::to_string(consume->SellPrice));
        const auto& byIndex = GameContext::MasterDatabase().MonstersByIndex;
        // ItemValue is the monster's index for a soul. Find may return null and the entry it
        // points to may be empty as well, so both are tested before the icon is set.
        if (const auto* monster = byIndex.Find(consume->ItemValue); monster && *monster)
            GameUtil::SetMonsterIcon(icon.get(), **monster);
    } else {
        DialogsLog()->warn("dlg_item_monster: item {} has no consume row", shown.GetId());
    }
    eng::Ref<dlg_item_monster> self(this);
    UiUtil::SetOnClick(btn_close.get(), [self] {
        if (self) self->Close(true);
    });
    UiUtil::SetOnClick(btn_use.get(), [self] {
        if (self) self->UseItem();
    });
    UiUtil::SetOnClick(btn_sell.get(), [self] {
        if (self) self->AskSell();
    });
    SetCloseButton(btn_close.get());
}

void dlg_item_monster::UseItem() {
    if (!item || item->GetKind() != ItemKind::CONSUME) return;
    if (!consume) {
        DialogsLog()->warn("dlg_item_monster: item {} has no consume row; nothing used",
                           item->GetId());
        ShowError();
        return;
    }
    // A consume item of another type, or one whose type does not parse, ends here without a
    // question or a message.
    if (GameDefine::TryParseEnum<ConsumeKind>(consume->ConsumeType) != ConsumeKind::MONSTER_SOUL)
        return;
    const int monsterIndex = consume->ItemValue;
    eng::Ref<dlg_item_monster> self(this);
    // The index is copied into the callback, but GiveLevel also reads item, so it runs only if the
    // dialog still exists when the answer comes.
    GameContext::DialogManager().ShowYesNo(TextKey::ASK_ITEM_USE_MON_SOUL,
                                           [self, monsterIndex](bool yes) {
                                               if (yes && self) self->GiveLevel(monsterIndex);
                                           });
}

// Reached from UseItem, which has made sure that item is set. The checks for an owned monster and
// for the cap come before the soul is taken, so failing either one costs nothing.
void dlg_item_monster::GiveLevel(int monsterIndex) {
    auto& user = GameContext::UserDataManager();
    std::shared_ptr<MonsterSaveEntry> owned;
    // Entries may be null and are skipped; the first one with the index is used. The shared
    // pointer keeps it alive while the levels are compared.
    for (const auto& m : user.GetUserData().GetMonsterEntries())
        if (m && m->GetMonsterIndex() == monsterIndex) {
            owned = m;
            break;
        }
    if (!owned) return;
    // The cap the added-level step itself keeps to: at it, the soul would buy nothing.
    const int cap = GameConstants::GetInt(GameContext::MasterDatabase(),
                                          GameDefine::CommonValueKey::MAX_ADD_LEVEL);
    // Kept as a plain number because AddMonsterExtraLevel may raise the same entry that owned
    // points to, and comparing the two objects would then show no gain. With a cap of 5, a monster
    // at 4 goes on and one at 5 gets the message.
    const int before = owned->GetAddLevel();
    if (before >= cap) {
        GameContext::DialogManager().ShowOk(TextKey::MAX_ADD_LEVEL, std::string_view(),
                                            kMessageSize);
        return;
    }
    std::shared_ptr<MonsterSaveEntry> raised;
    {
        UserDataManager::DeferredSave scope(user);
        // The save is asked again here, since item is a copy from when the dialog was filled. If
        // no soul can be taken, the method returns before any level is added.
        if (!user.UseInventoryItemRecord(*item)) {
            ShowError("NOT FOUND ITEM");
            return;
        }
        raised = user.AddMonsterExtraLevel(monsterIndex);
        // Both a null result and an unchanged level count as failure. Clearing raised afterwards
        // carries that outcome past the block, so the message appears once the save scope has
        // ended.
        if (!raised || raised->GetAddLevel() <= before) {
            // Nothing gained: the soul goes back before the one save.
            if (auto* soul = user.GetUserData().FindInventoryItem(ItemKind::CONSUME, item->GetId()))
                soul->Add(1);
            DialogsLog()->warn("dlg_item_monster: monster {} gained no level; the soul is kept",
                               monsterIndex);
            raised.reset();
        }
    }
    if (!raised) {
        GameContext::DialogManager().ShowOk(TextKey::MAX_ADD_LEVEL, std::string_view(),
                                            kMessageSize);
        return;
    }
    // After this line only locals and static members are used, so the rest does not depend on the
    // dialog still being there; raised keeps the monster entry for the notice.
    Close(true);
    dlg_monster_max_up::RegisterType();
    auto* notice =
        GameContext::DialogManager().GetOrAddDialog<dlg_monster_max_up>(DialogOption::BLACK_MASK);
    notice->SetData(*raised);
}

// Makes sure that item and consume are both set before asking, because Sell dereferences them
// without a test of its own.
void dlg_item_monster::AskSell() {
    if (!item) return;
    if (!consume) {
        DialogsLog()->warn("dlg_item_monster: item {} has no consume row; not sold", item->GetId());
        ShowError();
        return;
    }
    // Without its own text the soul is called as the dialog calls it.
    const std::string name =
        itemText ? itemText->name : (txt_title ? txt_title->text() : std::string());
    eng::Ref<dlg_item_monster> self(this);
    GameContext::DialogManager().ShowYesNo(
        GameContext::LocalizeManager().FormatSystemText(TextKey::ASK_SELL, name), [self](bool yes) {
            if (yes && self) self->Sell();
        });
}

void dlg_item_monster::Sell() {
    auto& user = GameContext::UserDataManager();
    // Looked up anew in the save, since the count in item may be out of date after the question.
    const InventoryItem* owned =
        user.GetUserData().FindInventoryItem(ItemKind::CONSUME, item->GetId());
    const int price = consume->SellPrice;
    bool sold = false;
    // A negative price refuses the sale before anything is taken, while a price of 0 is allowed.
    if (owned && owned->GetCount() > 0 && price >= 0) {
        // Take, then credit, in one durable save: a crash never pays for a kept item.
        UserDataManager::DeferredSave scope(user);
        if (user.UseInventoryItemRecord(*item)) {
            // A price of 0 counts as sold without calling AddStone; a price of 30 is sold only if
            // AddStone(30) succeeds. Otherwise the soul goes back while the save is still
            // deferred.
            sold = price == 0 || user.AddStone(price);
            if (!sold)
                if (auto* back =
                        user.GetUserData().FindInventoryItem(ItemKind::CONSUME, item->GetId()))
                    back->Add(1);
        }
    }
    eng::Ref<dlg_item_monster> self(this);
    if (sold) {
        Close(true);
        GameContext::DialogManager().ShowOk(TextKey::SELL_COMPLETE, std::string_view(),
                                            kMessageSize);
    } else {
        // A refused sale ends with the error message, and the dialog is closed after it too.
        ShowError();
    }
    if (self) Close(true);
}

}  // namespace Brevik::Dialogs
