#pragma once
// ChatChannelService: the world chat's client side. It listens to the newest children of
// "chat/<language>/channel_<CHAT_CHANNEL>" (the last CHAT_GET_COUNT first, then each new
// one), keeps the lines in a list bounded by CHAT_LIMIT_LINE_COUNT (oldest out first),
// publishes each new line on its stream, posts the player's lines, reports a line and keeps
// the muted senders for the run (a language change keeps them). A line whose key is already
// listed, or from a muted sender, is dropped.
// Children are outside input: one is skipped unless its key is a decimal tick count and its
// value an object with a `uid` (an app id, or "gm", which the backend keeps to operators),
// a `msg` of 1 to 100 characters, a `nick` of at most 32 and a `t_id` from 0 to 99,999;
// texts lose their control characters. The first skip of a connection is logged (naming
// the channel, never the content), later ones are counted.
// The service's own notices are marked (ChatMessage::IsSystem).
// Connect builds the channel when none is built and listens, holding the backend's
// connection online (CloudBackend::SetKeepOnline) until Disconnect, StopListening or
// ResetChannel. ResetChannel (a language change) rebuilds the channel without connecting.
// The connected / disconnected lines are always listed but published only while a battle's
// chat panel is shown. Before the backend is ready there is no channel: Connect adds no
// line and does not listen, SendMessage does nothing. Children arrive on the backend's
// thread and are read and handled on the frame loop. Frame-loop only.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_chat_line.h"
#include "data/chat_message.h"
#include "platform/cloud/child_listener.h"
#include "platform/cloud/database.h"
#include "platform/rx/subject.h"

namespace Brevik {

class ChatChannelService final : public ChatMessageStream {
  public:
    // Bytes of a stored text read at all; then the character caps below.
    static constexpr std::size_t kMaxText = 1024;
    static constexpr std::size_t kMaxMessageChars = 100;
    static constexpr std::size_t kMaxNickChars = 32;
    static constexpr int kMaxIconMonsterIndex = 99'999;
    // Whether system lines may be published (a battle's chat panel is shown).
    using PanelCheck = std::function<bool()>;

    ChatChannelService() = default;
    ~ChatChannelService() override;
    ChatChannelService(const ChatChannelService&) = delete;
    ChatChannelService& operator=(const ChatChannelService&) = delete;

    eng::rx::Observable<ChatMessage> GetMessageStream() override { return messages_; }
    // Oldest first (a deque: the oldest leaves without moving the rest).
    const std::deque<ChatMessage>& GetMessages() const { return lines_; }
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
    // The same under the names the dialogs use.
    const std::map<std::string, ChatMessage>& GetMessagesByKey() const { return muted_; }
    void AddMessageByKey(const ChatMessage& line) { MuteUser(line); }
    void RemoveMessageByKey(const ChatMessage& line) { UnmuteUser(line); }

    bool IsListening() const { return listening_; }
    // "channel_<n>"; empty until the channel is first built.
    const std::string& GetChannel() const { return channel_; }
    // The channel node's path; empty while there is no node.
    std::string GetChannelPath() const;
    // How many times the channel was built.
    int GetRestartCount() const { return builds_; }

    // The child-added handler (frame loop): one more line of the channel.
    void OnChildAdded(ChatMessage line);
    // A stored child as it arrives (frame loop): read, then OnChildAdded, or skipped.
    void OnChild(const std::string& key, const nlohmann::json& value);
    // Children skipped since the service was made.
    std::size_t GetSkippedCount() const { return skipped_; }
    // A stored chat value as a line; false when it is none (`why` then says what is wrong,
    // never quoting the content).
    static bool ReadMessage(const nlohmann::json& value, ChatMessage& out,
                            std::string* why = nullptr);
    // ReadMessage, with the child's key, which must be a tick count.
    static bool ReadChild(const std::string& key, const nlohmann::json& value, ChatMessage& out,
                          std::string* why = nullptr);
    // A positive decimal tick count (at most the last representable instant), without sign
    // or leading zero.
    static bool IsTickKey(std::string_view key);
    // The number of characters of a UTF-8 text; nullopt when it is not UTF-8.
    static std::optional<std::size_t> CountChars(std::string_view text);
    // The text without its control characters (C0, DEL, C1); a UTF-8 text stays UTF-8.
    static std::string PlainText(std::string_view text);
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
    std::deque<ChatMessage> lines_;
    eng::rx::Subject<ChatMessage> messages_;
    std::map<std::string, ChatMessage> muted_;
    eng::cloud::ListenerRegistration listener_;
    // Alive while the current listener's deliveries may be handled.
    std::shared_ptr<int> session_;
    std::string channel_;
    int builds_ = 0;
    std::size_t limit_ = 100;
    std::size_t skipped_ = 0;
    std::size_t skippedHere_ = 0;  // since the last Connect
    PanelCheck panelCheck_;
};

}  // namespace Brevik
