// The node Parts of the cloud client: player save, PVP and dungeon, chat, report and log.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <utility>

#include "app/app_uid.h"
#include "data/chat_message.h"
#include "data/game_context.h"
#include "data/game_define.h"
#include "data/master_database.h"
#include "foundation/util/date_time.h"
#include "foundation/util/game_clock.h"
#include "foundation/util/game_util.h"
#include "foundation/util/log_channels.h"
#include "net/backend_log_record.h"
#include "net/cloud_backend.h"
#include "net/node_log_name.h"
#include "platform/cloud/backend.h"
#include "platform/cloud/path.h"
#include "platform/cloud/push_id.h"
#include "platform/codec/json_limits.h"
#include "platform/codec/json_record.h"
#include "platform/log/log.h"
#include "player/user_data_manager.h"

namespace Brevik {

namespace {

// Calls a completion callback from one place. An empty callback counts as "no answer wanted", and
// a std::exception thrown by the callback is logged and stops here, so it can't unwind into the
// code that delivers the reply. Other thrown types still pass through.
template <class F, class... A>
void Reply(const F& done, A&&... args) {
    if (!done) return;
    try {
        done(std::forward<A>(args)...);
    } catch (const std::exception& e) {
        CloudBackendLog()->error("a call-back failed: {}", e.what());
    }
}

// Record timestamps come from the game clock in UTC rather than from the system clock directly, so
// they share the time base that CurrentYearWeek uses to pick the week.
std::int64_t NowTicks() {
    return Util::ToTicks(Util::GameClock::UtcNow());
}

std::string YearKey(int year) {
    return "year_" + std::to_string(year);
}

// Pads the week to three digits, so week 7 gives "week_007" and week 41 gives "week_041"; with
// equal lengths, the text order of the keys matches the week order. Readers and writers must both
// build the key here or they address different nodes. The buffer has room for any int.
std::string WeekKey(int week) {
    char text[32];
    std::snprintf(text, sizeof text, "week_%03d", week);
    return text;
}

// Reads a tuning value from the master database. An exception while reading is logged and turned
// into the fallback, so a query can still be sent with a usable limit.
int GameConstant(GameDefine::CommonValueKey key, int fallback) {
    try {
        return GameContext::MasterDatabase().GetCommonInt(key, fallback);
    } catch (const std::exception& e) {
        CloudBackendLog()->warn("game constant {} unread ({}); {} is used", static_cast<int>(key),
                                e.what(), fallback);
        return fallback;
    }
}

// These texts are path segments of the chat tree, so changing one moves that language's players to
// a different set of channels. The switch has no default label, which lets a compiler warn about a
// new enumerator; until it is added, such a value lands on "Eng".
const char* LanguageName(GameDefine::Language language) {
    using L = GameDefine::Language;
    switch (language) {
        case L::Eng:
            return "Eng";
        case L::Kor:
            return "Kor";
        case L::Jpn:
            return "Jpn";
        case L::Chn:
            return "Chn";
        case L::Es:
            return "Es";
        case L::Ru:
            return "Ru";
        case L::De:
            return "De";
        case L::Fr:
            return "Fr";
    }
    return "Eng";
}

// Guards text that becomes a path segment; callers check it before passing outside input to
// Child().
bool IsKey(const std::string& key) {
    return eng::cloud::Path::IsValidKey(key);
}

}  // namespace

// Stored ticks are checked before conversion, because they come from the database and may lie
// outside the date range. Invalid ticks become the minimum date, so the record is still built and
// simply looks very old.
ContinueCodeRecord::ContinueCodeRecord(const DTO& dto)
    : code_(dto.code),
      uid_(dto.uid),
      created_(Util::IsValidTicks(dto.ts) ? Util::FromTicks(dto.ts) : Util::MinDateTime()) {}

PvpUserRecord::PvpUserRecord(std::string uid, const DTO& dto)
    : uid_(std::move(uid)),
      score_(dto.score),
      name_(dto.name),
      count_(dto.count),
      win_(dto.win),
      lose_(dto.lose),
      rwd_(dto.rwd),
      ts_(dto.ts),
      tid_(dto.tid) {}

PvpUserRecord::DTO PvpUserRecord::ToDto() const {
    DTO dto;
    dto.score = score_;
    dto.name = name_;
    dto.count = count_;
    dto.win = win_;
    dto.lose = lose_;
    dto.rwd = rwd_;
    dto.ts = ts_;
    return dto;
}

// Fills just the nickname and the top monster index from the local player; score, counters and
// timestamp stay as the caller set them.
void PvpUserRecord::DTO::FillOwnIdentity() {
    auto& manager = GameContext::UserDataManager();
    name = manager.GetNick();
    tid = GameUtil::GetTopMonsterIndex(manager.GetUserData().GetMonsterEntries());
}

// ---- records from node texts -----------------------------------------------------------

template <class Dto>
std::optional<Dto> CloudBackend::ParseRecord(const std::string& text, const std::string& node) {
    // Malformed JSON, a value that is not an object and a failed field conversion all end in the
    // same catch, so callers see a single outcome, nullopt, and the log carries the cause.
    try {
        const nlohmann::json value = eng::codec::ParseJsonChecked(text);
        // Thrown rather than returned so that a bare number, text or array takes the same logged
        // path as broken JSON.
        if (!value.is_object()) throw eng::codec::JsonError({}, "not an object");
        return eng::codec::FromJson<Dto>(value);
    } catch (const std::exception& e) {
        CloudBackendLog()->error("'{}' holds no record of its kind: {}", NodeLogName(node),
                                 e.what());
        return std::nullopt;
    }
}

// Reads one node and parses it. The callback gets a record exactly when the state is Found: any
// other read state is passed on with an empty record, and a node that exists but can't be parsed
// is reported as Failed, so damaged data is not mistaken for a missing node.
template <class Dto>
void CloudBackend::LoadRecord(eng::cloud::DatabaseReference node, bool useLimit,
                              std::function<void(NodeLoad, std::optional<Dto>)> done) {
    // The path is taken before the reference is moved into the read, since it is needed later for
    // the log.
    const std::string where = node.ToString();
    ReadNodeDetailed(
        std::move(node),
        [done = std::move(done), where](NodeLoad load, std::string text) {
            if (load != NodeLoad::Found) {
                Reply(done, load, std::optional<Dto>());
                return;
            }
            auto record = ParseRecord<Dto>(text, where);
            // std::move is just a cast here, so the test of record in the same call still sees the
            // full value; the content moves when the callback takes its argument.
            Reply(done, record ? NodeLoad::Found : NodeLoad::Failed, std::move(record));
        },
        useLimit ? kReadLimitSeconds : requestSeconds_);
}

// Turns child texts into a map by key. The result is never null, and a child that can't be parsed
// is logged and left out without losing the others. Callers use a null map for a failed query, so
// an empty map means the query was answered but nothing usable was in it.
template <class Dto>
CloudBackend::DtoMap<Dto> CloudBackend::ParseChildren(const ChildTexts& texts,
                                                      const std::string& node,
                                                      const std::string& skipKey,
                                                      const std::vector<std::string>* excluded) {
    auto out = std::make_shared<std::map<std::string, Dto>>();
    for (const auto& [key, text] : texts) {
        if (text.empty() || key == skipKey) continue;
        if (excluded && std::find(excluded->begin(), excluded->end(), key) != excluded->end())
            continue;
        if (auto record = ParseRecord<Dto>(text, node + "/" + key))
            out->emplace(key, std::move(*record));
    }
    return out;
}

// ---- player save nodes -----------------------------------------------------------------

void CloudBackend::SaveUserInfo(const UserData& data, BoolCallback done) {
    SaveUserInfoText(UserData::FormToText(data.GetDto()), std::move(done));
}

void CloudBackend::SaveUserInfoText(std::string formText, BoolCallback done) {
    // MyUid is asked for only when the client is ready; an empty uid then covers both "not ready"
    // and "no identity" in one test. The other writers of the player's own nodes follow the same
    // pattern.
    const std::string uid = ready_ ? MyUid() : std::string();
    if (uid.empty()) {
        Reply(done, false);
        return;
    }
    // The text is parsed only to prove that it is a JSON object; the original text is what gets
    // written. Without this check a damaged form would be sent to the player's save node.
    const nlohmann::json form = eng::codec::ParseJsonOrDiscarded(formText);
    if (form.is_discarded() || !form.is_object()) {
        CloudBackendLog()->error("the save form for 'userinfo/{}' is no JSON object; not written",
                                 uid);
        Reply(done, false);
        return;
    }
    WriteNode(GetNode(BackendNode::userinfo).Child(uid), std::move(formText), std::move(done),
              true);
}

// Loads a save by uid. Every kind of failure, including a node that doesn't exist, reaches the
// callback as nullopt, so the caller can't tell from the answer whether there is no save or the
// read failed.
void CloudBackend::LoadUserInfo(std::string uid,
                                std::function<void(std::optional<UserData::DTO>)> done) {
    if (!ready_ || !AppUid::IsValid(uid)) {
        // An invalid uid is logged as an error, while a client that isn't ready is answered
        // quietly.
        if (ready_) CloudBackendLog()->error("a save was asked for with no app uid");
        Reply(done, std::optional<UserData::DTO>());
        return;
    }
    auto node = GetNode(BackendNode::userinfo).Child(uid);
    const std::string where = node.ToString();
    ReadNodeDetailed(
        std::move(node),
        [done = std::move(done), where](NodeLoad load, std::string text) {
            if (load != NodeLoad::Found) {
                Reply(done, std::optional<UserData::DTO>());
                return;
            }
            std::optional<UserData::DTO> form;
            try {
                // There are two layers here: the outer value is parsed to find out whether it is
                // an object or a text wrapping the form. For a text, the unwrapped content
                // replaces the raw node text, and FormFromText then handles both shapes alike.
                nlohmann::json value = eng::codec::ParseJsonChecked(text);
                // Older saves hold the form's text as one text value.
                if (value.is_string()) text = value.get<std::string>();
                form = UserData::FormFromText(text);
            } catch (const std::exception& e) {
                CloudBackendLog()->error("'{}' holds no save form: {}", where, e.what());
            }
            Reply(done, std::move(form));
        },
        kReadLimitSeconds);
}

void CloudBackend::LoadAccountLink(std::string id,
                                   std::function<void(std::optional<AccountLink::DTO>)> done) {
    // The id comes from outside and becomes a path segment, so it must pass the key check before
    // Child() sees it.
    if (!ready_ || !IsKey(id)) {
        Reply(done, std::optional<AccountLink::DTO>());
        return;
    }
    LoadRecord<AccountLink::DTO>(
        GetNode(BackendNode::gamecenter_key).Child(id), true,
        [done = std::move(done)](NodeLoad, std::optional<AccountLink::DTO> link) {
            // A link with an empty uid is let through as it is, so the caller has to handle that
            // case. A uid that is filled but not a valid app uid drops the whole link.
            if (link && !link->uid.empty() && !AppUid::IsValid(link->uid)) {
                CloudBackendLog()->error("an account link names no app uid; it is ignored");
                link.reset();
            }
            Reply(done, std::move(link));
        });
}

void CloudBackend::SaveAccountLink(std::string id, BoolCallback done) {
    const std::string uid = ready_ ? MyUid() : std::string();
    if (uid.empty() || !IsKey(id)) {
        Reply(done, false);
        return;
    }
    // The id is both the node key and a field of the record, and the uid is the local player's
    // own, so the caller can't link the id to some other account.
    WriteNode(GetNode(BackendNode::gamecenter_key).Child(id),
              eng::codec::DumpJson(AccountLink::DTO{id, uid}), std::move(done), true);
}

// Accepts text with the exact length and alphabet of a push id, the form CreateContinueCode hands
// out. Typed input is thus rejected before it is used as a path segment or costs a request.
bool CloudBackend::IsContinueCode(std::string_view code) {
    if (code.size() != eng::cloud::PushIdGenerator::kLength) return false;
    const std::string_view alphabet(eng::cloud::PushIdGenerator::kAlphabet);
    for (const char c : code)
        if (c == '\0' || alphabet.find(c) == std::string_view::npos) return false;
    return true;
}

// Returns the new code at once, before the write has finished. Only the callback tells whether the
// code is stored: it gets the code on success and an empty text on failure. Treat the returned
// value as provisional until then.
std::string CloudBackend::CreateContinueCode(TextCallback done) {
    const std::string uid = ready_ ? MyUid() : std::string();
    if (uid.empty()) {
        Reply(done, std::string());
        return {};
    }
    // Push() picks a fresh key on the client, which is why the code is known before the server
    // answers. The key must be copied out before the node is moved into the write.
    auto node = GetNode(BackendNode::data_continue).Push();
    std::string code = node.key();
    const ContinueCodeRecord::DTO record{uid, code, NowTicks()};
    WriteNode(
        std::move(node), eng::codec::DumpJson(record),
        [done = std::move(done), code](bool ok) { Reply(done, ok ? code : std::string()); }, true);
    return code;
}

void CloudBackend::LoadContinueCode(
    std::string code, std::function<void(std::optional<ContinueCodeRecord::DTO>)> done) {
    if (!ready_ || !IsContinueCode(code)) {
        Reply(done, std::optional<ContinueCodeRecord::DTO>());
        return;
    }
    LoadRecord<ContinueCodeRecord::DTO>(
        GetNode(BackendNode::data_continue).Child(code), true,
        [done = std::move(done)](NodeLoad, std::optional<ContinueCodeRecord::DTO> record) {
            // The record's uid decides whose save is continued, so a record without a valid app
            // uid is handed on as if no record had been found.
            if (record && !AppUid::IsValid(record->uid)) {
                CloudBackendLog()->error("a continuation code names no app uid; it is ignored");
                record.reset();
            }
            Reply(done, std::move(record));
        });
}

// ---- PVP and dungeon nodes -------------------------------------------------------------

eng::cloud::DatabaseReference CloudBackend::GetWeekRoot(int year, int week) const {
    std::string season;
    try {
        season = GameContext::MasterDatabase().GetPvpServerRoot(year, week);
    } catch (const std::exception& e) {
        CloudBackendLog()->warn("no season root for {} {}: {}", year, week, e.what());
    }
    if (season.empty()) return root_;
    if (!IsKey(season)) {
        CloudBackendLog()->error(
            "PVP_Server.RootAND of {} week {} is no valid key; the root is used", year, week);
        return root_;
    }
    return root_.Child(season);
}

// Both numbers are taken from the Monday that starts the current UTC week, not from today. On
// Wednesday 1 January 2025 the Monday is 30 December 2024, so the year is 2024 and the week is
// that Monday's. A week that spans New Year therefore keeps one key for all seven days.
std::pair<int, int> CloudBackend::CurrentYearWeek() {
    const Util::DateTime monday = GameUtil::StartOfWeek(Util::GameClock::UtcNow(),
                                                        std::chrono::Monday);
    // Flooring to whole days drops the time of day, which year_month_day can't hold.
    const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(monday)};
    return {static_cast<int>(date.year()), GameUtil::GetWeekOfYear(monday)};
}

eng::cloud::DatabaseReference CloudBackend::GetCurrentWeekRoot() const {
    const auto [year, week] = CurrentYearWeek();
    return GetWeekRoot(year, week);
}

void CloudBackend::LoadPvpScoreOfWeek(std::string uid, int year, int week,
                                      PvpScoreCallback done) {
    if (!ready_ || !AppUid::IsValid(uid)) {
        Reply(done, NodeLoad::Failed, std::optional<PvpUserRecord::DTO>());
        return;
    }
    // The path is season root, score node, year, week, uid, and must match the one SavePvpScore
    // builds. The false selects the client's configured request time instead of the fixed read
    // limit used for saves and account links.
    LoadRecord<PvpUserRecord::DTO>(GetWeekRoot(year, week)
                                       .Child(BackendNodeName(BackendNode::pvp_score))
                                       .Child(YearKey(year))
                                       .Child(WeekKey(week))
                                       .Child(uid),
                                   false, std::move(done));
}

void CloudBackend::LoadPvpScore(std::string uid, PvpScoreCallback done) {
    const auto [year, week] = CurrentYearWeek();
    LoadPvpScoreOfWeek(std::move(uid), year, week, std::move(done));
}

namespace {

// Rankings are keyed by uid: a key that is no app uid is dropped.
template <class Map>
void DropBadUids(Map& map, const std::string& node) {
    // Erasing invalidates the iterator, so the loop advances either by ++it or by the iterator
    // that erase returns, never by both.
    for (auto it = map.begin(); it != map.end();) {
        if (AppUid::IsValid(it->first)) {
            ++it;
            continue;
        }
        CloudBackendLog()->warn("'{}' holds a child that is no app uid; skipped", node);
        it = map.erase(it);
    }
}

}  // namespace

// Shared by the PVP and dungeon rankings, which differ just in the node name and record type. A
// failed query gives a null map, while a week without usable entries gives an empty one.
template <class Dto>
void CloudBackend::LoadWeekScores(BackendNode scores, int year, int week,
                                  std::function<void(DtoMap<Dto>)> done) {
    auto node = GetWeekRoot(year, week)
                    .Child(BackendNodeName(scores))
                    .Child(YearKey(year))
                    .Child(WeekKey(week));
    const std::string where = node.ToString();
    QueryChildren(
        std::move(node),
        [done = std::move(done), where](std::shared_ptr<ChildTexts> texts) {
            if (!texts) {
                Reply(done, DtoMap<Dto>());
                return;
            }
            auto map = ParseChildren<Dto>(*texts, where, {}, nullptr);
            // Must run before the map is moved into the reply on the next line.
            DropBadUids(*map, where);
            Reply(done, std::move(map));
        },
        GameConstant(GameDefine::CommonValueKey::PVP_RANKING_COUNT, 100), "score", true, 0, 0);
}

void CloudBackend::LoadPvpRankingOfWeek(int year, int week,
                                        std::function<void(DtoMap<PvpUserRecord::DTO>)> done) {
    LoadWeekScores<PvpUserRecord::DTO>(BackendNode::pvp_score, year, week, std::move(done));
}

void CloudBackend::LoadPvpRanking(std::function<void(DtoMap<PvpUserRecord::DTO>)> done) {
    const auto [year, week] = CurrentYearWeek();
    LoadPvpRankingOfWeek(year, week, std::move(done));
}

// The year and week come from the caller rather than the clock, so a result can be stored under
// the week it belongs to even when the week has changed in the meantime.
void CloudBackend::SavePvpScore(std::string uid, int year, int week,
                                const PvpUserRecord::DTO& record, BoolCallback done) {
    if (!ready_ || !AppUid::IsValid(uid)) {
        Reply(done, false);
        return;
    }
    auto node = GetWeekRoot(year, week)
                    .Child(BackendNodeName(BackendNode::pvp_score))
                    .Child(YearKey(year))
                    .Child(WeekKey(week))
                    .Child(uid);
    const std::string where = node.ToString();
    WriteNode(
        std::move(node), eng::codec::DumpJson(record),
        [done = std::move(done), where](bool ok) {
            if (!ok) CloudBackendLog()->error("the PVP score at '{}' was not saved", where);
            Reply(done, ok);
        },
        true);
}

void CloudBackend::SavePvpProfile(std::string uid, const PvpProfile::DTO& profile,
                                  BoolCallback done) {
    if (!ready_ || !AppUid::IsValid(uid)) {
        Reply(done, false);
        return;
    }
    // Profiles sit directly under the current week's root, without the year and week levels that
    // scores have. The rival and defeat target searches read this same node.
    auto node = GetCurrentWeekRoot().Child(BackendNodeName(BackendNode::pvp_user)).Child(uid);
    const std::string where = node.ToString();
    WriteNode(
        std::move(node), eng::codec::DumpJson(profile),
        [done = std::move(done), where](bool ok) {
            if (!ok) CloudBackendLog()->error("the PVP profile at '{}' was not saved", where);
            Reply(done, ok);
        },
        true);
}

// Cuts the map down to at most the wanted number of profiles. With 10 profiles and 3 wanted, keep
// is 3 and drop is 7: three random keys leave the list, the seven still listed are erased from the
// map, and those three stay. A negative number counts as 0 and empties the map.
void CloudBackend::TrimAtRandom(std::map<std::string, PvpProfile::DTO>& profiles, int wanted) {
    const std::size_t keep = wanted < 0 ? 0 : static_cast<std::size_t>(wanted);
    if (profiles.size() <= keep) return;
    std::vector<std::string> keys;
    keys.reserve(profiles.size());
    for (const auto& entry : profiles) keys.push_back(entry.first);
    // Remove uniformly chosen positions until the ones to delete remain (every kept subset
    // equally likely); the generator's words are mapped to a range without bias.
    const std::size_t drop = keys.size() - keep;
    while (keys.size() > drop) {
        const std::uint64_t n = keys.size();
        // The limit is the largest multiple of n that fits this formula, so each remainder occurs
        // equally often below it. For n = 10, UINT64_MAX % 10 is 5, and the six highest words are
        // drawn again; plain word % n would slightly favour small positions.
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
        std::uint64_t word;
        do word = random_();
        while (word >= limit);
        keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(word % n));
    }
    for (const auto& key : keys) profiles.erase(key);
}

// Common path of both opponent searches. The player's own entry, excluded keys, unreadable records
// and invalid uids are removed first and the random cut comes last, so the wanted number is filled
// from usable profiles alone. The query limit applies earlier, on the server's side, so fewer than
// wanted can remain.
void CloudBackend::LoadProfiles(eng::cloud::DatabaseReference node, int limit, bool fromLast,
                                int startAt, int endAt, int wanted, ProfileMapCallback done,
                                std::optional<std::vector<std::string>> excluded) {
    const std::string where = node.ToString();
    QueryChildren(
        std::move(node),
        [this, done = std::move(done), where, wanted,
         excluded = std::move(excluded)](std::shared_ptr<ChildTexts> texts) {
            if (!texts) {
                Reply(done, DtoMap<PvpProfile::DTO>());
                return;
            }
            auto map = ParseChildren<PvpProfile::DTO>(*texts, where, MyUid(),
                                                      excluded ? &*excluded : nullptr);
            DropBadUids(*map, where);
            TrimAtRandom(*map, wanted);
            Reply(done, std::move(map));
        },
        limit, "battle_rate", fromLast, startAt, endAt);
}

// Looks for opponents from the given battle rate upward; a rate below 1 starts at 0. The limit
// caps the result even if more are wanted: with a limit of 10 and 15 wanted, at most 10 come back.
void CloudBackend::LoadPvpRivals(int wanted, int battleRate, ProfileMapCallback done) {
    if (!ready_) {
        Reply(done, DtoMap<PvpProfile::DTO>());
        return;
    }
    const int limit = GameConstant(GameDefine::CommonValueKey::PVP_TARGETS_RIVAL_MAX, 10);
    LoadProfiles(GetCurrentWeekRoot().Child(BackendNodeName(BackendNode::pvp_user)), limit, false,
                 battleRate >= 1 ? battleRate : 0, 0, wanted, std::move(done), std::nullopt);
}

// Looks for opponents up to the given battle rate, taken from the upper end of the range, so the
// closest ones below the player come first.
void CloudBackend::LoadPvpDefeatTargets(int wanted, int battleRate, ProfileMapCallback done,
                                        bool widen,
                                        std::optional<std::vector<std::string>> excluded) {
    if (!ready_) {
        Reply(done, DtoMap<PvpProfile::DTO>());
        return;
    }
    const int most = GameConstant(GameDefine::CommonValueKey::PVP_TARGETS_DEFEAT_MAX, 10);
    int limit = most;
    // Fetches extra candidates when many are wanted or the caller asks to widen, leaving room for
    // excluded and dropped entries. With most = 10, wanted = 12 gives max(24, 20) = 24, and wanted
    // = 3 with widen gives max(6, 20) = 20; wanted = 3 without widen stays at 10.
    if (wanted >= most || widen) limit = std::max(2 * wanted, 2 * most);
    LoadProfiles(GetCurrentWeekRoot().Child(BackendNodeName(BackendNode::pvp_user)), limit, true,
                 0, battleRate < 2 ? 1 : battleRate, wanted, std::move(done), std::move(excluded));
}

namespace {

// One opponent per dungeon map; 0 when the maps cannot be read (logged).
std::size_t DungeonMapCount() {
    try {
        return GameContext::MasterDatabase().GetDungeonMapList().size();
    } catch (const std::exception& e) {
        CloudBackendLog()->error("the dungeon maps cannot be read: {}", e.what());
        return 0;
    }
}

}  // namespace

void CloudBackend::LoadDungeonOpponents(int week, ProfileMapCallback done) {
    if (!ready_) {
        Reply(done, DtoMap<PvpProfile::DTO>());
        return;
    }
    const std::size_t maps = DungeonMapCount();
    // Without maps there is nobody to place, so the answer is an empty map and no request is sent.
    // A null map is kept for a client that isn't ready or a query that failed.
    if (maps == 0) {
        Reply(done, std::make_shared<std::map<std::string, PvpProfile::DTO>>());
        return;
    }
    auto node = GetNode(BackendNode::dungeon_data).Child(WeekKey(week));
    const std::string where = node.ToString();
    QueryChildren(
        std::move(node),
        [this, done = std::move(done), where](std::shared_ptr<ChildTexts> texts) mutable {
            // A failed week and a week without opponents both fall back to the default set.
            if (!texts || texts->empty()) {
                LoadDefaultDungeonOpponents(std::move(done));
                return;
            }
            // The fallback depends on whether the week has children, not on whether they can be
            // parsed: a week whose records are all unreadable gives an empty map here.
            Reply(done, ParseChildren<PvpProfile::DTO>(*texts, where, {}, nullptr));
        },
        static_cast<int>(maps), "battle_rate", false, 0, 0);
}

// Dungeon weeks are keyed by number alone, without the year, so the same node is used again when
// that week number returns.
void CloudBackend::LoadDungeonOpponents(ProfileMapCallback done) {
    LoadDungeonOpponents(CurrentYearWeek().second, std::move(done));
}

// Reads the fixed "default" set that stands in for a week's opponents. This is the last step of
// the chain: a failure here is reported as a null map and nothing further is tried.
void CloudBackend::LoadDefaultDungeonOpponents(ProfileMapCallback done) {
    if (!ready_) {
        Reply(done, DtoMap<PvpProfile::DTO>());
        return;
    }
    const std::size_t maps = DungeonMapCount();
    if (maps == 0) {
        Reply(done, std::make_shared<std::map<std::string, PvpProfile::DTO>>());
        return;
    }
    auto node = GetNode(BackendNode::dungeon_data).Child("default");
    const std::string where = node.ToString();
    QueryChildren(
        std::move(node),
        [done = std::move(done), where](std::shared_ptr<ChildTexts> texts) {
            if (!texts) {
                Reply(done, DtoMap<PvpProfile::DTO>());
                return;
            }
            Reply(done, ParseChildren<PvpProfile::DTO>(*texts, where, {}, nullptr));
        },
        static_cast<int>(maps), "battle_rate", false, 0, 0);
}

void CloudBackend::LoadDungeonRanking(int year, int week,
                                      std::function<void(DtoMap<RankingEntry::DTO>)> done) {
    LoadWeekScores<RankingEntry::DTO>(BackendNode::dungeon_score, year, week, std::move(done));
}

void CloudBackend::LoadDungeonRanking(std::function<void(DtoMap<RankingEntry::DTO>)> done) {
    const auto [year, week] = CurrentYearWeek();
    LoadDungeonRanking(year, week, std::move(done));
}

void CloudBackend::SaveDungeonScore(std::string uid, int year, int week, int score,
                                    std::string name, BoolCallback done) {
    if (!ready_ || !AppUid::IsValid(uid)) {
        Reply(done, false);
        return;
    }
    // The time is stamped here from the game clock, so callers supply just the score and the name.
    const RankingEntry::DTO entry{score, std::move(name), NowTicks()};
    WriteNode(GetWeekRoot(year, week)
                  .Child(BackendNodeName(BackendNode::dungeon_score))
                  .Child(YearKey(year))
                  .Child(WeekKey(week))
                  .Child(uid),
              eng::codec::DumpJson(entry), std::move(done), true);
}

// ---- chat, report and log nodes --------------------------------------------------------

std::optional<eng::cloud::DatabaseReference> CloudBackend::GetChatChannelNode(
    const std::string& channel) const {
    if (!ready_ || !IsKey(channel)) return std::nullopt;
    GameDefine::Language language = GameDefine::Language::Eng;
    try {
        language = GameContext::UserDataManager().GetLanguage();
    } catch (const std::exception& e) {
        CloudBackendLog()->warn("the player's language is unknown ({}); English is used", e.what());
    }
    return GetNode(BackendNode::chat).Child(LanguageName(language)).Child(channel);
}

// Sends a line without reporting back: an empty uid or an invalid channel ends it silently, and a
// failed write shows up in the log alone.
void CloudBackend::PostChatMessage(eng::cloud::DatabaseReference channel, std::string text) {
    const std::string uid = ready_ ? MyUid() : std::string();
    if (uid.empty() || !channel.valid()) return;
    std::string nick;
    int icon = 0;
    // Name and icon are extras. If reading them throws, the line still goes out with whatever was
    // read by then: an empty nick and icon 0, or the nick alone.
    try {
        auto& manager = GameContext::UserDataManager();
        nick = manager.GetNick();
        icon = GameUtil::GetTopMonsterIndex(manager.GetUserData().GetMonsterEntries());
    } catch (const std::exception& e) {
        CloudBackendLog()->warn("the chat line goes without the player's name: {}", e.what());
    }
    const ChatMessage line(std::move(text), uid, std::move(nick), icon, NowTicks());
    const std::string json = eng::codec::DumpJson(line.ToDto());
    const std::string where = channel.ToString();
    // The child key is the current tick count, so lines are named by the time they were posted.
    channel.Child(std::to_string(NowTicks()))
        .SetRawJsonValue(json, [where](const eng::cloud::Error& error) {
            if (!error.ok())
                CloudBackendLog()->warn("a chat line to '{}' was lost: {}", where,
                                        eng::cloud::ErrorCodeName(error.code()));
        });
}

void CloudBackend::SaveChatReport(const ChatMessage& line, BoolCallback done) {
    const std::string uid = ready_ ? MyUid() : std::string();
    if (uid.empty()) {
        Reply(done, false);
        return;
    }
    // The node is keyed by the reporting player's uid, not by the author of the line, so a
    // player's reports all go to one place.
    WriteNode(GetNode(BackendNode::chat_report).Child(uid), eng::codec::DumpJson(line.ToDto()),
              std::move(done), true);
}

// Stores a log record under the player's uid, stamped with the game clock. Without a uid nothing
// is sent and the callback gets false.
void CloudBackend::WriteLog(std::string log, std::string param1, std::string param2,
                            BoolCallback done) {
    const std::string uid = ready_ ? MyUid() : std::string();
    if (uid.empty()) {
        Reply(done, false);
        return;
    }
    const BackendLogRecord record{uid, std::move(log), std::move(param1), std::move(param2),
                                  NowTicks()};
    WriteNode(GetNode(BackendNode::log).Child(uid), eng::codec::DumpJson(record),
              std::move(done), true);
}

void CloudBackend::ProbeStorage() {
    // The routine is started only on a ready client, and this call returns no result of the probe
    // to its caller.
    if (ready_) Start(ProbeRoutine());
}

}  // namespace Brevik
