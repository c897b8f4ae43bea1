/*
 * Imitates a game service with one signed-in player, whose identity and results come from a
 * script. Activate must come before Authenticate, and reports and score loads succeed only while a
 * player is signed in. Boards and achievements change at the moment of the report; just the answer
 * waits for the scripted latency. AddScore fills the same boards with other players, which
 * LoadLocalPlayerScore then ranks against.
 */
#include "platform/services/local_social_platform.h"

#include <cmath>
#include <utility>

#include "platform/log/log.h"
#include "platform/settings/settings.h"

namespace eng::services {

namespace {
auto SocialLog() {
    return log::Get("GameServices");
}
}  // namespace

LocalSocialPlatform::LocalSocialPlatform(Delivery& delivery) : delivery_(&delivery) {}

void LocalSocialPlatform::Later(std::function<void()> work) {
    delivery_->After(script_.latency, lifetime_, std::move(work));
}

void LocalSocialPlatform::Activate(bool debugLogging) {
    // Only the first call counts: a later one changes neither the debug flag nor the count.
    if (activated_) return;
    activated_ = true;
    debugLogging_ = debugLogging;
    ++activations_;
}

void LocalSocialPlatform::Authenticate(SignInCompletion done) {
    if (!activated_) {
        SocialLog()->warn("sign-in asked for before the game services were activated");
        Later([done] {
            if (done) done(false);
        });
        return;
    }
    // Outcome and identity are fixed at the call, but signedIn_ changes only when the answer
    // arrives, just before `done` runs. A failed sign-in also signs out a player who was in.
    const bool succeeds = script_.signInSucceeds;
    Player player{script_.userId, script_.userName};
    Later([this, done, succeeds, player] {
        if (succeeds)
            signedIn_ = player;
        else
            signedIn_.reset();
        if (done) done(succeeds);
    });
}

std::string LocalSocialPlatform::userId() const {
    return signedIn_ ? signedIn_->id : std::string();
}

std::string LocalSocialPlatform::userName() const {
    return signedIn_ ? signedIn_->name : std::string();
}

void LocalSocialPlatform::ReportScore(std::string leaderboardId, std::int64_t score,
                                      ReportCompletion done) {
    // Recorded before the checks, so a refused report shows up here but not on a board.
    scoreReports_.push_back({leaderboardId, score});
    bool ok = signedIn_ && !leaderboardId.empty() && !script_.reportsFail;
    if (ok) {
        auto& entries = boards_[leaderboardId];
        // The first score is stored as it is, even a negative one; after that only a higher one
        // replaces it. Reports of 50, 40 and 70 leave 50, 50 and 70.
        auto [it, added] = entries.try_emplace(signedIn_->id, score);
        if (!added && score > it->second) it->second = score;
    }
    Later([done, ok] {
        if (done) done(ok);
    });
}

void LocalSocialPlatform::ReportProgress(std::string achievementId, double percent,
                                         ReportCompletion done) {
    bool ok = signedIn_ && !achievementId.empty() && !script_.reportsFail &&
              std::isfinite(percent) && percent >= 0 && percent <= 100;
    if (ok) {
        // Progress never goes down: 40 and then 25 stays at 40, and both reports answer true.
        // Entries are kept by achievement alone, so they outlast a sign-out.
        auto [it, added] = achievements_.try_emplace(achievementId, percent);
        if (!added && percent > it->second) it->second = percent;
    }
    Later([done, ok] {
        if (done) done(ok);
    });
}

void LocalSocialPlatform::LoadLocalPlayerScore(std::string leaderboardId,
                                               LocalScoreCompletion done) {
    bool ok = signedIn_ && !script_.scoreLoadsFail;
    // A missing board or a player without a score is no failure: the answer is true with rank 0
    // and value 0. Real ranks start at 1.
    int rank = 0;
    std::int64_t value = 0;
    if (ok) {
        auto board = boards_.find(leaderboardId);
        if (board != boards_.end()) {
            auto own = board->second.find(signedIn_->id);
            if (own != board->second.end()) {
                value = own->second;
                // One more than the number of strictly higher scores, so equal scores share a
                // rank: among 90, 70, 70 and 50 the ranks are 1, 2, 2 and 4.
                rank = 1;
                for (const auto& [user, score] : board->second)
                    if (score > value) ++rank;
            }
        }
    }
    Later([done, ok, rank, value] {
        if (done) done(ok, rank, value);
    });
}

void LocalSocialPlatform::ShowLeaderboardUI(std::string leaderboardId) {
    // Recorded whether or not anyone is signed in.
    screens_.push_back({Screen::Leaderboards, std::move(leaderboardId)});
}

void LocalSocialPlatform::ShowAchievementsUI() {
    screens_.push_back({Screen::Achievements, {}});
}

void LocalSocialPlatform::AddScore(const std::string& leaderboardId, const std::string& userId,
                                   std::int64_t score) {
    // Needs no sign-in and leaves scoreReports_ alone. The same best-score rule applies, and the
    // local player's own id would change that player's entry.
    auto& entries = boards_[leaderboardId];
    auto [it, added] = entries.try_emplace(userId, score);
    if (!added && score > it->second) it->second = score;
}

std::optional<double> LocalSocialPlatform::achievementProgress(
    const std::string& achievementId) const {
    auto it = achievements_.find(achievementId);
    // No value means no accepted report yet, which differs from a reported 0 percent.
    if (it == achievements_.end()) return std::nullopt;
    return it->second;
}

LocalSocialPlatform::Script LocalSocialPlatform::ScriptFromSettings(const Settings& settings,
                                                                    std::string_view prefix,
                                                                    Script base) {
    // The values in `base` are the defaults, so a caller can layer one prefix over another script.
    const std::string p(prefix);
    base.signInSucceeds = settings.GetBool(p + ".signInSucceeds", base.signInSucceeds);
    base.userId = settings.GetString(p + ".userId", base.userId);
    base.userName = settings.GetString(p + ".userName", base.userName);
    base.reportsFail = settings.GetBool(p + ".reportsFail", base.reportsFail);
    base.scoreLoadsFail = settings.GetBool(p + ".scoreLoadsFail", base.scoreLoadsFail);
    base.latency.frames = settings.GetInt(p + ".latencyFrames", base.latency.frames);
    base.latency.seconds = settings.GetDouble(p + ".latencySeconds", base.latency.seconds);
    return base;
}

LocalSocialPlatform::Script LocalSocialPlatform::ScriptFromSettings(const Settings& settings,
                                                                    std::string_view prefix) {
    // Starts from the defaults written in Script, so a sign-in succeeds as "local-player" unless
    // the settings say otherwise.
    return ScriptFromSettings(settings, prefix, Script{});
}

}  // namespace eng::services
