#pragma once
// A booted game on a manual clock for the hub's scene tests: the boot scene's start-up on
// a new folder, then frames and taps as a player gives them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <vector>
#include <string>
#include <thread>

#include "app/entry/sc_entry.h"
#include "app/main/sc_main.h"
#include "app/scene_table.h"
#include "data/game_context.h"
#include "data/game_settings.h"
#include "data/local_database_file.h"
#include "foundation/time/remote_config_manager.h"
#include "net/cloud_backend.h"
#include "net/master_data_versions.h"
#include "platform/cloud/local_backend.h"
#include "platform/docdb/database.h"
#include "platform/runtime/application.h"
#include "platform/codec/nrbf.h"
#include "platform/crypto/hash.h"
#include "platform/settings/settings.h"
#include "support/http_test_server.h"
#include "data/master_database_fixture.h"
#include "foundation/ui/dialog_base.h"
#include "foundation/ui/scene_mover.h"
#include "foundation/ui/tutorial_access.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/event_system.h"
#include "platform/ui/pointer_driver.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik::testing {

inline constexpr float kFrame = 1.0f / 60;

// The data-file endpoint: both data files of the package and their checksum records.
struct DataFileServer {
    DataFileServer() {
        const auto package = std::filesystem::path(BREVIK_BINARY_DIR) / "StreamingAssets";
        Serve(MasterDataVersions().GetMasterDbFileName(""), ReadBytes(package / "masterdb.db"));
        Serve(MasterDataVersions().GetLocalizeDbFileName(""), ReadBytes(package / "localize.db"));
    }
    void Serve(const std::string& remote, const std::string& bytes) {
        http.Route("GET", "/files/" + remote, eng::testing::HttpReply::Text(bytes));
        eng::codec::nrbf::ClassRecord record;
        record.libraryName = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
        record.className = Scene::ScEntry::kMasterInfoClass;
        record.members = {{"checksum", eng::crypto::Md5Hex(std::string_view(bytes))}};
        const auto checksum = eng::codec::nrbf::Write(record);
        http.Route("GET", "/files/" + remote + ".checksum",
                   eng::testing::HttpReply::Text(std::string(checksum.begin(), checksum.end())));
    }
    // The settings file with this endpoint.
    nlohmann::json Settings() const {
        nlohmann::json settings = nlohmann::json::parse(
            ReadBytes(std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "settings.json"));
        settings["downloads"]["dataFilesUrl"] = http.Url("/files/");
        return settings;
    }
    eng::testing::HttpTestServer http;
};

class HubGame {
  public:
    explicit HubGame(const std::filesystem::path& persistent,
                     std::optional<nlohmann::json> settings = std::nullopt)
        : persistent_(persistent), settings_(std::move(settings)) {
        Boot();
    }
    // A table's rows, edited in place (by table name).
    using MasterEdit = std::function<void(const std::string&, std::vector<nlohmann::json>&)>;

    // The run ended, the data folder's master data edited, then a new boot on the folder:
    // the boot keeps that copy (the folder is no first start) and opens it afresh, so the
    // constants the first run had already read are read again. A test's own master values
    // without touching the shipped sample.
    void RebootWithMaster(const MasterEdit& edit) {
        const std::string password =
            GameSettings::Current().settings().GetString("docdb.password", "");
        const auto file = runtime->application().persistentDataPath() /
                          LocalDatabaseFile::kDataFolderName / "masterdb.db";
        runtime.reset();
        std::map<std::string, std::vector<nlohmann::json>> tables;
        {
            eng::docdb::Database from(file, password, eng::docdb::OpenMode::ReadOnly);
            for (const auto& name : from.CollectionNames()) {
                tables[name] = from.Collection(name).FindAll();
                edit(name, tables[name]);
            }
            from.Dispose();
        }
        std::filesystem::remove(file);
        eng::docdb::Database to(file, password, eng::docdb::OpenMode::Create);
        for (auto& [name, rows] : tables)
            if (!rows.empty()) to.Collection(name).InsertMany(rows);
        to.Dispose();
        Boot();
    }
    // A CommonValueMaster row set to the value (replacing the table's rows of that key).
    static void SetCommon(std::vector<nlohmann::json>& rows, const std::string& key,
                          const std::string& value) {
        std::erase_if(rows,
                      [&](const nlohmann::json& r) { return r.value("Key", std::string()) == key; });
        rows.push_back({{"CommonId", 9000 + static_cast<int>(rows.size())},
                        {"Key", key},
                        {"CommonValue", value},
                        {"CommonDisp", ""},
                        {"ETC", ""}});
    }

    // The operators' remote values (key: JSON value) written to the run's local backend,
    // then fetched by the game as it fetches them: past the device's cache, then through
    // the remote-configuration manager, whose objects (versions, switches) then hold them.
    bool UseRemoteConfig(const nlohmann::json& values) {
        auto* backend =
            dynamic_cast<eng::cloud::LocalBackend*>(GameContext::CloudBackend().GetBackend());
        if (backend == nullptr) return false;
        backend->WriteRemoteConfig(values);
        bool fetched = false;
        backend->RemoteConfig().Fetch(std::chrono::seconds(0),
                                      [&](const eng::cloud::Error&) { fetched = true; });
        if (!RunUntil([&] { return fetched; }, 5)) return false;
        auto& config = GameContext::CloudBackend().GetRemoteConfig();
        config.Fetch();
        return RunUntil([&] { return config.IsFetchDone(); }, 5);
    }

    ~HubGame() { runtime.reset(); }

    static bool Booted() {
        const auto r = Scene::ScEntry::CurrentReport();
        return r && (r->status == Scene::ScEntry::Status::Succeeded ||
                     r->status == Scene::ScEntry::Status::Failed);
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime->Tick(kFrame);  // the clock follows
    }
    // Frames until the predicate holds; false when `seconds` of game frames passed first.
    bool RunUntil(const std::function<bool()>& done, float seconds = 30) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Tick();
        }
        return done();
    }
    bool SceneIs(const std::string& name) const {
        return eng::SceneManager::Current().GetActiveScene().name() == name &&
               !GameContext::SceneMover().IsLoading();
    }
    // The main scene, its entry over.
    // A new main scene, its entry over (and its first board swap, unless not asked).
    Scene::ScMain* EnterMain(bool afterSwap = true) {
        RunUntil([] { return !GameContext::SceneMover().IsLoading(); });
        eng::Ref<Scene::ScMain> old(Scene::ScMain::Current());
        GameContext::SceneMover().MoveSceneWithFade("ScMain", std::any());
        RunUntil([&] {
            auto* main = Scene::ScMain::Current();
            return main && main != old.get() && !GameContext::SceneMover().IsLoading() &&
                   main->EntryDone() && (!afterSwap || !main->IsSwapping());
        });
        return Scene::ScMain::Current();
    }
    // A tap at the object's centre through the event system, then the frames it takes.
    static eng::GameObject* Find(const std::string& nameOrPath) {
        return eng::GameObject::Find(nameOrPath);
    }
    bool Tap(const std::string& nameOrPath) {
        eng::GameObject* go = Find(nameOrPath);
        return go != nullptr && TapObject(*go);
    }
    bool TapObject(const eng::GameObject& go) {
        eng::ui::PointerDriver::ForCurrent().Tap(eng::ui::PointerDriver::CenterOf(go));
        eng::ui::DrainInput(*runtime, kFrame);
        Tick(2);
        return true;
    }
    // The day's login bonus closed: the reward popup it opens first, then, once its close
    // button works (3 s after it opened), the bonus itself (both closed by their dialogs).
    void CloseLoginBonus() {
        if (!Dialog("dlg_login_bonus")) return;
        RunUntil([] { return Dialog("dlg_reward") != nullptr; }, 4);
        CloseDialog("dlg_reward");
        RunUntil([] { return Dialog("dlg_reward") == nullptr; }, 2);
        Tick(60);
        CloseDialog("dlg_login_bonus");
    }
    // The login bonus closed as a finger does: its reward popup's OK, then (once its close
    // unlocks) its own close button. False if either stays open.
    bool DismissLoginBonus() {
        if (!Dialog("dlg_login_bonus")) return true;
        if (RunUntil([] { return Dialog("dlg_reward") != nullptr; }, 4)) {
            Tick(30);
            if (eng::GameObject* popup = Dialog("dlg_reward"))
                if (eng::Transform* ok = popup->transform()->Find("btn_ok")) TapObject(*ok->gameObject());
            if (!RunUntil([] { return Dialog("dlg_reward") == nullptr; }, 2)) return false;
        }
        return RunUntil(
            [this] {
                eng::GameObject* bonus = Dialog("dlg_login_bonus");
                if (!bonus) return true;
                if (eng::Transform* close = bonus->transform()->Find("btn_close")) TapObject(*close->gameObject());
                return Dialog("dlg_login_bonus") == nullptr;
            },
            6);
    }
    static void CloseDialog(const std::string& name) {
        if (eng::GameObject* go = Dialog(name))
            if (auto* dialog = go->GetComponent<Core::Dialog::DialogBase>()) dialog->Close(true);
    }
    // The open dialog of that name (its clone), or null.
    static eng::GameObject* Dialog(const std::string& name) {
        eng::Transform* canvas = GameContext::DialogManager().Canvas();
        if (canvas == nullptr) return nullptr;
        for (int i = canvas->childCount() - 1; i >= 0; --i) {
            eng::GameObject* go = canvas->GetChild(i)->gameObject();
            if (go->activeInHierarchy() && (go->name() == name || go->name() == name + "(Clone)"))
                return go;
        }
        return nullptr;
    }
    // Replaces the player's model by an edited copy of its form (saved).
    static void EditPlayer(const std::function<void(UserData::DTO&)>& edit) {
        auto& manager = GameContext::UserDataManager();
        UserData::DTO form = manager.GetUserData().GetDto();
        edit(form);
        manager.ReplaceUserData(std::make_unique<UserData>(form));
        manager.RecomputeLevel();
        manager.RecomputeTotalUpgradeLevel();
    }

    std::shared_ptr<eng::ManualClock> clock;
    std::unique_ptr<eng::Runtime> runtime;

  private:
    // A new Runtime on the folder, through the boot scene's start-up.
    void Boot() {
        eng::RuntimeOptions options;
        options.persistentDataPath = persistent_;
        options.streamingAssetsPath = std::filesystem::path(BREVIK_BINARY_DIR) / "StreamingAssets";
        options.resourcesPath = std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";
        clock = std::make_shared<eng::ManualClock>();
        options.clock = clock;
        runtime = std::make_unique<eng::Runtime>(options);
        if (settings_) GameSettings::Current().Use(eng::Settings(*settings_));
        Scene::RegisterScenes();
        eng::SceneManager::Current().LoadScene(Scene::ScEntry::kSceneName);
        for (int frame = 0; frame < 3000 && !Booted(); ++frame) {
            if (frame >= 60) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Tick();
        }
    }

    std::filesystem::path persistent_;
    std::optional<nlohmann::json> settings_;
};

}  // namespace Brevik::testing
