/*
 * Answers questions about the device from three sources: configurable facts, the Runtime's
 * application, clock and web client, and an identifier kept in a file. The identifier is looked up
 * on first request and then cached, passing through trimming, a format check and, if need be, the
 * making of a new one. The UTC offset comes from the facts when set and otherwise from the host,
 * and the local time is built on it.
 */
#include "platform/services/local_device_info.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <random>
#include <stdexcept>
#include <system_error>

#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/settings/settings.h"
#include "platform/storage/atomic_file.h"
#include "platform/web/web_client.h"

namespace eng::services {

namespace {

// Lets an id file that ends in a line break still count as valid. The result points into the
// caller's text, so it must not outlive it.
std::string_view Trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

LocalDeviceInfo::LocalDeviceInfo(Runtime& runtime) : runtime_(&runtime) {}

// 32 hex digits and 4 hyphens make the 36 characters. Upper-case digits are refused, and the
// version and variant digits are not checked.
bool LocalDeviceInfo::IsGuid(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

std::string LocalDeviceInfo::NewGuid() {
    std::random_device device;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        // One 32-bit draw fills four bytes, lowest first: 0x11223344 gives 44 33 22 11. Four draws
        // fill the array.
        const std::uint32_t word = device();
        for (std::size_t k = 0; k < 4; ++k)
            bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
    // Only the high half is replaced, so 0xAB becomes 0x4B and the third group begins with 4.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    // The top two bits become 10, so 0xFF turns into 0xBF and the fourth group begins with 8, 9, a
    // or b.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before these bytes land at text positions 8, 13, 18 and 23, where IsGuid expects
        // them.
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(kHex[bytes[i] >> 4]);
        out.push_back(kHex[bytes[i] & 0x0F]);
    }
    return out;
}

std::string LocalDeviceInfo::deviceUniqueIdentifier() {
    // Once an id is cached the file is not read again during the life of this object.
    if (id_) return *id_;
    const auto& folder = runtime_->application().persistentDataPath();
    if (folder.empty()) {
        log::Get("Services")->warn("no persistent data folder: the device id lasts this run only");
        id_ = NewGuid();
        return *id_;
    }
    const auto file = folder / kFileName;
    std::optional<std::string> stored;
    try {
        // An id is a few dozen bytes; a larger file is as damaged as a wrong one.
        stored = storage::ReadFile(file, 4096);
    } catch (const storage::StorageError& e) {
        if (e.code() != std::errc::file_too_large) throw;
        // An empty text stands in for the oversized file: it fails IsGuid below and so takes the
        // same path as a damaged id. Other storage errors go on to the caller.
        stored.emplace();
    }
    if (stored) {
        const std::string_view text = Trimmed(*stored);
        if (IsGuid(text)) {
            id_ = std::string(text);
            return *id_;
        }
        // The damaged file is put aside before the write below, which uses the same path and would
        // otherwise replace it.
        const auto aside = storage::KeepAside(file, runtime_->clock().UtcNow());
        log::Get("Services")
            ->error("the stored device id in {} is damaged; kept as {}, making a new one",
                    file.string(), aside.string());
    }
    std::string made = NewGuid();
    // Written before id_ is set, so an id that could not be stored is never handed out.
    storage::WriteFileAtomic(file, made);
    id_ = std::move(made);
    return *id_;
}

std::string LocalDeviceInfo::appVersion() const {
    return runtime_->application().version();
}

web::Reachability LocalDeviceInfo::internetReachability() const {
    return runtime_->Service<web::WebClient>().internetReachability();
}

void LocalDeviceInfo::SetUtcOffsetMinutes(std::optional<int> minutes) {
    // Checked before the assignment, so a throw leaves the old offset; 840 minutes is still
    // accepted and 841 is not.
    if (minutes && (*minutes < -kMaxUtcOffsetMinutes || *minutes > kMaxUtcOffsetMinutes))
        throw std::out_of_range("a UTC offset beyond 14 hours");
    facts_.utcOffsetMinutes = minutes;
}

int LocalDeviceInfo::utcOffsetMinutes() const {
    // Tests for presence, not for zero: a set offset of 0 means UTC and must not fall back to the
    // host's zone.
    if (facts_.utcOffsetMinutes) return *facts_.utcOffsetMinutes;
    // The host's zone at the run's own time (a manual clock's date decides summer time).
    const std::time_t t = std::chrono::system_clock::to_time_t(runtime_->clock().UtcNow());
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    // tm_gmtoff counts seconds east of UTC, so 19800 gives 330 and -12600 gives -210.
    return static_cast<int>(local.tm_gmtoff / 60);
}

// The time point itself is shifted, so reading it as UTC shows the local wall time; it is not the
// true instant and should not be compared with UtcNow().
std::chrono::system_clock::time_point LocalDeviceInfo::localNow() const {
    return runtime_->clock().UtcNow() + std::chrono::minutes(utcOffsetMinutes());
}

LocalDeviceInfo::Facts LocalDeviceInfo::FactsFromSettings(const Settings& settings,
                                                          std::string_view prefix, Facts base) {
    const std::string p(prefix);
    base.systemLanguage = settings.GetString(p + ".language", base.systemLanguage);
    base.deviceModel = settings.GetString(p + ".model", base.deviceModel);
    base.operatingSystem = settings.GetString(p + ".operatingSystem", base.operatingSystem);
    base.buildNumber = settings.GetInt(p + ".buildNumber", base.buildNumber);
    // An absent key must keep base's offset, which may be unset, and no integer default could
    // express that.
    if (settings.Has(p + ".utcOffsetMinutes")) {
        const int minutes = settings.GetInt(p + ".utcOffsetMinutes", 0);
        if (minutes < -kMaxUtcOffsetMinutes || minutes > kMaxUtcOffsetMinutes)
            throw SettingsError(p + ".utcOffsetMinutes: beyond 14 hours from UTC");
        base.utcOffsetMinutes = minutes;
    }
    return base;
}

LocalDeviceInfo::Facts LocalDeviceInfo::FactsFromSettings(const Settings& settings,
                                                          std::string_view prefix) {
    return FactsFromSettings(settings, prefix, Facts{});
}

}  // namespace eng::services
