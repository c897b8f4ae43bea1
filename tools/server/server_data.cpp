#include "tools/server/server_data.h"

#include <cctype>
#include <chrono>
#include <nlohmann/json.hpp>

#include "net/api_enum_maps.h"
#include "platform/codec/json_limits.h"
#include "platform/settings/settings.h"
#include "platform/storage/atomic_file.h"

namespace Brevik::Server {

namespace {

constexpr std::size_t kMaxDataBytes = std::size_t{8} << 20;
constexpr std::size_t kMaxCodeLength = 64;

nlohmann::json ReadData(const std::filesystem::path& file) {
    eng::codec::JsonParseOptions options;
    options.maxDepth = 16;
    options.maxBytes = kMaxDataBytes;
    try {
        return eng::codec::ReadJsonFile(file, options);
    } catch (const std::exception& e) {
        throw DataError(e.what());
    }
}

[[noreturn]] void Bad(const std::filesystem::path& file, const std::string& what) {
    throw DataError(file.string() + ": " + what);
}

std::string Text(const nlohmann::json& item, const char* name, const std::filesystem::path& file,
                 std::size_t index) {
    auto it = item.find(name);
    if (it == item.end() || !it->is_string())
        Bad(file, "entry " + std::to_string(index) + ": \"" + name + "\" is not a text");
    return it->get<std::string>();
}

}  // namespace

std::optional<std::int64_t> ParseUtcTime(std::string_view t) {
    // YYYY-MM-DDTHH:MM:SSZ
    if (t.size() != 20 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' ||
        t[16] != ':' || t[19] != 'Z')
        return std::nullopt;
    auto num = [&](std::size_t at, std::size_t n) -> int {
        int v = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(t[i]))) return -1;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    const int y = num(0, 4), mo = num(5, 2), d = num(8, 2), h = num(11, 2), mi = num(14, 2),
              s = num(17, 2);
    if (y < 1970 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
        s > 59)
        return std::nullopt;
    using namespace std::chrono;
    const year_month_day ymd{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    if (!ymd.ok()) return std::nullopt;
    const auto days = sys_days(ymd).time_since_epoch().count();
    return static_cast<std::int64_t>(days) * 86400 + h * 3600 + mi * 60 + s;
}

ServerSettings LoadServerSettings(const std::filesystem::path& file) {
    eng::Settings settings;
    try {
        settings = eng::Settings::Load(file, file.parent_path() / "server.override.json",
                                       [](const std::string&) { return std::nullopt; });
    } catch (const std::exception& e) {
        throw DataError(e.what());
    }
    ServerSettings out;
    try {
        out.token = settings.GetString("token", "");
        out.aesKey = settings.GetString("aesKey", "");
        const std::string zone = settings.GetString("replyZone", "UTC");
        auto code = ApiEnumMaps::FindTimeZone(zone);
        if (!code || *code == TimeZoneCode::INVALID) Bad(file, "\"replyZone\" is not a zone name");
        out.replyZone = *code;
    } catch (const DataError&) {
        throw;
    } catch (const std::exception& e) {
        throw DataError(file.string() + ": " + e.what());
    }
    if (out.token.empty()) Bad(file, "\"token\" is empty");
    if (!out.aesKey.empty() && out.aesKey.size() != 16)
        Bad(file, "\"aesKey\" must be 16 characters or empty");
    return out;
}

std::vector<Coupon> LoadCoupons(const std::filesystem::path& file) {
    const auto doc = ReadData(file);
    auto it = doc.find("coupons");
    if (!doc.is_object() || it == doc.end() || !it->is_array())
        Bad(file, "no \"coupons\" list");
    std::vector<Coupon> coupons;
    std::size_t index = 0;
    for (const auto& item : *it) {
        if (!item.is_object()) Bad(file, "entry " + std::to_string(index) + " is not an object");
        Coupon c;
        c.code = Text(item, "code", file, index);
        if (c.code.empty() || c.code.size() > kMaxCodeLength)
            Bad(file, "entry " + std::to_string(index) + ": \"code\" must be 1 to 64 characters");
        auto gems = item.find("gems");
        if (gems == item.end() || !gems->is_number_integer() || gems->get<std::int64_t>() < 1 ||
            gems->get<std::int64_t>() > 1'000'000)
            Bad(file, "entry " + std::to_string(index) + ": \"gems\" must be 1 to 1000000");
        c.gems = gems->get<int>();
        auto from = ParseUtcTime(Text(item, "from", file, index));
        auto to = ParseUtcTime(Text(item, "to", file, index));
        if (!from || !to || *to <= *from)
            Bad(file, "entry " + std::to_string(index) + ": bad \"from\"/\"to\" period");
        c.from = *from;
        c.to = *to;
        for (const auto& other : coupons)
            if (other.code == c.code) Bad(file, "entry " + std::to_string(index) + ": code twice");
        coupons.push_back(std::move(c));
        ++index;
    }
    return coupons;
}

CouponUses::CouponUses(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    const auto doc = ReadData(file_);
    auto it = doc.find("uses");
    if (!doc.is_object() || it == doc.end() || !it->is_array()) Bad(file_, "no \"uses\" list");
    std::size_t index = 0;
    for (const auto& item : *it) {
        if (!item.is_object()) Bad(file_, "entry " + std::to_string(index) + " is not an object");
        CouponUse use;
        use.deviceId = Text(item, "deviceId", file_, index);
        use.couponId = Text(item, "coupon_id", file_, index);
        use.requestId = Text(item, "requestId", file_, index);
        auto gem = item.find("gem");
        auto at = item.find("at");
        if (gem == item.end() || !gem->is_number_integer() || at == item.end() ||
            !at->is_number_integer())
            Bad(file_, "entry " + std::to_string(index) + ": \"gem\"/\"at\" are not integers");
        use.gem = gem->get<int>();
        use.at = at->get<std::int64_t>();
        uses_.push_back(std::move(use));
        ++index;
    }
}

std::optional<CouponUse> CouponUses::FindByRequest(std::string_view deviceId,
                                                   std::string_view requestId) const {
    std::lock_guard lock(mutex_);
    for (const auto& u : uses_)
        if (u.deviceId == deviceId && u.requestId == requestId) return u;
    return std::nullopt;
}

bool CouponUses::Used(std::string_view deviceId, std::string_view couponId) const {
    std::lock_guard lock(mutex_);
    for (const auto& u : uses_)
        if (u.deviceId == deviceId && u.couponId == couponId) return true;
    return false;
}

void CouponUses::Add(CouponUse use) {
    std::lock_guard lock(mutex_);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    auto put = [&](const CouponUse& u) {
        list.push_back({{"deviceId", u.deviceId},
                        {"coupon_id", u.couponId},
                        {"requestId", u.requestId},
                        {"gem", u.gem},
                        {"at", u.at}});
    };
    for (const auto& u : uses_) put(u);
    put(use);
    nlohmann::ordered_json doc;
    doc["uses"] = std::move(list);
    eng::storage::WriteFileAtomic(file_, doc.dump(1));
    uses_.push_back(std::move(use));
}

std::size_t CouponUses::size() const {
    std::lock_guard lock(mutex_);
    return uses_.size();
}

}  // namespace Brevik::Server
