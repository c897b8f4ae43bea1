/*
 * Settles the previous league week through a chain of callbacks: the local score, the player's own
 * record, the ranking, the reward row, the paid mark and finally the grant. Each step either ends
 * the chain by calling done with an outcome or moves the result and done on to the next step. The
 * ranking manager is captured by reference throughout, so it must outlive the pending calls. The
 * rwd mark on the local score is what lets a later check stop at the first step.
 */
#include "pvp/pvp_week_reward.h"

#include "app/app_uid.h"
#include "data/game_context.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "dialogs/dlg_reward.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/game_util.h"
#include "net/cloud_backend.h"
#include "platform/codec/format.h"
#include "platform/log/log.h"
#include "player/user_data_manager.h"
#include "pvp/pvp_ranking_manager.h"

namespace Brevik {

namespace {

std::shared_ptr<spdlog::logger> PvpWeekRewardLog() {
    return eng::log::Get("PvpWeekReward");
}

// The format comes from localized text, so one that rejects its argument is returned raw rather
// than letting the exception break the reward chain.
std::string RewardText(GameDefine::TextKey key, const RankInfo& rank) {
    const std::string format = GameContext::LocalizeManager().GetSystemText(key);
    try {
        return eng::codec::Format(format, rank.ToText());
    } catch (const std::exception&) {
        return format;
    }
}

}  // namespace

// A week with no held score, or a score without a dto, counts as unsettled, so Check goes on to
// read the record.
bool PvpWeekReward::IsSettled(const PvpRankingManager& ranking, LeagueWeek week) {
    const MyScore* mine = ranking.FindMyScore(week.year, week.week);
    return mine && mine->dto && mine->dto->rwd != 0;
}

void PvpWeekReward::Check(PvpRankingManager& ranking, Util::DateTime now,
                          std::function<void(Result)> done, PvpMatchPost::Writer writer) {
    Result base;
    base.week = LastWeek(now);
    if (IsSettled(ranking, base.week)) {
        base.outcome = Outcome::AlreadySettled;
        return done(std::move(base));
    }
    if (!writer) {
        writer = [&ranking](int year, int w, const PvpUserRecord::DTO& record,
                            std::function<void(bool)> confirmed) {
            ranking.WriteOwnRecord(year, w, record, std::move(confirmed));
        };
    }
    const LeagueWeek week = base.week;
    ranking.LoadOwnRecord(
        week.year, week.week,
        [&ranking, week, done = std::move(done), writer = std::move(writer)](
            PvpReadOutcome outcome, std::optional<PvpUserRecord::DTO> record) mutable {
            // The outcome starts as Failed, so the early returns below that set none report a
            // failure.
            Result result;
            result.week = week;
            // A failed read is kept apart from a successful read that found no record: the latter
            // settles the week below, while this one must leave it open.
            if (outcome == PvpReadOutcome::Failed) {
                PvpWeekRewardLog()->warn(
                    "last week's PVP record ({} week {}) was not read; asked again later",
                    week.year, week.week);
                return done(std::move(result));
            }
            // Score 1200 with count 0 settles here without a reward; score 1200 with count 3 and
            // rwd 0 goes on to the ranking.
            if (!record || record->rwd != 0 || record->score <= 0 || record->count <= 0) {
                const MyScore* held = ranking.FindMyScore(week.year, week.week);
                if (held && held->dto) {
                    // The held score keeps its plays; only its mark changes.
                    ranking.MarkRewardReceived(week.year, week.week);
                } else {
                    // With no held score there is nothing to mark, so a blank record carrying rwd
                    // 1 is saved for IsSettled to find next time.
                    PvpUserRecord::DTO empty;
                    empty.rwd = 1;
                    empty.FillOwnIdentity();
                    ranking.SaveMyScore(week.year, week.week, empty);
                }
                result.outcome = Outcome::NothingToPay;
                return done(std::move(result));
            }
            // A copy, because the ranking callback needs the record after this callback's
            // parameter is gone.
            const PvpUserRecord::DTO read = *record;
            ranking.LoadRanking(
                true, week.year, week.week,
                [&ranking, week, read, result = std::move(result), done = std::move(done),
                 writer = std::move(writer)](PvpRankingManager::RankingAnswer answer,
                                             RankInfo rank) mutable {
                    result.rank = rank;
                    if (answer != PvpRankingManager::RankingAnswer::Success || !rank.valid)
                        return done(std::move(result));
                    const auto& db = GameContext::MasterDatabase();
                    // A fraction is looked up in the percent rows with its value as it stands; any
                    // other kind is a place, so a value of 37 asks for the row of rank 37.
                    const bool fraction = rank.kind == RankInfo::Fraction;
                    const auto row = fraction
                                         ? db.GetPvpPercentReward(rank.value)
                                         : db.GetPvpRankReward(static_cast<int>(rank.value));
                    if (!row) {
                        // No mark is made on either side here, so a later check runs the whole
                        // chain again.
                        result.outcome = Outcome::NoRewardRow;
                        return done(std::move(result));
                    }
                    result.items = db.GetRewardItems(row->reward_id);
                    result.text = RewardText(
                        fraction ? GameDefine::TextKey::REWARD_RATE : GameDefine::TextKey::REWARD_RANK,
                        rank);
                    // Starting from the record as it was read keeps its score and count; only the
                    // name and the mark differ.
                    PvpUserRecord::DTO marked = read;
                    marked.name = GameContext::UserDataManager().GetNick();
                    marked.rwd = 1;
                    writer(week.year, week.week, marked,
                           [&ranking, week, result = std::move(result),
                            done = std::move(done)](bool confirmed) mutable {
                               if (!confirmed) {
                                   PvpWeekRewardLog()->warn(
                                       "the paid mark of {} week {} was not confirmed; "
                                       "nothing granted",
                                       week.year, week.week);
                                   // The items were filled in before the write, so they are
                                   // emptied to keep the caller from showing goods that were not
                                   // granted.
                                   result.items.clear();
                                   result.outcome = Outcome::Failed;
                                   return done(std::move(result));
                               }
                               GameUtil::GrantRewards(result.items);
                               ranking.MarkRewardReceived(week.year, week.week);
                               result.outcome = Outcome::Paid;
                               done(std::move(result));
                           });
                },
                read);
        });
}

void PvpWeekReward::ShowReward(const Result& result) {
    // Check never opens the dialog itself; its caller can pass any result here, and only a paid
    // one shows.
    if (result.outcome != Outcome::Paid) return;
    auto* dialog = GameContext::DialogManager().GetOrAddDialog<Dialogs::dlg_reward>(
        Core::Dialog::DialogOption::BLACK_MASK);
    if (dialog) dialog->SetData(result.items, result.text, 0, 0);
}

}  // namespace Brevik
