#pragma once
// PurchaseService: the run's one road for real-money products. The game context holds it
// (PurchaseService::Current() is the context's) and initialises it at start-up.
// - Init (start-up): a ShopItemState per ShopMaster row; the store keys of the on-sale
//   PURCHASE rows with a key go to the platform's purchase store, whose successes not yet
//   confirmed (a payment of an earlier run) come back to Grant.
// - Buy: the loading overlay while the store works, for at most the setting
//   "shop.purchaseTimeLimitSeconds" (120 s); `done` runs once, on the frame loop, if its
//   caller still wants it (the caller checks its own Ref). A success is granted whenever it
//   comes: within the limit, after it, after the shop closed, or at the next start.
// - Grant of an order: an order id already in the purchase records grants nothing (it is
//   confirmed again); otherwise the goods and the purchase record with the order id go
//   through one save; only a save that holds the order confirms it to the store (else the
//   store delivers it again at the next start). Then the shop counters, the
//   upload, and dlg_reward (BUY_COMPLETE).
// Known limit: no receipt is validated (no server); the order id is granted once and the
// records travel in the save. Frame-loop only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng::services {
class PurchaseStore;
}

namespace Brevik::Shop {

class ShopItemState;

class PurchaseService {
  public:
    static constexpr double kDefaultTimeLimitSeconds = 120.0;
    static constexpr const char* kTimeLimitSetting = "shop.purchaseTimeLimitSeconds";

    enum class Result { Granted, AlreadyGranted, Failed, TimedOut, Busy, NotGranted };
    using Done = std::function<void(Result result)>;

    PurchaseService();
    ~PurchaseService();
    PurchaseService(const PurchaseService&) = delete;
    PurchaseService& operator=(const PurchaseService&) = delete;

    // The game context's; std::logic_error without a Runtime.
    static PurchaseService& Current();
    // The store keys of the on-sale PURCHASE products of the master data, in row order.
    static std::vector<std::string> OnSaleStoreKeys();
    void Init();
    bool IsInitialized() const { return initialized_; }
    bool IsReady() const;
    bool IsBusy() const { return waiting_.has_value(); }

    // Failures show the store's message (an OK box) while the purchase is waited for; a
    // time-out shows PURCHASE_FAILD_WITH_ERROR.
    void Buy(const ShopItemState& state, Done done);
    // The store's success of an order; what it granted.
    Result Grant(const std::string& productKey, const std::string& orderId);

  private:
    struct Waiting {
        int serial;
        std::string productKey;
        Done done;
    };
    static eng::services::PurchaseStore& Store();
    void Finish(int serial, Result result);

    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::optional<Waiting> waiting_;
    int serial_ = 0;
    bool initialized_ = false;
};

}  // namespace Brevik::Shop
