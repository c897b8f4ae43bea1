/*
 * Keeps a push token in a file and passes it, and delivered messages, to the application's hooks.
 * The constructor reuses the stored token or makes a new one; later calls work under one mutex. A
 * hook is not called directly: a request is submitted to the dispatcher, which then hands over a
 * closure with its own copies of hook and data. Messages delivered without a hook collect in
 * waiting_ until SetMessageHook submits them.
 */
#include "platform/cloud/local_messaging.h"

#include <nlohmann/json.hpp>

#include "platform/codec/json_limits.h"
#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"

namespace eng::cloud {

LocalMessaging::LocalMessaging(std::filesystem::path file, std::shared_ptr<Dispatcher> dispatcher,
                               std::uint64_t seed)
    : file_(std::move(file)),
      dispatcher_(std::move(dispatcher)),
      random_(seed ? seed ^ 0x9e3779b97f4a7c15ull : std::random_device{}()) {
    try {
        // A file that is missing, malformed or without a text token leaves token_ empty, and so
        // leads to a new token below.
        if (auto bytes = storage::ReadFile(file_, codec::kMaxJsonBytes)) {
            auto j = codec::ParseJsonOrDiscarded(*bytes);
            if (j.is_object() && j.contains("token") && j["token"].is_string()) {
                token_ = j["token"].get<std::string>();
            }
        }
    } catch (const storage::StorageError& e) {
        log::Get("Cloud")->warn("the messaging token cannot be read: {}", e.what());
    }
    if (token_.empty()) {
        token_ = NewToken();
        Save();
    }
}

std::string LocalMessaging::NewToken() {
    static constexpr char kChars[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string t(64, 'A');
    // The alphabet has 64 characters, so the remainder is always a valid index; 62 picks '-' and
    // 63 picks '_'.
    for (char& c : t) c = kChars[random_() % 64];
    return t;
}

// After a failed write the token still serves this run, but the next start reads whatever the file
// held before.
void LocalMessaging::Save() const {
    try {
        storage::EnsureFolder(file_.parent_path());
        storage::WriteFileAtomic(file_, nlohmann::json{{"token", token_}}.dump());
    } catch (const storage::StorageError& e) {
        log::Get("Cloud")->warn("the messaging token is not kept: {}", e.what());
    }
}

// Must not lock, since the callers already hold mutex_. A hook replaced after the submit is still
// called for this request, because the closure shares ownership of it.
void LocalMessaging::HandToken() {
    if (!tokenHook_) return;
    auto dispatcher = dispatcher_;
    dispatcher_->Submit(Dispatcher::Channel::Other, 0,
                        [dispatcher, hook = tokenHook_, token = token_] {
                            dispatcher->Hand([hook, token] { (*hook)(token); });
                        });
}

void LocalMessaging::SetTokenHook(std::function<void(const std::string&)> hook) {
    std::lock_guard lock(mutex_);
    tokenHook_ =
        hook ? std::make_shared<std::function<void(const std::string&)>>(std::move(hook)) : nullptr;
    HandToken();
}

void LocalMessaging::SetMessageHook(std::function<void(const PushMessage&)> hook) {
    std::lock_guard lock(mutex_);
    messageHook_ =
        hook ? std::make_shared<std::function<void(const PushMessage&)>>(std::move(hook)) : nullptr;
    // Clearing the hook keeps the waiting messages; the next hook's requests are submitted in
    // order of arrival.
    if (!messageHook_) return;
    for (auto& m : waiting_) {
        auto dispatcher = dispatcher_;
        dispatcher_->Submit(Dispatcher::Channel::Other, 0, [dispatcher, hook = messageHook_, m] {
            dispatcher->Hand([hook, m] { (*hook)(m); });
        });
    }
    waiting_.clear();
}

void LocalMessaging::Deliver(PushMessage message) {
    std::lock_guard lock(mutex_);
    if (!messageHook_) {
        waiting_.push_back(std::move(message));
        return;
    }
    auto dispatcher = dispatcher_;
    dispatcher_->Submit(Dispatcher::Channel::Other, 0,
                        [dispatcher, hook = messageHook_, m = std::move(message)] {
                            dispatcher->Hand([hook, m] { (*hook)(m); });
                        });
}

void LocalMessaging::RefreshToken() {
    std::lock_guard lock(mutex_);
    token_ = NewToken();
    Save();
    HandToken();
}

std::string LocalMessaging::token() const {
    std::lock_guard lock(mutex_);
    return token_;
}

}  // namespace eng::cloud
