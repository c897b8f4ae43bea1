#include "dialogs/dlg_monster_detail.h"

#include <string>

#include "data/game_context.h"
#include "data/localize_manager.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "player/monster_save_entry.h"
#include "player/owned_monster.h"
#include "player/player_equip_item.h"

namespace Brevik::Dialogs {

using eng::reflect::Bind;

void dlg_monster_detail::Reflect(eng::reflect::TypeBuilder<dlg_monster_detail>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("txt_name", &dlg_monster_detail::txt_name, Bind("txt_name", true, false))
        .Field("txt_level", &dlg_monster_detail::txt_level, Bind("txt_level", true, false))
        .Field("btn_close", &dlg_monster_detail::btn_close, Bind("btn_close", true, false));
}

void dlg_monster_detail::RegisterType() {
    eng::reflect::Registry::Register<dlg_monster_detail>("dlg_monster_detail");
}

void dlg_monster_detail::SetData(std::shared_ptr<MonsterSaveEntry> entry,
                                 std::vector<PlayerEquipItem> equipment, int totalUpgradeLevel,
                                 int editable, int hideEvolution, int showEquipBonus) {
    Util::UiBinder::BindComponents(*this);
    entry_ = std::move(entry);
    equipment_ = std::move(equipment);
    totalUpgradeLevel_ = totalUpgradeLevel;
    editable_ = editable;
    hideEvolution_ = hideEvolution;
    showEquipBonus_ = showEquipBonus;
    if (entry_) {
        Util::UiUtil::SetText(
            txt_name.get(),
            GameContext::LocalizeManager().GetMonsterText(entry_->GetId()).name);
        if (const auto& m = entry_->GetOwnedMonster())
            Util::UiUtil::SetText(txt_level.get(), std::to_string(m->GetLevel()));
    }
    eng::Ref<dlg_monster_detail> self(this);
    Util::UiUtil::SetOnClick(btn_close.get(), [self] {
        if (self) self->Close(true);
    });
}

}  // namespace Brevik::Dialogs
