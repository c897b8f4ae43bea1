#pragma once
// GameContext: the one holder through which the game reaches its game-wide services. Its
// members belong to the current eng::Runtime: they are made, in a fixed order, the first
// time any of them is touched in a run, and go with the Runtime, so a new run starts with
// a fresh context. Making them opens no data file and touches no network.
// Start-up, in this order (the boot scene):
//   1. co_await Initialize(): engine options and the services needed before any data
//      file is read (the sound player among them); runs its body once per run (a second
//      call logs a warning).
//   2. prepare the data folder, then OpenDatabases(): master data, then texts; a failure
//      of the first leaves the second unopened. The two files' key derivations run side
//      by side first (one on a worker thread); the opens stay on the calling thread.
//   3. InitManagers(): the managers that read master data or the device save, then the
//      advertisement provider (Ads).
// Failures of any step reach the caller unchanged. std::logic_error without a Runtime.
// Frame-loop only.
#include <memory>

#include "platform/task/task.h"

namespace spdlog {
class logger;
}

namespace Brevik {

namespace Util {
class GameServices;
}

namespace Core {
class GameResourceManager;
class IAssetLoader;
class SoundPlayer;
class SoundSettings;
class SceneMover;
namespace Dialog {
class UguiDialogManager;
}
namespace Panel {
class PanelManager;
}
class TutorialAccess;
}  // namespace Core

class AdsProvider;
class NetworkLoadingIndicator;
class ChatChannelService;
class CloudBackend;
class CooldownManager;
class DungeonRankingManager;
class GameEventList;
class GameFormula;
class IUpgradeValueSource;
class ILocalNotifier;
class IPrefsStore;
class LocalizeManager;
class MasterDatabase;
class PvpRankingManager;
class ServerTime;
class StageGroupProgressPair;
class UserDataManager;

class GameContext {
  public:
    GameContext() = delete;

    // Scene changes; its loading scene is "test".
    static Core::SceneMover& SceneMover();
    // The logger "app" (replaceable).
    static std::shared_ptr<spdlog::logger>& Log();
    static ::Brevik::MasterDatabase& MasterDatabase();
    static ::Brevik::LocalizeManager& LocalizeManager();
    // An AssetCache over the packed resources.
    static Core::IAssetLoader& AssetLoader();
    // Ready once Initialize has run (it plays through AssetLoader at SoundSettings' volumes).
    static Core::SoundPlayer& SoundPlayer();
    static Core::SoundSettings& SoundSettings();
    // Pooled battle objects; initialised at every battle start.
    static Core::GameResourceManager& ResourceManager();
    // Made with its root canvas at the first touch of the context.
    static Core::Dialog::UguiDialogManager& DialogManager();
    static Core::Panel::PanelManager& PanelManager();
    static IPrefsStore& Prefs();
    static ::Brevik::UserDataManager& UserDataManager();
    static ::Brevik::GameFormula& GameFormula();
    // The game formula seen as the upgrade values the player data reads.
    static const IUpgradeValueSource& UpgradeValues();
    static ::Brevik::CloudBackend& CloudBackend();
    static ChatChannelService& ChatChannel();
    static ::Brevik::ServerTime& ServerTime();
    static StageGroupProgressPair& StageGroupProgress();
    static PvpRankingManager& PvpRanking();
    static DungeonRankingManager& DungeonRanking();
    static CooldownManager& Cooldowns();
    static ::Brevik::NetworkLoadingIndicator& NetworkLoading();
    static Core::TutorialAccess& Tutorial();
    static ::Brevik::ILocalNotifier& LocalNotifier();
    // A LeaderboardService.
    static Util::GameServices& GameServices();
    static GameEventList& GameEvents();
    // The SDKPrimaryAds singleton from InitManagers' last step on; null before.
    static AdsProvider* Ads();
    // False until Initialize runs its body.
    static bool IsInitialized();

    static eng::Task<> Initialize();
    static void OpenDatabases();
    static void CloseDatabases();
    static void InitManagers();
};

}  // namespace Brevik
