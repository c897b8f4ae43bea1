#include "dialogs/toggle_button.h"

#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/core/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Brevik {

using eng::reflect::Bind;

ToggleButton::ToggleButton() : onToggle_(std::make_unique<eng::rx::Subject<bool>>()) {}
// A copy is a widget of its own: its own stream, bound again on its own children.
ToggleButton::ToggleButton(const ToggleButton& other)
    : eng::Behaviour(other),
      state_(other.state_),
      onToggle_(std::make_unique<eng::rx::Subject<bool>>()) {}
ToggleButton::~ToggleButton() = default;

void ToggleButton::Reflect(eng::reflect::TypeBuilder<ToggleButton>& t) {
    t.Field("text", &ToggleButton::text, Bind("text"))
        .Field("on", &ToggleButton::on, Bind("on"))
        .Field("off", &ToggleButton::off, Bind("off"))
        .Field("button", &ToggleButton::button, Bind("button"));
}

void ToggleButton::RegisterType() {
    eng::reflect::Registry::Register<ToggleButton>("ToggleButton");
}

void ToggleButton::Awake() {
    BindOnce();
}

void ToggleButton::BindOnce() {
    if (bound_) return;
    Util::UiBinder::BindComponents(*this);
    // Until the children are there (a widget being built), binding waits for the next call.
    if (!button) return;
    bound_ = true;
    eng::Ref<ToggleButton> self(this);
    Util::UiUtil::SetOnClick(button.get(), [self] {
        if (self) self->OnClicked();
    });
}

void ToggleButton::SetData(std::string_view label, bool state) {
    BindOnce();
    if (text) text->SetText(std::string(label));
    onToggle_ = std::make_unique<eng::rx::Subject<bool>>();
    SetState(state);
}

void ToggleButton::SetState(bool state) {
    state_ = state;
    if (on) on->gameObject()->SetActive(state);
    if (off) off->gameObject()->SetActive(!state);
    onToggle_->OnNext(state);
}

}  // namespace Brevik
