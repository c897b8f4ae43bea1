/*
 * Fills the level-up dialog from three numbers: SetData binds the widgets, keeps the numbers for
 * the header's getters, and writes the level and description without changing player data itself.
 */
#include "dialogs/dlg_levelup.h"

#include <string>

#include "data/game_context.h"
#include "data/localize_manager.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace Brevik::Dialogs {

using eng::reflect::Bind;
using GameDefine::TextKey;

void dlg_levelup::Reflect(eng::reflect::TypeBuilder<dlg_levelup>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &dlg_levelup::btn_close, Bind("btn_close"))
        .Field("txt_level", &dlg_levelup::txt_level, Bind("txt_level"))
        .Field("txt_desc", &dlg_levelup::txt_desc, Bind("txt_desc"));
}

void dlg_levelup::RegisterType() {
    eng::reflect::Registry::Register<dlg_levelup>("dlg_levelup");
}

void dlg_levelup::SetData(int level, int previousMaxStamina, int maxStamina) {
    // Must run first: the widget references used below are filled here from the paths given in
    // Reflect.
    Util::UiBinder::BindComponents(*this);
    level_ = level;
    previous_ = previousMaxStamina;
    max_ = maxStamina;
    eng::Ref<dlg_levelup> self(this);
    Util::UiUtil::SetOnClick(btn_close.get(), [self] {
        if (self) self->Close(true);
    });
    SetCloseButton(btn_close.get());
    Util::UiUtil::SetText(txt_level.get(), std::to_string(level));
    auto& texts = GameContext::LocalizeManager();
    std::string desc = texts.GetSystemText(TextKey::HEART_FULL_BY_LEVELUP);
    // The ticket maximum gets a second line just when it changed: 10 and 12 add a line break and
    // both numbers, while 12 and 12 leave the refill sentence alone.
    if (previousMaxStamina != maxStamina)
        desc += "\n" + texts.FormatSystemText(TextKey::STAMINA_UP_BY_LEVELUP, previousMaxStamina,
                                              maxStamina);
    Util::UiUtil::SetText(txt_desc.get(), desc);
}

}  // namespace Brevik::Dialogs
