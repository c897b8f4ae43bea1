#pragma once
// dlg_network_error: the game service client's failure dialog, Retry or Cancel. The key of
// the failed send and how often in a row it failed outlive the dialog (per run): the
// second failure of one key on honours the opener's move-to-title on Cancel, and from
// the third the count-over panel replaces the base panel. Retry closes at once and
// repeats the send (key and count stay); Cancel clears them, moves to the title when
// asked, and closes.
#include <functional>
#include <string>

#include "foundation/ui/dialog_base.h"
#include "net/i_network_error_dialog.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace Brevik::Dialogs {

class dlg_network_error : public Core::Dialog::DialogBase, public Network::INetworkErrorDialog {
  public:
    using RetryCallback = std::function<void()>;
    static constexpr const char* kDialogName = "dlg_network_error";

    static void Reflect(eng::reflect::TypeBuilder<dlg_network_error>& t);
    static void RegisterType();

    void SetRetryInfo(RetryCallback callback, std::string key, bool goTitle) override;
    void OnRetry();
    void OnCancel();

    // The run's remembered key (empty before any) and repeat count.
    static std::string lastRetryKey();
    static int retryRepeatCount();

    bool goTitleOnCancel() const { return goTitleOnCancel_; }
    eng::GameObject* basePanel() const { return basePanel_.get(); }
    eng::GameObject* countoverPanel() const { return countoverPanel_.get(); }

  private:
    eng::Ref<eng::GameObject> basePanel_;
    eng::Ref<eng::GameObject> countoverPanel_;
    RetryCallback retryCallback;
    bool goTitleOnCancel_ = false;
    eng::Ref<eng::ui::Text> desc;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Button> btn_retry;
    eng::Ref<eng::ui::Text> txt_retry;
    eng::Ref<eng::ui::Text> txt_retry2;
    eng::Ref<eng::ui::Button> btn_retry2;
    eng::Ref<eng::ui::Button> btn_cancel;
    eng::Ref<eng::ui::Text> txt_cancel;
};

}  // namespace Brevik::Dialogs
