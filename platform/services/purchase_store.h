#pragma once
// The platform's in-app purchase store. Initialize() with the product keys the game
// sells; `done` tells whether the store is ready (with a message when not). Purchase()
// buys one product; its completion gets (success, message, order id): the message says
// why it failed ("" on success) and the order id is the store's ("" on failure). A store
// may never answer a purchase (the caller keeps its own time limit). One purchase at a
// time: a second one while another is pending fails at once. Restore() answers the keys
// of the non-consumable products the player owns. Answers come on the frame loop, never
// inside the call. Frame-loop only.
// A success stays unconfirmed until Confirm(order id), which the caller sends once it has
// granted the goods. A success not confirmed is delivered again, to the unconfirmed
// handler, at each Initialize that succeeds (one call per order, also in a later run), so
// goods paid for reach the caller even when it stopped between payment and grant: set the
// handler before Initialize.
#include <functional>
#include <string>
#include <vector>

namespace eng::services {

enum class ProductType { Consumable, NonConsumable, Subscription };

struct ProductDefinition {
    ProductDefinition(std::string productKey, ProductType productType = ProductType::Consumable)
        : key(std::move(productKey)), type(productType) {}
    ProductDefinition(const char* productKey) : key(productKey) {}
    std::string key;
    ProductType type = ProductType::Consumable;
};

using StoreInitCompletion = std::function<void(bool ready, std::string message)>;
using PurchaseCompletion =
    std::function<void(bool success, std::string message, std::string orderId)>;
using RestoreCompletion = std::function<void(bool success, std::vector<std::string> keys)>;
using UnconfirmedHandler = std::function<void(std::string productKey, std::string orderId)>;

class PurchaseStore {
  public:
    virtual ~PurchaseStore() = default;

    virtual void Initialize(std::vector<ProductDefinition> products, StoreInitCompletion done) = 0;
    virtual bool IsReady() const = 0;
    virtual void Purchase(std::string productKey, PurchaseCompletion done) = 0;
    virtual void Restore(RestoreCompletion done) = 0;
    // Ends an order: it is not delivered again. An unknown order id does nothing.
    virtual void Confirm(const std::string& orderId) = 0;
    virtual void SetUnconfirmedHandler(UnconfirmedHandler handler) = 0;
};

}  // namespace eng::services
