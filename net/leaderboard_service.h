#pragma once
// LeaderboardService: the game's platform game services (sign-in, the player's id and name,
// score reports, the platform's leaderboard and achievement pages). Activation runs once
// per process. Score loads for one leaderboard id are combined: one load, every waiting
// call-back answered with the same position and value ((0, 0) when the load failed).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/util/game_services.h"

namespace Brevik {

class LeaderboardService final : public Util::GameServices {
  public:
    using ScoreCallback = std::function<void(int position, std::int64_t value)>;

    void Init() override;
    void SignIn(std::function<void(bool)> done) override;
    void SignOut() override {}
    bool IsSignedIn() const override;
    void ShowLeaderboards() override;
    void ShowLeaderboard(const std::string& id) override;
    void ShowAchievements() override;
    void ReportScore(GameDefine::LeaderboardKind kind, std::int64_t score) override;
    void ReportProgress(const std::string& id, float progress) override;
    void RequireSignIn() override { AskSignIn(); }
    std::string GetUserId() const override;
    std::string GetUserName() const override;

    void AskSignIn();
    void LoadScore(const std::string& id, ScoreCallback done);
    int PendingLoads() const { return static_cast<int>(pending.size()); }

    static bool IsInitialized();

  private:
    std::map<std::string, std::vector<ScoreCallback>> pending;
};

}  // namespace Brevik
