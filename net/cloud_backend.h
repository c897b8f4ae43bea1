#pragma once
// CloudBackend: the game's client of the cloud backend (sign-in, realtime database nodes,
// storage, remote configuration, analytics). Constructing it touches no network.
// Initialize() sets the backend up and completes on the frame loop; its failure reaches
// whoever awaits it. Frame-loop only.
#include "platform/task/task.h"

namespace Brevik {

class CloudBackend {
  public:
    CloudBackend() = default;
    CloudBackend(const CloudBackend&) = delete;
    CloudBackend& operator=(const CloudBackend&) = delete;

    eng::Task<> Initialize();
    bool IsInitialized() const { return initialized_; }

  private:
    bool initialized_ = false;
};

}  // namespace Brevik
