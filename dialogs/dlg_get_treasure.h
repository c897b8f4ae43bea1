#pragma once
// dlg_get_treasure: the treasure a stage clear found, as the picture of its grade (1 bronze,
// 2 silver, 3 gold). A grade without a picture shows none (logged).
#include <vector>

#include "foundation/ui/dialog_base.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace Brevik::Dialogs {

class dlg_get_treasure : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_get_treasure";
    static void Reflect(eng::reflect::TypeBuilder<dlg_get_treasure>& t);
    static void RegisterType();

    void SetData(int grade);
    int Stars() const { return stars_; }

  private:
    eng::Ref<eng::ui::Button> btn_close;
    std::vector<eng::Ref<eng::GameObject>> treasures;
    eng::Ref<eng::ui::Text> txt_title;
    eng::Ref<eng::ui::Text> txt_desc;
    int stars_ = 0;
};

}  // namespace Brevik::Dialogs
