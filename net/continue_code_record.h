#pragma once
// ContinueCodeRecord: a continuation code as kept under "data_continue/<code>": the code
// (a push key), the app uid of the device that made it and its creation time (ticks of
// the server time). Transfer form {"uid", "code", "ts"}.
#include <cstdint>
#include <string>

#include "foundation/util/date_time.h"
#include "platform/codec/fields.h"

namespace Brevik {

class ContinueCodeRecord {
  public:
    struct DTO {
        std::string uid;
        std::string code;
        std::int64_t ts = 0;
        bool operator==(const DTO&) const = default;
    };

    explicit ContinueCodeRecord(const DTO& dto);

    const std::string& GetCode() const { return code_; }
    const std::string& GetUid() const { return uid_; }
    // UTC; the zero date-time for a stamp out of range.
    Util::DateTime GetCreatedAt() const { return created_; }

  private:
    std::string code_;
    std::string uid_;
    Util::DateTime created_;
};

constexpr auto EngFields(eng::codec::Tag<ContinueCodeRecord::DTO>) {
    using D = ContinueCodeRecord::DTO;
    using eng::codec::Member;
    return eng::codec::Fields(Member("uid", &D::uid), Member("code", &D::code),
                              Member("ts", &D::ts));
}

}  // namespace Brevik
