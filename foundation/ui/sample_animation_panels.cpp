/*
 * Two example panels that lead to each other through their buttons. Init records its argument,
 * counts the call, binds the button and sets a click handler that asks for the other panel;
 * HideProcess counts and waits for the next frame.
 */
#include "foundation/ui/sample_animation_panels.h"

#include "foundation/util/ui_binder.h"
#include "platform/reflect/registry.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/widget_tools.h"

namespace Brevik::Common {

using eng::reflect::Bind;

void SampleStartPanel::RegisterType() {
    eng::widgets::RegisterTypes();  // the buttons of the templates
    eng::reflect::Registry::Register<SampleStartPanel>("SampleStartPanel");
}

void SampleStartPanel::Reflect(eng::reflect::TypeBuilder<SampleStartPanel>& t) {
    t.Field("nextbutton", &SampleStartPanel::nextbutton, Bind("nextbutton", true, false));
}

eng::Routine SampleStartPanel::Init(int arg) {
    lastArg = arg;
    ++inits;
    Util::UiBinder::BindComponents(*this);
    if (nextbutton) {
        // The handler holds a reference instead of a bare this, so a click that arrives after the
        // panel is destroyed does nothing.
        eng::Ref<SampleStartPanel> self(this);
        nextbutton->onClick().Set([self] {
            if (self) self->NextPanelFromTemplate<SampleNextPanel>(eng::Ref<eng::GameObject>());
        });
    }
    co_return;
}

eng::Routine SampleStartPanel::HideProcess() {
    ++hides;
    co_await eng::NextFrame();
}

void SampleNextPanel::RegisterType() {
    eng::widgets::RegisterTypes();
    eng::reflect::Registry::Register<SampleNextPanel>("SampleNextPanel");
}

void SampleNextPanel::Reflect(eng::reflect::TypeBuilder<SampleNextPanel>& t) {
    t.Field("backbutton", &SampleNextPanel::backbutton, Bind("backbutton", true, false));
}

eng::Routine SampleNextPanel::Init(eng::Ref<eng::GameObject> arg) {
    lastArg = arg;
    ++inits;
    Util::UiBinder::BindComponents(*this);
    // Without a bound button Init still completes, and the panel merely has no way back.
    if (backbutton) {
        eng::Ref<SampleNextPanel> self(this);
        backbutton->onClick().Set([self] {
            // Passes 0 as the start panel's int argument; the way here passes an empty object
            // reference.
            if (self) self->NextPanelFromSceneObject<SampleStartPanel>(0);
        });
    }
    co_return;
}

eng::Routine SampleNextPanel::HideProcess() {
    ++hides;
    co_await eng::NextFrame();
}

}  // namespace Brevik::Common
