#pragma once
// PvpRankingManager: the device's PVP state between dialogs, battles and runs, kept in the
// key store "pp": the week's ranking (key "score"), the offered opponents ("targets"), the
// player's own weekly scores ("my_scores") and whether the lobby must reload the ranking
// ("ranking_refresh"); the current match and its time live in memory only.
// - Init loads the store (a missing store or key leaves that state none; a stored text that
//   does not read is logged and taken as absent). Reset writes the store empty and drops
//   everything, the current match too.
// - Backend reads tell a record, none, or a failure apart. A failed or timed-out ranking read
//   answers Failed and changes nothing held or stored; a week's own record posted from
//   another device (its count differs from the stored one) answers Conflict and changes
//   nothing.
// - Equal scores keep their stored order, then sort by uid. Frame-loop only; an answer works
//   on its own year and week and writes the store when it arrives.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "data/game_define.h"
#include "data/pvp_history_entry.h"
#include "foundation/util/date_time.h"
#include "foundation/util/league_week.h"
#include "pvp/pvp_ranking_types.h"
#include "pvp/pvp_target_list.h"

namespace Brevik {

class PvpRankingManager {
  public:
    static constexpr const char* kStoreName = "pp";
    static constexpr int kRankingCountDefault = 100;

    enum class RankingAnswer { Success, Conflict, Failed };
    using RankingCallback = std::function<void(RankingAnswer, RankInfo)>;
    using RecordMap = std::shared_ptr<std::map<std::string, PvpUserRecord::DTO>>;
    // The backend requests the manager makes (the game's cloud backend unless a test sets
    // others): a week's top records (null: failed), one player's record of a week, and the
    // write of the own record of a week (whether the backend confirmed it).
    struct Reads {
        std::function<void(int year, int week, std::function<void(RecordMap)>)> ranking;
        std::function<void(std::string uid, int year, int week,
                           std::function<void(PvpReadOutcome, std::optional<PvpUserRecord::DTO>)>)>
            record;
        std::function<void(int year, int week, const PvpUserRecord::DTO& record,
                           std::function<void(bool)> done)>
            write;
    };

    PvpRankingManager();
    ~PvpRankingManager();

    void Init();
    void Reset();

    const std::optional<PvpRankScoreList>& GetRankScoreList() const { return ranking_; }
    void SetRankScoreList(PvpRankScoreList list);
    bool IsRankScoreListOf(int year, int week) const;

    const std::optional<PvpTargetList>& GetTargets() const { return targets_; }
    void SetTargets(PvpTargetList targets);

    const MyScoreList& GetMyScores() const { return myScores_; }
    // The first own score of that week; null for none.
    const MyScore* FindMyScore(int year, int week) const;
    void SaveMyScore(const MyScore& score);
    // Copies the record into the week's own score (tid kept) with the rank EstimateRank
    // gives it, or appends a new one.
    void SaveMyScore(int year, int week, const PvpUserRecord::DTO& record);
    // rwd 1 in the week's own record; nothing without one.
    void MarkRewardReceived(int year, int week);

    // Null when no match was chosen.
    const PvpHistoryEntry* GetCurrentMatchRecord() const { return currentMatch_.get(); }
    void SetCurrentMatchRecord(std::shared_ptr<PvpHistoryEntry> match) {
        currentMatch_ = std::move(match);
    }
    Util::DateTime GetMatchTime() const { return matchTime_; }
    // The current match becomes the entry at that difficulty, started now, recorded as lost
    // with score 0 until its result comes.
    void StartMatch(std::shared_ptr<PvpHistoryEntry> entry, GameDefine::PvpDifficulty difficulty);
    void StartMatchAt(std::shared_ptr<PvpHistoryEntry> entry, GameDefine::PvpDifficulty difficulty,
                      Util::DateTime now);
    // The current match's target entry gets the score, result and difficulty; stored.
    void SetMatchResult(int score, int result);

    bool IsRankingRefreshPending() const;
    void ClearRankingRefresh();

    // Whether the current match's weekly score may still be posted: until 00:20 of the
    // Monday after the match's week.
    bool IsMatchWeekOpen() const;
    bool IsMatchWeekOpenAt(Util::DateTime now) const;
    // The league week the match was started in.
    LeagueWeek GetMatchWeek() const { return LeagueWeek::Of(matchTime_); }

    // Reads the week's ranking and places the own record in it (known: the own record the
    // caller holds). rankOnly keeps the held ranking (a past week's reward check).
    void LoadRanking(bool rankOnly, int year, int week, RankingCallback done,
                     std::optional<PvpUserRecord::DTO> known = std::nullopt);
    RankInfo EstimateRank(int year, int week, int score) const;

    // The own record of a week on the backend: a record, none, or failed.
    void LoadOwnRecord(int year, int week,
                       std::function<void(PvpReadOutcome, std::optional<PvpUserRecord::DTO>)> done);

    // Writes the own record of a week; `done` gets whether the backend confirmed it.
    void WriteOwnRecord(int year, int week, const PvpUserRecord::DTO& record,
                        std::function<void(bool)> done);

    // Empty members use the game's cloud backend.
    void SetReads(Reads reads) { reads_ = std::move(reads); }

  private:
    void WriteKey(const char* key, const nlohmann::json& value);
    int RankingCount() const;
    // The fraction of `score` between the last row's score (0) and 100 (1), within 0..1.
    static float FractionAgainst(int lastScore, int score);
    void OnRanking(bool rankOnly, int year, int week, RankingCallback done,
                   std::optional<PvpUserRecord::DTO> known, RecordMap records);
    void PlaceOwnRecord(int year, int week, const std::vector<PvpRankScore>& rows,
                        RankingCallback done, PvpUserRecord::DTO record);
    Reads GameReads() const;

    std::optional<PvpRankScoreList> ranking_;
    MyScoreList myScores_;
    std::optional<PvpTargetList> targets_;
    std::optional<int> rankingRefresh_;
    std::shared_ptr<PvpHistoryEntry> currentMatch_;
    Util::DateTime matchTime_ = Util::MinDateTime();
    Reads reads_;
    // Answers check both: the manager still lives, and no Reset came since they were asked.
    std::shared_ptr<int> alive_;
    int generation_ = 0;
};

}  // namespace Brevik
