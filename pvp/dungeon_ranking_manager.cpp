/*
 * Holds the ranking, the targets and the saved board in optionals, each mirrored to its own key of
 * one save dictionary. Init clears them and refills them through strict readers, where one bad row
 * rejects the whole key, while data arriving at run time goes through RankScoreListOf and
 * SetTargets, which drop single bad rows. Both paths share CheckRow and CheckTarget, so a row kept
 * on arrival meets the same checks at the next load. Setters change memory first and then call
 * WriteKey, so a failed write is logged and the new state stays held. Init also clears the current
 * match and map, so it belongs before StartMatch.
 */
#include "pvp/dungeon_ranking_manager.h"

#include <algorithm>
#include <stdexcept>

#include "app/app_uid.h"
#include "app/save_dictionary.h"
#include "data/game_context.h"
#include "foundation/time/server_time.h"
#include "net/cloud_backend.h"
#include "platform/codec/json_limits.h"
#include "platform/codec/json_record.h"
#include "platform/log/log.h"
#include "platform/storage/save_store.h"

namespace Brevik {

namespace {

std::shared_ptr<spdlog::logger> DungeonRankingLog() {
    return eng::log::Get("DungeonRanking");
}

// The largest stored text of one key: the ranking's rows at their caps fit well within it.
constexpr std::size_t kMaxKeyBytes = std::size_t{8} << 20;
// The ranking form nests four levels (object, list, row, dto) before the dto's own fields, so this
// leaves ample room while still bounding the parser.
constexpr std::size_t kMaxKeyDepth = 32;
// Counted in code points, not bytes: a name of 32 four-byte characters takes 128 bytes and still
// passes.
constexpr std::size_t kMaxNameCodePoints = 32;

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). For the bytes 61 C3 A9, 61
// and C3 count and A9 does not, which gives 2. The result is a character count only for valid
// UTF-8.
std::size_t CodePointsOf(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char b : text)
        if ((b & 0xC0) != 0x80) ++n;
    return n;
}

// Finds the C0 controls, DEL and the two-byte C1 controls. C2 85 is reported, while C2 A0 (a
// no-break space) is not, since its second byte lies above 9F.
bool HasControl(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Without the cast, a platform with signed char would see bytes from 0x80 up as negative,
        // so below 0x20, and every non-ASCII name would count as holding a control.
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x20 || b == 0x7F) return true;
        // U+0080..U+009F are C2 80..C2 9F.
        if (b == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return true;
        }
    }
    return false;
}

// Why a ranking row may not be kept; nullopt for a sound one. Never quotes the row.
std::optional<std::string> CheckRow(const std::string& uid, const RankingEntry::DTO& dto) {
    if (!AppUid::IsValid(uid)) return "a key that is no app uid";
    // Validity comes first because the next two checks read the bytes by the rules of UTF-8 and
    // mean nothing on a broken sequence.
    if (!eng::codec::IsValidUtf8(dto.name)) return "name: not valid UTF-8";
    if (CodePointsOf(dto.name) > kMaxNameCodePoints)
        return "name: longer than " + std::to_string(kMaxNameCodePoints) + " characters";
    if (HasControl(dto.name)) return "name: holds a control character";
    if (dto.score < 0 || dto.score > DungeonRankingManager::kMaxScore)
        return "score out of 0.." + std::to_string(DungeonRankingManager::kMaxScore);
    if (dto.ts < 0 || !Util::IsValidTicks(dto.ts)) return "ts: no time";
    return std::nullopt;
}

// Gives the reason a target may not be kept, or nullopt. The peer's own record is checked first
// and its reason is passed on unchanged.
std::optional<std::string> CheckTarget(const PvpHistoryEntry::DTO& entry) {
    if (auto why = PvpProfile::CheckPeerRecord(entry.data)) return why;
    if (entry.result < 0) return "a negative result";
    if (entry.score < 0 || entry.score > DungeonRankingManager::kMaxScore)
        return "score out of range";
    // A time of 0 is let through without asking IsValidTicks, so an entry that carries no time can
    // still be kept.
    if (entry.ts != 0 && !Util::IsValidTicks(entry.ts)) return "ts: no time";
    return std::nullopt;
}

// Reads a required integer within low..high. A missing key throws from at(), and a float such as
// 3.0 is refused even though its value is whole.
int IntIn(const nlohmann::json& object, const char* key, long long low, long long high) {
    const auto& v = object.at(key);
    if (!v.is_number_integer()) throw std::invalid_argument(std::string(key) + ": not an integer");
    // An unsigned value too large for long long turns negative here, and as each caller's low is 0
    // or 1 the range check then refuses it. The highest bound passed is 2,000,000,000, so the cast
    // to int below loses nothing.
    const auto n = v.get<long long>();
    if (n < low || n > high) throw std::invalid_argument(std::string(key) + ": out of range");
    return static_cast<int>(n);
}

// Returns a reference into the object, which must outlive its use. The cap is checked here so that
// callers can reserve by the list's size afterwards.
const nlohmann::json& ArrayIn(const nlohmann::json& object, const char* key, std::size_t cap) {
    const auto& v = object.at(key);
    if (!v.is_array()) throw std::invalid_argument(std::string(key) + ": not a list");
    if (v.size() > cap)
        throw std::invalid_argument(std::string(key) + ": more than " + std::to_string(cap) +
                                    " entries");
    return v;
}

void RequireObject(const nlohmann::json& value, const char* what) {
    if (!value.is_object()) throw std::invalid_argument(std::string(what) + ": not an object");
}

// Highest score first; equal scores keep their order.
void SortRows(std::vector<DungeonRankScore>& rows) {
    // The comparison has to stay strict, as std::stable_sort needs a strict ordering. Rows a=50,
    // b=90, c=50 come out as b, a, c.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.dto.score > b.dto.score;
    });
}

}  // namespace

// These texts are the keys in the saved store, so changing one would leave data already saved
// under the old name unread.
const char* DungeonStoreKeyName(DungeonStoreKey key) {
    switch (key) {
        case DungeonStoreKey::score:
            return "score";
        case DungeonStoreKey::dungeon_targets:
            return "dungeon_targets";
        case DungeonStoreKey::dungeon_continue:
            return "dungeon_continue";
    }
    // Reached only by a value that is none of the three enumerators.
    return "score";
}

DungeonRankingManager::DungeonRankingManager() : alive_(std::make_shared<int>(0)) {}
DungeonRankingManager::~DungeonRankingManager() = default;

// ---- stored forms ------------------------------------------------------------------------

nlohmann::json DungeonRankingManager::ToJson(const DungeonRankScoreList& list) {
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& row : list.list)
        rows.push_back(nlohmann::json{{"uid", row.uid}, {"dto", eng::codec::ToJson(row.dto)}});
    return nlohmann::json{{"week", list.week}, {"year", list.year}, {"list", std::move(rows)}};
}

// Accepts the list whole or throws. The rows keep their stored order and are not sorted again, so
// the order rests on what was written.
DungeonRankScoreList DungeonRankingManager::RankScoreListFromJson(const nlohmann::json& value) {
    RequireObject(value, "ranking");
    DungeonRankScoreList out;
    out.week = IntIn(value, "week", 1, 53);
    out.year = IntIn(value, "year", 1, 9999);
    const auto& rows = ArrayIn(value, "list", kMaxRankRows);
    out.list.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        RequireObject(row, "list entry");
        const auto& uid = row.at("uid");
        if (!uid.is_string()) throw std::invalid_argument("list[" + std::to_string(i) + "].uid: not a text");
        RequireObject(row.at("dto"), "list entry dto");
        DungeonRankScore score{uid.get<std::string>(),
                               eng::codec::FromJson<RankingEntry::DTO>(row.at("dto"))};
        // The row number goes into the message but the row's content does not, so a failing third
        // row is reported as list[2] with the reason only.
        if (auto why = CheckRow(score.uid, score.dto))
            throw std::invalid_argument("list[" + std::to_string(i) + "]: " + *why);
        out.list.push_back(std::move(score));
    }
    return out;
}

nlohmann::json DungeonRankingManager::ToJson(const DungeonTileSet& set) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& t : set.list) list.push_back(eng::codec::ToJson(t));
    return nlohmann::json{{"key", set.key}, {"list", std::move(list)}};
}

DungeonTileSet DungeonRankingManager::TileSetFromJson(const nlohmann::json& value) {
    RequireObject(value, "board");
    // The older form named the opponent "uid" and the board "tiles".
    const bool older = !value.contains("key") && value.contains("uid");
    const char* keyName = older ? "uid" : "key";
    const char* listName = older ? "tiles" : "list";
    DungeonTileSet out;
    const auto& key = value.at(keyName);
    if (!key.is_string()) throw std::invalid_argument(std::string(keyName) + ": not a text");
    out.key = key.get<std::string>();
    if (out.key.size() > AppUid::kMaxLength)
        throw std::invalid_argument(std::string(keyName) + ": too long");
    const auto& tiles = ArrayIn(value, listName, kMaxTiles);
    out.list.reserve(tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const auto& t = tiles[i];
        RequireObject(t, "board tile");
        TileRecord::DTO dto;
        // The inner errors name only the field, so they are wrapped with their position: a bad "h"
        // in the fourth tile of the older form reads "tiles[3].h: out of range". A missing field
        // is caught here too.
        try {
            dto.r = IntIn(t, "r", 0, 1000);
            dto.c = IntIn(t, "c", 0, 1000);
            dto.h = IntIn(t, "h", 0, 2'000'000'000);
            dto.mh = IntIn(t, "mh", 0, 2'000'000'000);
            // A tile without "set" counts as 0; the other four fields are required.
            dto.set = t.contains("set") ? IntIn(t, "set", 0, 1) : 0;
        } catch (const std::exception& e) {
            throw std::invalid_argument(std::string(listName) + "[" + std::to_string(i) +
                                        "]." + e.what());
        }
        out.list.push_back(dto);
    }
    return out;
}

// ---- the store -------------------------------------------------------------------------

void DungeonRankingManager::Init() {
    // Everything is cleared before the store is opened, so each early return below leaves an empty
    // state and not the one from before the call.
    ranking_.reset();
    targets_.reset();
    continue_.reset();
    currentMatch_.reset();
    currentMap_.reset();
    SaveDictionary store(kStoreName);
    try {
        if (!store.Load()) return;
    } catch (const eng::storage::StorageError& e) {
        DungeonRankingLog()->error("the dungeon store cannot be read: {}; taken as empty",
                                   e.what());
        return;
    }
    // Each key on its own: one that does not read leaves the others.
    const auto read = [&store](DungeonStoreKey key, const auto& apply) {
        const char* name = DungeonStoreKeyName(key);
        const auto raw = store.GetRaw(name);
        if (!raw) return;
        try {
            eng::codec::JsonParseOptions options;
            options.maxBytes = kMaxKeyBytes;
            options.maxDepth = kMaxKeyDepth;
            // The apply functions assign their member only after the whole value has passed, so a
            // throw leaves that optional empty as reset above.
            apply(eng::codec::ParseJsonChecked(*raw, options));
        } catch (const std::exception& e) {
            DungeonRankingLog()->error(
                "the dungeon store's '{}' does not read: {}; taken as absent", name, e.what());
        }
    };
    read(DungeonStoreKey::dungeon_targets, [this](const nlohmann::json& value) {
        RequireObject(value, "targets");
        const auto dto = eng::codec::FromJson<PvpTargetList::DTO>(value);
        // Unlike SetTargets, which trims a list that is too long, this refuses it: 201 stored
        // entries make the whole key absent.
        if (dto.list.size() > kMaxTargets)
            throw std::invalid_argument("list: more than " + std::to_string(kMaxTargets) +
                                        " entries");
        // The list's own time has no exception for 0 as CheckTarget has; it must satisfy
        // IsValidTicks itself.
        if (!Util::IsValidTicks(dto.ts)) throw std::invalid_argument("ts: no time");
        for (std::size_t i = 0; i < dto.list.size(); ++i)
            if (auto why = CheckTarget(dto.list[i]))
                throw std::invalid_argument("list[" + std::to_string(i) + "]: " + *why);
        targets_.emplace(dto);
    });
    read(DungeonStoreKey::dungeon_continue,
         [this](const nlohmann::json& value) { continue_ = TileSetFromJson(value); });
    read(DungeonStoreKey::score,
         [this](const nlohmann::json& value) { ranking_ = RankScoreListFromJson(value); });
}

// Loads, replaces one key and saves. Exceptions from dump or Save are not handled here, so each
// caller wraps the call in its own try.
void DungeonRankingManager::WriteKey(DungeonStoreKey key, const nlohmann::json& value) {
    const char* name = DungeonStoreKeyName(key);
    SaveDictionary store(kStoreName);
    try {
        store.Load();
    } catch (const eng::storage::StorageError& e) {
        DungeonRankingLog()->error("the dungeon store cannot be read before a write: {}", e.what());
    }
    // The whole store is written at once: the other keys go back as they were read, an
    // unreadable one too.
    store.SetRaw(name, value.dump());
    store.Save();
}

// ---- the ranking -------------------------------------------------------------------------

const DungeonRankScoreList* DungeonRankingManager::GetRankScoreList() const {
    return ranking_ ? &*ranking_ : nullptr;
}

// Takes the list as given, neither checked nor sorted. It should already meet the rules of
// RankScoreListFromJson: a list left at its default week 0 would be written, but refused at the
// next Init.
void DungeonRankingManager::SetRankScoreList(DungeonRankScoreList list) {
    ranking_ = std::move(list);
    try {
        WriteKey(DungeonStoreKey::score, ToJson(*ranking_));
    } catch (const std::exception& e) {
        DungeonRankingLog()->error("the dungeon ranking was not stored: {}", e.what());
    }
}

bool DungeonRankingManager::IsRankScoreListOf(int year, int week) const {
    return ranking_ && ranking_->year == year && ranking_->week == week;
}

DungeonRankScoreList DungeonRankingManager::RankScoreListOf(int year, int week,
                                                            const RankingMap& answer,
                                                            std::string_view source) {
    DungeonRankScoreList out;
    out.year = year;
    out.week = week;
    // Year and week are set before this return, so a null answer still gives a list that
    // IsRankScoreListOf matches once it is stored.
    if (!answer) return out;
    std::size_t dropped = 0;
    std::string firstWhy;
    for (const auto& [uid, dto] : *answer) {
        // The cap counts kept rows, so a row that fails the checks takes no place. The loop runs
        // on after the cap so that the log gives the full number dropped.
        if (out.list.size() >= kMaxRankRows) {
            ++dropped;
            if (firstWhy.empty()) firstWhy = "more than " + std::to_string(kMaxRankRows) + " rows";
            continue;
        }
        if (auto why = CheckRow(uid, dto)) {
            ++dropped;
            if (firstWhy.empty()) firstWhy = *why;
            continue;
        }
        out.list.push_back(DungeonRankScore{uid, dto});
    }
    if (dropped > 0)
        DungeonRankingLog()->warn("{}: {} ranking row(s) dropped (first: {})", source, dropped,
                                  firstWhy);
    // The map yields its rows in uid order, so after the stable sort equal scores stand in
    // ascending uid order.
    SortRows(out.list);
    return out;
}

void DungeonRankingManager::LoadRankScores(int year, int week) {
    // Works on a copy, so the default can be filled in without changing read_, and the function
    // being called survives a SetRankingRead made meanwhile.
    RankingRead read = read_;
    if (!read)
        read = [](int y, int w, std::function<void(RankingMap)> done) {
            GameContext::CloudBackend().LoadDungeonRanking(y, w, std::move(done));
        };
    // The callback holds a weak reference because a strong one would keep the token alive and the
    // check would pass even after the manager is gone. The check has to come before any use of
    // this.
    std::weak_ptr<int> alive = alive_;
    read(year, week, [this, alive, year, week](RankingMap answer) {
        if (alive.expired()) return;
        OnRanking(year, week, std::move(answer));
    });
}

void DungeonRankingManager::OnRanking(int year, int week, RankingMap answer) {
    const std::string source =
        "dungeon ranking " + std::to_string(year) + " week " + std::to_string(week);
    // Year and week are those of the request, carried by the callback, so a late answer is still
    // filed under the week it was asked for.
    SetRankScoreList(RankScoreListOf(year, week, answer, source));
}

// ---- targets ---------------------------------------------------------------------------

const PvpTargetList* DungeonRankingManager::GetTargets() const {
    return targets_ ? &*targets_ : nullptr;
}

void DungeonRankingManager::SetTargets(PvpTargetList targets) {
    PvpTargetList::DTO dto = targets.ToDto();
    std::vector<PvpHistoryEntry::DTO> kept;
    std::size_t dropped = 0;
    std::string firstWhy;
    for (auto& entry : dto.list) {
        // The cap is tested against the kept entries: of 201 sound targets the last is dropped,
        // but with one bad entry among them all 200 others stay.
        auto why = kept.size() >= kMaxTargets ? std::optional<std::string>("past the cap")
                                              : CheckTarget(entry);
        if (why) {
            ++dropped;
            if (firstWhy.empty()) firstWhy = *why;
            continue;
        }
        kept.push_back(std::move(entry));
    }
    if (dropped > 0) {
        DungeonRankingLog()->warn("{} dungeon target(s) dropped (first: {})", dropped, firstWhy);
        // The sound entries were moved out of dto.list in the loop, so the kept list has to
        // replace it before the targets are rebuilt.
        dto.list = std::move(kept);
        targets_.emplace(dto);
    } else {
        targets_ = std::move(targets);
    }
    try {
        WriteKey(DungeonStoreKey::dungeon_targets, eng::codec::ToJson(targets_->ToDto()));
    } catch (const std::exception& e) {
        DungeonRankingLog()->error("the dungeon targets were not stored: {}", e.what());
    }
}

// ---- the board ---------------------------------------------------------------------------

std::vector<TileRecord> DungeonRankingManager::GetTileSet(const std::string& uid) const {
    std::vector<TileRecord> tiles;
    // A board with an empty key belongs to nobody and is not returned, even when the uid asked for
    // is empty too.
    if (!continue_ || continue_->key.empty() || continue_->key != uid) return tiles;
    tiles.reserve(continue_->list.size());
    for (const auto& dto : continue_->list) tiles.emplace_back(dto);
    return tiles;
}

bool DungeonRankingManager::SaveTileSet(const std::string& uid,
                                        const std::vector<TileRecord>& tiles) {
    DungeonTileSet set;
    set.key = uid;
    set.list.reserve(tiles.size());
    for (const auto& t : tiles) set.list.push_back(t.ToDto());
    // The board is held before the write, so GetTileSet returns it even when this method reports
    // false.
    continue_ = std::move(set);
    try {
        WriteKey(DungeonStoreKey::dungeon_continue, ToJson(*continue_));
    } catch (const std::exception& e) {
        DungeonRankingLog()->error("the dungeon board was not stored: {}", e.what());
        return false;
    }
    return true;
}

// ---- the match ---------------------------------------------------------------------------

void DungeonRankingManager::StartMatch(std::shared_ptr<PvpHistoryEntry> entry,
                                       std::shared_ptr<DungeonMapState> map) {
    StartMatchAt(std::move(entry), std::move(map), GameContext::ServerTime().GetNow());
}

void DungeonRankingManager::StartMatchAt(std::shared_ptr<PvpHistoryEntry> entry,
                                         std::shared_ptr<DungeonMapState> map,
                                         Util::DateTime now) {
    currentMatch_ = std::move(entry);
    currentMap_ = std::move(map);
    // A null entry just clears the current match. Otherwise the time is set on the shared entry
    // itself, so other holders of that pointer see it as well.
    if (currentMatch_) currentMatch_->SetTime(now);
}

}  // namespace Brevik
