#pragma once
// LeaderboardService: the game's platform game services (sign-in, the player's id and name,
// score reports, the platform's leaderboard and achievement pages). Activation runs once
// per run (the flag belongs to the eng::Runtime). Score loads for one leaderboard id are
// combined: one load, every waiting call-back answered with the same position and value
// ((0, 0) when the load failed). SignIn and LoadScore answer once also when the platform
// never does: after the answer limit (real time) with false, or (0, 0); a late answer is
// dropped.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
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
    void SetAnswerLimit(double seconds) { answerLimit_ = seconds; }

    // Whether Init ran in the current run.
    static bool IsInitialized();

  private:
    struct PendingLoad {
        std::uint64_t serial = 0;
        std::vector<ScoreCallback> callbacks;
    };
    void FinishLoad(const std::string& id, std::uint64_t serial, int rank, std::int64_t value);

    std::map<std::string, PendingLoad> pending;
    std::uint64_t nextSerial_ = 1;
    double answerLimit_ = 15;
    // Late answers and time limits check it: nothing reaches a service that is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Brevik
