#pragma once
// What the game service's client needs of the network-error dialog, which it opens by
// template name ("Dialog/UGUI/dlg_network_error"): the dialog's class lives above it.
#include <functional>
#include <string>

namespace Brevik::Network {

class INetworkErrorDialog {
  public:
    static constexpr const char* kDialogName = "dlg_network_error";
    virtual ~INetworkErrorDialog() = default;
    // retry: repeats the failed send; key: the send's key; goTitle: cancel moves to the
    // title scene (from the second failure of one key on).
    virtual void SetRetryInfo(std::function<void()> retry, std::string key, bool goTitle) = 0;
};

}  // namespace Brevik::Network
