/*
 * Shows one piece of equipment and handles its sale. SetData comes first: it binds the widgets,
 * keeps a copy of the item and wires the buttons. The sell button leads to OnSellClicked, which
 * refuses an equipped piece or asks a yes/no question, and the answer goes to OnSellAnswered,
 * which takes the item and credits the stones. The kept item_ supplies the id for both steps,
 * while the count is read from the user data at the moment of the sale.
 */
#include "dialogs/dlg_equip_detail.h"

#include <algorithm>
#include <string>

#include "data/game_context.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "dialogs/dialog_text.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/game_util.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/codec/format.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/saved_item_records.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik::Dialogs {

using eng::reflect::Bind;
using GameDefine::ItemKind;
using GameDefine::TextKey;
using Util::UiUtil;

void dlg_equip_detail::Reflect(eng::reflect::TypeBuilder<dlg_equip_detail>& t) {
    using D = dlg_equip_detail;
    // Labels and icons inside a button are bound by a path through that button, so moving one in
    // the layout means changing its path here.
    t.Base<Core::Dialog::DialogBase>()
        .Field("txt_title", &D::txt_title, Bind("txt_title"))
        .Field("txt_desc", &D::txt_desc, Bind("txt_desc"))
        .Field("txt_count", &D::txt_count, Bind("txt_count"))
        .Field("txt_confirm", &D::txt_confirm, Bind("btn_ok/txt_confirm"))
        .Field("txt_use", &D::txt_use, Bind("btn_sell/txt_use"))
        .Field("txt_sellprice", &D::txt_sellprice, Bind("btn_sell/txt_sellprice"))
        .Field("icon", &D::icon, Bind("icon"))
        .Field("sell_icon", &D::sell_icon, Bind("btn_sell/sell_icon"))
        .Field("btn_close", &D::btn_close, Bind("btn_close"))
        .Field("btn_ok", &D::btn_ok, Bind("btn_ok"))
        .Field("btn_sell", &D::btn_sell, Bind("btn_sell"));
}

void dlg_equip_detail::RegisterType() {
    eng::reflect::Registry::Register<dlg_equip_detail>("dlg_equip_detail");
}

// One price holds for every piece: neither id nor level enters into it. Label and credit both call
// this, with kDefaultSellPrice passed as the fallback.
int dlg_equip_detail::SellPrice() {
    return GameContext::MasterDatabase().GetCommonInt(GameDefine::CommonValueKey::EQUIP_SELL_PRICE,
                                                      kDefaultSellPrice);
}

void dlg_equip_detail::SetData(const PlayerEquipItem& item) {
    Util::UiBinder::BindComponents(*this);
    // A copy is kept because the sale runs from later callbacks, when the caller's reference may
    // no longer be valid.
    item_ = item;
    UiUtil::SetText(txt_confirm.get(), TextKey::CLOSE);
    UiUtil::SetText(txt_use.get(), TextKey::SELL);
    UiUtil::SetText(txt_sellprice.get(), "x" + std::to_string(SellPrice()));
    // Without texts for this id, the title, description and level line all stay untouched.
    if (const auto texts = GameContext::LocalizeManager().GetItemTextByKind(ItemKind::PLAYER_EQUIP,
                                                                            item.GetEquipId())) {
        UiUtil::SetText(txt_title.get(), texts->name);
        UiUtil::SetText(txt_desc.get(), FormatOrAsIs(texts->desc, item.GetDisplaySkillValue(),
                                                     "item text of equipment " +
                                                         std::to_string(item.GetEquipId())));
        // A piece without master data shows 0 as its maximum, so level 3 reads "3/0".
        UiUtil::SetText(txt_count.get(),
                        eng::codec::Format("{0}/{1}", item.GetLevel(),
                                           item.GetMaster() ? item.GetMaster()->MaxLevel : 0));
    }
    if (item.GetMaster()) GameUtil::SetEquipIcon(icon.get(), *item.GetMaster());
    // The callbacks hold a Ref and test it before use, since they run long after SetData has
    // returned.
    eng::Ref<dlg_equip_detail> self(this);
    const auto close = [self] {
        if (self) self->Close(true);
    };
    UiUtil::SetOnClick(btn_close.get(), close);
    UiUtil::SetOnClick(btn_ok.get(), close);
    UiUtil::SetOnClick(btn_sell.get(), [self] {
        if (self) self->OnSellClicked();
    });
}

void dlg_equip_detail::OnSellClicked() {
    if (!item_) return;
    auto& dialogs = GameContext::DialogManager();
    const auto& equipped = GameContext::UserDataManager().GetUserData().GetEquipments();
    const int id = item_->GetEquipId();
    // The comparison is by equipment id, not by single copy: a spare of an equipped piece is
    // refused as well.
    if (std::any_of(equipped.begin(), equipped.end(),
                    [id](const PlayerEquipItem& e) { return e.GetEquipId() == id; })) {
        dialogs.ShowOk(TextKey::EQUIPMENT_CANNOT_SELL);
        return;
    }
    // The question names the piece as the title label shows it; without that label the name is
    // empty.
    const std::string name = txt_title ? txt_title->text() : std::string();
    eng::Ref<dlg_equip_detail> self(this);
    dialogs.ShowYesNo(
        GameContext::LocalizeManager().FormatSystemText(TextKey::ASK_SELL, name),
        [self](bool yes) {
            if (auto* d = self.get()) d->OnSellAnswered(yes);
        },
        true, true);
}

void dlg_equip_detail::OnSellAnswered(bool yes) {
    // The answer arrives later, so the item and the dialog's state are tested again; a dialog
    // already closing sells nothing.
    if (!yes || !item_ || IsClosing()) return;
    auto& user = GameContext::UserDataManager();
    const int id = item_->GetEquipId();
    // The inventory is looked up afresh, as it may have changed while the question was open. A
    // missing entry or a count of 0 leaves sold false and ends in the error message.
    const InventoryItem* held = user.GetUserData().FindInventoryItem(ItemKind::PLAYER_EQUIP, id);
    bool sold = false;
    if (held && held->GetCount() > 0) {
        // The item first: a refused take credits nothing; both land in one save.
        UserDataManager::DeferredSave scope(user);
        // sold becomes true only when both the take and the credit report success.
        if (user.UseInventoryItem(ItemKind::PLAYER_EQUIP, id)) sold = user.AddStone(SellPrice());
    }
    auto& dialogs = GameContext::DialogManager();
    // On failure this dialog stays open beneath the message.
    if (!sold) {
        dialogs.ShowOk(TextKey::MSG_ERROR_EXECUTE);
        return;
    }
    // The dialog manager was fetched before closing, so the message does not depend on this dialog
    // still being there.
    Close(true);
    dialogs.ShowOk(TextKey::SELL_COMPLETE);
}

}  // namespace Brevik::Dialogs
