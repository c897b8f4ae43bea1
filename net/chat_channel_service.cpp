#include "net/chat_channel_service.h"

#include <limits>

#include "data/game_context.h"
#include "data/master_database.h"
#include "net/cloud_backend.h"
#include "platform/cloud/backend.h"
#include "platform/cloud/data_snapshot.h"
#include "platform/cloud/database.h"
#include "platform/log/log.h"
#include "platform/runtime/post_queue.h"
#include "platform/runtime/runtime.h"

namespace Brevik {

namespace {

auto Log() {
    return eng::log::Get("Chat");
}

bool Text(const nlohmann::json& value, const char* key, std::string& out, bool required) {
    const auto it = value.find(key);
    if (it == value.end()) return !required;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return out.size() <= ChatChannelService::kMaxText;
}

}  // namespace

bool ChatChannelService::ReadMessage(const nlohmann::json& value, ChatMessage& out) {
    ChatMessage::DTO dto;
    bool ok = value.is_object() && Text(value, "msg", dto.msg, true) &&
              Text(value, "uid", dto.uid, true) && Text(value, "nick", dto.nick, false);
    if (ok) {
        if (const auto it = value.find("t_id"); it != value.end()) {
            ok = it->is_number_integer() && it->get<long long>() >= 0 &&
                 it->get<long long>() <= std::numeric_limits<std::int32_t>::max();
            if (ok) dto.t_id = it->get<std::int32_t>();
        }
    }
    if (!ok) {
        Log()->warn("a chat child that is no chat line was dropped");
        return false;
    }
    out = ChatMessage(dto);
    return true;
}

ChatChannelService::~ChatChannelService() {
    Stop();
}

void ChatChannelService::Stop() {
    listener_ = {};
    session_.reset();
}

void ChatChannelService::Receive(const ChatMessage& message) {
    list_.push_back(message);
    messages_.OnNext(message);
}

void ChatChannelService::Restart() {
    Stop();
    ++restarts_;
    list_.clear();
    const auto& db = GameContext::MasterDatabase();
    channel_ =
        "channel_" + std::to_string(db.GetCommonInt(GameDefine::CommonValueKey::CHAT_CHANNEL, 1));
    const int count = db.GetCommonInt(GameDefine::CommonValueKey::CHAT_GET_COUNT, 2);
    limit_ = count < 1 ? 1 : count;
    auto* backend = GameContext::CloudBackend().GetBackend();
    if (!backend) return;
    // Children arrive on the backend's thread: read them there, publish on the frame loop,
    // and drop what a later Stop, Restart or the end of this service has made stale.
    session_ = std::make_shared<int>(restarts_);
    std::weak_ptr<int> session = session_;
    std::weak_ptr<eng::PostQueue> queue;
    if (eng::Runtime* runtime = eng::Runtime::Current()) queue = runtime->postQueue();
    listener_ = backend->Database()
                    .GetReference(channel_)
                    .LimitToLast(static_cast<std::size_t>(limit_))
                    .AddChildAddedListener(
                        [this, session, queue](const eng::cloud::DataSnapshot& child) {
                            ChatMessage message("", false, "");
                            if (!ReadMessage(child.value(), message)) return;
                            message.SetKey(child.key());
                            if (auto q = queue.lock())
                                q->Post([this, session, message] {
                                    if (session.lock()) Receive(message);
                                });
                        },
                        [](const eng::cloud::Error& error) {
                            Log()->warn("the chat channel stopped: {}", error.message());
                        });
}

}  // namespace Brevik
