#pragma once
// NetworkLoadingIndicator: the one overlay shown while the game waits for the network,
// made from "Common/NetworkLoading" at the first Show and kept across scene loads. It
// counts no users: the first Hide hides it. Frame-loop only.
#include "foundation/util/disposable_lock.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace Brevik {

class NetworkLoadingIndicator {
  public:
    static constexpr const char* kTemplate = "Common/NetworkLoading";

    void Show();
    // Does nothing before any Show.
    void Hide();
    bool IsShowing() const;
    Util::DisposableLock Lock() { return Util::DisposableLock(*this); }

  private:
    eng::Ref<eng::GameObject> overlay;
};

}  // namespace Brevik
