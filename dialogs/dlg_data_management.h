#pragma once
// dlg_data_management: the player's own copy in the cloud, written and read back by hand
// under this device's app id. Each direction waits its cooldown (DATA_SAVE, DATA_LOAD)
// unless the device is on the "as_users" list; each runs one at a time (its button inert).
// - Save uploads through UserDataManager::SaveToServer, which stamps save_ts, DATA_SAVE
//   and AUTO_SAVE only when the copy is in; a failure says why and frees the button.
// - Load keeps the copy read, then applies it in a frame-stepped routine; DATA_LOAD is
//   stamped only when the apply succeeded, and the game restarts at the title.
// An answer reaching a closed dialog keeps what the upload stamped and touches nothing.
#include <optional>
#include <string>

#include "foundation/ui/dialog_base.h"
#include "foundation/util/date_time.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/routine.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace Brevik::Dialogs {

class dlg_data_management : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_data_management";
    static constexpr const char* kTitleScene = "ScTitle";

    static void Reflect(eng::reflect::TypeBuilder<dlg_data_management>& t);
    static void RegisterType();

    void SetData();
    bool IsSaving() const { return isSaving; }
    bool IsLoading() const { return isLoading; }
    bool IsSigningIn() const { return isSigningIn; }

    // The save time as the device shows it: "-" for a save never uploaded.
    static std::string LatestSaveText();

  private:
    // Online and signed in; false when the tap ends here (a message, or a sign-in started).
    bool CommonStart();
    void OnSave();
    void OnLoad();
    void StartLoad();
    eng::Routine ApplyLoadedRoutine();
    void SetButton(eng::ui::Button* button, bool interactable);

    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> latest_save_text;
    eng::Ref<eng::ui::Text> static_latest_save_text;
    eng::Ref<eng::ui::Text> desc;
    eng::Ref<eng::ui::Button> button_save;
    eng::Ref<eng::ui::Text> txt_save;
    eng::Ref<eng::ui::Button> button_load;
    eng::Ref<eng::ui::Text> txt_load;
    eng::Ref<eng::ui::Button> btn_close;
    bool isSaving = false;
    bool isLoading = false;
    bool isSigningIn = false;
    bool isAsking = false;
    std::optional<std::string> loadedSave;
};

}  // namespace Brevik::Dialogs
