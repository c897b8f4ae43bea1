#pragma once
// The game services the game runs on by default: one local player, leaderboards and
// achievements kept in memory for the run (best score per player, highest progress),
// screens recorded instead of shown. Sign-in, load and report answers are scripted and
// come through the Delivery. A report to an empty id, or of a percent outside [0, 100]
// or not a number, answers false and changes nothing.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/delivery.h"
#include "platform/services/latency.h"
#include "platform/services/social_platform.h"

namespace eng {
class Settings;
}

namespace eng::services {

class LocalSocialPlatform final : public SocialPlatform {
  public:
    struct Script {
        bool signInSucceeds = true;
        std::string userId = "local-player";
        std::string userName = "Player";
        bool reportsFail = false;
        bool scoreLoadsFail = false;
        Latency latency{};
    };
    struct ScoreReport {
        std::string leaderboardId;
        std::int64_t score;
        bool operator==(const ScoreReport&) const = default;
    };
    struct Screen {
        enum Kind { Leaderboards, Achievements } kind;
        std::string leaderboardId;
        bool operator==(const Screen&) const = default;
    };

    explicit LocalSocialPlatform(Delivery& delivery);

    void Activate(bool debugLogging = false) override;
    bool isActivated() const override { return activated_; }
    void Authenticate(SignInCompletion done) override;
    bool isAuthenticated() const override { return signedIn_.has_value(); }
    void SignOut() override { signedIn_.reset(); }
    std::string userId() const override;
    std::string userName() const override;
    void ReportScore(std::string leaderboardId, std::int64_t score,
                     ReportCompletion done = {}) override;
    void ReportProgress(std::string achievementId, double percent,
                        ReportCompletion done = {}) override;
    void LoadLocalPlayerScore(std::string leaderboardId, LocalScoreCompletion done) override;
    void ShowLeaderboardUI(std::string leaderboardId = {}) override;
    void ShowAchievementsUI() override;

    Script& script() { return script_; }
    void SetScript(Script script) { script_ = std::move(script); }
    // Another player's best score, for rank tests.
    void AddScore(const std::string& leaderboardId, const std::string& userId, std::int64_t score);

    bool debugLogging() const { return debugLogging_; }
    int activationCount() const { return activations_; }
    // Every report asked for, accepted or not, in order.
    const std::vector<ScoreReport>& scoreReports() const { return scoreReports_; }
    std::optional<double> achievementProgress(const std::string& achievementId) const;
    const std::vector<Screen>& screensShown() const { return screens_; }

    // Reads "<prefix>.<signInSucceeds|userId|userName|reportsFail|scoreLoadsFail|
    // latencyFrames|latencySeconds>" over `base`.
    static Script ScriptFromSettings(const Settings& settings, std::string_view prefix);
    static Script ScriptFromSettings(const Settings& settings, std::string_view prefix,
                                     Script base);

  private:
    struct Player {
        std::string id, name;
    };
    void Later(std::function<void()> work);

    Delivery* delivery_;
    Script script_;
    bool activated_ = false;
    bool debugLogging_ = false;
    int activations_ = 0;
    std::optional<Player> signedIn_;
    std::map<std::string, std::map<std::string, std::int64_t>> boards_;
    std::map<std::string, double> achievements_;
    std::vector<ScoreReport> scoreReports_;
    std::vector<Screen> screens_;
    Lifetime lifetime_;
};

}  // namespace eng::services
