#pragma once
// ChatChannelService: the world chat read from the cloud backend's database. Restart stops
// listening, empties the message list and listens to "channel_<CHAT_CHANNEL>" (game
// constant, 1), the last CHAT_GET_COUNT (2) messages first, then each new one. A child that
// is not a chat line (not an object, texts too long, a number out of range) is dropped and
// logged. Messages are published on the frame loop. Without a backend it listens to nothing.
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_chat_line.h"
#include "data/chat_message.h"
#include "platform/cloud/child_listener.h"
#include "platform/rx/subject.h"

namespace Brevik {

class ChatChannelService final : public ChatMessageStream {
  public:
    static constexpr std::size_t kMaxText = 1024;

    ChatChannelService() = default;
    ~ChatChannelService() override;
    ChatChannelService(const ChatChannelService&) = delete;
    ChatChannelService& operator=(const ChatChannelService&) = delete;

    eng::rx::Observable<ChatMessage> GetMessageStream() override { return messages_; }
    void Restart();
    void Stop();
    const std::vector<ChatMessage>& GetMessages() const { return list_; }
    // Empty until the first Restart.
    const std::string& GetChannel() const { return channel_; }
    // How many of the last messages a restart asks for.
    int GetFetchLimit() const { return limit_; }
    int GetRestartCount() const { return restarts_; }
    // One more message of the channel (the listener, tests, the operator's lines).
    void Receive(const ChatMessage& message);

    // A stored chat child as a message; false (logged) when it is none.
    static bool ReadMessage(const nlohmann::json& value, ChatMessage& out);

  private:
    eng::cloud::ListenerRegistration listener_;
    // Alive while the current listener's deliveries may be published.
    std::shared_ptr<int> session_;
    eng::rx::Subject<ChatMessage> messages_;
    std::vector<ChatMessage> list_;
    std::string channel_;
    int limit_ = 0;
    int restarts_ = 0;
};

}  // namespace Brevik
