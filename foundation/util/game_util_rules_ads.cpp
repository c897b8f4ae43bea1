// GameUtil: the checks that gate rewarded advertisements, PVP and the advertisement after
// a cleared stage.
#include "app/ads_provider.h"
#include "data/game_context.h"
#include "foundation/time/cooldown_manager.h"
#include "foundation/time/remote_config_manager.h"
#include "foundation/time/server_time.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/game_services.h"
#include "foundation/util/game_util.h"
#include "net/cloud_backend.h"
#include "net/master_data_versions.h"
#include "net/remote_switches.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik {

using GameDefine::TextKey;

// Not a silent check: each refusal opens a dialog with its reason, so call it when the player asks
// for an advertisement and not to poll. A closed shop is tested first and wins even when an
// advertisement is ready.
bool GameUtil::CanShowRewardAd() {
    auto& dialogs = GameContext::DialogManager();
    const auto switches = GameContext::CloudBackend().GetRemoteConfig().GetSwitches();
    if (switches && switches->IsShopClosed()) {
        dialogs.ShowOk(TextKey::CLOSE_SHOP_FUNC);
        return false;
    }
    // A null provider counts as not ready.
    if (const AdsProvider* ads = GameContext::Ads(); ads && ads->IsReady()) return true;
    dialogs.ShowOk(TextKey::ADS_NOT_READY);
    return false;
}

bool GameUtil::IsPvpOpen() {
    auto& backend = GameContext::CloudBackend();
    // A pending update closes PVP before anything else is looked at; absent version data does not
    // close it.
    if (const auto versions = backend.GetRemoteConfig().GetMasterVersions())
        if (versions->IsUpdateTarget() || versions->IsForceUpdateTarget()) return false;
    if (!GameContext::ServerTime().IsSynced()) return false;
    if (GameContext::GameServices().IsSignedIn()) return true;
    const auto switches = backend.GetSwitches();
    // Reached only when not signed in. PVP then opens only if the switches are present and this
    // one is set.
    return switches && switches->IsPvpSignInClosedAndroid();
}

bool GameUtil::ShouldShowGameClearAd() {
    const UserData& user = GameContext::UserDataManager().GetUserData();
    // Map 1 stage 5 gives no advertisement; map 1 stage 6 and map 2 stage 1 go on to the next
    // checks.
    if (user.GetLastMap() == 1 && user.GetLastStage() < 6) return false;
    // A single purchase record is enough to turn these advertisements off.
    if (!user.GetPurchaseRecords().empty()) return false;
    return GameContext::Cooldowns().IsReady(GameDefine::CooldownKind::ADS_GAMECLEAR);
}

void GameUtil::ShowGameClearAd() {
    if (!ShouldShowGameClearAd()) return;
    // Stamped before the provider is asked, so the cooldown restarts whatever the provider then
    // does.
    GameContext::Cooldowns().Stamp(GameDefine::CooldownKind::ADS_GAMECLEAR);
    if (AdsProvider* ads = GameContext::Ads()) ads->ShowInterstitialAd();
}

}  // namespace Brevik
