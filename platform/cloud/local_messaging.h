#pragma once
// The local backend's push messaging: a token made once per device folder
// ("<folder>/device/messaging.json") and messages that tests or tools deliver.
// Messages that arrive before a message hook is set wait for it.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/cloud/dispatcher.h"
#include "platform/cloud/messaging.h"

namespace eng::cloud {

class LocalMessaging final : public Messaging {
  public:
    LocalMessaging(std::filesystem::path file, std::shared_ptr<Dispatcher> dispatcher,
                   std::uint64_t seed);

    void SetTokenHook(std::function<void(const std::string&)> hook) override;
    void SetMessageHook(std::function<void(const PushMessage&)> hook) override;

    void Deliver(PushMessage message);
    // A new token, handed to the token hook.
    void RefreshToken();
    std::string token() const;

  private:
    std::string NewToken();
    void Save() const;  // under the lock
    void HandToken();   // under the lock

    std::filesystem::path file_;
    std::shared_ptr<Dispatcher> dispatcher_;
    mutable std::mutex mutex_;
    std::mt19937_64 random_;
    std::string token_;
    std::shared_ptr<std::function<void(const std::string&)>> tokenHook_;
    std::shared_ptr<std::function<void(const PushMessage&)>> messageHook_;
    std::vector<PushMessage> waiting_;
};

}  // namespace eng::cloud
