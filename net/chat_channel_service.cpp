#include "net/chat_channel_service.h"

#include "data/game_context.h"
#include "data/master_database.h"

namespace Brevik {

void ChatChannelService::Restart() {
    list_.clear();
    const auto& db = GameContext::MasterDatabase();
    channel_ = kChannelPrefix +
               std::to_string(db.GetCommonInt(GameDefine::CommonValueKey::CHAT_CHANNEL, 1));
    limit_ = db.GetCommonInt(GameDefine::CommonValueKey::CHAT_GET_COUNT, 2);
    ++restarts_;
}

void ChatChannelService::Receive(const ChatMessage& message) {
    list_.push_back(message);
    messages_.OnNext(message);
}

}  // namespace Brevik
