/*
 * Plays a shop from a script and keeps a list of paid orders until they are confirmed. Initialize
 * reads the saved list, makes the store ready and hands out what is still unconfirmed; until then
 * Purchase is refused. One purchase at a time waits in pending_, and Finish turns its answer into
 * an order, a history record and the caller's completion. Confirm takes the order off the list.
 * Answers to callers go through Later, which applies the scripted latency.
 */
#include "platform/services/local_purchase_store.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <utility>

#include "platform/codec/json_limits.h"
#include "platform/log/log.h"
#include "platform/settings/settings.h"
#include "platform/storage/atomic_file.h"

namespace eng::services {

// ParsePurchaseOutcome compares against these names, so they are also the spellings accepted in
// settings. A new outcome needs a case here and a place in that function's list.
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
        case PurchaseOutcome::PaidNoAnswer:
            return "PaidNoAnswer";
    }
    return "Unknown";
}

std::optional<PurchaseOutcome> ParsePurchaseOutcome(std::string_view text) {
    for (auto o :
         {PurchaseOutcome::Success, PurchaseOutcome::UserCancelled, PurchaseOutcome::Failure,
          PurchaseOutcome::NeverAnswers, PurchaseOutcome::PaidNoAnswer})
        if (ToString(o) == text) return o;
    return std::nullopt;
}

LocalPurchaseStore::LocalPurchaseStore(Delivery& delivery, std::filesystem::path folder)
    : delivery_(&delivery), folder_(std::move(folder)) {}

void LocalPurchaseStore::LoadFile() {
    if (fileLoaded_) return;
    // Set before the read, so the file is tried once per store even if it fails. A second read
    // would replace orders made since.
    fileLoaded_ = true;
    if (folder_.empty()) return;
    const auto path = folder_ / kFileName;
    auto log = log::Get("Purchases");
    try {
        const auto text = storage::ReadFile(path, kMaxFileBytes);
        // No file yet: the counter stays at 0 and the list empty.
        if (!text) return;
        const auto json = codec::ParseJsonChecked(*text, {.maxDepth = 4});
        const auto& next = json.at("next_order");
        // The bound is checked on 64 bits, before the cast to int below, and leaves the counter
        // ample room to grow.
        if (!next.is_number_integer() || next.get<std::int64_t>() < 0 ||
            next.get<std::int64_t>() > 1'000'000'000)
            throw std::runtime_error("next_order out of range");
        const auto& list = json.at("unconfirmed");
        if (!list.is_array() || list.size() > kMaxUnconfirmed)
            throw std::runtime_error("unconfirmed is no list within its cap");
        // Entries gather in a local list and the members are set only after the last one passes,
        // so a bad entry never leaves the store half loaded.
        std::vector<Unconfirmed> read;
        for (const auto& entry : list) {
            const auto& key = entry.at("product");
            const auto& order = entry.at("order");
            if (!key.is_string() || !order.is_string() || key.get<std::string>().empty() ||
                order.get<std::string>().empty() || key.get<std::string>().size() > 256 ||
                order.get<std::string>().size() > 256)
                throw std::runtime_error("an entry is not two short texts");
            read.push_back({key.get<std::string>(), order.get<std::string>()});
        }
        orders_ = static_cast<int>(next.get<std::int64_t>());
        unconfirmed_ = std::move(read);
    } catch (const std::exception& e) {
        log->error("{} cannot be read ({}); kept aside, the store starts empty", path.string(),
                   e.what());
        // Done before anything can be written under the same name. A failure here is only logged,
        // so Initialize still goes on.
        try {
            storage::KeepAside(path, std::chrono::system_clock::now());
        } catch (const std::exception& k) {
            log->error("{} could not be kept aside: {}", path.string(), k.what());
        }
    }
}

// Rewrites the whole list with the counter. A failed write is logged and not passed on: the
// purchase or confirmation still holds in memory for this run.
void LocalPurchaseStore::WriteFile() {
    if (folder_.empty()) return;
    nlohmann::json list = nlohmann::json::array();
    for (const auto& u : unconfirmed_)
        list.push_back({{"product", u.productKey}, {"order", u.orderId}});
    const nlohmann::json json{{"next_order", orders_}, {"unconfirmed", list}};
    try {
        storage::EnsureFolder(folder_);
        storage::WriteFileAtomic(folder_ / kFileName, json.dump());
    } catch (const std::exception& e) {
        log::Get("Purchases")->error("unconfirmed purchases not written: {}", e.what());
    }
}

// orders_ is the last number given out, also when saved as "next_order": a stored 7 makes the next
// id "local-order-8". Callers add the order and then call WriteFile, which saves the raised
// counter too.
std::string LocalPurchaseStore::NewOrderId() {
    return "local-order-" + std::to_string(++orders_);
}

void LocalPurchaseStore::DeliverUnconfirmed() {
    for (const auto& u : unconfirmed_) {
        // The entry is copied into the work because the list may change while it waits. The
        // handler is looked up only on delivery, so it may be set after Initialize was called.
        Later([this, u] {
            // Confirmed meanwhile: nothing to deliver.
            const bool still =
                std::any_of(unconfirmed_.begin(), unconfirmed_.end(),
                            [&](const Unconfirmed& x) { return x.orderId == u.orderId; });
            if (still && unconfirmedHandler_) unconfirmedHandler_(u.productKey, u.orderId);
        });
    }
}

void LocalPurchaseStore::Confirm(const std::string& orderId) {
    if (!script_.confirms) return;
    const auto before = unconfirmed_.size();
    std::erase_if(unconfirmed_, [&](const Unconfirmed& u) { return u.orderId == orderId; });
    // An unknown or already confirmed id leaves the file alone. So does a call before Initialize:
    // the list is still empty then, and the unread file is not overwritten.
    if (unconfirmed_.size() != before) WriteFile();
}

void LocalPurchaseStore::Later(std::function<void()> work) {
    // Much of the work captures `this`, hence lifetime_ goes with it. It is the last member
    // declared, so it is destroyed before the state that the work uses.
    delivery_->After(script_.latency, lifetime_, std::move(work));
}

void LocalPurchaseStore::Initialize(std::vector<ProductDefinition> products,
                                    StoreInitCompletion done) {
    // Checked first, so a throw leaves the store unchanged and `done` uncalled.
    for (const auto& p : products)
        if (p.key.empty()) throw std::invalid_argument("purchase store: a product key is empty");
    auto answer = [this, done](bool ready, std::string message) {
        Later([done, ready, message] {
            if (done) done(ready, message);
        });
    };
    LoadFile();
    // Once ready, a further call hands out the unconfirmed orders again and answers true, but its
    // product list is ignored; the first successful one stays.
    if (ready_) {
        DeliverUnconfirmed();
        return answer(true, {});
    }
    if (initializing_) return answer(false, "The store is already initialising");
    if (products.empty()) return answer(false, "No products to sell");
    initializing_ = true;
    // The script is read now, so changing it while the answer waits does not alter this attempt.
    const bool succeeds = script_.initializes;
    const std::string failure = script_.initFailureMessage;
    Later([this, done, succeeds, failure, products = std::move(products)]() mutable {
        // Cleared on failure as well, so the caller may try Initialize again.
        initializing_ = false;
        if (succeeds) {
            products_ = std::move(products);
            ready_ = true;
            // Needs ready_ and products_ set first, and comes before `done`, so the orders are
            // already on their way when the caller hears of success.
            DeliverUnconfirmed();
        } else {
            log::Get("Purchases")->warn("the store could not be initialised: {}", failure);
        }
        if (done) done(succeeds, succeeds ? std::string() : failure);
    });
}

// The pointer stays good once the store is ready, since products_ is not replaced after that. With
// duplicate keys the first definition wins.
const ProductDefinition* LocalPurchaseStore::Find(const std::string& key) const {
    for (const auto& p : products_)
        if (p.key == key) return &p;
    return nullptr;
}

void LocalPurchaseStore::Purchase(std::string productKey, PurchaseCompletion done) {
    // Refusals answer through Later but leave no record in history_ and do not disturb a purchase
    // in progress.
    auto fail = [this, done](std::string message) {
        Later([done, message] {
            if (done) done(false, message, {});
        });
    };
    if (!ready_) return fail("The store is not ready");
    if (pending_) return fail("A purchase is already in progress");
    if (!Find(productKey)) return fail("Unknown product: " + productKey);
    // An answer set for the product beats the default one. It is copied here, so later script
    // changes do not touch this purchase.
    auto scripted = script_.byProduct.find(productKey);
    Answer answer = scripted != script_.byProduct.end() ? scripted->second : script_.purchase;
    const int serial = ++serial_;
    // pending_ stays empty, so another purchase can start at once, and `done` is dropped without a
    // call. The product does not enter owned_, so Restore does not list it.
    if (answer.outcome == PurchaseOutcome::PaidNoAnswer) {
        // Paid; the answer is lost with the app. The next Initialize delivers it.
        unconfirmed_.push_back({productKey, NewOrderId()});
        WriteFile();
        history_.push_back({productKey, true, {}, unconfirmed_.back().orderId});
        return;
    }
    pending_ = Pending{serial, std::move(productKey), std::move(done)};
    // Nothing is queued, so pending_ blocks other purchases until CompletePending answers it.
    if (answer.outcome == PurchaseOutcome::NeverAnswers) return;
    Later([this, serial, answer] {
        // An answer may come after CompletePending has settled its purchase. If purchase 1 is done
        // and 2 is waiting, the late answer with serial 1 matches nothing and is dropped.
        if (pending_ && pending_->serial == serial) Finish(answer);
    });
}

// Callers must have checked that pending_ is set. It is emptied before the completion runs, so
// `done` may start the next purchase.
void LocalPurchaseStore::Finish(Answer answer) {
    Pending p = std::move(*pending_);
    pending_.reset();
    Record record{p.productKey, answer.outcome == PurchaseOutcome::Success, {}, {}};
    switch (answer.outcome) {
        case PurchaseOutcome::Success: {
            record.orderId = NewOrderId();
            // The order is listed and written before `done` hears of it, so a run that stops
            // before Confirm still finds it next time.
            unconfirmed_.push_back({p.productKey, record.orderId});
            WriteFile();
            const ProductDefinition* product = Find(p.productKey);
            // Only non-consumables are kept, each once however often it is bought; a consumable
            // leaves just its order.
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
        case PurchaseOutcome::PaidNoAnswer:
            record.message = answer.message.empty() ? "Payment declined" : answer.message;
            break;
    }
    history_.push_back(record);
    if (p.done) p.done(record.success, record.message, record.orderId);
}

void LocalPurchaseStore::Restore(RestoreCompletion done) {
    // Readiness and keys are taken at the call, so a purchase that finishes while the answer waits
    // is not in it. Before the store is ready the answer is false with no keys.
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
    // The answer goes through Later like a scripted one, and the serial ties it to the purchase
    // pending now; whichever answer arrives first wins.
    const int serial = pending_->serial;
    Answer answer{outcome, std::move(message)};
    Later([this, serial, answer] {
        if (pending_ && pending_->serial == serial) Finish(answer);
    });
}

LocalPurchaseStore::Script LocalPurchaseStore::ScriptFromSettings(const Settings& settings,
                                                                  std::string_view prefix,
                                                                  Script base) {
    // Keys are the prefix, a dot and the name: "shop" reads "shop.outcome". Each value in `base`
    // serves as the default, and byProduct passes through untouched.
    const std::string p(prefix);
    base.initializes = settings.GetBool(p + ".initializes", base.initializes);
    base.initFailureMessage =
        settings.GetString(p + ".initFailureMessage", base.initFailureMessage);
    const std::string outcome = settings.GetString(p + ".outcome", ToString(base.purchase.outcome));
    auto parsed = ParsePurchaseOutcome(outcome);
    // The default comes from ToString and so parses; only a text from the settings can fail.
    // `base` is a copy, so the caller's script is unchanged by the throw.
    if (!parsed)
        throw SettingsError("setting " + p +
                            ".outcome must be Success, UserCancelled, Failure, NeverAnswers or "
                            "PaidNoAnswer");
    base.purchase.outcome = *parsed;
    base.purchase.message = settings.GetString(p + ".failureMessage", base.purchase.message);
    base.latency.frames = settings.GetInt(p + ".latencyFrames", base.latency.frames);
    base.latency.seconds = settings.GetDouble(p + ".latencySeconds", base.latency.seconds);
    base.confirms = settings.GetBool(p + ".confirms", base.confirms);
    return base;
}

LocalPurchaseStore::Script LocalPurchaseStore::ScriptFromSettings(const Settings& settings,
                                                                  std::string_view prefix) {
    return ScriptFromSettings(settings, prefix, Script{});
}

}  // namespace eng::services
