/*
 * Shows one item or equipment piece and carries out the use of boosts. Both SetData overloads
 * first bind and label the widgets through BindAndLabel, then fill the texts and icon, and end by
 * choosing one of two button rows with ShowButtons. The inventory overload keeps a copy in item,
 * which UseItem later reads; the equipment overload clears it. UseItem changes the save only for a
 * boost, and only after the player has said yes, from a callback that works on copied values.
 */
#include "dialogs/dlg_item_detail.h"

#include <string>

#include "battle/game_formula.h"
#include "data/game_context.h"
#include "data/game_define_enums.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "dialogs/dialog_rows.h"
#include "dialogs/dialog_text.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/game_util.h"
#include "foundation/util/log_channels.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/codec/format.h"
#include "platform/log/log.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/player_equip_item.h"
#include "player/user_data_manager.h"

namespace Brevik::Dialogs {

using eng::reflect::Bind;
using GameDefine::ConsumeKind;
using GameDefine::ItemKind;
using GameDefine::TextKey;
using Util::UiUtil;

namespace {

// Shared by both SetData overloads, so a piece is described by its display skill value in the same
// way whether it comes as an inventory entry or as a PlayerEquipItem.
std::string EquipDescription(const std::string& format, const PlayerEquipItem& equip) {
    return FormatOrAsIs(format, equip.GetDisplaySkillValue(),
                        "item text of equipment " + std::to_string(equip.GetEquipId()));
}

}  // namespace

void dlg_item_detail::Reflect(eng::reflect::TypeBuilder<dlg_item_detail>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("txt_desc", &dlg_item_detail::txt_desc, Bind("txt_desc"))
        .Field("txt_title", &dlg_item_detail::txt_title, Bind("txt_title"))
        .Field("icon", &dlg_item_detail::icon, Bind("icon"))
        .Field("txt_count", &dlg_item_detail::txt_count, Bind("txt_count"))
        .Field("btn_close", &dlg_item_detail::btn_close, Bind("btn_close"))
        .Field("btn_ok1", &dlg_item_detail::btn_ok1, Bind("btn_root1/btn_ok1"))
        .Field("txt_confirm", &dlg_item_detail::txt_confirm, Bind("btn_root1/btn_ok1/txt_confirm"))
        .Field("btn_ok2", &dlg_item_detail::btn_ok2, Bind("btn_root2/btn_ok2"))
        .Field("txt_confirm2", &dlg_item_detail::txt_confirm2,
               Bind("btn_root2/btn_ok2/txt_confirm2"))
        .Field("btn_use", &dlg_item_detail::btn_use, Bind("btn_root2/btn_use"))
        .Field("txt_use", &dlg_item_detail::txt_use, Bind("btn_root2/btn_use/txt_use"));
}

void dlg_item_detail::RegisterType() {
    eng::reflect::Registry::Register<dlg_item_detail>("dlg_item_detail");
}

// Runs at the start of each SetData, so it has to stand being repeated on the same dialog. Two
// close buttons are wired because each button row has its own and only one row shows at a time;
// btn_close lies outside both rows.
void dlg_item_detail::BindAndLabel() {
    Util::UiBinder::BindComponents(*this);
    btn_root1 = eng::Ref<eng::GameObject>(FindChildObject(*this, "btn_root1"));
    btn_root2 = eng::Ref<eng::GameObject>(FindChildObject(*this, "btn_root2"));
    UiUtil::SetCloseText(txt_confirm.get());
    UiUtil::SetCloseText(txt_confirm2.get());
    UiUtil::SetText(txt_use.get(), TextKey::USE_ITEM);
    eng::Ref<dlg_item_detail> self(this);
    const auto close = [self] {
        if (self) self->Close(true);
    };
    UiUtil::SetOnClick(btn_close.get(), close);
    UiUtil::SetOnClick(btn_ok1.get(), close);
    UiUtil::SetOnClick(btn_ok2.get(), close);
    UiUtil::SetOnClick(btn_use.get(), [self] {
        if (self) self->UseItem();
    });
    SetCloseButton(btn_close.get());
}

// Exactly one row is active after this call: btn_root1 offers just a confirm button, btn_root2 a
// confirm and a use button.
void dlg_item_detail::ShowButtons(bool useRow) {
    if (btn_root1) btn_root1->SetActive(!useRow);
    if (btn_root2) btn_root2->SetActive(useRow);
}

// A viewOnly of 0 allows use; any other value hides the use button even for a consume item. When
// no text is found for the item, title, description and count are left untouched, but the icon and
// the button row are still set.
void dlg_item_detail::SetData(const InventoryItem& shown, int viewOnly) {
    BindAndLabel();
    item = shown;
    const ItemKind kind = shown.GetKind();
    if (const auto texts = GameContext::LocalizeManager().GetItemTextByKind(kind, shown.GetId())) {
        UiUtil::SetText(txt_title.get(), texts->name);
        if (kind == ItemKind::PLAYER_EQUIP) {
            const auto equip = shown.ToPlayerEquipItem();
            // Both the conversion and the master row may be missing. An entry with count 3 and a
            // MaxLevel of 10 shows "3/10"; without a master row it shows "3/0", and without a
            // converted piece the description stays unformatted.
            const int maxLevel = equip && equip->GetMaster() ? equip->GetMaster()->MaxLevel : 0;
            UiUtil::SetText(txt_desc.get(),
                            equip ? EquipDescription(texts->desc, *equip) : texts->desc);
            UiUtil::SetText(txt_count.get(),
                            eng::codec::Format("{0}/{1}", shown.GetCount(), maxLevel));
        } else {
            UiUtil::SetText(txt_desc.get(), texts->desc);
            // For COIN_LEVEL the stored count is no amount but the input to GetStageGold, and the
            // gold that comes out is displayed. Any other kind shows its count directly, so 12
            // becomes "x12".
            const long long count = kind == ItemKind::COIN_LEVEL
                                        ? GameContext::GameFormula().GetStageGold(
                                              static_cast<float>(shown.GetCount()), true)
                                        : shown.GetCount();
            UiUtil::SetText(txt_count.get(), "x" + std::to_string(count));
        }
    }
    GameUtil::SetItemIcon(icon.get(), kind, shown.GetId());
    ShowButtons(kind == ItemKind::CONSUME && viewOnly == 0);
}

void dlg_item_detail::SetData(const PlayerEquipItem& equip) {
    BindAndLabel();
    // Without an item UseItem returns at once, so an entry shown earlier in this same dialog
    // cannot be used while a piece is on view.
    item.reset();
    const int maxLevel = equip.GetMaster() ? equip.GetMaster()->MaxLevel : 0;
    if (const auto texts = GameContext::LocalizeManager().GetItemTextByKind(ItemKind::PLAYER_EQUIP,
                                                                            equip.GetEquipId())) {
        UiUtil::SetText(txt_title.get(), texts->name);
        UiUtil::SetText(txt_desc.get(), EquipDescription(texts->desc, equip));
        UiUtil::SetText(txt_count.get(), eng::codec::Format("{0}/{1}", equip.GetLevel(), maxLevel));
    }
    if (equip.GetMaster()) GameUtil::SetItemIcon(icon.get(), *equip.GetMaster());
    ShowButtons(false);
}

// Checks the kind itself instead of relying on the hidden button, as the method is public. Each
// path that returns before the boost question leaves the save unchanged.
void dlg_item_detail::UseItem() {
    if (!item || item->GetKind() != ItemKind::CONSUME) return;
    const int id = item->GetId();
    const auto row = GameContext::MasterDatabase().GetConsumeItem(id);
    if (!row) {
        DialogsLog()->warn("dlg_item_detail: consume item {} has no row; nothing used", id);
        return;
    }
    const auto type = GameDefine::TryParseEnum<ConsumeKind>(row->ConsumeType);
    if (!type) {
        // Read as the first kind it would ask to leave for an upgrade: it is no upgrade item.
        DialogsLog()->warn("dlg_item_detail: consume item {} has an unknown type; nothing used",
                           id);
        return;
    }
    auto& dialogs = GameContext::DialogManager();
    switch (*type) {
        // Saying yes takes nothing from the save: it closes the open dialogs, and the item is not
        // spent here.
        case ConsumeKind::MONSTER_UPGRADE:
        case ConsumeKind::MONSTER_SOUL:
            dialogs.ShowYesNo(*type == ConsumeKind::MONSTER_UPGRADE
                                  ? TextKey::ASK_ITEM_USE_UPGRADE
                                  : TextKey::ASK_ITEM_USE_MON_SOUL,
                              [](bool yes) {
                                  if (yes) GameContext::DialogManager().CloseAll(true);
                              });
            return;
        case ConsumeKind::GOLD_UP:
            return;
        default:
            break;
    }
    // Kinds that passed the switch but are no boost end here, so ItemValue is read as seconds
    // below only for boosts. For a soul the same column holds a monster index.
    if (!GameUtil::IsBoostItem(*type)) return;
    // The name comes from the title label that SetData filled, and is empty if the label is not
    // bound.
    const std::string name = txt_title ? txt_title->text() : std::string();
    const int seconds = row->ItemValue;
    // Whole minutes by integer division: 1800 seconds are announced as 30, and 90 seconds as 1.
    // The full number of seconds is what gets added later.
    const std::string ask = GameContext::LocalizeManager().FormatSystemText(
        TextKey::ASK_USE_TIME_ITEM, name, seconds / 60);
    // Copied so that the callback needs nothing from this dialog, which may be gone or show
    // another item by the time the answer comes.
    const ConsumeKind kind = *type;
    const InventoryItem shown = *item;
    dialogs.ShowYesNo(ask, [kind, shown, seconds](bool yes) {
        if (!yes) return;
        auto& user = GameContext::UserDataManager();
        // Tested before anything is taken, so a boost with a duration of zero or less is not
        // spent.
        if (seconds <= 0) {
            DialogsLog()->warn("dlg_item_detail: boost {} lasts no time; nothing used",
                               shown.GetId());
            GameContext::DialogManager().ShowOk(TextKey::MSG_ERROR_EXECUTE);
            return;
        }
        {
            // Take and add in one durable save: a crash leaves both or neither.
            UserDataManager::DeferredSave scope(user);
            // The copy dates from when the question was asked, so ownership is decided here, at
            // the moment of use. On refusal the return comes before AddTimeItem, and no time is
            // granted.
            if (!user.UseInventoryItemRecord(shown)) {
                DialogsLog()->warn("dlg_item_detail: boost {} is no longer owned", shown.GetId());
                GameContext::DialogManager().ShowOk(TextKey::MSG_ERROR_EXECUTE);
                return;
            }
            user.AddTimeItem(kind, seconds);
        }
        // Stands after the block, so the deferred save scope has ended before the dialogs start to
        // close.
        GameContext::DialogManager().CloseAll(true);
    });
}

}  // namespace Brevik::Dialogs
