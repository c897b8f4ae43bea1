/*
 * Takes a typed coupon code through the refusals made on the device, sends it, and turns the reply
 * into gems or a notice. SetData binds the widgets and wires the click to OnClickUseCoupon, which
 * raises requesting_ and gives the send a callback into the static OnUseCouponResponse. That
 * handler lowers the flag on the final reply, then grants and saves before it opens the reward
 * dialog, so the gems do not depend on the dialog still being there.
 */
#include "dialogs/dlg_coupon.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/app_uid.h"
#include "data/black_list_entry.h"
#include "data/game_context.h"
#include "data/master_database.h"
#include "dialogs/dlg_reward.h"
#include "foundation/time/remote_config_manager.h"
#include "foundation/time/server_time.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/game_util.h"
#include "foundation/util/log_channels.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "net/ak_records.h"
#include "net/analytics_logger.h"
#include "net/black_list.h"
#include "net/cloud_backend.h"
#include "net/network_processer.h"
#include "platform/log/log.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "player/reward_item.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik::Dialogs {

using eng::reflect::Bind;
using GameDefine::TextKey;
using Util::UiUtil;

namespace {

// Characters, not bytes: a code typed in any script counts as the player sees it.
std::size_t CodePoints(const std::string& text) {
    // Counts the bytes that do not have the UTF-8 continuation form 10xxxxxx, which leaves one per
    // character. "é" is C3 A9: C3 masks to C0 and counts, A9 masks to 80 and is skipped, giving 1.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

void ShowNotice(TextKey key) {
    GameContext::DialogManager().ShowOk(key, {}, 42);
}

}  // namespace

void dlg_coupon::Reflect(eng::reflect::TypeBuilder<dlg_coupon>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &dlg_coupon::btn_close, Bind("btn_close"))
        .Field("title", &dlg_coupon::title, Bind("title"))
        .Field("txt_tip", &dlg_coupon::txt_tip, Bind("txt_tip"))
        .Field("input_code", &dlg_coupon::input_code, Bind("input_code"))
        .Field("placeholder", &dlg_coupon::placeholder, Bind("input_code/placeholder"))
        .Field("btn_coupon", &dlg_coupon::btn_coupon, Bind("btn_coupon"))
        .Field("txt_coupon", &dlg_coupon::txt_coupon, Bind("btn_coupon/txt_coupon"));
}

void dlg_coupon::RegisterType() {
    eng::reflect::Registry::Register<dlg_coupon>(kDialogName);
    // OnUseCouponResponse opens dlg_reward by its type, so registering the coupon dialog brings
    // that one along.
    dlg_reward::RegisterType();
}

void dlg_coupon::SetData() {
    // Has to come first: the calls below read the members that this fills.
    Util::UiBinder::BindComponents(*this);
    eng::Ref<dlg_coupon> self(this);
    UiUtil::SetOnClick(btn_close.get(), [self] {
        if (self) self->Close(true);
    });
    SetCloseButton(btn_close.get());
    if (btn_coupon) btn_coupon->gameObject()->SetActive(true);
    UiUtil::SetOnClick(btn_coupon.get(), [self] {
        if (self) self->OnClickUseCoupon();
    });
    UiUtil::SetText(title.get(), TextKey::COUPON);
    UiUtil::SetText(txt_tip.get(), TextKey::COUPON_DLG_TIP);
    UiUtil::SetText(txt_coupon.get(), TextKey::COUPON_BUTTON);
    UiUtil::SetText(placeholder.get(), TextKey::COUPON_INPUT_FIELD);
    // Also switches btn_coupon back on, so it needs the button bound by then.
    SetRequesting(false);
}

// With the fallback values 3 and 10, an account 7.5 days old has 7 whole days: 7 / 3 + 10 = 12.
// One created an hour ago is lifted from 0 days to 1, and 1 / 3 + 10 = 10.
int dlg_coupon::AllowedCouponCount() {
    const auto& db = GameContext::MasterDatabase();
    // A step below 1 would divide by zero; the row is outside data.
    const int step = std::max(1, db.GetCommonInt(GameDefine::CommonValueKey::ALLOW_COUPON_DAY, 3));
    const int limit = db.GetCommonInt(GameDefine::CommonValueKey::LIMIT_COUPON_USE_COUNT, 10);
    const auto created = GameContext::UserDataManager().GetUserData().GetCreateTime();
    const auto now = GameContext::ServerTime().GetNow();
    // floor rounds towards the past, so a creation time ahead of the server clock gives a negative
    // count, which the next line raises to 1.
    const auto whole = std::chrono::floor<std::chrono::days>(now - created).count();
    const long long days = std::max<long long>(1, whole);
    // The sum is made in long long and capped before the cast, so a huge limit cannot overflow the
    // int.
    return static_cast<int>(std::min<long long>(days / step + limit, 1'000'000'000));
}

void dlg_coupon::OnClickUseCoupon() {
    if (requesting_) return;
    if (!GameUtil::IsOnline()) return ShowNotice(TextKey::NOT_CONNECT_INTERNET);
    if (GameContext::UserDataManager().GetUserData().GetCouponCount() > AllowedCouponCount())
        return ShowNotice(TextKey::COUPON_STOP_BY_CHEAT);
    const auto stopList = GameContext::CloudBackend().GetRemoteConfig().GetCouponStopList();
    // A missing list and an account that is not on it both leave entry null, and the check passes.
    if (const BlackListEntry* entry = stopList ? stopList->FindEntry(AppUid::Get()) : nullptr) {
        const std::string reason = entry->GetText();
        if (reason.empty()) return ShowNotice(TextKey::COUPON_STOP_BY_CHEAT);
        GameContext::DialogManager().ShowOk(reason, {}, 42);
        return;
    }
    const std::string code = input_code ? input_code->text() : std::string();
    if (code.empty()) return ShowNotice(TextKey::COUPON_INPUT_INVALID);
    // Four accented letters may fill eight bytes but count as 4, below the minimum of 5, and are
    // refused.
    if (CodePoints(code) < kMinCodeLength) return ShowNotice(TextKey::COUPON_FAIL_INVALID);

    Network::APIUseCouponReq request;
    request.coupon_id = code;
    // Raised before the send: if the callback ran inside SendProcess, raising it afterwards would
    // leave the button dead.
    SetRequesting(true);
    eng::Ref<dlg_coupon> self(this);
    Network::NetworkProcesser::SendProcess(
        Network::APICommand::USE_COUPON, request,
        [self](const Network::AKConnection::Transfer& transfer) {
            OnUseCouponResponse(self, transfer);
        },
        true);
}

void dlg_coupon::OnUseCouponResponse(eng::Ref<dlg_coupon> self,
                                     const Network::AKConnection::Transfer& transfer) {
    using Network::ResponseCode;
    const auto reply = Network::NetworkProcesser::RecvProcess<Network::APIUseCouponRes>(
        transfer,
        {ResponseCode::COUPON_USED, ResponseCode::COUPON_PERIOD, ResponseCode::COUPON_NOT_FOUND},
        true, false);
    // A silent repeat is on its way: this send is not over yet.
    if (reply.isRetrying) return;
    const bool open = self && !self->IsClosing();
    // Done for a closing dialog too, as long as the object exists; `open` guards just what the
    // player would see.
    if (self) self->SetRequesting(false);

    // Zero gems still counts as a success and uses up one redemption; a negative amount falls
    // through to the error path.
    if (reply.result == 0 && reply.gem >= 0) {
        const std::vector<RewardItem> rewards = {RewardItem(GameDefine::ItemKind::GEM, reply.gem)};
        auto& user = GameContext::UserDataManager();
        {
            // The count and the gems reach the device save together.
            UserDataManager::DeferredSave scope(user);
            user.GetUserData().AddCouponCount();
            // Called before the gems are granted, so it relies on the scope above to hold the
            // write until both changes are in.
            user.Save();
            GameUtil::GrantRewards(rewards);
        }
        if (open) {
            auto* reward = GameContext::DialogManager().GetOrAddDialog<dlg_reward>(
                Core::Dialog::DialogOption::BLACK_MASK);
            if (reward) reward->SetData(rewards, TextKey::REWARD_COUPON, 0, 0);
        }
        AnalyticsLogger::LogUseCoupon(true);
        return;
    }
    // Past the branch above, a zero result can only mean a negative gem amount.
    if (reply.result == 0)
        DialogsLog()->error("dlg_coupon: the reply gives {} gems; nothing granted", reply.gem);
    AnalyticsLogger::LogUseCoupon(false);
    if (!open) return;
    switch (static_cast<ResponseCode>(reply.result)) {
        case ResponseCode::COUPON_USED:
            return ShowNotice(TextKey::COUPON_FAIL_USED);
        case ResponseCode::COUPON_PERIOD:
            return ShowNotice(TextKey::COUPON_FAIL_PERIOD);
        case ResponseCode::COUPON_NOT_FOUND:
            return ShowNotice(TextKey::COUPON_FAIL_INVALID);
        case ResponseCode::SUCCESS:
            GameContext::DialogManager().ShowOk("SYSTEM ERROR", {}, 42);
            return;
        // Other codes get no notice from here, though the failure has been logged above.
        default: return;
    }
}

// Flag and button change together; OnClickUseCoupon tests the flag itself, so the guard holds even
// without a bound button.
void dlg_coupon::SetRequesting(bool value) {
    requesting_ = value;
    if (btn_coupon) btn_coupon->SetInteractable(!value);
}

}  // namespace Brevik::Dialogs
