#pragma once
// DialogBase: the life every dialog shares. In its first frame it plays "se_popup" and its
// open animation and, lacking a close button, takes its direct child "btn_close". Close
// runs once: without animation it ends at once, silently; with animation it plays
// "se_close" and the close animation first. CloseNow, reached by whatever road, runs at
// most once: the OnClose call-backs (a throwing one is logged, the rest still run), the
// close event, the manager told, the object destroyed. Tweens run on unscaled time, so
// dialogs animate while the game is paused.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ui/dialog_option.h"
#include "platform/core/ref.h"
#include "platform/reflect/enum_names.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"

namespace eng::ui {
class Button;
}

namespace Brevik::Core::Dialog {

class IDialogManager;

class DialogBase : public eng::MonoBehaviour {
  public:
    enum class AniType { SCALE = 0, RIGHT_TO_LEFT = 1, LEFT_TO_RIGHT = 2, NONE = 3 };
    ENG_REFLECT_ENUM_FRIEND(AniType, SCALE, RIGHT_TO_LEFT, LEFT_TO_RIGHT, NONE)

    static constexpr float kSlideDistance = 1000;

    DialogBase() = default;
    DialogBase(const DialogBase&) = delete;
    DialogBase& operator=(const DialogBase&) = delete;
    ~DialogBase() override;

    static void Reflect(eng::reflect::TypeBuilder<DialogBase>& t);

    // OnClose call-backs: run once, before the object is destroyed.
    int AddOnClose(std::function<void()> fn);
    void RemoveOnClose(int id);
    eng::rx::Observable<eng::rx::Unit> OnCloseEvent() const { return onCloseSubject; }

    const std::string& DlgName() const;
    void SetDialog(IDialogManager* manager, DialogOption option);
    void SetCloseButton(eng::ui::Button* button);
    void SetOutSideClose(bool value) { outSideClose = value; }
    bool OutSideClose() const { return outSideClose; }
    DialogOption Option() const { return option; }
    bool IsClosing() const { return isClosing; }
    eng::ui::Button* CloseButton() const { return closeButton.get(); }
    AniType GetAniType() const { return aniType; }
    void SetAniType(AniType type) { aniType = type; }

    virtual void Close(bool withAnimation);
    virtual void OnClickBackButton();
    virtual void OnMaskClicked();
    virtual void OnBackButtonClickForAndroid();

    void Start() override;
    void OnDestroy() override;

  protected:
    void CloseNow();
    void PlayOpenAnimation();
    void PlayCloseAnimation();

    bool isClosing = false;
    AniType aniType = AniType::SCALE;
    bool outSideClose = true;
    eng::Ref<eng::ui::Button> closeButton;

  private:
    void TellManager();

    std::vector<std::pair<int, std::function<void()>>> onClose;
    int nextCloseId = 0;
    DialogOption option = DialogOption::NONE;
    eng::rx::Subject<eng::rx::Unit> onCloseSubject;
    IDialogManager* manager = nullptr;
    bool closedNow = false;
    bool managerTold = false;
};

}  // namespace Brevik::Core::Dialog
