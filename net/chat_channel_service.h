#pragma once
// ChatChannelService: the world chat's client side. It listens to the newest children of
// "chat/<language>/channel_<CHAT_CHANNEL>" (the last CHAT_GET_COUNT first, then each new
// one), keeps the lines in a list bounded by CHAT_LIMIT_LINE_COUNT (oldest out first),
// publishes each new line on its stream, posts the player's lines, reports a line and keeps
// the muted senders for the run. A line whose key is already listed, or from a muted
// sender, is dropped; a child that is no chat line (not an object, texts over 1 KB, a
// number out of range) is dropped and logged.
// Connect builds the channel when none is built and listens, holding the backend's
// connection online (CloudBackend::SetKeepOnline) until Disconnect, StopListening or
// ResetChannel. ResetChannel (a language change) rebuilds the channel without connecting.
// The connected / disconnected lines are always listed but published only while a battle's
// chat panel is shown. Before the backend is ready there is no channel: Connect adds no
// line and does not listen, SendMessage does nothing. Children arrive on the backend's
// thread and are handled on the frame loop. Frame-loop only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_chat_line.h"
#include "data/chat_message.h"
#include "platform/cloud/child_listener.h"
#include "platform/cloud/database.h"
#include "platform/rx/subject.h"

namespace Brevik {

class ChatChannelService final : public ChatMessageStream {
  public:
    static constexpr std::size_t kMaxText = 1024;
    // Whether system lines may be published (a battle's chat panel is shown).
    using PanelCheck = std::function<bool()>;

    ChatChannelService() = default;
    ~ChatChannelService() override;
    ChatChannelService(const ChatChannelService&) = delete;
    ChatChannelService& operator=(const ChatChannelService&) = delete;

    eng::rx::Observable<ChatMessage> GetMessageStream() override { return messages_; }
    const std::vector<ChatMessage>& GetMessages() const { return lines_; }
    const std::map<std::string, ChatMessage>& GetMutedUsers() const { return muted_; }

    void Connect();
    void Disconnect();
    void StopListening();
    void ResetChannel();
    void ResetMessages();
    // An empty text posts nothing.
    void SendMessage(const std::string& text);
    // Saves the report and shows REPORT_COMPLETE, or MSG_ERROR_EXECUTE when it failed.
    void ReportMessage(const ChatMessage& line);
    void MuteUser(const ChatMessage& line);
    void UnmuteUser(const ChatMessage& line);

    bool IsListening() const { return listening_; }
    // "channel_<n>"; empty until the channel is first built.
    const std::string& GetChannel() const { return channel_; }
    // The channel node's path; empty while there is no node.
    std::string GetChannelPath() const;
    // How many times the channel was built.
    int GetRestartCount() const { return builds_; }

    // The child-added handler (frame loop): one more line of the channel.
    void OnChildAdded(ChatMessage line);
    // A stored chat child as a line; false (logged) when it is none.
    static bool ReadMessage(const nlohmann::json& value, ChatMessage& out);
    // Replaces the battle chat panel check (tests).
    void SetPanelCheck(PanelCheck check) { panelCheck_ = std::move(check); }

  private:
    void BuildChannel();
    void AddNotices();
    void AddSystemLine(int textKey, bool publish);
    void Append(ChatMessage line);
    bool PanelShown() const;

    bool listening_ = false;
    std::optional<eng::cloud::DatabaseReference> channelNode_;
    std::optional<eng::cloud::Query> query_;
    bool built_ = false;
    std::vector<ChatMessage> lines_;
    eng::rx::Subject<ChatMessage> messages_;
    std::map<std::string, ChatMessage> muted_;
    eng::cloud::ListenerRegistration listener_;
    // Alive while the current listener's deliveries may be handled.
    std::shared_ptr<int> session_;
    std::string channel_;
    int builds_ = 0;
    std::size_t limit_ = 100;
    PanelCheck panelCheck_;
};

}  // namespace Brevik
