/*
 * Turns the backend's strings into shared immutable objects and keeps them current. A fetch runs
 * StartFetch, the backend's Fetch, OnFetched, Activate and then ApplyValues, with both backend
 * callbacks posting their work to the frame loop. fetchDone_ ties this chain to the routines that
 * Fetch starts, which wait on it before publishing the gift list. Callbacks and routines hold only
 * a weak Life, so they may outlast the manager.
 */
#include "foundation/time/remote_config_manager.h"

#include <exception>
#include <utility>

#include "app/routine_host.h"
#include "data/game_context.h"
#include "foundation/time/cooldown_manager.h"
#include "foundation/util/game_util.h"
#include "net/black_list.h"
#include "net/master_data_versions.h"
#include "net/remote_gift_list.h"
#include "net/remote_switches.h"
#include "platform/cloud/remote_config.h"
#include "platform/codec/json_limits.h"
#include "platform/codec/json_record.h"
#include "platform/log/log.h"
#include "platform/routine/waits.h"
#include "platform/runtime/runtime.h"
#include "player/league_list_info.h"
#include "pvp/black_league_list.h"
#include "pvp/black_list_set.h"

namespace Brevik {

namespace {

auto RemoteConfigLog() {
    return eng::log::Get("RemoteConfig");
}

// Shared by Init and ApplyValues, so the default is registered under the same key that is read.
constexpr const char* kMasterVersionKey = "master_version";
// Remote values are small lists and switches: bounds well above them.
constexpr std::size_t kMaxValueBytes = 1 << 20;
constexpr std::size_t kMaxValueDepth = 32;

// Runs `work` on the frame loop of the current Runtime, from whatever thread calls it.
std::function<void(std::function<void()>)> FrameLoopPoster() {
    eng::Runtime* runtime = eng::Runtime::Current();
    std::weak_ptr<eng::PostQueue> queue;
    if (runtime != nullptr) queue = runtime->postQueue();
    return [queue](std::function<void()> work) {
        if (auto q = queue.lock()) q->Post(std::move(work));
    };
}

}  // namespace

// Liveness token: the manager owns it and pending work holds it weakly. Work must check both the
// lock and self, since a lock taken elsewhere can keep the token alive after the destructor has
// cleared self.
struct RemoteConfigManager::Life {
    RemoteConfigManager* self = nullptr;
};

// All objects except masterVersions_ exist from here on; that one stays null until Init or
// ApplyValues creates it.
RemoteConfigManager::RemoteConfigManager(std::function<eng::cloud::RemoteConfig*()> remoteConfig,
                                         std::function<Util::RoutineHost*()> host)
    : remoteConfig_(std::move(remoteConfig)),
      host_(std::move(host)),
      giftList_(std::make_shared<RemoteGiftList>()),
      couponStopList_(std::make_shared<BlackList>()),
      chatStopList_(std::make_shared<BlackListSet>()),
      blackLeagueList_(std::make_shared<BlackLeagueList>()),
      switches_(std::make_shared<RemoteSwitches>()),
      asUsers_(std::make_shared<LeagueListInfo>()),
      life_(std::make_shared<Life>()) {
    life_->self = this;
}

RemoteConfigManager::~RemoteConfigManager() {
    life_->self = nullptr;
}

void RemoteConfigManager::Init() {
    // Must precede ApplyValues, so that an unusable value leaves an empty manifest in place and
    // not a null pointer.
    if (!masterVersions_) masterVersions_ = std::make_shared<MasterDataVersions>();
    if (eng::cloud::RemoteConfig* config = remoteConfig_()) {
        config->SetDefaults(
            {{kMasterVersionKey, eng::codec::DumpJson(MasterDataVersions().ToDto())}});
    }
    ApplyValues();
}

template <class T, class Empty>
void RemoteConfigManager::ApplyKey(const char* key, std::shared_ptr<const T>& field, Empty empty) {
    // Empty text, which is also what GetString gives without a backend, replaces the object with
    // an empty one; only an unusable value keeps the previous one.
    const std::string text = GetString(key);
    if (text.empty()) {
        field = empty();
        return;
    }
    std::string reason;
    // Exactly 1048576 bytes still pass; one more is refused before any parsing.
    if (text.size() > kMaxValueBytes) {
        reason = "longer than " + std::to_string(kMaxValueBytes) + " bytes";
    } else {
        try {
            const nlohmann::json json =
                eng::codec::ParseJsonChecked(text, {.maxDepth = kMaxValueDepth});
            // The field is assigned only after parsing, conversion and construction have all
            // succeeded, so an exception from any of them leaves the old object whole. T needs a
            // nested DTO type and a constructor taking it.
            field = std::make_shared<const T>(eng::codec::FromJson<typename T::DTO>(json));
            return;
        } catch (const std::exception& e) {
            reason = e.what();
        }
    }
    RemoteConfigLog()->error("remote value \"{}\" is not usable ({}); the previous value stays",
                             key, reason);
}

void RemoteConfigManager::ApplyValues() {
    // The type_identity argument only carries the type. The result is a factory, so an empty
    // object is built only when ApplyKey calls it.
    auto emptyOf = []<class T>(std::type_identity<T>) {
        return [] { return std::make_shared<const T>(); };
    };
    ApplyKey("gift", giftList_, emptyOf(std::type_identity<RemoteGiftList>{}));
    ApplyKey("coupon_stop", couponStopList_, emptyOf(std::type_identity<BlackList>{}));
    ApplyKey("chat_stop", chatStopList_, emptyOf(std::type_identity<BlackListSet>{}));
    ApplyKey("black_league", blackLeagueList_, emptyOf(std::type_identity<BlackLeagueList>{}));
    ApplyKey("open_close", switches_, emptyOf(std::type_identity<RemoteSwitches>{}));
    // Repeated from Init because FetchIfDue or a completed fetch can get here without it.
    if (!masterVersions_) masterVersions_ = std::make_shared<MasterDataVersions>();
    ApplyKey(kMasterVersionKey, masterVersions_, emptyOf(std::type_identity<MasterDataVersions>{}));
    ApplyKey("as_users", asUsers_, emptyOf(std::type_identity<LeagueListInfo>{}));
}

std::string RemoteConfigManager::GetString(const std::string& key) const {
    eng::cloud::RemoteConfig* config = remoteConfig_();
    return config ? config->GetString(key) : std::string{};
}

long long RemoteConfigManager::GetInt(const std::string& key) const {
    eng::cloud::RemoteConfig* config = remoteConfig_();
    return config ? config->GetLong(key) : 0;
}

double RemoteConfigManager::GetFloat(const std::string& key) const {
    eng::cloud::RemoteConfig* config = remoteConfig_();
    return config ? config->GetDouble(key) : 0.0;
}

void RemoteConfigManager::FetchIfDue() {
    // The due path leaves fetchDone_ as it was; unlike Fetch, it does not reset it.
    if (GameContext::Cooldowns().IsReady(GameDefine::CooldownKind::REMOTE_CONFIG_FETCH) &&
        GameUtil::IsOnline() && remoteConfig_() != nullptr) {
        StartFetch();
        return;
    }
    ApplyValues();
    fetchDone_ = true;
}

void RemoteConfigManager::Fetch() {
    // Cleared before the routine starts, or a true left by an earlier fetch would let it publish
    // the old list.
    fetchDone_ = false;
    if (Util::RoutineHost* host = host_()) {
        std::weak_ptr<Life> weak = life_;
        // The token is a parameter, not a capture: parameters are copied into the coroutine frame,
        // while captures would die with this lambda when Fetch returns.
        auto publish = [](std::weak_ptr<Life> life) -> eng::Routine {
            auto done = [life] {
                auto l = life.lock();
                // Also true once the manager is gone, so the routine ends instead of waiting
                // forever. A failed fetch leaves it false, and the routine waits on for a later
                // success.
                return !l || !l->self || l->self->fetchDone_;
            };
            co_await eng::WaitUntil(done);
            co_await eng::NextFrame();
            // Locked again because the manager may have been destroyed during the extra frame.
            auto l = life.lock();
            if (!l || !l->self) co_return;
            RemoteConfigManager* self = l->self;
            self->giftListStream_.OnNext(self->giftList_);
        };
        host->StartCoroutine(publish(weak));
    }
    // Runs even without a host; then nothing is published. Two calls before one completion start
    // two routines, so the list goes out twice.
    StartFetch();
}

void RemoteConfigManager::StartFetch() {
    eng::cloud::RemoteConfig* config = remoteConfig_();
    if (config == nullptr) {
        OnFetched(false, "no backend");
        return;
    }
    auto post = FrameLoopPoster();
    std::weak_ptr<Life> weak = life_;
    config->Fetch(std::chrono::seconds(kCacheExpirationSeconds),
                  [post, weak](const eng::cloud::Error& error) {
                      // The posted work runs later, so it takes copies of the outcome and message,
                      // not the error reference.
                      const bool ok = error.ok();
                      std::string failure = ok ? std::string{} : error.message();
                      post([weak, ok, failure] {
                          auto l = weak.lock();
                          if (l && l->self) l->self->OnFetched(ok, failure);
                      });
                  });
}

void RemoteConfigManager::OnFetched(bool success, const std::string& failure) {
    eng::cloud::RemoteConfig* config = remoteConfig_();
    // Failure leaves the objects, fetchDone_ and the cooldown untouched.
    if (!success || config == nullptr ||
        config->GetInfo().lastFetchStatus != eng::cloud::FetchStatus::Success) {
        RemoteConfigLog()->warn("fetch failed: {}; the held values stay",
                                failure.empty() ? "no success" : failure);
        return;
    }
    auto post = FrameLoopPoster();
    std::weak_ptr<Life> weak = life_;
    config->Activate([post, weak](const eng::cloud::Result<bool>&) {
        post([weak] {
            auto l = weak.lock();
            if (!l || !l->self) return;
            RemoteConfigManager* self = l->self;
            // Applied before fetchDone_ is set, so whoever sees the flag finds the new objects.
            self->ApplyValues();
            self->fetchDone_ = true;
            RemoteConfigLog()->info("remote values applied");
            // Only a fetch that brought values starts the wait for the next one.
            GameContext::Cooldowns().Stamp(GameDefine::CooldownKind::REMOTE_CONFIG_FETCH);
        });
    });
}

}  // namespace Brevik
