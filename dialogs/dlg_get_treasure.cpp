/*
 * Shows the picture that belongs to a treasure's grade. SetData binds the widgets, wires the close
 * button, hides all the pictures and then turns on the one for the grade.
 */
#include "dialogs/dlg_get_treasure.h"

#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/log/log.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace Brevik::Dialogs {

using eng::reflect::Bind;
using GameDefine::TextKey;

void dlg_get_treasure::Reflect(eng::reflect::TypeBuilder<dlg_get_treasure>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &dlg_get_treasure::btn_close, Bind("btn_close"))
        .Field("treasures", &dlg_get_treasure::treasures)
        .Field("txt_title", &dlg_get_treasure::txt_title, Bind("txt_title"))
        .Field("txt_desc", &dlg_get_treasure::txt_desc, Bind("txt_desc"));
}

void dlg_get_treasure::RegisterType() {
    eng::reflect::Registry::Register<dlg_get_treasure>("dlg_get_treasure");
}

void dlg_get_treasure::SetData(int grade) {
    Util::UiBinder::BindComponents(*this);
    // The grade is stored before it is checked, so Stars() returns even a value that has no
    // picture.
    stars_ = grade;
    eng::Ref<dlg_get_treasure> self(this);
    Util::UiUtil::SetOnClick(btn_close.get(), [self] {
        if (self) self->Close(true);
    });
    SetCloseButton(btn_close.get());
    Util::UiUtil::SetText(txt_title.get(), TextKey::TREASURE_GET_TITLE);
    Util::UiUtil::SetText(txt_desc.get(), TextKey::TREASURE_GET_DESC);
    // Everything goes dark first, so a picture left active by the layout or by an earlier call
    // cannot show beside the right one.
    for (const auto& t : treasures)
        if (t) t->SetActive(false);
    // Grade g shows picture g - 1; anything else has no picture to show.
    const bool known = grade >= 1 && static_cast<std::size_t>(grade) <= treasures.size() &&
                       treasures[static_cast<std::size_t>(grade - 1)];
    // With three pictures, grade 3 uses index 2, while 0 and 4 end here with the title and text
    // still shown.
    if (!known) {
        eng::log::Get("Dialogs")->warn("dlg_get_treasure: no picture for grade {}", grade);
        return;
    }
    treasures[static_cast<std::size_t>(grade - 1)]->SetActive(true);
}

}  // namespace Brevik::Dialogs
