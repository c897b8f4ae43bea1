#pragma once
// dlg_gift_list: the player's gift posts, in its first form: it keeps the list it was given
// and shows how many there are; its close button closes it.
#include <vector>

#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "player/gift_info.h"

namespace eng::ui {
class Text;
}

namespace Brevik::Dialogs {

class dlg_gift_list : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_gift_list";
    static void Reflect(eng::reflect::TypeBuilder<dlg_gift_list>& t);
    static void RegisterType();

    void SetData(std::vector<GiftInfo> gifts);
    const std::vector<GiftInfo>& Gifts() const { return gifts_; }

  private:
    eng::Ref<eng::ui::Text> txt_count;
    std::vector<GiftInfo> gifts_;
};

}  // namespace Brevik::Dialogs
