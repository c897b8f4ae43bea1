#pragma once
// The local service's data folder:
//   server.json       settings (token, AES key text, reply zone); secrets never printed
//   coupons.json      {"coupons": [{"code", "gems", "from", "to"}]}, UTC times
//                     "YYYY-MM-DDTHH:MM:SSZ", from inclusive, to exclusive
//   coupon_uses.json  {"uses": [{"deviceId", "coupon_id", "requestId", "gem", "at"}]},
//                     written atomically and durably before each reply that adds one
// A file that is missing (coupon_uses.json may be) or does not read is a DataError naming
// it; nothing is written over it.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/time/time_zone_code.h"

namespace Brevik::Server {

class DataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ServerSettings {
    std::string token;
    // 16 characters, or empty: encrypted packets are refused then.
    std::string aesKey;
    TimeZoneCode replyZone = TimeZoneCode::UTC;
};

struct Coupon {
    std::string code;
    int gems = 0;
    std::int64_t from = 0;  // Unix seconds, inclusive
    std::int64_t to = 0;    // exclusive
};

struct CouponUse {
    std::string deviceId;
    std::string couponId;
    std::string requestId;
    int gem = 0;
    std::int64_t at = 0;
};

// "YYYY-MM-DDTHH:MM:SSZ" to Unix seconds; nullopt for anything else.
std::optional<std::int64_t> ParseUtcTime(std::string_view text);

ServerSettings LoadServerSettings(const std::filesystem::path& file);
std::vector<Coupon> LoadCoupons(const std::filesystem::path& file);

// The uses, kept in memory and in their file. Thread-safe.
class CouponUses {
  public:
    // Reads the file when it exists (DataError when it does not read).
    explicit CouponUses(std::filesystem::path file);

    std::optional<CouponUse> FindByRequest(std::string_view deviceId,
                                           std::string_view requestId) const;
    bool Used(std::string_view deviceId, std::string_view couponId) const;
    // Writes the file with the new use first; throws when the write fails (nothing added).
    void Add(CouponUse use);
    std::size_t size() const;

  private:
    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::vector<CouponUse> uses_;
};

}  // namespace Brevik::Server
