#pragma once
// GameServices: how the game talks to the platform's game services (sign-in, leaderboards,
// achievements). The game-wide context holds a LeaderboardService behind it; SocialService
// is the same over the engine's generic social platform. No operation reports an error:
// failed reports are dropped and a failed sign-in reaches its call-back as false.
#include <cstdint>
#include <functional>
#include <string>

#include "data/game_define.h"

namespace Brevik::Util {

class GameServices {
  public:
    virtual ~GameServices() = default;
    virtual void Init() = 0;
    virtual void SignIn(std::function<void(bool)> done) = 0;
    virtual void SignOut() = 0;
    virtual bool IsSignedIn() const = 0;
    virtual void ShowLeaderboards() = 0;
    virtual void ShowLeaderboard(const std::string& id) = 0;
    virtual void ShowAchievements() = 0;
    virtual void ReportScore(GameDefine::LeaderboardKind kind, std::int64_t score) = 0;
    virtual void ReportProgress(const std::string& id, float progress) = 0;
    virtual void RequireSignIn() = 0;
    virtual std::string GetUserId() const = 0;
    virtual std::string GetUserName() const = 0;
};

// Over the engine's generic social platform of the current run.
class SocialService final : public GameServices {
  public:
    void Init() override;
    void SignIn(std::function<void(bool)> done) override;
    void SignOut() override {}
    bool IsSignedIn() const override;
    void ShowLeaderboards() override;
    void ShowLeaderboard(const std::string& id) override;
    void ShowAchievements() override;
    void ReportScore(GameDefine::LeaderboardKind kind, std::int64_t score) override;
    void ReportProgress(const std::string& id, float progress) override;
    void RequireSignIn() override;
    std::string GetUserId() const override;
    std::string GetUserName() const override;
    // The local user's rank and value on that leaderboard; (0, 0) without a score.
    void LoadMyScore(const std::string& id, std::function<void(int, std::int64_t)> done);

    static bool IsInitialized();
};

}  // namespace Brevik::Util
