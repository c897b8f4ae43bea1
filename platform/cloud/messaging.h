#pragma once
// Push messaging: the device's registration token and incoming messages. Hooks run
// through the backend's delivery policy; setting a hook replaces the previous one, and a
// token known already is handed to a new token hook.
#include <functional>
#include <map>
#include <string>

namespace eng::cloud {

struct PushMessage {
    std::string from;
    std::string messageId;
    std::string title;
    std::string body;
    std::map<std::string, std::string> data;
};

class Messaging {
  public:
    virtual ~Messaging() = default;

    virtual void SetTokenHook(std::function<void(const std::string& token)> hook) = 0;
    virtual void SetMessageHook(std::function<void(const PushMessage& message)> hook) = 0;
};

}  // namespace eng::cloud
