#pragma once
// PvpWeekReward: the previous league week's ranking reward, paid at most once per week and
// player. The week is settled on the device when its own score (PvpRankingManager) is
// marked paid (rwd 1): with nothing to pay, or after the paid mark was confirmed.
// - A failed read of last week's record, a failed ranking read or a conflict settle
//   nothing: the next opening asks again.
// - The backend's record is marked paid (rwd 1) first; the reward is granted, and the
//   device's score marked, only once that write is confirmed. A failed write grants
//   nothing. Known limit: a crash between the confirmed mark and the grant loses that
//   week's reward (at most once, never twice).
#include <functional>
#include <string>
#include <vector>

#include "foundation/util/date_time.h"
#include "foundation/util/league_week.h"
#include "player/reward_item.h"
#include "pvp/pvp_match_post.h"
#include "pvp/pvp_ranking_types.h"

namespace Brevik {

class PvpRankingManager;

class PvpWeekReward {
  public:
    enum class Outcome {
        AlreadySettled,  // nothing asked
        NothingToPay,    // settled now without a reward
        Paid,            // granted: show `items` with `text`
        NoRewardRow,     // placed, but no reward row holds the rank: nothing written
        Failed,          // a read or the paid mark failed (or a conflict): nothing changed
    };
    struct Result {
        Outcome outcome = Outcome::Failed;
        LeagueWeek week;
        RankInfo rank;
        std::vector<RewardItem> items;
        // REWARD_RANK or REWARD_RATE with the rank's text.
        std::string text;
    };

    // The week before the one `now` lies in.
    static LeagueWeek LastWeek(Util::DateTime now) { return LeagueWeek::Of(now).Previous(); }
    // Whether that week is settled on this device.
    static bool IsSettled(const PvpRankingManager& ranking, LeagueWeek week);

    // Checks last week and pays it when due; `done` is called once. An empty writer marks
    // the record with PvpRankingManager::WriteOwnRecord.
    static void Check(PvpRankingManager& ranking, Util::DateTime now,
                      std::function<void(Result)> done, PvpMatchPost::Writer writer = {});
    // Opens dlg_reward with a paid result's items and text (behind a black mask).
    static void ShowReward(const Result& result);
};

}  // namespace Brevik
