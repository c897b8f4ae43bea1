#pragma once
// The system dialogs on the game's road: DialogRoad plus the game's CloudBackend over a
// local backend that answers when polled (the shipped access rules, scripted faults), and
// the game service in process (or a scriptable test server) for the HTTP dialogs.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "app/app_uid.h"
#include "data/game_settings.h"
#include "dialogs/dialog_road.h"
#include "foundation/time/remote_config_manager.h"
#include "foundation/ui/ugui_dialogs.h"
#include "net/cloud_backend.h"
#include "platform/cloud/local_backend.h"
#include "platform/input/input.h"
#include "platform/runtime/clock.h"
#include "platform/settings/settings.h"
#include "platform/ui/input_field.h"
#include "tools/server/brevik_server.h"

namespace Brevik::testing {

class SystemRoad : public DialogRoad {
  protected:
    static constexpr const char* kToken = "t0ken-of-this-run";

    ~SystemRoad() override {
        if (service) service->Stop();
        service.reset();
    }

    // A run on the save, with a local backend (remote configuration written before the
    // client starts, "$UID" in it standing for this run's app id) whose client is
    // initialised; signed in when asked.
    void FreshCloud(const nlohmann::json& save = nlohmann::json{{"nick", "Tester"}},
                    const nlohmann::json& remoteConfig = nlohmann::json::object(),
                    bool signIn = true, const MasterEdit& edit = {},
                    const std::filesystem::path& cloudFolder = {}) {
        backend.reset();
        Fresh(save, edit);
        eng::cloud::LocalBackendOptions o;
        o.delivery = eng::cloud::Delivery::Polled;
        o.rules = ShippedRules();
        o.deviceId = AppUid::Get();
        eng::Runtime* runtime = &session->runtime();
        o.monotonicSeconds = [runtime] { return runtime->clock().Monotonic(); };
        o.utcNow = [runtime] { return runtime->clock().UtcNow(); };
        // Each run its own backend folder: nothing of an earlier case's backend remains.
        backend = std::make_shared<eng::cloud::LocalBackend>(
            cloudFolder.empty() ? paths.scratch / ("cloud-" + std::to_string(++runs_)) : cloudFolder,
            o);
        if (!remoteConfig.empty()) {
            std::string text = remoteConfig.dump();
            for (auto at = text.find("$UID"); at != std::string::npos; at = text.find("$UID"))
                text.replace(at, 4, AppUid::Get());
            backend->WriteRemoteConfig(nlohmann::json::parse(text));
        }
        GameContext::CloudBackend().UseBackend(backend);
        auto init = GameContext::CloudBackend().Initialize();
        ASSERT_TRUE(Until([&] { return init.IsCompleted(); }));
        ASSERT_TRUE(GameContext::CloudBackend().IsReady());
        auto& config = GameContext::CloudBackend().GetRemoteConfig();
        ASSERT_TRUE(Until([&] { return config.IsFetchDone(); }));
        if (signIn) SignIn();
    }
    void SignIn() {
        bool answered = false;
        GameContext::CloudBackend().EnsureSignedIn([&](auto) { answered = true; });
        ASSERT_TRUE(Until([&] { return answered; }));
        ASSERT_TRUE(GameContext::CloudBackend().IsSignedIn());
    }
    void Fail(eng::cloud::Operation op, std::string path, int times = -1) {
        eng::cloud::Fault f;
        f.operation = op;
        f.pathPrefix = std::move(path);
        f.times = times;
        backend->AddFault(f);
    }
    void Silence(eng::cloud::Operation op, std::string path) {
        eng::cloud::Fault f;
        f.operation = op;
        f.pathPrefix = std::move(path);
        f.action = eng::cloud::FaultAction::NeverAnswer;
        backend->AddFault(f);
    }
    void SetOnline(bool online) {
        session->runtime().application().SetInternetReachability(
            online ? eng::NetworkReachability::ReachableViaLocalAreaNetwork
                   : eng::NetworkReachability::NotReachable);
    }

    // Frames in which the backend answers what is due.
    void Run(int n = 1) {
        for (int i = 0; i < n; ++i) {
            if (backend) backend->Poll();
            Frames(1);
        }
    }
    void RunSeconds(float s) { Run(static_cast<int>(s / kFrame + 0.5f)); }
    // Frames (the backend polled, real waits for threads) until the predicate holds; false
    // after `most` frames.
    bool Until(const std::function<bool()>& done, int most = 3000) {
        for (int i = 0; i < most; ++i) {
            if (done()) return true;
            if (backend) backend->Poll();
            session->runtime().Tick(kFrame);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }

    // Taps the field (focus) and types the text as the keyboard would.
    void Type(const Core::Dialog::DialogBase* dialog, const std::string& path,
              const std::string& text) {
        auto* field = Child(dialog, path).GetComponent<eng::ui::InputField>();
        ASSERT_NE(field, nullptr) << path;
        if (!field->isFocused()) Tap(dialog, path);
        ASSERT_TRUE(field->isFocused()) << path;
        // What was typed before is selected and typed over.
        field->SetText("");
        eng::input::Input::Current().queue().PushText(text);
        Frames(1);
        ASSERT_EQ(field->text(), text);
    }

    // The message of the top OK or yes/no box; empty when the top dialog is neither.
    static std::string TopBox() {
        auto* top = Dialogs().TopDialog();
        if (!top || top->IsClosing()) return {};
        if (!dynamic_cast<Core::Dialog::UGUI::DefaultOk*>(top) &&
            !dynamic_cast<Core::Dialog::UGUI::DefaultYesNo*>(top))
            return {};
        auto* t = top->transform()->Find("txt_desc");
        auto* text = t ? t->gameObject()->GetComponent<eng::ui::Text>() : nullptr;
        return text ? text->text() : std::string("<no text>");
    }
    // Taps a button of the top dialog ("button_ok", "button_yes", "button_no") once it
    // has opened, and lets it close.
    void Answer(const std::string& button) {
        auto* top = Dialogs().TopDialog();
        ASSERT_NE(top, nullptr);
        Frames(30);
        Tap(top, button);
        Frames(40);
    }
    std::vector<std::string> Events(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& e : backend->RecordedEvents()) {
            if (e.name != name) continue;
            std::string line;
            for (const auto& p : e.parameters)
                if (const auto* s = std::get_if<std::string>(&p.value))
                    line += (line.empty() ? "" : ",") + p.name + "=" + *s;
            out.push_back(line);
        }
        return out;
    }

    // The game service in process, on a scratch copy of content/server.
    void StartService(std::int64_t unixNow = 1717200000) {
        const auto dir = paths.scratch / "server";
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(std::filesystem::path(BREVIK_SOURCE_DIR) / "content/server" /
                                       "coupons.json",
                                   dir / "coupons.json",
                                   std::filesystem::copy_options::overwrite_existing);
        std::ofstream(dir / "server.json")
            << nlohmann::json{{"token", kToken}, {"aesKey", ""}, {"replyZone", "JST"}}.dump();
        Server::BrevikServer::Options options;
        options.dataDir = dir;
        options.clock = [unixNow] { return unixNow; };
        options.log = [](const std::string&) {};
        service = std::make_unique<Server::BrevikServer>(options);
        service->Start();
    }
    // Points this run's service settings at the address (the rest as shipped).
    static void UseService(const std::string& baseUrl) {
        std::ifstream in(std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "settings.json");
        auto s = nlohmann::json::parse(in);
        s.merge_patch({{"server",
                        {{"baseUrl", baseUrl},
                         {"timeoutSeconds", 30},
                         {"token", kToken},
                         {"apiTestUrl", baseUrl + "/api/test"}}}});
        GameSettings::Current().Use(eng::Settings(s));
    }

    // The access rules the game ships.
    static eng::cloud::AccessRules ShippedRules() {
        std::ifstream in(std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "settings.json");
        const auto settings = nlohmann::json::parse(in);
        return eng::cloud::AccessRules::FromJson(settings.at("cloud").at("local").at("rules"));
    }

    std::shared_ptr<eng::cloud::LocalBackend> backend;
    std::unique_ptr<Server::BrevikServer> service;

  private:
    int runs_ = 0;
};

}  // namespace Brevik::testing
