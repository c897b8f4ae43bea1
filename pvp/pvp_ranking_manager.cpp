/*
 * Keeps the player's weekly PVP state in memory, mirrors it into one key store and asks a backend
 * for rankings and own records. Init fills the memory from the store; later changes alter memory
 * first and then rewrite a single key through WriteKey. LoadRanking fetches a week's rows and
 * hands them to OnRanking, which sorts them and looks for the own uid. The own record comes from
 * those rows, from the caller, or from a second read through LoadOwnRecord, and is saved with its
 * rank before the callback hears Success. Targets must be set before a match starts, because its
 * result is recorded in them.
 */
#include "pvp/pvp_ranking_manager.h"

#include <algorithm>
#include <chrono>

#include "app/app_uid.h"
#include "app/save_dictionary.h"
#include "data/game_context.h"
#include "data/master_database.h"
#include "foundation/time/server_time.h"
#include "foundation/util/game_util.h"
#include "net/cloud_backend.h"
#include "platform/codec/json_limits.h"
#include "platform/log/log.h"
#include "platform/storage/save_store.h"

namespace Brevik {

namespace {

std::shared_ptr<spdlog::logger> PvpRankingLog() {
    return eng::log::Get("PvpRanking");
}

// These names are the stored format: after a rename, data written under the old name would read as
// absent.
constexpr const char* kScoreKey = "score";
constexpr const char* kTargetsKey = "targets";
constexpr const char* kMyScoresKey = "my_scores";
constexpr const char* kRefreshKey = "ranking_refresh";

// The stored text of a key as JSON, nullopt (logged) when absent or unreadable.
std::optional<nlohmann::json> ReadKey(const SaveDictionary& store, const char* key) {
    // A missing key returns quietly, while text that does not parse is logged. Both give nullopt,
    // so a caller needs only one test and keeps its empty state.
    const auto raw = store.GetRaw(key);
    if (!raw) return std::nullopt;
    try {
        return eng::codec::ParseJsonChecked(*raw);
    } catch (const std::exception& e) {
        PvpRankingLog()->error("the PVP store's '{}' does not read: {}; taken as absent", key,
                               e.what());
        return std::nullopt;
    }
}

// Highest score first; equal scores by uid, so every device shows one order.
void SortRows(std::vector<PvpRankScore>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const PvpRankScore& a, const PvpRankScore& b) {
        if (a.dto.score != b.dto.score) return a.dto.score > b.dto.score;
        return a.uid < b.uid;
    });
}

}  // namespace

// The int's value is never read. Callbacks hold a weak_ptr to it, which expires when the manager
// is destroyed, so a late answer can tell that `this` is gone.
PvpRankingManager::PvpRankingManager() : alive_(std::make_shared<int>(0)) {}
PvpRankingManager::~PvpRankingManager() = default;

// State is cleared before the store is opened, so each early return leaves it empty instead of
// half old. The current match, its time and the generation are not touched here.
void PvpRankingManager::Init() {
    ranking_.reset();
    targets_.reset();
    myScores_ = MyScoreList{};
    rankingRefresh_.reset();
    SaveDictionary store(kStoreName);
    try {
        if (!store.Load()) return;
    } catch (const eng::storage::StorageError& e) {
        PvpRankingLog()->error("the PVP ranking store cannot be read: {}", e.what());
        return;
    }
    // Each key is read and converted in its own try block, so one damaged value does not cost the
    // others. The assignment happens only after the conversion succeeds.
    if (auto value = ReadKey(store, kScoreKey)) {
        try {
            ranking_ = RankScoreListFromJson(*value);
        } catch (const std::exception& e) {
            PvpRankingLog()->error("the stored PVP ranking does not read: {}; taken as absent",
                                   e.what());
        }
    }
    if (auto value = ReadKey(store, kTargetsKey)) {
        try {
            targets_ = PvpTargetList(eng::codec::FromJson<PvpTargetList::DTO>(*value));
        } catch (const std::exception& e) {
            PvpRankingLog()->error("the stored PVP targets do not read: {}; taken as absent",
                                   e.what());
        }
    }
    if (auto value = ReadKey(store, kMyScoresKey)) {
        try {
            myScores_ = MyScoreListFromJson(*value);
        } catch (const std::exception& e) {
            PvpRankingLog()->error("the stored own PVP scores do not read: {}; taken as none",
                                   e.what());
        }
    }
    // Anything but an integer leaves the flag unset, which IsRankingRefreshPending takes as
    // pending.
    if (auto value = ReadKey(store, kRefreshKey); value && value->is_number_integer())
        rankingRefresh_ = value->get<int>();
}

void PvpRankingManager::Reset() {
    ranking_.reset();
    targets_.reset();
    myScores_ = MyScoreList{};
    rankingRefresh_.reset();
    currentMatch_.reset();
    // With the minimum time as match time, IsMatchWeekOpen is false for any present-day clock.
    matchTime_ = Util::MinDateTime();
    // Answers asked for before the reset belong to the store that is gone.
    ++generation_;
    SaveDictionary store(kStoreName);
    try {
        // Nothing of the old store is read: an empty one replaces it.
        store.Save();
    } catch (const eng::storage::StorageError& e) {
        PvpRankingLog()->error("the PVP ranking store cannot be emptied: {}", e.what());
    }
}

// Replaces one key of the store. Failures are logged and not reported to the caller, so the memory
// keeps the new value even when the store does not.
void PvpRankingManager::WriteKey(const char* key, const nlohmann::json& value) {
    SaveDictionary store(kStoreName);
    try {
        // Save writes out what this dictionary object holds, so the present content is loaded
        // first. Without it, writing the targets would drop the stored ranking and scores.
        store.Load();
    } catch (const eng::storage::StorageError& e) {
        PvpRankingLog()->error("the PVP ranking store cannot be read before a write: {}", e.what());
    }
    try {
        // dump() can throw too, for example on a string that is not valid UTF-8, so it stands
        // inside the try block and the catch takes any std::exception.
        store.SetRaw(key, value.dump());
        store.Save();
    } catch (const std::exception& e) {
        PvpRankingLog()->error("the PVP ranking store's '{}' cannot be written: {}", key, e.what());
    }
}

// The list is kept in the order given. EstimateRank takes its last row as the lowest score, so
// callers must pass it sorted, as OnRanking does.
void PvpRankingManager::SetRankScoreList(PvpRankScoreList list) {
    ranking_ = std::move(list);
    WriteKey(kScoreKey, ToJson(*ranking_));
}

bool PvpRankingManager::IsRankScoreListOf(int year, int week) const {
    return ranking_ && ranking_->year == year && ranking_->week == week;
}

void PvpRankingManager::SetTargets(PvpTargetList targets) {
    targets_ = std::move(targets);
    WriteKey(kTargetsKey, eng::codec::ToJson(targets_->ToDto()));
}

// The pointer leads into the score vector. SaveMyScore may append and move the elements, and Init
// and Reset replace the list, so do not hold it across those calls.
const MyScore* PvpRankingManager::FindMyScore(int year, int week) const {
    for (const auto& s : myScores_.myScores)
        if (s.year == year && s.week == week) return &s;
    return nullptr;
}

// Replaces the week's whole entry, tid and rank included, unlike the overload below. Searching by
// year and week first keeps one entry per week.
void PvpRankingManager::SaveMyScore(const MyScore& score) {
    auto& list = myScores_.myScores;
    auto it = std::find_if(list.begin(), list.end(), [&](const MyScore& s) {
        return s.year == score.year && s.week == score.week;
    });
    if (it != list.end())
        *it = score;
    else
        list.push_back(score);
    WriteKey(kMyScoresKey, ToJson(myScores_));
}

void PvpRankingManager::SaveMyScore(int year, int week, const PvpUserRecord::DTO& record) {
    // The rank is estimated from the held ranking. If that belongs to another week, the result is
    // an invalid RankInfo, and it replaces the rank saved before.
    const RankInfo rank = EstimateRank(year, week, record.score);
    auto& list = myScores_.myScores;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const MyScore& s) { return s.year == year && s.week == week; });
    if (it != list.end()) {
        it->SetRecord(record);
        it->ranking = rank;
    } else {
        list.push_back(MyScore{year, week, rank, record});
    }
    WriteKey(kMyScoresKey, ToJson(myScores_));
}

void PvpRankingManager::MarkRewardReceived(int year, int week) {
    for (auto& s : myScores_.myScores) {
        if (s.year != year || s.week != week) continue;
        // Without a record there is nothing to mark, so the store is not written either.
        if (!s.dto) return;
        s.dto->rwd = 1;
        WriteKey(kMyScoresKey, ToJson(myScores_));
        return;
    }
}

void PvpRankingManager::StartMatch(std::shared_ptr<PvpHistoryEntry> entry,
                                   GameDefine::PvpDifficulty difficulty) {
    StartMatchAt(std::move(entry), difficulty, GameContext::ServerTime().GetNow());
}

void PvpRankingManager::StartMatchAt(std::shared_ptr<PvpHistoryEntry> entry,
                                     GameDefine::PvpDifficulty difficulty, Util::DateTime now) {
    currentMatch_ = std::move(entry);
    // The difficulty must be set before SetMatchResult below, which copies it from the current
    // match into the target entry. A null entry clears the match, and no result is recorded.
    if (currentMatch_) currentMatch_->SetDiff(difficulty);
    matchTime_ = now;
    // An abandoned match stays recorded as a loss.
    SetMatchResult(0, 2);
}

// Finds the opponent in the targets by uid and overwrites its result, so the final call replaces
// the loss that StartMatchAt recorded. Without a match, targets or a matching uid, nothing changes
// and nothing is written.
void PvpRankingManager::SetMatchResult(int score, int result) {
    if (!currentMatch_ || !targets_) return;
    PvpHistoryEntry* entry = targets_->Find(currentMatch_->GetUid());
    if (!entry) return;
    entry->SetResult(score, result, currentMatch_->GetDiff());
    WriteKey(kTargetsKey, eng::codec::ToJson(targets_->ToDto()));
}

// An unset flag counts as pending, so a fresh or emptied store leads to a reload.
// ClearRankingRefresh stores 0 to end that.
bool PvpRankingManager::IsRankingRefreshPending() const {
    return !rankingRefresh_ || *rankingRefresh_ == 1;
}

void PvpRankingManager::ClearRankingRefresh() {
    rankingRefresh_ = 0;
    WriteKey(kRefreshKey, nlohmann::json(0));
}

bool PvpRankingManager::IsMatchWeekOpen() const {
    return IsMatchWeekOpenAt(GameContext::ServerTime().GetNow());
}

bool PvpRankingManager::IsMatchWeekOpenAt(Util::DateTime now) const {
    using namespace std::chrono;
    // Adding seven days before taking the start of the week gives the following Monday. A match on
    // Wednesday the 10th moves to the 17th, whose week starts on Monday the 15th, so posting
    // closes on the 15th at 00:20.
    const auto close =
        GameUtil::StartOfWeek(matchTime_ + days(7), Monday) + minutes(20);
    // The comparison is strict: at exactly 00:20 the week is already closed.
    return close - now > Util::TickDuration::zero();
}

int PvpRankingManager::RankingCount() const {
    return GameContext::MasterDatabase().GetCommonInt(GameDefine::CommonValueKey::PVP_RANKING_COUNT,
                                                      kRankingCountDefault);
}

float PvpRankingManager::FractionAgainst(int lastScore, int score) {
    // A last score of 100 would make the divisor below zero.
    if (lastScore == 100) return 0;
    // With a last score of 40, a score of 70 gives 30 / 60 = 0.5. A score of 30 gives a negative
    // value, which is clamped to 0.
    const float t = static_cast<float>(score - lastScore) / static_cast<float>(100 - lastScore);
    return std::clamp(t, 0.0f, 1.0f);
}

// Works out a rank from the held ranking without asking the backend. It needs rows of the same
// week; otherwise the result is the invalid RankInfo, shown as "-".
RankInfo PvpRankingManager::EstimateRank(int year, int week, int score) const {
    if (!IsRankScoreListOf(year, week) || ranking_->list.empty()) return RankInfo{};
    // A copy, because the trial score and the new order must not reach the held ranking.
    std::vector<PvpRankScore> rows = ranking_->list;
    const std::string own = AppUid::Get();
    auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.uid == own; });
    if (it != rows.end()) {
        // The own row takes the new score and the rows are sorted again. With scores 90, 60 and an
        // own 50 that becomes 70, the order is 90, 70, 60 and the position is 2.
        it->dto.score = score;
        SortRows(rows);
        const auto pos = std::find_if(rows.begin(), rows.end(),
                                      [&](const auto& r) { return r.uid == own; });
        return RankInfo::AtPosition(static_cast<int>(pos - rows.begin()) + 1);
    }
    // A full list only shows that the player is outside it, so a fraction is given. A shorter one
    // places the player right behind its rows: 37 rows under a limit of 100 give position 38.
    if (static_cast<int>(rows.size()) >= RankingCount())
        return RankInfo::AtFraction(FractionAgainst(rows.back().dto.score, score));
    return RankInfo::AtPosition(static_cast<int>(rows.size()) + 1);
}

// Builds the requests against the cloud backend. They capture nothing of the manager, so they hold
// no pointer to it.
PvpRankingManager::Reads PvpRankingManager::GameReads() const {
    Reads reads;
    reads.ranking = [](int year, int week, std::function<void(RecordMap)> done) {
        GameContext::CloudBackend().LoadPvpRankingOfWeek(year, week, std::move(done));
    };
    reads.record = [](std::string uid, int year, int week,
                      std::function<void(PvpReadOutcome, std::optional<PvpUserRecord::DTO>)> done) {
        GameContext::CloudBackend().LoadPvpScoreOfWeek(
            std::move(uid), year, week,
            [done = std::move(done)](CloudBackend::NodeLoad load,
                                     std::optional<PvpUserRecord::DTO> record) {
                switch (load) {
                    case CloudBackend::NodeLoad::Found:
                        // Found without a record is passed on as Failed, not None. None would make
                        // LoadRanking store an empty record over the own score.
                        if (record) return done(PvpReadOutcome::Record, std::move(record));
                        return done(PvpReadOutcome::Failed, std::nullopt);
                    case CloudBackend::NodeLoad::None:
                        return done(PvpReadOutcome::None, std::nullopt);
                    case CloudBackend::NodeLoad::Failed:
                        break;
                }
                done(PvpReadOutcome::Failed, std::nullopt);
            });
    };
    reads.write = [](int year, int week, const PvpUserRecord::DTO& record,
                     std::function<void(bool)> done) {
        GameContext::CloudBackend().SavePvpScore(AppUid::Get(), year, week, record,
                                                 std::move(done));
    };
    return reads;
}

void PvpRankingManager::WriteOwnRecord(int year, int week, const PvpUserRecord::DTO& record,
                                       std::function<void(bool)> done) {
    // The fallback is decided by the one member needed here, so a caller of SetReads can replace
    // the write and leave the other requests to the game.
    const Reads reads = reads_.write ? reads_ : GameReads();
    std::weak_ptr<int> alive = alive_;
    reads.write(year, week, record, [alive, done = std::move(done)](bool confirmed) {
        if (!alive.expired() && done) done(confirmed);
    });
}

void PvpRankingManager::LoadOwnRecord(
    int year, int week,
    std::function<void(PvpReadOutcome, std::optional<PvpUserRecord::DTO>)> done) {
    const Reads reads = reads_.record ? reads_ : GameReads();
    std::weak_ptr<int> alive = alive_;
    reads.record(AppUid::Get(), year, week,
                 [alive, done = std::move(done)](PvpReadOutcome outcome,
                                                 std::optional<PvpUserRecord::DTO> record) {
                     if (alive.expired()) return;
                     // Called without a test for an empty function, so callers must pass a real
                     // callback.
                     done(outcome, std::move(record));
                 });
}

void PvpRankingManager::LoadRanking(bool rankOnly, int year, int week, RankingCallback done,
                                    std::optional<PvpUserRecord::DTO> known) {
    const Reads reads = reads_.ranking ? reads_ : GameReads();
    std::weak_ptr<int> alive = alive_;
    const int generation = generation_;
    reads.ranking(year, week,
                  [this, alive, generation, rankOnly, year, week, done = std::move(done),
                   known = std::move(known)](RecordMap records) mutable {
                      // This test comes first because generation_ can only be read while the
                      // manager exists. After destruction the answer is dropped without a
                      // callback; after a Reset the caller still hears Failed.
                      if (alive.expired()) return;
                      if (generation != generation_) {
                          if (done) done(RankingAnswer::Failed, RankInfo{});
                          return;
                      }
                      OnRanking(rankOnly, year, week, std::move(done), std::move(known),
                                std::move(records));
                  });
}

void PvpRankingManager::OnRanking(bool rankOnly, int year, int week, RankingCallback done,
                                  std::optional<PvpUserRecord::DTO> known, RecordMap records) {
    auto answer = [&done](RankingAnswer a, RankInfo rank) {
        if (done) done(a, rank);
    };
    if (!records) {
        // No answer is no ranking: what is held and stored stays.
        PvpRankingLog()->warn("the PVP ranking of {} week {} was not read", year, week);
        return answer(RankingAnswer::Failed, RankInfo{});
    }
    const std::string own = AppUid::Get();
    std::vector<PvpRankScore> rows;
    std::optional<PvpUserRecord::DTO> ownRow;
    for (const auto& [uid, record] : *records) {
        rows.push_back(PvpRankScore{uid, record});
        if (uid == own) ownRow = record;
    }
    SortRows(rows);
    // The rows are copied, not moved, because the own position is still worked out from them
    // below.
    if (!rankOnly) SetRankScoreList(PvpRankScoreList{week, year, rows});
    const MyScore* stored = FindMyScore(year, week);
    if (ownRow) {
        // The count tells whether the held record and the backend's are the same state. A stored
        // count of 4 against 5 in the row answers Conflict and leaves the own scores as they are.
        if (stored && stored->dto && stored->dto->count != ownRow->count)
            return answer(RankingAnswer::Conflict, RankInfo{});
        const auto pos =
            std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.uid == own; });
        const RankInfo rank = RankInfo::AtPosition(static_cast<int>(pos - rows.begin()) + 1);
        SaveMyScore(MyScore{year, week, rank, *ownRow});
        return answer(RankingAnswer::Success, rank);
    }
    // A record from the caller saves the second read and is placed without comparing its count
    // with the stored one.
    if (known) return PlaceOwnRecord(year, week, rows, std::move(done), std::move(*known));
    // The generation is taken again because a Reset can also come during this second read.
    // LoadOwnRecord checks that the manager lives before it calls back, so the lambda may use
    // `this`.
    const int generation = generation_;
    LoadOwnRecord(year, week,
                  [this, generation, rankOnly, year, week, rows = std::move(rows),
                   done = std::move(done)](PvpReadOutcome outcome,
                                           std::optional<PvpUserRecord::DTO> record) mutable {
                      auto reply = [&done](RankingAnswer a, RankInfo rank) {
                          if (done) done(a, rank);
                      };
                      // A failed read tells nothing of the week: the own scores stay.
                      if (outcome == PvpReadOutcome::Failed || generation != generation_)
                          return reply(RankingAnswer::Failed, RankInfo{});
                      // Looked up again, since the entry found before the read may have moved or
                      // gone in the meantime.
                      const MyScore* stored = FindMyScore(year, week);
                      if (record && !rankOnly && stored && stored->dto &&
                          stored->dto->count != record->count)
                          return reply(RankingAnswer::Conflict, RankInfo{});
                      // None is a real answer, so a default record is saved for the week.
                      if (!record) {
                          PvpUserRecord::DTO empty;
                          // A past week without a record has nothing to reward.
                          if (rankOnly) empty.rwd = 1;
                          record = empty;
                      }
                      PlaceOwnRecord(year, week, rows, std::move(done), std::move(*record));
                  });
}

// Places a record whose uid is not among the rows, saves it as the week's own score and answers
// Success. A score of 0 or less keeps the invalid rank, while EstimateRank would give it one.
void PvpRankingManager::PlaceOwnRecord(int year, int week, const std::vector<PvpRankScore>& rows,
                                       RankingCallback done, PvpUserRecord::DTO record) {
    MyScore score{year, week, RankInfo{}, record};
    if (record.score > 0) {
        if (static_cast<int>(rows.size()) < RankingCount())
            score.ranking = RankInfo::AtPosition(static_cast<int>(rows.size()) + 1);
        else
            score.ranking = RankInfo::AtFraction(FractionAgainst(rows.back().dto.score, record.score));
    }
    SaveMyScore(score);
    if (done) done(RankingAnswer::Success, score.ranking);
}

}  // namespace Brevik
