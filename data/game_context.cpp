/*
 * Builds one set of game-wide services per eng::Runtime and hands out references to it. Each
 * accessor goes through State(), which asks the current Runtime for its GameContextState, so the
 * services live and end with that Runtime. Start-up works on the same state in three stages:
 * Initialize starts sound, time, dialogs, panels, notifications and the cloud backend;
 * OpenDatabases derives two keys and opens two data files; InitManagers starts the managers that
 * come after the data. The state's constructor also installs the hooks through which lower layers
 * open the shop and the options dialog.
 */
#include "data/game_context.h"

#include <future>
#include <stdexcept>

#include "app/ads_provider.h"
#include "app/asset_cache.h"
#include "app/network_loading_indicator.h"
#include "app/sdk_primary_ads.h"
#include "battle/game_formula.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "data/prefs_store.h"
#include "dialogs/dlg_option.h"
#include "foundation/resources/game_resource_manager.h"
#include "foundation/sound/sound_player.h"
#include "foundation/sound/sound_settings.h"
#include "foundation/time/cooldown_manager.h"
#include "foundation/time/remote_config_manager.h"
#include "foundation/time/server_time.h"
#include "foundation/ui/panel_manager.h"
#include "foundation/ui/scene_mover.h"
#include "foundation/ui/screen_hooks.h"
#include "foundation/ui/tutorial_access.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/ui/ui_sound.h"
#include "net/chat_channel_service.h"
#include "net/cloud_backend.h"
#include "net/leaderboard_service.h"
#include "net/local_notifier.h"
#include "platform/input/screen.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/tween/dotween.h"
#include "player/game_event_list.h"
#include "player/stage_group_progress_pair.h"
#include "player/user_data_manager.h"
#include "pvp/dungeon_ranking_manager.h"
#include "pvp/pvp_ranking_manager.h"
#include "shop/dlg_shop.h"
#include "shop/purchase_service.h"

namespace Brevik {

namespace {

// The store hook casts a StoreFocus straight to a ShopFocus, so COIN and GEM need equal numbers in
// both. Renumbering one side stops the build here instead of opening the shop with the wrong
// focus.
static_assert(static_cast<int>(Core::StoreFocus::COIN) ==
                  static_cast<int>(Shop::dlg_shop::ShopFocus::COIN) &&
              static_cast<int>(Core::StoreFocus::GEM) ==
                  static_cast<int>(Shop::dlg_shop::ShopFocus::GEM));

// The context of one run; members are made in declaration order.
struct GameContextState {
    Core::SceneMover sceneMover{"test"};
    std::shared_ptr<spdlog::logger> log = eng::log::Get("app");
    ::Brevik::MasterDatabase masterDatabase;
    ::Brevik::LocalizeManager localizeManager;
    // Declared before soundPlayer, which is given its address in Initialize: members are destroyed
    // in reverse order, so the loader outlives the player.
    Core::AssetCache assetLoader;
    Core::SoundPlayer soundPlayer;
    Core::Dialog::UguiDialogManager dialogManager;
    Core::SoundSettings soundSettings;
    Core::Panel::PanelManager panelManager;
    Core::GameResourceManager resourceManager;
    PrefsStore prefs;
    ::Brevik::UserDataManager userDataManager;
    ::Brevik::GameFormula gameFormula;
    ::Brevik::CloudBackend cloudBackend;
    ChatChannelService chatChannel;
    ::Brevik::ServerTime serverTime;
    StageGroupProgressPair stageGroupProgress;
    PvpRankingManager pvpRanking;
    DungeonRankingManager dungeonRanking;
    CooldownManager cooldowns;
    ::Brevik::NetworkLoadingIndicator networkLoading;
    Core::TutorialAccess tutorial;
    ::Brevik::LocalNotifier localNotifier;
    LeaderboardService gameServices;
    GameEventList gameEvents;
    // Null until InitManagers stores the singleton; Ads() passes that null on to its caller.
    eng::Ref<Core::SDKPrimaryAds> ads;
    Shop::PurchaseService purchases;
    // Set early in Initialize, so true means started, not finished.
    bool isInitialized = false;

    // The hooks capture nothing and reach the dialogs through GameContext only when they are
    // called. Calling State() from this constructor itself would ask the Runtime for a service
    // that is still being made.
    GameContextState() {
        // The floors above foundation install what it opens.
        Core::ScreenHooks::Current().Install({
            .openStore =
                [](Core::StoreFocus focus) {
                    Shop::dlg_shop::Open(static_cast<Shop::dlg_shop::ShopFocus>(focus));
                },
            .openOptions =
                [] {
                    Dialogs::dlg_option::RegisterType();
                    GameContext::DialogManager()
                        .GetOrAddDialog<Dialogs::dlg_option>(Core::Dialog::DialogOption::BLACK_MASK)
                        ->SetData();
                },
        });
    }

    // The screens' sounds must not reach a player that is gone.
    ~GameContextState() { Core::UiSound::Release(&soundPlayer); }
};

// Looks the Runtime up on each call and caches nothing, so a new Runtime gets its own state. A
// reference taken from an accessor must not be kept past the Runtime it came from.
GameContextState& State() {
    eng::Runtime* runtime = eng::Runtime::Current();
    if (!runtime) throw std::logic_error("the game context needs a running eng::Runtime");
    return runtime->Service<GameContextState>();
}

}  // namespace

Core::SceneMover& GameContext::SceneMover() {
    return State().sceneMover;
}
std::shared_ptr<spdlog::logger>& GameContext::Log() {
    return State().log;
}
::Brevik::MasterDatabase& GameContext::MasterDatabase() {
    return State().masterDatabase;
}
::Brevik::LocalizeManager& GameContext::LocalizeManager() {
    return State().localizeManager;
}
Core::IAssetLoader& GameContext::AssetLoader() {
    return State().assetLoader;
}
Core::SoundPlayer& GameContext::SoundPlayer() {
    return State().soundPlayer;
}
Core::SoundSettings& GameContext::SoundSettings() {
    return State().soundSettings;
}
Core::GameResourceManager& GameContext::ResourceManager() {
    return State().resourceManager;
}
Core::Dialog::UguiDialogManager& GameContext::DialogManager() {
    return State().dialogManager;
}
Core::Panel::PanelManager& GameContext::PanelManager() {
    return State().panelManager;
}
IPrefsStore& GameContext::Prefs() {
    return State().prefs;
}
::Brevik::UserDataManager& GameContext::UserDataManager() {
    return State().userDataManager;
}
::Brevik::GameFormula& GameContext::GameFormula() {
    return State().gameFormula;
}
const IUpgradeValueSource& GameContext::UpgradeValues() {
    return State().gameFormula;
}
::Brevik::CloudBackend& GameContext::CloudBackend() {
    return State().cloudBackend;
}
ChatChannelService& GameContext::ChatChannel() {
    return State().chatChannel;
}
::Brevik::ServerTime& GameContext::ServerTime() {
    return State().serverTime;
}
StageGroupProgressPair& GameContext::StageGroupProgress() {
    return State().stageGroupProgress;
}
PvpRankingManager& GameContext::PvpRanking() {
    return State().pvpRanking;
}
DungeonRankingManager& GameContext::DungeonRanking() {
    return State().dungeonRanking;
}
CooldownManager& GameContext::Cooldowns() {
    return State().cooldowns;
}
::Brevik::NetworkLoadingIndicator& GameContext::NetworkLoading() {
    return State().networkLoading;
}
Core::TutorialAccess& GameContext::Tutorial() {
    return State().tutorial;
}
::Brevik::ILocalNotifier& GameContext::LocalNotifier() {
    return State().localNotifier;
}
Util::GameServices& GameContext::GameServices() {
    return State().gameServices;
}
GameEventList& GameContext::GameEvents() {
    return State().gameEvents;
}
AdsProvider* GameContext::Ads() {
    return State().ads.get();
}
bool GameContext::IsInitialized() {
    return State().isInitialized;
}

// A second call returns after the warning, even while the first is still waiting for the backend,
// so its return does not mean that the backend is ready.
eng::Task<> GameContext::Initialize() {
    GameContextState& state = State();
    if (state.isInitialized) {
        state.log->warn("already initizlied");
        co_return;
    }
    CloseDatabases();
    // Before anything that can fail: a failed start-up is not run a second time.
    state.isInitialized = true;
    eng::input::Screen::Current().SetVSyncCount(0);
    eng::tween::DOTween::Init(true, eng::tween::LogBehaviour::ErrorsOnly);
    state.soundPlayer.Init(&state.assetLoader, nullptr, &state.soundSettings.volume());
    // Button clicks and dialog sounds play through the game's own player.
    Core::UiSound::SetPlayer(&state.soundPlayer);
    state.serverTime.Init();
    state.dialogManager.Init();
    state.panelManager.Init();
    state.localNotifier.Init();
    // Sound, dialogs and panels are set up before the backend is awaited. If the await throws, the
    // remote configuration stays uninitialised while isInitialized remains true.
    co_await state.cloudBackend.Initialize();
    state.cloudBackend.GetRemoteConfig().Init();
}

// The calling thread derives the texts' key while a worker derives the master data's, so the wait
// is about the longer of the two: with 300 ms and 200 ms, roughly 300 ms instead of 500.
void GameContext::OpenDatabases() {
    auto& state = State();
    // The two key derivations are most of the cost of opening: run them side by side.
    auto masterJob = state.masterDatabase.PrepareKeyDerivation();
    auto localizeJob = state.localizeManager.PrepareKeyDerivation();
    // std::launch::async forces a separate thread; the default policy may put the job off until
    // get(), one derivation after the other. If localizeJob() throws, this future's destructor
    // waits for the worker before the exception leaves.
    auto masterKey = std::async(std::launch::async, std::move(masterJob));
    state.localizeManager.UsePreparedKey(localizeJob());
    // get() waits for the worker and rethrows what its job threw; in that case neither file is
    // opened.
    state.masterDatabase.UsePreparedKey(masterKey.get());
    state.masterDatabase.Open();
    state.localizeManager.Open();
}

void GameContext::CloseDatabases() {
    auto& state = State();
    state.masterDatabase.Close();
    state.localizeManager.Close();
}

// Call after OpenDatabases, since gameEvents.Init is handed the master database. A throw skips the
// remaining steps, so after a failure in an earlier manager's Init on the first run Ads() is still
// null.
void GameContext::InitManagers() {
    auto& state = State();
    state.cooldowns.LoadStampRules();
    state.userDataManager.Init();
    state.pvpRanking.Init();
    state.dungeonRanking.Init();
    state.gameServices.Init();
    state.gameEvents.Init(state.masterDatabase);
    // Last: the advertisement provider, kept across scene loads.
    state.ads = Core::SDKPrimaryAds::inst();
    state.ads->Init();
    state.purchases.Init();
}

// The purchase service belongs to the context's state (made and initialised with it).
Shop::PurchaseService& Shop::PurchaseService::Current() {
    return State().purchases;
}

}  // namespace Brevik
