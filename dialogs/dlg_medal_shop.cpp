/*
 * Lists the medal exchange rows and runs purchases in two stages. dlg_medal_shop::SetData builds a
 * dlg_medal_shop_item for each table row, which holds its own copy of the shop item and a
 * reference back to the shop. A tap on buy runs the row's quick checks and asks the player; a yes
 * goes to dlg_medal_shop::OnBuyItem, which checks again, pays, records and grants. Afterwards the
 * shop refreshes the balance and the row refreshes itself, so the remaining count and the
 * maximum-level flag are read again before the next tap.
 */
#include "dialogs/dlg_medal_shop.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/game_context.h"
#include "data/game_define_enums.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "dialogs/dialog_rows.h"
#include "dialogs/dlg_item_detail.h"
#include "dialogs/dlg_monster_detail.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/game_util.h"
#include "foundation/util/log_channels.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "net/analytics_logger.h"
#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "player/monster_save_entry.h"
#include "player/player_equip_item.h"
#include "player/saved_item_records.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik::Dialogs {

using eng::reflect::Bind;
using GameDefine::ItemKind;
using GameDefine::PayType;
using GameDefine::TextKey;
using Util::UiUtil;

namespace {

void SayMedal(TextKey key) {
    GameContext::DialogManager().ShowOk(key, {}, 42);
}

// Only player equipment can block a purchase this way. Goods that are not owned, or an inventory
// entry that does not convert to equipment, count as not at maximum and stay buyable.
bool OwnedAtMaxLevel(ItemKind kind, int id) {
    if (kind != ItemKind::PLAYER_EQUIP) return false;
    const auto* owned = GameContext::UserDataManager().GetUserData().FindInventoryItem(kind, id);
    if (!owned) return false;
    const auto equip = owned->ToPlayerEquipItem();
    return equip && equip->IsMaxLevel();
}

}  // namespace

// ---- the row --------------------------------------------------------------------------

void dlg_medal_shop_item::Reflect(eng::reflect::TypeBuilder<dlg_medal_shop_item>& t) {
    using R = dlg_medal_shop_item;
    t.Field("title", &R::title, Bind("title"))
        .Field("desc", &R::desc, Bind("desc"))
        .Field("price", &R::price, Bind("buy/price"))
        .Field("itemicon", &R::itemicon, Bind("itemicon"))
        .Field("txt_count", &R::txt_count, Bind("itemicon/txt_count"))
        .Field("txt_limited", &R::txt_limited, Bind("limited_root/txt_limited"))
        .Field("txt_remain", &R::txt_remain, Bind("limited_root/txt_remain"))
        .Field("txt_soldout", &R::txt_soldout, Bind("sold_out_root/txt_soldout"))
        .Field("buy", &R::buy, Bind("buy"))
        .Field("txt_buy", &R::txt_buy, Bind("buy/txt_buy"))
        .Field("btn_info", &R::btn_info, Bind("btn_info"));
}

void dlg_medal_shop_item::SetData(dlg_medal_shop* shop, const SpecialShopItem& item) {
    Util::UiBinder::BindComponents(*this);
    limited_root = eng::Ref<eng::GameObject>(FindChildObject(*this, "limited_root"));
    sold_out_root = eng::Ref<eng::GameObject>(FindChildObject(*this, "sold_out_root"));
    shop_ = eng::Ref<dlg_medal_shop>(shop);
    data_ = item;
    // Needs data_ from the line above, since Refresh returns at once without it.
    Refresh();
    UiUtil::SetText(txt_buy.get(), TextKey::BUY);
    eng::Ref<dlg_medal_shop_item> self(this);
    UiUtil::SetOnClick(buy.get(), [self] {
        if (self) self->OnBuy();
    });
    UiUtil::SetOnClick(btn_info.get(), [self] {
        if (self) self->OnInfo();
    });
}

void dlg_medal_shop_item::Refresh() {
    if (!data_) return;
    const SpecialShopItem& item = *data_;
    UiUtil::SetText(price.get(), std::to_string(item.GetPrice()));
    GameUtil::SetRewardView(itemicon.get(), txt_count.get(), item.GetKind(), item.GetItemId(),
                            item.GetCount());
    GameUtil::SetRewardTexts(title.get(), desc.get(), item.GetKind(), item.GetItemId(),
                             item.GetCount());
    // OnBuy reads this flag instead of searching the inventory, so it is as fresh as the last
    // Refresh.
    isMaxLevel = OwnedAtMaxLevel(item.GetKind(), item.GetItemId());
    if (item.IsLimited()) {
        if (limited_root) limited_root->SetActive(true);
        UiUtil::SetText(txt_limited.get(), TextKey::LIMITED_ITEM);
        UiUtil::SetText(txt_remain.get(), GameContext::LocalizeManager().FormatSystemText(
                                              TextKey::REMAIN_COUNT, item.GetRemaining()));
        // Zero or less counts as sold out: 3 remaining shows the count alone, 0 shows the count
        // together with the sold-out part.
        const bool soldOut = item.GetRemaining() <= 0;
        if (sold_out_root) sold_out_root->SetActive(soldOut);
        if (soldOut) UiUtil::SetText(txt_soldout.get(), TextKey::SOLD_OUT);
    } else if (limited_root) {
        limited_root->SetActive(false);
    }
}

void dlg_medal_shop_item::OnBuy() {
    if (!data_) return;
    // Tested first, because maximum level blocks the purchase even when stock and medals would
    // allow it. OnBuyItem does not repeat this test.
    if (isMaxLevel) {
        GameContext::DialogManager().ShowOk(std::string_view("Max Level"), {}, 42);
        return;
    }
    if (data_->IsSoldOut()) return SayMedal(TextKey::SOLD_OUT);
    // The price is fixed here and travels with the question, so OnBuyItem can tell whether the row
    // still costs what the player agreed to.
    const int asked = data_->GetPrice();
    if (!GameContext::UserDataManager().CanAfford(PayType::MEDAL, asked))
        return SayMedal(TextKey::NEED_MEDAL);
    eng::Ref<dlg_medal_shop_item> self(this);
    GameContext::DialogManager().ShowYesNo(
        TextKey::ASK_BUY,
        [self, asked](bool yes) {
            // The answer comes later, when the row or the shop may be gone, so both references are
            // tested before use. The row is tested again after the purchase, because OnBuyItem
            // opens notices in between.
            if (!yes || !self || !self->shop_) return;
            self->shop_->OnBuyItem(*self, asked);
            if (self) self->Refresh();
        },
        true, true);
}

void dlg_medal_shop_item::OnInfo() {
    if (!data_) return;
    const ItemKind kind = data_->GetKind();
    const int id = data_->GetItemId();
    auto& dialogs = GameContext::DialogManager();
    auto& db = GameContext::MasterDatabase();
    if (kind == ItemKind::CONSUME) {
        // A monster soul shows the monster itself instead of the item: ItemValue is looked up as a
        // monster index, and the row found there supplies the MonsterId.
        const auto consume = db.GetConsumeItem(id);
        if (consume && GameDefine::TryParseEnum<GameDefine::ConsumeKind>(consume->ConsumeType) ==
                           GameDefine::ConsumeKind::MONSTER_SOUL) {
            const auto* row = db.MonstersByIndex.Find(consume->ItemValue);
            if (row && *row) {
                dlg_monster_detail::RegisterType();
                // A temporary entry for the detail dialog; nothing here adds it to the player's
                // monsters. Shared ownership lets the dialog keep it after this method returns.
                auto entry =
                    std::make_shared<MonsterSaveEntry>(-1, (*row)->MonsterId, 1, 0, 0);
                dialogs.GetOrAddDialog<dlg_monster_detail>(Core::Dialog::DialogOption::BLACK_MASK)
                    ->SetData(entry, {}, 0, 0, 0, 1);
                return;
            }
            DialogsLog()->error(
                "dlg_medal_shop: soul item {} names no monster ({}); showing the item", id,
                consume->ItemValue);
        }
    }
    // Reached by goods that are not consumables, by consumables other than souls, and by souls
    // whose monster was not found, so a bad soul row still opens a detail dialog.
    dlg_item_detail::RegisterType();
    dialogs.GetOrAddDialog<dlg_item_detail>(Core::Dialog::DialogOption::BLACK_MASK)
        ->SetData(InventoryItem(kind, id, data_->GetCount()), 1);
}

// ---- the dialog -----------------------------------------------------------------------

void dlg_medal_shop::Reflect(eng::reflect::TypeBuilder<dlg_medal_shop>& t) {
    using D = dlg_medal_shop;
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &D::btn_close, Bind("btn_close"))
        .Field("btn_ok", &D::btn_ok, Bind("btn_ok"))
        .Field("txt_close", &D::txt_close, Bind("btn_ok/txt_close"))
        .Field("title", &D::title, Bind("title"))
        .Field("txt_desc", &D::txt_desc, Bind("txt_desc"))
        .Field("static_count", &D::static_count, Bind("static_count"))
        .Field("medalcount", &D::medalcount, Bind("medalcount"))
        .Field("scrollRect", &D::scrollRect, Bind("scrollRect"))
        .Field("grid", &D::grid, Bind("scrollRect/viewport/grid"));
}

void dlg_medal_shop::RegisterType() {
    eng::reflect::Registry::Register<dlg_medal_shop>(kDialogName);
    eng::reflect::Registry::Register<dlg_medal_shop_item>("dlg_medal_shop_item");
}

void dlg_medal_shop::SetData() {
    Util::UiBinder::BindComponents(*this);
    eng::Ref<dlg_medal_shop> self(this);
    // One handler serves both buttons; it holds a reference and tests it, so a late tap on a
    // destroyed dialog does nothing.
    const auto close = [self] {
        if (self) self->Close(true);
    };
    UiUtil::SetOnClick(btn_close.get(), close);
    UiUtil::SetOnClick(btn_ok.get(), close);
    SetCloseButton(btn_close.get());
    UiUtil::SetText(static_count.get(), TextKey::MY_COUNT);
    UiUtil::SetText(txt_desc.get(), TextKey::MEDAL_SHOP_DESC);
    UiUtil::SetText(title.get(), TextKey::MEDAL_SHOP_TITLE);
    UiUtil::SetCloseText(txt_close.get());
    RefreshBalance();

    eng::Transform* parent = grid ? grid->transform() : transform();
    DestroyChildren(parent);
    auto rows = GameContext::MasterDatabase().GetSpecialShopList(GameDefine::SpecialShopKind::MEDAL);
    // Stable, so rows with equal order keep their table sequence: orders 2, 1, 2 come out as 1,
    // then the first 2, then the second.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.order < b.order; });
    const auto tmpl = rows.empty() ? nullptr : LoadRowTemplate(kRowPath);
    int made = 0;
    for (const auto& row : rows) {
        eng::GameObject* go = MakeRow(tmpl, parent);
        if (!go) break;
        go->AddComponent<dlg_medal_shop_item>()->SetData(this, SpecialShopItem(row));
        ++made;
    }
    if (scrollRect && scrollRect->content() && grid) {
        // Uses the rows really made and gives each its own grid line: with a cell height of 100, a
        // spacing of 10 and 4 rows, the content is 4 * 110 + 30 = 470 high.
        const float cell = grid->cellSize().y + grid->spacing().y;
        scrollRect->content()->SetSizeDelta({0.0f, cell * static_cast<float>(made) + 30.0f});
    }
}

void dlg_medal_shop::RefreshBalance() {
    UiUtil::SetText(medalcount.get(), std::to_string(GameContext::UserDataManager().GetMedal()));
}

// Returns true only when TrySpend took the medals; each refusal leaves paid false and still
// reaches the balance refresh at the end.
bool dlg_medal_shop::OnBuyItem(dlg_medal_shop_item& row, int askedPrice) {
    // The row's state now, not as it was when the player was asked.
    const SpecialShopItem item = row.data();
    auto& user = GameContext::UserDataManager();
    bool paid = false;
    if (item.IsSoldOut()) {
        SayMedal(TextKey::SOLD_OUT);
    } else if (item.GetPrice() != askedPrice) {
        // If the player agreed to 50 and the row now costs 60, nothing is taken; the reason goes
        // to the log and no notice is shown.
        DialogsLog()->warn("dlg_medal_shop: row {} costs {} now, not {}; nothing bought",
                           item.GetPid(), item.GetPrice(), askedPrice);
    } else if (!user.CanAfford(PayType::MEDAL, askedPrice)) {
        SayMedal(TextKey::NEED_MEDAL);
    } else {
        {
            // Payment, record and goods reach the device save together.
            UserDataManager::DeferredSave scope(user);
            // Payment comes first and the other two steps depend on its result, so a spend that
            // fails despite the check above records and grants nothing.
            paid = user.TrySpend(PayType::MEDAL, askedPrice, true);
            if (paid) {
                user.RecordSpecialShopPurchase(item);
                GameUtil::GrantReward(item.GetKind(), item.GetItemId(), item.GetCount());
            }
        }
        // Placed after the scope, so the deferred save has ended before the notice opens and the
        // purchase is reported.
        if (paid) {
            SayMedal(TextKey::BUY_COMPLETE);
            AnalyticsLogger::LogMedalShopBuy(item.GetKind(), item.GetItemId());
        }
    }
    RefreshBalance();
    return paid;
}

}  // namespace Brevik::Dialogs
