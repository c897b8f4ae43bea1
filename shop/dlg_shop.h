#pragma once
// dlg_shop: the shop dialog. SetData(page) binds and fills it and keeps the page (1 coins,
// 2 gems); SetData(tab) records the tab and fills it the same way. Its products come with
// the shop screens.
#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/enum_names.h"
#include "platform/reflect/type_builder.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace Brevik::Shop {

class dlg_shop : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_shop";
    enum class TabKind { NONE = 0, COIN = 1, GEM = 2 };

    static void Reflect(eng::reflect::TypeBuilder<dlg_shop>& t);
    static void RegisterType();

    void SetData(int page);
    void SetData(TabKind tab);

    int GetPage() const { return page; }
    TabKind GetTab() const { return tab; }
    eng::ui::Text* txt_title_() const { return txt_title.get(); }

  private:
    void Fill();

    eng::Ref<eng::ui::Text> txt_title;
    eng::Ref<eng::ui::Button> btn_close;
    int page = 0;
    TabKind tab = TabKind::NONE;
};

}  // namespace Brevik::Shop
