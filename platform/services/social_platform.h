#pragma once
// The platform's game services: activation, sign-in of the local player, leaderboards
// and achievements, and the platform's own leaderboard and achievement screens. Answers
// come later on the frame loop. Reports need a signed-in player (otherwise they answer
// false); the user id and name are empty until then. Frame-loop only.
#include <cstdint>
#include <functional>
#include <string>

namespace eng::services {

using SignInCompletion = std::function<void(bool success)>;
using ReportCompletion = std::function<void(bool success)>;
// The local player's entry of one leaderboard: rank from 1, or success with rank 0 and
// value 0 when the player has no score there; success false (0, 0) when the load failed.
using LocalScoreCompletion = std::function<void(bool success, int rank, std::int64_t value)>;

class SocialPlatform {
  public:
    virtual ~SocialPlatform() = default;

    // Once per run; later calls do nothing.
    virtual void Activate(bool debugLogging = false) = 0;
    virtual bool isActivated() const = 0;

    // Fails (false) when not activated.
    virtual void Authenticate(SignInCompletion done) = 0;
    virtual bool isAuthenticated() const = 0;
    virtual void SignOut() = 0;
    virtual std::string userId() const = 0;
    virtual std::string userName() const = 0;

    virtual void ReportScore(std::string leaderboardId, std::int64_t score,
                             ReportCompletion done = {}) = 0;
    // percent in [0, 100]; progress never goes back.
    virtual void ReportProgress(std::string achievementId, double percent,
                                ReportCompletion done = {}) = 0;
    virtual void LoadLocalPlayerScore(std::string leaderboardId, LocalScoreCompletion done) = 0;

    // Empty id: the screen of all leaderboards.
    virtual void ShowLeaderboardUI(std::string leaderboardId = {}) = 0;
    virtual void ShowAchievementsUI() = 0;
};

}  // namespace eng::services
