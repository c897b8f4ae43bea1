/*
 * Passes sign-in, leaderboard and achievement requests to the platform's game services and makes
 * sure that a sign-in or score load is answered even if the platform stays silent. Such a request
 * races a timer: both sides share one `answered` flag, the first to set it delivers the result and
 * the other returns. LoadScore gathers requests for the same id in `pending`, and FinishLoad hands
 * them one result. SignIn runs Init itself; the show and report calls do not, so their callers
 * must see to sign-in first.
 */
#include "net/leaderboard_service.h"

#include <exception>
#include <memory>

#include "data/game_context.h"
#include "data/master_database.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "platform/log/log.h"
#include "platform/routine/routines.h"
#include "platform/runtime/runtime.h"
#include "platform/services/services.h"
#include "platform/services/social_platform.h"

namespace Brevik {

namespace {

// Nothing of a run survives it: the flag lives with the Runtime.
struct LeaderboardRunState {
    bool initialized = false;
};

// Null while no Runtime exists, so callers test it. IsInitialized is then false, and Init
// activates the platform without recording it.
LeaderboardRunState* RunState() {
    eng::Runtime* runtime = eng::Runtime::Current();
    return runtime ? &runtime->Service<LeaderboardRunState>() : nullptr;
}

eng::services::SocialPlatform& Platform() {
    return eng::services::Services::Current().social();
}

// Calls `onTimeout` after `seconds` of real time unless `answered` was set first.
eng::Routine AnswerLimit(std::shared_ptr<bool> answered, float seconds,
                         std::function<void()> onTimeout) {
    // The parameters are taken by value because the routine outlives the call that started it;
    // references would dangle after this wait.
    co_await eng::WaitForSecondsRealtime(seconds);
    if (*answered) co_return;
    *answered = true;
    // The flag is set before this call, so a platform answer that arrives during or after it is
    // ignored.
    onTimeout();
}

}  // namespace

bool LeaderboardService::IsInitialized() {
    const LeaderboardRunState* state = RunState();
    return state && state->initialized;
}

void LeaderboardService::Init() {
    LeaderboardRunState* state = RunState();
    if (state && state->initialized) return;
    Platform().Activate(true);
    if (state) state->initialized = true;
}

void LeaderboardService::SignIn(std::function<void(bool)> done) {
    Init();
    auto answered = std::make_shared<bool>(false);
    eng::Routines::Start(AnswerLimit(answered, static_cast<float>(answerLimit_), [done] {
        eng::log::Get("LeaderboardService")->warn("the game services' sign-in got no answer");
        if (done) done(false);
    }));
    // An answer after the limit is dropped, since `done` has already received false. IsSignedIn
    // asks the platform afresh and may therefore differ from what `done` was told.
    Platform().Authenticate([done, answered](bool ok) {
        if (*answered) return;
        *answered = true;
        if (done) done(ok);
    });
}

bool LeaderboardService::IsSignedIn() const {
    // The order matters: before Init the platform is not asked at all.
    return IsInitialized() && Platform().isAuthenticated();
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
    // The platform knows boards by id, so the kind is looked up in the master database, which must
    // be available by then.
    Platform().ReportScore(GameContext::MasterDatabase().GetLeaderboardId(kind), score);
}

void LeaderboardService::ReportProgress(const std::string& id, float progress) {
    Platform().ReportProgress(id, progress);
}

void LeaderboardService::AskSignIn() {
    if (IsSignedIn()) return;
    // The handler holds a bare `this`, so the service must outlive the dialog. A sign-in that runs
    // into the time limit also shows the failure message.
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
    // Two calls for one id before the answer make one platform load with two call-backs. A null
    // `done` still starts a load but adds no call-back.
    auto [it, first] = pending.try_emplace(id);
    if (done) it->second.callbacks.push_back(std::move(done));
    if (!first) return;  // one load answers every request for the id
    const std::uint64_t serial = nextSerial_++;
    it->second.serial = serial;
    auto answered = std::make_shared<bool>(false);
    // Expires together with the service. Both lambdas test it before they touch `this`, as the
    // timer or the platform may answer later than that.
    std::weak_ptr<int> alive = alive_;
    eng::Routines::Start(
        AnswerLimit(answered, static_cast<float>(answerLimit_), [this, alive, id, serial] {
            if (alive.expired()) return;
            eng::log::Get("LeaderboardService")->warn("a score load got no answer");
            FinishLoad(id, serial, 0, 0);
        }));
    Platform().LoadLocalPlayerScore(
        id, [this, alive, id, serial, answered](bool ok, int rank, std::int64_t value) {
            if (*answered || alive.expired()) return;
            *answered = true;
            // A failed load gives rank 0 and score 0, the same as a time-out, so call-backs cannot
            // tell the two apart.
            FinishLoad(id, serial, ok ? rank : 0, ok ? value : 0);
        });
}

void LeaderboardService::FinishLoad(const std::string& id, std::uint64_t serial, int rank,
                                    std::int64_t value) {
    const auto it = pending.find(id);
    // A later load of the id is not this one's to answer.
    if (it == pending.end() || it->second.serial != serial) return;
    // The call-backs are moved out and the entry erased before any of them runs. One that calls
    // LoadScore for the same id then starts a new load instead of growing the list being walked.
    auto callbacks = std::move(it->second.callbacks);
    pending.erase(it);
    for (auto& cb : callbacks) {
        // Caught one by one, so a call-back that throws does not keep the others from their
        // answer.
        try {
            cb(rank, value);
        } catch (const std::exception& e) {
            eng::log::Get("LeaderboardService")->error("score call-back failed: {}", e.what());
        }
    }
}

}  // namespace Brevik
