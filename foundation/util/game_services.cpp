/*
 * Passes sign-in, leaderboard and achievement requests on to the social platform, which is looked
 * up for each call and not kept. SignIn is the one path that activates and authenticates the
 * platform, and RequireSignIn leads to it through a yes/no dialog. Results come back through
 * call-backs that may be empty. The only state held here is a process-wide flag that Init raises.
 */
#include "foundation/util/game_services.h"

#include <atomic>

#include "data/game_context.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "platform/services/services.h"
#include "platform/services/social_platform.h"

namespace Brevik::Util {

namespace {
std::atomic<bool> gSocialInitialized{false};
eng::services::SocialPlatform& Platform() {
    return eng::services::Services::Current().social();
}
}  // namespace

// True once Init or SignIn has run on any instance. The flag goes up before authentication and
// stays up if that fails, so it says nothing about being signed in.
bool SocialService::IsInitialized() {
    return gSocialInitialized.load();
}

void SocialService::Init() {
    gSocialInitialized = true;
}

void SocialService::SignIn(std::function<void(bool)> done) {
    Init();
    Platform().Activate();
    // The call-back is copied into the lambda because the answer may come after SignIn has
    // returned.
    Platform().Authenticate([done](bool ok) {
        if (done) done(ok);
    });
}

bool SocialService::IsSignedIn() const {
    return Platform().isAuthenticated();
}

void SocialService::ShowLeaderboards() {
    Platform().ShowLeaderboardUI();
}

void SocialService::ShowLeaderboard(const std::string& id) {
    // The platform's screen shows them all; the id does not pick one.
    if (!id.empty()) Platform().ShowLeaderboardUI();
}

void SocialService::ShowAchievements() {
    Platform().ShowAchievementsUI();
}

void SocialService::ReportScore(GameDefine::LeaderboardKind kind, std::int64_t score) {
    Platform().ReportScore(GameContext::MasterDatabase().GetLeaderboardId(kind), score);
}

void SocialService::ReportProgress(const std::string& id, float progress) {
    if (!id.empty()) Platform().ReportProgress(id, progress);
}

void SocialService::RequireSignIn() {
    if (IsSignedIn()) return;
    GameContext::DialogManager().ShowYesNo(GameDefine::TextKey::NEED_SIGN_IN_LEADERBOARD,
                                           [this](bool yes) {
                                               // SignIn accepts the empty call-back because it
                                               // tests it before the call. The lambda keeps this,
                                               // so the service must outlive the dialog.
                                               if (yes) SignIn({});
                                           });
}

std::string SocialService::GetUserId() const {
    return Platform().userId();
}

std::string SocialService::GetUserName() const {
    return Platform().userName();
}

void SocialService::LoadMyScore(const std::string& id,
                                std::function<void(int, std::int64_t)> done) {
    Platform().LoadLocalPlayerScore(id, [done](bool ok, int rank, std::int64_t value) {
        if (!done) return;
        // Failure is passed on as (0, 0), so the caller hears of it the same way as of a result.
        if (ok)
            done(rank, value);
        else
            done(0, 0);
    });
}

}  // namespace Brevik::Util
