#pragma once
// One world-chat line: the text, the sender's app id ("gm" for an operator line), the
// sender's nickname (empty for an operator line), the monster shown beside the line and
// the send time in ticks. The database key is set by the chat channel after reading and
// is not part of the transfer object; a line read back carries no time.
#include <cstdint>
#include <string>

#include "platform/codec/fields.h"

namespace Brevik {

class ChatMessage {
  public:
    static constexpr const char* kOperatorUid = "gm";

    struct DTO {
        std::string uid;
        std::string msg;
        std::string nick;
        std::int32_t t_id = 0;
        std::int64_t ts = 0;
        bool operator==(const DTO&) const = default;
    };

    // A line to send now: an operator line (uid "gm", no nick) or the player's own (the
    // device's app id, given by the caller from AppUid, and the player's nickname). The
    // icon monster is the player's strongest one; the save model holds no monsters yet, so
    // it starts at 0 (SetIconMonsterIndex sets it).
    ChatMessage(std::string text, bool isOperator, std::string deviceAppUid);
    // A line with every field given.
    ChatMessage(std::string text, std::string uid, std::string nick, int iconMonsterIndex,
                std::int64_t ticks);
    // A line read back: uid, text, nick and icon copied; the time stays 0.
    explicit ChatMessage(const DTO& dto);

    DTO ToDto() const { return DTO{uid_, text_, nick_, iconMonster_, ticks_}; }

    const std::string& GetText() const { return text_; }
    const std::string& GetUid() const { return uid_; }
    const std::string& GetNick() const { return nick_; }
    int GetIconMonsterIndex() const { return iconMonster_; }
    void SetIconMonsterIndex(int index) { iconMonster_ = index; }
    std::int64_t GetTicks() const { return ticks_; }
    const std::string& GetKey() const { return key_; }
    void SetKey(std::string key) { key_ = std::move(key); }
    bool IsOperator() const { return uid_ == kOperatorUid; }
    // A notice the chat service made itself (never a line read from the channel).
    bool IsSystem() const { return system_; }
    void MarkSystem() { system_ = true; }

  private:
    std::string text_;
    std::string uid_;
    std::string nick_;
    std::int32_t iconMonster_ = 0;
    std::int64_t ticks_ = 0;
    std::string key_;
    bool system_ = false;
};

constexpr auto EngFields(eng::codec::Tag<ChatMessage::DTO>) {
    using D = ChatMessage::DTO;
    using eng::codec::Member;
    return eng::codec::Fields(Member("uid", &D::uid), Member("msg", &D::msg),
                              Member("nick", &D::nick), Member("t_id", &D::t_id),
                              Member("ts", &D::ts));
}

}  // namespace Brevik
