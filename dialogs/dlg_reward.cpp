#include "dialogs/dlg_reward.h"

#include <string>

#include "data/game_define_enums.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace Brevik::Dialogs {

using eng::reflect::Bind;

void dlg_reward::Reflect(eng::reflect::TypeBuilder<dlg_reward>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("txt_title", &dlg_reward::txt_title, Bind("txt_title", true, false))
        .Field("txt_items", &dlg_reward::txt_items, Bind("txt_items", true, false))
        .Field("btn_close", &dlg_reward::btn_close, Bind("btn_close", true, false));
}

void dlg_reward::RegisterType() {
    eng::reflect::Registry::Register<dlg_reward>("dlg_reward");
}

void dlg_reward::SetData(std::vector<RewardItem> rewards, GameDefine::TextKey title, int, int) {
    Util::UiBinder::BindComponents(*this);
    rewards_ = std::move(rewards);
    title_ = title;
    Util::UiUtil::SetText(txt_title.get(), title);
    std::string items;
    for (const auto& r : rewards_) {
        if (!items.empty()) items += "\n";
        items +=
            std::string(GameDefine::EnumName(r.GetKind())) + " x" + std::to_string(r.GetCount());
    }
    Util::UiUtil::SetText(txt_items.get(), items);
    eng::Ref<dlg_reward> self(this);
    Util::UiUtil::SetOnClick(btn_close.get(), [self] {
        if (self) self->Close(true);
    });
    SetCloseButton(btn_close.get());
}

}  // namespace Brevik::Dialogs
