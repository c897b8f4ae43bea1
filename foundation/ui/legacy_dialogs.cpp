/*
 * Fills in the older kit's message boxes and passes taps on their backdrop to a dialog. Reflect
 * ties each label field to a name, Init resolves that binding and then writes the message, and the
 * yes/no box keeps its call-back until an answer is given.
 */
#include "foundation/ui/legacy_dialogs.h"

#include "foundation/ui/legacy_widget_finder.h"
#include "foundation/util/ui_binder.h"
#include "platform/core/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/widgets/widget.h"
#include "platform/widgets/widget_tools.h"

namespace Brevik::Core::Dialog::Legacy {

using eng::reflect::Bind;

void DefaultOk::Reflect(eng::reflect::TypeBuilder<DefaultOk>& t) {
    t.Base<DialogBase>().Field("lbl_desc", &DefaultOk::lbl_desc, Bind("lbl_desc"));
}

void DefaultOk::Init(std::string_view message) {
    // Binding has to come first, because lbl_desc is read right after it. If the label is still
    // unset, SetText logs that and the box opens without its message.
    Util::UiBinder::BindComponents(*this);
    Core::Legacy::LegacyWidgetFinder::SetText(lbl_desc.get(), message);
}

void DefaultYesNo::Reflect(eng::reflect::TypeBuilder<DefaultYesNo>& t) {
    t.Base<DialogBase>().Field("lbl_desc", &DefaultYesNo::lbl_desc, Bind("lbl_desc"));
}

void DefaultYesNo::Init(std::string_view message, std::function<void(bool)> cb) {
    Util::UiBinder::BindComponents(*this);
    callback = std::move(cb);
    Core::Legacy::LegacyWidgetFinder::SetText(lbl_desc.get(), message);
}

void DefaultYesNo::OnBackButtonClickForAndroid() {
    // A second key press during the close animation must not answer again.
    if (isClosing) return;
    if (callback) callback(false);
    Close(true);
}

void DialogMask::Reflect(eng::reflect::TypeBuilder<DialogMask>& t) {
    t.Field("target", &DialogMask::target);
}

eng::widgets::Texture* DialogMask::MaskTexture() const {
    // Null when the mask has no game object or that object has no Texture, so callers must check.
    return gameObject() ? gameObject()->GetComponent<eng::widgets::Texture>() : nullptr;
}

void DialogMask::OnPointerClick(eng::ui::PointerEventData&) {
    // With no target, or one already destroyed, the tap does nothing.
    if (DialogBase* d = target.get()) d->OnMaskClicked();
}

void RegisterTypes() {
    eng::widgets::RegisterTypes();
    using eng::reflect::Registry;
    Registry::Register<DialogBase>("DialogBase");
    Registry::Register<DefaultOk>("LegacyDefaultOk");
    Registry::Register<DefaultYesNo>("LegacyDefaultYesNo");
    Registry::Register<DialogMask>("LegacyDialogMask");
}

}  // namespace Brevik::Core::Dialog::Legacy
