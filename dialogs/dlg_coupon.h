#pragma once
// dlg_coupon: redeems a typed coupon code for gems through the game service. The checks
// (online, the account's allowance, the remote stop list, the input's length) run on the
// device; the service's answer alone decides. One request at a time: the coupon button is
// inert until the final reply of the send (silent repeats included). A reply reaching a
// closed dialog still grants what it gives, but touches no widget and opens nothing.
#include <memory>
#include <string>

#include "foundation/ui/dialog_base.h"
#include "net/ak_connection.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace eng::ui {
class Button;
class InputField;
class Text;
}  // namespace eng::ui

namespace Brevik::Dialogs {

class dlg_coupon : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_coupon";
    // Shorter inputs are refused on the device.
    static constexpr std::size_t kMinCodeLength = 5;

    static void Reflect(eng::reflect::TypeBuilder<dlg_coupon>& t);
    static void RegisterType();

    void SetData();
    void OnClickUseCoupon();
    bool IsRequesting() const { return requesting_; }

    // How many redemptions the account may hold: whole days since its creation (at least
    // 1) / ALLOW_COUPON_DAY + LIMIT_COUPON_USE_COUNT.
    static int AllowedCouponCount();

  private:
    // Runs for every delivered transfer, with or without the dialog.
    static void OnUseCouponResponse(eng::Ref<dlg_coupon> self,
                                    const Network::AKConnection::Transfer& transfer);
    void SetRequesting(bool value);

    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> txt_tip;
    eng::Ref<eng::ui::InputField> input_code;
    eng::Ref<eng::ui::Text> placeholder;
    eng::Ref<eng::ui::Button> btn_coupon;
    eng::Ref<eng::ui::Text> txt_coupon;
    bool requesting_ = false;
};

}  // namespace Brevik::Dialogs
