#include "net/cloud_backend.h"

namespace Brevik {

eng::Task<> CloudBackend::Initialize() {
    // The dependency check, sign-in and database root come with the backend client itself;
    // until then there is nothing to wait for.
    initialized_ = true;
    co_return;
}

}  // namespace Brevik
