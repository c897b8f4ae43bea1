/*
 * Counts purchases per product in the preferences and compares the counts with the product's sales
 * limit. RecordPurchase raises a counter, and the two "Over" checks read it back through the same
 * key builders. Daily checks and daily purchases both go through ResetDailyIfReady first, so a
 * stale count is neither compared nor raised. A COUNT_LIMIT product paid with PURCHASE is judged
 * by the user's purchase records instead of its counter.
 */
#include "shop/shop_counters.h"

#include <algorithm>

#include "data/game_context.h"
#include "data/game_define_enums.h"
#include "data/master_database.h"
#include "data/prefs_store.h"
#include "foundation/time/cooldown_manager.h"
#include "net/analytics_logger.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"
#include "shop/shop_item_state.h"

namespace Brevik::Shop::ShopCounters {

using GameDefine::CooldownKind;
using GameDefine::PayType;
using GameDefine::ShopLimitType;

std::string DailyKey(int itemId) {
    return kDailyPrefix + std::to_string(itemId);
}

std::string CountLimitKey(int itemId) {
    return kCountLimitPrefix + std::to_string(itemId);
}

int GetDailyCount(int itemId) {
    return GameContext::Prefs().GetInt(DailyKey(itemId), 0);
}

int GetCountLimitCount(int itemId) {
    return GameContext::Prefs().GetInt(CountLimitKey(itemId), 0);
}

bool ResetDailyIfReady() {
    if (!GameContext::Cooldowns().IsReady(CooldownKind::SHOP_DAILY)) return false;
    auto& prefs = GameContext::Prefs();
    for (const auto& row : GameContext::MasterDatabase().GetShopList()) {
        if (GameDefine::TryParseEnum<ShopLimitType>(row.type) != ShopLimitType::DAILY) continue;
        const std::string key = DailyKey(row.item_id);
        // The reset does not stamp the cooldown, so it may run again while the rule stays ready;
        // skipping zero counters spares those runs the writes.
        if (prefs.GetInt(key, 0) != 0) prefs.SetInt(key, 0);
    }
    return true;
}

bool IsLimitCountOver(const ShopItemState& state) {
    const int limit = state.GetSalesCount();
    // A limit of 0 or less means unlimited.
    if (limit <= 0 || state.GetLimitType() != ShopLimitType::COUNT_LIMIT) return false;
    if (state.GetPayType() != PayType::PURCHASE)
        return GetCountLimitCount(state.GetItemId()) >= limit;
    const auto& manager = GameContext::UserDataManager();
    if (!manager.IsLoaded()) return false;
    const auto& records = manager.GetUserData().GetPurchaseRecords();
    const auto count = std::count_if(records.begin(), records.end(), [&](const auto& r) {
        return r.GetKey() == state.GetStoreKey();
    });
    return count >= limit;
}

// Asking can write: a due reset clears the counters of all DAILY products, not just this one's.
bool IsDailyOver(const ShopItemState& state) {
    if (state.GetLimitType() != ShopLimitType::DAILY) return false;
    const int limit = state.GetSalesCount();
    if (limit <= 0) return false;
    ResetDailyIfReady();
    return GetDailyCount(state.GetItemId()) >= limit;
}

void RecordPurchase(const ShopItemState& state) {
    auto& prefs = GameContext::Prefs();
    const int id = state.GetItemId();
    switch (state.GetLimitType()) {
        case ShopLimitType::COUNT_LIMIT:
            prefs.SetInt(CountLimitKey(id), GetCountLimitCount(id) + 1);
            break;
        case ShopLimitType::DAILY:
            // The reset must see the cooldown before the stamp renews it. With 3 left from the
            // last period, the counter goes to 0 and then 1; without the reset it would become 4.
            ResetDailyIfReady();
            GameContext::Cooldowns().Stamp(CooldownKind::SHOP_DAILY);
            prefs.SetInt(DailyKey(id), GetDailyCount(id) + 1);
            break;
        case ShopLimitType::REPEAT:
            break;
    }
    AnalyticsLogger::LogShopBuy(state.GetMaster());
}

}  // namespace Brevik::Shop::ShopCounters
