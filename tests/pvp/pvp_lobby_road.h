#pragma once
// The PVP lobby's road: the dialog road with the game's cloud client over a local backend
// that answers when polled (the shipped access rules), signed in, on a manual clock set to
// the asked instant. Frames poll the backend first.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/app_uid.h"
#include "dialogs/dialog_road.h"
#include "foundation/time/server_time.h"
#include "net/cloud_backend.h"
#include "platform/cloud/fault_script.h"
#include "platform/cloud/local_backend.h"
#include "platform/runtime/clock.h"

namespace Brevik::testing {

class PvpLobbyRoad : public DialogRoad {
  protected:
    using Clock = std::chrono::system_clock;

    // A fresh run at `utc` with a signed-in backend.
    void Online(Clock::time_point utc, const nlohmann::json& save = nlohmann::json{{"nick", "Tester"}}) {
        backend.reset();
        Fresh(save);
        std::filesystem::remove_all(paths.scratch / "cloud");
        session->clock().SetUtc(utc);
        // The trusted clock as a sync leaves it (the daily cooldowns need one).
        GameContext::ServerTime().SetSynced(true);
        eng::cloud::LocalBackendOptions o;
        o.delivery = eng::cloud::Delivery::Polled;
        std::ifstream in(std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "settings.json");
        const auto settings = nlohmann::json::parse(in);
        o.rules = eng::cloud::AccessRules::FromJson(settings.at("cloud").at("local").at("rules"));
        o.deviceId = AppUid::Get();
        o.seed = 7;
        eng::Runtime* runtime = &session->runtime();
        o.monotonicSeconds = [runtime] { return runtime->clock().Monotonic(); };
        o.utcNow = [runtime] { return runtime->clock().UtcNow(); };
        backend = std::make_shared<eng::cloud::LocalBackend>(paths.scratch / "cloud", o);
        Cloud().UseBackend(backend);
        Cloud().SeedRandom(3);
        auto init = Cloud().Initialize();
        ASSERT_TRUE(Until([&] { return init.IsCompleted(); }));
        ASSERT_TRUE(Cloud().IsReady());
        bool answered = false;
        Cloud().EnsureSignedIn([&](std::optional<eng::cloud::User>) { answered = true; });
        ASSERT_TRUE(Until([&] { return answered; }));
        ASSERT_TRUE(Cloud().IsSignedIn());
    }
    ~PvpLobbyRoad() override {
        session.reset();
        backend.reset();
    }

    static CloudBackend& Cloud() { return GameContext::CloudBackend(); }

    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            if (backend) backend->Poll();
            Frames(1);
        }
    }
    bool Until(const std::function<bool()>& done, int most = 600) {
        for (int i = 0; i < most; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // A snapshot under the current week's root.
    void Snapshot(const std::string& uid, int rate, const std::string& nick = "") {
        const std::string base = Cloud().GetCurrentWeekRoot().Child("pvp_user").ToString();
        nlohmann::json dto = nlohmann::json{{"uid", uid},
                                            {"nick", nick.empty() ? "N" + uid : nick},
                                            {"battle_rate", rate},
                                            {"monsters", nlohmann::json::array()},
                                            {"heroes", nlohmann::json::array()},
                                            {"upgrade", nlohmann::json::array()},
                                            {"treasure", nlohmann::json::array()},
                                            {"p_equip", nlohmann::json::array()},
                                            {"summon_order", nlohmann::json::array()}};
        ASSERT_TRUE(backend->AdminSet(base + "/" + uid, dto).ok());
    }

    std::shared_ptr<eng::cloud::LocalBackend> backend;
};

// An instant of the UTC calendar.
inline std::chrono::system_clock::time_point Utc(int y, unsigned m, unsigned d, int h = 0,
                                                 int min = 0, int s = 0) {
    using namespace std::chrono;
    return sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s};
}

}  // namespace Brevik::testing
