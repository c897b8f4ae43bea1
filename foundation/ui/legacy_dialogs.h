#pragma once
// The older widget kit's twins of the standard boxes, opened only by LegacyDialogManager:
// DefaultOk (one label), DefaultYesNo (a label and an answer call-back; the mask never
// closes it, the back key answers no) and DialogMask (the touch catcher behind a dialog).
// Their buttons are wired by the templates' users, not here.
#include <functional>
#include <string_view>

#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/event_interfaces.h"

namespace eng::widgets {
class Label;
class Texture;
}  // namespace eng::widgets

namespace Brevik::Core::Dialog::Legacy {

class DefaultOk : public DialogBase {
  public:
    static constexpr const char* kDialogName = "DefaultOk";
    DefaultOk() = default;
    static void Reflect(eng::reflect::TypeBuilder<DefaultOk>& t);

    void Init(std::string_view message);

    eng::Ref<eng::widgets::Label> lbl_desc;
};

class DefaultYesNo : public DialogBase {
  public:
    static constexpr const char* kDialogName = "DefaultYesNo";
    DefaultYesNo() = default;
    static void Reflect(eng::reflect::TypeBuilder<DefaultYesNo>& t);

    void Init(std::string_view message, std::function<void(bool)> callback);

    void OnMaskClicked() override {}
    // Answers no once, then closes with animation.
    void OnBackButtonClickForAndroid() override;

    eng::Ref<eng::widgets::Label> lbl_desc;

  private:
    std::function<void(bool)> callback;
};

class DialogMask : public eng::Behaviour, public eng::ui::IPointerClickHandler {
  public:
    DialogMask() = default;
    DialogMask(const DialogMask&) = default;
    static void Reflect(eng::reflect::TypeBuilder<DialogMask>& t);

    void SetEventTarget(DialogBase* dialog) { target = eng::Ref<DialogBase>(dialog); }
    DialogBase* Target() const { return target.get(); }
    // The full-screen texture that shows the mask and catches the taps.
    eng::widgets::Texture* MaskTexture() const;

    void OnPointerClick(eng::ui::PointerEventData& eventData) override;

  private:
    eng::Ref<DialogBase> target;
};

void RegisterTypes();

}  // namespace Brevik::Core::Dialog::Legacy
