#pragma once
// The purchase store the game runs on by default: no money moves; each purchase answers
// as scripted, per product or by default: Success (order id "local-order-<n>"),
// UserCancelled ("Purchase cancelled by the user"), Failure (the scripted message) or
// NeverAnswers (stays pending until a test answers it with CompletePending) or
// PaidNoAnswer (the payment goes through but no answer comes in this run, as when the app
// stops right after paying). Unknown products and purchases before the store is ready
// fail with a message saying so. Non-consumables bought in this run are what Restore()
// answers.
// With a folder, the successes not confirmed yet and the order counter live in its file
// "unconfirmed_purchases.json" (written atomically at each change), so they outlive the
// run and order ids stay unique across runs; a file that cannot be read is kept aside,
// logged, and the store starts empty. Script.confirms false ignores Confirm (the app
// stopped before confirming).
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/delivery.h"
#include "platform/services/latency.h"
#include "platform/services/purchase_store.h"

namespace eng {
class Settings;
}

namespace eng::services {

enum class PurchaseOutcome { Success, UserCancelled, Failure, NeverAnswers, PaidNoAnswer };

std::string_view ToString(PurchaseOutcome outcome);
std::optional<PurchaseOutcome> ParsePurchaseOutcome(std::string_view text);

class LocalPurchaseStore final : public PurchaseStore {
  public:
    struct Answer {
        PurchaseOutcome outcome = PurchaseOutcome::Success;
        std::string message;  // for Failure; empty means "Payment declined"
    };
    struct Script {
        bool initializes = true;
        std::string initFailureMessage = "Store unavailable";
        Answer purchase{};
        std::map<std::string, Answer> byProduct;
        Latency latency{};
        bool confirms = true;
    };
    // One finished purchase, as the store answered it.
    struct Record {
        std::string productKey;
        bool success;
        std::string message;
        std::string orderId;
    };

    static constexpr const char* kFileName = "unconfirmed_purchases.json";
    static constexpr std::size_t kMaxFileBytes = 1 << 20;
    static constexpr std::size_t kMaxUnconfirmed = 1000;
    struct Unconfirmed {
        std::string productKey;
        std::string orderId;
    };

    // An empty folder keeps everything in memory only.
    explicit LocalPurchaseStore(Delivery& delivery, std::filesystem::path folder = {});

    void Initialize(std::vector<ProductDefinition> products, StoreInitCompletion done) override;
    bool IsReady() const override { return ready_; }
    void Purchase(std::string productKey, PurchaseCompletion done) override;
    void Restore(RestoreCompletion done) override;
    void Confirm(const std::string& orderId) override;
    void SetUnconfirmedHandler(UnconfirmedHandler handler) override {
        unconfirmedHandler_ = std::move(handler);
    }

    Script& script() { return script_; }
    void SetScript(Script script) { script_ = std::move(script); }
    void SetOutcome(PurchaseOutcome outcome, std::string message = {});
    void SetOutcome(const std::string& productKey, PurchaseOutcome outcome,
                    std::string message = {});

    // The product key of the purchase waiting for an answer, if any.
    std::optional<std::string> pendingPurchase() const;
    // Answers the pending purchase now (NeverAnswers counts as no answer: nothing happens).
    void CompletePending(PurchaseOutcome outcome, std::string message = {});
    const std::vector<Record>& history() const { return history_; }
    const std::vector<ProductDefinition>& products() const { return products_; }
    const std::vector<Unconfirmed>& unconfirmed() const { return unconfirmed_; }

    // Reads "<prefix>.<initializes|initFailureMessage|outcome|failureMessage|latencyFrames|
    // latencySeconds|confirms>" over `base`; SettingsError for an unknown outcome.
    static Script ScriptFromSettings(const Settings& settings, std::string_view prefix);
    static Script ScriptFromSettings(const Settings& settings, std::string_view prefix,
                                     Script base);

  private:
    struct Pending {
        int serial;
        std::string productKey;
        PurchaseCompletion done;
    };
    const ProductDefinition* Find(const std::string& key) const;
    void Finish(Answer answer);
    void Later(std::function<void()> work);
    void LoadFile();
    void WriteFile();
    std::string NewOrderId();
    void DeliverUnconfirmed();

    Delivery* delivery_;
    Script script_;
    bool ready_ = false;
    bool initializing_ = false;
    std::vector<ProductDefinition> products_;
    std::optional<Pending> pending_;
    int serial_ = 0;
    int orders_ = 0;
    std::filesystem::path folder_;
    bool fileLoaded_ = false;
    std::vector<Unconfirmed> unconfirmed_;
    UnconfirmedHandler unconfirmedHandler_;
    std::vector<std::string> owned_;  // non-consumables
    std::vector<Record> history_;
    Lifetime lifetime_;
};

}  // namespace eng::services
