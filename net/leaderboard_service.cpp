#include "net/leaderboard_service.h"

#include <atomic>
#include <exception>

#include "data/game_context.h"
#include "data/master_database.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "platform/log/log.h"
#include "platform/services/services.h"
#include "platform/services/social_platform.h"

namespace Brevik {

namespace {
std::atomic<bool> gInitialized{false};
eng::services::SocialPlatform& Platform() {
    return eng::services::Services::Current().social();
}
}  // namespace

bool LeaderboardService::IsInitialized() {
    return gInitialized.load();
}

void LeaderboardService::Init() {
    // Activation is the platform's (once per run); the flag is the process's.
    Platform().Activate(true);
    gInitialized = true;
}

void LeaderboardService::SignIn(std::function<void(bool)> done) {
    Init();
    Platform().Authenticate([done](bool ok) {
        if (done) done(ok);
    });
}

bool LeaderboardService::IsSignedIn() const {
    return gInitialized && Platform().isAuthenticated();
}

void LeaderboardService::ShowLeaderboards() {
    Platform().ShowLeaderboardUI();
}

void LeaderboardService::ShowLeaderboard(const std::string& id) {
    if (!id.empty()) Platform().ShowLeaderboardUI(id);
}

void LeaderboardService::ShowAchievements() {
    Platform().ShowAchievementsUI();
}

void LeaderboardService::ReportScore(GameDefine::LeaderboardKind kind, std::int64_t score) {
    Platform().ReportScore(GameContext::MasterDatabase().GetLeaderboardId(kind), score);
}

void LeaderboardService::ReportProgress(const std::string& id, float progress) {
    Platform().ReportProgress(id, progress);
}

void LeaderboardService::AskSignIn() {
    if (IsSignedIn()) return;
    GameContext::DialogManager().ShowYesNo(
        GameDefine::TextKey::NEED_SIGN_IN_LEADERBOARD, [this](bool yes) {
            if (!yes) return;
            SignIn([](bool ok) {
                if (!ok)
                    GameContext::DialogManager().ShowOk(GameDefine::TextKey::GAMECENTER_LOGIN_FAIL);
            });
        });
}

std::string LeaderboardService::GetUserId() const {
    return Platform().userId();
}

std::string LeaderboardService::GetUserName() const {
    return Platform().userName();
}

void LeaderboardService::LoadScore(const std::string& id, ScoreCallback done) {
    auto [it, first] = pending.try_emplace(id);
    if (done) it->second.push_back(std::move(done));
    if (!first) return;  // one load answers every request for the id
    Platform().LoadLocalPlayerScore(id, [this, id](bool ok, int rank, std::int64_t value) {
        auto node = pending.extract(id);
        if (node.empty()) return;
        for (auto& cb : node.mapped()) {
            try {
                if (ok)
                    cb(rank, value);
                else
                    cb(0, 0);
            } catch (const std::exception& e) {
                eng::log::Get("LeaderboardService")->error("score call-back failed: {}", e.what());
            }
        }
    });
}

}  // namespace Brevik
