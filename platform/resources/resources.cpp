#include "platform/resources/resources.h"

#include <stdexcept>

#include "platform/runtime/runtime.h"

namespace eng {

ResourceSystem& Resources::Current() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) throw std::logic_error("Resources used without a Runtime on this thread");
    return runtime->Service<ResourceSystem>();
}

}  // namespace eng
