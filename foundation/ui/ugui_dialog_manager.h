#pragma once
// UguiDialogManager: opens, stacks and closes the canvas UI's dialogs. Dialogs are the
// children of one canvas kept across scene loads (oldest first; the last is on top and
// the only one the back key reaches). Each opens from "Dialog/UGUI/<name>" with a mask
// from "Dialog/UGUI/black_mask" behind it. A missing template changes nothing: no dialog
// is closed and no pause is requested, and the typed opens raise an error naming it.
// A pausing dialog holds a time-scale request of its own, so two copies of one dialog
// keep the game paused until the last of them closes. Frame-loop only.
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "data/game_define.h"
#include "foundation/ui/dialog_base.h"
#include "foundation/ui/i_dialog_manager.h"
#include "foundation/ui/ugui_dialogs.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_name.h"
#include "platform/task/task.h"

namespace eng {
class RectTransform;
}
namespace Brevik::Dialogs {
class dlg_ok_big;
}

namespace Brevik::Core::Dialog {

// A template that is not there (or is no object template).
class DialogTemplateMissing : public std::runtime_error {
  public:
    explicit DialogTemplateMissing(const std::string& path)
        : std::runtime_error("dialog template not found: " + path) {}
};

template <class T>
std::string DialogNameOf() {
    if constexpr (requires { T::kDialogName; }) {
        return T::kDialogName;
    } else {
        std::string name = eng::reflect::TypeName<T>();
        const auto colon = name.rfind(':');
        return colon == std::string::npos ? name : name.substr(colon + 1);
    }
}

class UguiDialogManager : public IDialogManager {
  public:
    static constexpr const char* kRootPath = "Dialog/UGUI/UguiDialogRoot";
    static constexpr const char* kMaskPath = "Dialog/UGUI/black_mask";
    static constexpr const char* kFolder = "Dialog/UGUI/";
    static constexpr int kMaxTextSize = UGUI::DefaultOk::kMaxTextSize;

    UguiDialogManager();
    ~UguiDialogManager() override;
    UguiDialogManager(const UguiDialogManager&) = delete;
    UguiDialogManager& operator=(const UguiDialogManager&) = delete;

    void Init() override;
    void CloseAll(bool withAnimation) override;
    void OnDialogClosed(DialogBase& dialog) override;

    // The dialog object, or null when the template is missing (nothing changed then).
    eng::GameObject* OpenDialog(std::string_view name, DialogOption option,
                                const std::function<DialogBase*(eng::GameObject&)>& addDialog = {});
    template <class T>
    T* OpenDialogAs(std::string_view name, DialogOption option) {
        eng::GameObject* go = OpenDialog(name, option, &AddDialog<T>);
        if (!go) throw DialogTemplateMissing(std::string(kFolder) + std::string(name));
        T* t = go->GetComponent<T>();
        return t ? t : go->AddComponent<T>();
    }
    template <class T>
    T* GetOrAddDialog(DialogOption option = DialogOption::NONE) {
        return OpenDialogAs<T>(DialogNameOf<T>(), option);
    }

    bool HasOpenDialog() const;
    bool IsOpen(std::string_view text) const;
    bool IsDialogOpen(std::string_view text) const { return IsOpen(text); }
    int OpenCount() const;
    DialogBase* TopDialog() const;
    void SetBackKeyEnabled(bool enabled) { backKeyEnabled = enabled; }
    bool BackKeyEnabled() const { return backKeyEnabled; }
    // What else keeps the back key from the dialogs (the tutorial, the network overlay).
    void SetBackKeyBlockers(std::function<bool()> tutorialRunning,
                            std::function<bool()> overlayShowing);

    UGUI::DefaultOk* ShowOk(std::string_view text, std::string_view title = {},
                            int maxTextSize = kMaxTextSize);
    UGUI::DefaultOk* ShowOk(GameDefine::TextKey key, std::string_view title = {},
                            int maxTextSize = kMaxTextSize);
    UGUI::DefaultOk* ShowOk(std::string_view text, std::function<void()> onClose,
                            std::string_view title, int maxTextSize = kMaxTextSize);
    Dialogs::dlg_ok_big* ShowOkBig(GameDefine::TextKey key, std::string_view title = {},
                                   int maxTextSize = kMaxTextSize);
    UGUI::DefaultYesNo* ShowYesNo(std::string_view text, std::function<void(bool)> callback,
                                  bool yesClickSound = true, bool closeWithAnimation = true);
    UGUI::DefaultYesNo* ShowYesNo(GameDefine::TextKey key, std::function<void(bool)> callback,
                                  bool yesClickSound = true, bool closeWithAnimation = true);
    UGUI::DefaultYesNo* ShowYesNo(GameDefine::TextKey key, GameDefine::TextKey titleKey,
                                  std::function<void(bool)> callback, bool yesClickSound = true,
                                  bool closeWithAnimation = true);
    // Completes once, at the box's close (OK, back key or mask).
    eng::Task<> ShowOkAsync(std::string text);

    eng::GameObject* Root() const { return root.get(); }
    eng::Transform* Canvas() const;

    // The time-scale request a pausing dialog holds.
    static std::string PauseRequestName(const DialogBase& dialog);

  private:
    template <class T>
    static DialogBase* AddDialog(eng::GameObject& go) {
        return go.AddComponent<T>();
    }
    void MakeRoot();
    void BackKeyCheck();

    eng::Ref<eng::GameObject> root;
    eng::Ref<eng::GameObject> canvas;
    eng::Ref<eng::GameObject> host;
    bool backKeyEnabled = true;
    std::function<bool()> tutorialRunning;
    std::function<bool()> overlayShowing;
    std::set<std::string> pauseRequests;
};

}  // namespace Brevik::Core::Dialog
