/*
 * Supplies one identity text per installation, looking first in the run's cache, then in the save
 * file, and generating one only when the file has no entry. Get and Set both write the file before
 * the cache, so a failed save never leaves an id in use that was not stored. The cache belongs to
 * the current Runtime, which must therefore exist before either is called.
 */
#include "app/app_uid.h"

#include <cstdint>
#include <exception>
#include <random>
#include <stdexcept>

#include "app/save_dictionary.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"

namespace Brevik {

namespace {

auto AppUidLog() {
    return eng::log::Get("AppUid");
}

// The id of one run (a fresh Runtime starts empty).
struct AppUidCache {
    std::string id;
};

AppUidCache& Cache() {
    eng::Runtime* runtime = eng::Runtime::Current();
    if (!runtime) throw std::logic_error("the app uid needs a running eng::Runtime");
    return runtime->Service<AppUidCache>();
}

}  // namespace

bool AppUid::IsValid(std::string_view id) {
    if (id.empty() || id.size() > kMaxLength) return false;
    // The operator's id: lines and nodes under it are the operator's own.
    if (id == kReserved) return false;
    for (const char c : id) {
        // Bytes of 0x80 and above can be negative as plain char and would then count as control
        // characters; the cast lets UTF-8 text through.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return false;
        switch (c) {
            case '/':
            case '.':
            case '#':
            case '$':
            case '[':
            case ']':
                return false;
            default:
                break;
        }
    }
    return true;
}

std::string AppUid::Generate() {
    std::random_device device;
    std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device());
    std::uint64_t hi = random(), lo = random();
    // Overwrites the 13th hex digit with 4.
    hi = (hi & ~0xF000ull) | 0x4000ull;  // version 4
    // Sets the top two bits to 10, so the 17th digit is 8, 9, a or b: a drawn 0xF becomes b.
    lo = (lo & ~(0xC000ull << 48)) | (0x8000ull << 48);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    // Writes `count` hex digits starting at digit `from`, counted from the highest. For put(hi,
    // 12, 4) the first shift is 60 - 48 = 12, which yields the version digit.
    auto put = [&](std::uint64_t bits, int from, int count) {
        for (int i = 0; i < count; ++i) text.push_back(kHex[(bits >> (60 - 4 * (from + i))) & 0xF]);
    };
    put(hi, 0, 8);
    text.push_back('-');
    put(hi, 8, 4);
    text.push_back('-');
    put(hi, 12, 4);
    text.push_back('-');
    put(lo, 0, 4);
    text.push_back('-');
    put(lo, 4, 12);
    return text;
}

std::string AppUid::Get() {
    auto& cache = Cache();
    if (!cache.id.empty()) return cache.id;
    SaveDictionary store(kStoreName);
    std::string stored;
    bool present = false;
    try {
        store.Load();
        present = store.TryGet<std::string>(kEntry, stored);
    } catch (const std::exception& e) {
        AppUidLog()->error("{}: cannot read the app uid: {}", kEntry, e.what());
        throw;
    }
    if (present) {
        if (stored.empty()) {
            AppUidLog()->error("{}: the stored app uid is empty", kEntry);
            throw std::runtime_error(std::string(kEntry) + ": the stored app uid is empty");
        }
        cache.id = stored;
        return cache.id;
    }
    std::string id = Generate();
    AppUidLog()->debug("app uid generate ({} not stored)", kEntry);
    store.Set(kEntry, id);
    store.Save();
    cache.id = id;
    return id;
}

void AppUid::Set(std::string_view id) {
    if (!IsValid(id))
        throw std::invalid_argument(
            "an app uid is 1 to 128 characters without control characters or / . # $ [ ], and not \"gm\"");
    // Fetched before the file is touched, so a call without a Runtime throws with nothing written.
    auto& cache = Cache();
    SaveDictionary store(kStoreName);
    store.Load();
    store.Set(kEntry, std::string(id));
    store.Save();
    cache.id = std::string(id);
}

}  // namespace Brevik
