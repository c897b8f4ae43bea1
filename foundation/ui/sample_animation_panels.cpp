#include "foundation/ui/sample_animation_panels.h"

#include "platform/reflect/registry.h"

namespace Brevik::Common {

void SampleStartPanel::RegisterType() {
    eng::reflect::Registry::Register<SampleStartPanel>("SampleStartPanel");
}

eng::Routine SampleStartPanel::Init(int arg) {
    lastArg = arg;
    ++inits;
    co_return;
}

eng::Routine SampleStartPanel::HideProcess() {
    ++hides;
    co_return;
}

void SampleNextPanel::RegisterType() {
    eng::reflect::Registry::Register<SampleNextPanel>("SampleNextPanel");
}

eng::Routine SampleNextPanel::Init(eng::Ref<eng::GameObject> arg) {
    lastArg = arg;
    ++inits;
    co_return;
}

eng::Routine SampleNextPanel::HideProcess() {
    ++hides;
    co_return;
}

}  // namespace Brevik::Common
