#include "platform/services/local_purchase_store.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/log/log.h"
#include "platform/settings/settings.h"

namespace eng::services {

std::string_view ToString(PurchaseOutcome outcome) {
    switch (outcome) {
        case PurchaseOutcome::Success:
            return "Success";
        case PurchaseOutcome::UserCancelled:
            return "UserCancelled";
        case PurchaseOutcome::Failure:
            return "Failure";
        case PurchaseOutcome::NeverAnswers:
            return "NeverAnswers";
    }
    return "Unknown";
}

std::optional<PurchaseOutcome> ParsePurchaseOutcome(std::string_view text) {
    for (auto o : {PurchaseOutcome::Success, PurchaseOutcome::UserCancelled,
                   PurchaseOutcome::Failure, PurchaseOutcome::NeverAnswers})
        if (ToString(o) == text) return o;
    return std::nullopt;
}

LocalPurchaseStore::LocalPurchaseStore(Delivery& delivery) : delivery_(&delivery) {}

void LocalPurchaseStore::Later(std::function<void()> work) {
    delivery_->After(script_.latency, lifetime_, std::move(work));
}

void LocalPurchaseStore::Initialize(std::vector<ProductDefinition> products,
                                    StoreInitCompletion done) {
    for (const auto& p : products)
        if (p.key.empty()) throw std::invalid_argument("purchase store: a product key is empty");
    auto answer = [this, done](bool ready, std::string message) {
        Later([done, ready, message] {
            if (done) done(ready, message);
        });
    };
    if (ready_) return answer(true, {});
    if (initializing_) return answer(false, "The store is already initialising");
    if (products.empty()) return answer(false, "No products to sell");
    initializing_ = true;
    const bool succeeds = script_.initializes;
    const std::string failure = script_.initFailureMessage;
    Later([this, done, succeeds, failure, products = std::move(products)]() mutable {
        initializing_ = false;
        if (succeeds) {
            products_ = std::move(products);
            ready_ = true;
        } else {
            log::Get("Purchases")->warn("the store could not be initialised: {}", failure);
        }
        if (done) done(succeeds, succeeds ? std::string() : failure);
    });
}

const ProductDefinition* LocalPurchaseStore::Find(const std::string& key) const {
    for (const auto& p : products_)
        if (p.key == key) return &p;
    return nullptr;
}

void LocalPurchaseStore::Purchase(std::string productKey, PurchaseCompletion done) {
    auto fail = [this, done](std::string message) {
        Later([done, message] {
            if (done) done(false, message, {});
        });
    };
    if (!ready_) return fail("The store is not ready");
    if (pending_) return fail("A purchase is already in progress");
    if (!Find(productKey)) return fail("Unknown product: " + productKey);
    auto scripted = script_.byProduct.find(productKey);
    Answer answer = scripted != script_.byProduct.end() ? scripted->second : script_.purchase;
    const int serial = ++serial_;
    pending_ = Pending{serial, std::move(productKey), std::move(done)};
    if (answer.outcome == PurchaseOutcome::NeverAnswers) return;
    Later([this, serial, answer] {
        if (pending_ && pending_->serial == serial) Finish(answer);
    });
}

void LocalPurchaseStore::Finish(Answer answer) {
    Pending p = std::move(*pending_);
    pending_.reset();
    Record record{p.productKey, answer.outcome == PurchaseOutcome::Success, {}, {}};
    switch (answer.outcome) {
        case PurchaseOutcome::Success: {
            record.orderId = "local-order-" + std::to_string(++orders_);
            const ProductDefinition* product = Find(p.productKey);
            if (product && product->type == ProductType::NonConsumable &&
                std::find(owned_.begin(), owned_.end(), p.productKey) == owned_.end())
                owned_.push_back(p.productKey);
            break;
        }
        case PurchaseOutcome::UserCancelled:
            record.message = "Purchase cancelled by the user";
            break;
        case PurchaseOutcome::Failure:
        case PurchaseOutcome::NeverAnswers:
            record.message = answer.message.empty() ? "Payment declined" : answer.message;
            break;
    }
    history_.push_back(record);
    if (p.done) p.done(record.success, record.message, record.orderId);
}

void LocalPurchaseStore::Restore(RestoreCompletion done) {
    const bool ok = ready_;
    std::vector<std::string> keys = ok ? owned_ : std::vector<std::string>{};
    Later([done, ok, keys] {
        if (done) done(ok, keys);
    });
}

void LocalPurchaseStore::SetOutcome(PurchaseOutcome outcome, std::string message) {
    script_.purchase = {outcome, std::move(message)};
}

void LocalPurchaseStore::SetOutcome(const std::string& productKey, PurchaseOutcome outcome,
                                    std::string message) {
    script_.byProduct[productKey] = {outcome, std::move(message)};
}

std::optional<std::string> LocalPurchaseStore::pendingPurchase() const {
    if (!pending_) return std::nullopt;
    return pending_->productKey;
}

void LocalPurchaseStore::CompletePending(PurchaseOutcome outcome, std::string message) {
    if (!pending_ || outcome == PurchaseOutcome::NeverAnswers) return;
    const int serial = pending_->serial;
    Answer answer{outcome, std::move(message)};
    Later([this, serial, answer] {
        if (pending_ && pending_->serial == serial) Finish(answer);
    });
}

LocalPurchaseStore::Script LocalPurchaseStore::ScriptFromSettings(const Settings& settings,
                                                                  std::string_view prefix,
                                                                  Script base) {
    const std::string p(prefix);
    base.initializes = settings.GetBool(p + ".initializes", base.initializes);
    base.initFailureMessage =
        settings.GetString(p + ".initFailureMessage", base.initFailureMessage);
    const std::string outcome = settings.GetString(p + ".outcome", ToString(base.purchase.outcome));
    auto parsed = ParsePurchaseOutcome(outcome);
    if (!parsed)
        throw SettingsError("setting " + p +
                            ".outcome must be Success, UserCancelled, Failure or NeverAnswers");
    base.purchase.outcome = *parsed;
    base.purchase.message = settings.GetString(p + ".failureMessage", base.purchase.message);
    base.latency.frames = settings.GetInt(p + ".latencyFrames", base.latency.frames);
    base.latency.seconds = settings.GetDouble(p + ".latencySeconds", base.latency.seconds);
    return base;
}

LocalPurchaseStore::Script LocalPurchaseStore::ScriptFromSettings(const Settings& settings,
                                                                  std::string_view prefix) {
    return ScriptFromSettings(settings, prefix, Script{});
}

}  // namespace eng::services
