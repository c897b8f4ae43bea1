#include "foundation/time/cooldown_manager.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <utility>

#include "app/save_dictionary.h"
#include "data/game_constants.h"
#include "data/game_context.h"
#include "data/game_define_enums.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "foundation/time/server_time.h"
#include "foundation/util/game_util.h"
#include "platform/log/log.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik {

namespace {

using GameDefine::CooldownKind;
using GameDefine::CooldownLogic;
using Util::DateTime;
using Util::TickDuration;

constexpr std::string_view kLoginBonus = "LOGIN_BONUS";
constexpr std::string_view kPvpRefresh = "PVP_REFRESH";
constexpr int kFallbackDailyHours = 24;

auto CooldownLog() {
    return eng::log::Get("Cooldown");
}

std::string_view KindName(CooldownKind kind) {
    auto name = GameDefine::detail::FindEnumName(GameDefine::EnumNames<CooldownKind>::Values(),
                                                 static_cast<int>(kind));
    return name ? *name : std::string_view{};
}

DateTime Midnight(DateTime t) {
    return std::chrono::floor<std::chrono::days>(t);
}

unsigned DayOfMonth(DateTime t) {
    return static_cast<unsigned>(
        std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(t)).day());
}

bool IsWeekend(DateTime t) {
    const std::chrono::weekday day(std::chrono::floor<std::chrono::days>(t));
    return day == std::chrono::Saturday || day == std::chrono::Sunday;
}

DateTime UnixEpoch() {
    return Util::FromTicks(Util::kUnixEpochTicks);
}

}  // namespace

CooldownManager::CooldownManager() : CooldownManager(Sources{}) {}

CooldownManager::CooldownManager(Sources sources) : sources_(std::move(sources)) {
    if (!sources_.now) sources_.now = [] { return GameContext::ServerTime().GetNow(); };
    if (!sources_.isSynced) sources_.isSynced = [] { return GameContext::ServerTime().IsSynced(); };
    if (!sources_.loginBonusClaim)
        sources_.loginBonusClaim = []() -> std::optional<DateTime> {
            const auto& users = GameContext::UserDataManager();
            if (!users.IsLoaded()) return std::nullopt;
            return users.GetUserData().GetLoginBonus().GetLastClaimTime();
        };
    if (!sources_.pvpTime)
        sources_.pvpTime = []() -> std::optional<DateTime> {
            const auto& users = GameContext::UserDataManager();
            if (!users.IsLoaded()) return std::nullopt;
            const std::int64_t ticks = users.GetUserData().GetPvpTime();
            if (!Util::IsValidTicks(ticks)) return std::nullopt;
            return Util::FromTicks(ticks);
        };
    if (!sources_.leagueWeekendCount)
        sources_.leagueWeekendCount = [] {
            return GameConstants::GetFloat(GameContext::MasterDatabase(),
                                           GameDefine::CommonValueKey::LEAGUE_WEEKEND_COUNT);
        };
    if (!sources_.systemText)
        sources_.systemText = [](GameDefine::TextKey key) {
            return GameContext::LocalizeManager().GetCachedSystemText(key);
        };
    if (!sources_.formatRemain)
        sources_.formatRemain = [](TickDuration span) { return GameUtil::FormatRemainSpan(span); };
    LoadLastRunTimes();
}

CooldownManager::~CooldownManager() = default;

void CooldownManager::LoadLastRunTimes() {
    store_ = std::make_unique<SaveDictionary>(kStoreName);
    lastRunTimes_.clear();
    try {
        if (!store_->Load()) return;
        auto text = store_->GetRaw(kDataKey);
        if (!text) return;
        auto entries = eng::codec::ParseJson<std::optional<std::vector<CooldownStampEntry>>>(*text);
        if (!entries) return;
        for (const auto& entry : *entries) {
            if (entry.name.empty()) continue;
            if (!Util::IsValidTicks(entry.ticks)) {
                CooldownLog()->warn("store \"{}\": entry \"{}\" has no valid time ({}); skipped",
                                    kStoreName, entry.name, entry.ticks);
                continue;
            }
            lastRunTimes_.insert_or_assign(entry.name, Util::FromTicks(entry.ticks));
        }
    } catch (const std::exception& e) {
        // Damaged storage must not stop the game: start empty, keep the text until the
        // next write replaces it.
        unreadableStore_ = true;
        lastRunTimes_.clear();
        CooldownLog()->error("store \"{}\" cannot be read ({}); starting with no last runs",
                             kStoreName, e.what());
    }
}

void CooldownManager::WriteLastRunTimes() {
    std::vector<CooldownStampEntry> entries;
    entries.reserve(lastRunTimes_.size());
    for (const auto& [name, time] : lastRunTimes_)
        entries.push_back(CooldownStampEntry{name, Util::ToTicks(time)});
    try {
        store_->Set(kDataKey, entries);
        store_->Save();
    } catch (const std::exception& e) {
        CooldownLog()->error("store \"{}\" cannot be written: {}", kStoreName, e.what());
    }
}

void CooldownManager::LoadStampRules() {
    LoadStampRules(GameContext::MasterDatabase().GetTimeStampList());
}

void CooldownManager::LoadStampRules(const std::vector<AutoGenerated::DB::TimeStamp>& rows) {
    stampRules_.clear();
    loggedBadSteps_.clear();
    for (const auto& row : rows) {
        if (stampRules_.contains(row.StampType)) {
            CooldownLog()->error(
                "TimeStamp: a second rule for \"{}\" (pid {}) is ignored; the first stays",
                row.StampType, row.pid);
            continue;
        }
        stampRules_.emplace(row.StampType, TimeStampEntry(row));
    }
    CooldownLog()->info("{} cooldown rules", stampRules_.size());
}

const TimeStampEntry* CooldownManager::GetStampRule(CooldownKind kind) const {
    return GetStampRuleByName(KindName(kind));
}

const TimeStampEntry* CooldownManager::GetStampRuleByName(std::string_view name) const {
    auto it = stampRules_.find(name);
    return it == stampRules_.end() ? nullptr : &it->second;
}

void CooldownManager::SetStampRules(std::map<std::string, TimeStampEntry, std::less<>> rules) {
    stampRules_ = std::move(rules);
    loggedBadSteps_.clear();
}

DateTime CooldownManager::Now() const {
    return sources_.now();
}

bool CooldownManager::Synced() const {
    return sources_.isSynced();
}

void CooldownManager::SetLastRunByName(std::string_view name, DateTime time) {
    lastRunTimes_.insert_or_assign(std::string(name), time);
    WriteLastRunTimes();
}

void CooldownManager::Stamp(CooldownKind kind) {
    StampByName(KindName(kind));
}

void CooldownManager::StampByName(std::string_view name) {
    if (name.empty()) return;
    SetLastRunByName(name, Now());
}

void CooldownManager::SetLastRun(CooldownKind kind, DateTime time) {
    SetLastRunByName(KindName(kind), time);
}

void CooldownManager::StampDataSync() {
    Stamp(CooldownKind::AUTO_SAVE);
    Stamp(CooldownKind::DATA_SAVE);
    Stamp(CooldownKind::DATA_LOAD);
}

std::optional<DateTime> CooldownManager::PvpTime() const {
    return sources_.pvpTime();
}

std::optional<DateTime> CooldownManager::LastRun(std::string_view name) const {
    auto it = lastRunTimes_.find(name);
    if (it == lastRunTimes_.end()) return std::nullopt;
    const DateTime now = Now();
    // A device clock that ran ahead stamped the future: from now on the wait counts
    // from now (the stored list follows at the next write).
    if (it->second > now) it->second = now;
    return it->second;
}

bool CooldownManager::IsReady(CooldownKind kind) {
    return IsReadyByName(KindName(kind));
}

bool CooldownManager::IsReadyByName(std::string_view name) {
    if (name == kLoginBonus) {
        if (auto claim = sources_.loginBonusClaim()) {
            auto it = lastRunTimes_.find(name);
            if (it != lastRunTimes_.end())
                it->second = *claim;
            else
                lastRunTimes_.emplace(std::string(name), *claim);
        }
    } else if (name == kPvpRefresh && !lastRunTimes_.contains(name)) {
        if (auto pvp = PvpTime()) lastRunTimes_.emplace(std::string(name), *pvp);
    }
    const TimeStampEntry* rule = GetStampRuleByName(name);
    if (rule == nullptr || !lastRunTimes_.contains(name)) return true;
    if (rule->GetLogicType() == CooldownLogic::Daily) return IsDailyReady(name);
    const double elapsed = std::chrono::duration<double>(Now() - *LastRun(name)).count();
    return elapsed >= static_cast<double>(rule->GetTime());
}

bool CooldownManager::IsDailyReady(CooldownKind kind) {
    return IsDailyReady(KindName(kind));
}

bool CooldownManager::IsDailyReady(std::string_view name) {
    if (!Synced()) return false;
    std::optional<DateTime> last = LastRun(name);
    if (!last) {
        if (name != kPvpRefresh) return true;
        last = PvpTime();
        if (!last) return true;
        const DateTime now = Now();
        if (*last > now) last = now;
    }
    const DateTime now = Now();
    if (DayOfMonth(*last) != DayOfMonth(now) && now > *last) return true;
    const TimeStampEntry* rule = GetStampRuleByName(name);
    if (rule == nullptr) return true;
    return DailyBoundary(name, *rule, *last) <= now;
}

DateTime CooldownManager::DailyBoundary(std::string_view name, const TimeStampEntry& rule,
                                        DateTime last) const {
    DateTime boundary = Midnight(last);
    long long hours = rule.GetTime();
    bool bad = hours <= 0;
    if (!bad && name == kPvpRefresh && IsWeekend(boundary)) {
        const float count = sources_.leagueWeekendCount();
        if (!(count > 0) || !std::isfinite(count)) {
            bad = true;
        } else {
            hours = std::llround(static_cast<double>(rule.GetTime()) / count);
            bad = hours <= 0;
        }
    }
    if (bad) {
        // A step below an hour would never reach the last run.
        if (!loggedBadSteps_.contains(name)) {
            loggedBadSteps_.emplace(name);
            CooldownLog()->error(
                "TimeStamp \"{}\": a daily step of {} hours cannot be used; 24 hours instead", name,
                rule.GetTime());
        }
        hours = kFallbackDailyHours;
    }
    const auto step = std::chrono::hours(hours);
    if (last > boundary) {
        // The first boundary at or after the last run, without stepping one by one.
        const auto steps = (last - boundary + step - TickDuration(1)) / step;
        boundary += step * steps;
    }
    return boundary;
}

CooldownManager::TimeSpan CooldownManager::GetElapsed(std::string_view name) const {
    auto last = LastRun(name);
    if (!last) return TimeSpan::zero();
    return Now() - *last;
}

double CooldownManager::GetElapsedSeconds(CooldownKind kind) const {
    return GetElapsedSeconds(KindName(kind));
}

double CooldownManager::GetElapsedSeconds(std::string_view name) const {
    return std::chrono::duration<double>(GetElapsed(name)).count();
}

CooldownManager::TimeSpan CooldownManager::GetRemaining(std::string_view name) const {
    auto last = LastRun(name);
    const TimeStampEntry* rule = GetStampRuleByName(name);
    if (!last || rule == nullptr) return TimeSpan::zero();
    return *last + std::chrono::seconds(rule->GetTime()) - Now();
}

std::string CooldownManager::GetRemainingText(CooldownKind kind) const {
    return GetRemainingTextByName(KindName(kind));
}

std::string CooldownManager::GetRemainingTextByName(std::string_view name) const {
    const TimeStampEntry* rule = GetStampRuleByName(name);
    if (rule == nullptr) return {};
    if (rule->GetLogicType() == CooldownLogic::Daily) return GetDailyRemainingText(name);
    return sources_.formatRemain(GetRemaining(name));
}

std::string CooldownManager::GetDailyRemainingText(CooldownKind kind) const {
    return GetDailyRemainingText(KindName(kind));
}

std::string CooldownManager::GetDailyRemainingText(std::string_view name) const {
    auto last = LastRun(name);
    if (!last) return {};
    const DateTime now = Now();
    if (DayOfMonth(*last) != DayOfMonth(now) && now > *last)
        return sources_.systemText(GameDefine::TextKey::TIME_COMPLETE);
    const TimeStampEntry* rule = GetStampRuleByName(name);
    if (rule == nullptr) return {};
    const DateTime boundary = DailyBoundary(name, *rule, *last);
    if (boundary <= now) return sources_.systemText(GameDefine::TextKey::TIME_COMPLETE);
    return sources_.formatRemain(boundary - now);
}

DateTime CooldownManager::GetLastRun(CooldownKind kind) const {
    auto it = lastRunTimes_.find(KindName(kind));
    return it == lastRunTimes_.end() ? UnixEpoch() : it->second;
}

bool CooldownManager::HasLastRun(std::string_view name) const {
    return lastRunTimes_.contains(name);
}

void CooldownManager::ResetLastRun(std::string_view name) {
    auto it = lastRunTimes_.find(name);
    if (it != lastRunTimes_.end()) lastRunTimes_.erase(it);
}

}  // namespace Brevik
