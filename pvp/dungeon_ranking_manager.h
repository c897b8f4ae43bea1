#pragma once
// DungeonRankingManager: the dungeon's state between dialogs, battles and runs, kept in the
// key store "dg": the weekly ranking (key "score"), the day's opponents ("dungeon_targets")
// and the board of the last opponent the player lost to ("dungeon_continue"); the current
// match and map live in memory only.
// - Init loads the store. A missing store or key leaves that state none. A key whose text
//   does not read, passes the caps or holds a number out of range is logged once (naming
//   the key) and taken as absent; the other keys load, and the unreadable text stays in the
//   store until that key is next written.
// - Ranking rows and targets come from outside: rows whose uid is no app uid, whose name is
//   no showable peer name or whose numbers are out of range are dropped (logged, counted),
//   targets failing PvpProfile's peer checks likewise. A stored key holding such a row is
//   unreadable as a whole.
// - The board is written as {"key", "list"}; the older {"uid", "tiles"} form still reads.
// - Ranking answers sort by score, highest first; equal scores keep their order. Every
//   answer is applied once; a later one replaces what an earlier one stored. Frame-loop
//   only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/pvp_history_entry.h"
#include "data/ranking_entry.h"
#include "data/tile_record.h"
#include "foundation/util/date_time.h"
#include "player/dungeon_map_state.h"
#include "pvp/pvp_target_list.h"

namespace Brevik {

// The keys of the store "dg".
enum class DungeonStoreKey { score = 0, dungeon_targets = 1, dungeon_continue = 2 };
const char* DungeonStoreKeyName(DungeonStoreKey key);

class DungeonRankingManager {
  public:
    static constexpr const char* kStoreName = "dg";
    // Caps of the stored and received forms.
    static constexpr std::size_t kMaxRankRows = 10'000;
    static constexpr std::size_t kMaxTargets = 200;
    static constexpr std::size_t kMaxTiles = 4096;
    static constexpr std::int32_t kMaxScore = 10'000'000;

    struct DungeonRankScore {
        std::string uid;
        RankingEntry::DTO dto;
        bool operator==(const DungeonRankScore&) const = default;
    };
    struct DungeonRankScoreList {
        int week = 0;
        int year = 0;
        // Highest score first.
        std::vector<DungeonRankScore> list;
        bool operator==(const DungeonRankScoreList&) const = default;
    };
    struct DungeonTileSet {
        // The uid of the opponent whose board it is.
        std::string key;
        std::vector<TileRecord::DTO> list;
        bool operator==(const DungeonTileSet&) const = default;
    };

    using RankingMap = std::shared_ptr<std::map<std::string, RankingEntry::DTO>>;
    // The backend read of a week's ranking (null: not ready or failed).
    using RankingRead = std::function<void(int year, int week, std::function<void(RankingMap)>)>;

    DungeonRankingManager();
    ~DungeonRankingManager();
    DungeonRankingManager(const DungeonRankingManager&) = delete;
    DungeonRankingManager& operator=(const DungeonRankingManager&) = delete;

    // Drops what is held (the current match and map too) and reads the store.
    void Init();

    // Null when none is held.
    const DungeonRankScoreList* GetRankScoreList() const;
    void SetRankScoreList(DungeonRankScoreList list);
    bool IsRankScoreListOf(int year, int week) const;
    // Asks the backend for that week's ranking and returns at once; the answer (none: an
    // empty list of that week) is sorted and stored.
    void LoadRankScores(int year, int week);

    // Null when none are held.
    const PvpTargetList* GetTargets() const;
    // Keeps the targets that pass the peer checks (read them back with GetTargets) and
    // stores them.
    void SetTargets(PvpTargetList targets);

    // The board of that opponent; empty when none is held for that uid.
    std::vector<TileRecord> GetTileSet(const std::string& uid) const;
    // The held board becomes that opponent's and is stored; false when the write failed
    // (logged; the board is still held).
    bool SaveTileSet(const std::string& uid, const std::vector<TileRecord>& tiles);
    const std::optional<DungeonTileSet>& GetContinueState() const { return continue_; }
    // Memory only.
    void SetContinueState(std::optional<DungeonTileSet> state) { continue_ = std::move(state); }

    // Null when none was chosen.
    const PvpHistoryEntry* GetCurrentMatchRecord() const { return currentMatch_.get(); }
    void SetCurrentMatchRecord(std::shared_ptr<PvpHistoryEntry> match) {
        currentMatch_ = std::move(match);
    }
    const DungeonMapState* GetCurrentMap() const { return currentMap_.get(); }
    void SetCurrentMap(std::shared_ptr<DungeonMapState> map) { currentMap_ = std::move(map); }
    // Sets the current match and map and stamps the match with the server time now.
    void StartMatch(std::shared_ptr<PvpHistoryEntry> entry, std::shared_ptr<DungeonMapState> map);
    void StartMatchAt(std::shared_ptr<PvpHistoryEntry> entry, std::shared_ptr<DungeonMapState> map,
                      Util::DateTime now);

    // Empty: the game's cloud backend.
    void SetRankingRead(RankingRead read) { read_ = std::move(read); }

    // The list an answer gives: rows that pass the checks, highest score first, equal
    // scores in the answer's order. `source` names the answer in logs.
    static DungeonRankScoreList RankScoreListOf(int year, int week, const RankingMap& answer,
                                                std::string_view source);

    // The stored forms. The readers throw std::exception for a form that does not read or
    // passes the caps.
    static nlohmann::json ToJson(const DungeonRankScoreList& list);
    static DungeonRankScoreList RankScoreListFromJson(const nlohmann::json& value);
    static nlohmann::json ToJson(const DungeonTileSet& set);
    // Both {"key","list"} and the older {"uid","tiles"}.
    static DungeonTileSet TileSetFromJson(const nlohmann::json& value);

  private:
    void WriteKey(DungeonStoreKey key, const nlohmann::json& value);
    void OnRanking(int year, int week, RankingMap answer);

    std::optional<DungeonRankScoreList> ranking_;
    std::optional<PvpTargetList> targets_;
    std::shared_ptr<PvpHistoryEntry> currentMatch_;
    std::optional<DungeonTileSet> continue_;
    std::shared_ptr<DungeonMapState> currentMap_;
    RankingRead read_;
    // Answers check it: the manager still lives.
    std::shared_ptr<int> alive_;
};

using DungeonRankScore = DungeonRankingManager::DungeonRankScore;
using DungeonRankScoreList = DungeonRankingManager::DungeonRankScoreList;
using DungeonTileSet = DungeonRankingManager::DungeonTileSet;

}  // namespace Brevik
