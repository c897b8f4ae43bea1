#pragma once
// LegacyDialogManager: opens dialogs built with the older widget kit. Its root (from
// "Dialog/Legacy/LegacyDialogRoot", kept across scene loads) holds the child
// "DialogCamera", whose children are the open dialogs. Each dialog opens from
// "Dialog/Legacy/<name>" and lies 10 depth steps above the one opened before it (the
// count restarts only when an open finds no dialog open), with the kit mask
// "Dialog/Legacy/Mask" behind it unless NO_MASK: black at alpha 0.6 with BLACK_MASK,
// else at 0.01 (unseen, still catching taps).
// A missing template changes nothing (no dialog closed, no pause); the typed opens raise
// DialogTemplateMissing. STOP_TIME_SCAIL holds the time-scale request "dialog" until the
// last open dialog that asked for it has closed. Frame-loop only.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ui/dialog_base.h"
#include "foundation/ui/i_dialog_manager.h"
#include "foundation/ui/legacy_dialogs.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "platform/codec/culture_format.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace Brevik::Core::Dialog {

class LegacyDialogManager : public IDialogManager {
  public:
    static constexpr const char* kFolder = "Dialog/Legacy/";
    static constexpr const char* kRootPath = "Dialog/Legacy/LegacyDialogRoot";
    static constexpr const char* kMaskPath = "Dialog/Legacy/Mask";
    static constexpr const char* kPauseRequest = "dialog";
    static constexpr float kBlackMaskAlpha = 0.6f;
    static constexpr float kClearMaskAlpha = 0.01f;

    LegacyDialogManager();
    ~LegacyDialogManager() override;
    LegacyDialogManager(const LegacyDialogManager&) = delete;
    LegacyDialogManager& operator=(const LegacyDialogManager&) = delete;

    void Init() override {}
    void CloseAll(bool withAnimation) override;
    void OnDialogClosed(DialogBase& dialog) override;

    // The dialog object, or null when the template is missing (nothing changed then).
    eng::GameObject* Open(std::string_view name, DialogOption option,
                          const std::function<DialogBase*(eng::GameObject&)>& addDialog = {});
    template <class T>
    T* OpenAs(std::string_view name, DialogOption option) {
        eng::GameObject* go = Open(name, option, &AddDialog<T>);
        if (!go) throw DialogTemplateMissing(std::string(kFolder) + std::string(name));
        T* t = go->GetComponent<T>();
        return t ? t : go->AddComponent<T>();
    }
    template <class T>
    T* Open(DialogOption option = DialogOption::NONE) {
        return OpenAs<T>(DialogNameOf<T>(), option);
    }

    int OpenCount() const;
    // The open dialogs named exactly so; none at all (not an empty list) when no dialog is
    // open.
    std::optional<std::vector<eng::GameObject*>> FindByName(std::string_view name) const;
    void CloseByName(std::string_view name, bool withAnimation);

    Legacy::DefaultOk* ShowOk(std::string_view text);
    Legacy::DefaultOk* ShowOk(std::string_view text, std::function<void()> onClose);
    template <class... Args>
    Legacy::DefaultOk* ShowOkFormat(std::string_view format, const Args&... args) {
        return ShowOk(eng::codec::Format(eng::codec::Culture::Invariant(), format, args...));
    }
    Legacy::DefaultYesNo* ShowYesNo(std::string_view text, std::function<void(bool)> callback);

    eng::GameObject* Root() const { return root.get(); }
    eng::Transform* DialogCamera() const;
    bool HoldsPause() const { return !pausing.empty(); }

  private:
    template <class T>
    static DialogBase* AddDialog(eng::GameObject& go) {
        return go.AddComponent<T>();
    }
    std::vector<DialogBase*> OpenDialogs() const;

    eng::Ref<eng::GameObject> root;
    eng::Ref<eng::GameObject> camera;
    // Instance ids of the open dialogs that asked for the pause.
    std::set<int> pausing;
};

}  // namespace Brevik::Core::Dialog
