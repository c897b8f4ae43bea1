#pragma once
// One player barred from a feature (the "black" arrays of the remote-configuration values
// "coupon_stop" and "chat_stop"), with the reason shown to that player in Korean, English
// and Japanese, and an optional end time.
#include <optional>
#include <string>

#include "data/game_define.h"
#include "foundation/util/date_time.h"
#include "platform/codec/fields.h"

namespace Brevik {

class BlackListEntry {
  public:
    struct DTO {
        std::string uid;
        std::string kr;
        std::string jp;
        std::string eng;
        // A date-time text; empty when the bar does not end.
        std::string endTime;
        bool operator==(const DTO&) const = default;
    };

    BlackListEntry() = default;
    // The end time is kept when `endTime` parses (Util::TryParseDateTime).
    explicit BlackListEntry(const DTO& dto);

    // The reason in the language (Japanese, Korean, otherwise English), fixed up.
    std::string GetReason(GameDefine::Language language) const;
    // In the player's language.
    std::string GetReason() const;
    std::string GetText() const { return GetReason(); }

    const std::string& GetUid() const { return uid_; }
    void SetUid(std::string uid) { uid_ = std::move(uid); }
    Util::DateTime GetEndTime() const { return endTime_; }
    void SetEndTime(Util::DateTime time) {
        endTime_ = time;
        hasEndTime_ = true;
    }
    bool HasEndTime() const { return hasEndTime_; }
    void SetHasEndTime(bool has) { hasEndTime_ = has; }

    // The end time written back as "yyyy-MM-ddTHH:mm:ss.fffffffZ" (empty without one).
    DTO ToDto() const;

  private:
    std::string uid_;
    std::string kr_;
    std::string eng_;
    std::string jp_;
    Util::DateTime endTime_ = Util::MinDateTime();
    bool hasEndTime_ = false;
};

constexpr auto EngFields(eng::codec::Tag<BlackListEntry::DTO>) {
    using D = BlackListEntry::DTO;
    using eng::codec::Member;
    return eng::codec::Fields(Member("uid", &D::uid), Member("kr", &D::kr), Member("jp", &D::jp),
                              Member("eng", &D::eng), Member("endTime", &D::endTime));
}

}  // namespace Brevik
