/*
 * Lays a sample game on top of a UiWorld, so that a test can open bars and prompts straight away.
 * The constructor rewrites the two databases in the run's data folder, opens them again, stores
 * the given save, lets the user data manager load it and then starts the dialogs and a canvas.
 * That order matters, because each step reads what an earlier one has put in place. The player and
 * the dialogs are reached through the game context, so tests and screens see the same objects.
 */
#pragma once
// A UI run with a sample player: three player levels, the play-ticket constants, the
// system texts the bars and prompts show, and the player's save in "etc".
#include <string>

#include "app/save_dictionary.h"
#include "data/game_context.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/ui/ui_world.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "player/user_data_manager.h"

namespace Brevik::testing {

class TopBarWorld {
  public:
    // The save text is stored as it is, so each test chooses its own player. Extra tables are
    // added behind the standard ones; one with a name used here would be a second entry in the
    // list, not a replacement.
    explicit TopBarWorld(const std::string& save, Tables extra = {}) {
        // The folder in which UiWorld has already written its databases; the same two file names
        // are written again below.
        const auto data =
            world.runtime->application().persistentDataPath() / LocalDatabaseFile::kDataFolderName;
        using nlohmann::json;
        // CommonValue is text even where it holds a number, so the constants are passed as "5" or
        // "300".
        auto common = [](int id, const char* key, const char* value) {
            return json{{"CommonId", id},
                        {"Key", key},
                        {"CommonValue", value},
                        {"CommonDisp", ""},
                        {"ETC", ""}};
        };
        auto level = [](int lv, int exp, int stamina) {
            return json{{"Level", lv},
                        {"Exp", exp},
                        {"MaxStamina", stamina},
                        {"LimitLevel", 30},
                        {"RewardId", 0}};
        };
        Tables tables = {{"CommonValueMaster",
                          {common(1, "PLAYTICKET", "5"), common(2, "PLAYTICKET_TIME", "300"),
                           common(3, "RECOVERY_PLAYTICKET_GEM", "120")}},
                         {"UserLevelMaster", {level(1, 0, 3), level(2, 200, 4), level(3, 600, 5)}}};
        for (auto& t : extra) tables.push_back(std::move(t));
        WriteDatabase(data / "masterdb.db", tables);
        // Each text differs from its key, so a test that reads "Okay" knows it came from the table
        // and is not the key CONFIRM shown in its place.
        WriteDatabase(
            data / "localize.db",
            {{"L_System",
              {SystemText("CONFIRM", "Okay"), SystemText("YES", "Sure"), SystemText("NO", "Nope"),
               SystemText("CLOSE", "Shut"),
               SystemText("REMAIN_TIME_FORMAT_MINUTE_SEC", "{0}m {1}s"),
               SystemText("ASK_RECOVERY_PLAYTICKET", "Refill the tickets?"),
               SystemText("RECOVERY_PLAYTICKET_COMPLETE", "Tickets refilled"),
               SystemText("OPTION_DLG_NAME", "Settings"), SystemText("SHOP_TITLE", "Market"),
               SystemText("NEED_COIN", "Not enough gold"),
               SystemText("NEED_GEM", "Not enough gems"),
               SystemText("NEED_RUBY", "Not enough rubies"),
               SystemText("NEED_MEDAL", "Not enough medals"),
               SystemText("NEED_STONE", "Not enough stones"),
               SystemText("NEED_SOUL_TICKET", "Not enough soul tickets"),
               SystemText("NEED_COIN_ASK_STORE", "Buy gold in the market?"),
               SystemText("NEED_GEM_ASK_STORE", "Buy gems in the market?"),
               SystemText("CLOSE_SHOP_FUNC", "The market is closed"),
               SystemText("ADS_NOT_READY", "No video yet")}}});
        // UiWorld opened these databases before they were rewritten, so they are opened again once
        // both files are complete.
        GameContext::MasterDatabase().Open();
        GameContext::LocalizeManager().Open();
        SaveDictionary store(UserDataManager::kStoreName);
        store.SetRaw(UserDataManager::kPlayerDataKey, save);
        // The save has to be written out before Init of the user data manager, which comes next.
        store.Save();
        GameContext::UserDataManager().Init();
        Dialogs().Init();
        canvas = eng::GameObject::CreateUI("TestCanvas");
        canvas->AddComponent<eng::ui::Canvas>();
        canvas->AddComponent<eng::ui::CanvasScaler>();
    }

    static Core::Dialog::UguiDialogManager& Dialogs() { return GameContext::DialogManager(); }
    static UserDataManager& Player() { return GameContext::UserDataManager(); }
    // The name of the top dialog, or "" with none open.
    static std::string TopDialogName() {
        auto* top = Dialogs().TopDialog();
        return top ? top->gameObject()->name() : std::string();
    }

    // Built before the constructor body runs, so the runtime and the registered types are there
    // when the body needs them.
    UiWorld world;
    // Never deleted here; a parent for the widgets a test makes, usable only while the world
    // stands.
    eng::GameObject* canvas = nullptr;
};

}  // namespace Brevik::testing
