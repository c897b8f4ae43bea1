#pragma once
// ChatChannelService: the world chat's channel as the rest of the game sees it: the stream
// of new messages, the messages heard since the channel was opened, and Restart (a new
// language or a new channel constant). Listening to the backend comes with the chat
// client; until then a restart only names the channel and empties the list, and Receive
// hands a message in (tests, the operator's lines). Frame-loop only.
#include <string>
#include <vector>

#include "data/chat_message.h"
#include "platform/rx/subject.h"

namespace Brevik {

class ChatChannelService {
  public:
    static constexpr const char* kChannelPrefix = "channel_";

    // Stops listening, empties the messages, opens "channel_<CHAT_CHANNEL>" (default 1)
    // for its last CHAT_GET_COUNT messages (default 2).
    void Restart();

    void Receive(const ChatMessage& message);

    eng::rx::Observable<ChatMessage> GetMessageStream() const { return messages_; }
    const std::vector<ChatMessage>& GetMessages() const { return list_; }
    // Empty until the first Restart.
    const std::string& GetChannel() const { return channel_; }
    int GetFetchLimit() const { return limit_; }
    int GetRestartCount() const { return restarts_; }

  private:
    eng::rx::Subject<ChatMessage> messages_;
    std::vector<ChatMessage> list_;
    std::string channel_;
    int limit_ = 0;
    int restarts_ = 0;
};

}  // namespace Brevik
