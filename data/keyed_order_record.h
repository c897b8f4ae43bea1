#pragma once
// One completed real-money purchase (save list "iap"): the product's purchase key, the
// store's order id and when it was recorded (UTC, saved as ticks).
#include <cstdint>
#include <string>

#include "foundation/util/date_time.h"
#include "platform/codec/fields.h"

namespace Brevik {

class KeyedOrderRecord {
  public:
    struct DTO {
        std::string key;
        std::string order;
        std::int64_t ts = 0;
        bool operator==(const DTO&) const = default;
    };

    KeyedOrderRecord(std::string key, Util::DateTime time, std::string order)
        : key_(std::move(key)), order_(std::move(order)), time_(time) {}
    // Ticks that are no date-time (a damaged save) read as the zero date-time, logged.
    explicit KeyedOrderRecord(const DTO& dto);

    const std::string& GetKey() const { return key_; }
    const std::string& GetOrder() const { return order_; }
    Util::DateTime GetTime() const { return time_; }
    void SetTime(Util::DateTime time) { time_ = time; }

    DTO ToDto() const { return DTO{key_, order_, Util::ToTicks(time_)}; }

  private:
    std::string key_;
    std::string order_;
    Util::DateTime time_ = Util::MinDateTime();
};

constexpr auto EngFields(eng::codec::Tag<KeyedOrderRecord::DTO>) {
    using D = KeyedOrderRecord::DTO;
    using eng::codec::Member;
    return eng::codec::Fields(Member("key", &D::key), Member("order", &D::order),
                              Member("ts", &D::ts));
}

}  // namespace Brevik
