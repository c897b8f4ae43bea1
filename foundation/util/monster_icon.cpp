/*
 * Fills the icon from a monster index, a saved monster, or an item whose value is a monster index.
 * The three entry points bind the components first and leave the drawing to GameUtil. They differ
 * in what else they touch: the index hides both labels and colours the frame, the saved monster
 * fills the whole slot, and the item changes the icon alone.
 */
#include "foundation/util/monster_icon.h"

#include <spdlog/spdlog.h>

#include "data/game_context.h"
#include "data/master_database.h"
#include "foundation/util/color_text.h"
#include "foundation/util/game_util.h"
#include "foundation/util/reward_grant.h"
#include "foundation/util/ui_binder.h"
#include "platform/core/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Brevik {

using eng::reflect::Bind;

void MonsterIcon::Reflect(eng::reflect::TypeBuilder<MonsterIcon>& t) {
    t.Field("icon", &MonsterIcon::icon, Bind("icon"))
        .Field("mask", &MonsterIcon::mask, Bind("mask"))
        .Field("level", &MonsterIcon::level, Bind("level"))
        .Field("evolution", &MonsterIcon::evolution, Bind("evolution"));
}

void MonsterIcon::RegisterType() {
    eng::reflect::Registry::Register<MonsterIcon>("MonsterIcon");
}

void MonsterIcon::SetData(int monsterIndex) {
    Util::UiBinder::BindComponents(*this);
    // Hidden before the lookup, so the labels disappear even when the index has no row.
    if (evolution) evolution->gameObject()->SetActive(false);
    if (level) level->gameObject()->SetActive(false);
    const auto row = detail::FindMonsterByIndex(GameContext::MasterDatabase(), monsterIndex);
    if (!row) {
        GameContext::Log()->warn("monster icon: no monster row of index {}", monsterIndex);
        return;
    }
    GameUtil::SetMonsterIcon(icon.get(), *row);
    if (mask) mask->SetColor(ColorText::GetMonsterColor(monsterIndex));
}

void MonsterIcon::SetData(const MonsterSaveEntry& monster) {
    Util::UiBinder::BindComponents(*this);
    GameUtil::SetMonsterSlot(icon.get(), monster, level.get(), evolution.get(), mask.get());
}

void MonsterIcon::SetDataByItemId(int itemId) {
    Util::UiBinder::BindComponents(*this);
    const auto& db = GameContext::MasterDatabase();
    const auto item = db.GetConsumeItem(itemId);
    // An item id that is not in the master data ends here without a log line; only an item that
    // names a missing monster is logged.
    if (!item) return;
    // ItemValue is read as a monster index, the same key that SetData(int) takes.
    const auto row = detail::FindMonsterByIndex(db, item->ItemValue);
    if (!row) {
        GameContext::Log()->warn("monster icon: item {} names monster index {}, which has no row",
                                 itemId, item->ItemValue);
        return;
    }
    GameUtil::SetMonsterIcon(icon.get(), *row);
}

}  // namespace Brevik
