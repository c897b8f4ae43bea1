#include "net/chat_channel_service.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "app/app_uid.h"
#include "battle/battle_main.h"
#include "data/game_context.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "net/cloud_backend.h"
#include "platform/cloud/data_snapshot.h"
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

int CommonInt(GameDefine::CommonValueKey key, int fallback) {
    try {
        return GameContext::MasterDatabase().GetCommonInt(key, fallback);
    } catch (const std::exception& e) {
        Log()->warn("game constant {} unread: {}", static_cast<int>(key), e.what());
        return fallback;
    }
}

std::string SystemText(GameDefine::TextKey key) {
    try {
        return GameContext::LocalizeManager().GetSystemText(key);
    } catch (const std::exception& e) {
        Log()->warn("system text {} unread: {}", static_cast<int>(key), e.what());
        return {};
    }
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
    listener_ = {};
    session_.reset();
}

std::string ChatChannelService::GetChannelPath() const {
    return channelNode_ ? channelNode_->ToString() : std::string();
}

bool ChatChannelService::PanelShown() const {
    if (panelCheck_) return panelCheck_();
    const BattleMain* battle = BattleMain::Instance();
    return battle && battle->IsChatPanelShown();
}

void ChatChannelService::Append(ChatMessage line) {
    if (limit_ > 0 && lines_.size() >= limit_) lines_.erase(lines_.begin());
    lines_.push_back(std::move(line));
}

void ChatChannelService::AddSystemLine(int textKey, bool publish) {
    const std::string text = SystemText(static_cast<GameDefine::TextKey>(textKey));
    ChatMessage line(text, true, "");
    Append(line);
    if (publish) messages_.OnNext(line);
}

void ChatChannelService::AddNotices() {
    for (const auto key : {GameDefine::TextKey::CHAT_NOTICE_1, GameDefine::TextKey::CHAT_NOTICE_2}) {
        const std::string text = SystemText(key);
        if (!text.empty()) Append(ChatMessage(text, true, ""));
    }
}

void ChatChannelService::ResetMessages() {
    lines_.clear();
    AddNotices();
}

void ChatChannelService::BuildChannel() {
    ++builds_;
    built_ = true;
    const int limit = CommonInt(GameDefine::CommonValueKey::CHAT_LIMIT_LINE_COUNT, 100);
    limit_ = limit < 1 ? 1 : static_cast<std::size_t>(limit);
    ResetMessages();
    channel_ =
        "channel_" + std::to_string(CommonInt(GameDefine::CommonValueKey::CHAT_CHANNEL, 1));
    const int count = CommonInt(GameDefine::CommonValueKey::CHAT_GET_COUNT, 2);
    channelNode_ = GameContext::CloudBackend().GetChatChannelNode(channel_);
    query_.reset();
    if (channelNode_) query_ = channelNode_->LimitToLast(static_cast<std::size_t>(count < 1 ? 1 : count));
}

void ChatChannelService::Connect() {
    if (!built_ || !channelNode_) BuildChannel();
    if (!query_) return;  // no channel before the backend is ready
    if (!listening_) {
        // Children arrive on the backend's thread: read them there, handle them on the
        // frame loop, and drop what a later stop or the end of this service made stale.
        session_ = std::make_shared<int>(builds_);
        std::weak_ptr<int> session = session_;
        std::weak_ptr<eng::PostQueue> queue;
        if (eng::Runtime* runtime = eng::Runtime::Current()) queue = runtime->postQueue();
        listener_ = query_->AddChildAddedListener(
            [this, session, queue](const eng::cloud::DataSnapshot& child) {
                ChatMessage line("", false, "");
                if (!ReadMessage(child.value(), line)) return;
                line.SetKey(child.key());
                if (auto q = queue.lock())
                    q->Post([this, session, line = std::move(line)]() mutable {
                        if (session.lock()) OnChildAdded(std::move(line));
                    });
            },
            [](const eng::cloud::Error& error) {
                Log()->warn("the chat channel stopped: {}", error.message());
            });
        // The backend holds events while offline: stay online while listening.
        GameContext::CloudBackend().SetKeepOnline(true);
        AddSystemLine(static_cast<int>(GameDefine::TextKey::CHAT_CONNECTED), PanelShown());
    }
    listening_ = true;
}

void ChatChannelService::StopListening() {
    if (listening_) {
        listener_ = {};
        session_.reset();
        GameContext::CloudBackend().SetKeepOnline(false);
    }
    listening_ = false;
}

void ChatChannelService::Disconnect() {
    if (!listening_) return;
    StopListening();
    AddSystemLine(static_cast<int>(GameDefine::TextKey::CHAT_DISCONNECTED), PanelShown());
}

void ChatChannelService::ResetChannel() {
    ResetMessages();
    StopListening();
    BuildChannel();
}

void ChatChannelService::OnChildAdded(ChatMessage line) {
    if (muted_.count(line.GetUid())) return;
    if (!line.GetKey().empty()) {
        const bool seen = std::any_of(lines_.begin(), lines_.end(), [&](const ChatMessage& m) {
            return m.GetKey() == line.GetKey();
        });
        if (seen) return;
    }
    Append(line);
    messages_.OnNext(line);
}

void ChatChannelService::SendMessage(const std::string& text) {
    if (text.empty() || !channelNode_) return;
    GameContext::CloudBackend().PostChatMessage(*channelNode_, text);
}

void ChatChannelService::ReportMessage(const ChatMessage& line) {
    GameContext::CloudBackend().SaveChatReport(line, [](bool ok) {
        GameContext::DialogManager().ShowOk(ok ? GameDefine::TextKey::REPORT_COMPLETE
                                               : GameDefine::TextKey::MSG_ERROR_EXECUTE);
    });
}

void ChatChannelService::MuteUser(const ChatMessage& line) {
    if (line.GetUid().empty()) return;
    muted_.try_emplace(line.GetUid(), line);
}

void ChatChannelService::UnmuteUser(const ChatMessage& line) {
    muted_.erase(line.GetUid());
}

}  // namespace Brevik
