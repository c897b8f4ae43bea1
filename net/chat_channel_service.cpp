/*
 * Turns database children into chat lines and the player's input into posts. A child reaches the
 * listener set in Connect, is posted to the frame loop, checked by ReadChild in OnChild, filtered
 * in OnChildAdded, then listed and published. Connect relies on BuildChannel for the line limit,
 * the notices, the node and the query, and StopListening ends the session without which queued
 * deliveries are dropped. The text helpers share one UTF-8 decoder, so counting and cleaning agree
 * on what a character is.
 */
#include "net/chat_channel_service.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

#include "app/app_uid.h"
#include "battle/battle_main.h"
#include "data/game_context.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/date_time.h"
#include "foundation/util/log_channels.h"
#include "net/cloud_backend.h"
#include "platform/cloud/data_snapshot.h"
#include "platform/log/log.h"
#include "platform/runtime/post_queue.h"
#include "platform/runtime/runtime.h"

namespace Brevik {

namespace {

// A text member: absent (when allowed) or a UTF-8 text of at most `maxChars` characters
// once its control characters are gone. Sets `why` when it is not.
bool Text(const nlohmann::json& value, const char* key, std::size_t maxChars, bool required,
          std::string& out, std::string* why) {
    const auto fail = [&](const char* what) {
        if (why) *why = std::string(key) + what;
        return false;
    };
    const auto it = value.find(key);
    // An absent optional member leaves `out` as it was. An explicit null is not absent and fails
    // as no text.
    if (it == value.end()) return required ? fail(" is missing") : true;
    if (!it->is_string()) return fail(" is no text");
    const auto& raw = it->get_ref<const std::string&>();
    // The byte cap comes first, so an oversized text is never decoded. 100 characters take at most
    // 400 bytes, which leaves room for control characters that are removed below.
    if (raw.size() > ChatChannelService::kMaxText) return fail(" is too long");
    if (!ChatChannelService::CountChars(raw)) return fail(" is no UTF-8");
    out = ChatChannelService::PlainText(raw);
    // Counted after cleaning: 100 letters and 5 tabs pass as 100. The count has a value because
    // dropping whole sequences keeps the text well-formed.
    if (*ChatChannelService::CountChars(out) > maxChars) return fail(" is too long");
    return true;
}

// An unreadable constant yields the fallback, so a channel can still be built.
int CommonInt(GameDefine::CommonValueKey key, int fallback) {
    try {
        return GameContext::MasterDatabase().GetCommonInt(key, fallback);
    } catch (const std::exception& e) {
        ChatLog()->warn("game constant {} unread: {}", static_cast<int>(key), e.what());
        return fallback;
    }
}

std::string SystemText(GameDefine::TextKey key) {
    try {
        return GameContext::LocalizeManager().GetSystemText(key);
    } catch (const std::exception& e) {
        ChatLog()->warn("system text {} unread: {}", static_cast<int>(key), e.what());
        return {};
    }
}

}  // namespace

bool ChatChannelService::ReadMessage(const nlohmann::json& value, ChatMessage& out,
                                     std::string* why) {
    if (!value.is_object()) {
        if (why) *why = "the value is no object";
        return false;
    }
    ChatMessage::DTO dto;
    // The sender as written, never cleaned into another id; "gm" is the operator's, which
    // the backend lets no player write.
    const auto uid = value.find("uid");
    if (uid == value.end() || !uid->is_string() ||
        (uid->get_ref<const std::string&>() != ChatMessage::kOperatorUid &&
         !AppUid::IsValid(uid->get_ref<const std::string&>()))) {
        if (why) *why = "uid is no app id";
        return false;
    }
    dto.uid = uid->get<std::string>();
    if (!Text(value, "msg", kMaxMessageChars, true, dto.msg, why) ||
        !Text(value, "nick", kMaxNickChars, false, dto.nick, why))
        return false;
    // Also catches a text made only of control characters, such as a tab and a newline, which is
    // empty once cleaned.
    if (dto.msg.empty()) {
        if (why) *why = "msg is empty";
        return false;
    }
    if (const auto it = value.find("t_id"); it != value.end()) {
        // 5.0 is stored as a float and fails the integer test. An unsigned value beyond the signed
        // range turns negative in the conversion and fails the lower bound.
        if (!it->is_number_integer() || it->get<long long>() < 0 ||
            it->get<long long>() > kMaxIconMonsterIndex) {
            if (why) *why = "t_id is out of range";
            return false;
        }
        dto.t_id = static_cast<std::int32_t>(it->get<long long>());
    }
    // `out` is written only here, so a rejected value leaves the caller's line untouched.
    out = ChatMessage(dto);
    return true;
}

bool ChatChannelService::ReadChild(const std::string& key, const nlohmann::json& value,
                                   ChatMessage& out, std::string* why) {
    if (!IsTickKey(key)) {
        if (why) *why = "the key is no tick count";
        return false;
    }
    if (!ReadMessage(value, out, why)) return false;
    out.SetKey(key);
    return true;
}

bool ChatChannelService::IsTickKey(std::string_view key) {
    // At 19 digits the largest number is just under 10^19, below the 64-bit unsigned limit of
    // about 1.8 * 10^19, so the sum below cannot wrap before it is compared.
    if (key.empty() || key.size() > 19 || key.front() < '1' || key.front() > '9') return false;
    std::uint64_t n = 0;
    for (const char c : key) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return n <= static_cast<std::uint64_t>(Util::kMaxTicks);
}

namespace {

// The code point of the sequence at `i` and its length; 0 as length when it is no
// well-formed UTF-8 sequence (overlong forms, surrogates and values past U+10FFFF included).
std::pair<char32_t, std::size_t> Decode(std::string_view s, std::size_t i) {
    // Goes through unsigned char because a plain char may be signed, and bytes from 0x80 up would
    // then compare as negative.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return {c, 1};
    std::size_t len = 0;
    char32_t cp = 0;
    // Starts at C2 because C0 and C1 could only begin overlong forms of ASCII; two-byte sequences
    // therefore need no minimum check later.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
    } else {
        return {0, 0};
    }
    if (i + len > s.size()) return {0, 0};
    // Each continuation byte adds six bits: E2 82 AC starts with 2, becomes 0x82, then 0x20AC, the
    // euro sign.
    for (std::size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return {0, 0};
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return {0, 0};
    return {cp, len};
}

bool IsControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

}  // namespace

// Counts code points, not visible glyphs: a letter followed by a combining accent is two. An empty
// text gives 0, not nullopt.
std::optional<std::size_t> ChatChannelService::CountChars(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++n) {
        const auto [cp, len] = Decode(text, i);
        if (len == 0) return std::nullopt;
        i += len;
    }
    return n;
}

std::string ChatChannelService::PlainText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto [cp, len] = Decode(text, i);
        // A malformed byte is dropped alone, so decoding resumes at the very next byte. The step
        // is never 0, which keeps the loop moving.
        const std::size_t step = len == 0 ? 1 : len;
        if (len != 0 && !IsControl(cp)) out.append(text.substr(i, step));
        i += step;
    }
    return out;
}

// Once the session is gone, a delivery still waiting in the queue fails its lock and does not
// touch the destroyed service.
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

// Removing one line per added line is enough to hold the bound, since BuildChannel empties the
// list whenever it sets a new limit.
void ChatChannelService::Append(ChatMessage line) {
    if (limit_ > 0 && lines_.size() >= limit_) lines_.pop_front();
    lines_.push_back(std::move(line));
}

// Goes straight to Append, past the mute and duplicate checks, which are meant for channel
// children.
void ChatChannelService::AddSystemLine(int textKey, bool publish) {
    const std::string text = SystemText(static_cast<GameDefine::TextKey>(textKey));
    ChatMessage line(text, true, "");
    line.MarkSystem();
    Append(line);
    if (publish) messages_.OnNext(line);
}

// Notices are listed but not published, so a screen finds them through GetMessages and not on the
// stream. A text that could not be read is left out.
void ChatChannelService::AddNotices() {
    for (const auto key : {GameDefine::TextKey::CHAT_NOTICE_1, GameDefine::TextKey::CHAT_NOTICE_2}) {
        const std::string text = SystemText(key);
        if (text.empty()) continue;
        ChatMessage line(text, true, "");
        line.MarkSystem();
        Append(std::move(line));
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
    // Has to be set before ResetMessages, whose notices already pass through Append and its bound.
    limit_ = limit < 1 ? 1 : static_cast<std::size_t>(limit);
    ResetMessages();
    channel_ =
        "channel_" + std::to_string(CommonInt(GameDefine::CommonValueKey::CHAT_CHANNEL, 1));
    const int count = CommonInt(GameDefine::CommonValueKey::CHAT_GET_COUNT, 2);
    channelNode_ = GameContext::CloudBackend().GetChatChannelNode(channel_);
    // Without a node the query stays empty, which is how Connect learns that it cannot listen yet.
    query_.reset();
    if (channelNode_) query_ = channelNode_->LimitToLast(static_cast<std::size_t>(count < 1 ? 1 : count));
}

void ChatChannelService::Connect() {
    // A build made before the backend was ready left no node, so it is repeated here; that also
    // clears the listed lines.
    if (!built_ || !channelNode_) BuildChannel();
    if (!query_) return;  // no channel before the backend is ready
    if (!listening_) {
        // Children arrive on the backend's thread: read them there, handle them on the
        // frame loop, and drop what a later stop or the end of this service made stale.
        session_ = std::make_shared<int>(builds_);
        // The callbacks hold weak pointers only: they keep neither the session nor the queue
        // alive. With no runtime the queue pointer stays empty and children are dropped.
        std::weak_ptr<int> session = session_;
        std::weak_ptr<eng::PostQueue> queue;
        if (eng::Runtime* runtime = eng::Runtime::Current()) queue = runtime->postQueue();
        listener_ = query_->AddChildAddedListener(
            [this, session, queue](const eng::cloud::DataSnapshot& child) {
                if (auto q = queue.lock())
                    q->Post([this, session, key = child.key(), value = child.value()] {
                        // Tested when the task runs, not when it is posted, because the listener
                        // may have been stopped in between.
                        if (session.lock()) OnChild(key, value);
                    });
            },
            [](const eng::cloud::Error& error) {
                ChatLog()->warn("the chat channel stopped: {}", error.message());
            });
        // The backend holds events while offline: stay online while listening.
        GameContext::CloudBackend().SetKeepOnline(true);
        skippedHere_ = 0;
        AddSystemLine(static_cast<int>(GameDefine::TextKey::CHAT_CONNECTED), PanelShown());
    }
    listening_ = true;
}

void ChatChannelService::StopListening() {
    if (listening_) {
        listener_ = {};
        session_.reset();
        GameContext::CloudBackend().SetKeepOnline(false);
        // The first skip was already logged by OnChild, so a summary is due only from the second
        // on.
        if (skippedHere_ > 1)
            ChatLog()->warn("chat channel '{}': {} children skipped while listening",
                            GetChannelPath(), skippedHere_);
        skippedHere_ = 0;
    }
    listening_ = false;
}

// Unlike StopListening this also lists the disconnected line; the early return keeps a repeated
// call from adding it twice.
void ChatChannelService::Disconnect() {
    if (!listening_) return;
    StopListening();
    AddSystemLine(static_cast<int>(GameDefine::TextKey::CHAT_DISCONNECTED), PanelShown());
}

void ChatChannelService::ResetChannel() {
    ResetMessages();
    // Must precede the rebuild: its log line names the channel through channelNode_, which
    // BuildChannel replaces, and a later Connect registers on the new query only when listening_
    // is false.
    StopListening();
    BuildChannel();
}

void ChatChannelService::OnChild(const std::string& key, const nlohmann::json& value) {
    ChatMessage line("", false, "");
    std::string why;
    if (ReadChild(key, value, line, &why)) {
        OnChildAdded(std::move(line));
        return;
    }
    ++skipped_;
    // One line per connection: a peer writing junk cannot flood the log.
    if (++skippedHere_ == 1)
        ChatLog()->warn("chat channel '{}': a child was skipped ({}); later ones are counted",
                        GetChannelPath(), why);
}

void ChatChannelService::OnChildAdded(ChatMessage line) {
    // Affects lines arriving from now on; those already listed from a muted sender stay.
    if (muted_.count(line.GetUid())) return;
    if (!line.GetKey().empty()) {
        // A new connection delivers the newest children again, and this scan drops those still
        // listed. A key whose line has left the list is no longer known.
        const bool seen = std::any_of(lines_.begin(), lines_.end(), [&](const ChatMessage& m) {
            return m.GetKey() == line.GetKey();
        });
        if (seen) return;
    }
    Append(line);
    messages_.OnNext(line);
}

void ChatChannelService::SendMessage(const std::string& text) {
    // Malformed text is refused before cleaning, since PlainText would quietly strip the broken
    // bytes and send the rest.
    if (!channelNode_ || !CountChars(text)) return;
    // What the backend would refuse is not sent.
    std::string plain = PlainText(text);
    const std::size_t chars = *CountChars(plain);
    if (chars == 0) return;
    if (chars > kMaxMessageChars) {
        ChatLog()->warn("a chat line of {} characters was not sent (at most {})", chars,
                        kMaxMessageChars);
        return;
    }
    // Nothing is listed here; channel lines enter the list only through OnChildAdded.
    GameContext::CloudBackend().PostChatMessage(*channelNode_, std::move(plain));
}

void ChatChannelService::ReportMessage(const ChatMessage& line) {
    // The callback captures nothing of this service, so it does not depend on the service still
    // existing when the answer comes.
    GameContext::CloudBackend().SaveChatReport(line, [](bool ok) {
        GameContext::DialogManager().ShowOk(ok ? GameDefine::TextKey::REPORT_COMPLETE
                                               : GameDefine::TextKey::MSG_ERROR_EXECUTE);
    });
}

void ChatChannelService::MuteUser(const ChatMessage& line) {
    if (line.GetUid().empty()) return;
    // A second mute of the same sender keeps the line stored first.
    muted_.try_emplace(line.GetUid(), line);
}

void ChatChannelService::UnmuteUser(const ChatMessage& line) {
    muted_.erase(line.GetUid());
}

}  // namespace Brevik
