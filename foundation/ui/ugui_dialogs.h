/*
 * Gives the two boxes their setup calls, click handlers and widget references, and gives the mask
 * a link back to the dialog it stands behind. A box gets its content through Init once it exists,
 * since Init takes the texts and, for the question, the call-back that receives the answer.
 * Widgets are held as private Refs and lent out as raw pointers by accessors. DialogMask takes
 * pointer clicks through the event interface and knows its dialog only after SetEventTarget.
 */
#pragma once
// The canvas UI's standard boxes: DefaultOk (a message, OK, an optional countdown that
// closes it), DefaultYesNo (a question answered through a call-back; a mask touch never
// closes it) and DialogMask (the touch catcher behind each dialog).
#include <functional>
#include <string>
#include <string_view>

#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/routine.h"
#include "platform/ui/event_interfaces.h"

namespace eng::ui {
// Forward declarations are enough for the pointers and Refs below; code that calls into a widget
// needs that widget's own header.
class Button;
class Image;
class Text;
}  // namespace eng::ui

namespace Brevik::Core::Dialog::UGUI {

class DefaultOk : public DialogBase {
  public:
    static constexpr const char* kDialogName = "DefaultOk";
    static constexpr int kMaxTextSize = 42;

    static void Reflect(eng::reflect::TypeBuilder<DefaultOk>& t);

    // Both texts are views and no member here stores them, so wording that must outlast the call
    // has to be copied during it.
    void Init(std::string_view message, std::string_view title = {},
              int maxTextSize = kMaxTextSize);
    void AutoClose(float seconds);

    // The trailing underscore keeps the accessor's name apart from the field's, as C++ allows no
    // method and data member of one name in a class.
    eng::ui::Text* txt_desc_() const { return txt_desc.get(); }
    eng::ui::Text* txt_title_() const { return txt_title.get(); }
    eng::ui::Text* txt_autoclose_() const { return txt_autoclose.get(); }
    eng::ui::Button* button_ok_() const { return button_ok.get(); }

  private:
    void OnClickOk();
    eng::Routine AutoCloseRoutine(float seconds);

    eng::Ref<eng::ui::Text> txt_desc;
    eng::Ref<eng::ui::Text> txt_title;
    eng::Ref<eng::ui::Button> button_ok;
    eng::Ref<eng::ui::Text> txt_ok;
    eng::Ref<eng::ui::Text> txt_autoclose;
};

class DefaultYesNo : public DialogBase {
  public:
    static constexpr const char* kDialogName = "DefaultYesNo";

    static void Reflect(eng::reflect::TypeBuilder<DefaultYesNo>& t);

    // The parameters callback and closeWithAnimation hide the members of the same names, so the
    // body reaches the members only through this->. No member here holds yesClickSound.
    void Init(std::string_view message, std::function<void(bool)> callback,
              bool closeWithAnimation = true, bool yesClickSound = true);
    void SetTitle(std::string_view text);

    // The empty body replaces the base class's reaction, so a mask touch leaves the call-back
    // uncalled.
    void OnMaskClicked() override {}
    void OnBackButtonClickForAndroid() override;

    eng::ui::Button* button_yes_() const { return button_yes.get(); }
    eng::ui::Button* button_no_() const { return button_no.get(); }
    eng::ui::Button* btn_close_() const { return btn_close.get(); }
    eng::ui::Text* title_() const { return title.get(); }

  private:
    void Answer(bool answer);

    eng::Ref<eng::ui::Text> txt_desc;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Button> button_yes;
    eng::Ref<eng::ui::Text> txt_yes;
    eng::Ref<eng::ui::Button> button_no;
    eng::Ref<eng::ui::Text> txt_no;
    eng::Ref<eng::ui::Button> btn_close;
    // An empty std::function throws std::bad_function_call when it is called.
    std::function<void(bool)> callback;
    bool closeWithAnimation = true;
};

class DialogMask : public eng::Behaviour, public eng::ui::IPointerClickHandler {
  public:
    // Declaring the copy constructor below suppresses the implicit default constructor, so it is
    // asked for here.
    DialogMask() = default;
    DialogMask(const DialogMask&) = default;

    static void Reflect(eng::reflect::TypeBuilder<DialogMask>& t);

    eng::ui::Image* MaskImage();
    void SetEventTarget(DialogBase* dialog) { target = eng::Ref<DialogBase>(dialog); }
    void OnPointerClick(eng::ui::PointerEventData& eventData) override;
    void OnClickMask();

  private:
    eng::Ref<eng::ui::Image> mask;
    eng::Ref<DialogBase> target;
};

// Registers the dialog types of this kit for templates (idempotent).
void RegisterTypes();

}  // namespace Brevik::Core::Dialog::UGUI
