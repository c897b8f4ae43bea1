#include "shop/purchase_service.h"

#include <algorithm>

#include "app/network_loading_indicator.h"
#include "app/save_dictionary.h"
#include "data/game_context.h"
#include "data/game_settings.h"
#include "data/master_database.h"
#include "dialogs/dlg_reward.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/game_util.h"
#include "platform/log/log.h"
#include "platform/routine/routine.h"
#include "platform/routine/routines.h"
#include "platform/routine/waits.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"
#include "shop/shop_counters.h"
#include "shop/shop_item_state.h"

namespace Brevik::Shop {

using GameDefine::PayType;
using GameDefine::TextKey;

namespace {

std::shared_ptr<spdlog::logger> PurchasesLog() {
    return eng::log::Get("Purchases");
}

float TimeLimitSeconds() {
    const double s = GameSettings::Current().settings().GetDouble(
        PurchaseService::kTimeLimitSetting, PurchaseService::kDefaultTimeLimitSeconds);
    return static_cast<float>(s > 0 && s <= 3600 ? s : PurchaseService::kDefaultTimeLimitSeconds);
}

eng::Routine TimeLimit(std::weak_ptr<int> alive, std::function<void()> onTimeout, float seconds) {
    co_await eng::WaitForSecondsRealtime(seconds);
    if (!alive.expired()) onTimeout();
}

// Whether the save on the device (what the next start reads) records the order.
bool StoredSaveHolds(const std::string& orderId) {
    try {
        SaveDictionary store(UserDataManager::kStoreName);
        store.Load();
        const auto raw = store.GetRaw(UserDataManager::kPlayerDataKey);
        return raw && raw->find("\"" + orderId + "\"") != std::string::npos;
    } catch (const std::exception& e) {
        PurchasesLog()->error("the stored save could not be read back: {}", e.what());
        return false;
    }
}

}  // namespace

PurchaseService::PurchaseService() = default;

PurchaseService::~PurchaseService() = default;

eng::services::PurchaseStore& PurchaseService::Store() {
    return eng::services::Services::Current().purchases();
}

std::vector<std::string> PurchaseService::OnSaleStoreKeys() {
    std::vector<std::string> keys;
    for (const auto& row : GameContext::MasterDatabase().GetShopList()) {
        const ShopItemState state(row);
        if (state.GetPayType() != PayType::PURCHASE || state.GetStoreKey().empty() ||
            !state.IsOnSale())
            continue;
        if (std::find(keys.begin(), keys.end(), state.GetStoreKey()) == keys.end())
            keys.push_back(state.GetStoreKey());
    }
    return keys;
}

void PurchaseService::Init() {
    if (initialized_) return;
    initialized_ = true;
    std::vector<eng::services::ProductDefinition> products;
    for (auto& key : OnSaleStoreKeys()) products.emplace_back(std::move(key));
    std::weak_ptr<int> alive = alive_;
    auto& store = Store();
    store.SetUnconfirmedHandler([this, alive](std::string key, std::string order) {
        if (alive.expired()) return;
        PurchasesLog()->info("an earlier payment arrives: {} order {}", key, order);
        Grant(key, order);
    });
    const auto count = products.size();
    store.Initialize(std::move(products), [count](bool ready, std::string message) {
        if (ready)
            PurchasesLog()->info("the store sells {} products", count);
        else
            PurchasesLog()->warn("the store is not ready: {}", message);
    });
}

bool PurchaseService::IsReady() const {
    return Store().IsReady();
}

void PurchaseService::Buy(const ShopItemState& state, Done done) {
    if (waiting_) {
        if (done) done(Result::Busy);
        return;
    }
    const int serial = ++serial_;
    const std::string key = state.GetStoreKey();
    waiting_ = Waiting{serial, key, std::move(done)};
    GameContext::NetworkLoading().Show();
    std::weak_ptr<int> alive = alive_;
    auto onTimeout = [this, serial] {
        if (!waiting_ || waiting_->serial != serial) return;
        PurchasesLog()->warn("the store did not answer within the limit");
        GameContext::DialogManager().ShowOk(TextKey::PURCHASE_FAILD_WITH_ERROR);
        Finish(serial, Result::TimedOut);
    };
    eng::Routines::Start(TimeLimit(alive, std::move(onTimeout), TimeLimitSeconds()));
    Store().Purchase(
        key, [this, alive, serial, key](bool success, std::string message, std::string orderId) {
            if (alive.expired()) return;
            const bool waited = waiting_ && waiting_->serial == serial;
            if (success) {
                const Result granted = Grant(key, orderId);
                if (waited) Finish(serial, granted);
                return;
            }
            if (!waited) return;  // the time-out told the player already
            GameContext::DialogManager().ShowOk(message);
            Finish(serial, Result::Failed);
        });
}

void PurchaseService::Finish(int serial, Result result) {
    if (!waiting_ || waiting_->serial != serial) return;
    Done done = std::move(waiting_->done);
    waiting_.reset();
    GameContext::NetworkLoading().Hide();
    if (done) done(result);
}

PurchaseService::Result PurchaseService::Grant(const std::string& productKey,
                                               const std::string& orderId) {
    auto& manager = GameContext::UserDataManager();
    if (!manager.IsLoaded() || orderId.empty()) {
        PurchasesLog()->error("a payment of {} cannot be granted now (no save or no order)",
                              productKey);
        return Result::NotGranted;
    }
    const auto& records = manager.GetUserData().GetPurchaseRecords();
    if (std::any_of(records.begin(), records.end(),
                    [&](const auto& r) { return r.GetOrder() == orderId; })) {
        PurchasesLog()->info("order {} was granted before; nothing more", orderId);
        Store().Confirm(orderId);
        return Result::AlreadyGranted;
    }
    std::optional<AutoGenerated::DB::ShopMaster> row;
    for (const auto& r : GameContext::MasterDatabase().GetShopList())
        if (r.purchase_key_and == productKey && r.pay_type == "PURCHASE") {
            row = r;
            break;
        }
    if (!row) {
        // Kept unconfirmed: a data file that knows the product grants it later.
        PurchasesLog()->error("a payment of {} names no product; kept for later", productKey);
        return Result::NotGranted;
    }
    const ShopItemState state(*row);
    const auto goods = GameContext::MasterDatabase().GetRewardItems(state.GetRewardId());
    if (goods.empty()) {
        PurchasesLog()->error("product {} has no goods; its payment is kept for later", productKey);
        return Result::NotGranted;
    }
    {
        UserDataManager::DeferredSave once(manager);
        GameUtil::GrantRewards(goods);
        manager.AddPurchaseRecord(productKey, orderId);
        manager.Save();
    }
    if (StoredSaveHolds(orderId))
        Store().Confirm(orderId);
    else
        PurchasesLog()->error("order {} granted but not saved; the store delivers it again",
                              orderId);
    ShopCounters::RecordPurchase(state);
    manager.SaveToServer(nullptr);
    Dialogs::dlg_reward::RegisterType();
    GameContext::DialogManager()
        .GetOrAddDialog<Dialogs::dlg_reward>(Core::Dialog::DialogOption::BLACK_MASK)
        ->SetData(goods, TextKey::BUY_COMPLETE, 0, 0);
    return Result::Granted;
}

}  // namespace Brevik::Shop
