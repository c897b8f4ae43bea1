/*
 * Shows a notice with a fixed title and text and the slot of one monster. SetData does it all in
 * one pass: bind, write the texts, have GameUtil draw the slot, wire the close button. The entry
 * is needed only during that call, as the dialog stores nothing of it.
 */
#include "dialogs/dlg_monster_max_up.h"

#include "foundation/util/game_util.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/monster_save_entry.h"

namespace Brevik::Dialogs {

using eng::reflect::Bind;
using GameDefine::TextKey;

void dlg_monster_max_up::Reflect(eng::reflect::TypeBuilder<dlg_monster_max_up>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("txt_title", &dlg_monster_max_up::txt_title, Bind("txt_title"))
        .Field("txt_desc", &dlg_monster_max_up::txt_desc, Bind("txt_desc"))
        .Field("icon", &dlg_monster_max_up::icon, Bind("slot/icon"))
        .Field("mask", &dlg_monster_max_up::mask, Bind("slot/mask"))
        .Field("txt_level", &dlg_monster_max_up::txt_level, Bind("slot/txt_level"))
        .Field("txt_evolution", &dlg_monster_max_up::txt_evolution, Bind("slot/txt_evolution"))
        .Field("btn_close", &dlg_monster_max_up::btn_close, Bind("btn_close"));
}

// The string repeats kDialogName from the class, so change the two together.
void dlg_monster_max_up::RegisterType() {
    eng::reflect::Registry::Register<dlg_monster_max_up>("dlg_monster_max_up");
}

// Binding comes first because each later line reads a widget ref.
void dlg_monster_max_up::SetData(const MonsterSaveEntry& entry) {
    Util::UiBinder::BindComponents(*this);
    Util::UiUtil::SetText(txt_title.get(), TextKey::DLG_MONSTER_MAX_UP_TITLE);
    Util::UiUtil::SetText(txt_desc.get(), TextKey::DLG_MONSTER_MAX_UP_DESC);
    // With txt_level and txt_evolution passed in, the helper writes those texts too, so no level
    // is formatted here.
    GameUtil::SetMonsterSlot(icon.get(), entry, txt_level.get(), txt_evolution.get(), mask.get());
    eng::Ref<dlg_monster_max_up> self(this);
    Util::UiUtil::SetOnClick(btn_close.get(), [self] {
        if (self) self->Close(true);
    });
    SetCloseButton(btn_close.get());
}

}  // namespace Brevik::Dialogs
