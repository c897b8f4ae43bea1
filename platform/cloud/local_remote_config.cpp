/*
 * Serves configuration values that pass through three maps: Fetch reads the operator's file into
 * fetched_, Activate copies fetched_ to active_, and GetValue looks in active_ before defaults_. A
 * fetched value therefore stays invisible until it is activated. Fetched and active values and the
 * state of the last fetch are written to the device file and read back by the constructor;
 * defaults are not, so they have to be set again in each run. One mutex guards the maps and the
 * fetch state, and callbacks are handed to the dispatcher after it is released.
 */
#include "platform/cloud/local_remote_config.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/codec/json_limits.h"
#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"

namespace eng::cloud {

using nlohmann::json;
using Clock = std::chrono::system_clock;

namespace {

// A text is taken without quotes, null becomes an empty text, and other values become their JSON
// form, such as true or [1,2]. Invalid UTF-8 inside them is replaced rather than thrown on.
std::string ValueText(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return {};
    return v.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::int64_t Millis(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

// Milliseconds the clock can hold: its duration in milliseconds would overflow beyond.
bool ClockCanHold(std::int64_t ms) {
    // With a clock that counts nanoseconds in 64 bits, kMax is about 9.22e12 ms, so the limit is
    // about 4.6e12 ms, some 146 years after 1970.
    constexpr auto kMax =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::duration::max()).count();
    // From the epoch to half the clock's reach: times before or far past are not times of
    // a fetch, and the difference to now stays countable.
    return ms >= 0 && ms <= kMax / 2;
}

// Needs a value that passed ClockCanHold, since the cast to a finer clock unit multiplies and
// could overflow.
Clock::time_point FromMillis(std::int64_t ms) {
    return Clock::time_point(
        std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(ms)));
}

// What is wrong with the device file (empty: fine): every member of its own type.
std::string DeviceFileProblem(const json& j) {
    if (!j.is_object()) return "not an object";
    for (const char* name : {"fetched", "active"}) {
        const auto it = j.find(name);
        if (it == j.end()) continue;
        if (!it->is_object()) return std::string("'") + name + "' is not an object";
        for (const auto& value : *it) {
            if (!value.is_string()) return std::string("'") + name + "' holds a non-text";
        }
    }
    if (const auto it = j.find("haveFetched"); it != j.end() && !it->is_boolean())
        return "'haveFetched' is not a bool";
    if (const auto it = j.find("lastFetchStatus"); it != j.end() && !it->is_string())
        return "'lastFetchStatus' is not a text";
    for (const char* name : {"lastFetchTime", "lastSuccessTime"}) {
        const auto it = j.find(name);
        if (it == j.end()) continue;
        // Fractions are refused first. The parser stores non-negative integers as unsigned, so
        // these are bounded before the signed read, where a value above the signed maximum would
        // turn negative.
        if (!it->is_number_integer() ||
            (it->is_number_unsigned() && it->get<std::uint64_t>() > std::uint64_t{1} << 62) ||
            !ClockCanHold(it->get<std::int64_t>()))
            return std::string("'") + name + "' is not a time in range";
    }
    return {};
}

const char* StatusName(FetchStatus s) {
    switch (s) {
        case FetchStatus::Success:
            return "success";
        case FetchStatus::Failure:
            return "failure";
        case FetchStatus::Pending:
            return "pending";
        case FetchStatus::NoFetchYet:
            break;
    }
    return "none";
}

// Not the exact reverse of StatusName: "pending", "none" and unknown texts all read as NoFetchYet.
FetchStatus StatusFrom(const std::string& s) {
    if (s == "success") return FetchStatus::Success;
    if (s == "failure") return FetchStatus::Failure;
    return FetchStatus::NoFetchYet;  // a fetch pending when the last run ended never finished
}

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

// The whole trimmed text must be a finite number, or the result is 0. "1.5" gives 1.5, while
// "1.5x", "+1" and "inf" give 0: the first leaves a rest, from_chars takes no plus sign, and
// infinity fails isfinite.
double ConfigValue::AsDouble() const {
    const std::string t = Trim(text);
    double v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size() || !std::isfinite(v)) return 0;
    return v;
}

std::int64_t ConfigValue::AsLong() const {
    const std::string t = Trim(text);
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Plain integers are returned exactly, without a detour through double. Other forms fall
    // through: "2.9" stops at the dot here and becomes 2 by truncation, and "1e3" becomes 1000.
    if (ec == std::errc() && p == t.data() + t.size()) return v;
    const double d = AsDouble();
    // The bounds lie just inside the 64-bit range, because converting a double outside it is
    // undefined. 9223372036854775808 overflows the integer parse, exceeds 9.2e18 here and gives 0.
    if (d >= -9.2e18 && d <= 9.2e18) return static_cast<std::int64_t>(d);
    return 0;
}

bool ConfigValue::AsBool() const {
    std::string t = Trim(text);
    // std::tolower is undefined for negative values other than EOF, hence the unsigned char. " YES
    // " and "On" read as true, "2" as false.
    std::transform(t.begin(), t.end(), t.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return t == "1" || t == "true" || t == "t" || t == "yes" || t == "y" || t == "on";
}

LocalRemoteConfig::LocalRemoteConfig(Setup setup) : setup_(std::move(setup)) {
    LoadDevice();
}

Clock::time_point LocalRemoteConfig::Now() const {
    return setup_.utcNow ? setup_.utcNow() : Clock::now();
}

void LocalRemoteConfig::LoadDevice() {
    auto report = [this](const std::string& text) {
        log::Get("Cloud")->error("{}", text);
        if (setup_.report) setup_.report(text);
    };
    std::optional<std::string> bytes;
    try {
        bytes = storage::ReadFile(setup_.deviceFile, codec::kMaxJsonBytes);
    } catch (const storage::StorageError& e) {
        report(std::string("the device's remote configuration cannot be read: ") + e.what());
        return;
    }
    if (!bytes) return;
    std::string why;
    json j;
    try {
        j = codec::ParseJsonChecked(*bytes);
        why = DeviceFileProblem(j);
    } catch (const codec::JsonTextError& e) {
        why = e.what();
    }
    auto readValues = [](const json& obj, Values& out) {
        for (auto it = obj.begin(); it != obj.end(); ++it) out[it.key()] = it->get<std::string>();
    };
    Values fetched, active;
    if (why.empty()) {
        readValues(j.value("fetched", json::object()), fetched);
        readValues(j.value("active", json::object()), active);
        fetched_ = std::move(fetched);
        active_ = std::move(active);
        haveFetched_ = j.value("haveFetched", false);
        info_.lastFetchStatus = StatusFrom(j.value("lastFetchStatus", std::string()));
        info_.lastFetchTime = FromMillis(j.value("lastFetchTime", std::int64_t{0}));
        // A missing time becomes the epoch, which Fetch takes as no success so far.
        info_.lastSuccessTime = FromMillis(j.value("lastSuccessTime", std::int64_t{0}));
        return;
    }
    try {
        // Set aside now, since the next SaveDevice writes to the same path. The members keep their
        // initial values, so the run starts as if nothing had been fetched.
        const auto kept = storage::KeepAside(setup_.deviceFile, Now());
        report("the device's remote configuration file was broken (" + why + "); kept aside as '" +
               kept.string() + "'");
    } catch (const storage::StorageError& e) {
        report(std::string("a broken remote configuration file could not be kept aside: ") +
               e.what());
    }
}

void LocalRemoteConfig::SaveDevice() const {
    // These names and types must stay in step with DeviceFileProblem and LoadDevice, or the next
    // start loses values or takes the file for broken.
    json j = {{"fetched", fetched_},
              {"active", active_},
              {"haveFetched", haveFetched_},
              {"lastFetchStatus", StatusName(info_.lastFetchStatus)},
              {"lastFetchTime", Millis(info_.lastFetchTime)},
              {"lastSuccessTime", Millis(info_.lastSuccessTime)}};
    try {
        storage::EnsureFolder(setup_.deviceFile.parent_path());
        storage::WriteFileAtomic(setup_.deviceFile, j.dump(1));
    } catch (const storage::StorageError& e) {
        log::Get("Cloud")->error("the device's remote configuration was not kept: {}", e.what());
    }
}

Result<LocalRemoteConfig::Values> LocalRemoteConfig::ReadOperatorFile() const {
    std::optional<std::string> bytes;
    try {
        bytes = storage::ReadFile(setup_.operatorFile, codec::kMaxJsonBytes);
    } catch (const storage::StorageError& e) {
        return Result<Values>::Fail(Error(ErrorCode::Storage, e.what()));
    }
    Values values;
    if (!bytes) return Result<Values>::Ok(values);  // no operator values at all
    json j;
    try {
        j = codec::ParseJsonChecked(*bytes);
    } catch (const codec::JsonTextError&) {
        // A null is no object, so text that does not parse ends in the same error as valid JSON of
        // another kind.
        j = nullptr;
    }
    if (!j.is_object()) {
        return Result<Values>::Fail(Error(
            ErrorCode::Unavailable, "the remote configuration file '" +
                                        setup_.operatorFile.string() + "' is not a JSON object"));
    }
    for (auto it = j.begin(); it != j.end(); ++it) values[it.key()] = ValueText(*it);
    return Result<Values>::Ok(std::move(values));
}

// Touches the file alone: the new values show in GetValue after a Fetch that reads the file and an
// Activate. A StorageError goes to the caller.
void LocalRemoteConfig::WriteOperatorValues(const json& values) const {
    storage::EnsureFolder(setup_.operatorFile.parent_path());
    storage::WriteFileAtomic(setup_.operatorFile, values.dump(2));
}

void LocalRemoteConfig::SetDefaults(const std::map<std::string, std::string>& defaults) {
    std::lock_guard lock(mutex_);
    defaults_ = defaults;
}

void LocalRemoteConfig::Fetch(std::chrono::seconds cacheExpiration,
                              std::function<void(const Error&)> done) {
    auto fault = setup_.faults->Match(Operation::ConfigFetch, "");
    {
        std::lock_guard lock(mutex_);
        // Set before the fault takes effect, so a NeverAnswer fault leaves the status at Pending
        // and done uncalled.
        info_.lastFetchStatus = FetchStatus::Pending;
    }
    if (fault && fault->action == FaultAction::NeverAnswer) return;
    const double delay = setup_.latencySeconds +
                         (fault && fault->action == FaultAction::Delay ? fault->delaySeconds : 0);
    const bool failed = fault && fault->action == FaultAction::Fail;
    Error scripted = failed ? fault->error : Error();
    setup_.dispatcher->Submit(
        Dispatcher::Channel::Other, delay, [this, cacheExpiration, done, failed, scripted] {
            Error error = scripted;
            try {
                std::lock_guard lock(mutex_);
                const auto now = Now();
                // In floating seconds: a far-off stored time plus the expiration must not
                // overflow the clock's integer count.
                const bool fresh = haveFetched_ &&
                                   info_.lastSuccessTime.time_since_epoch().count() != 0 &&
                                   std::chrono::duration<double>(now - info_.lastSuccessTime) <
                                       std::chrono::duration<double>(cacheExpiration);
                // A fresh cache skips the file and counts as success: with an expiration of 3600 s
                // and a success 600 s ago, done gets no error unless a failure is scripted.
                // lastSuccessTime then stays as it was, so repeated fetches do not extend the
                // freshness. After a failed read fetched_ also keeps its old values.
                if (!failed && !fresh) {
                    auto read = ReadOperatorFile();
                    if (read.ok()) {
                        fetched_ = std::move(read.value);
                        haveFetched_ = true;
                        info_.lastSuccessTime = now;
                    } else {
                        error = read.error;
                    }
                }
                info_.lastFetchStatus = error.ok() ? FetchStatus::Success : FetchStatus::Failure;
                info_.lastFetchTime = now;
                SaveDevice();
            } catch (const std::exception& e) {
                // The request still completes, once.
                error = Error(ErrorCode::Unavailable,
                              std::string("remote configuration fetch failed: ") + e.what());
                // The guard in the try block was released when the exception left it, so locking
                // again does not deadlock.
                std::lock_guard lock(mutex_);
                info_.lastFetchStatus = FetchStatus::Failure;
            }
            if (!error.ok())
                log::Get("Cloud")->warn("remote configuration fetch failed: {}", error.ToString());
            if (done) setup_.dispatcher->Hand([done, error] { done(error); });
        });
}

void LocalRemoteConfig::Activate(std::function<void(const Result<bool>&)> done) {
    setup_.dispatcher->Submit(Dispatcher::Channel::Other, 0, [this, done] {
        bool changed = false;
        {
            std::lock_guard lock(mutex_);
            if (haveFetched_) {
                // Copied below, not moved, so that fetched_ stays for the next comparison: a
                // second Activate without a new fetch reports false and writes nothing.
                changed = fetched_ != active_;
                active_ = fetched_;
                if (changed) SaveDevice();
            }
        }
        if (done) setup_.dispatcher->Hand([done, changed] { done(Result<bool>::Ok(changed)); });
    });
}

ConfigValue LocalRemoteConfig::GetValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    // An active value wins even when its text is empty, so a null in the operator's file, once
    // active, hides the default. Without either, a default-constructed ConfigValue is returned.
    if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end())
        return {it->second, ValueSource::Default};
    return {};
}

std::vector<std::string> LocalRemoteConfig::GetKeys() const {
    std::lock_guard lock(mutex_);
    std::set<std::string> keys;
    for (const auto& [k, v] : active_) keys.insert(k);
    for (const auto& [k, v] : defaults_) keys.insert(k);
    return {keys.begin(), keys.end()};
}

FetchInfo LocalRemoteConfig::GetInfo() const {
    std::lock_guard lock(mutex_);
    return info_;
}

}  // namespace eng::cloud
