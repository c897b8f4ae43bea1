#include "shop/dlg_shop.h"

#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace Brevik::Shop {

using eng::reflect::Bind;

void dlg_shop::Reflect(eng::reflect::TypeBuilder<dlg_shop>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("txt_title", &dlg_shop::txt_title, Bind("txt_title"))
        .Field("btn_close", &dlg_shop::btn_close, Bind("btn_close", true, false));
}

void dlg_shop::RegisterType() {
    eng::reflect::Registry::Register<dlg_shop>("dlg_shop");
}

void dlg_shop::SetData(int p) {
    page = p;
    Fill();
}

void dlg_shop::SetData(TabKind t) {
    tab = t;
    Fill();
}

void dlg_shop::Fill() {
    Util::UiBinder::BindComponents(*this);
    Util::UiUtil::SetText(txt_title.get(), GameDefine::TextKey::SHOP_TITLE);
    eng::Ref<dlg_shop> self(this);
    Util::UiUtil::SetOnClick(btn_close.get(), [self] {
        if (self) self->Close(true);
    });
    SetCloseButton(btn_close.get());
}

}  // namespace Brevik::Shop
