#pragma once
// The dialogs on the game's road: a fresh run of the sample content with a stored save, the
// dialog manager as the boot makes it, a 1920 x 1080 screen and a manual clock. Dialogs are
// opened through the manager and answered by taps through the event system; the stored
// save is read back from the "etc" store as the next start would read it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "app/routine_host.h"
#include "app/save_dictionary.h"
#include "battle/harness/battle_harness.h"
#include "data/game_context.h"
#include "data/game_settings.h"
#include "data/local_database_file.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "foundation/sound/sound_player.h"
#include "foundation/sound/sound_settings.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/ui/ugui_dialogs.h"
#include "foundation/ui/ui_sound.h"
#include "platform/audio/audio_types.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/docdb/database.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/runtime/application.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_driver.h"
#include "platform/ui/text.h"
#include "player/user_data_manager.h"

namespace Brevik::testing {

class DialogRoad : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    DialogRoad() {
        std::random_device rd;
        paths.streamingAssets = std::filesystem::path(BREVIK_BINARY_DIR) / "StreamingAssets";
        paths.resources = std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";
        paths.scratch = std::filesystem::temp_directory_path() /
                        ("brevik-dialogs-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(paths.scratch);
    }
    ~DialogRoad() override {
        Core::UiSound::SetPlayer(nullptr);
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(paths.scratch, ec);
    }

    // A run on the given save (an object of save keys).
    // Changes the sample master data of a run: called with each collection's rows.
    using MasterEdit =
        std::function<void(const std::string& collection, std::vector<nlohmann::json>& rows)>;

    // `dropConstant`: a CommonValueMaster key whose row this run's master data lacks.
    void Fresh(const nlohmann::json& save, const std::string& dropConstant) {
        if (dropConstant.empty()) return Fresh(save);
        Fresh(save, [dropConstant](const std::string& name, std::vector<nlohmann::json>& rows) {
            if (name == "CommonValueMaster")
                std::erase_if(rows, [&](const nlohmann::json& r) {
                    return r.value("Key", "") == dropConstant;
                });
        });
    }
    void Fresh(const nlohmann::json& save = nlohmann::json{{"nick", "Tester"}},
               const MasterEdit& edit = {}, const MasterEdit& textEdit = {}) {
        session.reset();
        BattleScenario scenario;
        scenario.frameLimit = 10;
        session = std::make_unique<BattleHarnessSession>(scenario, paths);
        if (edit) WriteDataFile("masterdb.db", edit);
        if (textEdit) WriteDataFile("localize.db", textEdit);
        Core::Dialog::UGUI::RegisterTypes();
        Util::RoutineHost::RegisterType();
        eng::input::Screen::Current().SetResolution(1920, 1080);
        GameContext::OpenDatabases();
        SaveDictionary store(UserDataManager::kStoreName);
        store.SetRaw(UserDataManager::kPlayerDataKey, save.dump());
        store.Save();
        GameContext::InitManagers();
        eng::audio::RegisterTypes();
        GameContext::SoundPlayer().Init(&GameContext::AssetLoader(), nullptr,
                                        &GameContext::SoundSettings().volume());
        Core::UiSound::SetPlayer(&GameContext::SoundPlayer());
        GameContext::DialogManager().Init();
        Frames(2);
    }

    // A sample data file ("masterdb.db", "localize.db"), edited, in this run's data folder.
    void WriteDataFile(const std::string& file, const MasterEdit& edit) {
        const std::string password =
            GameSettings::Current().settings().GetString("docdb.password", "");
        const auto folder = session->runtime().application().persistentDataPath() /
                            LocalDatabaseFile::kDataFolderName;
        std::filesystem::create_directories(folder);
        eng::docdb::Database from(paths.streamingAssets / file, password,
                                  eng::docdb::OpenMode::ReadOnly);
        eng::docdb::Database to(folder / file, password, eng::docdb::OpenMode::Create);
        for (const auto& name : from.CollectionNames()) {
            auto rows = from.Collection(name).FindAll();
            edit(name, rows);
            if (!rows.empty()) to.Collection(name).InsertMany(rows);
        }
        to.Dispose();
        from.Dispose();
    }

    static Core::Dialog::UguiDialogManager& Dialogs() { return GameContext::DialogManager(); }
    static UserDataManager& User() { return GameContext::UserDataManager(); }
    static std::string Text(GameDefine::TextKey key) {
        return GameContext::LocalizeManager().GetSystemText(key);
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) session->runtime().Tick(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    // A tap at the widget's centre, as a finger would (the frames it takes run).
    void Tap(const eng::GameObject& widget) {
        eng::ui::PointerDriver::ForCurrent().Tap(widget);
        eng::ui::DrainInput(session->runtime(), kFrame);
    }
    void Tap(const Core::Dialog::DialogBase* dialog, const std::string& path) {
        Tap(Child(dialog, path));
    }
    // A tap near the screen's corner: on the mask behind the top dialog.
    void TapMask() {
        eng::ui::PointerDriver::ForCurrent().Tap(eng::Vector2{20, 20});
        eng::ui::DrainInput(session->runtime(), kFrame);
    }
    void BackKey() {
        eng::input::Input::Current().queue().PushKeyPress(eng::input::KeyCode::Escape);
        Frames(3);
    }

    static eng::GameObject& Child(const Core::Dialog::DialogBase* dialog, const std::string& path) {
        if (!dialog) throw std::runtime_error("no dialog");
        eng::Transform* t = dialog->transform()->Find(path);
        if (!t) throw std::runtime_error("no child " + path);
        return *t->gameObject();
    }
    static std::string TextAt(const Core::Dialog::DialogBase* dialog, const std::string& path) {
        auto* text = Child(dialog, path).GetComponent<eng::ui::Text>();
        return text ? text->text() : std::string("<no text>");
    }
    static bool Active(const Core::Dialog::DialogBase* dialog, const std::string& path) {
        return Child(dialog, path).activeInHierarchy();
    }
    static eng::ui::Button* ButtonAt(const Core::Dialog::DialogBase* dialog,
                                     const std::string& path) {
        return Child(dialog, path).GetComponent<eng::ui::Button>();
    }
    template <class T>
    static T* Top() {
        return dynamic_cast<T*>(Dialogs().TopDialog());
    }
    template <class T>
    static T* Open(Core::Dialog::DialogOption option = Core::Dialog::DialogOption::BLACK_MASK) {
        T::RegisterType();
        return Dialogs().GetOrAddDialog<T>(option);
    }

    // The stored save as the next start reads it.
    static std::string StoredSave() {
        SaveDictionary store(UserDataManager::kStoreName);
        store.Load();
        return store.GetRaw(UserDataManager::kPlayerDataKey).value_or("");
    }
    static nlohmann::json StoredJson() { return nlohmann::json::parse(StoredSave()); }
    // The count of a stored inventory record (-1 when there is none).
    static int StoredCount(int id) {
        const auto save = StoredJson();
        if (!save.contains("inven")) return -1;
        for (const auto& r : save["inven"])
            if (r.value("id", 0) == id) return r.value("count", 0);
        return -1;
    }

    HarnessPaths paths;
    std::unique_ptr<BattleHarnessSession> session;
};

}  // namespace Brevik::testing
