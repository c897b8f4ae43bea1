#pragma once
// The shop's per-product purchase counters in the protected preferences, and the limits
// read from them.
// - "shop_daily_<id>": purchases of a DAILY product since the last daily reset. When the
//   SHOP_DAILY rule is ready, every DAILY product's counter goes back to 0 before anything
//   is read, bought or stamped (one product's reset must not leave the others on
//   yesterday's count).
// - "count_limit_daily_<id>": purchases of a COUNT_LIMIT product, raised by every
//   purchase. The lasting limit counts it for products paid in the game, and the purchase
//   records (which only store purchases write) for PURCHASE products.
#include <string>

namespace Brevik::Shop {

class ShopItemState;

namespace ShopCounters {

inline constexpr const char* kDailyPrefix = "shop_daily_";
inline constexpr const char* kCountLimitPrefix = "count_limit_daily_";

std::string DailyKey(int itemId);
std::string CountLimitKey(int itemId);
int GetDailyCount(int itemId);
int GetCountLimitCount(int itemId);

// When SHOP_DAILY is ready, every DAILY row's counter of the master data is set to 0;
// whether the rule was ready.
bool ResetDailyIfReady();
// A COUNT_LIMIT product with a limit above 0 that reached it.
bool IsLimitCountOver(const ShopItemState& state);
// A DAILY product with a limit above 0 whose counter reached it (after the reset rule).
bool IsDailyOver(const ShopItemState& state);
// The bookkeeping of one purchase: COUNT_LIMIT raises its counter; DAILY resets (when
// due), stamps SHOP_DAILY and raises its counter; every kind sends ShopBuy.
void RecordPurchase(const ShopItemState& state);

}  // namespace ShopCounters
}  // namespace Brevik::Shop
