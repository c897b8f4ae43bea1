#pragma once
// WireCloseButton: a dialog's direct child "btn_close" closes it (with its animation) and
// answers the back key. Nothing without one.
#include "foundation/ui/dialog_base.h"
#include "foundation/util/ui_util.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"

namespace Brevik::Dialogs {

inline void WireCloseButton(Core::Dialog::DialogBase& dialog) {
    eng::Transform* t = dialog.transform()->Find("btn_close");
    if (t == nullptr || t->parent() != dialog.transform()) return;
    auto* button = t->gameObject()->GetComponent<eng::ui::Button>();
    if (button == nullptr) return;
    eng::Ref<Core::Dialog::DialogBase> self(&dialog);
    Util::UiUtil::SetOnClick(button, [self] {
        if (self) self->Close(true);
    });
    dialog.SetCloseButton(button);
}

}  // namespace Brevik::Dialogs
