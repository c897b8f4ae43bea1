// GameUtil: monster slots, reward entries, equipment texts and the missing-currency prompts.
#include <spdlog/spdlog.h>

#include <string>

#include "data/game_context.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "foundation/ui/screen_hooks.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/color_text.h"
#include "foundation/util/game_util.h"
#include "platform/codec/format.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/monster_save_entry.h"
#include "player/owned_monster.h"
#include "player/player_equip_item.h"
#include "player/reward_item.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik {

using GameDefine::ItemKind;
using GameDefine::PayKind;
using GameDefine::TextKey;

void GameUtil::SetRewardEntryView(eng::ui::Image* image, eng::ui::Text* amountText,
                                  const RewardItem& reward) {
    SetRewardView(image, amountText, reward.GetKind(), reward.GetItemId(), reward.GetCount());
}

// A reward that is not a currency leaves the image as it was; this does not clear it.
void GameUtil::SetRewardIconOf(eng::ui::Image* image, const RewardItem& reward) {
    if (IsCurrencyKind(reward.GetKind())) SetCurrencyIcon(image, reward.GetKind());
}

// Each part is filled on its own. An entry without an owned monster or without its master row
// keeps the icon already shown, while level, evolution and frame are still written. The evolution
// label and the frame may be null.
void GameUtil::SetMonsterSlot(eng::ui::Image* icon, const MonsterSaveEntry& monster,
                              eng::ui::Text* level, eng::ui::Text* evolution,
                              eng::ui::Image* frame) {
    const auto& owned = monster.GetOwnedMonster();
    if (owned && owned->GetMaster()) SetMonsterIcon(icon, *owned->GetMaster());
    SetLevelText(level, monster);
    if (evolution) {
        const int n = monster.GetEvolutionCount();
        if (n <= 0) {
            // Clears the text that an earlier monster may have left on the same label.
            evolution->SetText("");
        } else {
            evolution->SetText("+" + std::to_string(n));
            // The colour key is one above the count: a count of 2 shows "+2" in the colour of key
            // 3.
            evolution->SetColor(ColorText::GetMonsterColorByKey(n + 1));
        }
    }
    if (frame) frame->SetColor(ColorText::GetMonsterColor(monster.GetMonsterIndex()));
}

// An id without a text pair changes neither label. Either label may be null, and a null
// description label ends the call before the level is looked up.
void GameUtil::SetPlayerEquipTexts(eng::ui::Text* name, eng::ui::Text* desc, int id) {
    const auto pair = GameContext::LocalizeManager().GetItemTextByKind(ItemKind::PLAYER_EQUIP, id);
    if (!pair) return;
    if (name) name->SetText(pair->name);
    if (!desc) return;
    // The count of the inventory entry serves as the equipment's level. It stays 0 while the user
    // data is not loaded or the item is not in the inventory, so the description still gets a
    // value.
    int level = 0;
    auto& manager = GameContext::UserDataManager();
    if (manager.IsLoaded())
        if (const auto* item = manager.GetUserData().FindInventoryItem(ItemKind::PLAYER_EQUIP, id))
            level = item->GetCount();
    const PlayerEquipItem equip(id, level);
    // The description is itself the format string and comes from the localized data, so it is only
    // known at run time whether it can be formatted. When formatting throws, the label shows the
    // raw description and the id is logged.
    try {
        desc->SetText(eng::codec::Format(pair->desc, equip.GetDisplaySkillValue()));
    } catch (const std::exception& e) {
        GameContext::Log()->error("equipment {} description is not a format: {}", id, e.what());
        desc->SetText(pair->desc);
    }
}

namespace {

void AskStore(TextKey question, Core::StoreFocus focus) {
    // The callback holds its own copy of focus, so it does not depend on this call still running
    // when the answer comes. Answering no does nothing.
    GameContext::DialogManager().ShowYesNo(
        question,
        [focus](bool yes) {
            if (yes) Core::ScreenHooks::Current().OpenStore(focus);
        },
        true, true);
}

void TellMissing(TextKey key) {
    GameContext::DialogManager().ShowOk(key, {}, Core::Dialog::UguiDialogManager::kMaxTextSize);
}

}  // namespace

void GameUtil::AskCoinStore() {
    AskStore(TextKey::NEED_COIN_ASK_STORE, Core::StoreFocus::COIN);
}

void GameUtil::AskGemStore() {
    AskStore(TextKey::NEED_GEM_ASK_STORE, Core::StoreFocus::GEM);
}

// The noStore flag matters for COIN and GEM alone, the two kinds with a store prompt. RUBY, for
// one, gets the plain message whether the flag is set or not.
void GameUtil::ShowNotEnoughCurrency(PayKind kind, bool noStore) {
    switch (kind) {
        case PayKind::COIN:
            return noStore ? TellMissing(TextKey::NEED_COIN) : AskCoinStore();
        case PayKind::GEM:
            return noStore ? TellMissing(TextKey::NEED_GEM) : AskGemStore();
        case PayKind::RUBY:
            return TellMissing(TextKey::NEED_RUBY);
        case PayKind::MEDAL:
            return TellMissing(TextKey::NEED_MEDAL);
        case PayKind::STONE:
            return TellMissing(TextKey::NEED_STONE);
        case PayKind::SOUL_TICKET:
            return TellMissing(TextKey::NEED_SOUL_TICKET);
        default:
            return;  // DIAMOND, PURCHASE and ADS have nothing to tell
    }
}

}  // namespace Brevik
